// Gap closing: open ends joined by moving one end onto the other.
#include "junctions.h"

#include "geolib/geokern.h"

#include <cmath>

namespace trellane {

namespace {

// Both coordinates of a point-list entry set to this mark it as done.
constexpr double consumed = -10000;

bool isconsumed(const Drawing& d, int32_t p)
{
    return d.ptx[p] == consumed && d.pty[p] == consumed;
}

void consume(Drawing& d, int32_t p)
{
    d.ptx[p] = consumed;
    d.pty[p] = consumed;
}

}  // namespace

void closegaps(Drawing& d, double maxgap)
{
    d.ptcount = 0;
    d.anglehover = 0;
    findopenends(d);
    if (d.ptcount == 0 || d.cancelflag == 1) return;
    const Drawing& cd = d;
    // Each entry in list order takes the nearest free partner behind it; of
    // equal distances the earlier partner stays.
    for (int32_t i = 0; i <= d.ptcount - 2; ++i) {
        if (isconsumed(cd, i)) continue;
        double best = 1000000;
        int32_t partner = -1;
        const double px = cd.ptx[i], py = cd.pty[i];
        const int32_t elem = cd.ptelem[i];
        for (int32_t j = i + 1; j <= d.ptcount - 1; ++j) {
            if (isconsumed(cd, j) || cd.ptelem[j] == elem) continue;
            const double dx = px - cd.ptx[j], dy = py - cd.pty[j];
            const double dist = std::sqrt(dx * dx + dy * dy);
            if (dist < maxgap && dist < best) {
                partner = j;
                best = dist;
            }
        }
        if (partner < 0) {
            consume(d, i);
            continue;
        }
        const double qx = cd.ptx[partner], qy = cd.pty[partner];
        int16_t flag = 1;
        moveendpoint(d, px, py, qx, qy, flag);
        if (flag == 1) moveendpoint(d, qx, qy, px, py, flag);
        consume(d, i);
        if (flag == 0) consume(d, partner);
    }
    d.ui->settext(formmain, "Label20", "Info");
    d.ptcount = 0;
}

void moveendpoint(Drawing& d, double px, double py, double qx, double qy, int16_t& flag)
{
    flag = 1;
    const Drawing& cd = d;
    // The first line end in index order at P moves; lines before arcs.
    for (int32_t i = 0; i < d.linecount; ++i) {
        if (std::abs(cd.linex1[i] - px) < 0.001 && std::abs(cd.liney1[i] - py) < 0.001) {
            d.linex1[i] = qx;
            d.liney1[i] = qy;
            flag = 0;
            return;
        }
        if (std::abs(cd.linex2[i] - px) < 0.001 && std::abs(cd.liney2[i] - py) < 0.001) {
            d.linex2[i] = qx;
            d.liney2[i] = qy;
            flag = 0;
            return;
        }
    }
    constexpr double torad = 0.0174532925199433;
    constexpr double fullturn = 6.28318530717959;
    for (int32_t k = 0; k < d.arccount; ++k) {
        const double a1 = cd.arca1[k] * torad, a2 = cd.arca2[k] * torad;
        const double cx = cd.arccx[k], cy = cd.arccy[k], r = cd.arcr[k];
        const double sx = cx + r * std::cos(a1), sy = cy + r * std::sin(a1);
        const double ex = cx + r * std::cos(a2), ey = cy + r * std::sin(a2);
        double w = fullturn;
        if (a1 < a2) {
            w = a2 - a1;
        } else if (a1 > a2) {
            w = fullturn - a1 + a2;
        }
        const double m = a1 + w * 0.5;
        const double mx = cx + r * std::cos(m), my = cy + r * std::sin(m);
        double ncx = 0, ncy = 0, nsa = 0, nea = 0, nr = 0;
        if (std::abs(sx - px) < 0.001 && std::abs(sy - py) < 0.001) {
            rech(qx, qy, ex, ey, ncx, ncy, nsa, nea, nr, mx, my);
        } else if (std::abs(ex - px) < 0.001 && std::abs(ey - py) < 0.001) {
            rech(sx, sy, qx, qy, ncx, ncy, nsa, nea, nr, mx, my);
        } else {
            continue;
        }
        // Three points without a finite circle (rech gives radius 0) are
        // refused like a refit that more than doubles the radius, so that
        // no degenerate or infinite arc enters the store.
        const bool finite = std::isfinite(ncx) && std::isfinite(ncy) && std::isfinite(nsa) &&
                            std::isfinite(nea) && std::isfinite(nr) && nr > 0;
        if (!finite || nr / 2 > r) {
            flag = 1;
            return;
        }
        d.arccx[k] = ncx;
        d.arccy[k] = ncy;
        d.arcr[k] = nr;
        d.arca1[k] = nsa * 57.29577951;
        d.arca2[k] = nea * 57.29577951;
        flag = 0;
        return;
    }
}

}  // namespace trellane

// Gap closing: open ends joined by moving one end onto the other.
#include "junctions.h"

#include "pairtests.h"

#include "geolib/geokern.h"
#include "geolib/spatialindex.h"

#include <cmath>
#include <optional>
#include <vector>

namespace trellane {

namespace {

// Both coordinates of a point-list entry set to this mark it as done.
constexpr double consumed = -10000;
// An end lies at P when both its coordinates are within this (strict).
constexpr double endtol = 0.001;
constexpr double torad = 0.0174532925199433;
constexpr double fullturn = 6.28318530717959;

bool isconsumed(const Drawing& d, int32_t p)
{
    return d.ptx[p] == consumed && d.pty[p] == consumed;
}

void consume(Drawing& d, int32_t p)
{
    d.ptx[p] = consumed;
    d.pty[p] = consumed;
}

// The end points and the midpoint of arc k, as the move computes them.
struct ArcEnds {
    double sx, sy, ex, ey, mx, my;
};

ArcEnds arcends(const Drawing& d, int32_t k)
{
    const double a1 = d.arca1[k] * torad, a2 = d.arca2[k] * torad;
    const double cx = d.arccx[k], cy = d.arccy[k], r = d.arcr[k];
    double w = fullturn;
    if (a1 < a2) {
        w = a2 - a1;
    } else if (a1 > a2) {
        w = fullturn - a1 + a2;
    }
    const double m = a1 + w * 0.5;
    return {cx + r * std::cos(a1), cy + r * std::sin(a1), cx + r * std::cos(a2), cy + r * std::sin(a2),
            cx + r * std::cos(m), cy + r * std::sin(m)};
}

// Which end of line i lies at P: its start is looked at first.
bool lineat(const Drawing& d, int32_t i, double px, double py, bool& atstart)
{
    atstart = pairtest::touch(d.linex1[i], d.liney1[i], px, py);
    return atstart || pairtest::touch(d.linex2[i], d.liney2[i], px, py);
}

// Which end of an arc lies at P: its start is looked at first.
bool arcat(const ArcEnds& e, double px, double py, bool& atstart)
{
    atstart = pairtest::touch(e.sx, e.sy, px, py);
    return atstart || pairtest::touch(e.ex, e.ey, px, py);
}

// Line i's end at P (its start when atstart) moves onto Q.
void moveline(Drawing& d, int32_t i, bool atstart, double qx, double qy)
{
    if (atstart) {
        d.linex1[i] = qx;
        d.liney1[i] = qy;
    } else {
        d.linex2[i] = qx;
        d.liney2[i] = qy;
    }
}

// Arc k's end at P (its start when atstart) moves onto Q: the arc is
// refitted through its other end and its old midpoint. flag 0 when done, 1
// when refused (arc unchanged).
void refit(Drawing& d, int32_t k, bool atstart, const ArcEnds& e, double qx, double qy, int16_t& flag)
{
    double ncx = 0, ncy = 0, nsa = 0, nea = 0, nr = 0;
    if (atstart) {
        rech(qx, qy, e.ex, e.ey, ncx, ncy, nsa, nea, nr, e.mx, e.my);
    } else {
        rech(e.sx, e.sy, qx, qy, ncx, ncy, nsa, nea, nr, e.mx, e.my);
    }
    // Three points without a finite circle (rech gives radius 0) are
    // refused like a refit that more than doubles the radius, so that no
    // degenerate or infinite arc enters the store.
    const bool finite = std::isfinite(ncx) && std::isfinite(ncy) && std::isfinite(nsa) && std::isfinite(nea) &&
                        std::isfinite(nr) && nr > 0;
    if (!finite || nr / 2 > d.arcr[k]) {
        flag = 1;
        return;
    }
    d.arccx[k] = ncx;
    d.arccy[k] = ncy;
    d.arcr[k] = nr;
    d.arca1[k] = nsa * 57.29577951;
    d.arca2[k] = nea * 57.29577951;
    flag = 0;
}

// moveendpoint through indexes of the line ends and arc ends (codes: the
// element), kept up to date by the moves: the first line in index order with
// an end at P, its start before its end, else the first such arc. A moved
// end joins the index at its new place; an old entry only names too much.
class Mover {
public:
    explicit Mover(Drawing& d) : d_(d)
    {
        lines_.reserve(2 * static_cast<std::size_t>(d.linecount));
        for (int32_t i = 0; i < d.linecount; ++i) {
            addpoint(lines_, i, d.linex1[i], d.liney1[i]);
            addpoint(lines_, i, d.linex2[i], d.liney2[i]);
        }
        lines_.build(2 * SpatialIndex::reach(0, endtol));
        arcs_.reserve(2 * static_cast<std::size_t>(d.arccount));
        for (int32_t k = 0; k < d.arccount; ++k) addarc(k);
        arcs_.build(2 * SpatialIndex::reach(0, endtol));
    }

    void move(double px, double py, double qx, double qy, int16_t& flag)
    {
        flag = 1;
        const Drawing& cd = d_;
        if (std::isnan(px) || std::isnan(py)) return;  // no end lies at P
        bool atstart = true;
        lines_.nearcandidates(px, py, endtol, found_);
        for (const int32_t i : found_) {
            if (!lineat(cd, i, px, py, atstart)) continue;
            moveline(d_, i, atstart, qx, qy);
            addpoint(lines_, i, qx, qy);
            flag = 0;
            return;
        }
        arcs_.nearcandidates(px, py, endtol, found_);
        for (const int32_t k : found_) {
            const ArcEnds e = arcends(cd, k);
            if (!arcat(e, px, py, atstart)) continue;
            refit(d_, k, atstart, e, qx, qy, flag);
            if (flag == 0) addarc(k);
            return;
        }
    }

private:
    void addarc(int32_t k)
    {
        const ArcEnds e = arcends(d_, k);
        addpoint(arcs_, k, e.sx, e.sy);
        addpoint(arcs_, k, e.ex, e.ey);
    }

    Drawing& d_;
    SpatialIndex lines_, arcs_;
    std::vector<int32_t> found_;
};

}  // namespace

// Each open end takes the nearest free partner behind it in the list (of
// equal distances the earlier one), found among the entries near it; the
// moves go through the indexed moveendpoint.
void closegaps(Drawing& d, double maxgap)
{
    d.ptcount = 0;
    d.anglehover = 0;
    findopenends(d);
    if (d.ptcount == 0 || d.cancelflag == 1) return;
    const Drawing& cd = d;
    SpatialIndex ends;
    ends.reserve(static_cast<std::size_t>(d.ptcount));
    for (int32_t j = 0; j < d.ptcount; ++j) {
        // A distance with a NaN is never below the limit.
        addpoint(ends, j, cd.ptx[j], cd.pty[j]);
    }
    ends.build(2 * SpatialIndex::reach(0, std::isfinite(maxgap) ? maxgap : 0));
    // The indexes of the moves are made at the first move.
    std::optional<Mover> mover;
    std::vector<int32_t> found;
    for (int32_t i = 0; i <= d.ptcount - 2; ++i) {
        if (isconsumed(cd, i)) continue;
        double best = 1000000;
        int32_t partner = -1;
        const double px = cd.ptx[i], py = cd.pty[i];
        const int32_t elem = cd.ptelem[i];
        pointsnear(ends, px, py, maxgap, found);
        for (const int32_t j : found) {
            if (j <= i || j > d.ptcount - 1 || isconsumed(cd, j) || cd.ptelem[j] == elem) continue;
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
        if (!mover) mover.emplace(d);
        mover->move(px, py, qx, qy, flag);
        if (flag == 1) mover->move(qx, qy, px, py, flag);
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
    bool atstart = true;
    for (int32_t i = 0; i < d.linecount; ++i) {
        if (!lineat(cd, i, px, py, atstart)) continue;
        moveline(d, i, atstart, qx, qy);
        flag = 0;
        return;
    }
    for (int32_t k = 0; k < d.arccount; ++k) {
        const ArcEnds e = arcends(cd, k);
        if (!arcat(e, px, py, atstart)) continue;
        refit(d, k, atstart, e, qx, qy, flag);
        return;
    }
}

}  // namespace trellane

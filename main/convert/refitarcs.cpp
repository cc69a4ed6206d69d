// The arc/arc refit step: pairs of arcs of one contour that meet at a kink
// are replaced by two arcs that meet tangentially, when the replacement
// passes a fixed chain of checks against the old arcs.
#include "smooth1.h"
#include "smooth2.h"
#include "smoothpairs.h"

#include "chain.h"
#include "geolib/arcfit.h"
#include "geolib/auxmath1.h"
#include "geolib/geokern.h"

#include <cmath>
#include <utility>

namespace trellane {

namespace {

constexpr double pi = 3.14159265358979;
constexpr double twopi = 6.28318530717959;

using RefitFn = void (*)(double&, double&, double&, double&, double&, double&, double&, double&,
                         double&, double&, int16_t&, int16_t&);

void endpoints(const ArcRad& a, double& sx, double& sy, double& ex, double& ey)
{
    sx = a.cx + a.r * std::cos(a.sa);
    sy = a.cy + a.r * std::sin(a.sa);
    ex = a.cx + a.r * std::cos(a.ea);
    ey = a.cy + a.r * std::sin(a.ea);
}

double lengthof(const ArcRad& a)
{
    double len = 0;
    arclength(a.r, a.sa, a.ea, len);
    return len;
}

// The span check of one new arc: its midpoint must lie within the span of an
// old arc; failing that, the arc is tried once with its angles exchanged (it
// then covers the rest of its circle), which stays for the later checks.
bool spanok(ArcRad& a, const ArcRad& a0, const ArcRad& b0)
{
    for (int round = 0; round < 2; ++round) {
        const double sweep = a.sa < a.ea ? a.ea - a.sa : a.ea + twopi - a.sa;
        if (sweep > 1.5 * pi) return false;
        double mid = a.sa + sweep / 2;
        if (mid > twopi) mid -= twopi;
        const double mx = a.cx + a.r * std::cos(mid);
        const double my = a.cy + a.r * std::sin(mid);
        int16_t out = 1;
        outsidespan(a0.cx, a0.cy, a0.r, a0.sa, a0.ea, mx, my, out);
        if (out == 0) return true;
        outsidespan(b0.cx, b0.cy, b0.r, b0.sa, b0.ea, mx, my, out);
        if (out == 0) return true;
        if (round == 0) std::swap(a.sa, a.ea);
    }
    return false;
}

bool close4(double x1, double y1, double x2, double y2)
{
    return std::fabs(x1 - x2) < 0.0001 && std::fabs(y1 - y2) < 0.0001;
}

// One try with one refit function; the checks in their fixed order.
bool trial(const Drawing& d, int32_t i, int32_t j, RefitFn fn, ArcRad& a, ArcRad& b,
           const ArcRad& a0, const ArcRad& b0, int16_t type, double l0, double tol, RunInput* input)
{
    int16_t err = 0;
    int16_t t = type;
    fn(a.cx, a.cy, a.r, a.sa, a.ea, b.cx, b.cy, b.r, b.sa, b.ea, err, t);
    if (err != 0) return false;
    int16_t flag = 1;
    arcok(d, a.r, a.sa, a.ea, flag);
    if (flag == 1) return false;
    arcok(d, b.r, b.sa, b.ea, flag);
    if (flag == 1) return false;
    if (a.r < d.minradius || a.r > d.maxradius || b.r < d.minradius || b.r > d.maxradius) {
        return false;
    }
    if (!spanok(a, a0, b0) || !spanok(b, a0, b0)) return false;
    double nx[4], ny[4], ox[4], oy[4];
    endpoints(a, nx[0], ny[0], nx[1], ny[1]);
    endpoints(b, nx[2], ny[2], nx[3], ny[3]);
    endpoints(a0, ox[0], oy[0], ox[1], oy[1]);
    endpoints(b0, ox[2], oy[2], ox[3], oy[3]);
    bool meet = false;
    for (int p = 0; p < 4 && !meet; ++p) {
        for (int q = p + 1; q < 4 && !meet; ++q) {
            meet = close4(nx[p], ny[p], nx[q], ny[q]);
        }
    }
    if (!meet) return false;
    int kept = 0;
    for (int p = 0; p < 4; ++p) {
        for (int q = 0; q < 4; ++q) {
            if (close4(ox[p], oy[p], nx[q], ny[q])) ++kept;
        }
    }
    if (kept < 2) return false;
    if ((type == 3 || type == -3) && lengthof(a) + lengthof(b) > 1.2 * l0) return false;
    if (!samplesnear(a.cx, a.cy, a.r, a.sa, a.ea, a0, b0, tol) ||
        !samplesnear(b.cx, b.cy, b.r, b.sa, b.ea, a0, b0, tol)) {
        return false;
    }
    // The new arcs stay within T of the old arc spans, not only of their
    // circles.
    return keptwithin(d, {arcref + i, arcref + j}, {spanof(a), spanof(b)}, {spanof(a0), spanof(b0)},
                      tol, input);
}

}  // namespace

void refitpair(Drawing& d, int32_t i, int32_t j, const PairStep& s)
{
    const double tol = s.tol;
    RunInput* input = s.input;
    ArcRad a = loadarc(d, i);
    ArcRad b = loadarc(d, j);
    const ArcRad a0 = a, b0 = b;
    int16_t type = 0;
    double kink = 0;
    gettyp2(a.cx, a.cy, a.r, a.sa, a.ea, b.cx, b.cy, b.r, b.sa, b.ea, type, kink);
    if (kink < 0.01 * pi / 180 || type == 0) return;
    if (pairatjunction(d, s, a, b)) return;
    RefitFn first = nullptr, second = nullptr;
    switch (type < 0 ? -type : type) {
    case 1:
    case 2:
        first = runde2b;
        second = runde1b;
        break;
    case 3:
        first = runde3bc;
        second = runde3b;
        break;
    case 4:
        first = runde4bc;
        second = runde4b;
        break;
    default:
        return;
    }
    double l0 = 0;
    if (type == 3 || type == -3) {
        storearc(d, i, a);
        storearc(d, j, b);
        l0 = lengthof(a) + lengthof(b);
    }
    if (!trial(d, i, j, first, a, b, a0, b0, type, l0, tol, input)) {
        a = a0;
        b = b0;
        if (!trial(d, i, j, second, a, b, a0, b0, type, l0, tol, input)) return;
    }
    if (input != nullptr) input->commit();
    storearc(d, i, a);
    storearc(d, j, b);
}

ArcRad loadarc(const Drawing& d, int32_t i)
{
    return {d.arccx[i], d.arccy[i], d.arcr[i], d.arca1[i] * pi / 180, d.arca2[i] * pi / 180};
}

void storearc(Drawing& d, int32_t i, const ArcRad& a)
{
    d.arccx[i] = a.cx;
    d.arccy[i] = a.cy;
    d.arcr[i] = a.r;
    d.arca1[i] = a.sa * 180 / pi;
    d.arca2[i] = a.ea * 180 / pi;
}

bool pairatjunction(const Drawing& d, const PairStep& s, const ArcRad& a, const ArcRad& b)
{
    if (d.junctcount <= 0) return false;
    double p[4], q[4];
    endpoints(a, p[0], p[1], p[2], p[3]);
    endpoints(b, q[0], q[1], q[2], q[3]);
    // A start with B start, A start with B end, A end with B start, A end with B end.
    for (int ea = 0; ea < 2; ++ea) {
        for (int eb = 0; eb < 2; ++eb) {
            const double ax = p[2 * ea], ay = p[2 * ea + 1];
            if (std::fabs(ax - q[2 * eb]) < 0.001 && std::fabs(ay - q[2 * eb + 1]) < 0.001) {
                if (s.junctions->near(ax, ay)) return true;
            }
        }
    }
    return false;
}

bool samplesnear(double cx, double cy, double r, double s, double e, const ArcRad& o1,
                 const ArcRad& o2, double tol)
{
    auto near = [&](double t) {
        int16_t flag = 0;
        nearcircles(cx + r * std::cos(t), cy + r * std::sin(t), o1.cx, o1.cy, o1.r, flag, o2.cx,
                    o2.cy, o2.r, tol);
        return flag == 1;
    };
    // Each part takes at most eleven samples (its first angle and ten steps
    // of a tenth of the sweep), so the count bounds the walk without
    // changing it, also where rounding would make a step vanish.
    auto walk = [&](double from, double to, double step) {
        double t = from;
        for (int k = 0; k < 11 && t <= to; ++k, t += step) {
            if (!near(t)) return false;
        }
        return true;
    };
    if (s < e) return walk(s, e, 0.1 * (e - s));
    const double step = 0.1 * (twopi - s + e);
    return walk(s, twopi, step) && walk(0, e, step);
}

void outsidespan(double cx, double cy, double r, double a1, double a2, double px, double py,
                 int16_t& flag)
{
    (void)r;
    double t = 0;
    winkelx(cx, cy, px, py, t);
    if (a1 < a2) {
        flag = (t < a1 || t > a2) ? 1 : 0;
    } else {
        flag = ((t < a1 || t > twopi) && (t < 0 || t > a2)) ? 1 : 0;
    }
}

bool arcarcbegin(Drawing& d, const char* label)
{
    if (d.arccount == 0) return false;
    chaincontours(d);
    if (d.progressform == formsmooth) {
        Port& ui = *d.ui;
        ui.settext(formsmooth, "Label3", "Glätte.......");
        ui.settext(formsmooth, "Label4", label);
        ui.doevents();
    }
    return true;
}

bool refitat(Drawing& d, int32_t i)
{
    if (d.progressform == formsmooth) {
        if (i % 100 == 0) {
            d.ui->settext(formsmooth, "Label5", numtext(i));
            d.ui->doevents();
        }
        if (d.cancelflag == 1) return false;
    }
    return true;
}

PairStep refitstep(const Drawing& d, RunInput* input)
{
    PairStep s;
    s.tol = d.smoothtol;
    s.input = input;
    return s;
}

void refitarcs(Drawing& d, RunInput* input)
{
    if (!arcarcbegin(d, "Bogen <> Bogen:")) return;
    // Pairs in the order i ascending, then j ascending; each pair reads the
    // arcs as earlier pairs left them.
    arcarcpass(d, refitstep(d, input), refitpair, refitat);
}

}  // namespace trellane

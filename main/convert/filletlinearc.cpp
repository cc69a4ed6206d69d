// Fillets at line/arc corners: trial radii from the arc's own radius down,
// the first fillet that stays within smoothtol goes into the drawing.
#include "smooth1.h"
#include "smoothpairs.h"

#include "geolib/arcfit5.h"

#include <cmath>

namespace trellane {

namespace {

constexpr double torad = 0.0174532925199433;
constexpr double todeg = 57.2957795130823;
// Trials of one corner: r, r - step, ... down to just above minradius is
// 100 of them, 101 when rounding keeps the last above the bound. The cap also
// ends a corner whose step is too small to lower the radius.
constexpr int maxtrials = 101;

bool meets(double ax, double ay, double bx, double by)
{
    return std::fabs(ax - bx) < 0.001 && std::fabs(ay - by) < 0.001;
}

}  // namespace

// Rounds the corner of line i and arc j when a trial radius passes.
void linearccorner(Drawing& d, int32_t i, int32_t j, const PairStep& s)
{
    const double tol = s.tol;
    if (d.arccontour[j] != d.linecontour[i]) return;
    const double rcx = d.arccx[j], rcy = d.arccy[j], rr = d.arcr[j];
    const double ra1 = d.arca1[j] * torad, ra2 = d.arca2[j] * torad;
    const double rx1 = d.linex1[i], ry1 = d.liney1[i], rx2 = d.linex2[i], ry2 = d.liney2[i];
    int16_t ok = 0;
    double ang = 0;
    getkl2(rcx, rcy, rr, ra1, ra2, rx1, ry1, rx2, ry2, ok, ang);
    if (ok != 1 || !(s.mink <= ang && ang <= s.maxk)) return;

    // Only the coinciding arc ends are tested against the junction list.
    if (d.junctcount > 0) {
        const double sx = rcx + rr * std::cos(ra1), sy = rcy + rr * std::sin(ra1);
        const double ex = rcx + rr * std::cos(ra2), ey = rcy + rr * std::sin(ra2);
        const bool ats = meets(sx, sy, rx1, ry1) || meets(sx, sy, rx2, ry2);
        const bool ate = meets(ex, ey, rx1, ry1) || meets(ex, ey, rx2, ry2);
        if (ats && s.junctions->near(sx, sy)) return;
        if (ate && s.junctions->near(ex, ey)) return;
    }
    // A full store has no room for the fillet: the corner stays as it is.
    if (d.arccount >= maxarcs) return;

    const RefPair ref{rcx, rcy, rr, rx1, ry1, rx2, ry2};
    double rf = rr;
    const double step = (rr - d.minradius) * 0.01;
    int16_t err = 0;
    for (int trial = 0; trial < maxtrials; ++trial) {
        double cx = rcx, cy = rcy, r = rr, a1 = ra1, a2 = ra2;
        double x1 = rx1, y1 = ry1, x2 = rx2, y2 = ry2;
        double fcx = 0, fcy = 0, frad = rf, fa1 = 0, fa2 = 0;
        klrund(cx, cy, r, a1, a2, x1, y1, x2, y2, fcx, fcy, frad, fa1, fa2, err);
        bool pass = err == 0;
        if (pass) {
            int16_t flag = 1;
            arcok2(d, r, a1, a2, flag);
            pass = flag == 0;
        }
        if (pass) {
            int16_t flag = 1;
            arcok2(d, frad, fa1, fa2, flag);
            pass = flag == 0;
        }
        pass = pass && std::hypot(x2 - x1, y2 - y1) >= d.minlength;
        pass = pass && arcsamplesnear(fcx, fcy, frad, fa1, fa2, ref, tol);
        // The trimmed line and arc and the fillet stay within T of the old
        // line and arc span; a fillet that cuts too deep fails like any other.
        pass = pass && keptwithin(d, {i, arcref + j, arcref + d.arccount},
                                  {Span::line(x1, y1, x2, y2), Span::arc(cx, cy, r, a1, a2),
                                   Span::arc(fcx, fcy, frad, fa1, fa2)},
                                  {Span::line(rx1, ry1, rx2, ry2), Span::arc(rcx, rcy, rr, ra1, ra2)},
                                  tol, s.input);
        if (pass) {
            if (s.input != nullptr) s.input->commit();
            d.arccx[j] = cx;
            d.arccy[j] = cy;
            d.arcr[j] = r;
            d.arca1[j] = a1 * todeg;
            d.arca2[j] = a2 * todeg;
            d.linex1[i] = x1;
            d.liney1[i] = y1;
            d.linex2[i] = x2;
            d.liney2[i] = y2;
            const int32_t k = d.arccount;
            d.arccx[k] = fcx;
            d.arccy[k] = fcy;
            d.arcr[k] = frad;
            d.arca1[k] = fa1 * todeg;
            d.arca2[k] = fa2 * todeg;
            d.arccontour[k] = d.arccontour[j];
            d.elemorder[d.linecount + k] = arcref + k;
            d.arccount = k + 1;
            return;
        }
        rf -= step;
        if (!(rf > d.minradius)) return;
    }
}

PairStep linearcfilletstep(const Drawing& d, RunInput* input)
{
    PairStep s;
    s.mink = d.minkink * torad;
    s.maxk = d.maxkink * torad;
    s.tol = d.smoothtol;
    s.input = input;
    return s;
}

void filletlinearc(Drawing& d, RunInput* input)
{
    // The contours' chaining changes neither the kink bounds nor the tolerance.
    linearcpass(d, linearcfilletstep(d, input), linearccorner);
}

}  // namespace trellane

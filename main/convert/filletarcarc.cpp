// The arc/arc fillet step: corners between arcs of one contour within the
// corner window are rounded by a fillet arc of the largest trial radius that
// passes the checks; the fillet is appended to the store.
#include "smooth1.h"
#include "smooth2.h"
#include "smoothpairs.h"

#include "chain.h"
#include "geolib/auxmath1.h"

#include <cmath>

namespace trellane {

namespace {

constexpr double pi = 3.14159265358979;

enum class Search { accepted, rejected, givenup };

struct Fillet {
    double cx = 0, cy = 0, r = 0, sa = 0, ea = 0;
};

int16_t endmatch(const ArcRad& a, const ArcRad& b)
{
    int16_t m = 0;
    arcendmatch(a.cx, a.cy, a.r, a.sa, a.ea, b.cx, b.cy, b.r, b.sa, b.ea, m);
    return m;
}

// One radius search from r0 down by step while the radius stays above 0.1.
// The first trial starts from a and b as given, every later one from the old
// arcs. A step that is not above 0 (radii below 0.0333) allows one trial only.
Search radiussearch(const Drawing& d, int32_t i, int32_t j, ArcRad& a, ArcRad& b,
                    const ArcRad& a0, const ArcRad& b0, int16_t type, int16_t m, double r0,
                    double step, double tol, RunInput* input, Fillet& f)
{
    double rf = r0;
    for (;;) {
        int16_t res = type;
        sround2(a.cx, a.cy, a.r, a.sa, a.ea, b.cx, b.cy, b.r, b.sa, b.ea, f.cx, f.cy, rf, f.sa,
                f.ea, res);
        if (res == 0) {
            int16_t flag = 0;
            arcok2(d, a.r, a.sa, a.ea, flag);
            if (flag == 1) res = 1;
            if (res == 0) {
                arcok2(d, b.r, b.sa, b.ea, flag);
                if (flag == 1) res = 1;
            }
            if (res == 0) {
                arcok2(d, rf, f.sa, f.ea, flag);
                if (flag == 1) res = 1;
            }
        }
        if (res == 0 && !samplesnear(f.cx, f.cy, rf, f.sa, f.ea, a0, b0, tol)) res = 1;
        if (res == 0 && (type == 1 || type == 2)) {
            const ArcRad fa{f.cx, f.cy, rf, f.sa, f.ea};
            const int16_t m1 = endmatch(a, fa);
            const int16_t m2 = endmatch(b, fa);
            // The fillet would run against the way in which the arcs meet.
            if (m == 2 && (m1 == 1 || m2 == 1)) res = 1;
        }
        // The trimmed arcs and the fillet stay within T of the old arc spans;
        // a fillet that cuts too deep fails like any other radius.
        if (res == 0 && !keptwithin(d, {arcref + i, arcref + j, arcref + d.arccount},
                                    {spanof(a), spanof(b), Span::arc(f.cx, f.cy, rf, f.sa, f.ea)},
                                    {spanof(a0), spanof(b0)}, tol, input)) {
            res = 1;
        }
        if (res == 0) {
            f.r = rf;
            return Search::accepted;
        }
        if (res != 1) return Search::givenup;
        a = a0;
        b = b0;
        rf -= step;
        if (!(step > 0) || !(rf > 0.1)) return Search::rejected;
    }
}

}  // namespace

void arcarccorner(Drawing& d, int32_t i, int32_t j, const PairStep& s)
{
    const double tol = s.tol, mink = s.mink, maxk = s.maxk;
    RunInput* input = s.input;
    ArcRad a = loadarc(d, i);
    ArcRad b = loadarc(d, j);
    const ArcRad a0 = a, b0 = b;
    int16_t type = 0;
    double kink = 0;
    gettyp2(a.cx, a.cy, a.r, a.sa, a.ea, b.cx, b.cy, b.r, b.sa, b.ea, type, kink);
    if (type == 0 || kink < 0.00174) return;
    if (pairatjunction(d, s, a, b)) return;
    if (kink < mink || kink > maxk) return;
    // A full store takes no fillet; the pair is left as it is rather than
    // trimmed without one.
    if (d.arccount >= maxarcs) return;
    const int16_t m = endmatch(a, b);
    const double r0 = 3 * (a.r > b.r ? a.r : b.r);
    const double step = (r0 - 0.1) * 0.01;
    Fillet f;
    Search found = radiussearch(d, i, j, a, b, a0, b0, type, m, r0, step, tol, input, f);
    if (found == Search::rejected) {
        a = a0;
        b = b0;
        found = radiussearch(d, i, j, a, b, a0, b0, type, m, r0, step, tol, input, f);
    }
    if (found != Search::accepted) return;
    if (input != nullptr) input->commit();
    storearc(d, i, a);
    storearc(d, j, b);
    const int32_t k = d.arccount;
    storearc(d, k, {f.cx, f.cy, f.r, f.sa, f.ea});
    d.arccontour[k] = d.arccontour[j];
    d.elemorder[d.linecount + k] = arcref + k;
    d.arccount += 1;
}

void arcendmatch(double cx1, double cy1, double r1, double sa1, double ea1, double cx2, double cy2,
                 double r2, double sa2, double ea2, int16_t& m)
{
    const double s1x = cx1 + r1 * std::cos(sa1), s1y = cy1 + r1 * std::sin(sa1);
    const double e1x = cx1 + r1 * std::cos(ea1), e1y = cy1 + r1 * std::sin(ea1);
    const double s2x = cx2 + r2 * std::cos(sa2), s2y = cy2 + r2 * std::sin(sa2);
    const double e2x = cx2 + r2 * std::cos(ea2), e2y = cy2 + r2 * std::sin(ea2);
    auto same = [](double x1, double y1, double x2, double y2) {
        return std::fabs(x1 - x2) < 0.01 && std::fabs(y1 - y2) < 0.01;
    };
    // A later hit overwrites an earlier one.
    m = 0;
    if (same(s1x, s1y, s2x, s2y)) m = 1;
    if (same(s1x, s1y, e2x, e2y)) m = 2;
    if (same(e1x, e1y, s2x, s2y)) m = 2;
    if (same(e1x, e1y, e2x, e2y)) m = 1;
}

bool arcfilletat(Drawing& d, int32_t i)
{
    return smoothat(d, i, 50);
}

PairStep arcfilletstep(const Drawing& d, RunInput* input)
{
    PairStep s;
    s.tol = d.smoothtol;
    s.mink = d.minkink * pi / 180;
    s.maxk = d.maxkink * pi / 180;
    s.input = input;
    return s;
}

void filletarcarc(Drawing& d, RunInput* input)
{
    if (!arcarcbegin(d, "Bogen<>Bogen:")) return;
    // Pairs in the order i ascending, then j ascending; the bound n keeps the
    // fillets appended here out of the pairing.
    if (arcarcpass(d, arcfilletstep(d, input), arcarccorner, arcfilletat)) d.ptcount = 0;
}

}  // namespace trellane

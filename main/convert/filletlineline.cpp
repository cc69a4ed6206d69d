// The line/line fillet step: corners between lines of one contour within the
// corner window are rounded by a fillet of the largest trial radius (from 10
// down) that passes the checks; the fillet is appended to the store.
#include "smooth1.h"
#include "smooth2.h"
#include "smoothpairs.h"

#include "chain.h"
#include "geolib/geokern.h"

#include <cmath>

namespace trellane {

namespace {

constexpr double pi = 3.14159265358979;
constexpr double twopi = 6.28318530717959;

struct Seg {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

Span spanof(const Seg& s)
{
    return Span::line(s.x1, s.y1, s.x2, s.y2);
}

double lengthof(const Seg& s)
{
    return std::hypot(s.x2 - s.x1, s.y2 - s.y1);
}

// The fillet's sample walk: eleven samples per part (both end angles unless
// rounding drops the last), each near one of the reference lines.
bool walkok(const PairStep& st, double cx, double cy, double r, double a1, double a2,
            const Seg& ra, const Seg& rb)
{
    double parts[2][2];
    int count = 1;
    double sweep = 0;
    if (a1 <= a2) {
        sweep = a2 - a1;
        parts[0][0] = a1;
        parts[0][1] = a2;
    } else if (std::fabs(a1 - twopi) < 0.01) {
        sweep = a2;
        parts[0][0] = 0;
        parts[0][1] = a2;
    } else {
        sweep = a2 + twopi - a1;
        parts[0][0] = a1;
        parts[0][1] = twopi;
        parts[1][0] = 0;
        parts[1][1] = a2;
        count = 2;
    }
    if (sweep * r < st.minlen) return false;
    const double step = sweep * 0.1;
    for (int p = 0; p < count; ++p) {
        double t = parts[p][0];
        // At most eleven samples a part; the count only guards the walk.
        for (int k = 0; k < 11 && t <= parts[p][1]; ++k, t += step) {
            int16_t flag = 0;
            nearlines(cx + r * std::cos(t), cy + r * std::sin(t), ra.x1, ra.y1, ra.x2, ra.y2, flag,
                      st.tol, rb.x1, rb.y1, rb.x2, rb.y2);
            if (flag == 0) return false;
        }
    }
    return true;
}

// The fillet search for the corner of line i (reference ra) and line k
// (reference rb), both given corner end first.
void filletcorner(Drawing& d, const PairStep& st, int32_t i, int32_t k, const Seg& ra,
                  const Seg& rb)
{
    // A full store takes no fillet; the corner stays as it is rather than
    // trimmed without one.
    if (d.arccount >= maxarcs) return;
    double rf = 10;
    const double step = (10 - d.minradius) * 0.02;
    for (;;) {
        Seg a = ra, b = rb;
        double cx = 0, cy = 0, fa1 = 0, fa2 = 0, spare = 0;
        int16_t err = 0, spare2 = 0;
        roundl(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, rf, cx, cy, fa1, fa2, err, spare,
               spare2);
        if (err != 0 && err != 1) return;
        bool ok = err == 0;
        if (ok) {
            int16_t flag = 0;
            arcok2(d, rf, fa1, fa2, flag);
            ok = flag == 0 && lengthof(a) >= st.minlen && lengthof(b) >= st.minlen &&
                 walkok(st, cx, cy, rf, fa1, fa2, ra, rb);
            // The trimmed lines and the fillet stay within TL of the old
            // lines; a fillet that cuts too deep fails like any other radius.
            ok = ok && keptwithin(d, {i, k, arcref + d.arccount},
                                  {spanof(a), spanof(b), Span::arc(cx, cy, rf, fa1, fa2)},
                                  {spanof(ra), spanof(rb)}, st.tol, st.input);
        }
        if (ok) {
            if (st.input != nullptr) st.input->commit();
            d.linex1[i] = a.x1;
            d.liney1[i] = a.y1;
            d.linex2[i] = a.x2;
            d.liney2[i] = a.y2;
            d.linex1[k] = b.x1;
            d.liney1[k] = b.y1;
            d.linex2[k] = b.x2;
            d.liney2[k] = b.y2;
            const int32_t j = d.arccount;
            d.arccx[j] = cx;
            d.arccy[j] = cy;
            d.arcr[j] = rf;
            d.arca1[j] = fa1 * (180 / pi);
            d.arca2[j] = fa2 * (180 / pi);
            d.arccontour[j] = d.linecontour[i];
            d.elemorder[d.linecount + j] = arcref + j;
            d.arccount += 1;
            return;
        }
        rf -= step;
        if (!(step > 0) || !(rf > d.minradius)) return;
    }
}

void endof(const Drawing& d, int32_t i, bool start, double& x, double& y)
{
    x = start ? d.linex1[i] : d.linex2[i];
    y = start ? d.liney1[i] : d.liney2[i];
}

}  // namespace

void nearlines(double px, double py, double ax1, double ay1, double ax2, double ay2, int16_t& flag,
               double tol, double bx1, double by1, double bx2, double by2)
{
    flag = 0;
    const double la = std::hypot(ax2 - ax1, ay2 - ay1);
    const double da = std::hypot(px - ax1, py - ay1);
    if (la == 0 || da > la + tol) return;
    double w = 0;
    winkelx(ax1, ay1, ax2, ay2, w);
    if (std::hypot(px - (ax1 + da * std::cos(w)), py - (ay1 + da * std::sin(w))) <= tol) {
        flag = 1;
        return;
    }
    const double lb = std::hypot(bx2 - bx1, by2 - by1);
    const double db = std::hypot(px - bx1, py - by1);
    if (lb == 0 || db > lb + tol) return;
    winkelx(bx1, by1, bx2, by2, w);
    if (std::hypot(px - (bx1 + db * std::cos(w)), py - (by1 + db * std::sin(w))) <= tol) {
        flag = 1;
    }
}

void linelinepair(Drawing& d, int32_t i, int32_t k, const LinePass& pass, double px, double py,
                  const PairStep& s)
{
    if (d.linecontour[k] != d.linecontour[i]) return;
    double qx = 0, qy = 0;
    endof(d, k, pass.qstart, qx, qy);
    if (!(std::fabs(px - qx) < 0.001 && std::fabs(py - qy) < 0.001)) return;
    double fix = 0, fiy = 0, fkx = 0, fky = 0;
    endof(d, i, !pass.pstart, fix, fiy);
    endof(d, k, !pass.qstart, fkx, fky);
    double w1 = 0, w2 = 0;
    winkelx(fix, fiy, px, py, w1);
    winkelx(qx, qy, fkx, fky, w2);
    double turn = std::fabs(w1 - w2);
    if (turn > pi) turn = twopi - turn;
    if (turn < s.mink || turn > s.maxk) return;
    filletcorner(d, s, i, k, {px, py, fix, fiy}, {qx, qy, fkx, fky});
}

bool linelinebegin(Drawing& d, PairStep& s)
{
    if (d.linecount == 0) return false;
    s.minlen = d.minlength;
    s.tol = d.smoothtol;
    chaincontours(d);
    s.mink = d.minkink * 0.0174532925199433;
    s.maxk = d.maxkink * 0.0174532925199433;
    if (d.progressform == formsmooth) {
        Port& ui = *d.ui;
        ui.settext(formsmooth, "Label3", "Glätte......");
        ui.settext(formsmooth, "Label4", "Line<>Line:");
        ui.doevents();
    }
    return true;
}

LineAt linelineat(Drawing& d, int32_t i, const LinePass& pass, const PairStep& s, double& px,
                  double& py)
{
    Port& ui = *d.ui;
    if (d.progressform == formsmooth && i % 100 == 0) {
        ui.settext(formsmooth, "Label5", numtext(i));
        ui.doevents();
    }
    endof(d, i, pass.pstart, px, py);
    if (d.junctcount > 0 && s.junctions->near(px, py)) return LineAt::skip;
    if (i % 100 == 0) ui.doevents();
    return d.cancelflag == 1 ? LineAt::stop : LineAt::pair;
}

void filletlineline(Drawing& d, RunInput* input)
{
    PairStep s;
    s.input = input;
    if (!linelinebegin(d, s)) return;
    linelinepasses(d, s);
}

}  // namespace trellane

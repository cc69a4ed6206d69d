// Tangent adjustment of lines and arcs that meet with a small kink, the arc
// acceptance test and the sample walks that tie a result to the old pair.
#include "smooth1.h"
#include "smoothpairs.h"

#include "chain.h"
#include "spans.h"
#include "geolib/arcfit5.h"
#include "geolib/geokern.h"
#include "geolib/minifit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace trellane {

namespace {

// Removes small kinks between a line and an arc of one contour. smoothlinearc hands each pair to
// adjustpair, which refits local copies and tests them in turn: arc limits, line length, tangency
// at the joint, then two sample walks that compare the new elements with the old pair through
// nearpair. The store is written only after the last test, so a refused pair keeps its old values
// and an accepted one is what later pairs read. Angles are degrees in the store and radians in the
// computations.
constexpr double twopi = 6.28318530717959;
constexpr double torad = 0.0174532925199433;
constexpr double todeg = 57.2957795130823;

// Compares per axis, so ends 0.0009 apart on both axes still meet, though their distance is about
// 0.00127.
bool meets(double ax, double ay, double bx, double by)
{
    return std::fabs(ax - bx) < 0.001 && std::fabs(ay - by) < 0.001;
}

bool samplenear(double px, double py, const RefPair& ref, double tol)
{
    int16_t flag = 0;
    nearpair(px, py, ref.cx, ref.cy, ref.r, flag, tol, ref.x1, ref.y1, ref.x2, ref.y2);
    return flag == 1;
}

// One part of the arc walk, first -> last by repeated addition of step.
bool walkpart(double cx, double cy, double r, double first, double last, double step,
              const RefPair& ref, double tol)
{
    // A sweep of 0 gives step 0, which would never advance t; the single point is tested instead.
    if (!(step > 0)) {
        return samplenear(cx + r * std::cos(first), cy + r * std::sin(first), ref, tol);
    }
    // Eleven samples at most: a step too small to move t cannot loop.
    int n = 0;
    for (double t = first; t <= last && n < 11; t += step, ++n) {
        if (!samplenear(cx + r * std::cos(t), cy + r * std::sin(t), ref, tol)) return false;
    }
    return true;
}

// The line sample walk without visiting every sample.
//
// The samples. The walk's position t runs 0, 0.1, 0.2 ... by repeated
// addition of 0.1 (the double nearest to 0.1). For t in the binade
// [2^(e-1), 2^e) with e >= 0 (t >= 0.5), whose spacing is u = 2^(e-53),
// 0.1 / u = 3602879701896397 * 2^(-2-e) is never an odd multiple of 1/2, so
// 0.1 has one nearest multiple d of u, and fl(t + 0.1) = t + d for every t of
// the binade with t + d < 2^e: t + d is representable and within u/2 of the
// exact sum. So within a binade the positions are t0, t0 + d, t0 + 2d ...,
// each computed exactly as t0 + j d (j d < 2^52 u, t0 + j d < 2^e), and d is
// fl(t0 + 0.1) - t0 (exact by Sterbenz). The positions below 0.5, where sums
// can be ties, and the step out of each binade are taken one by one as the
// walk takes them. A d of 0 (t above about 1.1E+15) is where the walk would
// stop with "too long": it refuses.
//
// The verdict. Each sample's verdict is nearpair itself on the walk's own
// point (x1 + t c, y1 + t s). A run of samples between two evaluated ones,
// ta and tb, is passed over only when bounds show that every sample in it
// passes. The bounds come from a model in exact arithmetic that takes the
// doubles c, s, (cos, sin) of the reference line and the reference values as
// exact constants: P(t) = (x1 + t c, y1 + t s), rho(t) = |P(t) - C|, D(t) =
// |P(t) - R1| and chi(t) = |P(t) - R1 - D(t) w| with w the unit vector along
// the reference line's (cos, sin). Each is convex in t: rho and D are norms
// of affine maps; chi(P) = |v - |v| w| with v = P - R1 is positively
// homogeneous of degree 1 and its unit sublevel set, in coordinates along
// and across w, is bounded by the curve a = cos(f) / (2 sin(f/2)), b =
// +-cos(f/2) (f the angle to w), along which |b| is a concave function of a,
// so the set is convex and chi, its gauge, is convex. So on [ta, tb] each
// takes its largest value at ta or tb, and rho is at least the distance of C
// from the segment P([ta, tb]). Every distance that nearpair computes (from
// the centre, from R1, from the point at that distance along the line) lies
// within E = 256 * 2^-53 * M of its model value, M the largest magnitude
// among the coordinates, the radius, the length and tol: each is a handful
// of roundings of values below 8 M, about 90 * 2^-53 * M in all. With the
// margins below every sample of a run passed over gets the verdict "near".
// Where the bounds do not settle a run it is halved, its middle sample
// judged by nearpair; a failing sample ends the walk at once, as the literal
// walk ends at its first failure (the answer alone counts, the walk has no
// other effect). So the answer is the literal walk's, and the work is a few
// samples per binade and per place where a test changes its answer. Only a
// line whose samples stay within rounding of a threshold over a long stretch
// (a line running at exactly the tolerance from the reference line) needs
// many samples: past two million the walk refuses.
class LineWalk {
public:
    LineWalk(double x1, double y1, double c, double s, double len, const RefPair& ref, double tol)
        : x1_(x1), y1_(y1), c_(c), s_(s), len_(len), ref_(ref), tol_(tol)
    {
        rlen_ = std::hypot(ref.x2 - ref.x1, ref.y2 - ref.y1);
        double rdir = 0;
        winkelx(ref.x1, ref.y1, ref.x2, ref.y2, rdir);
        rc_ = std::cos(rdir);
        rs_ = std::sin(rdir);
        rlt_ = rlen_ + tol;
        double m = 1e-100;
        for (double v : {x1, y1, len, ref.cx, ref.cy, ref.r, ref.x1, ref.y1, ref.x2, ref.y2, tol}) {
            m = std::max(m, std::fabs(v));
        }
        m = std::max(m, std::fabs(x1) + len);
        m = std::max(m, std::fabs(y1) + len);
        // Unusable bounds (values that are not finite, or so large that the
        // products below could overflow) leave every sample to nearpair.
        e_ = m < 1e150 ? 256 * 0x1p-53 * m : inf;
        const double wx = ref.cx - x1, wy = ref.cy - y1;
        foot_ = wx * c + wy * s;
        across_ = std::fabs(wx * s - wy * c);
    }

    bool run()
    {
        double t = 0;
        while (t <= len_ && t < 0.5) {
            if (!judge(t).pass) return false;
            t = t + 0.1;
        }
        while (t <= len_) {
            int e = 0;
            std::frexp(t, &e);
            const double top = std::ldexp(1.0, e);
            const double d = (t + 0.1) - t;
            if (d == 0) return false;
            // The last j with t + j d below top and not beyond the length.
            double j = std::floor((std::min(top, len_) - t) / d);
            while (j > 0 && !inrun(t, j, d, top)) j -= 1;
            while (inrun(t, j + 1, d, top)) j += 1;
            if (!runof(t, d, j)) return false;
            t = (t + j * d) + 0.1;
        }
        return true;
    }

private:
    struct Sample {
        double t = 0;
        double dc = 0, dist = 0, chord = 0;
        bool pass = false;
    };

    static constexpr double inf = std::numeric_limits<double>::infinity();
    static constexpr int64_t maxjudged = 2000000;

    bool inrun(double t, double j, double d, double top) const
    {
        const double v = t + j * d;
        return v < top && v <= len_;
    }

    Sample judge(double t)
    {
        ++judged_;
        Sample p;
        p.t = t;
        const double px = x1_ + t * c_, py = y1_ + t * s_;
        p.pass = samplenear(px, py, ref_, tol_);
        p.dc = std::hypot(px - ref_.cx, py - ref_.cy);
        p.dist = std::hypot(px - ref_.x1, py - ref_.y1);
        p.chord = std::hypot(px - (ref_.x1 + p.dist * rc_), py - (ref_.y1 + p.dist * rs_));
        return p;
    }

    // True when bounds show that every sample strictly between a and b passes.
    bool settled(const Sample& a, const Sample& b) const
    {
        const double m = 4 * e_;
        if (rlen_ != 0 && std::max(a.dist, b.dist) + m <= rlt_ &&
            std::max(a.chord, b.chord) + m <= tol_) {
            return true;
        }
        if (std::max(a.dc, b.dc) + m <= ref_.r + tol_) {
            const double off = std::max({0.0, a.t - foot_ - e_, foot_ - b.t - e_});
            const double low = std::hypot(off, std::max(0.0, across_ - e_)) - 2 * e_;
            if (low - m >= ref_.r - tol_) return true;
        }
        return false;
    }

    // The samples t + j d for j = 0 .. last.
    bool runof(double t, double d, double last)
    {
        struct Part {
            double ja, jb;
            Sample a, b;
        };
        const Sample first = judge(t);
        if (!first.pass) return false;
        if (last == 0) return true;
        const Sample end = judge(t + last * d);
        if (!end.pass) return false;
        std::vector<Part> open{{0, last, first, end}};
        while (!open.empty()) {
            const Part p = open.back();
            open.pop_back();
            if (p.jb - p.ja <= 1 || settled(p.a, p.b)) continue;
            if (judged_ >= maxjudged) return false;
            if (p.jb - p.ja <= 16) {
                for (double j = p.ja + 1; j < p.jb; j += 1) {
                    if (!judge(t + j * d).pass) return false;
                }
                continue;
            }
            const double jm = std::floor(p.ja + (p.jb - p.ja) * 0.5);
            const Sample mid = judge(t + jm * d);
            if (!mid.pass) return false;
            open.push_back({jm, p.jb, mid, p.b});
            open.push_back({p.ja, jm, p.a, mid});
        }
        return true;
    }

    double x1_, y1_, c_, s_, len_;
    const RefPair& ref_;
    double tol_;
    double rlen_ = 0, rc_ = 0, rs_ = 0, rlt_ = 0;
    double e_ = inf, foot_ = 0, across_ = 0;
    int64_t judged_ = 0;
};

}  // namespace

// Adjusts line i and arc j when they pass every check; else leaves both.
void tangentpair(Drawing& d, int32_t i, int32_t j, const PairStep& s)
{
    const double tol = s.tol;
    if (d.arccontour[j] != d.linecontour[i]) return;
    double cx = d.arccx[j], cy = d.arccy[j], r = d.arcr[j];
    double a1 = d.arca1[j] * torad, a2 = d.arca2[j] * torad;
    double x1 = d.linex1[i], y1 = d.liney1[i], x2 = d.linex2[i], y2 = d.liney2[i];
    int16_t ok = 0;
    double ang = 0;
    getkl2(cx, cy, r, a1, a2, x1, y1, x2, y2, ok, ang);
    if (ok != 1 || !(ang > 1.74E-05 && ang <= 0.4)) return;
    const RefPair ref{cx, cy, r, x1, y1, x2, y2};
    const double ra1 = a1, ra2 = a2;

    if (d.junctcount > 0 && (s.junctions->near(x1, y1) || s.junctions->near(x2, y2))) return;
    int16_t err = 0;
    kliner(cx, cy, r, a1, a2, x1, y1, x2, y2, err);
    if (err != 0) return;
    int16_t flag = 1;
    arcok(d, r, a1, a2, flag);
    if (flag == 1) return;
    if (std::hypot(x2 - x1, y2 - y1) < s.minlen) return;

    // The joint of the adjusted pair; a later coinciding pair replaces an
    // earlier one.
    const double sx = cx + r * std::cos(a1), sy = cy + r * std::sin(a1);
    const double ex = cx + r * std::cos(a2), ey = cy + r * std::sin(a2);
    int joint = 0;
    double linedir = 0;
    if (meets(sx, sy, x1, y1)) { joint = 1; winkelx(x1, y1, x2, y2, linedir); }
    if (meets(sx, sy, x2, y2)) { joint = 1; winkelx(x2, y2, x1, y1, linedir); }
    if (meets(ex, ey, x1, y1)) { joint = 2; winkelx(x1, y1, x2, y2, linedir); }
    if (meets(ex, ey, x2, y2)) { joint = 2; winkelx(x2, y2, x1, y1, linedir); }
    if (joint == 0) return;
    double arcdir = 0;
    if (joint == 1) {
        winkelx(cx + r * std::cos(a1 + 0.0001), cy + r * std::sin(a1 + 0.0001), sx, sy, arcdir);
    } else {
        winkelx(cx + r * std::cos(a2 - 0.0001), cy + r * std::sin(a2 - 0.0001), ex, ey, arcdir);
    }
    // The plain difference: directions on both sides of 0 are refused.
    if (!(std::fabs(linedir - arcdir) <= 0.01)) return;
    if (!arcsamplesnear(cx, cy, r, a1, a2, ref, tol)) return;
    if (!linesamplesnear(x1, y1, x2, y2, ref, tol)) return;
    // The adjusted line and arc stay within T of the old line and arc span.
    if (!keptwithin(d, {i, arcref + j}, {Span::line(x1, y1, x2, y2), Span::arc(cx, cy, r, a1, a2)},
                    {Span::line(ref.x1, ref.y1, ref.x2, ref.y2), Span::arc(ref.cx, ref.cy, ref.r, ra1, ra2)},
                    tol, s.input)) {
        return;
    }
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
}

void arcok(const Drawing& d, double r, double a1, double a2, int16_t& flag)
{
    if (a1 < 0 || a2 < 0) {
        flag = 1;
        return;
    }
    arcok2(d, r, a1, a2, flag);
}

void arcok2(const Drawing& d, double r, double a1, double a2, int16_t& flag)
{
    // An end angle not above the start wraps: 6 to 0.5 sweeps 0.5 + 6.2832 - 6 = 0.7832. Equal
    // angles count as a full turn and so fail the limit below.
    const double sweep = a1 < a2 ? a2 - a1 : a2 + twopi - a1;
    const double length = r * sweep;
    // The bound lies just above pi, so a half circle passes. A value that is no number fails its
    // comparison and gives 1.
    flag = (d.minradius <= r && r <= d.maxradius && sweep <= 3.141592654 &&
            length >= d.minlength)
               ? 0
               : 1;
}

void nearpair(double px, double py, double cx, double cy, double r, int16_t& flag, double tol,
              double x1, double y1, double x2, double y2)
{
    const double dc = std::hypot(px - cx, py - cy);
    if (std::fabs(r - dc) <= tol) {
        flag = 1;
        return;
    }
    flag = 0;
    const double len = std::hypot(x2 - x1, y2 - y1);
    const double dist = std::hypot(px - x1, py - y1);
    if (len == 0 || dist > len + tol) return;
    double dir = 0;
    winkelx(x1, y1, x2, y2, dir);
    // For a line from (0, 0) to (10, 0) and P (3, 4) this point is (5, 0), a gap of 4.47 where the
    // perpendicular distance is 4; the test is never looser than that distance.
    const double qx = x1 + dist * std::cos(dir), qy = y1 + dist * std::sin(dir);
    if (std::hypot(px - qx, py - qy) <= tol) flag = 1;
}

bool arcsamplesnear(double cx, double cy, double r, double a1, double a2, const RefPair& ref,
                    double tol)
{
    if (!std::isfinite(a1) || !std::isfinite(a2)) return false;
    a1 = foldperiod(a1, twopi);
    a2 = foldperiod(a2, twopi);
    if (a1 <= a2) {
        return walkpart(cx, cy, r, a1, a2, (a2 - a1) * 0.1, ref, tol);
    }
    if (std::fabs(a1 - twopi) < 0.01) {
        return walkpart(cx, cy, r, 0, a2, a2 * 0.1, ref, tol);
    }
    // Both parts share the step of the whole sweep: 6 to 1 gives 0.1283, so three samples up to
    // twopi and eight from 0.
    const double step = (a2 + twopi - a1) * 0.1;
    return walkpart(cx, cy, r, a1, twopi, step, ref, tol) &&
           walkpart(cx, cy, r, 0, a2, step, ref, tol);
}

bool linesamplesnearwalk(double x1, double y1, double x2, double y2, const RefPair& ref,
                         double tol)
{
    const double len = std::hypot(x2 - x1, y2 - y1);
    if (!std::isfinite(len)) return false;
    double dir = 0;
    winkelx(x1, y1, x2, y2, dir);
    const double c = std::cos(dir), s = std::sin(dir);
    for (double t = 0; t <= len;) {
        if (!samplenear(x1 + t * c, y1 + t * s, ref, tol)) return false;
        const double next = t + 0.1;
        if (next == t) return false;  // too long to walk
        t = next;
    }
    return true;
}

bool linesamplesnear(double x1, double y1, double x2, double y2, const RefPair& ref, double tol)
{
    const double len = std::hypot(x2 - x1, y2 - y1);
    if (!std::isfinite(len)) return false;
    double dir = 0;
    winkelx(x1, y1, x2, y2, dir);
    LineWalk walk(x1, y1, std::cos(dir), std::sin(dir), len, ref, tol);
    return walk.run();
}

bool linearcbegin(Drawing& d)
{
    if (d.linecount == 0 || d.arccount == 0) return false;
    // Errors are ignored throughout the step: a failing part is skipped.
    try {
        // adjustpair compares contour numbers, so the chaining has to come first.
        chaincontours(d);
    } catch (const std::exception&) {
    }
    if (d.progressform == formsmooth) {
        Port& ui = *d.ui;
        ui.settext(formsmooth, "Label3", "Glätte.......");
        ui.settext(formsmooth, "Label4", "Linie<>Bogen:");
        ui.doevents();
    }
    return true;
}

bool smoothat(Drawing& d, int32_t i, int32_t every)
{
    if (d.progressform == formsmooth && i % every == 0) {
        d.ui->settext(formsmooth, "Label5", numtext(i));
        d.ui->doevents();
    }
    return d.cancelflag != 1;
}

bool linearcline(Drawing& d, int32_t i)
{
    return smoothat(d, i, 100);
}

PairStep tangentstep(const Drawing& d, RunInput* input)
{
    PairStep s;
    s.tol = d.smoothtol;
    s.minlen = d.minlength;
    s.input = input;
    return s;
}

void smoothlinearc(Drawing& d, RunInput* input)
{
    // The contours' chaining changes neither tolerance.
    linearcpass(d, tangentstep(d, input), tangentpair);
}

}  // namespace trellane

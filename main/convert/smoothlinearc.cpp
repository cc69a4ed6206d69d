// Tangent adjustment of lines and arcs that meet with a small kink, the arc
// acceptance test and the sample walks that tie a result to the old pair.
#include "smooth1.h"

#include "chain.h"
#include "geolib/arcfit5.h"
#include "geolib/geokern.h"
#include "geolib/minifit.h"
#include "prepare/junctions.h"

#include <cmath>
#include <stdexcept>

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

// Adjusts line i and arc j when they pass every check; else leaves both.
void adjustpair(Drawing& d, int32_t i, int32_t j, double tol, double minlinelen)
{
    if (d.arccontour[j] != d.linecontour[i]) return;
    double cx = d.arccx[j], cy = d.arccy[j], r = d.arcr[j];
    double a1 = d.arca1[j] * torad, a2 = d.arca2[j] * torad;
    double x1 = d.linex1[i], y1 = d.liney1[i], x2 = d.linex2[i], y2 = d.liney2[i];
    int16_t ok = 0;
    double ang = 0;
    getkl2(cx, cy, r, a1, a2, x1, y1, x2, y2, ok, ang);
    // Pairs already tangent to within about 0.001 degree are left alone; 0.4 rad is about 22.9
    // degrees.
    if (ok != 1 || !(ang > 1.74E-05 && ang <= 0.4)) return;
    // Must be taken before kliner gets the copies, because both walks measure against the old
    // geometry.
    const RefPair ref{cx, cy, r, x1, y1, x2, y2};

    if (d.junctcount > 0) {
        int16_t flag = 0;
        nearjunction(d, x1, y1, flag);
        if (flag == 1) return;
        nearjunction(d, x2, y2, flag);
        if (flag == 1) return;
    }
    int16_t err = 0;
    kliner(cx, cy, r, a1, a2, x1, y1, x2, y2, err);
    if (err != 0) return;
    int16_t flag = 1;
    arcok(d, r, a1, a2, flag);
    if (flag == 1) return;
    if (std::hypot(x2 - x1, y2 - y1) < minlinelen) return;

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
        // Looks from 0.0001 rad inside the arc towards the joint, while linedir leads away from
        // the joint; they agree when the line carries on the arc. This chord is only 0.00005 rad
        // off the tangent.
        winkelx(cx + r * std::cos(a1 + 0.0001), cy + r * std::sin(a1 + 0.0001), sx, sy, arcdir);
    } else {
        winkelx(cx + r * std::cos(a2 - 0.0001), cy + r * std::sin(a2 - 0.0001), ex, ey, arcdir);
    }
    // The plain difference: directions on both sides of 0 are refused.
    if (!(std::fabs(linedir - arcdir) <= 0.01)) return;
    if (!arcsamplesnear(cx, cy, r, a1, a2, ref, tol)) return;
    if (!linesamplesnear(x1, y1, x2, y2, ref, tol)) return;

    // No test may follow from here on: line and arc have to change together.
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

}  // namespace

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

bool linesamplesnear(double x1, double y1, double x2, double y2, const RefPair& ref, double tol)
{
    const double len = std::hypot(x2 - x1, y2 - y1);
    if (!std::isfinite(len)) return false;
    double dir = 0;
    winkelx(x1, y1, x2, y2, dir);
    const double c = std::cos(dir), s = std::sin(dir);
    // A line of length 0 still has its first point tested.
    for (double t = 0; t <= len;) {
        if (!samplenear(x1 + t * c, y1 + t * s, ref, tol)) return false;
        const double next = t + 0.1;
        if (next == t) return false;  // too long to walk
        t = next;
    }
    return true;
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

bool linearcline(Drawing& d, int32_t i)
{
    if (d.progressform == formsmooth && i % 100 == 0) {
        d.ui->settext(formsmooth, "Label5", numtext(i));
        d.ui->doevents();
    }
    // Pairs changed before a cancel stay changed here; runsmoothing puts the undo copy back.
    return d.cancelflag != 1;
}

void smoothlinearc(Drawing& d)
{
    // The contours' chaining changes neither tolerance.
    const double tol = d.smoothtol, minlinelen = d.minlength;
    linearcpass(d, [&](int32_t i, int32_t j) { adjustpair(d, i, j, tol, minlinelen); });
}

}  // namespace trellane

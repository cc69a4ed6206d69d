// Plane geometry: directions, circles, fillets, the canvas mapping.
#include "geokern.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace trellane {

namespace {

// Provides independent plane-geometry routines for directions, circles, line fillets, canvas
// mapping and clipping, plus a timed wait. rech and roundl take their angles from winkelx, whose
// range of one turn lets them correct an angle difference by adding 2 pi at most once. bilz checks
// the ends and chooses the scale, then leaves the clipping itself to cliprect. Results go out
// through reference arguments, and no state is kept between calls.
constexpr double twopi = 6.28318530717959;
constexpr double pi = 3.14159265358979;

// True when angle t lies on the counter-clockwise sweep from a to b.
bool onsweep(double a, double b, double t)
{
    // Both differences are taken from a, so a sweep across 0 works: a = 6, b = 1, t = 0.5 gives s
    // about 1.28 and u about 0.78, which is inside. The angles must lie within one turn.
    double s = b - a;
    if (s < 0) s += twopi;
    double u = t - a;
    if (u < 0) u += twopi;
    return u <= s;
}

}  // namespace

void winkelx(double x1, double y1, double x2, double y2, double& a)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    if (dx == 0 && dy == 0) {
        a = 0;
        return;
    }
    double w = std::atan2(dy, dx);
    if (w < 0) {
        w += twopi;
        if (w >= twopi) {
            w = 0;
        }
    }
    a = w;
}

void rech(double x1, double y1, double x2, double y2, double& cx, double& cy, double& sa,
          double& ea, double& r, double x3, double y3)
{
    // Work relative to P1 for accuracy.
    const double bx = x2 - x1, by = y2 - y1;
    const double qx = x3 - x1, qy = y3 - y1;
    // Twice the cross product of P1P2 and P1P3, 0 when they are parallel. The centre u relative to
    // P1 solves 2 u.b = b2 and 2 u.q = q2; for (0, 0), (2, 0), (0, 2) dd is 8 and u is (1, 1).
    const double dd = 2 * (bx * qy - by * qx);
    const double b2 = bx * bx + by * by;
    const double q2 = qx * qx + qy * qy;
    double ux = 0, uy = 0;
    bool ok = dd != 0 && b2 != 0 && q2 != 0;
    if (ok) {
        ux = (qy * b2 - by * q2) / dd;
        uy = (bx * q2 - qx * b2) / dd;
        // Nearly collinear points can make the quotients overflow; they are then treated as having
        // no circle.
        ok = std::isfinite(ux) && std::isfinite(uy);
    }
    if (!ok) {
        cx = x1;
        cy = y1;
        r = 0;
        sa = 0;
        ea = 0;
        return;
    }
    cx = x1 + ux;
    cy = y1 + uy;
    r = std::hypot(ux, uy);  // the squares may overflow for a far centre
    double a1 = 0, a2 = 0, a3 = 0;
    winkelx(cx, cy, x1, y1, a1);
    winkelx(cx, cy, x2, y2, a2);
    winkelx(cx, cy, x3, y3, a3);
    // P3 lies on one of the two arcs between P1 and P2, so if the arc from P1 to P2 misses it, the
    // one from P2 to P1 has it.
    if (onsweep(a1, a2, a3)) {
        sa = a1;
        ea = a2;
    } else {
        sa = a2;
        ea = a1;
    }
}

void roundl(double& ax1, double& ay1, double& ax2, double& ay2, double& bx1, double& by1,
            double& bx2, double& by2, double r, double& cx, double& cy, double& a1, double& a2,
            int16_t& err, double& spare, int16_t& spare2)
{
    (void)spare;
    (void)spare2;
    const double la = std::hypot(ax2 - ax1, ay2 - ay1);
    const double lb = std::hypot(bx2 - bx1, by2 - by1);
    if (!(la > 0) || !(lb > 0) || !(r > 0) || !std::isfinite(la) || !std::isfinite(lb)) {
        err = 2;
        return;
    }
    const double uax = (ax2 - ax1) / la, uay = (ay2 - ay1) / la;
    const double ubx = (bx2 - bx1) / lb, uby = (by2 - by1) / lb;
    // phi: the angle between the two lines at the corner, 0 .. pi.
    double c = uax * ubx + uay * uby;
    // Rounding can push the cosine just past 1 or -1, where acos would return NaN.
    c = c > 1 ? 1 : (c < -1 ? -1 : c);
    const double phi = std::acos(c);
    if (phi < 1e-9 || pi - phi < 1e-9) {
        err = 2;
        return;
    }
    // Distance from the corner to each tangent point. For a right angle and r = 10 it is 10, and
    // the centre lies about 14.14 along the bisector.
    const double t = r / std::tan(phi / 2);
    if (t > la || t > lb) {
        err = 1;
        return;
    }
    const double kx = ax1, ky = ay1;  // the corner
    const double tax = kx + t * uax, tay = ky + t * uay;
    const double tbx = kx + t * ubx, tby = ky + t * uby;
    // The sum of two unit vectors halves their angle; it cannot vanish here because folded-out
    // straight lines were refused above.
    double bisx = uax + ubx, bisy = uay + uby;
    const double bl = std::hypot(bisx, bisy);
    bisx /= bl;
    bisy /= bl;
    const double dc = r / std::sin(phi / 2);
    cx = kx + dc * bisx;
    cy = ky + dc * bisy;
    double wa = 0, wb = 0;
    winkelx(cx, cy, tax, tay, wa);
    winkelx(cx, cy, tbx, tby, wb);
    // The fillet is the shorter way round (its sweep is pi - phi).
    double s = wb - wa;
    if (s < 0) s += twopi;
    // With the corner at (0, 0), A along +x, B along +y and r = 10, wa is 270 and wb 180 degrees.
    // s becomes 270, so the ends swap and the arc runs 180 .. 270.
    if (s <= pi) {
        a1 = wa;
        a2 = wb;
    } else {
        a1 = wb;
        a2 = wa;
    }
    ax1 = tax;
    ay1 = tay;
    bx1 = tbx;
    by1 = tby;
    err = 0;
}

void ersatz2(double& sx, double& sy, double wx, double wy, double viewxmin, double viewxmax,
             double viewymin, double viewymax)
{
    const double w = viewxmax - viewxmin;
    const double h = viewymax - viewymin;
    // In a view of 0 .. 100 both ways, world (25, 75) maps to canvas (160, 120).
    sx = w != 0 ? (wx - viewxmin) / w * 640.0 : 0.0;
    sy = h != 0 ? (viewymax - wy) / h * 480.0 : 0.0;
}

void ersatz1(double sx, double sy, double& wx, double& wy, double viewxmin, double viewxmax,
             double viewymin, double viewymax)
{
    wx = viewxmin + sx / 640.0 * (viewxmax - viewxmin);
    wy = viewymax - sy / 480.0 * (viewymax - viewymin);
}

void kdaten2(double cx, double cy, double r, double t, double& px, double& py)
{
    px = cx + r * std::cos(t);
    // Canvas y grows downwards, so the sine is subtracted: t = pi/2 gives the point above the
    // centre.
    py = cy - r * std::sin(t);
}

namespace {

// Liang-Barsky of one segment against 0..w x 0..h.
void cliprect(double& x1, double& y1, double& x2, double& y2, int32_t& flag, double w, double h)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // The visible part is kept as a range t0 .. t1 of the segment, and each border can only narrow
    // it. From (-100, 10) to (100, 10) the left border raises t0 to 0.5, so the start moves to (0,
    // 10).
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - 0, w - x1, y1 - 0, h - y1};
    for (int k = 0; k < 4; ++k) {
        // Parallel to this border: the segment is wholly outside it or not limited by it, and
        // dividing by 0 is avoided.
        if (p[k] == 0) {
            if (q[k] < 0) {
                flag = 1;
                return;
            }
            continue;
        }
        const double t = q[k] / p[k];
        // A negative p means the segment enters across this border, a positive one that it leaves.
        // Entering after leaving means nothing is visible.
        if (p[k] < 0) {
            if (t > t1) {
                flag = 1;
                return;
            }
            if (t > t0) t0 = t;
        } else {
            if (t < t0) {
                flag = 1;
                return;
            }
            if (t < t1) t1 = t;
        }
    }
    if (!std::isfinite(t0) || !std::isfinite(t1)) {
        flag = 1;
        return;
    }
    // Both new ends are computed from the old first end before anything is overwritten.
    const double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy;
    const double nx2 = x1 + t1 * dx, ny2 = y1 + t1 * dy;
    x1 = nx1;
    y1 = ny1;
    x2 = nx2;
    y2 = ny2;
    flag = 0;
}

}  // namespace

void bilz(double& x1, double& y1, double& x2, double& y2, int32_t& flag)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
        flag = 1;
        return;
    }
    // Ends at 1e308 and -1e308 are finite, but their difference is not; their halves differ by a
    // representable 1e308.
    if (std::isfinite(x2 - x1) && std::isfinite(y2 - y1)) {
        cliprect(x1, y1, x2, y2, flag, 640, 480);
        return;
    }
    // Ends so far apart that their difference overflows: clip the halves
    // against the half canvas (halving is exact, so the clipped points are
    // exactly those of the full-size computation) and double them back.
    double hx1 = x1 / 2, hy1 = y1 / 2, hx2 = x2 / 2, hy2 = y2 / 2;
    cliprect(hx1, hy1, hx2, hy2, flag, 320, 240);
    if (flag == 0) {
        x1 = hx1 * 2;
        y1 = hy1 * 2;
        x2 = hx2 * 2;
        y2 = hy2 * 2;
    }
}

void mpause(double seconds)
{
    // Zero, negative and NaN values fail this test and return at once.
    if (seconds > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
}

}  // namespace trellane

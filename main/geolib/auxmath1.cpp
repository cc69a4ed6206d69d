// Arc/arc joints: classification with the kink angle, and the fillet of two
// arcs of a given radius.
#include "auxmath1.h"

#include <cmath>
#include <numbers>

namespace trellane {

namespace {

// Classifies the joint of two arcs and rounds its corner. Both tasks go through jointruns, which
// turns the arcs into directed runs, the first into the joint and the second out of it, so one set
// of formulas serves all four pairings. gettyp2 reads sign and kink from the runs' tangents; its
// type is the input sround2 expects in res. sround2 trims the runs and turns them back into
// counter-clockwise arcs with runarc once a fillet is found. Nothing is remembered between calls.
constexpr double twopi = 2 * std::numbers::pi;
constexpr double endtol = 0.001;

bool usable(const double a[5])
{
    for (int k = 0; k < 5; ++k) {
        if (!std::isfinite(a[k])) return false;
    }
    // Equal angles are refused because ccwsweep would read them as a full turn.
    return a[2] > 0 && a[3] != a[4];
}

double ccwsweep(double sa, double ea)
{
    const double s = foldangle(ea) - foldangle(sa);
    // 350 to 80 degrees gives -270, which becomes 90. Angles that fold to the same value give a
    // full turn, not 0.
    return s > 0 ? s : s + twopi;
}

void arcpoint(const double a[5], double t, double& x, double& y)
{
    x = a[0] + a[2] * std::cos(t);
    y = a[1] + a[2] * std::sin(t);
}

bool same(double x1, double y1, double x2, double y2)
{
    return std::fabs(x1 - x2) < endtol && std::fabs(y1 - y2) < endtol;
}

// The first of the four pairings (in the order of the types) whose ends
// coincide, or 0.
int meeting(const double a[5], const double b[5])
{
    double asx, asy, aex, aey, bsx, bsy, bex, bey;
    arcpoint(a, a[3], asx, asy);
    arcpoint(a, a[4], aex, aey);
    arcpoint(b, b[3], bsx, bsy);
    arcpoint(b, b[4], bex, bey);
    if (same(aex, aey, bsx, bsy)) return 1;
    if (same(asx, asy, bex, bey)) return 2;
    if (same(asx, asy, bsx, bsy)) return 3;
    if (same(aex, aey, bex, bey)) return 4;
    return 0;
}

ArcRun forward(const double a[5])
{
    return {a[0], a[1], a[2], foldangle(a[3]), ccwsweep(a[3], a[4])};
}

// Where the point at angle t about the run's centre lies along the run, as
// the angle travelled from the run's start (0 .. 2 pi).
double along(const ArcRun& run, double t)
{
    // Measured in the run's own direction: on a run from 80 degrees with sweep -90, t = 30 lies at
    // 50. A point just before the start comes out near 2 pi, so comparing with the sweep rejects
    // it.
    const double d = run.sweep > 0 ? t - run.u0 : run.u0 - t;
    return foldangle(d);
}

void pack(double a[5], double& cx, double& cy, double& r, double& sa, double& ea)
{
    cx = a[0];
    cy = a[1];
    r = a[2];
    sa = a[3];
    ea = a[4];
}

}  // namespace

double foldangle(double a)
{
    double f = std::fmod(a, twopi);
    if (f < 0) f += twopi;
    // A tiny negative remainder plus 2 pi can round to 2 pi itself; this keeps the upper bound
    // exclusive.
    if (f >= twopi) f = 0;
    return f;
}

bool jointruns(const double a[5], const double b[5], int type, ArcRun& first, ArcRun& second,
               bool& firstisa)
{
    if (!usable(a) || !usable(b)) return false;
    // The turning sign plays no part in which ends meet, so it is dropped here.
    const int kind = type < 0 ? -type : type;
    double asx, asy, aex, aey, bsx, bsy, bex, bey;
    arcpoint(a, a[3], asx, asy);
    arcpoint(a, a[4], aex, aey);
    arcpoint(b, b[3], bsx, bsy);
    arcpoint(b, b[4], bex, bey);
    firstisa = kind != 2;
    switch (kind) {
    case 1:
        if (!same(aex, aey, bsx, bsy)) return false;
        first = forward(a);
        second = forward(b);
        return true;
    case 2:
        if (!same(asx, asy, bex, bey)) return false;
        first = forward(b);
        second = forward(a);
        return true;
    case 3:
        if (!same(asx, asy, bsx, bsy)) return false;
        // Both arcs start at the joint, so A is travelled backwards to arrive there. In case 4 B
        // is reversed instead, to leave from its end.
        first = reversed(forward(a));
        second = forward(b);
        return true;
    case 4:
        if (!same(aex, aey, bex, bey)) return false;
        first = forward(a);
        second = reversed(forward(b));
        return true;
    default:
        return false;
    }
}

ArcRun reversed(const ArcRun& run)
{
    // A run from 350 degrees with sweep 90 becomes one from 80 with sweep -90, over the same
    // points.
    return {run.cx, run.cy, run.r, foldangle(run.u0 + run.sweep), -run.sweep};
}

void runarc(const ArcRun& run, double arc[5])
{
    arc[0] = run.cx;
    arc[1] = run.cy;
    arc[2] = run.r;
    if (run.sweep >= 0) {
        arc[3] = foldangle(run.u0);
        arc[4] = foldangle(run.u0 + run.sweep);
    } else {
        // A clockwise run ends at the arc's start angle, so the ends swap: u0 = 80 degrees with
        // sweep -90 is stored as 350 .. 80.
        arc[3] = foldangle(run.u0 + run.sweep);
        arc[4] = foldangle(run.u0);
    }
}

void runpoint(const ArcRun& run, int at, double& x, double& y)
{
    const double t = at == 0 ? run.u0 : run.u0 + run.sweep;
    x = run.cx + run.r * std::cos(t);
    y = run.cy + run.r * std::sin(t);
}

void runtangent(const ArcRun& run, int at, double& tx, double& ty)
{
    const double t = at == 0 ? run.u0 : run.u0 + run.sweep;
    const double s = run.sweep >= 0 ? 1.0 : -1.0;
    tx = -s * std::sin(t);
    ty = s * std::cos(t);
}

bool runthrough(double x, double y, double tx, double ty, double qx, double qy, ArcRun& run)
{
    const double chx = qx - x, chy = qy - y;
    const double len = std::hypot(chx, chy);
    if (!(len > 0) || !std::isfinite(len)) return false;
    // theta: the turn from the start direction to the chord; the run turns
    // twice as far.
    const double theta = std::atan2(tx * chy - ty * chx, tx * chx + ty * chy);
    if (std::fabs(theta) < 1e-9) return false;
    // The angle between tangent and chord is half the sweep, hence chord = 2 r sin(theta). From
    // (0, 0) heading (1, 0) to (1, 1): theta = pi/4, r = 1, centre (0, 1) and sweep pi/2.
    const double r = len / (2 * std::fabs(std::sin(theta)));
    if (!std::isfinite(r)) return false;
    // A left turn has its centre on the left of the start direction, a right turn on the right.
    const double side = theta > 0 ? 1.0 : -1.0;
    run.cx = x - side * r * ty;
    run.cy = y + side * r * tx;
    run.r = r;
    run.u0 = std::atan2(y - run.cy, x - run.cx);
    run.u0 = foldangle(run.u0);
    run.sweep = 2 * theta;
    return true;
}

void gettyp2(double& cx1, double& cy1, double& r1, double& sa1, double& ea1, double& cx2,
             double& cy2, double& r2, double& sa2, double& ea2, int16_t& type, double& kink)
{
    double a[5] = {cx1, cy1, r1, sa1, ea1};
    double b[5] = {cx2, cy2, r2, sa2, ea2};
    type = 0;
    kink = 0;
    if (!usable(a) || !usable(b)) return;
    a[3] = foldangle(a[3]);
    a[4] = foldangle(a[4]);
    b[3] = foldangle(b[3]);
    b[4] = foldangle(b[4]);
    // Angles such as 0 and 2 pi pass usable but fold to the same value, so the test is repeated on
    // the folded ones.
    if (a[3] == a[4] || b[3] == b[4]) return;
    // The folded angles are handed back before the ends are compared, so the caller gets them even
    // when the arcs do not meet.
    sa1 = a[3];
    ea1 = a[4];
    sa2 = b[3];
    ea2 = b[4];
    const int kind = meeting(a, b);
    if (kind == 0) return;
    ArcRun first, second;
    bool firstisa = true;
    if (!jointruns(a, b, kind, first, second, firstisa)) return;
    double ix, iy, ox, oy;
    runtangent(first, 1, ix, iy);
    runtangent(second, 0, ox, oy);
    const double cross = ix * oy - iy * ox;
    // For unit tangents the cross product is the sine of the turn and the dot product its cosine.
    // Incoming (1, 0) and outgoing (0, -1) give cross -1 and kink pi/2, so pairing 1 is reported
    // as -1.
    kink = std::atan2(std::fabs(cross), ix * ox + iy * oy);
    type = static_cast<int16_t>(cross >= 0 ? kind : -kind);
}

void sround2(double& cx1, double& cy1, double& r1, double& sa1, double& ea1, double& cx2,
             double& cy2, double& r2, double& sa2, double& ea2, double& fcx, double& fcy,
             double& rf, double& fsa, double& fea, int16_t& res)
{
    const double a[5] = {cx1, cy1, r1, sa1, ea1};
    const double b[5] = {cx2, cy2, r2, sa2, ea2};
    // res carries the type in and the result out, so the type is saved before res is overwritten.
    const int type = res;
    ArcRun first, second;
    bool firstisa = true;
    if (!(rf > 0) || !std::isfinite(rf) || !jointruns(a, b, type, first, second, firstisa)) {
        res = 2;
        return;
    }
    // Every early return below reports this value; 0 is set at the very end, after all outputs are
    // written.
    res = 1;
    const double side = type > 0 ? 1.0 : -1.0;
    // The fillet's centre lies at rf from each arc on the fillet's side: on
    // the circle about the arc's centre with radius |r - rf| when the arc's
    // centre lies on that side too, else r + rf.
    const ArcRun* runs[2] = {&first, &second};
    double rho[2];
    bool inner[2];
    for (int k = 0; k < 2; ++k) {
        const bool centreleft = runs[k]->sweep > 0;
        // A counter-clockwise run has its centre on its left. With r = 5 and rf = 1 the fillet's
        // centre is 4 from the arc's centre when both are on the same side, else 6.
        inner[k] = centreleft == (side > 0);
        rho[k] = inner[k] ? std::fabs(runs[k]->r - rf) : runs[k]->r + rf;
        if (rho[k] < 1e-12) return;
    }
    const double dx = second.cx - first.cx, dy = second.cy - first.cy;
    const double dist = std::hypot(dx, dy);
    if (!(dist > 1e-12)) return;
    // Distance from the first centre, along the line of centres, to the foot of the chord joining
    // the two intersections. For rho 4 and 3 with dist 5 it is 3.2, and h = 2.4.
    const double along0 = (rho[0] * rho[0] - rho[1] * rho[1] + dist * dist) / (2 * dist);
    double h2 = rho[0] * rho[0] - along0 * along0;
    if (h2 < 0) {
        // Circles that just touch may give a slightly negative square through rounding; that
        // counts as 0, a larger deficit means they do not intersect.
        if (h2 < -1e-12 * (rho[0] * rho[0] + 1)) return;
        h2 = 0;
    }
    const double h = std::sqrt(h2);
    const double mx = first.cx + along0 * dx / dist, my = first.cy + along0 * dy / dist;

    bool found = false;
    double best = 0;
    ArcRun keep1, keep2, fillet;
    for (int cand = 0; cand < 2; ++cand) {
        const double sg = cand == 0 ? 1.0 : -1.0;
        // The two candidates mirror each other across the line of centres.
        const double fx = mx - sg * h * dy / dist, fy = my + sg * h * dx / dist;
        double tpx[2], tpy[2], tang[2];
        bool ok = true;
        for (int k = 0; k < 2 && ok; ++k) {
            const ArcRun& rk = *runs[k];
            double ux = fx - rk.cx, uy = fy - rk.cy;
            const double ul = std::hypot(ux, uy);
            if (!(ul > 0)) {
                ok = false;
                break;
            }
            ux /= ul;
            uy /= ul;
            // The tangent point lies on the line through both centres, on
            // the far side of the arc's centre when the fillet encloses it.
            const double sgn = inner[k] && rf > rk.r ? -1.0 : 1.0;
            // With r = 2 and rf = 5 on the inner side the centres are 3 apart; the tangent point
            // is 2 beyond the arc's centre, and so 5 from the fillet's.
            tpx[k] = rk.cx + sgn * rk.r * ux;
            tpy[k] = rk.cy + sgn * rk.r * uy;
            tang[k] = std::atan2(tpy[k] - rk.cy, tpx[k] - rk.cx);
        }
        if (!ok) continue;
        // The first arc keeps its run from the far end up to its tangent
        // point, the second from its tangent point on.
        const double p1 = along(first, tang[0]);
        const double q2 = along(second, tang[1]);
        const double s1 = std::fabs(first.sweep), s2 = std::fabs(second.sweep);
        // Strict bounds leave a piece of each arc standing and reject tangent points on the circle
        // but off the arc.
        if (!(p1 > 0 && p1 < s1 && q2 > 0 && q2 < s2)) continue;
        ArcRun t1 = first, t2 = second;
        t1.sweep = first.sweep > 0 ? p1 : -p1;
        t2.u0 = foldangle(tang[1]);
        // The second run starts later but must still end at its old far end, so it loses the q2 it
        // skips.
        t2.sweep = second.sweep > 0 ? s2 - q2 : -(s2 - q2);
        ArcRun f;
        f.cx = fx;
        f.cy = fy;
        f.r = rf;
        f.u0 = foldangle(std::atan2(tpy[0] - fy, tpx[0] - fx));
        const double u1 = std::atan2(tpy[1] - fy, tpx[1] - fx);
        // The fillet turns the same way as the contour, left for a + type, whichever way round is
        // shorter.
        f.sweep = side > 0 ? foldangle(u1 - f.u0) : -foldangle(f.u0 - u1);
        if (f.sweep == 0) continue;
        // The fillet must leave the first arc and join the second in their
        // direction of travel, not against it.
        double ax, ay, bx, by, fx0, fy0, fx1, fy1;
        runtangent(t1, 1, ax, ay);
        runtangent(t2, 0, bx, by);
        runtangent(f, 0, fx0, fy0);
        runtangent(f, 1, fx1, fy1);
        // At a tangent point the directions are either parallel or opposite, so the products are
        // near 1 or -1 and the loose limit is enough to tell them apart.
        if (ax * fx0 + ay * fy0 < 0.999 || bx * fx1 + by * fy1 < 0.999) continue;
        // Arc length cut from both arcs together, the measure by which the two candidates compete.
        const double trim = (s1 - p1) * first.r + q2 * second.r;
        if (!found || trim < best) {
            found = true;
            best = trim;
            keep1 = t1;
            keep2 = t2;
            fillet = f;
        }
    }
    if (!found) return;
    double na[5], nb[5], nf[5];
    // The runs are in contour order; firstisa puts each back into the arc it came from.
    runarc(firstisa ? keep1 : keep2, na);
    runarc(firstisa ? keep2 : keep1, nb);
    runarc(fillet, nf);
    pack(na, cx1, cy1, r1, sa1, ea1);
    pack(nb, cx2, cy2, r2, sa2, ea2);
    fcx = nf[0];
    fcy = nf[1];
    fsa = nf[3];
    fea = nf[4];
    res = 0;
}

}  // namespace trellane

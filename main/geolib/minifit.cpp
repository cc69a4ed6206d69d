// Tangent adjustment of a line and an arc: the smaller of two moves.
#include "minifit.h"

#include "arcfit5.h"

#include <algorithm>
#include <cmath>

namespace trellane {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double twopi = 2 * pi;
constexpr double tangenttol = 1e-7;
constexpr int samples = 16;
// Turns of the line tried on each side, in steps of kink / turnsteps.
constexpr int turnsteps = 20;

double fold(double a)
{
    a = std::fmod(a, twopi);
    if (a < 0) a += twopi;
    if (a >= twopi) a = 0;
    return a;
}

double sweepof(double a1, double a2)
{
    return a1 < a2 ? a2 - a1 : a2 + twopi - a1;
}

struct Pair {
    double cx, cy, r, a1, a2, x1, y1, x2, y2;
};

// Distance from P to segment A-B.
double segdist(double px, double py, double ax, double ay, double bx, double by)
{
    const double vx = bx - ax, vy = by - ay;
    const double vv = vx * vx + vy * vy;
    double t = vv > 0 ? ((px - ax) * vx + (py - ay) * vy) / vv : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - ax - t * vx, py - ay - t * vy);
}

double nearold(const Pair& o, double px, double py)
{
    const double dc = std::fabs(std::hypot(px - o.cx, py - o.cy) - o.r);
    return std::min(dc, segdist(px, py, o.x1, o.y1, o.x2, o.y2));
}

// How far the new pair departs from the old one at most (sampled).
double departure(const Pair& o, const Pair& n)
{
    double worst = 0;
    const double sw = sweepof(n.a1, n.a2);
    for (int k = 0; k <= samples; ++k) {
        const double t = n.a1 + sw * k / samples;
        worst = std::max(worst, nearold(o, n.cx + n.r * std::cos(t), n.cy + n.r * std::sin(t)));
        const double s = static_cast<double>(k) / samples;
        worst = std::max(worst, nearold(o, n.x1 + s * (n.x2 - n.x1), n.y1 + s * (n.y2 - n.y1)));
    }
    return worst;
}

// The new pair meets at the old joint's ends, tangentially, with a sweep
// that did not jump to the other side of the circle.
bool acceptable(const Pair& o, const Pair& n, int16_t arcend, int16_t lineend)
{
    for (double v : {n.cx, n.cy, n.r, n.a1, n.a2, n.x1, n.y1, n.x2, n.y2})
        if (!std::isfinite(v)) return false;
    int16_t ae = 0, le = 0;
    linearcjoint(n.cx, n.cy, n.r, n.a1, n.a2, n.x1, n.y1, n.x2, n.y2, ae, le);
    if (ae != arcend || le != lineend) return false;
    int16_t ok = 0;
    double ang = 0;
    getkl2(n.cx, n.cy, n.r, n.a1, n.a2, n.x1, n.y1, n.x2, n.y2, ok, ang);
    if (ok != 1 || ang > tangenttol) return false;
    return std::fabs(sweepof(n.a1, n.a2) - sweepof(o.a1, o.a2)) < pi;
}

}  // namespace

void kliner(double& cx, double& cy, double& r, double& a1, double& a2, double& x1, double& y1,
            double& x2, double& y2, int16_t& err)
{
    err = 2;
    const Pair o{cx, cy, r, a1, a2, x1, y1, x2, y2};
    for (double v : {cx, cy, r, a1, a2, x1, y1, x2, y2})
        if (!std::isfinite(v)) return;
    if (r <= 0 || (x1 == x2 && y1 == y2)) return;
    int16_t arcend = 0, lineend = 0;
    linearcjoint(cx, cy, r, a1, a2, x1, y1, x2, y2, arcend, lineend);
    if (arcend == 0) return;
    err = 1;

    const double px = lineend == 1 ? x1 : x2, py = lineend == 1 ? y1 : y2;
    const double fx = lineend == 1 ? x2 : x1, fy = lineend == 1 ? y2 : y1;
    const double len = std::hypot(fx - px, fy - py);
    const double far = arcend == 1 ? a2 : a1;
    const double gx = cx + r * std::cos(far), gy = cy + r * std::sin(far);

    Pair best{};
    double bestdep = 0;
    bool found = false;
    auto consider = [&](const Pair& n) {
        if (!acceptable(o, n, arcend, lineend)) return;
        const double dep = departure(o, n);
        if (!found || dep < bestdep) {
            best = n;
            bestdep = dep;
            found = true;
        }
    };

    // A: the line turned about F by phi (its end at the joint moves to J),
    // and the circle through J and G that touches the line at J. Its centre
    // is J + s n with |J + s n - G| = |s|, so s = |G - J|^2 / (2 n.(G - J)).
    int16_t ok = 0;
    double kink = 0;
    getkl2(cx, cy, r, a1, a2, x1, y1, x2, y2, ok, kink);
    const double back = std::atan2(py - fy, px - fx);
    for (int k = 0; k <= 2 * turnsteps; ++k) {
        // The line as it stands first, so that it wins a tie.
        const int m = k == 0 ? 0 : (k % 2 == 1 ? (k + 1) / 2 : -k / 2);
        const double phi = kink * m / turnsteps;
        const double jx = fx + len * std::cos(back + phi), jy = fy + len * std::sin(back + phi);
        const double vx = (fx - jx) / len, vy = (fy - jy) / len;
        const double nx = -vy, ny = vx;
        const double wx = gx - jx, wy = gy - jy;
        const double den = 2 * (nx * wx + ny * wy);
        const double ww = wx * wx + wy * wy;
        if (!(std::fabs(den) > 1e-12 * std::sqrt(ww))) continue;
        const double s = ww / den;
        Pair n = o;
        n.cx = jx + s * nx;
        n.cy = jy + s * ny;
        n.r = std::fabs(s);
        const double aj = fold(std::atan2(jy - n.cy, jx - n.cx));
        const double ag = fold(std::atan2(gy - n.cy, gx - n.cx));
        n.a1 = arcend == 1 ? aj : ag;
        n.a2 = arcend == 1 ? ag : aj;
        if (m != 0) {
            if (lineend == 1) {
                n.x1 = jx;
                n.y1 = jy;
            } else {
                n.x2 = jx;
                n.y2 = jy;
            }
        }
        consider(n);
    }

    // B: the line turned about F onto a tangent of the circle.
    {
        const double qx = fx - cx, qy = fy - cy;
        const double dq = std::hypot(qx, qy);
        if (dq > r) {
            const double phi = std::atan2(qy, qx);
            const double beta = std::acos(r / dq);
            // The tangent point nearer to P first.
            double t[2] = {phi + beta, phi - beta};
            auto dist = [&](double a) {
                return std::hypot(cx + r * std::cos(a) - px, cy + r * std::sin(a) - py);
            };
            if (dist(t[1]) < dist(t[0])) std::swap(t[0], t[1]);
            for (double a : t) {
                Pair n = o;
                const double tx = cx + r * std::cos(a), ty = cy + r * std::sin(a);
                if (lineend == 1) {
                    n.x1 = tx;
                    n.y1 = ty;
                } else {
                    n.x2 = tx;
                    n.y2 = ty;
                }
                n.a1 = arcend == 1 ? fold(a) : fold(a1);
                n.a2 = arcend == 1 ? fold(a2) : fold(a);
                if (acceptable(o, n, arcend, lineend)) {
                    consider(n);
                    break;
                }
            }
        }
    }

    if (!found) return;
    cx = best.cx;
    cy = best.cy;
    r = best.r;
    a1 = fold(best.a1);
    a2 = fold(best.a2);
    x1 = best.x1;
    y1 = best.y1;
    x2 = best.x2;
    y2 = best.y2;
    err = 0;
}

}  // namespace trellane

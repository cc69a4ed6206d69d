// Line/arc joints: the joint test with its kink angle, and the line/arc
// fillet.
#include "arcfit5.h"

#include <cmath>
#include <initializer_list>

namespace trellane {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double twopi = 2 * pi;
constexpr double endtol = 0.001;
// Largest kink left between two elements that count as tangent here.
constexpr double tangenttol = 1e-7;

bool meets(double ax, double ay, double bx, double by)
{
    return std::fabs(ax - bx) < endtol && std::fabs(ay - by) < endtol;
}

// Finite angle into [0, 2 pi).
double fold(double a)
{
    a = std::fmod(a, twopi);
    if (a < 0) a += twopi;
    if (a >= twopi) a = 0;
    return a;
}

// The smaller angle between two directions, 0 .. pi.
double between(double u, double t)
{
    const double d = fold(u - t);
    return d > pi ? twopi - d : d;
}

bool allfinite(std::initializer_list<double> v)
{
    for (double x : v)
        if (!std::isfinite(x)) return false;
    return true;
}

// Outgoing direction of the arc at S (arcend 1) or E (arcend 2).
double arcout(double a1, double a2, int16_t arcend)
{
    return arcend == 1 ? a1 + pi / 2 : a2 - pi / 2;
}

}  // namespace

void linearcjoint(double cx, double cy, double r, double a1, double a2, double x1, double y1,
                  double x2, double y2, int16_t& arcend, int16_t& lineend)
{
    arcend = 0;
    lineend = 0;
    const double sx = cx + r * std::cos(a1), sy = cy + r * std::sin(a1);
    const double ex = cx + r * std::cos(a2), ey = cy + r * std::sin(a2);
    // Tested in this order; the last meeting pair is the joint.
    if (meets(sx, sy, x1, y1)) { arcend = 1; lineend = 1; }
    if (meets(sx, sy, x2, y2)) { arcend = 1; lineend = 2; }
    if (meets(ex, ey, x1, y1)) { arcend = 2; lineend = 1; }
    if (meets(ex, ey, x2, y2)) { arcend = 2; lineend = 2; }
}

void getkl2(double cx, double cy, double r, double a1, double a2, double x1, double y1, double x2,
            double y2, int16_t& ok, double& ang)
{
    ok = 0;
    ang = 0;
    if (!allfinite({cx, cy, r, a1, a2, x1, y1, x2, y2}) || r <= 0) return;
    if (x1 == x2 && y1 == y2) return;
    int16_t arcend = 0, lineend = 0;
    linearcjoint(cx, cy, r, a1, a2, x1, y1, x2, y2, arcend, lineend);
    if (arcend == 0) return;
    const double u = lineend == 1 ? std::atan2(y2 - y1, x2 - x1) : std::atan2(y1 - y2, x1 - x2);
    double k = pi - between(u, arcout(a1, a2, arcend));
    if (k < 0) k = 0;
    ok = 1;
    ang = k;
}

void klrund(double& cx, double& cy, double& r, double& a1, double& a2, double& x1, double& y1,
            double& x2, double& y2, double& fcx, double& fcy, double& rf, double& fa1, double& fa2,
            int16_t& err)
{
    err = 2;
    if (!allfinite({cx, cy, r, a1, a2, x1, y1, x2, y2, rf}) || r <= 0 || rf <= 0) return;
    int16_t arcend = 0, lineend = 0;
    linearcjoint(cx, cy, r, a1, a2, x1, y1, x2, y2, arcend, lineend);
    if (arcend == 0) return;
    const double px = lineend == 1 ? x1 : x2, py = lineend == 1 ? y1 : y2;
    const double fx = lineend == 1 ? x2 : x1, fy = lineend == 1 ? y2 : y1;
    const double len = std::hypot(fx - px, fy - py);
    if (len == 0) return;
    // u: the line's outgoing direction, nu its left normal, t the arc's.
    const double ux = (fx - px) / len, uy = (fy - py) / len;
    const double nux = -uy, nuy = ux;
    const double ta = arcout(a1, a2, arcend);
    const double tx = std::cos(ta), ty = std::sin(ta);
    const double cross = ux * ty - uy * tx;
    if (std::fabs(cross) < 1e-12) return;  // tangent or folded back: no corner
    const double side = cross > 0 ? 1.0 : -1.0;
    // Towards the centre the fillet lies inside the circle.
    const bool inside = ux * (cx - px) + uy * (cy - py) > 0;
    err = 1;
    const double big = inside ? r - rf : r + rf;
    if (big <= 0) return;

    // Q(l) = P + l u + side rf nu; |Q(l) - C| = big is l^2 + 2 b l + c = 0.
    const double dx = px + side * rf * nux - cx, dy = py + side * rf * nuy - cy;
    const double b = dx * ux + dy * uy;
    const double c = dx * dx + dy * dy - big * big;
    const double disc = b * b - c;
    if (disc < 0) return;
    const double root = std::sqrt(disc);
    double cand[2] = {-b - root, -b + root};
    const double sweep = a1 < a2 ? a2 - a1 : a2 + twopi - a1;

    // The nearer of the two places first.
    for (double l : cand) {
        if (!(l > 0) || l >= len) continue;
        const double qx = px + l * ux + side * rf * nux, qy = py + l * uy + side * rf * nuy;
        const double lx = px + l * ux, ly = py + l * uy;
        const double theta = fold(std::atan2(qy - cy, qx - cx));
        // How far the arc's corner end moves along the arc.
        const double moved = arcend == 1 ? fold(theta - a1) : fold(a2 - theta);
        if (!(moved > 0) || moved >= sweep) continue;
        const double kx = cx + r * std::cos(theta), ky = cy + r * std::sin(theta);
        const double al = fold(std::atan2(ly - qy, lx - qx));
        const double ak = fold(std::atan2(ky - qy, kx - qx));
        // Of the two arcs between the tangent points take the one that runs
        // on from the line; it must also run on into the trimmed arc.
        for (int order = 0; order < 2; ++order) {
            const double f1 = order == 0 ? al : ak, f2 = order == 0 ? ak : al;
            const double fl = order == 0 ? f1 + pi / 2 : f2 - pi / 2;   // fillet out at the line
            const double fk = order == 0 ? f2 - pi / 2 : f1 + pi / 2;   // fillet out at the arc
            const double na1 = arcend == 1 ? theta : fold(a1);
            const double na2 = arcend == 1 ? fold(a2) : theta;
            const double ko = arcout(na1, na2, arcend);
            const double lineout = std::atan2(fy - ly, fx - lx);
            if (pi - between(fl, lineout) > tangenttol) continue;
            if (pi - between(fk, ko) > tangenttol) continue;
            a1 = na1;
            a2 = na2;
            if (lineend == 1) {
                x1 = lx;
                y1 = ly;
            } else {
                x2 = lx;
                y2 = ly;
            }
            fcx = qx;
            fcy = qy;
            fa1 = f1;
            fa2 = f2;
            err = 0;
            return;
        }
    }
}

}  // namespace trellane

// Arc/arc refits: the two constructions behind the six refit functions.
#include "arcfit.h"

#include "auxmath1.h"

#include <cmath>

namespace trellane {

namespace {

// Replaces two arcs that meet at a kink by two that share one direction at the joint. The six
// public functions only choose a joint family and a Bend and leave the work to refit, which turns
// the pair into one path, first running up to the joint and second away from it, bends one or both
// runs, and converts them back. The caller's ten values are written only once both results are
// complete and finite.
enum class Bend { both, shorter };

void refit(double& cx1, double& cy1, double& r1, double& sa1, double& ea1, double& cx2,
           double& cy2, double& r2, double& sa2, double& ea2, int16_t& err, int type,
           int family, Bend bend)
{
    const double a[5] = {cx1, cy1, r1, sa1, ea1};
    const double b[5] = {cx2, cy2, r2, sa2, ea2};
    const int kind = type < 0 ? -type : type;
    // The sign is dropped for the family test only; jointruns still gets it.
    const bool inside = family == 1 ? (kind == 1 || kind == 2) : kind == family;
    ArcRun first, second;
    bool firstisa = true;
    if (!inside || !jointruns(a, b, type, first, second, firstisa)) {
        err = 2;
        return;
    }
    // Holds for each early return below; only the last line clears it.
    err = 1;
    double fx, fy, jx, jy, gx, gy, ix, iy, ox, oy;
    runpoint(first, 0, fx, fy);
    runpoint(first, 1, jx, jy);
    runpoint(second, 1, gx, gy);
    runtangent(first, 1, ix, iy);
    runtangent(second, 0, ox, oy);
    ArcRun n1 = first, n2 = second;
    if (bend == Bend::both) {
        // The sum points along the mean: directions of 0 and 20 degrees give 10. Opposite
        // directions cancel to nearly 0 and leave nothing to follow.
        double tx = ix + ox, ty = iy + oy;
        const double tl = std::hypot(tx, ty);
        if (!(tl > 1e-9)) return;
        tx /= tl;
        ty /= tl;
        ArcRun back;
        // Built backwards from the joint, where the direction is fixed, then reversed to end there
        // again.
        if (!runthrough(jx, jy, -tx, -ty, fx, fy, back)) return;
        if (!runthrough(jx, jy, tx, ty, gx, gy, n2)) return;
        n1 = reversed(back);
    } else if (std::fabs(first.sweep) * first.r >= std::fabs(second.sweep) * second.r) {
        // Lengths 5 (r 10, sweep 0.5) and 4 (r 4, sweep 1) bend the second run, and so do equal
        // lengths.
        if (!runthrough(jx, jy, ix, iy, gx, gy, n2)) return;
    } else {
        ArcRun back;
        if (!runthrough(jx, jy, -ox, -oy, fx, fy, back)) return;
        n1 = reversed(back);
    }
    double na[5], nb[5];
    // The path may start with arc 2, so firstisa puts each result back under its own arc.
    runarc(firstisa ? n1 : n2, na);
    runarc(firstisa ? n2 : n1, nb);
    for (int k = 0; k < 5; ++k) {
        if (!std::isfinite(na[k]) || !std::isfinite(nb[k])) return;
    }
    cx1 = na[0];
    cy1 = na[1];
    r1 = na[2];
    sa1 = na[3];
    ea1 = na[4];
    cx2 = nb[0];
    cy2 = nb[1];
    r2 = nb[2];
    sa2 = nb[3];
    ea2 = nb[4];
    err = 0;
}

}  // namespace

// refit takes type by value, so the caller's variable keeps its joint type.
void runde2b(double& cx1, double& cy1, double& r1, double& sa1, double& ea1, double& cx2,
             double& cy2, double& r2, double& sa2, double& ea2, int16_t& err, int16_t& type)
{
    refit(cx1, cy1, r1, sa1, ea1, cx2, cy2, r2, sa2, ea2, err, type, 1, Bend::both);
}

void runde1b(double& cx1, double& cy1, double& r1, double& sa1, double& ea1, double& cx2,
             double& cy2, double& r2, double& sa2, double& ea2, int16_t& err, int16_t& type)
{
    refit(cx1, cy1, r1, sa1, ea1, cx2, cy2, r2, sa2, ea2, err, type, 1, Bend::shorter);
}

void runde3bc(double& cx1, double& cy1, double& r1, double& sa1, double& ea1, double& cx2,
              double& cy2, double& r2, double& sa2, double& ea2, int16_t& err, int16_t& type)
{
    refit(cx1, cy1, r1, sa1, ea1, cx2, cy2, r2, sa2, ea2, err, type, 3, Bend::both);
}

void runde3b(double& cx1, double& cy1, double& r1, double& sa1, double& ea1, double& cx2,
             double& cy2, double& r2, double& sa2, double& ea2, int16_t& err, int16_t& type)
{
    refit(cx1, cy1, r1, sa1, ea1, cx2, cy2, r2, sa2, ea2, err, type, 3, Bend::shorter);
}

void runde4bc(double& cx1, double& cy1, double& r1, double& sa1, double& ea1, double& cx2,
              double& cy2, double& r2, double& sa2, double& ea2, int16_t& err, int16_t& type)
{
    refit(cx1, cy1, r1, sa1, ea1, cx2, cy2, r2, sa2, ea2, err, type, 4, Bend::both);
}

// After an error of runde4bc the same variables can be passed here, as refit left the arcs
// untouched.
void runde4b(double& cx1, double& cy1, double& r1, double& sa1, double& ea1, double& cx2,
             double& cy2, double& r2, double& sa2, double& ea2, int16_t& err, int16_t& type)
{
    refit(cx1, cy1, r1, sa1, ea1, cx2, cy2, r2, sa2, ea2, err, type, 4, Bend::shorter);
}

}  // namespace trellane

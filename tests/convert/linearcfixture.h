// A line/arc pair for the joint steps: the arc, the line leaving its end E
// at a chosen kink, put into the store and compared with it.
#pragma once

#include "testutil.h"

#include <cmath>

namespace trellane::fixture {

inline constexpr double pi = 3.14159265358979;
inline constexpr double deg = pi / 180;

struct Shape {
    double cx, cy, r, a1, a2;  // degrees
    double x1, y1, x2, y2;
};

// An arc (degrees) and a line that starts at the arc's end E and leaves the
// arc's tangent there by kink radians (turn +1 towards the centre side).
inline Shape arcline(double cx, double cy, double r, double a1, double a2, double kink, double len,
                     int turn)
{
    const double e = a2 * deg;
    const double ex = cx + r * std::cos(e), ey = cy + r * std::sin(e);
    const double u = e + pi / 2 + turn * kink;
    return {cx, cy, r, a1, a2, ex, ey, ex + len * std::cos(u), ey + len * std::sin(u)};
}

// The arc into the store, then the line.
inline void put(Drawing& d, const Shape& s)
{
    addarc(d, s.cx, s.cy, s.r, s.a1, s.a2);
    addline(d, s.x1, s.y1, s.x2, s.y2);
}

// True when line 0 (either way round) and arc 0 are exactly the pair s.
inline bool samepair(const Drawing& d, const Shape& s)
{
    const bool same = d.linex1[0] == s.x1 && d.liney1[0] == s.y1 && d.linex2[0] == s.x2 &&
                      d.liney2[0] == s.y2;
    const bool flipped = d.linex1[0] == s.x2 && d.liney1[0] == s.y2 && d.linex2[0] == s.x1 &&
                         d.liney2[0] == s.y1;
    return (same || flipped) && d.arccx[0] == s.cx && d.arccy[0] == s.cy && d.arcr[0] == s.r &&
           d.arca1[0] == s.a1 && d.arca2[0] == s.a2;
}

}  // namespace trellane::fixture

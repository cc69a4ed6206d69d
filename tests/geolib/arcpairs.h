// A table of arc pairs of every joint type for the arc/arc geometry tests,
// with the plain trigonometry that checks their results.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace trellane::arcpairs {

constexpr double pi = std::numbers::pi;
constexpr double deg = pi / 180;

struct Arc {
    double cx = 0, cy = 0, r = 0, sa = 0, ea = 0;
};

// A contour through the joint J = (10, 5): the first arc runs into J with the
// direction `dirin`, the second leaves J turned by `turn` (left positive).
// sense +1 means the contour runs counter-clockwise along that arc.
struct PairCase {
    std::string name;
    int sense1;
    double r1, sweep1;
    int sense2;
    double r2, sweep2;
    double turn;  // degrees
    bool swap;    // A is the second arc of the contour, B the first
    int type;     // expected joint type
};

inline constexpr double jx = 10, jy = 5;

// The arc that the contour runs along into J (into = true) or out of J.
inline Arc contourarc(int sense, double r, double sweepdeg, double dirdeg, bool into)
{
    const double dir = dirdeg * deg;
    // Centre to the left of the direction for a counter-clockwise run.
    const double cx = jx - sense * r * std::sin(dir);
    const double cy = jy + sense * r * std::cos(dir);
    const double uj = std::atan2(jy - cy, jx - cx);
    const double s = sweepdeg * deg;
    // Angle travelled: into J the run ends at uj, out of J it starts there.
    double from = into ? uj - sense * s : uj;
    double to = into ? uj : uj + sense * s;
    if (sense < 0) std::swap(from, to);
    auto fold = [](double a) {
        a = std::fmod(a, 2 * pi);
        return a < 0 ? a + 2 * pi : a;
    };
    return {cx, cy, r, fold(from), fold(to)};
}

inline void makepair(const PairCase& c, Arc& a, Arc& b)
{
    const double dirin = 30;
    Arc first = contourarc(c.sense1, c.r1, c.sweep1, dirin, true);
    Arc second = contourarc(c.sense2, c.r2, c.sweep2, dirin + c.turn, false);
    a = c.swap ? second : first;
    b = c.swap ? first : second;
}

// Table of pairs of every type; kinks of 20 degrees either way.
inline std::vector<PairCase> pairtable()
{
    return {
        {"same way, left", 1, 10, 40, 1, 6, 50, 20, false, 1},
        {"same way, right", 1, 10, 40, 1, 6, 50, -20, false, -1},
        {"same way swapped, left", 1, 10, 40, 1, 6, 50, 20, true, 2},
        {"same way swapped, right", 1, 8, 30, 1, 12, 25, -20, true, -2},
        {"start to start, left", -1, 10, 40, 1, 6, 50, 20, false, 3},
        {"start to start, right", -1, 5, 60, 1, 20, 15, -20, false, -3},
        {"end to end, left", 1, 10, 40, -1, 6, 50, 20, false, 4},
        {"end to end, right", 1, 7, 35, -1, 9, 45, -20, false, -4},
        // Both clockwise: read from A to B the contour runs backwards, so the
        // left turn becomes a right one.
        {"both clockwise, left", -1, 10, 40, -1, 6, 50, 20, false, -2},
        {"both clockwise, right", -1, 10, 40, -1, 6, 50, -20, false, 2},
    };
}

inline void point(const Arc& a, double t, double& x, double& y)
{
    x = a.cx + a.r * std::cos(t);
    y = a.cy + a.r * std::sin(t);
}

// Direction of travel along the contour at the given end of the arc, for a
// contour that runs counter-clockwise along it (ccw) or not.
inline void tangent(double t, bool ccw, double& tx, double& ty)
{
    tx = -std::sin(t) * (ccw ? 1 : -1);
    ty = std::cos(t) * (ccw ? 1 : -1);
}

// Which end of each arc is at the joint for a joint kind 1..4.
inline void jointends(int kind, bool& aend, bool& bend)
{
    aend = kind == 1 || kind == 4;
    bend = kind == 2 || kind == 4;
}

inline double gap(const Arc& a, double ta, const Arc& b, double tb)
{
    double x1, y1, x2, y2;
    point(a, ta, x1, y1);
    point(b, tb, x2, y2);
    return std::hypot(x1 - x2, y1 - y2);
}

}  // namespace trellane::arcpairs

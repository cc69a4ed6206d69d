// How far an element strays from other elements: the largest distance of a
// point of a line segment or an arc span from the nearest of a set of line
// segments and arc spans (the spans themselves, never their full circles).
//
// The distance f(s) of the point at arc length s from the set is 1-Lipschitz
// in s, so on [a, b] it never exceeds (f(a) + f(b) + (b - a)) / 2. Nor does
// it exceed, for any one element of the set, the largest value on [a, b] of
// the distance from that element's ends, or (where the piece stays within
// the element's span) from its circle or its line, and those largest values
// are known exactly: along a line the distance from a point or a line is
// convex, along an arc it peaks only where the arc's direction from its
// centre points along the one that matters. The search splits the element
// until these bounds settle the answer, which makes every result an upper bound of the
// true distance that is never more than eps above it: a test that accepts
// on "deviation <= T" never accepts an element that strays farther than T.
#pragma once

#include "spatialindex.h"

#include <cstddef>
#include <vector>

namespace trellane {

// A line segment (x1, y1)-(x2, y2), or the arc of centre (cx, cy) and radius r
// running counter-clockwise from a1 to a2 (radians, any value; equal angles
// give the full circle).
struct Span {
    bool isarc = false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double cx = 0, cy = 0, r = 0, a1 = 0, a2 = 0;

    static Span line(double x1, double y1, double x2, double y2);
    static Span arc(double cx, double cy, double r, double a1, double a2);
    // An arc with its angles in degrees, as the store keeps them.
    static Span arcdeg(double cx, double cy, double r, double a1deg, double a2deg);

    // Arc length (a line's length; radius times sweep for an arc).
    double length() const;
    // The point at arc length s from the start (s clamped to 0 .. length).
    void at(double s, double& px, double& py) const;
    // False when a coordinate, the radius or an angle is not a finite number.
    bool finite() const;
};

// Distance of a point from a segment or an arc span.
double pointdistance(double px, double py, const Span& e);

// Distance of a point from the nearest element of a set (infinity for an
// empty set).
double pointdistance(double px, double py, const Span* from, std::size_t n);

// Largest distance of a point of e from the nearest element of the set: the
// true value, or at most eps above it. Infinity when an element is not finite
// or the set is empty. eps is raised to a small share of the elements' size
// where it is below what doubles can resolve there.
double deviation(const Span& e, const Span* from, std::size_t n, double eps);
double deviation(const Span& e, const std::vector<Span>& from, double eps);

// True when every point of e lies within tol of the set. Never true for an
// element that strays farther than tol; may be false for one that reaches
// tol within rounding, and is false when the answer would need an unbounded
// amount of work (an element running at exactly tol along a stretch).
bool within(const Span& e, const Span* from, std::size_t n, double tol);
bool within(const Span& e, const std::vector<Span>& from, double tol);

}  // namespace trellane

namespace trellane {

// The elements of a drawing, found by their boxes through a grid.
class SpanGrid {
public:
    SpanGrid() = default;
    // reach: the distance that queries will mostly ask for; with the
    // elements' sizes it sets the cells (at most about four million).
    SpanGrid(std::vector<Span> spans, double reach);

    // The elements whose boxes come within reach of the box of e, each once,
    // in no particular order; never an element that is not finite, and
    // nothing for an e that is not finite.
    void near(const Span& e, double reach, std::vector<Span>& out) const;

private:
    struct Box {
        double x0, y0, x1, y1;
    };

    std::vector<Span> spans_;
    std::vector<Box> boxes_;
    SpatialIndex index_;
    mutable std::vector<int32_t> found_;
};

// For every element of now, its deviation (as above, within eps) from the
// elements of before whose boxes come within reach of its own box: the
// distance of a drawing's new elements from the elements they replaced,
// where an element that nothing of before comes near gives infinity. The
// candidates are found through a grid, so a whole drawing takes about
// linear time.
std::vector<double> deviations(const std::vector<Span>& now, const std::vector<Span>& before,
                               double eps, double reach);

// The box of an element (an arc's span, not its circle).
void spanbox(const Span& e, double& xmin, double& ymin, double& xmax, double& ymax);

}  // namespace trellane

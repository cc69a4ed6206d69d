// Plane curves turned into runs of short lines: NURBS, interpolating cubic
// splines through fit points, and elliptical arcs. Every routine returns the
// vertices from the curve's start to its end, both included.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

namespace trellane::curves {

struct P2 {
    double x = 0;
    double y = 0;
};

// Largest distance allowed between a curve and its run of lines (mm). The
// flattening aims at half of it so that rounding never reaches the bound.
constexpr double maxdeviation = 0.01;

// Thrown by a flattening that would give more than its `maxlines` lines; the
// work stops there, so a curve of absurd size costs no more than the store's
// limit.
struct TooManyLines {};
constexpr std::size_t unbounded = std::numeric_limits<std::size_t>::max();

// About how many lines flattenellipse gives for the arc t0..t1 of
// c + cos(t) u + sin(t) v: a part of parameter length h deviates from its
// chord by at most h^2 / 8 times |f''| <= hypot(|u|, |v|), so parts of
// sqrt(8 tol / |f''|) suffice. Infinite for non-finite input.
double ellipselines(P2 u, P2 v, double t0, double t1, double tol = maxdeviation / 2);

// Distance of p from the segment a-b.
double segdist(P2 p, P2 a, P2 b);

// Point of the NURBS curve of `degree` at parameter u (de Boor, rational).
// Needs knots.size() == ctrl.size() + degree + 1 and weights.size() ==
// ctrl.size().
P2 nurbspoint(int degree, const std::vector<double>& knots, const std::vector<P2>& ctrl,
              const std::vector<double>& weights, double u);

// The whole NURBS curve as vertices from its first to its last point
// (the first one included). Missing or inconsistent knots give a clamped
// uniform knot vector, missing or non-positive weights count as 1, and a
// degree that the control points cannot carry is lowered.
std::vector<P2> flattennurbs(int degree, std::vector<double> knots, const std::vector<P2>& ctrl,
                             std::vector<double> weights, double tol = maxdeviation / 2,
                             std::size_t maxlines = unbounded);

// A cubic spline through the fit points (chord-length parameter, natural
// ends; closed when `closed`), as vertices from the first fit point on.
std::vector<P2> flattenfit(std::vector<P2> fit, bool closed, double tol = maxdeviation / 2,
                           std::size_t maxlines = unbounded);

// The elliptical arc c + cos(t) u + sin(t) v for t from t0 to t1 (radians,
// t1 > t0), as vertices from t0 on.
std::vector<P2> flattenellipse(P2 c, P2 u, P2 v, double t0, double t1,
                               double tol = maxdeviation / 2, std::size_t maxlines = unbounded);

}  // namespace trellane::curves

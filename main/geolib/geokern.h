// Plane geometry shared by every subsystem: directions, the circle through
// three points, the fillet of two lines, the canvas mapping and clipping.
// Angles are radians, counter-clockwise from +x. Canvas: 0..640 from left to
// right, 0..480 from top to bottom; world y grows upwards, so the mapping
// turns the vertical sense over.
#pragma once

#include <cstdint>

namespace trellane {

// Direction of P1 -> P2 in [0, 2 pi). Coincident points give 0; a tiny
// negative direction whose sum with 2 pi rounds to 2 pi gives 0.
void winkelx(double x1, double y1, double x2, double y2, double& a);

// The circle through P1, P2 and P3: centre, radius, and the angles sa, ea of
// P1 and P2 about the centre, ordered so that the counter-clockwise arc from
// sa to ea passes P3 (sa is P1's angle or P2's, whichever makes that true).
// Three points on one line, or two coincident points, have no circle: then
// cx = x1, cy = y1, r = 0 and sa = ea = 0, which every radius test refuses.
void rech(double x1, double y1, double x2, double y2, double& cx, double& cy, double& sa,
          double& ea, double& r, double x3, double y3);

// Fillet of radius r between lines A and B that meet at a corner, each given
// corner end first (A's corner end is taken as the corner). err = 0: both
// lines are trimmed at their corner ends to the tangent points (corner end
// first still) and the counter-clockwise arc (cx, cy, r, a1 -> a2) is tangent
// to both; err = 1: the tangent points would lie beyond the far end of a line
// (no fillet of this radius); err = 2: a line of length 0, or lines that run
// on straight or fold back onto each other (no corner to round). On an error
// nothing is changed. The last two arguments are not used.
void roundl(double& ax1, double& ay1, double& ax2, double& ay2, double& bx1, double& by1,
            double& bx2, double& by2, double r, double& cx, double& cy, double& a1, double& a2,
            int16_t& err, double& spare, int16_t& spare2);

// World point to canvas: viewxmin -> 0, viewxmax -> 640, viewymax -> 0,
// viewymin -> 480. A view of zero width or height maps everything to 0.
void ersatz2(double& sx, double& sy, double wx, double wy, double viewxmin, double viewxmax,
             double viewymin, double viewymax);
// Canvas point to world, the inverse of ersatz2.
void ersatz1(double sx, double sy, double& wx, double& wy, double viewxmin, double viewxmax,
             double viewymin, double viewymax);
// Canvas point at world angle t on the canvas circle (cx, cy, r).
void kdaten2(double cx, double cy, double r, double t, double& px, double& py);
// Clips a canvas segment to 0..640 x 0..480; flag 0: draw the segment as
// returned, flag 1: nothing of it is visible (also for ends that are not
// finite numbers).
void bilz(double& x1, double& y1, double& x2, double& y2, int32_t& flag);
// Returns after about that many seconds.
void mpause(double seconds);

}  // namespace trellane

// Tangent adjustment of a line and an arc that meet at a common end.
#pragma once

#include <cstdint>

namespace trellane {

// Moves the line and the arc minimally so that they meet tangentially at
// their common end, the arc still counter-clockwise from a1 to a2 (radians).
// err = 0 on success; any other value: no adjustment (nothing changed).
//
// The common end is the joint of linearcjoint (arcfit5.h); P is the line's
// end there, F the line's far end, G the arc's far end. Two adjustments are
// built, each keeping F and G where they are:
//   A. The line stays. The arc is replaced by the circle through P and G that
//      touches the line at P (centre on the line's normal through P, at equal
//      distances from P and G); its end at the joint becomes P. Not possible
//      when G lies on the line's carrier.
//   B. The arc's circle stays. The line turns about F until it touches the
//      circle: its end at the joint moves to the tangent point from F nearer
//      to P, and the arc's end at the joint moves along the circle to that
//      point. Not possible when F lies on or inside the circle.
// A result counts only when the pair then meets at the same ends with a kink
// below 1E-07 and the arc's sweep changed by less than pi. Of the results the
// one that departs less from the old pair is taken (the largest distance of
// 17 samples on each new element from the nearer of the old circle and the
// old line segment; A on a tie). Returned angles lie in 0 .. 2 pi.
// err = 1: neither adjustment exists; err = 2: no joint, a line of length 0,
// a radius of 0 or less or a value that is not finite.
void kliner(double& cx, double& cy, double& r, double& a1, double& a2, double& x1, double& y1,
            double& x2, double& y2, int16_t& err);

}  // namespace trellane

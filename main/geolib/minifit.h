// Tangent adjustment of a line and an arc that meet at a common end.
#pragma once

#include <cstdint>

namespace trellane {

// Moves the line and the arc minimally so that they meet tangentially at
// their common end, the arc still counter-clockwise from a1 to a2 (radians).
// err = 0 on success; any other value: no adjustment (nothing changed).
//
// The common end is the joint of linearcjoint (arcfit5.h); P is the line's
// end there, F the line's far end, G the arc's far end. F and G never move,
// so the neighbours of the pair stay connected. The adjustments tried:
//   A. The line turns about F by phi, its end at the joint moving from P to
//      J; the arc is replaced by the circle through J and G that touches the
//      line at J (centre on the line's normal through J, at equal distances
//      from J and G), its end at the joint becoming J. phi runs over 0,
//      +-1/20, +-2/20 ... +-1 times the kink angle (phi = 0 keeps the line).
//      Not possible when G lies on the line's carrier.
//   B. The arc's circle stays. The line turns about F until it touches the
//      circle: its end at the joint moves to the tangent point from F nearer
//      to P, and the arc's end at the joint moves along the circle to that
//      point. Not possible when F lies on or inside the circle.
// A result counts only when the pair then meets at the same ends with a kink
// below 1E-07 and the arc's sweep changed by less than pi. Of the results the
// one that departs least from the old pair is taken (the largest distance of
// 17 samples on each new element from the nearer of the old circle and the
// old line segment; on a tie the one tried first, in the order above).
// Returned angles lie in 0 .. 2 pi.
// err = 1: no adjustment exists; err = 2: no joint, a line of length 0, a
// radius of 0 or less or a value that is not finite.
void kliner(double& cx, double& cy, double& r, double& a1, double& a2, double& x1, double& y1,
            double& x2, double& y2, int16_t& err);

}  // namespace trellane

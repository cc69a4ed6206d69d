// Tangent adjustment of a line and an arc that meet at a common end.
#pragma once

#include <cstdint>

namespace trellane {

// Moves the line and the arc minimally so that they meet tangentially at
// their common end, the arc still counter-clockwise from a1 to a2 (radians).
// err = 0 on success; any other value: no adjustment (nothing changed).
void kliner(double& cx, double& cy, double& r, double& a1, double& a2, double& x1, double& y1,
            double& x2, double& y2, int16_t& err);

}  // namespace trellane

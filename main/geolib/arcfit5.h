// Line/arc joints: the joint test with its kink angle, and the fillet of a
// line and an arc.
#pragma once

#include <cstdint>

namespace trellane {

// ok = 1 when the line and the arc (radians) form a joint, an end of the one
// meeting an end of the other; ang is the kink angle there, 0 when tangent.
void getkl2(double cx, double cy, double r, double a1, double a2, double x1, double y1, double x2,
            double y2, int16_t& ok, double& ang);

// Fillet of radius rf between an arc and a line meeting at a corner; both are
// trimmed at the corner to the tangent points. err = 0 on success.
void klrund(double& cx, double& cy, double& r, double& a1, double& a2, double& x1, double& y1,
            double& x2, double& y2, double& fcx, double& fcy, double& rf, double& fa1, double& fa2,
            int16_t& err);

}  // namespace trellane

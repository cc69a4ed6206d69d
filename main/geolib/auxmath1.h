// Arc/arc joints: the joint type with its kink angle, and the fillet of two
// arcs.
#pragma once

#include <cstdint>

namespace trellane {

// type 0: no joint; else +-1 .. +-4, the kind of joint. kink in radians.
void gettyp2(double& cx1, double& cy1, double& r1, double& sa1, double& ea1, double& cx2,
             double& cy2, double& r2, double& sa2, double& ea2, int16_t& type, double& kink);

// Fillet of radius rf between arcs A and B; res = 0 on success (both
// trimmed), 1 no fillet at this radius, other values: give up the pair.
void sround2(double& cx1, double& cy1, double& r1, double& sa1, double& ea1, double& cx2,
             double& cy2, double& r2, double& sa2, double& ea2, double& fcx, double& fcy,
             double& rf, double& fsa, double& fea, int16_t& res);

}  // namespace trellane

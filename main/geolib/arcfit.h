// Arc/arc refits: two replacement arcs for two arcs that meet at a kink. One
// calling form for all six: the two arcs (radians, see auxmath1.h) in and
// out, err out, type in (the joint type of gettyp2, see auxmath1.h).
//
// Each library handles one family of joints and refuses the others (err 2):
//   runde2b, runde1b     types 1, -1, 2, -2 (the arcs run the same way);
//   runde3bc, runde3b    types 3, -3 (the arcs meet start to start);
//   runde4bc, runde4b    types 4, -4 (the arcs meet end to end).
// Both constructions keep the joint point and the two far end points, and
// the two new arcs meet there tangentially; each new arc still runs from the
// far end to the joint (or the other way) as the old one did, so the pair
// keeps its kind of joint unless an arc's curvature changes its sense:
//   runde2b, runde3bc, runde4bc  (first tries): both arcs are bent so that
//     the joint's direction is the mean of the old incoming and outgoing
//     directions; each arc takes half the kink.
//   runde1b, runde3b, runde4b   (second tries): the longer arc stays as it
//     is and the shorter one is bent to leave (or enter) the joint in the
//     longer one's direction; the shorter arc takes the whole kink.
// err 0: success, the ten values hold the new arcs, angles within 0 .. 2 pi.
// err 1: no refit (the arcs would reverse at the joint, or a new arc would be
// a straight line). err 2: a type outside the family, or the ends that the
// type names do not coincide within 0.001. On an error nothing is changed.
#pragma once

#include <cstdint>

namespace trellane {

#define TRELLANE_REFIT(name)                                                                       \
    void name(double& cx1, double& cy1, double& r1, double& sa1, double& ea1, double& cx2,        \
              double& cy2, double& r2, double& sa2, double& ea2, int16_t& err, int16_t& type)

TRELLANE_REFIT(runde1b);
TRELLANE_REFIT(runde2b);
TRELLANE_REFIT(runde3b);
TRELLANE_REFIT(runde3bc);
TRELLANE_REFIT(runde4b);
TRELLANE_REFIT(runde4bc);

#undef TRELLANE_REFIT

}  // namespace trellane

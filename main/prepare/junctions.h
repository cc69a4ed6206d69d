// Junction analysis and splitting, open ends and junction points, gap
// closing.
#pragma once

#include "store/store.h"

namespace trellane {

// Cuts every line and arc on which an end point of another element lies.
void schnittanalyse(Drawing& d, int16_t& limitflag);
// Cuts the elements on which P, an end point of the splitter (index, kind
// 1 line / 2 arc), lies; the splitter itself is never cut.
void splitat(Drawing& d, double px, double py, int32_t index, int16_t kind, int16_t& limitflag);
// Appends every unconnected element end to the point list.
void findopenends(Drawing& d);
// Rebuilds the junction list: ends where three or more element ends meet.
void findjunctions(Drawing& d);
// flag = 1 when a junction point lies within 0.05 of (x, y) on both axes.
void nearjunction(const Drawing& d, double x, double y, int16_t& flag);
// Joins open ends closer than maxgap.
void closegaps(Drawing& d, double maxgap);
// Moves the first element end found at P onto Q; flag 0 moved, 1 not.
void moveendpoint(Drawing& d, double px, double py, double qx, double qy, int16_t& flag);

}  // namespace trellane

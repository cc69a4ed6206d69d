// The corner scan: points where a contour changes its direction by more than
// 0.12 degree, with the corner angle of each (180 = straight on).
#pragma once

#include "store/store.h"

namespace trellane {

// Corners between arcs and lines, appended behind the points already in the
// list. A poll that finds cancelflag set empties the list and returns.
void eck2(Drawing& d);
// Corners between lines and lines, appended in the same way.
void eck3(Drawing& d);
// Corners between arcs and arcs: only the first touching partner of each arc
// and pass counts, and a corner below 0.1 degree is not kept.
void eck1(Drawing& d);

// The three scans in the order eck2, eck3, eck1, behind the points already in
// the list; a cancel in one skips those after it (and leaves the list empty).
void scancorners(Drawing& d);

}  // namespace trellane

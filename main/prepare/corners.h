// The corner scan: points where a contour changes its direction by more than
// 0.12 degree, with the corner angle of each (180 = straight on).
#pragma once

#include "store/store.h"

#include <functional>

namespace trellane {

// Corners between arcs and lines, appended behind the points already in the
// list. A poll that finds cancelflag set empties the list and returns.
void eck2(Drawing& d);
// Corners between lines and lines, appended in the same way.
void eck3(Drawing& d);
// Corners between arcs and arcs: only the first touching partner of each arc
// and pass counts, and a corner below 0.1 degree is not kept.
void eck1(Drawing& d);

// The corner check of the main window without its question: the labels of
// the "Kontrolle" frame, the status line and the stop icon, the three scans
// in the order eck2, eck3, eck1 (a cancel skips the rest), the count and the
// markers. lock(true) and lock(false) disable and re-enable the main window
// around the scans; an empty function locks nothing.
void cornercheck(Drawing& d, const std::function<void(bool)>& lock = {});

}  // namespace trellane

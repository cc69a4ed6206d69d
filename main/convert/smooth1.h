// Smoothing of line/arc joints: tangent adjustment and fillets.
#pragma once

#include "store/store.h"

namespace trellane {

void smoothlinearc(Drawing& d);
// flag 0: the arc (radians) is acceptable, 1: it is not.
void arcok(const Drawing& d, double r, double a1, double a2, int16_t& flag);
void nearpair(double px, double py, double cx, double cy, double r, int16_t& flag, double tol,
              double x1, double y1, double x2, double y2);
void filletlinearc(Drawing& d);
void arcok2(const Drawing& d, double r, double a1, double a2, int16_t& flag);

}  // namespace trellane

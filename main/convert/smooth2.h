// Smoothing of arc/arc joints and of line/line corners.
#pragma once

#include "store/store.h"

namespace trellane {

void refitarcs(Drawing& d);
void outsidespan(double cx, double cy, double r, double a1, double a2, double px, double py,
                 int16_t& flag);
void filletarcarc(Drawing& d);
void arcendmatch(double cx1, double cy1, double r1, double sa1, double ea1, double cx2, double cy2,
                 double r2, double sa2, double ea2, int16_t& m);
void filletlineline(Drawing& d);
void nearlines(double px, double py, double ax1, double ay1, double ax2, double ay2, int16_t& flag,
               double tol, double bx1, double by1, double bx2, double by2);

}  // namespace trellane

// Contour chaining, contour tracing, line reduction and the lines-to-arcs
// conversion.
#pragma once

#include "store/store.h"

namespace trellane {

using Coords = Slots<double, 2300003>;

// Rebuilds elemorder and the contour numbers: chains from the open ends,
// then from leftover arcs and lines.
void chaincontours(Drawing& d);
// The first unchained element (arcs first) with an end within 0.001 of P.
void findelement(Drawing& d, double px, double py, double& ox, double& oy, int16_t& kind,
                 int32_t& index, int16_t& end);
// Traces the contours for the conversion, starting at junction points.
void sortcontours(Drawing& d);
// Replaces runs of lines by greedy chords within the tolerance.
void reducelines(Drawing& d);
void mergerun(Drawing& d, int32_t first, int32_t last, const Coords& xs, const Coords& ys);
void onsegment(double ax, double ay, double bx, double by, double px, double py, double tol,
               int16_t& flag);
// Fits arcs over every run of two or more lines of one contour piece.
void convertlines(Drawing& d);
void fitarcs(Drawing& d, int32_t first, int32_t last, const Coords& xs, const Coords& ys,
             int32_t key);
void segonarc(double x1, double y1, double x2, double y2, double cx, double cy, double r,
              double sa, double ea, int16_t& flag, double tol);

}  // namespace trellane

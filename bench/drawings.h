// Generated drawings for the benchmarks: many small closed contours of lines
// and arcs on a grid, each contour turned by its own angle so that the
// coordinates are not all round numbers. Deterministic for a given size.
#pragma once

#include "store/store.h"

#include <cmath>
#include <cstdint>

namespace trellane::bench {

namespace detail {

inline void line(Drawing& d, double x1, double y1, double x2, double y2, int32_t contour)
{
    const int32_t i = d.linecount;
    d.linex1[i] = x1;
    d.liney1[i] = y1;
    d.linex2[i] = x2;
    d.liney2[i] = y2;
    d.linecontour[i] = contour;
    d.elemorder[d.linecount + d.arccount] = i;
    d.linecount += 1;
}

// Angles in degrees, counter-clockwise from a1 to a2.
inline void arc(Drawing& d, double cx, double cy, double r, double a1, double a2, int32_t contour)
{
    const int32_t i = d.arccount;
    d.arccx[i] = cx;
    d.arccy[i] = cy;
    d.arcr[i] = r;
    d.arca1[i] = a1;
    d.arca2[i] = a2;
    d.arccontour[i] = contour;
    d.elemorder[d.linecount + d.arccount] = arcref + i;
    d.arccount += 1;
}

// A closed polygon of k lines around (cx, cy), radius r, turned by t radians.
// With gap > 0 the last line stops short of the first vertex by gap.
inline void polygon(Drawing& d, double cx, double cy, double r, double t, int32_t k, double gap,
                    int32_t contour)
{
    const double step = 2 * 3.14159265358979 / k;
    for (int32_t j = 0; j < k; ++j) {
        const double a = t + j * step, b = t + (j + 1) * step;
        double x2 = cx + r * std::cos(b), y2 = cy + r * std::sin(b);
        if (j == k - 1 && gap > 0) {
            x2 += gap * std::cos(b + 1.5707963267949);
            y2 += gap * std::sin(b + 1.5707963267949);
        }
        line(d, cx + r * std::cos(a), cy + r * std::sin(a), x2, y2, contour);
    }
}

// A slot: two parallel lines joined by two half circles (2 lines, 2 arcs).
inline void slot(Drawing& d, double cx, double cy, double half, double r, double t,
                 int32_t contour)
{
    const double ux = std::cos(t), uy = std::sin(t);  // along the slot
    const double nx = -uy, ny = ux;                   // across it
    const double ax = cx - half * ux, ay = cy - half * uy;
    const double bx = cx + half * ux, by = cy + half * uy;
    const double deg = 57.2957795130823;
    double tn = std::atan2(ny, nx) * deg;  // direction of the normal, degrees
    if (tn < 0) tn += 360;
    double tm = tn + 180;
    if (tm >= 360) tm -= 360;
    line(d, ax - r * nx, ay - r * ny, bx - r * nx, by - r * ny, contour);
    arc(d, bx, by, r, tm, tn, contour);
    line(d, bx + r * nx, by + r * ny, ax + r * nx, ay + r * ny, contour);
    arc(d, ax, ay, r, tn, tm, contour);
}

}  // namespace detail

// Empties the store and fills it with exactly n elements (n >= 1) in small
// closed contours, 10 units apart on a square grid, in contour order, with
// contour numbers and the element order set: squares, slots (two lines and
// two arcs), triangles and hexagons in turn, and at the end one contour of
// whatever count is left (a full circle for one element, two half circles
// for two). About one element in eight is an arc, so a million elements stay
// within the arc limit. With gap > 0, every `openevery`-th polygon is left
// open by gap (two open ends that gap closing can join).
inline void makecontours(Drawing& d, int32_t n, double gap = 0, int32_t openevery = 0)
{
    d.linecount = 0;
    d.arccount = 0;
    const int32_t cells = n / 4 + 2;
    const auto side = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(cells))));
    int32_t left = n;
    int32_t c = 0;
    while (left > 0) {
        const double cx = 10.0 * (c % side) + 5, cy = 10.0 * (c / side) + 5;
        const double t = 0.37 * (c % 17);
        const bool open = gap > 0 && openevery > 0 && c % openevery == 0;
        const double g = open ? gap : 0;
        const int32_t kinds[4] = {4, 4, 3, 6};
        int32_t k = kinds[c % 4];
        if (left - k < 3 && left - k != 0) k = left;  // the last contour takes the rest
        if (k == 1) {
            detail::arc(d, cx, cy, 3, 0, 0, c);
        } else if (k == 2) {
            detail::arc(d, cx, cy, 3, 0, 180, c);
            detail::arc(d, cx, cy, 3, 180, 0, c);
        } else if (c % 4 == 1 && k == 4) {
            detail::slot(d, cx, cy, 2, 1.5, t, c);
        } else {
            detail::polygon(d, cx, cy, 3.5, t, k, g, c);
        }
        left -= k;
        ++c;
    }
}

}  // namespace trellane::bench

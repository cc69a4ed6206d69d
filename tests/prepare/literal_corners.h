// The corner scan as first written (every later element, or every line,
// compared with each element of a pass), kept as the reference the faster
// scans are compared against. It calls the same pair tests.
#pragma once

#include "prepare/cornerscan.h"

namespace trellane::literal {

namespace cornersdetail {

using namespace trellane::cornerscan;

inline void eck2(Drawing& d)
{
    const Arcs arcs = takearcs(d);
    const Lines lines = takelines(d);
    // Passes: arc start/line start, arc end/line start, arc start/line end,
    // arc end/line end; arcs and lines each in index order.
    for (int pass = 1; pass <= 4; ++pass) {
        const bool arcstart = pass % 2 == 1;
        const bool linestart = pass <= 2;
        for (int32_t i = 0; i < arcs.count; ++i) {
            if (!poll(d, i, "Scanne Bogen <> Linie........", "Scanne Bogen <> Linie....")) return;
            const Point p = arcend(arcs, i, arcstart);
            const int32_t c = arcs.contour[i];
            for (int32_t j = 0; j < lines.count; ++j) {
                if (lines.contour[j] != c || !pairtest::neartouch(p, lineend(lines, j, linestart))) continue;
                const double dd = pairtest::change(arcout(arcs, i, arcstart), linein(lines, j, linestart));
                if (dd > threshold && !keep(d, p, 180 - dd * todeg)) return;
            }
        }
    }
}

inline void eck3(Drawing& d)
{
    const Lines lines = takelines(d);
    // Passes: start i/start j, start i/end j, end i/start j, end i/end j;
    // i in index order, its partners j > i in index order.
    for (int pass = 1; pass <= 4; ++pass) {
        const bool istart = pass <= 2;
        const bool jstart = pass % 2 == 1;
        for (int32_t i = 0; i < lines.count; ++i) {
            if (!poll(d, i, "Scanne Linie <> Linie........", "Scanne Linie <> Linie....")) return;
            const Point p = lineend(lines, i, istart);
            const int32_t c = lines.contour[i];
            for (int32_t j = i + 1; j < lines.count; ++j) {
                if (lines.contour[j] != c || !pairtest::boxtouch(p, lineend(lines, j, jstart))) continue;
                const double dd = pairtest::change(lineout(lines, i, istart), linein(lines, j, jstart));
                if (dd > threshold && !keep(d, p, 180 - dd * todeg)) return;
            }
        }
    }
}

inline void eck1(Drawing& d)
{
    const Arcs arcs = takearcs(d);
    auto apart = [&arcs](int32_t i, int32_t j) {
        return pairtest::circlesapart(arcs.cx[i], arcs.cy[i], arcs.r[i], arcs.cx[j], arcs.cy[j], arcs.r[j]);
    };
    // Passes as in eck3; for each arc and pass the first touching partner
    // in index order is the only one tested.
    for (int pass = 1; pass <= 4; ++pass) {
        const bool istart = pass <= 2;
        const bool jstart = pass % 2 == 1;
        for (int32_t i = 0; i < arcs.count; ++i) {
            if (!poll(d, i, "Scanne Bogen <> Bogen........", "Scanne Bogen <> Bogen....")) return;
            const Point p = arcend(arcs, i, istart);
            const int32_t c = arcs.contour[i];
            for (int32_t j = i + 1; j < arcs.count; ++j) {
                if (arcs.contour[j] != c || apart(i, j) || !pairtest::neartouch(p, arcend(arcs, j, jstart))) continue;
                const double dd = pairtest::change(arcout(arcs, i, istart), arcin(arcs, j, jstart));
                const double angle = 180 - dd * todeg;
                if (dd > threshold && angle >= minarcangle && !keep(d, p, angle)) return;
                break;
            }
        }
    }
}

}  // namespace cornersdetail

using cornersdetail::eck1;
using cornersdetail::eck2;
using cornersdetail::eck3;

// The three scans in the order of the corner check, without its labels.
inline void cornerscans(Drawing& d)
{
    eck2(d);
    if (d.cancelflag != 1) eck3(d);
    if (d.cancelflag != 1) eck1(d);
}

}  // namespace trellane::literal

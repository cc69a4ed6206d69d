// The corner scan of the main window: arc/line, line/line and arc/arc pairs
// of one contour whose touching ends change the direction by more than 0.12
// degree.
#include "corners.h"

#include "cornerscan.h"
#include "pairtests.h"

#include "geolib/spatialindex.h"

#include <cmath>
#include <vector>

namespace trellane {

namespace {

using namespace cornerscan;
using pairtest::boxtouch;
using pairtest::change;
using pairtest::neartouch;

// One end of every element of a kind in an index (code: the element), for
// the partners whose touching end is that one. An end with a NaN coordinate
// touches nothing and stays out.
SpatialIndex indexends(int32_t count, bool atstart, const auto& endof)
{
    SpatialIndex ix;
    ix.reserve(static_cast<std::size_t>(count));
    for (int32_t j = 0; j < count; ++j) {
        const Point p = endof(j, atstart);
        addpoint(ix, j, p.x, p.y);
    }
    ix.build(2 * SpatialIndex::reach(0, pairtest::touchtol));
    return ix;
}

// The partners of a pass near p, ascending; only they can touch p.
void nearby(const SpatialIndex& ix, Point p, std::vector<int32_t>& out)
{
    pointsnear(ix, p.x, p.y, pairtest::touchtol, out);
}

}  // namespace

// Each scan pairs an element only with partners whose touching end lies near
// its own; they come from an index of that end of every partner, in index
// order, so the points are stored as the scan of every partner stores them.
void eck2(Drawing& d)
{
    const Arcs arcs = takearcs(d);
    if (arcs.count == 0) return;  // no pass has a first element
    const Lines lines = takelines(d);
    auto endof = [&lines](int32_t j, bool atstart) { return lineend(lines, j, atstart); };
    const SpatialIndex starts = indexends(lines.count, true, endof);
    const SpatialIndex ends = indexends(lines.count, false, endof);
    std::vector<int32_t> found;
    // Passes: arc start/line start, arc end/line start, arc start/line end,
    // arc end/line end; arcs and lines each in index order.
    for (int pass = 1; pass <= 4; ++pass) {
        const bool arcstart = pass % 2 == 1;
        const bool linestart = pass <= 2;
        for (int32_t i = 0; i < arcs.count; ++i) {
            if (!poll(d, i, "Scanne Bogen <> Linie........", "Scanne Bogen <> Linie....")) return;
            const Point p = arcend(arcs, i, arcstart);
            const int32_t c = arcs.contour[i];
            nearby(linestart ? starts : ends, p, found);
            for (const int32_t j : found) {
                if (lines.contour[j] != c || !neartouch(p, lineend(lines, j, linestart))) continue;
                const double dd = change(arcout(arcs, i, arcstart), linein(lines, j, linestart));
                if (dd > threshold && !keep(d, p, 180 - dd * todeg)) return;
            }
        }
    }
}

void eck3(Drawing& d)
{
    const Lines lines = takelines(d);
    if (lines.count == 0) return;  // no pass has a first element
    auto endof = [&lines](int32_t j, bool atstart) { return lineend(lines, j, atstart); };
    const SpatialIndex starts = indexends(lines.count, true, endof);
    const SpatialIndex ends = indexends(lines.count, false, endof);
    std::vector<int32_t> found;
    // Passes: start i/start j, start i/end j, end i/start j, end i/end j;
    // i in index order, its partners j > i in index order.
    for (int pass = 1; pass <= 4; ++pass) {
        const bool istart = pass <= 2;
        const bool jstart = pass % 2 == 1;
        for (int32_t i = 0; i < lines.count; ++i) {
            if (!poll(d, i, "Scanne Linie <> Linie........", "Scanne Linie <> Linie....")) return;
            const Point p = lineend(lines, i, istart);
            const int32_t c = lines.contour[i];
            nearby(jstart ? starts : ends, p, found);
            for (const int32_t j : found) {
                if (j <= i || lines.contour[j] != c || !boxtouch(p, lineend(lines, j, jstart))) continue;
                const double dd = change(lineout(lines, i, istart), linein(lines, j, jstart));
                if (dd > threshold && !keep(d, p, 180 - dd * todeg)) return;
            }
        }
    }
}

void eck1(Drawing& d)
{
    const Arcs arcs = takearcs(d);
    if (arcs.count == 0) return;  // no pass has a first element
    auto apart = [&arcs](int32_t i, int32_t j) {
        return pairtest::circlesapart(arcs.cx[i], arcs.cy[i], arcs.r[i], arcs.cx[j], arcs.cy[j], arcs.r[j]);
    };
    auto endof = [&arcs](int32_t j, bool atstart) { return arcend(arcs, j, atstart); };
    const SpatialIndex starts = indexends(arcs.count, true, endof);
    const SpatialIndex ends = indexends(arcs.count, false, endof);
    std::vector<int32_t> found;
    // Passes as in eck3; for each arc and pass the first touching partner
    // in index order is the only one tested.
    for (int pass = 1; pass <= 4; ++pass) {
        const bool istart = pass <= 2;
        const bool jstart = pass % 2 == 1;
        for (int32_t i = 0; i < arcs.count; ++i) {
            if (!poll(d, i, "Scanne Bogen <> Bogen........", "Scanne Bogen <> Bogen....")) return;
            const Point p = arcend(arcs, i, istart);
            const int32_t c = arcs.contour[i];
            nearby(jstart ? starts : ends, p, found);
            for (const int32_t j : found) {
                if (j <= i || arcs.contour[j] != c || apart(i, j) || !neartouch(p, arcend(arcs, j, jstart))) continue;
                const double dd = change(arcout(arcs, i, istart), arcin(arcs, j, jstart));
                const double angle = 180 - dd * todeg;
                if (dd > threshold && angle >= minarcangle && !keep(d, p, angle)) return;
                break;
            }
        }
    }
}

void scancorners(Drawing& d)
{
    eck2(d);
    if (d.cancelflag != 1) eck3(d);
    if (d.cancelflag != 1) eck1(d);
}

}  // namespace trellane

// Contour chaining, contour tracing, line reduction and the lines-to-arcs
// conversion.
#pragma once

#include "geolib/spatialindex.h"
#include "store/store.h"

#include <vector>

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
// The same; full is set when the store had no room for an element (which is
// then left out: nothing stored is ever overwritten).
void fitarcs(Drawing& d, int32_t first, int32_t last, const Coords& xs, const Coords& ys,
             int32_t key, bool& full);
void segonarc(double x1, double y1, double x2, double y2, double cx, double cy, double r,
              double sa, double ea, int16_t& flag, double tol);

// --- the walk behind chaincontours and sortcontours ---------------------------

// Number of chain steps after which a walk gives up. Every step places an
// element or ends a chain, so a store within its limits never reaches it.
constexpr int32_t walkstepcap = 2000000;
// tracing false: chaincontours; true: sortcontours. When the cap ends the walk,
// the elements not yet placed follow in index order (lines, then arcs), each
// with a contour number of its own, so that the order stays complete.
void walkcontours(Drawing& d, bool tracing, int32_t stepcap);

// nearjunction for the current junction list, in about constant time per test.
class JunctionGrid {
public:
    explicit JunctionGrid(const Drawing& d);
    // True when a junction point lies within 0.05 of (x, y) on both axes.
    bool near(double x, double y) const;

private:
    const Drawing& d_;
    SpatialIndex grid_;
};

// --- the Start button of the conversion dialog, without the dialog --------------

// True when the conversion takes T. Outside 0.01 .. 2 (or no number): the
// critical message "T außerhalb Wertbereich (0.01 bis 2)" under "Abbruch" and
// false.
bool convtolok(Drawing& d, double t);

// The conversion with T = d.convtol: undo copy, junction analysis and search,
// arc fitting, line reduction, merges, small-element deletion and gap closing,
// chaining. Tests cancelflag after every step; a cancel (or an error inside a
// step) restores the undo copy and refits the view. True when it completed.
bool runconversion(Drawing& d);

}  // namespace trellane

// The pairs of the smoothing steps. Each step treats pairs of elements of one
// contour in a fixed order (line by line and, for each line, arc by arc; arc
// by arc and each later arc; line by line and each later line in four
// passes), and a pair whose elements do not meet at an end is left as it is:
// its joint test (getkl2, gettyp2, the corner test of the line/line fillet)
// finds no joint and the pair has no effect at all, not even a port call.
// So the steps find the pairs that meet through an index of the element ends
// and treat them in the old order with the old routines; every other pair
// would have been a pass of nothing. The pair routines are written once here,
// for the steps and for the plain loops over every pair that the tests keep
// as their references.
#pragma once

#include "chain.h"
#include "geolib/spatialindex.h"
#include "smooth1.h"
#include "smooth2.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace trellane {

// What a step takes once at its start for all its pairs.
struct PairStep {
    double tol = 0;             // smoothtol (TL in the line/line fillet)
    double minlen = 0;          // minlength (tangent adjustment, line/line fillet)
    double mink = 0, maxk = 0;  // the corner window in radians (fillets)
    RunInput* input = nullptr;
    // nearjunction over the junction list, which no step changes; asked
    // only while junctcount is above 0.
    const JunctionGrid* junctions = nullptr;
};

// --- the pair routines ---------------------------------------------------------

using PairRoutine = void (*)(Drawing&, int32_t, int32_t, const PairStep&);

// Tangent adjustment of line i and arc j.
void tangentpair(Drawing& d, int32_t i, int32_t j, const PairStep& s);
// Fillet at the corner of line i and arc j.
void linearccorner(Drawing& d, int32_t i, int32_t j, const PairStep& s);
// Refit of arcs i and j (i < j).
void refitpair(Drawing& d, int32_t i, int32_t j, const PairStep& s);
// Fillet at the corner of arcs i and j (i < j).
void arcarccorner(Drawing& d, int32_t i, int32_t j, const PairStep& s);

// One pass of the line/line fillet: which end of line i is the corner P and
// which end of the later line k is Q.
struct LinePass {
    bool pstart = true, qstart = true;
};
// Fillet at the corner of line i and the later line k in a pass, P as read
// before line i's partners.
void linelinepair(Drawing& d, int32_t i, int32_t k, const LinePass& pass, double px, double py,
                  const PairStep& s);

// --- the frame of each step around its pairs -----------------------------------

// What each step takes at its start (the line/line fillet: linelinebegin).
PairStep tangentstep(const Drawing& d, RunInput* input);
PairStep linearcfilletstep(const Drawing& d, RunInput* input);
PairStep refitstep(const Drawing& d, RunInput* input);
PairStep arcfilletstep(const Drawing& d, RunInput* input);

// The line/arc steps: linearcbegin and linearcline (smooth1.h).

// Before element i of a step's outer loop: every `every`-th on the
// smoothing dialog with events; false when the run is cancelled.
bool smoothat(Drawing& d, int32_t i, int32_t every);

// The arc/arc steps. Begin: false when there is no arc; else chains the
// contours and shows the step's headline (label) on the smoothing dialog.
bool arcarcbegin(Drawing& d, const char* label);
// Before arc i of the refit: every 100th arc on the smoothing dialog with
// events, and false when the run is cancelled (both only on the dialog).
bool refitat(Drawing& d, int32_t i);
// Before arc i of the arc/arc fillet: every 50th arc on the smoothing dialog
// with events; false when the run is cancelled.
bool arcfilletat(Drawing& d, int32_t i);

// The line/line fillet. Begin: false when there is no line; else takes TL,
// minlength and the corner window into s, chains the contours and shows the
// headline.
bool linelinebegin(Drawing& d, PairStep& s);
// Before line i of a pass: progress and events, P read into (px, py); skip
// when P lies at a junction point, stop when the run is cancelled.
enum class LineAt { pair, skip, stop };
LineAt linelineat(Drawing& d, int32_t i, const LinePass& pass, const PairStep& s, double& px,
                  double& py);

// --- finding the pairs that meet -------------------------------------------------

// The ends of a step's elements under their element's code, each as the
// step's joint test computes it. An end with a NaN coordinate meets nothing
// and is left out. A changed element is added again with its new ends; its
// old entries stay, so an element may be named where it no longer lies, but
// never missed where it lies now.
class PairEnds {
public:
    void add(int32_t code, double x, double y);
    // Both ends e = (x1, y1, x2, y2).
    void addends(int32_t code, const double e[4]);
    void build();
    // Appends every code with an end that may lie within 0.001 of (x, y) on
    // both axes (and some more); nothing for a point with a NaN coordinate,
    // which meets nothing.
    void near(double x, double y, std::vector<int32_t>& out) const;
    // The same for both ends e.
    void nearends(const double e[4], std::vector<int32_t>& out) const;

private:
    SpatialIndex ix_;
};

// The partners of one element among those that PairEnds named in found:
// sorted, each once, only codes above `after` and below `below` whose
// contour number is `contour` in `contours`.
template <typename Contours>
void pairsof(std::vector<int32_t>& found, int32_t after, int32_t below, const Contours& contours,
             int32_t contour);

// The ends of a line and of an arc as the line/arc joint test (getkl2)
// computes them, and of an arc as the arc/arc joint test (gettyp2) does.
void lineends(const Drawing& d, int32_t i, double e[4]);
void linearcends(const Drawing& d, int32_t j, double e[4]);
void arcarcends(const Drawing& d, int32_t j, double e[4]);

// The stored values of a line or an arc, to see whether a pair changed it.
struct LineCopy {
    double v[4];
    explicit LineCopy(const Drawing& d, int32_t i);
    bool same(const Drawing& d, int32_t i) const;
};
struct ArcCopy {
    double v[5];
    explicit ArcCopy(const Drawing& d, int32_t j);
    bool same(const Drawing& d, int32_t j) const;
};

// The pair loops of the steps, through PairEnds; each takes the junction
// grid into s. The line/arc pass: begin, then every line with the arcs below
// the arc count at that line (pair errors ignored). The arc/arc pass: every
// arc below the count at its start with every later one, at(d, i) before
// arc i; false when at() stopped it. The line/line fillet's four passes.
void linearcpass(Drawing& d, PairStep s, PairRoutine pair);
bool arcarcpass(Drawing& d, PairStep s, PairRoutine pair, bool (*at)(Drawing&, int32_t));
void linelinepasses(Drawing& d, PairStep s);

template <typename Contours>
void pairsof(std::vector<int32_t>& found, int32_t after, int32_t below, const Contours& contours,
             int32_t contour)
{
    std::size_t kept = 0;
    for (const int32_t c : found) {
        if (c > after && c < below && contours[c] == contour) found[kept++] = c;
    }
    found.resize(kept);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
}

}  // namespace trellane

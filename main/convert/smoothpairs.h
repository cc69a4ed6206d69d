// The pairs of the smoothing steps: the treatment of one pair of elements
// as each step has it, written once, and the frame of each step around its
// pairs (begin, progress, cancel), for the steps' loops over their pairs.
#pragma once

#include "chain.h"
#include "smooth1.h"
#include "smooth2.h"

#include <cstdint>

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

// The pair loops of the steps. The line/arc pass: begin,
// then every line with the arcs below the arc count at that line (pair
// errors ignored). The arc/arc pass: every arc below the count at its start
// with every later one, at(d, i) before arc i; false when at() stopped it.
// The line/line fillet's four passes.
void linearcpass(Drawing& d, PairStep s, PairRoutine pair);
bool arcarcpass(Drawing& d, const PairStep& s, PairRoutine pair, bool (*at)(Drawing&, int32_t));
void linelinepasses(Drawing& d, const PairStep& s);

}  // namespace trellane

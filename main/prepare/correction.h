// The correction run "Aufbereitung-Korrektur".
#pragma once

#include "store/store.h"

#include <string>

namespace trellane {

// Turns tiny arcs into lines.
void smallarcstolines(Drawing& d);

// The steps that the correction run calls, to be replaced by other versions
// of them (the benchmark runs the plain references of the searches so).
struct CorrectionSteps {
    void (*prepjoin)(Drawing&, double);
    void (*schnittanalyse)(Drawing&, int16_t&);
    void (*deleteduplicates)(Drawing&);
    void (*joincollinear)(Drawing&);
    void (*joinarcs)(Drawing&);
    void (*findjunctions)(Drawing&);
    void (*closegaps)(Drawing&, double);
};
// The steps as they are.
CorrectionSteps correctionsteps();

// The grid pass and the remaining steps; its input is the undo copy.
void runcorrection(Drawing& d);
void runcorrection(Drawing& d, const CorrectionSteps& steps);

// The whole run as the correction dialog drives it, without the dialog's own
// widgets: tiny arcs, undo copy, runcorrection, and on success the plain
// element order, the counts, the fitted view, Undo disabled and corrdone.
// False when it was cancelled; the store then holds the undo copy again.
bool correction(Drawing& d);
bool correction(Drawing& d, const CorrectionSteps& steps);

// Cells per side of the grid for a drawing of `lines` lines: k = 1 below
// 1,000 lines, else lines / 1000, and n = sqrt(k) + 1, both rounded half to
// even.
void corrgrid(int32_t lines, int32_t& k, int32_t& n);

// The text progress bar at position p: p "-", then "o" (p even) or "O"
// (p odd), then "-" up to position 60.
std::string corrbar(int p);
// Moves the dialog's bar Label1 to position p and lets pending events run.
void corrbarmove(Drawing& d, int p);


}  // namespace trellane

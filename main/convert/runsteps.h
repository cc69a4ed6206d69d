// The conversion and the smoothing run with other versions of the routines
// they call: the benchmark runs the plain references through the same runs.
#pragma once

#include "prepare/correction.h"
#include "smooth2.h"

namespace trellane {

// The conversion (runconversion, chain.h) with the given versions of the
// searches and merges it shares with the correction run.
bool runconversion(Drawing& d, const CorrectionSteps& prepare);

// The routines of the smoothing run: the searches and merges it shares with
// the correction run, and its five smoothing steps.
struct SmoothingSteps {
    CorrectionSteps prepare;
    void (*smoothlinearc)(Drawing&, RunInput*);
    void (*filletlinearc)(Drawing&, RunInput*);
    void (*refitarcs)(Drawing&, RunInput*);
    void (*filletarcarc)(Drawing&, RunInput*);
    void (*filletlineline)(Drawing&, RunInput*);
};
// The routines as they are.
SmoothingSteps smoothingsteps();
SmoothResult runsmoothing(Drawing& d, bool withtl, const SmoothingSteps& steps);

}  // namespace trellane

// The pair loops of the smoothing steps as first written: every line with
// every arc, every arc with every later arc, every line with every later line
// in four passes, the contour numbers compared first. Kept as the reference
// the steps are compared against; they call the same pair routines.
#pragma once

#include "convert/runsteps.h"
#include "convert/smoothpairs.h"

#include <exception>

namespace trellane::literal {

inline void linearcpass(Drawing& d, PairStep s, PairRoutine pair)
{
    if (!linearcbegin(d)) return;
    const JunctionGrid junctions(d);
    s.junctions = &junctions;
    const int32_t lines = d.linecount;
    for (int32_t i = 0; i < lines; ++i) {
        if (!linearcline(d, i)) return;
        const int32_t arcs = d.arccount;
        for (int32_t j = 0; j < arcs; ++j) {
            try {
                pair(d, i, j, s);
            } catch (const std::exception&) {
            }
        }
    }
}

inline void smoothlinearc(Drawing& d, RunInput* input = nullptr)
{
    literal::linearcpass(d, tangentstep(d, input), tangentpair);
}

inline void filletlinearc(Drawing& d, RunInput* input = nullptr)
{
    literal::linearcpass(d, linearcfilletstep(d, input), linearccorner);
}

inline bool arcarcpass(Drawing& d, PairStep s, PairRoutine pair, bool (*at)(Drawing&, int32_t))
{
    const JunctionGrid junctions(d);
    s.junctions = &junctions;
    const int32_t n = d.arccount;
    for (int32_t i = 0; i < n; ++i) {
        if (!at(d, i)) return false;
        for (int32_t j = i + 1; j < n; ++j) {
            if (d.arccontour[j] == d.arccontour[i]) pair(d, i, j, s);
        }
    }
    return true;
}

inline void refitarcs(Drawing& d, RunInput* input = nullptr)
{
    if (!arcarcbegin(d, "Bogen <> Bogen:")) return;
    literal::arcarcpass(d, refitstep(d, input), refitpair, refitat);
}

inline void filletarcarc(Drawing& d, RunInput* input = nullptr)
{
    if (!arcarcbegin(d, "Bogen<>Bogen:")) return;
    if (literal::arcarcpass(d, arcfilletstep(d, input), arcarccorner, arcfilletat)) d.ptcount = 0;
}

inline void linelinepasses(Drawing& d, PairStep s)
{
    const JunctionGrid junctions(d);
    s.junctions = &junctions;
    for (int p = 1; p <= 4; ++p) {
        const LinePass pass{p <= 2, p == 1 || p == 3};
        const int32_t n = d.linecount;
        for (int32_t i = 0; i < n; ++i) {
            double px = 0, py = 0;
            const LineAt at = linelineat(d, i, pass, s, px, py);
            if (at == LineAt::stop) return;
            if (at == LineAt::skip) continue;
            for (int32_t k = i + 1; k < n; ++k) linelinepair(d, i, k, pass, px, py, s);
        }
    }
}

inline void filletlineline(Drawing& d, RunInput* input = nullptr)
{
    PairStep s;
    s.input = input;
    if (!linelinebegin(d, s)) return;
    literal::linelinepasses(d, s);
}

// The run's routines with these five steps.
inline SmoothingSteps smoothingsteps()
{
    return {correctionsteps(), smoothlinearc, filletlinearc, refitarcs, filletarcarc, filletlineline};
}

}  // namespace trellane::literal

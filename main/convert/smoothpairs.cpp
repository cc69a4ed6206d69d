// The pair loops of the smoothing steps.
#include "smoothpairs.h"

#include <exception>

namespace trellane {

// Line by line; for each line every arc below the arc count at that line.
void linearcpass(Drawing& d, PairStep s, PairRoutine pair)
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

// Arc by arc below the count at the start, each with every later arc.
bool arcarcpass(Drawing& d, const PairStep& s, PairRoutine pair, bool (*at)(Drawing&, int32_t))
{
    const int32_t n = d.arccount;
    for (int32_t i = 0; i < n; ++i) {
        if (!at(d, i)) return false;
        for (int32_t j = i + 1; j < n; ++j) {
            if (d.arccontour[j] == d.arccontour[i]) pair(d, i, j, s);
        }
    }
    return true;
}

// Pass 1 pairs start with start, 2 start with end, 3 end with start, 4 end
// with end; the pass's end of line i is the corner P.
void linelinepasses(Drawing& d, const PairStep& s)
{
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

}  // namespace trellane

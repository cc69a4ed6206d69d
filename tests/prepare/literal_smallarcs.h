// Tiny arcs to lines as first written (each arc deleted on its own, its line
// appended at once), kept as the reference the faster step is compared
// against. It calls the same test of a tiny arc.
#pragma once

#include "prepare/correction.h"
#include "prepare/pairtests.h"

#include <cmath>
#include <stdexcept>

namespace trellane::literal {

inline void smallarcstolines(Drawing& d)
{
    try {
        if (d.arccount == 0) return;
        for (int32_t i = 0; i < d.arccount; ++i) {
            const double a1 = d.arca1[i];
            const double a2 = d.arca2[i];
            const double f1 = fold360(a1);
            const double f2 = fold360(a2);
            if (f1 != a1) d.arca1[i] = f1;
            if (f2 != a2) d.arca2[i] = f2;
        }
        // From the last arc down: a deletion shifts only arcs already looked at.
        for (int32_t i = d.arccount - 1; i >= 0; --i) {
            double sx = 0, sy = 0, ex = 0, ey = 0;
            if (!pairtest::becomesline(d.arccx[i], d.arccy[i], d.arcr[i], d.arca1[i], d.arca2[i], sx, sy, ex, ey)) {
                continue;
            }
            // A full store has no free line: the arc stays rather than
            // overwrite the line behind the last one.
            if (d.linecount >= maxlines) continue;
            const int32_t contour = d.arccontour[i];
            deletearc(d, i);
            const int32_t j = d.linecount;
            d.linex1[j] = sx;
            d.liney1[j] = sy;
            d.linex2[j] = ex;
            d.liney2[j] = ey;
            d.linecontour[j] = contour;
            d.elemorder[d.linecount + d.arccount] = j;
            d.linecount += 1;
        }
    } catch (const std::exception&) {
    }
}

}  // namespace trellane::literal

// Tiny arcs to lines as first written (each arc deleted on its own, its line
// appended at once), kept as the reference the faster step is compared
// against.
#pragma once

#include "prepare/correction.h"

#include <cmath>
#include <stdexcept>

namespace trellane::literal {

inline void smallarcstolines(Drawing& d)
{
    constexpr double deg2rad = 0.0174532925199433;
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
            const double cx = d.arccx[i], cy = d.arccy[i], r = d.arcr[i];
            const double a1 = d.arca1[i] * deg2rad;
            const double a2 = d.arca2[i] * deg2rad;
            const double sx = cx + r * std::cos(a1), sy = cy + r * std::sin(a1);
            const double ex = cx + r * std::cos(a2), ey = cy + r * std::sin(a2);
            const double chord = std::sqrt((sx - ex) * (sx - ex) + (sy - ey) * (sy - ey));
            double len = 0;
            arclength(r, a1, a2, len);
            if (!(len <= 0.1 || (chord < 0.105 && len < 0.15))) continue;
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

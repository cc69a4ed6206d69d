// Large drawings made of a small one: copies laid side by side in a row, the
// last one cut off in the element order, so that a drawing of any size keeps
// the look of the original (the traced dragon of the shared samples at a
// million elements, say).
#pragma once

#include "store/store.h"

#include <algorithm>
#include <cstdint>

namespace trellane::bench {

// Fills d with n elements: copies of `one`, each shifted right by its width
// and 10 more, lines before arcs within each copy as in `one`. The element
// order is plain (lines, then arcs), the contour numbers are 0, as after a
// load. Stops at the store's limits.
inline void tile(const Drawing& one, Drawing& d, int32_t n)
{
    d.linecount = 0;
    d.arccount = 0;
    const int32_t per = one.linecount + one.arccount;
    if (per == 0) return;
    double xmin = 0, xmax = 0;
    bool any = false;
    auto take = [&](double x) {
        if (!any) {
            xmin = xmax = x;
            any = true;
        }
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
    };
    for (int32_t i = 0; i < one.linecount; ++i) {
        take(one.linex1[i]);
        take(one.linex2[i]);
    }
    for (int32_t i = 0; i < one.arccount; ++i) {
        take(one.arccx[i] - one.arcr[i]);
        take(one.arccx[i] + one.arcr[i]);
    }
    const double step = xmax - xmin + 10;
    for (int32_t made = 0, copy = 0; made < n; ++copy) {
        const double dx = step * copy;
        const int32_t before = made;
        for (int32_t i = 0; i < one.linecount && made < n && d.linecount < maxlines; ++i, ++made) {
            const int32_t j = d.linecount++;
            d.linex1[j] = one.linex1[i] + dx;
            d.liney1[j] = one.liney1[i];
            d.linex2[j] = one.linex2[i] + dx;
            d.liney2[j] = one.liney2[i];
        }
        for (int32_t i = 0; i < one.arccount && made < n && d.arccount < maxarcs; ++i, ++made) {
            const int32_t k = d.arccount++;
            d.arccx[k] = one.arccx[i] + dx;
            d.arccy[k] = one.arccy[i];
            d.arcr[k] = one.arcr[i];
            d.arca1[k] = one.arca1[i];
            d.arca2[k] = one.arca2[i];
        }
        if (made == before) break;  // the store is full
    }
    plainelemorder(d);
}

}  // namespace trellane::bench

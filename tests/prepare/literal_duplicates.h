// Duplicate deletion as first written (every later element compared with
// each, a new scan after every deletion), kept as the reference the faster
// routine is compared against. It calls the same acceptance tests.
#pragma once

#include "prepare/cleanup.h"
#include "prepare/pairtests.h"

#include <cmath>
#include <vector>

namespace trellane::literal {

namespace detail {

// A plain copy of the line coordinates for the pair scans, kept equal to
// the store across deletions (reading the store's slots checks every index).
struct LineCopy {
    std::vector<double> x1, y1, x2, y2;
    explicit LineCopy(Drawing& d)
    {
        for (int32_t i = 0; i < d.linecount; ++i) {
            x1.push_back(d.linex1[i]);
            y1.push_back(d.liney1[i]);
            x2.push_back(d.linex2[i]);
            y2.push_back(d.liney2[i]);
        }
    }
    void erase(int32_t i)
    {
        x1.erase(x1.begin() + i);
        y1.erase(y1.begin() + i);
        x2.erase(x2.begin() + i);
        y2.erase(y2.begin() + i);
    }
    pairtest::Line at(int32_t i) const { return {x1[i], y1[i], x2[i], y2[i]}; }
};

// The line part. False when a cancel ends the whole routine.
inline bool duplicatelines(Drawing& d)
{
    LineCopy c(d);
    const bool shown = d.progressform == formcorrect;
    // Each scan start spends one unit; every scan after the first follows a
    // deletion, so n units never end the search early.
    int32_t budget = d.linecount;
    int32_t i = 0;
    for (;;) {
        budget -= 1;
        if (budget <= 0) return true;
        const int32_t last = d.linecount - 2;
        bool rescan = false;
        for (; i <= last && !rescan; ++i) {
            if (shown && i % 100 == 0) {
                d.ui->doevents();
                if (d.cancelflag == 1) return false;
            }
            const int32_t jlast = d.linecount - 1;
            for (int32_t j = i + 1; j <= jlast; ++j) {
                const pairtest::Repeat rep = pairtest::linerepeats(c.at(i), c.at(j));
                if (rep == pairtest::Repeat::no) continue;
                if (shown) {
                    raisecounter(d, formcorrect, "Label17");
                    d.ui->doevents();
                }
                // The copy goes before a cancel is honoured, so the counter
                // never counts a line that is still there.
                deleteline(d, j);
                c.erase(j);
                if (shown && rep == pairtest::Repeat::reversed && d.cancelflag == 1) return false;
                rescan = true;
                break;
            }
            if (rescan) break;  // the new scan starts at the same i
        }
        if (!rescan) return true;
    }
}

inline void duplicatearcs(Drawing& d)
{
    const bool shown = d.progressform == formcorrect;
    int32_t budget = d.arccount;
    std::vector<pairtest::Arc> table;
    for (;;) {
        const int32_t n = d.arccount;
        table.clear();
        for (int32_t k = 0; k < n; ++k) table.push_back(pairtest::arcof(d, k));
        budget -= 1;
        if (budget <= 0) return;
        bool deleted = false;
        for (int32_t i = 0; i <= n - 2 && !deleted; ++i) {
            if (shown && i % 100 == 0) {
                d.ui->doevents();  // the caller tests cancelflag afterwards
            }
            for (int32_t j = i + 1; j <= n - 1; ++j) {
                if (!pairtest::arcrepeats(table[i], table[j])) continue;
                if (shown) {
                    raisecounter(d, formcorrect, "Label17");
                    d.ui->doevents();
                }
                deletearc(d, j);
                deleted = true;
                break;
            }
        }
        if (!deleted) return;
    }
}

}  // namespace detail

inline void deleteduplicates(Drawing& d)
{
    if (!detail::duplicatelines(d)) return;
    detail::duplicatearcs(d);
}

}  // namespace trellane::literal

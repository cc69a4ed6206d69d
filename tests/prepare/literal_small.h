// The merges of collinear lines and of arcs of one circle as first written
// (every later element compared with each; the arc merge starts again at the
// first arc after every merge), kept as the reference the faster routines are
// compared against. They call the same acceptance tests.
#pragma once

#include "prepare/cleanup.h"
#include "prepare/pairtests.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace trellane::literal {

inline void joincollinear(Drawing& d)
{
    using pairtest::Line;
    // A plain copy of the lines for the pair scan, kept equal to the store
    // across merges (reading the store's slots checks every index).
    std::vector<Line> copy;
    for (int32_t k = 0; k < d.linecount; ++k) copy.push_back({d.linex1[k], d.liney1[k], d.linex2[k], d.liney2[k]});
    int32_t start = 0;
    bool merged = true;
    while (merged) {
        merged = false;
        for (int32_t i = start; i <= d.linecount - 2 && !merged; ++i) {
            if (i % 100 == 0) {
                d.ui->doevents();
                if (d.cancelflag == 1) return;
            }
            Line a{};
            double la = 0;
            try {
                a = copy.at(static_cast<std::size_t>(i));
                la = (a.x2 - a.x1) * (a.x2 - a.x1) + (a.y2 - a.y1) * (a.y2 - a.y1);
            } catch (const std::exception&) {
                continue;  // errors are ignored: skip this line
            }
            // The lowest later index that continues line i wins.
            for (int32_t j = i + 1; j <= d.linecount - 1; ++j) {
                try {
                    Line b = copy.at(static_cast<std::size_t>(j));
                    // A keeps its orientation for the following j.
                    if (pairtest::collinear(a, la, b) != pairtest::Join::merge) continue;
                    d.linex1[i] = a.x1;
                    d.liney1[i] = a.y1;
                    d.linex2[i] = b.x2;
                    d.liney2[i] = b.y2;
                    deleteline(d, j);
                    copy[static_cast<std::size_t>(i)] = {a.x1, a.y1, b.x2, b.y2};
                    copy.erase(copy.begin() + j);
                    start = i;
                    merged = true;
                    break;
                } catch (const std::exception&) {
                    // errors are ignored: skip this pair
                }
            }
        }
    }
}

inline void joinarcs(Drawing& d)
{
    bool merged = true;
    while (merged) {
        merged = false;
        for (int32_t i = 0; i <= d.arccount - 2 && !merged; ++i) {
            if (i % 100 == 0) {
                d.ui->doevents();
                if (d.cancelflag == 1) return;
            }
            pairtest::Circle a{d.arccx[i], d.arccy[i], d.arcr[i], d.arca1[i], d.arca2[i]};
            // The first later arc that continues arc i is merged into it.
            for (int32_t j = i + 1; j <= d.arccount - 1; ++j) {
                const pairtest::Circle b{d.arccx[j], d.arccy[j], d.arcr[j], d.arca1[j], d.arca2[j]};
                if (!pairtest::arccontinues(a, b)) continue;
                pairtest::mergearcs(a, b);
                d.arca1[i] = a.a1;
                d.arca2[i] = a.a2;
                deletearc(d, j);
                merged = true;
                break;
            }
        }
    }
}

}  // namespace trellane::literal

// Times the clean-up routines (short elements, merges, duplicate deletion,
// the join step) on generated drawings of 1,000, 10,000 and 100,000
// elements: once as generated, once with work to do (every tenth line cut
// into a short piece and the rest, every twentieth line repeated reversed).
// Optional argument: the time cap in seconds (default 60).
// The pair-comparing routines grow with the square of the size; a run whose
// estimate from the size before exceeds the time cap is skipped.
#include "drawings.h"

#include "prepare/cleanup.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace trellane;

namespace {

void addline(Drawing& d, double x1, double y1, double x2, double y2)
{
    const int32_t i = d.linecount;
    d.linex1[i] = x1;
    d.liney1[i] = y1;
    d.linex2[i] = x2;
    d.liney2[i] = y2;
    d.elemorder[d.linecount + d.arccount] = i;
    d.linecount += 1;
}

// The generated drawing with short pieces and repeated lines added next to
// the lines they come from.
void makedirty(Drawing& d, int32_t n)
{
    bench::makecontours(d, n);
    std::vector<std::array<double, 4>> out;
    for (int32_t i = 0; i < d.linecount; ++i) {
        const double x1 = d.linex1[i], y1 = d.liney1[i], x2 = d.linex2[i], y2 = d.liney2[i];
        if (i % 10 == 0) {
            const double len = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
            const double t = 0.05 / len;
            const double mx = x1 + t * (x2 - x1), my = y1 + t * (y2 - y1);
            out.push_back({x1, y1, mx, my});
            out.push_back({mx, my, x2, y2});
        } else {
            out.push_back({x1, y1, x2, y2});
        }
        if (i % 20 == 5) out.push_back({x2, y2, x1, y1});
    }
    d.linecount = 0;
    for (const auto& l : out) addline(d, l[0], l[1], l[2], l[3]);
    for (int32_t i = 0; i < d.arccount; ++i) d.elemorder[d.linecount + i] = arcref + i;
}

// The join step as the correction run uses it: on cells of about 1,000
// lines (here runs of 1,000 consecutive lines, which the generator lays out
// next to each other), each result appended to the output.
void prepjoincells(Drawing& d)
{
    Drawing cell;
    std::vector<double> out;
    const int32_t n = d.linecount;
    for (int32_t first = 0; first < n; first += 1000) {
        cell.linecount = 0;
        for (int32_t i = first; i < n && i < first + 1000; ++i) {
            cell.linex1[cell.linecount] = d.linex1[i];
            cell.liney1[cell.linecount] = d.liney1[i];
            cell.linex2[cell.linecount] = d.linex2[i];
            cell.liney2[cell.linecount] = d.liney2[i];
            cell.linecount += 1;
        }
        prepjoin(cell, 0.101);
        for (int32_t i = 0; i < cell.linecount; ++i) {
            out.insert(out.end(), {cell.linex1[i], cell.liney1[i], cell.linex2[i], cell.liney2[i]});
        }
    }
    d.linecount = 0;
    for (std::size_t k = 0; k + 3 < out.size(); k += 4) addline(d, out[k], out[k + 1], out[k + 2], out[k + 3]);
}

struct Routine {
    const char* name;
    bool quadratic;
    std::function<void(Drawing&)> run;
};

}  // namespace

int main(int argc, char** argv)
{
    // Seconds a single run may be expected to take before it is skipped.
    const double cap = argc > 1 ? std::atof(argv[1]) : 60.0;
    const Routine routines[] = {
        {"marksmall", false, [](Drawing& d) { d.ptcount = 0; marksmall(d); }},
        {"delsmall", false, [](Drawing& d) { delsmall(d); }},
        {"joincollinear", true, [](Drawing& d) { joincollinear(d); }},
        {"joinarcs", true, [](Drawing& d) { joinarcs(d); }},
        {"deleteduplicates", true, [](Drawing& d) { deleteduplicates(d); }},
        {"prepjoin (one cell)", true, [](Drawing& d) { prepjoin(d, 0.101); }},
        {"prepjoin (cells 1000)", false, prepjoincells},
    };
    std::printf("%-10s %-6s %-20s %10s %10s %10s\n", "elements", "kind", "routine", "seconds",
                "lines", "arcs");
    std::map<std::string, std::pair<int32_t, double>> last;  // per routine and kind
    for (const int32_t n : {1000, 10000, 100000}) {
        for (const bool dirty : {false, true}) {
            Drawing base;
            if (dirty) makedirty(base, n);
            else bench::makecontours(base, n);
            const char* kind = dirty ? "dirty" : "clean";
            for (const auto& r : routines) {
                const std::string key = std::string(r.name) + kind;
                if (r.quadratic && last.count(key)) {
                    const auto [m, t] = last[key];
                    const double f = static_cast<double>(n) / m;
                    const double estimate = t * f * f;
                    if (estimate > cap) {
                        std::printf("%-10d %-6s %-20s   skipped (estimate %.0f s)\n", n, kind,
                                    r.name, estimate);
                        continue;
                    }
                }
                Drawing d = base;
                const auto t0 = std::chrono::steady_clock::now();
                r.run(d);
                const double s =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                last[key] = {n, s};
                std::printf("%-10d %-6s %-20s %10.3f %10d %10d\n", n, kind, r.name, s,
                            d.linecount, d.arccount);
                std::fflush(stdout);
            }
        }
    }
    return 0;
}

// Times the junction analysis, the junction and open-end searches and gap
// closing on generated drawings of 1,000, 10,000 and 100,000 elements.
// bench_checks [LIMIT]: a run whose time, projected from the size before
// with the square of the size ratio, would exceed LIMIT seconds (default
// 120) is skipped and its projection printed instead.
#include "drawings.h"

#include "prepare/junctions.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace trellane;

namespace {

double seconds(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Routine {
    std::string name;
    // Runs on a prepared drawing and returns a figure of what it found.
    std::function<long(Drawing&)> run;
    double gap;  // > 0: every tenth contour is left open by this gap
};

}  // namespace

int main(int argc, char** argv)
{
    const double limit = argc > 1 ? std::atof(argv[1]) : 120.0;
    const std::vector<int32_t> sizes = {1000, 10000, 100000};
    const std::vector<Routine> routines = {
        {"schnittanalyse", [](Drawing& d) {
             int16_t flag = 0;
             schnittanalyse(d, flag);
             return static_cast<long>(d.linecount + d.arccount);
         }, 0},
        {"findjunctions", [](Drawing& d) {
             findjunctions(d);
             return static_cast<long>(d.junctcount);
         }, 0},
        {"findopenends", [](Drawing& d) {
             d.ptcount = 0;
             findopenends(d);
             return static_cast<long>(d.ptcount);
         }, 0.05},
        {"closegaps", [](Drawing& d) {
             closegaps(d, 0.1);
             d.ptcount = 0;
             findopenends(d);  // what is left open
             return static_cast<long>(d.ptcount);
         }, 0.05},
    };
    std::printf("%-16s %9s %12s %10s\n", "routine", "elements", "seconds", "found");
    for (const auto& r : routines) {
        double last = 0;
        int32_t lastsize = 0;
        for (const int32_t n : sizes) {
            if (lastsize > 0) {
                const double ratio = static_cast<double>(n) / lastsize;
                const double projected = last * ratio * ratio;
                if (projected > limit) {
                    std::printf("%-16s %9d %12s %10s  (projected %.0f s, over the %.0f s limit)\n",
                                r.name.c_str(), n, "skipped", "-", projected, limit);
                    std::fflush(stdout);
                    last = projected;
                    lastsize = n;
                    continue;
                }
            }
            Drawing d;
            bench::makecontours(d, n, r.gap, r.gap > 0 ? 10 : 0);
            long found = 0;
            const double t = seconds([&] { found = r.run(d); });
            std::printf("%-16s %9d %12.4f %10ld\n", r.name.c_str(), n, t, found);
            std::fflush(stdout);
            last = t;
            lastsize = n;
        }
    }
    return 0;
}

// Times the corner scan on generated drawings of 1,000, 5,000 (the largest
// the main window scans without asking) and 20,000 elements, once with every
// element in one contour (as after a load, before any chaining) and once
// with the generated contour numbers.
#include "drawings.h"

#include "prepare/corners.h"

#include <chrono>
#include <cstdio>

using namespace trellane;

int main()
{
    for (const int32_t n : {1000, 5000, 20000}) {
        for (const bool onecontour : {true, false}) {
            Drawing d;
            bench::makecontours(d, n);
            if (onecontour) {
                for (int32_t i = 0; i < d.linecount; ++i) d.linecontour[i] = 0;
                for (int32_t i = 0; i < d.arccount; ++i) d.arccontour[i] = 0;
            }
            const auto t0 = std::chrono::steady_clock::now();
            scancorners(d);
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::printf("corners %7d elements %-16s %8d points %8.3f s\n", n,
                        onecontour ? "one contour" : "own contours", d.ptcount, s);
        }
    }
    return 0;
}

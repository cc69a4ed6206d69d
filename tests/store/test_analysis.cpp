// The figures of the analysis dialog.
#include "store/store.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace trellane;
using fixture::addarc;
using fixture::addline;

TEST(Analyse, FiguresAndTheLengthVerdict)
{
    // What the minima hold when there is no element of the kind; the maximum radius holds minus
    // infinity then.
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double pi = 3.14159265358979;
    struct Case {
        const char* name;
        std::function<void(Drawing&)> build;
        bool lines, arcs;
        double minradius, maxradius, minarc, minline;
        bool shortfound;
    };
    // Lengths are compared after rounding to four decimals. An arc of 5 degrees with radius 1 is
    // 0.08727 long, is reported as 0.0873 and counts as short.
    const std::vector<Case> cases{
        {"nothing", [](Drawing&) {}, false, false, inf, -inf, inf, inf, false},
        {"lines only, the smallest rounds up to the minimum",
         [](Drawing& d) {
             addline(d, 0, 0, 10, 0);
             // 0.09996 rounds to 0.1, which is not below the minimum.
             addline(d, 20, 0, 20.09996, 0);
         },
         true, false, inf, -inf, inf, 0.1, false},
        {"lines only, the smallest stays below",
         [](Drawing& d) {
             // 0.09994 rounds to 0.0999 and so counts as short, though it differs from the case
             // above by only 0.00002.
             addline(d, 0, 0, 10, 0);
             addline(d, 20, 0, 20.09994, 0);
         },
         true, false, inf, -inf, inf, 0.0999, true},
        {"lines longer than a million",
         [](Drawing& d) { addline(d, 0, 0, 3e6, 0); }, true, false, inf, -inf, inf, 3e6, false},
        {"arcs: radii, and a full circle shorter than a quarter",
         [](Drawing& d) {
             // This quarter is about 3.3355 long. The circle below, with equal start and end
             // angles, counts as 360 degrees and not 0, and its 3.1416 is the smaller one.
             addarc(d, 0, 0, 2.123456, 0, 90);
             addarc(d, 10, 0, 0.5, 45, 45);
             addline(d, 0, 0, 1, 0);
         },
         true, true, 0.5, 2.1235, std::round(pi * 1e4) / 1e4, 1, false},  // the full circle, 2 pi r
        {"a short arc", [](Drawing& d) { addarc(d, 0, 0, 1, 0, 5); }, false, true, 1, 1, 0.0873, inf, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        c.build(d);
        const Analysis a = analyse(d);
        EXPECT_EQ(a.lines, c.lines);
        EXPECT_EQ(a.arcs, c.arcs);
        EXPECT_DOUBLE_EQ(a.minradius, c.minradius);
        EXPECT_DOUBLE_EQ(a.maxradius, c.maxradius);
        EXPECT_DOUBLE_EQ(a.minarc, c.minarc);
        EXPECT_DOUBLE_EQ(a.minline, c.minline);
        EXPECT_EQ(a.shortfound, c.shortfound);
    }
}

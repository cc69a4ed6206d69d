// The corner scans give exactly what the plain scans of every partner give:
// the same corner points in the same order, progress texts, events and
// cancels, on random edge drawings whose ends touch and nearly touch.
#include "literal_corners.h"

#include "edgedrawings.h"
#include "samerun.h"

#include "prepare/corners.h"

#include <gtest/gtest.h>

#include <string>

using namespace trellane;

namespace {

void fast(Drawing& d) { scancorners(d); }

void plain(Drawing& d) { literal::cornerscans(d); }

// Without a cancel, then with one at a random event; returns the corners.
int bothways(edge::Maker& m, const Drawing& d, const std::string& name)
{
    same::bothways([&m](int n) { return m.pick(n); }, d, {0, formmain}, fast, plain, name);
    Drawing after = d;
    fast(after);
    return after.ptcount;
}

TEST(CornersSame, SmallRandomDrawings)
{
    int corners = 0;
    for (uint64_t seed = 1; seed <= 2500; ++seed) {
        edge::Maker m(seed);
        Drawing d;
        m.small(d, m.chance(50) ? 30 : 70);
        if (m.chance(30)) {
            // One contour for all, as after a load.
            for (int32_t i = 0; i < d.linecount; ++i) d.linecontour[i] = 0;
            for (int32_t i = 0; i < d.arccount; ++i) d.arccontour[i] = 0;
        }
        corners += bothways(m, d, "seed " + std::to_string(seed));
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(corners, 5000);
}

TEST(CornersSame, LargerDrawings)
{
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        edge::Maker m(3000 + seed);
        Drawing d;
        m.drawing(d, 1000 + m.pick(1000), 12, 0, 40);
        bothways(m, d, "large seed " + std::to_string(seed));
        if (HasFatalFailure()) return;
    }
}

// A point list that fills up: the scan that finds a corner then ends, and
// each later scan ends at its first corner.
TEST(CornersSame, FullPointList)
{
    edge::Maker m(42);
    Drawing d;
    m.drawing(d, 300, 3, 0, 40);
    for (const int32_t room : {0, 1, 3, 40}) {
        Drawing full = d;
        full.ptcount = maxpoints - room;
        same::compare(full, formmain, 0, fast, plain, "room " + std::to_string(room));
        if (HasFatalFailure()) return;
    }
}

}  // namespace

// The merges of collinear lines and of arcs of one circle give exactly what
// the plain scans give: the same store, events and cancels, on random edge
// drawings full of lines that run on and arcs that continue each other.
#include "literal_small.h"

#include "edgedrawings.h"
#include "samerun.h"
#include "testutil.h"

#include "prepare/cleanup.h"

#include <gtest/gtest.h>

#include <string>

using namespace trellane;

namespace {

struct Routine {
    const char* name;
    void (*fast)(Drawing&);
    void (*plain)(Drawing&);
};

const Routine routines[] = {
    {"joincollinear", joincollinear, literal::joincollinear},
    {"joinarcs", joinarcs, literal::joinarcs},
};

// Both merges without a cancel, then with one at a random event; returns the
// elements the two merged away.
int bothways(edge::Maker& m, const Drawing& d, const std::string& name)
{
    int merged = 0;
    for (const Routine& r : routines) {
        same::bothways([&m](int n) { return m.pick(n); }, d, {0, formcorrect}, r.fast, r.plain, name + " " + r.name);
        if (::testing::Test::HasFatalFailure()) return merged;
        Drawing after = d;
        r.fast(after);
        merged += d.linecount + d.arccount - after.linecount - after.arccount;
    }
    return merged;
}

TEST(SmallSame, SmallRandomDrawings)
{
    int merged = 0;
    for (uint64_t seed = 1; seed <= 2500; ++seed) {
        edge::Maker m(seed);
        Drawing d;
        m.small(d, m.chance(50) ? 15 : 70);
        if (m.chance(3) && d.linecount > 1) d.elemorder[0] = d.elemorder[1];  // an order with a repeat
        merged += bothways(m, d, "seed " + std::to_string(seed));
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(merged, 3000);
}

// Hundreds of elements: events beyond the first hundred, merges far into the
// store, many scans of the arc merge.
TEST(SmallSame, LargerDrawings)
{
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        edge::Maker m(9000 + seed);
        Drawing d;
        m.drawing(d, 1200 + m.pick(1200), 12, 0, seed % 2 == 0 ? 15 : 60);
        bothways(m, d, "large seed " + std::to_string(seed));
        if (HasFatalFailure()) return;
    }
}

// An arc that closes its circle gets the start 0, and an earlier arc ending
// at 360 now continues it: the merge takes that earlier arc next.
TEST(SmallSame, ClosingArcGivesAnEarlierArcAPartner)
{
    Drawing d;
    fixture::addarc(d, 0, 0, 2, 200, 360);
    fixture::addarc(d, 0, 0, 2, 0.5, 180);
    fixture::addarc(d, 0, 0, 2, 180, 0.5);
    fixture::addarc(d, 5, 5, 1, 0, 90);
    same::compare(d, 0, 0, joinarcs, literal::joinarcs, "closing");
    Drawing after = d;
    joinarcs(after);
    ASSERT_EQ(after.arccount, 2);
    EXPECT_EQ(after.arca1[0], 0);
    EXPECT_EQ(after.arca2[0], 360);
}

}  // namespace

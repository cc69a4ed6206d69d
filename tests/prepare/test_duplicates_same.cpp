// Duplicate deletion gives exactly what the plain scan of every later element
// gives: the same store, counter texts, events and cancels, on random edge
// drawings full of repeated lines and arcs.
#include "literal_duplicates.h"

#include "edgedrawings.h"
#include "samerun.h"

#include "prepare/cleanup.h"

#include <gtest/gtest.h>

#include <string>

using namespace trellane;

namespace {

void fast(Drawing& d) { deleteduplicates(d); }
void plain(Drawing& d) { literal::deleteduplicates(d); }

void bothways(edge::Maker& m, const Drawing& d, const std::string& name)
{
    same::bothways([&m](int n) { return m.pick(n); }, d, {0, formcorrect, formconvert}, fast, plain, name);
}

TEST(DuplicatesSame, SmallRandomDrawings)
{
    int deleted = 0;
    for (uint64_t seed = 1; seed <= 2500; ++seed) {
        edge::Maker m(seed);
        Drawing d;
        m.small(d, 30);
        if (m.chance(3) && d.linecount > 1) d.elemorder[0] = d.elemorder[1];  // an order with a repeat
        Drawing after = d;
        deleteduplicates(after);
        deleted += d.linecount + d.arccount - after.linecount - after.arccount;
        bothways(m, d, "seed " + std::to_string(seed));
        if (HasFatalFailure()) return;
    }
    // The drawings must give the deletion plenty to do.
    EXPECT_GT(deleted, 3000);
}

// Thousands of elements: events beyond the first hundred, scans that start
// again far into the store, many deletions.
TEST(DuplicatesSame, LargerDrawings)
{
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        edge::Maker m(7000 + seed);
        Drawing d;
        m.drawing(d, 1500 + m.pick(1500), 12, 0, 30);
        bothways(m, d, "large seed " + std::to_string(seed));
        if (HasFatalFailure()) return;
    }
}

}  // namespace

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

// Without a cancel, then with one at a random event of the run.
void bothways(edge::Maker& m, const Drawing& d, const std::string& name)
{
    for (const int16_t form : {int16_t{0}, int16_t{formcorrect}, int16_t{formconvert}}) {
        const std::string where = name + " form " + std::to_string(form);
        const int events = same::compare(d, form, 0, fast, plain, where);
        if (::testing::Test::HasFatalFailure()) return;
        if (events > 0) {
            const int at = 1 + m.pick(events);
            same::compare(d, form, at, fast, plain, where + " cancel at " + std::to_string(at));
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

TEST(DuplicatesSame, SmallRandomDrawings)
{
    int deleted = 0;
    for (uint64_t seed = 1; seed <= 2500; ++seed) {
        edge::Maker m(seed);
        Drawing d;
        const double base = m.chance(5) ? (m.chance(50) ? 1e9 : -3e5) : 0;
        m.drawing(d, 1 + m.pick(40), 1 + m.pick(4), base, 30);
        if (m.chance(20)) m.oddities(d);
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

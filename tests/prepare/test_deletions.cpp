// Deleting many lines or arcs at once leaves the store exactly as single
// deletions one after the other do, slots behind the counts included.
#include "prepare/deletions.h"

#include "samerun.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace trellane;

namespace {

TEST(Deletions, ManyAtOnceEqualOneAfterTheOther)
{
    std::mt19937 rng(11);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    // Element orders: shuffled (every element once), with a repeat, with a
    // reference that is missing, and sizes around the slots' growth steps.
    for (int trial = 0; trial < 300; ++trial) {
        Drawing d;
        const int lines = trial % 50 == 0 ? 1023 + pick(3) : 1 + pick(40);
        const int arcs = pick(30);
        for (int i = 0; i < lines; ++i) fixture::addline(d, pick(9), pick(9), pick(9), 0.5 * pick(9));
        for (int i = 0; i < arcs; ++i) fixture::addarc(d, pick(9), pick(9), 1 + pick(3), 10 * pick(36), 10 * pick(36));
        for (int i = 0; i < lines; ++i) d.linecontour[i] = pick(7);
        for (int i = 0; i < arcs; ++i) d.arccontour[i] = pick(7);
        const int n = lines + arcs;
        for (int p = n - 1; p > 0; --p) std::swap(d.elemorder[p], d.elemorder[pick(p + 1)]);
        const int broken = trial % 7;
        if (broken == 1 && n > 1) d.elemorder[pick(n)] = d.elemorder[pick(n)];
        if (broken == 2) d.elemorder[pick(n)] = arcref + 777;
        if (trial % 5 == 0) d.linex1[lines] = 42.5;  // a stale value behind the count
        for (const bool onlines : {true, false}) {
            const int count = onlines ? lines : arcs;
            if (count == 0) continue;
            std::vector<int32_t> all(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) all[static_cast<std::size_t>(i)] = i;
            std::shuffle(all.begin(), all.end(), rng);
            all.resize(static_cast<std::size_t>(pick(count + 1)));
            Drawing one = d, many = d;
            Ranks ranks(count);
            for (const int32_t id : all) {
                if (onlines) {
                    deleteline(one, ranks.position(id));
                } else {
                    deletearc(one, ranks.position(id));
                }
                ranks.remove(id);
            }
            if (onlines) {
                deletelines(many, all);
            } else {
                deletearcs(many, all);
            }
            same::expectdrawing(many, one, "trial " + std::to_string(trial) + (onlines ? " lines" : " arcs"));
            if (HasFatalFailure()) return;
        }
    }
}

TEST(Deletions, RanksCountTheEntriesLeftBefore)
{
    Ranks r(6);
    EXPECT_EQ(r.position(4), 4);
    r.remove(1);
    r.remove(3);
    r.remove(3);  // once only
    EXPECT_FALSE(r.alive(3));
    EXPECT_TRUE(r.alive(4));
    EXPECT_EQ(r.position(0), 0);
    EXPECT_EQ(r.position(2), 1);
    EXPECT_EQ(r.position(5), 3);
}

}  // namespace

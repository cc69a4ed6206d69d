// The join step of the correction run: duplicates, compaction, chaining and
// the two joining passes, with the progress labels of the correction dialog.
#include "prepare/cleanup.h"

#include "fakeport.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace trellane;
using fixture::addline;

namespace {

using Line = std::array<double, 4>;

// Returns the lines in store order, each from its first to its second end, so comparing the result
// with a wanted list checks index order and direction as well as coordinates.
std::vector<Line> linesof(const Drawing& d)
{
    std::vector<Line> out;
    for (int32_t k = 0; k < d.linecount; ++k)
        out.push_back({d.linex1[k], d.liney1[k], d.linex2[k], d.liney2[k]});
    return out;
}

void fill(Drawing& d, const std::vector<Line>& lines)
{
    for (const auto& l : lines) addline(d, l[0], l[1], l[2], l[3]);
}

// The x intervals of lines on y = 0, merged where they touch.
std::vector<std::pair<double, double>> covered(const Drawing& d)
{
    std::vector<std::pair<double, double>> iv;
    for (int32_t k = 0; k < d.linecount; ++k)
        iv.push_back({std::min(d.linex1[k], d.linex2[k]), std::max(d.linex1[k], d.linex2[k])});
    std::sort(iv.begin(), iv.end());
    std::vector<std::pair<double, double>> out;
    for (const auto& p : iv) {
        // The 1e-9 absorbs rounding in ends such as 10 + 0.02 * k. Taking the larger right end
        // matters when an interval lies inside the previous one: [0, 5] followed by [1, 2] stays
        // [0, 5].
        if (!out.empty() && p.first <= out.back().second + 1e-9)
            out.back().second = std::max(out.back().second, p.second);
        else
            out.push_back(p);
    }
    return out;
}

}  // namespace

TEST(PrepJoin, DuplicatesDropTheEarlierCopy)
{
    struct Case {
        const char* name;
        std::vector<Line> lines;
        std::vector<Line> left;
    };
    // The survivor keeps its own coordinates and direction: of 0..5 and 0.00005..5 the second
    // remains, still starting at 0.00005. A y difference of exactly 0.0001 is already too much for
    // a duplicate, so both lines stay and the second is turned to start at (5, 0). Four zeros are
    // also the mark of a dropped line, so a real zero line at the origin goes too, while one at
    // (4, 4) stays.
    const Case cases[] = {
        {"identical within 0.0001", {{0, 0, 5, 0}, {0.00005, 0, 5, 0}}, {{0.00005, 0, 5, 0}}},
        {"reversed", {{0, 0, 5, 0}, {5, 0, 0.00005, 0}}, {{5, 0, 0.00005, 0}}},
        {"0.0001 apart stays (turned by the chaining)", {{0, 0, 5, 0}, {0, 0.0001, 5, 0}}, {{0, 0, 5, 0}, {5, 0, 0, 0.0001}}},
        {"zero line at the origin dropped", {{0, 0, 0, 0}, {3, 3, 8, 3}}, {{3, 3, 8, 3}}},
        {"zero line elsewhere stays", {{4, 4, 4, 4}}, {{4, 4, 4, 4}}},
        {"single line", {{1, 2, 3, 4}}, {{1, 2, 3, 4}}},
        {"no line", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        fill(d, c.lines);
        prepjoin(d, 0.101);
        EXPECT_EQ(linesof(d), c.left);
    }
}

TEST(PrepJoin, JoinRules)
{
    struct Case {
        const char* name;
        std::vector<Line> lines;
        std::vector<Line> left;
        int counted;  // rise of Label17
    };
    // Two long lines join across a gap of 0.0011 or 0.0999 but not of 0.0005 or 0.1, while a short
    // line can join a neighbour it touches exactly. The row for 0.1 puts the first end at 0
    // because 0.1 - 0 is exact in doubles; 4.1 - 4 comes out slightly below 0.1 and would fall on
    // the other side of the limit. At the corner the first line grows from 25 to 25.05 and two
    // lines remain, so the counter rises by one although no line is removed.
    const Case cases[] = {
        {"long lines meeting exactly", {{0, 0, 4, 0}, {4, 0, 8, 0}}, {{0, 0, 4, 0}, {4, 0, 8, 0}}, 0},
        {"short then long: joined in pass 2", {{0, 0, 0.05, 0}, {0.05, 0, 5, 0}}, {{0, 0, 5, 0}}, 1},
        {"long then short across 0.05", {{0, 0, 5, 0}, {5.05, 0, 5.09, 0}}, {{0, 0, 5.09, 0}}, 1},
        {"two short lines touching", {{0, 0, 0.05, 0}, {0.05, 0, 0.05, 0.05}}, {{0, 0, 0.05, 0.05}}, 1},
        {"long lines 0.05 apart", {{0, 0, 4, 0}, {4.05, 0, 8, 0}}, {{0, 0, 8, 0}}, 1},
        {"long lines 0.0011 apart", {{0, 0, 4, 0}, {4.0011, 0, 8, 0}}, {{0, 0, 8, 0}}, 1},
        {"long lines 0.0005 apart", {{0, 0, 4, 0}, {4.0005, 0, 8, 0}}, {{0, 0, 4, 0}, {4.0005, 0, 8, 0}}, 0},
        {"long lines 0.0999 apart", {{-4, 0, 0, 0}, {0.0999, 0, 4, 0}}, {{-4, 0, 4, 0}}, 1},
        {"long lines exactly 0.1 apart", {{-4, 0, 0, 0}, {0.1, 0, 4, 0}}, {{-4, 0, 0, 0}, {0.1, 0, 4, 0}}, 0},
        // A real gap at a corner is closed instead of cutting the corner.
        {"corner across a gap", {{22, 0, 25, 0}, {25.05, 0, 25.05, 4}}, {{22, 0, 25.05, 0}, {25.05, 0, 25.05, 4}}, 1},
        // A short line running back over its neighbour is not folded in.
        {"short line running back", {{0, 0, 0.08, 0}, {0.08, 0, 0.03, 0}}, {{0, 0, 0.08, 0}, {0.08, 0, 0.03, 0}}, 0},
        {"short spike back along a long line", {{0, 0, 5, 0}, {5, 0, 4.95, 0}}, {{0, 0, 5, 0}, {5, 0, 4.95, 0}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        fixture::RecordingPort port;
        d.ui = &port;
        d.progressform = formcorrect;
        fill(d, c.lines);
        prepjoin(d, 0.101);
        const auto got = linesof(d);
        ASSERT_EQ(got.size(), c.left.size());
        for (std::size_t k = 0; k < got.size(); ++k)
            for (int v = 0; v < 4; ++v) EXPECT_NEAR(got[k][v], c.left[k][v], 1e-12) << "line " << k;
        EXPECT_EQ(leadnum(port.text(formcorrect, "Label17")), c.counted);
    }
}

// How many lines prepjoin leaves is not checked, just that together they still cover 10.00 to
// 10.10 without a hole. There are 5! = 120 orders times 2^5 = 32 direction patterns, which gives
// the 3840 cases counted at the end.
TEST(PrepJoin, FiveShortSegmentsInEveryOrderAndDirectionLoseNothing)
{
    // Has to start sorted: next_permutation returns false when it wraps round to the sorted order,
    // so any other start would skip the orders before it.
    std::array<int, 5> order{0, 1, 2, 3, 4};
    int cases = 0;
    do {
        for (int dirs = 0; dirs < 32; ++dirs) {
            SCOPED_TRACE(testing::Message() << "order " << order[0] << order[1] << order[2]
                                            << order[3] << order[4] << " directions " << dirs);
            Drawing d;
            for (int k = 0; k < 5; ++k) {
                const double a = 10 + 0.02 * order[k], b = 10 + 0.02 * (order[k] + 1);
                // Bit k turns the k-th line added, not the k-th piece along the axis. With
                // order[0] = 2 and dirs = 1 the first line runs from 10.06 back to 10.04.
                if ((dirs >> k) & 1) addline(d, b, 0, a, 0);
                else addline(d, a, 0, b, 0);
            }
            prepjoin(d, 0.101);
            const auto iv = covered(d);
            ASSERT_EQ(iv.size(), 1u);
            EXPECT_NEAR(iv[0].first, 10.00, 1e-9);
            EXPECT_NEAR(iv[0].second, 10.10, 1e-9);
            // The collinear merge then makes one line of the touching pieces.
            joincollinear(d);
            ASSERT_EQ(d.linecount, 1);
            EXPECT_NEAR(std::min(d.linex1[0], d.linex2[0]), 10.00, 1e-9);
            EXPECT_NEAR(std::max(d.linex1[0], d.linex2[0]), 10.10, 1e-9);
            ++cases;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(cases, 3840);
}

TEST(PrepJoin, FiveShortSegmentsHeadToTailBecomeOneLine)
{
    Drawing d;
    for (int k = 0; k < 5; ++k) addline(d, 10 + 0.02 * k, 0, 10 + 0.02 * (k + 1), 0);
    prepjoin(d, 0.101);
    ASSERT_EQ(d.linecount, 1);
    EXPECT_EQ(d.linex1[0], 10);
    EXPECT_NEAR(d.linex2[0], 10.10, 1e-12);
}

TEST(PrepJoin, MiddleStartOfAChainKeepsBothHalves)
{
    // Order 2, 1, 3, 0, 4: the chain starts in the middle.
    Drawing d;
    for (int k : {2, 1, 3, 0, 4}) addline(d, 10 + 0.02 * k, 0, 10 + 0.02 * (k + 1), 0);
    prepjoin(d, 0.101);
    const auto iv = covered(d);
    ASSERT_EQ(iv.size(), 1u);
    EXPECT_NEAR(iv[0].first, 10.00, 1e-9);
    EXPECT_NEAR(iv[0].second, 10.10, 1e-9);
}

TEST(PrepJoin, ChainingTakesTheLowestTouchingLine)
{
    // Three lines meet at (1, 0): line 2, not line 3, comes to follow line 0;
    // then line 3 touches the start of line 2, which is turned round.
    Drawing d;
    fill(d, {{0, 0, 1, 0}, {5, 5, 6, 5}, {1, 0, 1, 1}, {1, 0, 2, 0}});
    prepjoin(d, 0.101);
    // These long lines meet exactly, which the joining passes leave alone, so the order seen here
    // is the work of the chaining. The unrelated line at (5, 5) moves from index 1 to the end as
    // the touching lines are brought forward.
    const std::vector<Line> want{{0, 0, 1, 0}, {1, 1, 1, 0}, {1, 0, 2, 0}, {5, 5, 6, 5}};
    EXPECT_EQ(linesof(d), want);
}

TEST(PrepJoin, ChainingTurnsLinesHeadToTail)
{
    struct Case {
        const char* name;
        std::vector<Line> lines;
        std::vector<Line> left;
    };
    // In the second row both lines start at (0, 0), so the first is turned to end there; in the
    // third the second line has to be turned as well. In the last row the start stays at 1.0001:
    // chaining reorders and turns lines but does not move their ends together.
    const Case cases[] = {
        {"next line reversed", {{0, 0, 1, 0}, {2, 0, 1, 0}}, {{0, 0, 1, 0}, {1, 0, 2, 0}}},
        {"touching the start: this line reversed", {{0, 0, 1, 0}, {0, 0, 0, 1}}, {{1, 0, 0, 0}, {0, 0, 0, 1}}},
        {"end on the start: both reversed", {{0, 0, 1, 0}, {0, 1, 0, 0}}, {{1, 0, 0, 0}, {0, 0, 0, 1}}},
        {"later line brought forward", {{0, 0, 1, 0}, {7, 7, 8, 8}, {1, 0, 1, 1}}, {{0, 0, 1, 0}, {1, 0, 1, 1}, {7, 7, 8, 8}}},
        {"on the 0.0001 bound still touches", {{0, 0, 1, 0}, {7, 7, 8, 8}, {1.0001, 0, 1, 1}}, {{0, 0, 1, 0}, {1.0001, 0, 1, 1}, {7, 7, 8, 8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        fill(d, c.lines);
        prepjoin(d, 0.101);
        EXPECT_EQ(linesof(d), c.left);
    }
}

TEST(PrepJoin, ProgressLabels)
{
    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    d.progressform = formcorrect;
    // The counter goes on from the number already in the label, so the one dropped duplicate gives
    // " 11" and not " 1".
    port.texts[{formcorrect, "Label17"}] = " 10";
    // 250 separate long lines and one duplicate pair.
    for (int k = 0; k < 250; ++k) addline(d, 3.0 * k, 0, 3.0 * k + 1, 0);
    addline(d, 0, 0, 1, 0);
    prepjoin(d, 0.101);
    EXPECT_EQ(d.linecount, 250);
    EXPECT_EQ(port.textsof(formcorrect, "Label17"), std::vector<std::string>{" 11"});
    EXPECT_EQ(port.textsof(formcorrect, "Label18"), std::vector<std::string>{"Erstelle Elemente:"});
    // Chaining, then the two passes, each from 0 in steps of 100.
    const std::vector<std::string> idx{" 0", " 100", " 200", " 0", " 100", " 200", " 0", " 100", " 200"};
    EXPECT_EQ(port.textsof(formcorrect, "Label19"), idx);
    // Events: duplicate step at 0, chaining at 0, after chaining, each pass at 0.
    EXPECT_EQ(port.eventcount, 5);
}

TEST(PrepJoin, QuietOutsideTheCorrectionRun)
{
    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    fill(d, {{0, 0, 1, 0}, {0, 0, 1, 0}, {1, 0, 1.05, 0}});
    prepjoin(d, 0.101);
    EXPECT_TRUE(port.calls.empty());
    // The work is the same without the labels: one of the two copies goes, then the 0.05 line is
    // joined to the long one that is left.
    EXPECT_EQ(d.linecount, 1);
}

TEST(PrepJoin, CancelDuringDuplicatesLeavesMarkedLinesZeroed)
{
    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    d.progressform = formcorrect;
    addline(d, 1, 1, 2, 1);
    for (int k = 1; k < 1001; ++k) addline(d, 3.0 * k, 5, 3.0 * k + 1, 5);
    addline(d, 1, 1, 2, 1);  // repeats line 0
    port.onevents = [&] { if (port.eventcount == 2) d.cancelflag = 1; };  // at d = 1000
    prepjoin(d, 0.101);
    EXPECT_EQ(d.linecount, 1002);
    EXPECT_EQ(linesof(d)[0], (Line{0, 0, 0, 0}));
}

TEST(PrepJoin, CancelWhenTheCounterReaches500)
{
    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    d.progressform = formcorrect;
    port.texts[{formcorrect, "Label17"}] = " 499";
    fill(d, {{0, 0, 0.05, 0}, {0.05, 0, 0.09, 0}, {0.09, 0, 0.1, 0}});
    std::size_t callsatcancel = 0;
    // The hook looks at the label and not at an event number, since it has to stop right after the
    // first join has raised the counter from 499.
    port.onevents = [&] {
        if (port.text(formcorrect, "Label17") == " 500") {
            d.cancelflag = 1;
            callsatcancel = port.calls.size();
        }
    };
    prepjoin(d, 0.101);
    EXPECT_EQ(port.text(formcorrect, "Label17"), " 500");
    EXPECT_EQ(port.calls.size(), callsatcancel);  // returned at once
    // The joined line replaced both: nothing doubled.
    EXPECT_EQ(linesof(d), (std::vector<Line>{{0, 0, 0.09, 0}, {0.09, 0, 0.1, 0}}));
}

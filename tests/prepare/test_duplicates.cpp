// Deletion of repeated lines and arcs, and its counter in the correction
// dialog.
#include "prepare/cleanup.h"

#include "fakeport.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace trellane;
using fixture::addarc;
using fixture::addline;

namespace {

using Line = std::array<double, 4>;
using Arc = std::array<double, 5>;

struct LineCase {
    const char* name;
    std::vector<Line> lines;
    std::vector<Line> left;  // expected afterwards, in order
};

void expectlines(const Drawing& d, const std::vector<Line>& left)
{
    // The fatal check leaves this helper on a wrong count, before the loop could index past the
    // end of the expected list.
    ASSERT_EQ(d.linecount, static_cast<int32_t>(left.size()));
    for (int32_t k = 0; k < d.linecount; ++k) {
        EXPECT_EQ(d.linex1[k], left[k][0]) << "line " << k;
        EXPECT_EQ(d.liney1[k], left[k][1]) << "line " << k;
        EXPECT_EQ(d.linex2[k], left[k][2]) << "line " << k;
        EXPECT_EQ(d.liney2[k], left[k][3]) << "line " << k;
        EXPECT_EQ(d.elemorder[k], k);
    }
}

}  // namespace

TEST(DeleteDuplicates, Lines)
{
    const Line a{1, 1, 3, 2};
    const Line b{5, 5, 6, 7};
    // Coordinates 0.0009 apart still count as equal, 0.001 apart no longer. The row for that bound
    // starts at x = 0 because 0.001 - 0 is exact, while 1.001 - 1 comes out slightly below 0.001
    // in doubles and would land on the wrong side.
    const LineCase cases[] = {
        {"identical: the later one goes", {a, b, a}, {a, b}},
        {"reversed", {a, {3, 2, 1, 1}}, {a}},
        {"three copies leave the first", {a, {3, 2, 1, 1}, a}, {a}},
        {"0.0009 off on every coordinate", {a, {1.0009, 1.0009, 3.0009, 2.0009}}, {a}},
        {"0.001 off stays", {{0, 1, 3, 2}, {0.001, 1, 3, 2}}, {{0, 1, 3, 2}, {0.001, 1, 3, 2}}},
        {"one shared end only", {a, {1, 1, 3, 3}}, {a, {1, 1, 3, 3}}},
        {"a single line", {a}, {a}},
        {"empty store", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        for (const auto& l : c.lines) addline(d, l[0], l[1], l[2], l[3]);
        deleteduplicates(d);
        expectlines(d, c.left);
    }
}

TEST(DeleteDuplicates, FarApartInTheStoreAndManyCopies)
{
    Drawing d;
    for (int k = 0; k < 60; ++k) {
        addline(d, k, 0, k, 1);
    }
    addline(d, 0, 1, 0, 0);          // repeats line 0, reversed, at the end
    for (int k = 0; k < 5; ++k) addline(d, 30, 0, 30, 1);  // five more copies of line 30
    deleteduplicates(d);
    ASSERT_EQ(d.linecount, 60);
    for (int k = 0; k < 60; ++k) EXPECT_EQ(d.linex1[k], k);
}

TEST(DeleteDuplicates, Arcs)
{
    struct Case {
        const char* name;
        std::vector<Arc> arcs;
        int32_t left;
    };
    const Arc q{2, 2, 1, 10, 100};
    // Swapping the two angles gives the other part of the circle, so unlike a reversed line such
    // an arc stays. In the row with the same ends both arcs run between (1, 0) and (0, 1) with
    // radius 1 and differ in the centre. The two full circles both start and end at (3, 2), so
    // comparing end points alone would merge them.
    const Case cases[] = {
        {"identical arcs", {q, q}, 1},
        {"four identical arcs", {q, q, q, q}, 1},
        {"radius 0.0009 larger", {q, {2, 2, 1.0009, 10, 100}}, 1},
        // Same chord end points, other circle through them.
        {"same ends, other radius", {{0, 0, 1, 0, 90}, {1, 1, 1, 180, 270}}, 2},
        {"the complementary arc", {q, {2, 2, 1, 100, 10}}, 2},
        {"identical full circles", {{2, 2, 1, 30, 30}, {2, 2, 1, 30, 30}}, 1},
        {"full circles with one start point", {{2, 2, 1, 0, 0}, {2.5, 2, 0.5, 0, 0}}, 2},
        {"one arc", {q}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        for (const auto& a : c.arcs) addarc(d, a[0], a[1], a[2], a[3], a[4]);
        deleteduplicates(d);
        ASSERT_EQ(d.arccount, c.left);
        EXPECT_EQ(d.arccx[0], c.arcs[0][0]);
        // In the row with the slightly larger copy this tells which arc stayed: radius 1, not
        // 1.0009.
        EXPECT_EQ(d.arcr[0], c.arcs[0][2]);
        for (int32_t k = 0; k < d.arccount; ++k) EXPECT_EQ(d.elemorder[k], arcref + k);
    }
}

TEST(DeleteDuplicates, CounterInLabel17RunsOn)
{
    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    d.progressform = formcorrect;
    // The count goes on from the text already in the label: 4, then 5 for the deleted line and 6
    // for the deleted arc.
    port.texts[{formcorrect, "Label17"}] = " 4";
    addline(d, 0, 0, 1, 0);
    addline(d, 1, 0, 0, 0);
    addarc(d, 0, 0, 1, 0, 90);
    addarc(d, 0, 0, 1, 0, 90);
    deleteduplicates(d);
    EXPECT_EQ(port.textsof(formcorrect, "Label17"), (std::vector<std::string>{" 5", " 6"}));
    EXPECT_EQ(d.linecount, 1);
    EXPECT_EQ(d.arccount, 1);
}

TEST(DeleteDuplicates, UnreadableCounterStartsFromZero)
{
    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    d.progressform = formcorrect;
    // There is no leading number to read, so the count is taken as 0 and the single deletion shows
    // 1.
    port.texts[{formcorrect, "Label17"}] = "Label17";
    addline(d, 0, 0, 1, 0);
    addline(d, 0, 0, 1, 0);
    deleteduplicates(d);
    EXPECT_EQ(port.text(formcorrect, "Label17"), " 1");
}

TEST(DeleteDuplicates, QuietOutsideTheCorrectionRun)
{
    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    d.progressform = formconvert;
    // Enough lines to pass indices 0, 100 and 200, with one line and one arc to delete, so both
    // progress events and counter texts would show up among the recorded calls.
    for (int k = 0; k < 250; ++k) addline(d, k, 0, k, 1);
    addline(d, 0, 0, 0, 1);
    addarc(d, 0, 0, 1, 0, 90);
    addarc(d, 0, 0, 1, 0, 90);
    deleteduplicates(d);
    EXPECT_TRUE(port.calls.empty());
    EXPECT_EQ(d.linecount, 250);
    EXPECT_EQ(d.arccount, 1);
}

TEST(DeleteDuplicates, EventsEvery100Lines)
{
    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    d.progressform = formcorrect;
    for (int k = 0; k < 250; ++k) addline(d, k, 0, k, 1);
    deleteduplicates(d);
    EXPECT_EQ(port.eventcount, 3);  // i = 0, 100, 200
}

TEST(DeleteDuplicates, CancelAtAProgressPointLeavesTheRest)
{
    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    d.progressform = formcorrect;
    port.onevents = [&] { d.cancelflag = 1; };
    addline(d, 0, 0, 1, 0);
    addline(d, 0, 0, 1, 0);
    addarc(d, 0, 0, 1, 0, 90);
    addarc(d, 0, 0, 1, 0, 90);
    deleteduplicates(d);
    EXPECT_EQ(d.linecount, 2);
    EXPECT_EQ(d.arccount, 2);
}

TEST(DeleteDuplicates, CancelEndsRightAfterAReversedDuplicate)
{
    // The duplicates sit at indices that are no progress points, so only the
    // test after a deletion can end the routine.
    struct Case {
        const char* name;
        Line second;
        int32_t lines, arcs;
    };
    const Case cases[] = {
        {"reversed copy: ends after deleting it", {3, 0, 2, 0}, 4, 2},
        {"same direction: goes on", {2, 0, 3, 0}, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        fixture::RecordingPort port;
        d.ui = &port;
        d.progressform = formcorrect;
        addline(d, 50, 50, 51, 50);
        addline(d, 2, 0, 3, 0);
        addline(d, c.second[0], c.second[1], c.second[2], c.second[3]);
        // This pair and the two arcs show whether the routine went on: if the cancel is noticed
        // all four stay, otherwise one of each pair goes.
        addline(d, 7, 0, 8, 0);
        addline(d, 7, 0, 8, 0);
        addarc(d, 0, 0, 1, 0, 90);
        addarc(d, 0, 0, 1, 0, 90);
        // The first event is the progress point at i = 0; cancel after it.
        port.onevents = [&] { if (port.eventcount == 2) d.cancelflag = 1; };
        deleteduplicates(d);
        EXPECT_EQ(d.linecount, c.lines);
        EXPECT_EQ(d.arccount, c.arcs);
        // Every count shown matches a line that is gone.
        EXPECT_EQ(leadnum(port.text(formcorrect, "Label17")), (5 - d.linecount) + (2 - d.arccount));
    }
}

// Marking and deletion of short elements, the collinear merge and the merge
// of arcs that continue each other.
#include "prepare/cleanup.h"

#include "fakeport.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace trellane;
using fixture::addarc;
using fixture::addline;

namespace {

// Arc 0 .. 57.29577951308231 degrees of radius 0.1: radius times sweep is
// exactly 0.1 in doubles.
constexpr double exactdeg = 57.29577951308231;

// The name is part of the data: an arc whose name contains "full" gets b as both of its angles,
// while another arc runs from 0 to b. Marking and deletion have separate columns because their
// limits differ slightly.
struct LengthCase {
    const char* name;
    bool arc;
    double a, b;  // line: x2 of (0,0)-(a,0); arc: radius a, end angle b (start 0)
    bool marked;
    bool deleted;
};

// A line of 0.099995 falls between the two limits: delsmall removes it, marksmall passes it over.
// A full circle is measured by its circumference, so radius 0.016 gives about 0.1005 and is long,
// while 0.0159 gives about 0.0999 and is short. Measured as a sweep of zero, both would count as
// short.
const LengthCase lengthcases[] = {
    {"line 0.09998 is short for both", false, 0.09998, 0, true, true},
    {"line 0.099995 is deleted but not marked", false, 0.099995, 0, false, true},
    {"line of exactly 0.1 stays unmarked", false, 0.1, 0, false, false},
    {"line 0.1001 is long", false, 0.1001, 0, false, false},
    {"arc of exactly 0.1 is deleted but not marked", true, 0.1, exactdeg, false, true},
    {"arc 0.09 is short for both", true, 0.09, exactdeg, true, true},
    {"arc 0.1001 is long", true, 0.1001, exactdeg, false, false},
    {"full circle of radius 0.02 is long", true, 0.02, 45, false, false},
    {"full circle of radius 0.016 is long", true, 0.016, 45, false, false},
    {"full circle of radius 0.0159 is short", true, 0.0159, 45, true, true},
};

}  // namespace

TEST(MarkSmall, ThresholdsAgainstDelSmall)
{
    for (const auto& c : lengthcases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        addline(d, 5, 5, 7, 5);  // a long neighbour, always kept
        if (c.arc) {
            // Equal angles make the full circle.
            const bool full = std::string(c.name).find("full") != std::string::npos;
            addarc(d, 1, 1, c.a, full ? c.b : 0, c.b);
        } else {
            addline(d, 0, 0, c.a, 0);
        }
        // Marking has to run first, since it needs the element still in the drawing. It adds a
        // point and removes nothing, so delsmall then meets both elements.
        marksmall(d);
        EXPECT_EQ(d.ptcount, c.marked ? 1 : 0);
        delsmall(d);
        const int32_t left = d.linecount + d.arccount;
        EXPECT_EQ(left, c.deleted ? 1 : 2);
        EXPECT_EQ(d.linex2[0], 7);
    }
}

TEST(MarkSmall, PointsAreMidpointsInElementOrder)
{
    Drawing d;
    addarc(d, 10, 10, 0.05, 0, 90);       // element 0: short quarter
    addline(d, 0, 0, 0.03, 0.04);         // element 1: short line (0.05)
    addline(d, 5, 5, 9, 5);               // long
    // Visit the line first.
    d.elemorder[0] = 0;
    d.elemorder[1] = arcref + 0;
    d.elemorder[2] = 1;
    marksmall(d);
    ASSERT_EQ(d.ptcount, 2);
    EXPECT_EQ(d.ptelem[0], 0);
    EXPECT_NEAR(d.ptx[0], 0.015, 1e-12);
    EXPECT_NEAR(d.pty[0], 0.02, 1e-12);
    EXPECT_EQ(d.ptelem[1], arcref);
    EXPECT_NEAR(d.ptx[1], 10 + 0.05 * std::cos(M_PI / 4), 1e-12);
    EXPECT_NEAR(d.pty[1], 10 + 0.05 * std::sin(M_PI / 4), 1e-12);
}

TEST(MarkSmall, WrappingArcTakesTheMiddleOfItsSweep)
{
    Drawing d;
    addarc(d, 0, 0, 0.02, 350, 10);  // 20 degrees across 0
    marksmall(d);
    ASSERT_EQ(d.ptcount, 1);
    // The plain mean of 350 and 10 is 180, which would put the point at -0.02 on the opposite side
    // of the circle. The middle of the 20 degree sweep is at 0 degrees, hence +0.02.
    EXPECT_NEAR(d.ptx[0], 0.02, 1e-9);
    EXPECT_NEAR(d.pty[0], 0, 1e-9);
}

TEST(MarkSmall, StopsWhenThePointListIsFull)
{
    Drawing d;
    for (int k = 0; k < 3; ++k) addline(d, k, 0, k + 0.01, 0);
    // Leaves one free slot for three short lines. The first takes it with its midpoint 0.005, and
    // the other two must be passed over without writing beyond the list.
    d.ptcount = maxpoints - 1;
    marksmall(d);
    EXPECT_EQ(d.ptcount, maxpoints);
    EXPECT_EQ(d.ptx[maxpoints - 1], 0.005);
}

TEST(DelSmall, KeepsOrderAndLeavesElementOrderAlone)
{
    Drawing d;
    addline(d, 0, 0, 1, 0);
    addline(d, 2, 0, 2.05, 0);
    addline(d, 3, 0, 4, 0);
    addarc(d, 0, 0, 0.01, 0, 90);
    addarc(d, 5, 5, 2, 30, 60);
    std::vector<int32_t> before;
    for (int k = 0; k < 5; ++k) before.push_back(d.elemorder[k]);
    delsmall(d);
    ASSERT_EQ(d.linecount, 2);
    EXPECT_EQ(d.linex1[0], 0);
    EXPECT_EQ(d.linex1[1], 3);
    ASSERT_EQ(d.arccount, 1);
    EXPECT_EQ(d.arccx[0], 5);
    EXPECT_EQ(d.arca1[0], 30);
    EXPECT_EQ(d.arca2[0], 60);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(d.elemorder[k], before[k]);
}

TEST(DelSmall, EventsEvery1000ElementsOfEachPass)
{
    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    for (int k = 0; k < 2001; ++k) addline(d, k, 0, k + 0.5, 0);
    for (int k = 0; k < 1000; ++k) addarc(d, k, 0, 1, 0, 90);
    delsmall(d);
    // 2001 lines give events at 0, 1000 and 2000; the arc pass counts afresh, and its 1000 arcs
    // give one at 0.
    EXPECT_EQ(port.eventcount, 3 + 1);
    EXPECT_EQ(d.linecount, 2001);
    EXPECT_EQ(d.arccount, 1000);
}

TEST(DelSmall, StopInLinePassChangesNothing)
{
    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    // The first event comes at the start of the line pass, before anything is removed, so both
    // short elements survive.
    port.onevents = [&] { d.cancelflag = 1; };
    addline(d, 0, 0, 0.01, 0);
    addarc(d, 0, 0, 0.001, 0, 90);
    delsmall(d);
    EXPECT_EQ(d.linecount, 1);
    EXPECT_EQ(d.arccount, 1);
}

TEST(DelSmall, StopInArcPassKeepsTheLineDeletions)
{
    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    // Odd k gives a short line of 0.01, so 500 of the 1001 go and 501 stay. The line pass has
    // events at 0 and 1000, which makes the third event the start of the arc pass, after the line
    // deletions have taken effect.
    for (int k = 0; k < 1001; ++k) addline(d, k, 0, k + (k % 2 ? 0.01 : 1), 0);
    addarc(d, 0, 0, 0.001, 0, 90);
    // Third event: the first of the arc pass.
    port.onevents = [&] { if (port.eventcount == 3) d.cancelflag = 1; };
    delsmall(d);
    EXPECT_EQ(port.eventcount, 3);
    EXPECT_EQ(d.linecount, 501);
    EXPECT_EQ(d.arccount, 1);
}

// --- joincollinear ----------------------------------------------------------

namespace {

struct Seg {
    double x1, y1, x2, y2;
};

void addseg(Drawing& d, const Seg& s, bool reversed)
{
    if (reversed) addline(d, s.x2, s.y2, s.x1, s.y1);
    else addline(d, s.x1, s.y1, s.x2, s.y2);
}

}  // namespace

TEST(JoinCollinear, ThreeLinesInAnyOrderAndDirectionBecomeOne)
{
    // The pieces lie on y = x / 2 with coordinates that are exact in binary, so the merged ends
    // can be compared without a tolerance. Six orders times eight direction patterns give the 48
    // cases.
    const Seg pieces[3] = {{0, 0, 1, 0.5}, {1, 0.5, 2, 1}, {2, 1, 3, 1.5}};
    std::array<int, 3> order{0, 1, 2};
    int cases = 0;
    do {
        for (int dirs = 0; dirs < 8; ++dirs) {
            SCOPED_TRACE(testing::Message() << "order " << order[0] << order[1] << order[2]
                                            << " directions " << dirs);
            Drawing d;
            for (int k = 0; k < 3; ++k) addseg(d, pieces[order[k]], (dirs >> k) & 1);
            joincollinear(d);
            ASSERT_EQ(d.linecount, 1);
            const double lo = std::min(d.linex1[0], d.linex2[0]);
            const double hi = std::max(d.linex1[0], d.linex2[0]);
            EXPECT_EQ(lo, 0);
            EXPECT_EQ(hi, 3);
            EXPECT_EQ(d.elemorder[0], 0);
            ++cases;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(cases, 48);
}

TEST(JoinCollinear, AngleLimitsWithAndWithoutAShortLine)
{
    struct Case {
        const char* name;
        double angle;    // of the second line, radians
        double second;   // its length
        bool merged;
    };
    // The rows bracket three limits: about 0.002 rad between long lines, about 0.08 rad when the
    // second line is short, and a length of about 0.1 that separates the two. At 0.05 rad a second
    // line of 0.0999 therefore merges and one of 0.1001 does not.
    const Case cases[] = {
        {"long pair at 0.0019 rad", 0.0019, 2, true},
        {"long pair at 0.0021 rad", 0.0021, 2, false},
        {"long pair at 0.05 rad", 0.05, 2, false},
        {"short second line at 0.05 rad", 0.05, 0.05, true},
        {"short second line at 0.079 rad", 0.079, 0.05, true},
        {"short second line at 0.081 rad", 0.081, 0.05, false},
        {"line just under 0.1 at 0.05 rad", 0.05, 0.0999, true},
        {"line of 0.1001 at 0.05 rad", 0.05, 0.1001, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        addline(d, 0, 0, 2, 0);
        addline(d, 2, 0, 2 + c.second * std::cos(c.angle), c.second * std::sin(c.angle));
        joincollinear(d);
        EXPECT_EQ(d.linecount, c.merged ? 1 : 2);
        if (c.merged) {
            EXPECT_EQ(d.linex1[0], 0);
            EXPECT_NEAR(d.linex2[0], 2 + c.second * std::cos(c.angle), 1e-12);
        }
    }
}

TEST(JoinCollinear, HairpinsAreNeverMerged)
{
    // The second line runs back over the first, so both lie on one straight line but point in
    // opposite directions. Merging them would shorten the result to 0..1 or 0..1.95; the wider
    // angle limit for short lines must not let the 0.05 case through either.
    for (double back : {1.0, 0.05}) {
        SCOPED_TRACE(back);
        Drawing d;
        addline(d, 0, 0, 2, 0);
        addline(d, 2, 0, 2 - back, 0);
        joincollinear(d);
        EXPECT_EQ(d.linecount, 2);
    }
}

TEST(JoinCollinear, EndsMustTouchWithin0001)
{
    for (const auto& [gap, merged] : {std::pair{0.0009, true}, std::pair{0.0011, false}}) {
        SCOPED_TRACE(gap);
        Drawing d;
        addline(d, 0, 0, 2, 0);
        addline(d, 2 + gap, 0, 4, 0);
        joincollinear(d);
        EXPECT_EQ(d.linecount, merged ? 1 : 2);
    }
}

TEST(JoinCollinear, LowerIndexSurvivesWithItsContourAndOrderIsRenumbered)
{
    Drawing d;
    addline(d, 10, 10, 11, 10);  // 0, unrelated
    addline(d, 1, 0, 2, 0);      // 1
    addline(d, 20, 20, 21, 20);  // 2, unrelated
    addline(d, 0, 0, 1, 0);      // 3, continues line 1 backwards
    for (int k = 0; k < 4; ++k) d.linecontour[k] = 7 + k;
    joincollinear(d);
    ASSERT_EQ(d.linecount, 3);
    // Line 1 was reversed to end at the common point: it now runs 2 -> 0.
    EXPECT_EQ(d.linex1[1], 2);
    EXPECT_EQ(d.linex2[1], 0);
    EXPECT_EQ(d.linecontour[1], 8);
    EXPECT_EQ(d.linex1[2], 20);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(d.elemorder[k], k);
}

TEST(JoinCollinear, EventsEvery100OfTheOuterIndexAndStop)
{
    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    for (int k = 0; k < 201; ++k) addline(d, 10.0 * k, 0, 10.0 * k + 1, 0);
    addline(d, 1, 0, 2, 0);  // would merge with line 0
    joincollinear(d);
    EXPECT_EQ(d.linecount, 201);
    const int withmerge = port.eventcount;
    // i = 0, again 0 after the merge, then 100; the merge took index 200 away.
    EXPECT_EQ(withmerge, 3);

    Drawing s;
    s.ui = &port;
    // Cancels at the first event, which comes before the pair is compared, so two lines that would
    // otherwise merge stay apart.
    port.onevents = [&] { s.cancelflag = 1; };
    addline(s, 0, 0, 1, 0);
    addline(s, 1, 0, 2, 0);
    joincollinear(s);
    EXPECT_EQ(s.linecount, 2);
}

// --- joinarcs -----------------------------------------------------------------

namespace {

struct ArcCase {
    const char* name;
    std::vector<std::array<double, 2>> arcs;    // angles of arcs of one circle
    std::vector<std::array<double, 2>> expect;  // the arcs afterwards
};

}  // namespace

TEST(JoinArcs, MergesInIndexOrder)
{
    // An arc grows at its end, by a higher-numbered arc that starts there; hence 90..180 followed
    // by 0..90 stays two. In the restart row arc 0 first takes 90..180, and only then does
    // 180..270, passed over before, fit its new end. Equal angles count as a full turn, so 0..90
    // with 90..90 sums to 450 and becomes 0..360. At radius 2 the 0.01 degree left open by 359.99
    // is about 0.00035 long and closes, while the whole degree left by 359 is about 0.035 and
    // stays open.
    const ArcCase cases[] = {
        {"0..90 then 90..180", {{0, 90}, {90, 180}}, {{0, 180}}},
        {"90..180 then 0..90 stay two", {{90, 180}, {0, 90}}, {{90, 180}, {0, 90}}},
        {"180..360 then 0..180 close", {{180, 360}, {0, 180}}, {{0, 360}}},
        {"270..360 then 0..90 across zero", {{270, 360}, {0, 90}}, {{270, 90}}},
        {"continuation within 0.009 degree", {{0, 90}, {90.009, 180}}, {{0, 180}}},
        {"0.011 degree apart", {{0, 90}, {90.011, 180}}, {{0, 90}, {90.011, 180}}},
        {"restart finds the third piece", {{0, 90}, {180, 270}, {90, 180}}, {{0, 270}}},
        {"only the lower index grows", {{90, 180}, {180, 270}, {0, 90}}, {{90, 270}, {0, 90}}},
        {"just under a turn stays open", {{0, 180}, {180, 359}}, {{0, 359}}},
        {"ends meeting within 0.001 close", {{0, 180}, {180, 359.99}}, {{0, 360}}},
        // Sweeps adding up to a turn or more make the full circle.
        {"full circle then 0..90", {{0, 360}, {0, 90}}, {{0, 360}}},
        {"arc then full circle at its end", {{0, 90}, {90, 90}}, {{0, 360}}},
        {"0..270 then 270..90", {{0, 270}, {270, 90}}, {{0, 360}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        for (const auto& a : c.arcs) addarc(d, 3, 4, 2, a[0], a[1]);
        joinarcs(d);
        ASSERT_EQ(d.arccount, static_cast<int32_t>(c.expect.size()));
        for (int32_t k = 0; k < d.arccount; ++k) {
            EXPECT_EQ(d.arca1[k], c.expect[k][0]) << "arc " << k;
            EXPECT_EQ(d.arca2[k], c.expect[k][1]) << "arc " << k;
            EXPECT_EQ(d.arccx[k], 3);
            EXPECT_EQ(d.elemorder[k], arcref + k);
        }
    }
}

TEST(JoinArcs, OtherCirclesAreLeftAlone)
{
    struct Case {
        const char* name;
        double cx, r;
        bool merged;
    };
    // The angles 0..90 and 90..180 would join on one circle, so a refusal here comes from the
    // centre or the radius. A centre 0.0009 away still counts as the same, 0.0011 does not.
    const Case cases[] = {
        {"centre 0.0009 off", 3.0009, 2, true},
        {"centre 0.0011 off", 3.0011, 2, false},
        {"radius 0.0011 larger", 3, 2.0011, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        addarc(d, 3, 4, 2, 0, 90);
        addarc(d, c.cx, 4, c.r, 90, 180);
        joinarcs(d);
        EXPECT_EQ(d.arccount, c.merged ? 1 : 2);
    }
}

TEST(JoinArcs, EventsAtEveryScanStartAndStop)
{
    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    addarc(d, 0, 0, 1, 0, 90);
    addarc(d, 0, 0, 1, 90, 180);
    addarc(d, 0, 0, 1, 180, 270);
    // The first scan merges arcs 0 and 1 into 0..180, the next adds 180..270. After that a single
    // arc is left with no partner to examine.
    joinarcs(d);
    EXPECT_EQ(d.arccount, 1);
    // i = 0 in the two scans that still have a pair; the last holds one arc.
    EXPECT_EQ(port.eventcount, 2);

    Drawing s;
    s.ui = &port;
    // The stop takes effect before the first pair is merged, so both arcs remain as they were
    // added.
    port.onevents = [&] { s.cancelflag = 1; };
    addarc(s, 0, 0, 1, 0, 90);
    addarc(s, 0, 0, 1, 90, 180);
    joinarcs(s);
    EXPECT_EQ(s.arccount, 2);
}

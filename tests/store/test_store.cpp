// Store operations: deletions, extents and the fitted view, arc helpers,
// the undo copy.
#include "fakeport.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using namespace trellane;
using fixture::addarc;
using fixture::addline;

namespace {

constexpr double deg = 0.0174532925199433;

// Reads the entries in use, one for each line and arc. Line i is stored as i and arc i as arcref +
// i, so one list holds the mixed order of both kinds.
std::vector<int32_t> order(const Drawing& d)
{
    std::vector<int32_t> out;
    for (int32_t p = 0; p < d.linecount + d.arccount; ++p) out.push_back(d.elemorder[p]);
    return out;
}

}  // namespace

TEST(Deletion, LineZeroOfAnOrderListingArcsFirst)
{
    Drawing d;
    addarc(d, 0, 0, 1, 0, 90);
    addline(d, 0, 0, 1, 0);
    addarc(d, 5, 5, 1, 0, 90);
    addline(d, 1, 0, 2, 0);
    addline(d, 2, 0, 3, 0);
    ASSERT_EQ(order(d), (std::vector<int32_t>{arcref, 0, arcref + 1, 1, 2}));
    deleteline(d, 0);
    EXPECT_EQ(d.linecount, 2);
    EXPECT_EQ(order(d), (std::vector<int32_t>{arcref, arcref + 1, 0, 1}));
    EXPECT_EQ(d.linex1[0], 1);
    EXPECT_EQ(d.linex1[1], 2);
}

TEST(Deletion, LastArcMovesNothingAndDropsItsEntry)
{
    Drawing d;
    addline(d, 0, 0, 1, 0);
    addarc(d, 0, 0, 1, 0, 90);
    addarc(d, 3, 3, 2, 10, 20);
    deletearc(d, 1);
    EXPECT_EQ(d.arccount, 1);
    EXPECT_EQ(order(d), (std::vector<int32_t>{0, arcref}));
    EXPECT_EQ(d.arccx[0], 0);
    EXPECT_EQ(d.arcr[0], 1);
}

TEST(Deletion, MiddleArcRenumbersLaterArcsOnly)
{
    Drawing d;
    addarc(d, 0, 0, 1, 0, 90);
    addline(d, 0, 0, 1, 0);
    addarc(d, 1, 1, 1, 0, 90);
    addarc(d, 2, 2, 1, 0, 90);
    deletearc(d, 1);
    // The arc that was number 2 is now number 1, in the order as in the slots. The line's entry 0
    // is below arcref and must not be touched by the renumbering.
    EXPECT_EQ(order(d), (std::vector<int32_t>{arcref, 0, arcref + 1}));
    EXPECT_EQ(d.arccx[1], 2);
}

TEST(Extents, EmptyStoreChangesNothing)
{
    Drawing d;
    double a = 7, b = 8, c = 9, e = 10;
    getextents(d, a, b, c, e, 0);
    // The four values are passed by reference, and with no elements they keep what the caller put
    // in. The view bounds stay at their starting values as well.
    EXPECT_EQ(a, 7);
    EXPECT_EQ(e, 10);
    EXPECT_EQ(d.viewxmax, 639);
}

TEST(Extents, SinglePointGivesTheFixedWindow)
{
    Drawing d;
    addline(d, 5, 7, 5, 7);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    getextents(d, x1, y1, x2, y2, 0);
    // With no width or height to scale by, the window is 384 either way in y and 384 * 1.333333333
    // = 511.999999872 in x, centred on the point.
    EXPECT_NEAR(x1, 5 - 511.999999872, 1e-6);
    EXPECT_NEAR(x2, 5 + 511.999999872, 1e-6);
    EXPECT_NEAR(y1, 7 - 384, 1e-9);
    EXPECT_NEAR(y2, 7 + 384, 1e-9);
}

TEST(Extents, HorizontalLineFit)
{
    Drawing d;
    addline(d, 0, 0, 100, 0);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The last argument 1 asks for the bare box and 0 for the fitted window. Here the window is
    // 160 by 120 around the middle (50, 0), so even a box without height gets a usable one.
    getextents(d, x1, y1, x2, y2, 1);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(x2, 100);
    EXPECT_EQ(y1, 0);
    EXPECT_EQ(y2, 0);
    getextents(d, x1, y1, x2, y2, 0);
    EXPECT_NEAR(x1, -30, 1e-6);
    EXPECT_NEAR(x2, 130, 1e-6);
    EXPECT_NEAR(y1, -60, 1e-9);
    EXPECT_NEAR(y2, 60, 1e-9);
}

TEST(Extents, ArcAnglesFoldedAndWrappedBox)
{
    Drawing d;
    addarc(d, 0, 0, 10, 370, -10);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    getextents(d, x1, y1, x2, y2, 1);
    // The folded angles are written back to the store, so asking for the extents changes the arc
    // itself: 370 becomes 10 and -10 becomes 350.
    EXPECT_DOUBLE_EQ(d.arca1[0], 10);
    EXPECT_DOUBLE_EQ(d.arca2[0], 350);
    // Contains 90, 180 and 270 degrees but not 0.
    EXPECT_NEAR(y2, 10, 1e-12);
    EXPECT_NEAR(x1, -10, 1e-12);
    EXPECT_NEAR(y1, -10, 1e-12);
    EXPECT_NEAR(x2, 10 * std::cos(10 * deg), 1e-9);
}

TEST(Extents, HugeAngleFoldsInBoundedTime)
{
    Drawing d;
    // Folding by repeated subtraction would never end here: doubles near 1e19 lie 2048 apart, so
    // taking 360 away gives the same number again.
    addarc(d, 0, 0, 1, 1e19, -1e300);
    addarc(d, 0, 0, 1, 720, -360);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    getextents(d, x1, y1, x2, y2, 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GE(d.arca1[i], 0);
        EXPECT_LE(d.arca1[i], 360);
        EXPECT_GE(d.arca2[i], 0);
        EXPECT_LE(d.arca2[i], 360);
    }
    // An exact multiple stays at 360 from above and 0 from below, as the loops give.
    EXPECT_EQ(d.arca1[1], 360);
    EXPECT_EQ(d.arca2[1], 0);
}

TEST(Fold, MatchesTheLoopOnOrdinaryAngles)
{
    for (double a : {-1e-20, -0.1, -359.9, -720.5, 360.0, 360.1, 725.25, 7200.000001, 12345.678,
                     -98765.4321, 1e9 + 0.5}) {
        double loop = a;
        while (loop > 360) loop -= 360;
        while (loop < 0) loop += 360;
        // The comparison is exact on purpose, rounding included. For -1e-20 the loop adds 360 once
        // and the sum rounds to 360 itself, so the fold must give 360 and not 0.
        EXPECT_EQ(fold360(a), loop) << a;
    }
}

TEST(Fold, MatchesTheLoopForPeriodsThatAreNotWholeNumbers)
{
    // Each subtraction of such a period rounds, so the loop's result is not
    // the remainder; angles far beyond a few periods show the difference.
    for (double period : {6.28318530717959, 0.1, 0.7, 360.0}) {
        for (double a : {1000.0, 12345.678, -9876.54321, 1e6 + 0.1, -3e6 - 0.3, 4321.0}) {
            // Scales the angle to the period, so that each period is taken off about equally
            // often: 1000 is some 159 turns whichever period is used.
            const double start = a * (period / 6.28318530717959);
            double loop = start;
            while (loop > period) loop -= period;
            while (loop < 0) loop += period;
            EXPECT_EQ(foldperiod(start, period), loop) << start << " period " << period;
        }
    }
}

struct BoxCase {
    const char* name;
    // The arc runs counterclockwise from a1 to a2, so a1 above a2 means that it passes 0, and
    // equal angles mean the full circle.
    double a1, a2;                  // degrees
    bool top, left, bottom, right;  // which quadrant points the box reaches
};

TEST(ArcBounds, QuadrantPointsTable)
{
    const BoxCase cases[] = {
        {"350 to 10 includes 0 only", 350, 10, false, false, false, true},
        {"10 to 350 includes 90, 180, 270", 10, 350, true, true, true, false},
        {"full circle", 30, 30, true, true, true, true},
        {"45 to 135 includes 90", 45, 135, true, false, false, false},
        {"200 to 360 includes 270 and 0", 200, 360, false, false, true, true},
    };
    for (const auto& c : cases) {
        double x1, y1, x2, y2;
        arcbounds(0, 0, 1, c.a1 * deg, c.a2 * deg, x1, y1, x2, y2);
        // Each side is compared with its flag, so a box that reaches too far fails as well as one
        // that falls short. For 350 to 10 the top is only sin 10 = 0.17, well below 1.
        EXPECT_EQ(std::fabs(y2 - 1) < 1e-12, c.top) << c.name;
        EXPECT_EQ(std::fabs(x1 + 1) < 1e-12, c.left) << c.name;
        EXPECT_EQ(std::fabs(y1 + 1) < 1e-12, c.bottom) << c.name;
        EXPECT_EQ(std::fabs(x2 - 1) < 1e-12, c.right) << c.name;
    }
}

TEST(ArcHelpers, LengthAndAngleDifference)
{
    double len = 0;
    // Equal angles count as the full circle, not as an arc of length 0.
    arclength(2, 1, 1, len);
    EXPECT_DOUBLE_EQ(len, 6.28318530717959 * 2);
    arclength(2, 0.5, 1.5, len);
    EXPECT_DOUBLE_EQ(len, 2);
    double dd = 0;
    // The plain difference is 6.1, but the shorter way across 0 is 0.0832 + 0.1 = 0.1832, and that
    // is the one wanted.
    anglediff(0.1, 6.2, dd);
    EXPECT_DOUBLE_EQ(dd, 6.28318530717959 - 6.2 + 0.1);
    anglediff(1, 2, dd);
    EXPECT_DOUBLE_EQ(dd, 1);
}

TEST(ArcHelpers, NearCirclesBoundIncluded)
{
    // Starts at neither 0 nor 1, so the call has to write the flag itself.
    int16_t flag = 9;
    // P exactly tol away from circle 2 (radius 1 around (10, 0)) and far from circle 1.
    nearcircles(11.5, 0, 0, 0, 1, flag, 10, 0, 1, 0.5);
    EXPECT_EQ(flag, 1);
    nearcircles(11.6, 0, 0, 0, 1, flag, 10, 0, 1, 0.5);
    EXPECT_EQ(flag, 0);
}

TEST(Undo, SaveThenRestoreGivesPlainOrder)
{
    fixture::RecordingPort port;
    Drawing d;
    d.ui = &port;
    addarc(d, 1, 1, 1, 0, 90);
    addline(d, 0, 0, 1, 0);
    saveundo(d);
    EXPECT_TRUE(d.undoenabled);
    EXPECT_TRUE((port.enabled[{formmain, "undo"}]));
    // One line was saved, yet the array has two slots: the copy keeps a spare one beyond the
    // count. After the restore below it is back to the spare slot alone.
    EXPECT_EQ(d.undolinex1.size(), 2u);
    EXPECT_EQ(d.undoarccx.size(), 2u);
    d.linecount = 0;
    d.arccount = 0;
    d.ptcount = 5;
    d.junctcount = 3;
    restoreundo(d);
    EXPECT_FALSE(d.undoenabled);
    EXPECT_EQ(d.linecount, 1);
    EXPECT_EQ(d.arccount, 1);
    // The arc was drawn first, but the copy does not keep the mixed order: after a restore the
    // lines come first, then the arcs.
    EXPECT_EQ(order(d), (std::vector<int32_t>{0, arcref}));
    EXPECT_EQ(d.ptcount, 0);
    EXPECT_EQ(d.junctcount, 0);
    EXPECT_EQ(d.undolinecount, 0);
    EXPECT_EQ(d.undolinex1.size(), 1u);
    // A second restore finds the button disabled and changes nothing.
    d.linecount = 0;
    restoreundo(d);
    EXPECT_EQ(d.linecount, 0);
}

TEST(Undo, CancelledRunWithEmptyCopyKeepsCancelFlag)
{
    Drawing d;
    d.cancelflag = 1;
    restoreundo(d);
    EXPECT_FALSE(d.undoenabled);
    EXPECT_EQ(d.cancelflag, 1);
}

TEST(Undo, EmptyStoreCopyEnablesThenRestoresNothing)
{
    Drawing d;
    saveundo(d);
    // Saving enables undo even when there was nothing to copy. The restore then disables it again
    // but leaves the point count at 4, unlike a restore that has elements to bring back.
    EXPECT_TRUE(d.undoenabled);
    d.ptcount = 4;
    restoreundo(d);
    EXPECT_FALSE(d.undoenabled);
    EXPECT_EQ(d.ptcount, 4);
}

TEST(Slots, GrowOnDemandAndRefuseOutsideCapacity)
{
    Drawing d;
    EXPECT_EQ(d.linex1.allocated(), 0u);
    // as_const picks the reading access, which gives 0 for a slot never written and must not
    // allocate. Access through the plain object grows the array.
    EXPECT_EQ(std::as_const(d).linex1[999999], 0.0);
    EXPECT_EQ(d.linex1.allocated(), 0u);
    d.linex1[1000000] = 3;  // the spare slot exists
    EXPECT_EQ(d.linex1[1000000], 3);
    EXPECT_THROW(d.linex1[1000001] = 1, std::out_of_range);
    EXPECT_THROW(d.junctx[-1] = 1, std::out_of_range);
}

// A run of events in a row is that many single calls, ending at the call
// after which the stop flag is 1; the program's quiet port lets none run.
TEST(Port, RepeatedEventsStopAtTheFlag)
{
    struct Counting : Port {
        int calls = 0, stopat = 0;
        int16_t flag = 0;
        void doevents() override
        {
            // The count is raised before it is compared, so stopat 0 never matches and those cases
            // run to the full number of times.
            ++calls;
            if (calls == stopat) flag = 1;
        }
    };
    const struct {
        const char* name;
        int64_t times;
        int stopat, expected;
    } cases[] = {{"none", 0, 0, 0}, {"all", 5, 0, 5}, {"stopped at the third", 5, 3, 3}, {"stopped at the last", 4, 4, 4}};
    for (const auto& c : cases) {
        Counting p;
        p.stopat = c.stopat;
        p.repeatevents(c.times, p.flag);
        EXPECT_EQ(p.calls, c.expected) << c.name;
    }
    int16_t flag = 0;
    nullport().repeatevents(1000000000, flag);  // returns at once
    EXPECT_EQ(flag, 0);
}

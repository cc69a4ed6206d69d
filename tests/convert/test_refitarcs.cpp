// The arc/arc refit step: which pairs it treats, the checks that hold a
// refit back, its progress and cancel points, and outsidespan.
#include "convert/smooth2.h"
#include "geolib/auxmath1.h"

#include "../geolib/arcpairs.h"
#include "fakeport.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace trellane;
using namespace trellane::arcpairs;
using trellane::fixture::RecordingPort;

namespace {

// The tests build a small drawing, copy the five stored numbers of each arc, run refitarcs and
// compare the copies exactly, so a pair counts as treated as soon as one number differs. makepair
// gives angles in radians while the drawing holds degrees, hence the factor here on the way in;
// storedkink goes the other way through loadarc and measures what is left of the joint. Most cases
// build a fresh drawing, since the refit changes the arcs in place. The last test calls
// outsidespan directly, without a drawing.
constexpr double todeg = 180 / pi;

// Appends the pair behind the arcs already stored: it becomes arcs 0 and 1 in an empty drawing,
// but 250 and 251 after 250 others.
void addpair(Drawing& d, const PairCase& c)
{
    Arc a, b;
    makepair(c, a, b);
    fixture::addarc(d, a.cx, a.cy, a.r, a.sa * todeg, a.ea * todeg);
    fixture::addarc(d, b.cx, b.cy, b.r, b.sa * todeg, b.ea * todeg);
}

// Two arcs of one contour (first 10 / 40 degrees, second 6 / 50 degrees)
// meeting at J = (10, 5) with the given turn; kinds as in the pair table.
PairCase kinked(double turn, int sense1 = 1, int sense2 = 1, bool swap = false)
{
    return {"", sense1, 10, 40, sense2, 6, 50, turn, swap, 0};
}

std::vector<double> arcvalues(const Drawing& d)
{
    std::vector<double> v;
    for (int32_t i = 0; i < d.arccount; ++i) {
        for (double x : {d.arccx[i], d.arccy[i], d.arcr[i], d.arca1[i], d.arca2[i]}) v.push_back(x);
    }
    return v;
}

// The kink left between arcs 0 and 1 of the store.
double storedkink(const Drawing& d)
{
    ArcRad a = loadarc(d, 0), b = loadarc(d, 1);
    int16_t type = 0;
    double kink = 0;
    gettyp2(a.cx, a.cy, a.r, a.sa, a.ea, b.cx, b.cy, b.r, b.sa, b.ea, type, kink);
    // -1 can't be a real kink, so it marks two arcs that form no joint. A check with only an upper
    // bound would accept it, so callers that expect a small kink must also test for at least 0.
    return type == 0 ? -1 : kink;
}

}  // namespace

TEST(Refitarcs, NoArcsReturnsWithoutChaining)
{
    Drawing d;
    RecordingPort port;
    d.ui = &port;
    d.progressform = formsmooth;
    fixture::addline(d, 0, 0, 1, 0);
    // Chaining would number the contours afresh, so 77 surviving the call shows that the return
    // comes before it.
    d.linecontour[0] = 77;
    refitarcs(d);
    EXPECT_EQ(d.linecontour[0], 77);
    EXPECT_TRUE(port.calls.empty());
}

TEST(Refitarcs, KinkedPairsOfEveryKindBecomeTangent)
{
    const struct {
        const char* name;
        PairCase pair;
    } cases[] = {
        {"same way, left", kinked(2)},
        {"same way, right", kinked(-2)},
        {"swapped", kinked(2, 1, 1, true)},
        {"start to start", kinked(-2, -1, 1)},
        {"end to end", kinked(2, 1, -1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        d.smoothtol = 0.1;
        addpair(d, c.pair);
        const std::vector<double> before = arcvalues(d);
        refitarcs(d);
        ASSERT_EQ(d.arccount, 2);
        EXPECT_NE(arcvalues(d), before);
        EXPECT_GE(storedkink(d), 0);
        EXPECT_LT(storedkink(d), 1e-6);
        EXPECT_EQ(d.arccontour[0], d.arccontour[1]);
    }
}

// The turns lie 0.0001 degrees either side of the threshold. The tolerance of 0.1 is ample for so
// small a kink, so the threshold alone decides.
TEST(Refitarcs, KinkThresholdIsAHundredthOfADegree)
{
    const struct {
        const char* name;
        double turn;
        bool treated;
    } cases[] = {{"just below", 0.0099, false}, {"just above", 0.0101, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        d.smoothtol = 0.1;
        addpair(d, kinked(c.turn));
        const std::vector<double> before = arcvalues(d);
        refitarcs(d);
        EXPECT_EQ(arcvalues(d) != before, c.treated);
    }
}

TEST(Refitarcs, TangentChainAndUnjoinedArcsOfOneContourStayUntouched)
{
    // Three arcs of one circle in a row: tangent joints, and the first and the
    // last form no joint at all.
    Drawing d;
    d.smoothtol = 0.1;
    fixture::addarc(d, 0, 0, 10, 0, 40);
    fixture::addarc(d, 0, 0, 10, 40, 80);
    fixture::addarc(d, 0, 0, 10, 80, 120);
    const std::vector<double> before = arcvalues(d);
    refitarcs(d);
    // The first and last arc don't touch, yet chaining through the middle one gives them the same
    // contour. So a shared contour alone must not make a pair.
    EXPECT_EQ(d.arccontour[0], d.arccontour[2]);
    EXPECT_EQ(arcvalues(d), before);
}

TEST(Refitarcs, KinkTooLargeForTheToleranceIsLeft)
{
    Drawing d;
    d.smoothtol = 0.01;
    addpair(d, kinked(30));
    const std::vector<double> before = arcvalues(d);
    refitarcs(d);
    EXPECT_EQ(arcvalues(d), before);
}

TEST(Refitarcs, StartToStartPairIsRewrittenBeforeItsTries)
{
    // A start-to-start pair that no refit can smooth within 0.001; its
    // angles are stored as classified (one turn) even so.
    Drawing d;
    d.smoothtol = 0.001;
    addpair(d, kinked(-30, -1, 1));
    // Whole turns leave the end points where they are but push the stored angles out of 0 to 360.
    // The range checks below can then pass only if the step has written the angles back.
    d.arca1[0] -= 360;
    d.arca2[0] += 360;
    refitarcs(d);
    EXPECT_GE(d.arca1[0], 0);
    EXPECT_LT(d.arca1[0], 360);
    EXPECT_LT(d.arca2[0], 360);
    // The kink is in radians here. Nearly the full 30 degrees remain, so the tidy angles don't
    // come from a successful refit.
    EXPECT_GT(storedkink(d), 29 * deg);
}

TEST(Refitarcs, JunctionAtTheJointHoldsThePairBack)
{
    const struct {
        const char* name;
        int32_t junctcount;
        double dx;
        bool treated;
    } cases[] = {
        {"junction at the joint", 1, 0, false},
        {"junction just inside 0.05", 1, 0.049, false},
        {"junction just outside 0.05", 1, 0.051, true},
        {"empty junction list", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        d.smoothtol = 0.1;
        addpair(d, kinked(2));
        // The slot is filled even when the count is 0. That last case puts a point exactly on the
        // joint, and the pair must still be treated because only the count makes a slot valid.
        d.junctx[0] = jx + c.dx;
        d.juncty[0] = jy;
        d.junctcount = c.junctcount;
        const std::vector<double> before = arcvalues(d);
        refitarcs(d);
        EXPECT_EQ(arcvalues(d) != before, c.treated);
    }
}

TEST(Refitarcs, ProgressEveryHundredArcsAndCancelAtTheNextArc)
{
    // 250 separate arcs (one contour each) and a kinked pair behind them.
    Drawing d;
    RecordingPort port;
    d.ui = &port;
    d.progressform = formsmooth;
    d.smoothtol = 0.1;
    // Radius 1 at a spacing of 10 keeps these arcs from touching each other or the pair. With 252
    // arcs in all, the counter shows 0, 100 and 200 and never reaches 300.
    for (int k = 0; k < 250; ++k) fixture::addarc(d, 1000 + 10 * k, 0, 1, 0, 90);
    addpair(d, kinked(2));
    refitarcs(d);
    EXPECT_EQ(port.textsof(formsmooth, "Label3"), std::vector<std::string>{"Glätte......."});
    EXPECT_EQ(port.textsof(formsmooth, "Label4"), std::vector<std::string>{"Bogen <> Bogen:"});
    EXPECT_EQ(port.textsof(formsmooth, "Label5"),
              (std::vector<std::string>{" 0", " 100", " 200"}));
    EXPECT_LT(storedkink(d), 0);  // arcs 0 and 1 are separate arcs

    // The same drawing, cancelled at the progress point of arc 200: the pair
    // (250, 251) is never reached.
    Drawing e;
    RecordingPort port2;
    e.ui = &port2;
    e.progressform = formsmooth;
    e.smoothtol = 0.1;
    for (int k = 0; k < 250; ++k) fixture::addarc(e, 1000 + 10 * k, 0, 1, 0, 90);
    addpair(e, kinked(2));
    const std::vector<double> before = arcvalues(e);
    // Runs whenever the step lets pending events through, so the flag is set in the middle of the
    // run, once the counter reads 200.
    port2.onevents = [&] {
        if (port2.text(formsmooth, "Label5") == " 200") e.cancelflag = 1;
    };
    refitarcs(e);
    EXPECT_EQ(arcvalues(e), before);
    EXPECT_EQ(port2.textsof(formsmooth, "Label5").back(), " 200");
}

TEST(Refitarcs, CancelIsOnlyReadWhileTheDialogShowsProgress)
{
    Drawing d;
    d.smoothtol = 0.1;
    // The flag is set before the call and no form is showing, so the arcs must change as if nobody
    // had cancelled.
    d.cancelflag = 1;
    d.progressform = 0;
    addpair(d, kinked(2));
    const std::vector<double> before = arcvalues(d);
    refitarcs(d);
    EXPECT_NE(arcvalues(d), before);
}

TEST(Outsidespan, BordersCountAsInside)
{
    // These are pi/2 and pi. From up to left is the quarter between 90 and 180 degrees; from left
    // to up is the other three quarters, through 0. So (1, -1) at 315 degrees is inside the
    // wrapping span, and (-1, 1) at 135 degrees is outside it.
    const double up = std::atan2(1.0, 0.0);     // the direction (0, 1)
    const double left = std::atan2(0.0, -1.0);  // the direction (-1, 0)
    const struct {
        const char* name;
        double a1, a2, dx, dy;
        int16_t flag;
    } cases[] = {
        {"inside", up, left, -1, 1, 0},
        {"on the start", up, left, 0, 2, 0},
        {"on the end", up, left, -2, 0, 0},
        {"before the start", up, left, 0.01, 1, 1},
        {"after the end", up, left, -1, -0.01, 1},
        {"wrapping, after 0", left, up, 1, 1, 0},
        {"wrapping, at 0", left, up, 1, 0, 0},
        {"wrapping, before 2 pi", left, up, 1, -1, 0},
        {"wrapping, outside", left, up, -1, 1, 1},
        {"wrapping, on the end", left, up, 0, 3, 0},
        {"equal angles: the whole circle", up, up, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 9 is neither answer, so a call that leaves the flag unwritten fails.
        int16_t flag = 9;
        // The centre is off the origin, so the offsets count only relative to it. The border cases
        // use whole numbers, which keeps the differences exact and the point truly on the border.
        outsidespan(3, 4, 99, c.a1, c.a2, 3 + c.dx, 4 + c.dy, flag);
        EXPECT_EQ(flag, c.flag);
    }
}

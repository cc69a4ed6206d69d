// Gap closing and the end-point move with its arc refit.
#include "prepare/junctions.h"

#include "../../bench/drawings.h"
#include "fakeport.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace trellane;
using fixture::addarc;
using fixture::addline;
using fixture::RecordingPort;

namespace {

// Degrees to radians. Some tests need an arc's end exactly as the routine computes it, which
// depends on both sides using the same factor.
constexpr double rad = 0.0174532925199433;

struct Pt {
    double x, y;
};

Pt arcstart(const Drawing& d, int32_t k)
{
    return {d.arccx[k] + d.arcr[k] * std::cos(d.arca1[k] * rad),
            d.arccy[k] + d.arcr[k] * std::sin(d.arca1[k] * rad)};
}

Pt arcend(const Drawing& d, int32_t k)
{
    return {d.arccx[k] + d.arcr[k] * std::cos(d.arca2[k] * rad),
            d.arccy[k] + d.arcr[k] * std::sin(d.arca2[k] * rad)};
}

void expectnear(Pt a, Pt b, double tol, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
}

// Copy of all line and arc values for an exact comparison before and after a call. An added or
// lost element shows as well, since the vector length changes. The order list, the point list and
// the labels are not covered and need checks of their own.
struct Snapshot {
    std::vector<double> v;
    explicit Snapshot(const Drawing& d)
    {
        for (int32_t i = 0; i < d.linecount; ++i)
            v.insert(v.end(), {d.linex1[i], d.liney1[i], d.linex2[i], d.liney2[i]});
        for (int32_t k = 0; k < d.arccount; ++k)
            v.insert(v.end(), {d.arccx[k], d.arccy[k], d.arcr[k], d.arca1[k], d.arca2[k]});
    }
    bool operator==(const Snapshot& o) const { return v == o.v; }
};

TEST(CloseGaps, NothingOpenLeavesTheStatusLineAlone)
{
    Drawing d;
    addline(d, 0, 0, 1, 0);
    addline(d, 1, 0, 1, 1);
    addline(d, 1, 1, 0, 0);
    RecordingPort port;
    d.ui = &port;
    // Set beforehand so that the reset to 0 is visible; it has to happen even when nothing is
    // open.
    d.anglehover = 1;
    const Snapshot before(d);
    closegaps(d, 0.1);
    EXPECT_TRUE(Snapshot(d) == before);
    EXPECT_EQ(d.ptcount, 0);
    EXPECT_EQ(d.anglehover, 0);
    EXPECT_TRUE(port.textsof(formmain, "Label20").empty());
}

TEST(CloseGaps, SingleOpenEndMovesNothingButReportsInfo)
{
    Drawing d;
    addline(d, 0, 0, 1, 0);
    addline(d, 1, 0, 1, 0);  // closes the line's end on both of its ends
    RecordingPort port;
    d.ui = &port;
    const Snapshot before(d);
    closegaps(d, 0.1);
    EXPECT_TRUE(Snapshot(d) == before);
    EXPECT_EQ(d.ptcount, 0);
    EXPECT_EQ(port.textsof(formmain, "Label20"), std::vector<std::string>{"Info"});
}

// Line 0 ends at (0, 0); line 1 starts at (g, 0). Its start is listed first
// (line starts come before line ends), so it is the end that moves.
struct GapCase {
    const char* name;
    double gap, maxgap;
    bool joined;
};

TEST(CloseGaps, JoinsLineEndsCloserThanTheLimit)
{
    const std::vector<GapCase> cases = {
        {"0.05 apart, limit 0.1", 0.05, 0.1, true},
        {"exactly at the limit", 0.1, 0.1, false},
        {"just under the limit", std::nextafter(0.1, 0.0), 0.1, true},
        {"at the correction run's 0.11", 0.1, 0.11, true},
        {"0.2 apart", 0.2, 0.1, false},
    };
    for (const auto& c : cases) {
        Drawing d;
        addline(d, -1, 0, 0, 0);
        addline(d, c.gap, 0, 1, 1);
        closegaps(d, c.maxgap);
        EXPECT_EQ(d.linex2[0], 0) << c.name;
        EXPECT_EQ(d.linex1[1], c.joined ? 0 : c.gap) << c.name;
        EXPECT_EQ(d.liney1[1], 0) << c.name;
        EXPECT_EQ(d.ptcount, 0) << c.name;
    }
}

TEST(CloseGaps, NeverJoinsTheTwoEndsOfOneElement)
{
    Drawing d;
    addline(d, 0, 0, 0.05, 0);
    // 0.05 / rad is about 2.865 degrees, so this arc of radius 1 runs from 0 to about 357.135 and
    // its ends lie about 0.05 apart. Joined with itself it would turn into a full circle, just as
    // the line would shrink to a point.
    addarc(d, 10, 10, 1, 0, 360 - 0.05 / rad);
    const Snapshot before(d);
    closegaps(d, 0.1);
    EXPECT_TRUE(Snapshot(d) == before);
}

TEST(CloseGaps, EqualDistancesTakeThePartnerListedFirst)
{
    Drawing d;
    addline(d, 0, 0, -1, 0);
    addline(d, 0.05, 0, 1, 1);
    addline(d, 0, 0.05, -1, 1);
    closegaps(d, 0.1);
    EXPECT_EQ(d.linex1[0], 0.05);
    EXPECT_EQ(d.liney1[0], 0);
    EXPECT_EQ(d.linex1[2], 0);
    EXPECT_EQ(d.liney1[2], 0.05);
}

TEST(CloseGaps, LineEndMovesOntoAnArcEnd)
{
    Drawing d;
    addline(d, -1, 0, 0, 0);
    addarc(d, 1.05, 0, 1, 180, 270);  // starts at (0.05, 0)
    // The line end is listed before the arc's start, so it is the one to move and the arc keeps
    // its values exactly. The line's target comes from a cosine, hence the tolerance below.
    closegaps(d, 0.1);
    EXPECT_NEAR(d.linex2[0], 0.05, 1e-9);
    EXPECT_NEAR(d.liney2[0], 0, 1e-9);
    EXPECT_EQ(d.arccx[0], 1.05);
    EXPECT_EQ(d.arcr[0], 1);
    EXPECT_EQ(d.arca1[0], 180);
    EXPECT_EQ(d.arca2[0], 270);
}

TEST(CloseGaps, FirstArcIsRefitThroughItsOtherEndAndMidpoint)
{
    Drawing d;
    addarc(d, 0, 0, 1, 0, 90);          // starts at (1, 0)
    addarc(d, 2.05, 0, 1, 180, 270);    // starts at (1.05, 0)
    // Old end, midpoint and target have to be taken before the call, which overwrites arc 0.
    const Pt oldend = arcend(d, 0);
    const Pt mid = {std::cos(45 * rad), std::sin(45 * rad)};
    const Pt q = arcstart(d, 1);
    closegaps(d, 0.1);
    expectnear(arcstart(d, 0), q, 1e-6, "new start at the partner");
    expectnear(arcend(d, 0), oldend, 1e-6, "other end kept");
    // The old midpoint lies on the new circle if its distance from the new centre equals the new
    // radius.
    EXPECT_NEAR(std::hypot(mid.x - d.arccx[0], mid.y - d.arccy[0]), d.arcr[0], 1e-9);
    EXPECT_EQ(d.arccx[1], 2.05);
    EXPECT_EQ(d.arca1[1], 180);
}

TEST(CloseGaps, RefusedRefitTurnsToThePartnerAndBothRefusedLeaveItFree)
{
    // Arcs 0 and 1 have radius 0.01: no 0.05 move keeps them within twice
    // that radius. Arc 2 (radius 1) ends 0.04 above arc 1's start.
    Drawing d;
    addarc(d, 0, 0, 0.01, 0, 180);     // start (0.01, 0), end (-0.01, 0)
    addarc(d, 0.07, 0, 0.01, 180, 0);  // start (0.06, 0), end (0.08, 0)
    addarc(d, -0.94, 0.04, 1, 270, 0); // end (0.06, 0.04)
    int16_t flag = 0;
    {
        // Tried on a copy, so that the drawing itself is still untouched for the real run: the
        // move is refused in both directions.
        Drawing probe = d;
        moveendpoint(probe, 0.01, 0, 0.06, 0, flag);
        EXPECT_EQ(flag, 1);
        moveendpoint(probe, 0.06, 0, 0.01, 0, flag);
        EXPECT_EQ(flag, 1);
    }
    const Pt bstart = arcstart(d, 1);
    const Pt cstart = arcstart(d, 2);
    // Arc 0's start is 0.05 from arc 1's start but about 0.064 from arc 2's end, so arc 1 is its
    // first choice. After both refusals arc 1's start goes on to arc 2's end, 0.04 away.
    closegaps(d, 0.1);
    EXPECT_EQ(d.arcr[0], 0.01);
    EXPECT_EQ(d.arca1[0], 0);
    EXPECT_EQ(d.arcr[1], 0.01);
    EXPECT_EQ(d.arca1[1], 180);
    // Arc 1's start stayed free and was paired with arc 2's end, which the
    // refit of arc 2 moved onto it.
    expectnear(arcend(d, 2), bstart, 1e-6, "arc 2 end");
    expectnear(arcstart(d, 2), cstart, 1e-6, "arc 2 start");
}

TEST(CloseGaps, ReturnsBeforeAnyMoveWhenCancelled)
{
    {
        Drawing d;
        addline(d, -1, 0, 0, 0);
        addline(d, 0.05, 0, 1, 1);
        RecordingPort port;
        d.ui = &port;
        d.cancelflag = 1;  // the open-end search runs through without form 16
        const Snapshot before(d);
        closegaps(d, 0.1);
        EXPECT_TRUE(Snapshot(d) == before);
        EXPECT_TRUE(port.textsof(formmain, "Label20").empty());
    }
    {
        Drawing d;
        addline(d, -1, 0, 0, 0);
        addline(d, 0.05, 0, 1, 1);
        RecordingPort port;
        // Here the cancel arrives during the open-end search, at its first event. With the main
        // window as progress form the search notices it, and no text may follow the first one.
        port.onevents = [&] { d.cancelflag = 1; };
        d.ui = &port;
        d.progressform = formmain;
        const Snapshot before(d);
        closegaps(d, 0.1);
        EXPECT_TRUE(Snapshot(d) == before);
        EXPECT_EQ(d.ptcount, 0);
        EXPECT_EQ(port.textsof(formmain, "Label20"),
                  std::vector<std::string>{"Scanne Linien........"});
    }
}

TEST(CloseGaps, ClosesEveryGapOfAGeneratedDrawing)
{
    for (const int32_t n : {1, 2, 7, 500}) {
        Drawing d;
        bench::makecontours(d, n);
        EXPECT_EQ(d.linecount + d.arccount, n) << n;
        // The search appends to the list, so the count has to be cleared before it is run on its
        // own.
        d.ptcount = 0;
        findopenends(d);
        EXPECT_EQ(d.ptcount, 0) << n;
        findjunctions(d);
        EXPECT_EQ(d.junctcount, 0) << n;
    }
    Drawing d;
    bench::makecontours(d, 500, 0.05, 10);
    d.ptcount = 0;
    findopenends(d);
    const int32_t open = d.ptcount;
    EXPECT_GT(open, 0);
    EXPECT_EQ(open % 2, 0);
    closegaps(d, 0.1);
    // No clearing is needed here: closegaps leaves the list empty, so the count is that of the
    // ends still open.
    findopenends(d);
    EXPECT_EQ(d.ptcount, 0);
}

// --- moveendpoint ------------------------------------------------------------

struct MoveCase {
    const char* name;
    double px, py;
    int16_t flag;
    int32_t line;  // the line that moved, -1 none
    int end;       // 1 start, 2 end
    Pt other;      // its other end, unchanged
};

TEST(MoveEndPoint, FirstLineEndWithinAThousandthMoves)
{
    // An end matches when it is less than 0.001 off on each axis. Both lines have an end at (5,
    // 0); the first one in the store wins, so one call moves one line end and not the whole joint.
    const std::vector<MoveCase> cases = {
        {"start of line 0", 0, 0, 0, 0, 1, {5, 0}},
        {"0.0009 off on both axes", 0.0009, -0.0009, 0, 0, 1, {5, 0}},
        {"0.001 off on x", 0.001, 0, 1, -1, 0, {0, 0}},
        {"end of line 0 and start of line 1: line 0 first", 5, 0, 0, 0, 2, {0, 0}},
        {"end of line 1", 5, 5, 0, 1, 2, {5, 0}},
        {"no end there", 2, 2, 1, -1, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        Drawing d;
        addline(d, 0, 0, 5, 0);
        addline(d, 5, 0, 5, 5);
        const Snapshot before(d);
        // Neither 0 nor 1, so a result the routine fails to write shows up.
        int16_t flag = 9;
        moveendpoint(d, c.px, c.py, 7, 8, flag);
        EXPECT_EQ(flag, c.flag) << c.name;
        if (c.line < 0) {
            EXPECT_TRUE(Snapshot(d) == before) << c.name;
            continue;
        }
        const int32_t i = c.line;
        const Pt moved = c.end == 1 ? Pt{d.linex1[i], d.liney1[i]} : Pt{d.linex2[i], d.liney2[i]};
        const Pt kept = c.end == 1 ? Pt{d.linex2[i], d.liney2[i]} : Pt{d.linex1[i], d.liney1[i]};
        expectnear(moved, {7, 8}, 0, c.name);
        expectnear(kept, c.other, 0, c.name);
    }
}

TEST(MoveEndPoint, ArcEndRefitKeepsTheOtherEndAndTheMidpoint)
{
    Drawing d;
    addarc(d, 0, 0, 1, 0, 90);
    int16_t flag = 1;
    moveendpoint(d, 0, 1, -0.03, 1.02, flag);  // the end moves
    EXPECT_EQ(flag, 0);
    expectnear(arcstart(d, 0), {1, 0}, 1e-6, "start kept");
    expectnear(arcend(d, 0), {-0.03, 1.02}, 1e-6, "end at Q");
    const Pt mid = {std::cos(45 * rad), std::sin(45 * rad)};
    EXPECT_NEAR(std::hypot(mid.x - d.arccx[0], mid.y - d.arccy[0]), d.arcr[0], 1e-9);
}

TEST(MoveEndPoint, FullCircleRefitPassesThePointOppositeItsStart)
{
    Drawing d;
    addarc(d, 0, 0, 1, 0, 0);
    int16_t flag = 1;
    // The refit goes through the new start (1, 0.05), the unchanged end (1, 0) and the point
    // halfway round, (-1, 0). The first two lie above each other, so the centre is midway between
    // them in height, at y = 0.025.
    moveendpoint(d, 1, 0, 1, 0.05, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(std::hypot(-1 - d.arccx[0], 0 - d.arccy[0]), d.arcr[0], 1e-9);
    EXPECT_NEAR(d.arccy[0], 0.025, 1e-9);
}

struct RefitCase {
    const char* name;
    double qx, qy;
    int16_t flag;
};

TEST(MoveEndPoint, RefusesRefitsBeyondTwiceTheRadiusOrWithoutACircle)
{
    // Arc of radius 1 from (1, 0) to (0, 1); its start moves onto Q.
    const std::vector<RefitCase> cases = {
        {"small move", 1.02, 0.01, 0},
        {"onto its own end: no circle", 0, 0, 1},
        {"collinear with its end and midpoint", 0, 1, 1},
        {"radius more than doubled", 1.3, 0.5, 1},
        {"infinite target", HUGE_VAL, 0, 1},
    };
    for (auto c : cases) {
        Drawing d;
        addarc(d, 0, 0, 1, 0, 90);
        // The row is found by words in its name, so renaming it would leave the table's
        // coordinates in use. The loop copies each row to be able to change it.
        if (std::string(c.name).find("own end") != std::string::npos) {
            c.qx = std::cos(90 * rad);  // the end exactly as the routine computes it
            c.qy = std::sin(90 * rad);
        }
        if (std::string(c.name).find("collinear") != std::string::npos) {
            // Q = E + 2 (M - E), with E and M as the routine computes them.
            const double ex = std::cos(90 * rad), ey = std::sin(90 * rad);
            const double mx = std::cos(45 * rad), my = std::sin(45 * rad);
            c.qx = ex + 2 * (mx - ex);
            c.qy = ey + 2 * (my - ey);
        }
        const Snapshot before(d);
        int16_t flag = 7;
        moveendpoint(d, 1, 0, c.qx, c.qy, flag);
        EXPECT_EQ(flag, c.flag) << c.name;
        if (c.flag == 1) {
            // A refusal has to leave the arc exactly as it was, with no value already overwritten.
            EXPECT_TRUE(Snapshot(d) == before) << c.name;
        } else {
            EXPECT_TRUE(std::isfinite(d.arcr[0]) && d.arcr[0] > 0) << c.name;
        }
    }
}

TEST(MoveEndPoint, RefusedArcEndsTheSearchAndLinesComeFirst)
{
    Drawing d;
    addarc(d, 0, 0, 1, 0, 90);   // refused when its start moves far
    addarc(d, 5, 5, 1, 270, 0);
    addline(d, 1, 0, 3, 3);      // a line end at the same point
    int16_t flag = 1;
    moveendpoint(d, 1, 0, 1.3, 0.5, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(d.linex1[0], 1.3);
    EXPECT_EQ(d.arca1[0], 0);
    // Without the line the arc refuses, and arc 1 (also starting at P) is
    // not tried.
    Drawing e;
    addarc(e, 0, 0, 1, 0, 90);
    addarc(e, 1, 1, 1, 270, 0);  // starts at (1, 0)
    const Snapshot before(e);
    // Refit to this target, arc 1 would get a radius of about 0.43, below twice its own, so a
    // result of 1 shows that it was not tried. The flag comes in as 0 from the call before.
    moveendpoint(e, 1, 0, 1.3, 0.5, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(Snapshot(e) == before);
}

}  // namespace

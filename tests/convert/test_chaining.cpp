// Contour chaining: chains from the open ends, then from leftover arcs and
// lines, the exit headings, the successor choice and the element lookup.
#include "convert/chain.h"
#include "prepare/junctions.h"

#include "fakeport.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

using namespace trellane;
using fixture::addarc;
using fixture::addline;

namespace {

constexpr double mark = -1.111;

bool same(double ax, double ay, double bx, double by)
{
    return std::fabs(ax - bx) < 1e-6 && std::fabs(ay - by) < 1e-6;
}

// The point where the walk leaves element ref and the one where it enters,
// for a line as stored and for an arc by which end touches the predecessor.
void linepts(const Drawing& d, int32_t i, double& sx, double& sy, double& ex, double& ey)
{
    sx = d.linex1[i];
    sy = d.liney1[i];
    ex = d.linex2[i];
    ey = d.liney2[i];
}

void arcpts(const Drawing& d, int32_t i, double& sx, double& sy, double& ex, double& ey)
{
    constexpr double rad = 0.0174532925199433;
    sx = d.arccx[i] + d.arcr[i] * std::cos(d.arca1[i] * rad);
    sy = d.arccy[i] + d.arcr[i] * std::sin(d.arca1[i] * rad);
    ex = d.arccx[i] + d.arcr[i] * std::cos(d.arca2[i] * rad);
    ey = d.arccy[i] + d.arcr[i] * std::sin(d.arca2[i] * rad);
}

int32_t contour(const Drawing& d, int32_t ref)
{
    return ref >= arcref ? d.arccontour[ref - arcref] : d.linecontour[ref];
}

// Every element once in elemorder; numbers 0, 1, 2 ... in order of first use,
// one block of positions per number; within a chain each element touches the
// point where its predecessor was left, and a line starts there.
void expectwellformed(const Drawing& d)
{
    std::set<int32_t> seen;
    int32_t next = 0;
    // Where the walk may stand after the element placed last: its far end, or
    // either end of an arc that starts a chain (it may be walked backwards).
    double cx = 0, cy = 0, ax = 0, ay = 0;
    bool alt = false;
    for (int32_t p = 0; p < d.linecount + d.arccount; ++p) {
        const int32_t e = d.elemorder[p];
        ASSERT_TRUE(seen.insert(e).second) << "element twice at " << p;
        ASSERT_TRUE(e >= arcref ? e - arcref < d.arccount : e < d.linecount) << p;
        const int32_t k = contour(d, e);
        double sx, sy, ex, ey;
        if (e >= arcref) arcpts(d, e - arcref, sx, sy, ex, ey);
        else linepts(d, e, sx, sy, ex, ey);
        if (k == next) {
            ++next;
            cx = ex, cy = ey, ax = sx, ay = sy;
            alt = e >= arcref;
            continue;
        }
        ASSERT_EQ(k, next - 1) << "numbers out of order at " << p;
        const bool fromc = same(sx, sy, cx, cy) || same(ex, ey, cx, cy);
        const bool froma = alt && (same(sx, sy, ax, ay) || same(ex, ey, ax, ay));
        ASSERT_TRUE(fromc || froma) << "gap at " << p;
        const double px = fromc ? cx : ax, py = fromc ? cy : ay;
        if (e < arcref) {
            EXPECT_TRUE(same(sx, sy, px, py)) << "line not head to tail at " << p;
        }
        if (same(sx, sy, px, py)) cx = ex, cy = ey;
        else cx = sx, cy = sy;
        alt = false;
    }
}

}  // namespace

TEST(Chaining, EmptyDrawingChangesNothing)
{
    Drawing d;
    d.linecontour[3] = 7;
    d.arccontour[2] = 5;
    d.elemorder[0] = 42;
    d.ptcount = 3;
    d.ptx[0] = 2.5;
    d.anglehover = 1;
    chaincontours(d);
    EXPECT_EQ(d.linecontour[3], 7);
    EXPECT_EQ(d.arccontour[2], 5);
    EXPECT_EQ(d.elemorder[0], 42);
    EXPECT_EQ(d.ptcount, 3);
    EXPECT_EQ(d.ptx[0], 2.5);
    EXPECT_EQ(d.anglehover, 1);
}

TEST(Chaining, SingleLineIsChainZeroAndBothEndsAreMarked)
{
    Drawing d;
    addline(d, 1, 1, 4, 5);
    d.anglehover = 1;
    d.elemorder[1] = 99;
    d.linecontour[1] = 7;
    d.arccontour[0] = 5;
    chaincontours(d);
    EXPECT_EQ(d.linecontour[0], 0);
    EXPECT_EQ(d.elemorder[0], 0);
    EXPECT_EQ(d.elemorder[1], 99) << "slots beyond the element count keep their value";
    EXPECT_EQ(d.linex1[0], 1);
    EXPECT_EQ(d.liney2[0], 5);
    ASSERT_EQ(d.ptcount, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(d.ptx[i], mark);
        EXPECT_EQ(d.pty[i], mark);
    }
    EXPECT_EQ(d.anglehover, 0);
    EXPECT_EQ(d.linecontour[1], 7) << "contour numbers beyond the counts keep their value";
    EXPECT_EQ(d.arccontour[0], 5);
}

TEST(Chaining, OpenPolylineStartsAtTheFirstListedOpenEndAndTurnsLines)
{
    // All line starts are connected, so the first open end is the end A of
    // line 0: it is turned, and the rest follows head to tail.
    Drawing d;
    addline(d, 1, 0, 0, 0);  // B -> A
    addline(d, 1, 0, 2, 0);  // B -> C
    addline(d, 2, 0, 3, 1);  // C -> D
    chaincontours(d);
    EXPECT_EQ(d.elemorder[0], 0);
    EXPECT_EQ(d.elemorder[1], 1);
    EXPECT_EQ(d.elemorder[2], 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.linecontour[i], 0);
    EXPECT_EQ(d.linex1[0], 0);
    EXPECT_EQ(d.linex2[0], 1);
    EXPECT_EQ(d.linex1[2], 2);
    EXPECT_EQ(d.linex2[2], 3);
    EXPECT_EQ(d.ptcount, 2);
    expectwellformed(d);
}

TEST(Chaining, ClosedSquareIsWalkedInPhaseTwoFromLineZero)
{
    Drawing d;
    addline(d, 1, 1, 0, 1);  // 0: top, stored leftwards
    addline(d, 1, 0, 1, 1);  // 1: right side, upwards
    addline(d, 0, 0, 1, 0);  // 2: bottom
    addline(d, 0, 0, 0, 1);  // 3: left side, upwards
    chaincontours(d);
    EXPECT_EQ(d.ptcount, 0);
    const int32_t order[] = {0, 3, 2, 1};
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(d.elemorder[p], order[p]) << p;
        EXPECT_EQ(d.linecontour[p], 0);
    }
    EXPECT_EQ(d.linex1[0], 1);  // the first line keeps its stored direction
    EXPECT_EQ(d.liney2[3], 0);  // (0,1) -> (0,0)
    expectwellformed(d);
}

TEST(Chaining, LoneFullCircleIsAChainOfItsOwn)
{
    Drawing d;
    addline(d, 10, 10, 12, 10);
    addarc(d, 0, 0, 2, 0, 360);
    addarc(d, 5, 0, 1, 45, 45);
    chaincontours(d);
    EXPECT_EQ(d.linecontour[0], 0);
    EXPECT_EQ(d.arccontour[0], 1);
    EXPECT_EQ(d.arccontour[1], 2);
    EXPECT_EQ(d.elemorder[0], 0);
    EXPECT_EQ(d.elemorder[1], arcref);
    EXPECT_EQ(d.elemorder[2], arcref + 1);
}

TEST(Chaining, ChainStartedAtAnArcEndWalksItClockwiseWithoutTurningIt)
{
    Drawing d;
    addarc(d, 0, 0, 1, 0, 90);     // (1,0) -> (0,1); its end is open
    addarc(d, 2, 0, 1, 180, 270);  // starts at (1,0)
    chaincontours(d);
    EXPECT_EQ(d.elemorder[0], arcref);
    EXPECT_EQ(d.elemorder[1], arcref + 1);
    EXPECT_EQ(d.arccontour[0], 0);
    EXPECT_EQ(d.arccontour[1], 0);
    EXPECT_EQ(d.arca1[0], 0);
    EXPECT_EQ(d.arca2[0], 90);
}

// The walk reaches C = (0,0) along line 0 with heading h0; lines 1 and 2 leave
// C in directions d1 and d2. The later one wins only against the heading of
// the earlier candidate, with no wrap-around at 2 pi.
TEST(Chaining, SuccessorChoiceAtAThreeWayPoint)
{
    const struct {
        const char* name;
        double h0, d1, d2;
        int32_t winner;
    } cases[] = {
        {"later one nearer the first candidate wins", 0.0, 1.5708, 2.5, 2},
        {"later one nearer the walk loses to the first", 1.0, 2.0, 0.1, 1},
        {"first one straight on stays", 0.3, 0.3, 0.5, 1},
        {"direction near 2 pi is far from 0.01", 0.01, 6.27, 1.0, 2},
        {"direction 1.0 is nearer 0.01 than 6.27", 0.01, 1.0, 6.27, 1},
    };
    for (const auto& c : cases) {
        Drawing d;
        addline(d, -3 * std::cos(c.h0), -3 * std::sin(c.h0), 0, 0);
        addline(d, 0, 0, 3 * std::cos(c.d1), 3 * std::sin(c.d1));
        addline(d, 0, 0, 3 * std::cos(c.d2), 3 * std::sin(c.d2));
        chaincontours(d);
        EXPECT_EQ(d.elemorder[0], 0) << c.name;
        EXPECT_EQ(d.elemorder[1], c.winner) << c.name;
        EXPECT_EQ(d.linecontour[c.winner], 0) << c.name;
        EXPECT_EQ(d.linecontour[3 - c.winner], 1) << c.name;
        expectwellformed(d);
    }
}

// A closed figure without open ends, walked in phase 2 from arc 0 entered at
// its start: the arc's exit heading at C decides between line 0 (direction
// about 0.05) and line 1 (about 6.2). An end angle of 270 gives 2 pi, so line 1
// wins; just below 270 the heading is near 0 and line 0 wins.
TEST(Chaining, EqualDifferencesKeepTheFirstScanned)
{
    // Walk heading 0; line 1 leaves at pi/2, line 2 at pi: both differences
    // are exactly pi/2, so line 1, scanned first, stays.
    Drawing d;
    addline(d, -3, 0, 0, 0);
    addline(d, 0, 0, 0, 3);
    addline(d, 0, 0, -1, 0);
    chaincontours(d);
    EXPECT_EQ(d.elemorder[1], 1);
    EXPECT_EQ(d.linecontour[2], 1);
}

TEST(Chaining, ArcExitHeadingAt270Is2Pi)
{
    const struct {
        const char* name;
        double a2;
        int32_t winner;
    } cases[] = {
        {"end angle 270", 270, 1},
        {"end angle 630 (270 plus a turn)", 630, 1},
        {"end angle -90", -90, 0},
    };
    for (const auto& c : cases) {
        Drawing d;
        addarc(d, 0, 1, 1, 180, c.a2);  // (-1,1) -> (0,0)
        addline(d, 0, 0, 10, 0.5);
        addline(d, 0, 0, 10, -0.83);
        addline(d, 10, 0.5, -1, 1);
        addline(d, 10, -0.83, -1, 1);
        chaincontours(d);
        EXPECT_EQ(d.ptcount, 0) << c.name;
        EXPECT_EQ(d.elemorder[0], arcref) << c.name;
        EXPECT_EQ(d.elemorder[1], c.winner) << c.name;
    }
}

TEST(Chaining, ArcEnteredAtItsStartLeavesByItsEndTangent)
{
    // Arc 0 ends at 300 degrees: its exit heading is 30 degrees, so line 0,
    // which leaves at 30 degrees, is the successor. Taken at the arc's start
    // (290 degrees) the heading would let line 1 (100 degrees) win.
    constexpr double rad = 0.0174532925199433;
    Drawing d;
    addarc(d, 0, 0, 1, 200, 300);
    const double ex = std::cos(300 * rad), ey = std::sin(300 * rad);
    const double sx = std::cos(200 * rad), sy = std::sin(200 * rad);
    const double dirs[] = {30, 100};
    for (double a : dirs) addline(d, ex, ey, ex + std::cos(a * rad), ey + std::sin(a * rad));
    // Close both lines back to the arc's start so that no end is open.
    for (double a : dirs) addline(d, ex + std::cos(a * rad), ey + std::sin(a * rad), sx, sy);
    chaincontours(d);
    ASSERT_EQ(d.ptcount, 0);
    EXPECT_EQ(d.elemorder[0], arcref);
    EXPECT_EQ(d.elemorder[1], 0);
}

TEST(Chaining, WellFormedOnMixedDrawing)
{
    Drawing d;
    // An open zigzag, a closed triangle, an arc pair and a lone line.
    for (int i = 0; i < 6; ++i) addline(d, i, i % 2, i + 1, (i + 1) % 2);
    addline(d, 20, 0, 22, 0);
    addline(d, 21, 2, 22, 0);
    addline(d, 21, 2, 20, 0);
    addarc(d, 30, 0, 2, 0, 90);
    addarc(d, 30, 4, 2, 270, 0);
    addline(d, -5, -5, -6, -6);
    chaincontours(d);
    expectwellformed(d);
    std::set<int32_t> numbers;
    for (int i = 0; i < d.linecount; ++i) numbers.insert(d.linecontour[i]);
    for (int i = 0; i < d.arccount; ++i) numbers.insert(d.arccontour[i]);
    EXPECT_EQ(numbers.size(), 4u);
    EXPECT_EQ(*numbers.begin(), 0);
}

TEST(Chaining, SmallDrawingTouchesOnlyTheSlotsInUse)
{
    // Ten lines and an arc: the contour numbers of a million unused slots are
    // never written, so the store stays as small as the drawing.
    Drawing d;
    for (int i = 0; i < 10; ++i) addline(d, i, 0, i + 1, 0);
    addarc(d, 10, 1, 1, 270, 90);
    chaincontours(d);
    expectwellformed(d);
    EXPECT_LE(d.linecontour.allocated(), 1024u);
    EXPECT_LE(d.arccontour.allocated(), 1024u);
    EXPECT_LE(d.elemorder.allocated(), 1024u);
}

TEST(Chaining, StepCapPlacesTheRestWithNumbersOfTheirOwn)
{
    Drawing d;
    for (int i = 0; i < 4; ++i) addline(d, i, 0, i + 1, 0);
    walkcontours(d, false, 2);
    const int32_t numbers[] = {0, 0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.elemorder[i], i);
        EXPECT_EQ(d.linecontour[i], numbers[i]) << i;
    }
}

TEST(Chaining, MoreThan32767ChainsKeepDistinctNumbers)
{
    // Full circles close on themselves, so each is a chain of its own.
    Drawing d;
    const int n = 33000;
    for (int i = 0; i < n; ++i) addarc(d, (i % 200) * 3.0, (i / 200) * 3.0, 1, 0, 360);
    chaincontours(d);
    for (int i : {0, 32766, 32767, 32768, n - 1}) {
        EXPECT_EQ(d.arccontour[i], i) << i;
        EXPECT_EQ(d.elemorder[i], arcref + i) << i;
    }
}

TEST(Chaining, ZeroLengthLineIsPlacedOnce)
{
    Drawing d;
    addline(d, 0, 0, 1, 0);
    addline(d, 1, 0, 1, 0);
    addline(d, 1, 0, 2, 0);
    chaincontours(d);
    std::set<int32_t> seen;
    for (int p = 0; p < 3; ++p) seen.insert(d.elemorder[p]);
    EXPECT_EQ(seen.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_GE(d.linecontour[i], 0);
}

TEST(FindElement, ArcsFirstThenLinesStartBeforeEnd)
{
    Drawing d;
    addline(d, 0, 0, 5, 0);    // line 0 starts at P
    addline(d, 3, 3, 0, 0);    // line 1 ends at P
    addarc(d, -1, 0, 1, 0, 90);  // arc 0 starts at P
    addarc(d, 0, -1, 1, 0, 90);  // arc 1 ends at P
    for (int i = 0; i < 2; ++i) d.linecontour[i] = -1;
    for (int i = 0; i < 2; ++i) d.arccontour[i] = -1;

    const struct {
        const char* name;
        int placedarcs, placedlines;  // how many of each are already chained
        int16_t kind;
        int32_t index;
        int16_t end;
        double ox, oy;
    } cases[] = {
        {"arc start first", 0, 0, 2, 0, 1, -1, 1},
        {"then arc end", 1, 0, 2, 1, 2, 1, -1},
        {"then line start", 2, 0, 1, 0, 1, 5, 0},
        {"then line end", 2, 1, 1, 1, 2, 3, 3},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 2; ++i) d.arccontour[i] = i < c.placedarcs ? 0 : -1;
        for (int i = 0; i < 2; ++i) d.linecontour[i] = i < c.placedlines ? 0 : -1;
        double ox = 0, oy = 0;
        int16_t kind = -5, end = -5;
        int32_t index = -5;
        findelement(d, 0.0004, -0.0004, ox, oy, kind, index, end);
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
        EXPECT_EQ(end, c.end) << c.name;
        EXPECT_NEAR(ox, c.ox, 1e-9) << c.name;
        EXPECT_NEAR(oy, c.oy, 1e-9) << c.name;
    }
}

TEST(FindElement, StrictBoxAndNothingFoundKeepsOutputs)
{
    const struct {
        const char* name;
        double px, py;
        bool found;
    } cases[] = {
        {"just inside on x", 0.00099, 0, true},
        {"on the bound in x", 0.001, 0, false},
        {"on the bound in y", 0, -0.001, false},
        {"beyond", 0.0011, 0.0011, false},
    };
    for (const auto& c : cases) {
        Drawing d;
        addline(d, 0, 0, 2, 0);
        d.linecontour[0] = -1;
        double ox = 7, oy = 8;
        int16_t kind = 9, end = 9;
        int32_t index = 9;
        findelement(d, c.px, c.py, ox, oy, kind, index, end);
        if (c.found) {
            EXPECT_EQ(kind, 1) << c.name;
            EXPECT_EQ(end, 1) << c.name;
            EXPECT_EQ(ox, 2) << c.name;
        } else {
            EXPECT_EQ(kind, 0) << c.name;
            EXPECT_EQ(end, 0) << c.name;
            EXPECT_EQ(index, 9) << c.name;
            EXPECT_EQ(ox, 7) << c.name;
            EXPECT_EQ(oy, 8) << c.name;
        }
    }
}

TEST(FindElement, ChainedElementsAreNotConsidered)
{
    Drawing d;
    addline(d, 0, 0, 1, 0);
    d.linecontour[0] = 0;
    double ox = 0, oy = 0;
    int16_t kind = 1, end = 1;
    int32_t index = 0;
    findelement(d, 0, 0, ox, oy, kind, index, end);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(end, 0);
}

// The junction grid answers as nearjunction's scan of the list does: points
// on and beside the 0.05 box of junction points, far, huge and not finite,
// with and without many other junction points about.
TEST(JunctionGrid, AnswersAsTheScanOfTheList)
{
    const double offsets[] = {0, 0.05, -0.05, 0.0499999, -0.0499999, 0.0500001, 0.02, 0.1, -1e-12};
    const double odd[] = {NAN, INFINITY, -INFINITY, 1e300};
    for (int round = 0; round < 8; ++round) {
        Drawing d;
        std::mt19937_64 rng(round);
        auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
        const double base = round % 3 == 2 ? 1e9 : 0;
        const int n = round < 2 ? 1 + round : 500;
        for (int k = 0; k < n; ++k) {
            d.junctx[k] = base + 0.01 * pick(1000);
            d.juncty[k] = base + 0.01 * pick(1000);
        }
        if (round == 7) d.junctx[3] = NAN, d.juncty[4] = INFINITY;
        d.junctcount = n;
        const JunctionGrid grid(d);
        int near = 0;
        for (int q = 0; q < 2000; ++q) {
            const int k = pick(n);
            double x = d.junctx[k] + offsets[pick(9)], y = d.juncty[k] + offsets[pick(9)];
            if (q % 50 == 0) x = odd[pick(4)];
            int16_t flag = 0;
            nearjunction(d, x, y, flag);
            EXPECT_EQ(grid.near(x, y), flag == 1) << "round " << round << " " << x << " " << y;
            near += flag;
        }
        EXPECT_GT(near, 200);
    }
}

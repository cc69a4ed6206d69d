// The index of element ends behind the smoothing steps' pair searches, and
// the cases in which a pair moves an end onto a partner it did not meet
// before: each step must then look that partner up again, as the plain loop
// over every pair meets it anyway. Each case is built from a first run that
// shows where the end goes. Many far elements at one point make the cells
// of the index as small as they get, so that a partner missed there stays
// missed.
#include "literal_smoothing.h"

#include "samerun.h"
#include "testutil.h"

#include "convert/smoothpairs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace trellane;

namespace {

constexpr double deg = 3.14159265358979 / 180;

// Elements that meet nothing of the drawing, far off at one point: arcs of
// radius 0 and lines of length 0, which no joint test accepts. As most of
// the ends they shrink the cells of the index to the joint box.
void farpoint(Drawing& d)
{
    for (int k = 0; k < 150; ++k) {
        fixture::addline(d, 900, 900, 900, 900);
        fixture::addarc(d, 900, 900, 0, 0, 90);
    }
}

void setup(Drawing& d, double tol)
{
    setlimits(d);
    d.smootht = d.smootht2 = d.smoothtl = d.smoothtol = tol;
    d.minkink = 0.11;
    d.maxkink = 179.9;
}

TEST(PairEnds, NamesEveryEndWithinTheJointBox)
{
    std::mt19937_64 rng(7);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    const double offsets[] = {0, 0.0009999, 0.001, 0.0005, -0.0009999, 0.002, 0.0011, -0.001};
    for (int round = 0; round < 40; ++round) {
        PairEnds ends;
        std::vector<std::pair<double, double>> at;  // code k at at[k]
        const double base = round % 4 == 0 ? 1e7 : 0;
        auto put = [&] {
            const double x = base + 0.01 * pick(200), y = base + 0.01 * pick(200);
            ends.add(static_cast<int32_t>(at.size()), x, y);
            at.push_back({x, y});
        };
        for (int k = 0; k < 300; ++k) put();
        // In half the rounds far points of one place besides: cells of the
        // joint box.
        if (round % 2 == 1) {
            for (int k = 0; k < 8000; ++k) ends.add(100000, -50, -50);
        }
        ends.add(-1, std::nan(""), 0);  // meets nothing: never named
        ends.build();
        for (int k = 0; k < 100; ++k) put();  // later ends join at once
        for (int q = 0; q < 400; ++q) {
            const auto& p = at[static_cast<std::size_t>(pick(static_cast<int>(at.size())))];
            const double x = p.first + offsets[pick(8)], y = p.second + offsets[pick(8)];
            std::vector<int32_t> found;
            ends.near(x, y, found);
            for (std::size_t k = 0; k < at.size(); ++k) {
                if (!(std::fabs(at[k].first - x) < 0.001 && std::fabs(at[k].second - y) < 0.001)) continue;
                EXPECT_NE(std::find(found.begin(), found.end(), static_cast<int32_t>(k)), found.end())
                    << "round " << round << " end " << k;
            }
            EXPECT_EQ(std::find(found.begin(), found.end(), -1), found.end());
        }
        std::vector<int32_t> none;
        ends.near(std::nan(""), 1, none);
        EXPECT_TRUE(none.empty());
    }
}

using StepFn = void (*)(Drawing&, RunInput*);

void expectsame(const Drawing& d, StepFn fast, StepFn plain)
{
    same::compare(d, formsmooth, 0, [fast](Drawing& x) { fast(x, nullptr); },
                  [plain](Drawing& x) { plain(x, nullptr); }, "fixture");
}

// Arc i's end at angle a (degrees) of the store.
void arcpoint(const Drawing& d, int32_t i, double a, double& x, double& y)
{
    x = d.arccx[i] + d.arcr[i] * std::cos(a * deg);
    y = d.arccy[i] + d.arcr[i] * std::sin(a * deg);
}

// --- line/arc: a line from (0, 0) to (5, 0) and an arc that starts at (0, 0)
// and leaves it upwards, a corner of 90 degrees.

void linearccorner(Drawing& d)
{
    fixture::addline(d, 0, 0, 5, 0);
    fixture::addarc(d, -1, 0, 1, 0, 90);
}

// The corner alone after the fillet step: the line's trimmed end (the
// fillet's one end) and the arc's trimmed start (its other end).
void linearcfilleted(double& lx, double& ly, double& ax, double& ay)
{
    Drawing d;
    linearccorner(d);
    setup(d, 0.5);
    filletlinearc(d);
    ASSERT_EQ(d.arccount, 2) << "the corner gets its fillet";
    // The chaining may turn the line: take its end that left (0, 0).
    const bool first = std::hypot(d.linex1[0] - 5, d.liney1[0]) > 1;
    lx = first ? d.linex1[0] : d.linex2[0];
    ly = first ? d.liney1[0] : d.liney2[0];
    arcpoint(d, 0, d.arca1[0], ax, ay);
    ASSERT_GT(std::hypot(lx, ly), 0.01);
    ASSERT_GT(std::hypot(ax, ay), 0.01);
}

// After its fillet with arc 0, line 0 ends where a later arc starts (joined
// to the line's far end by a line, so of the same contour): the pair of
// line 0 and that arc is met with the line as it now stands.
TEST(SmoothingPairs, TrimmedLineMeetsALaterArc)
{
    double lx = 0, ly = 0, ax = 0, ay = 0;
    linearcfilleted(lx, ly, ax, ay);
    if (HasFatalFailure()) return;
    Drawing d;
    linearccorner(d);
    fixture::addarc(d, lx - 1, ly, 1, 0, 90);  // leaves the trimmed end upwards
    fixture::addline(d, lx - 1, ly + 1, 5, 0);
    farpoint(d);
    setup(d, 0.5);
    expectsame(d, filletlinearc, literal::filletlinearc);
    Drawing after = d;
    literal::filletlinearc(after);
    // Arc 1 was rounded with line 0 too: two fillets, arc 1 trimmed.
    EXPECT_EQ(after.arccount, d.arccount + 2);
    EXPECT_NE(after.arca1[1], 0);
}

// A later line meets what the fillet of line 0 and arc 0 made: the arc's
// trimmed start, or the fillet's end at the trimmed line. Both are met
// by that line as they now stand.
TEST(SmoothingPairs, LaterLineMeetsATrimmedArcOrAFillet)
{
    double lx = 0, ly = 0, ax = 0, ay = 0;
    linearcfilleted(lx, ly, ax, ay);
    if (HasFatalFailure()) return;
    struct Case {
        const char* name;
        double x, y, dx, dy;  // the later line leaves (x, y) by (dx, dy)
    } cases[] = {
        // Radially away from the arc's centre: a corner of 90 degrees with
        // the trimmed arc.
        {"trimmed arc", ax, ay, ax + 1, ay},
        // Upwards from the trimmed line's end: a corner with the fillet.
        {"fillet", lx, ly, 0, 1.5},
    };
    for (const Case& c : cases) {
        Drawing d;
        linearccorner(d);
        const double ex = c.x + c.dx, ey = c.y + c.dy;
        fixture::addline(d, c.x, c.y, ex, ey);
        fixture::addline(d, ex, ey, 5, 0);  // the same contour
        farpoint(d);
        setup(d, 0.5);
        expectsame(d, filletlinearc, literal::filletlinearc);
        Drawing after = d;
        literal::filletlinearc(after);
        EXPECT_EQ(after.arccount, d.arccount + 2) << c.name;
    }
}

// --- arc/arc: two arcs that start at (0, 0), one leaving it upwards, the
// other to the left, a corner of 90 degrees.

void arcarccorner(Drawing& d, bool between)
{
    fixture::addarc(d, -1, 0, 1, 0, 170);
    if (between) fixture::addarc(d, 50, 50, 1, 0, 90);  // a place kept for an arc
    fixture::addarc(d, 0, -1, 1, 90, 180);
}

// The starts of the two arcs after the fillet step on the corner alone.
void arcarcfilleted(double& ax, double& ay, double& bx, double& by)
{
    Drawing d;
    arcarccorner(d, false);
    setup(d, 0.5);
    filletarcarc(d);
    ASSERT_EQ(d.arccount, 3) << "the corner gets its fillet";
    arcpoint(d, 0, d.arca1[0], ax, ay);
    arcpoint(d, 1, d.arca1[1], bx, by);
    ASSERT_GT(std::hypot(ax, ay), 0.01);
    ASSERT_GT(std::hypot(bx, by), 0.01);
}

// A quarter arc that starts at (x, y) and leaves it upwards, into slot i,
// joined by a line to (tx, ty) so that it belongs to the corner's contour.
void quarterat(Drawing& d, int32_t i, double x, double y, double tx, double ty)
{
    d.arccx[i] = x - 1;
    d.arccy[i] = y;
    d.arcr[i] = 1;
    d.arca1[i] = 0;
    d.arca2[i] = 90;
    fixture::addline(d, x - 1, y + 1, tx, ty);
}

// After its fillet with arc 1, arc 0 starts where a later arc starts: the
// pair is met with arc 0 as it now stands.
TEST(SmoothingPairs, TrimmedArcMeetsALaterArc)
{
    double ax = 0, ay = 0, bx = 0, by = 0;
    arcarcfilleted(ax, ay, bx, by);
    if (HasFatalFailure()) return;
    Drawing d;
    arcarccorner(d, true);
    // Arc 1 (the place kept) and arc 2 swap, so that arc 0's partner comes
    // first and the new arc after it.
    std::swap(d.arccx[1], d.arccx[2]);
    std::swap(d.arccy[1], d.arccy[2]);
    std::swap(d.arca1[1], d.arca1[2]);
    std::swap(d.arca2[1], d.arca2[2]);
    double fx = 0, fy = 0;
    arcpoint(d, 0, 170, fx, fy);
    quarterat(d, 2, ax, ay, fx, fy);
    farpoint(d);
    setup(d, 0.5);
    expectsame(d, filletarcarc, literal::filletarcarc);
    Drawing after = d;
    literal::filletarcarc(after);
    EXPECT_EQ(after.arccount, d.arccount + 2);
}

// After the fillet of arcs 0 and 2, arc 2 starts where arc 1 starts: arc 1
// meets it as it now stands.
TEST(SmoothingPairs, EarlierArcMeetsATrimmedArc)
{
    double ax = 0, ay = 0, bx = 0, by = 0;
    arcarcfilleted(ax, ay, bx, by);
    if (HasFatalFailure()) return;
    Drawing d;
    arcarccorner(d, true);
    quarterat(d, 1, bx, by, -1, -1);
    farpoint(d);
    setup(d, 0.5);
    expectsame(d, filletarcarc, literal::filletarcarc);
    Drawing after = d;
    literal::filletarcarc(after);
    EXPECT_EQ(after.arccount, d.arccount + 2);
}

// --- line/line: a line from (-3, 0) to (0, 0) and one from there to (0, 3).

// After the fillet of lines 0 and 2, line 2 starts where line 1 ends (line 1
// joined by line 3 to the far end of line 2): in the same pass line 1 meets
// it as it now stands.
TEST(SmoothingPairs, EarlierLineMeetsATrimmedLine)
{
    double tx = 0, ty = 0;
    {
        Drawing d;
        fixture::addline(d, -3, 0, 0, 0);
        fixture::addline(d, 0, 0, 0, 3);
        setup(d, 0.5);
        filletlineline(d);
        ASSERT_EQ(d.arccount, 1) << "the corner gets its fillet";
        tx = d.linex1[1];
        ty = d.liney1[1];
        ASSERT_GT(ty, 0.01);
    }
    Drawing d;
    fixture::addline(d, -3, 0, 0, 0);
    fixture::addline(d, tx - 2, ty, tx, ty);
    fixture::addline(d, 0, 0, 0, 3);
    fixture::addline(d, 0, 3, tx - 2, ty);
    farpoint(d);
    setup(d, 0.5);
    expectsame(d, filletlineline, literal::filletlineline);
    Drawing after = d;
    literal::filletlineline(after);
    // Four corners: lines 0 and 2, 2 and 3, 3 and 1, and 1 and 2.
    EXPECT_EQ(after.arccount, d.arccount + 4);
}

}  // namespace

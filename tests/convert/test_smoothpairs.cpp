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

// With the far point added: the step and its reference leave the same;
// returns the number of fillets the reference made.
int32_t samefillets(Drawing d, StepFn fast, StepFn plain, const char* name)
{
    farpoint(d);
    setup(d, 0.5);
    same::compare(d, formsmooth, 0, [fast](Drawing& x) { fast(x, nullptr); },
                  [plain](Drawing& x) { plain(x, nullptr); }, name);
    Drawing after = d;
    plain(after, nullptr);
    return after.arccount - d.arccount;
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
    // Arc 1 was rounded with line 0 too.
    EXPECT_EQ(samefillets(d, filletlinearc, literal::filletlinearc, "later arc"), 2);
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
        EXPECT_EQ(samefillets(d, filletlinearc, literal::filletlinearc, c.name), 2);
    }
}

// --- arc/arc: arc A starts at (0, 0) and leaves it upwards, arc B starts
// there and leaves it to the left, a corner of 90 degrees.

void putarc(Drawing& d, int32_t i, double cx, double cy, double a1, double a2)
{
    d.arccx[i] = cx;
    d.arccy[i] = cy;
    d.arcr[i] = 1;
    d.arca1[i] = a1;
    d.arca2[i] = a2;
}

void putA(Drawing& d, int32_t i)
{
    putarc(d, i, -1, 0, 0, 170);
}

void putB(Drawing& d, int32_t i)
{
    putarc(d, i, 0, -1, 90, 180);
}

// After the fillet of A and B, a third arc starts where one of them now
// starts and leaves upwards, joined by a line to that arc's far end, so
// that it belongs to the corner's contour: A's trimmed start meets a later
// arc, or the trimmed start of B meets an earlier arc. The pair is met
// with the arcs as they now stand.
TEST(SmoothingPairs, TrimmedArcMeetsAnotherArc)
{
    double ax = 0, ay = 0, bx = 0, by = 0;
    {
        Drawing d;
        fixture::addarc(d, 0, 0, 0, 0, 0);
        fixture::addarc(d, 0, 0, 0, 0, 0);
        putA(d, 0);
        putB(d, 1);
        setup(d, 0.5);
        filletarcarc(d);
        ASSERT_EQ(d.arccount, 3) << "the corner gets its fillet";
        arcpoint(d, 0, d.arca1[0], ax, ay);
        arcpoint(d, 1, d.arca1[1], bx, by);
        ASSERT_GT(std::hypot(ax, ay), 0.01);
        ASSERT_GT(std::hypot(bx, by), 0.01);
    }
    struct Case {
        const char* name;
        int32_t bslot, third;  // B's place and the third arc's
        bool ata;              // the third arc at A's trimmed start
    } cases[] = {
        {"A meets a later arc", 1, 2, true},
        {"an earlier arc meets B", 2, 1, false},
    };
    for (const Case& c : cases) {
        Drawing d;
        for (int k = 0; k < 3; ++k) fixture::addarc(d, 0, 0, 0, 0, 0);
        putA(d, 0);
        putB(d, c.bslot);
        double fx = 0, fy = 0;  // far end of the arc that the third one meets
        arcpoint(d, c.ata ? 0 : c.bslot, c.ata ? 170 : 180, fx, fy);
        const double x = c.ata ? ax : bx, y = c.ata ? ay : by;
        putarc(d, c.third, x - 1, y, 0, 90);
        fixture::addline(d, x - 1, y + 1, fx, fy);
        EXPECT_EQ(samefillets(d, filletarcarc, literal::filletarcarc, c.name), 2);
    }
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
    // Four corners: lines 0 and 2, 2 and 3, 3 and 1, and 1 and 2.
    EXPECT_EQ(samefillets(d, filletlineline, literal::filletlineline, "later line"), 4);
}

}  // namespace

// The line/line fillet step: the corner window, the trial radii from 10
// down, the lines written corner end first, the passes over every pair of
// ends, progress and cancel, and nearlines.
#include "convert/smooth2.h"

#include "fakeport.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace trellane;
using trellane::fixture::RecordingPort;

namespace {

constexpr double pi = 3.14159265358979;

void window(Drawing& d)
{
    d.minkink = 0.11;
    d.maxkink = 179.9;
}

// Line 0 from (0, 0) to the corner (20, 0), line 1 from the corner on,
// turned left by `turn` degrees; `flip0` / `flip1` store a line reversed.
void corner(Drawing& d, double turn, bool flip0 = false, bool flip1 = false, double len1 = 20)
{
    const double t = turn * pi / 180;
    const double ex = 20 + len1 * std::cos(t), ey = len1 * std::sin(t);
    if (flip0) {
        fixture::addline(d, 20, 0, 0, 0);
    } else {
        fixture::addline(d, 0, 0, 20, 0);
    }
    if (flip1) {
        fixture::addline(d, ex, ey, 20, 0);
    } else {
        fixture::addline(d, 20, 0, ex, ey);
    }
}

double dist(double x1, double y1, double x2, double y2)
{
    return std::hypot(x1 - x2, y1 - y2);
}

}  // namespace

TEST(Filletlineline, NoLinesReturnsAtOnce)
{
    Drawing d;
    RecordingPort port;
    d.ui = &port;
    d.progressform = formsmooth;
    fixture::addarc(d, 0, 0, 1, 0, 90);
    d.arccontour[0] = 8;
    filletlineline(d);
    EXPECT_EQ(d.arccount, 1);
    EXPECT_EQ(d.arccontour[0], 8);
    EXPECT_TRUE(port.calls.empty());
}

TEST(Filletlineline, RightAngleGetsTheLargestRadiusThatStaysWithinTL)
{
    // For a right angle the middle of a fillet of radius r lies
    // 2 r (sqrt 2 - 1) sin 22.5 = 0.317 r from the lines at its distance from
    // the corner, so TL = 0.15 allows r up to 0.473: of the trial radii
    // 10, 9.803 ... that is 10 - 49 x 0.197 = 0.347. The corner itself lies
    // r (sqrt 2 - 1) = 0.414 r from the fillet, which bounds r by 0.362 at
    // TL = 0.15 and by 4.83 at TL = 2: 10 - 27 x 0.197 = 4.681.
    const struct {
        const char* name;
        double tl, radius;
    } cases[] = {{"TL 0.15", 0.15, 10 - 49 * 0.197}, {"TL 2", 2, 10 - 27 * 0.197}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        d.smoothtol = c.tl;
        window(d);
        corner(d, 90);
        filletlineline(d);
        ASSERT_EQ(d.arccount, 1);
        EXPECT_NEAR(d.arcr[0], c.radius, 1e-9);
        // Tangent to both lines: the centre lies r from each.
        const double cx = d.arccx[0], cy = d.arccy[0], r = d.arcr[0];
        EXPECT_NEAR(cy, r, 1e-9);
        EXPECT_NEAR(20 - cx, r, 1e-9);
        // Both lines end at the fillet, corner end first.
        EXPECT_NEAR(d.linex1[0], 20 - r, 1e-9);
        EXPECT_NEAR(d.linex2[0], 0, 1e-12);
        EXPECT_NEAR(d.liney1[1], r, 1e-9);
        EXPECT_NEAR(d.liney2[1], 20, 1e-9);
        EXPECT_EQ(d.arccontour[0], d.linecontour[0]);
        EXPECT_EQ(d.elemorder[d.linecount], arcref);
        // The fillet's angles: a quarter turn, from 270 to 0 degrees.
        EXPECT_NEAR(d.arca1[0], 270, 1e-9);
        EXPECT_NEAR(std::remainder(d.arca2[0], 360), 0, 1e-9);
    }
}

TEST(Filletlineline, CornerWindowBoundsAreInside)
{
    const struct {
        const char* name;
        double turn, minkink, maxkink;
        bool rounded;
    } cases[] = {
        {"straight on", 0.1, 0.11, 179.9, false},
        {"folding back", 179.95, 0.11, 179.9, false},
        {"minkink just below the turn", 30, 29.999, 179.9, true},
        {"minkink just above the turn", 30, 30.001, 179.9, false},
        {"maxkink just above the turn", 30, 0.11, 30.001, true},
        {"maxkink just below the turn", 30, 0.11, 29.999, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        d.smoothtol = 0.15;
        d.minkink = c.minkink;
        d.maxkink = c.maxkink;
        corner(d, c.turn);
        filletlineline(d);
        EXPECT_EQ(d.arccount, c.rounded ? 1 : 0);
    }
}

TEST(Filletlineline, EveryPairingOfEndsIsFoundAndWrittenCornerEndFirst)
{
    const struct {
        const char* name;
        bool flip0, flip1;
    } cases[] = {
        {"end meets start", false, false},
        {"start meets start", true, false},
        {"end meets end", false, true},
        {"start meets end", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        d.smoothtol = 0.15;
        window(d);
        corner(d, 90, c.flip0, c.flip1);
        filletlineline(d);
        ASSERT_EQ(d.arccount, 1);
        const double r = d.arcr[0];
        EXPECT_LT(dist(d.linex1[0], d.liney1[0], 20 - r, 0), 1e-9);
        EXPECT_LT(dist(d.linex2[0], d.liney2[0], 0, 0), 1e-9);
        EXPECT_LT(dist(d.linex1[1], d.liney1[1], 20, r), 1e-9);
        EXPECT_LT(dist(d.linex2[1], d.liney2[1], 20, 20), 1e-9);
    }
}

TEST(Filletlineline, ShortLinesMakeTheSmallerRadiiWin)
{
    // A right-angle fillet of radius r trims r from line 1, which must keep
    // 0.1: with 0.44 the radius 0.347 that TL allows leaves too little, and
    // the last trial, just above 0.15 (10 - 50 x 0.197), is taken.
    Drawing d;
    d.smoothtol = 0.15;
    window(d);
    corner(d, 90, false, false, 0.44);
    filletlineline(d);
    ASSERT_EQ(d.arccount, 1);
    EXPECT_NEAR(d.arcr[0], 0.15, 1e-9);
    EXPECT_GT(d.arcr[0], d.minradius);
    EXPECT_GE(dist(d.linex1[1], d.liney1[1], d.linex2[1], d.liney2[1]), 0.1);

    // Shorter still: no trial leaves 0.1 of the line, both lines stay.
    Drawing e;
    e.smoothtol = 0.15;
    window(e);
    corner(e, 90, false, false, 0.24);
    const double x2 = e.linex2[1], y2 = e.liney2[1];
    filletlineline(e);
    EXPECT_EQ(e.arccount, 0);
    EXPECT_EQ(e.linex1[1], 20);
    EXPECT_EQ(e.linex2[1], x2);
    EXPECT_EQ(e.liney2[1], y2);
    EXPECT_EQ(e.linex2[0], 20);
}

TEST(Filletlineline, JunctionAtTheCornerSkipsIt)
{
    const struct {
        const char* name;
        int32_t junctcount;
        double dx;
        bool rounded;
    } cases[] = {
        {"junction at the corner", 1, 0, false},
        {"junction 0.049 away", 1, 0.049, false},
        {"junction 0.051 away", 1, 0.051, true},
        {"empty junction list", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        d.smoothtol = 0.15;
        window(d);
        corner(d, 90);
        d.junctx[0] = 20 + c.dx;
        d.juncty[0] = 0;
        d.junctcount = c.junctcount;
        filletlineline(d);
        EXPECT_EQ(d.arccount, c.rounded ? 1 : 0);
    }
}

TEST(Filletlineline, ProgressAndCancelBeforeTheNextLine)
{
    Drawing d;
    RecordingPort port;
    d.ui = &port;
    d.progressform = formsmooth;
    d.smoothtol = 0.15;
    window(d);
    // 150 separate lines first, the corner behind them.
    for (int k = 0; k < 150; ++k) fixture::addline(d, 1000 + 10 * k, 0, 1001 + 10 * k, 0);
    corner(d, 90);
    port.onevents = [&] {
        if (port.text(formsmooth, "Label5") == " 100") d.cancelflag = 1;
    };
    filletlineline(d);
    EXPECT_EQ(port.textsof(formsmooth, "Label3"), std::vector<std::string>{"Glätte......"});
    EXPECT_EQ(port.textsof(formsmooth, "Label4"), std::vector<std::string>{"Line<>Line:"});
    EXPECT_EQ(port.textsof(formsmooth, "Label5"), (std::vector<std::string>{" 0", " 100"}));
    EXPECT_EQ(d.arccount, 0);
}

TEST(Nearlines, MeasuresAtTheDistanceFromTheFirstPoint)
{
    // A from (0, 0) to (10, 0); B from (0, 0) to (0, 10); tolerance 0.5.
    const struct {
        const char* name;
        double px, py;
        double ax2;  // end of A on the x axis
        int16_t flag;
    } cases[] = {
        {"on A", 5, 0, 10, 1},
        {"within the tolerance of A", 5, 0.4, 10, 1},
        {"near B only", 0.3, 6, 10, 1},
        {"near neither", 4, 4, 10, 0},
        {"just beyond A's end plus tol", 10.6, 0, 10, 0},
        // Farther from the corner than A's length plus tol: B is not tried.
        {"beyond A but on B", 0, 6, 5, 0},
        {"A of length 0", 0, 6, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int16_t flag = 9;
        nearlines(c.px, c.py, 0, 0, c.ax2, 0, flag, 0.5, 0, 0, 0, 10);
        EXPECT_EQ(flag, c.flag);
    }
}

// Directions, the circle through three points, the fillet of two lines and
// the canvas mapping and clipping.
#include "geolib/geokern.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace trellane;

namespace {

// Cut off after 14 decimals, so it lies about 3e-15 below the true value; the tolerances of 1e-12
// and wider absorb that.
constexpr double pi = 3.14159265358979;

double dist(double ax, double ay, double bx, double by)
{
    return std::hypot(ax - bx, ay - by);
}

// True when angle t lies on the counter-clockwise sweep a -> b.
bool within(double a, double b, double t)
{
    // The added 4 pi keeps fmod's operand positive, since fmod keeps the sign of its first
    // argument. For an arc across angle 0 from 2 pi - 0.1 to 0.1, s comes to 0.2, and t = 0 gives
    // u = 0.1, which is inside.
    double s = std::fmod(b - a + 4 * pi, 2 * pi);
    double u = std::fmod(t - a + 4 * pi, 2 * pi);
    // The slack lets a t that equals b pass despite rounding.
    return u <= s + 1e-12;
}

}  // namespace

TEST(Winkelx, DirectionsInRange)
{
    const struct {
        const char* name;
        double x1, y1, x2, y2, a;
    } cases[] = {
        {"east", 0, 0, 1, 0, 0},
        {"north", 0, 0, 0, 2, pi / 2},
        {"west", 0, 0, -1, 0, pi},
        {"south", 0, 0, 0, -1, 1.5 * pi},
        {"coincident points", 3, 3, 3, 3, 0},
        {"tiny negative rounds to 0", 0, 0, 1, -1e-17, 0},
    };
    for (const auto& c : cases) {
        // Starts out of range, so a call that leaves the output alone fails the checks below.
        double a = -1;
        winkelx(c.x1, c.y1, c.x2, c.y2, a);
        EXPECT_NEAR(a, c.a, 1e-12) << c.name;
        EXPECT_GE(a, 0) << c.name;
        // The upper bound is strict because of the tiny negative row: adding a full turn to -1e-17
        // rounds to exactly 2 pi, so that direction has to come back as 0.
        EXPECT_LT(a, 2 * pi) << c.name;
    }
}

TEST(Rech, CircleThroughThreePointsPassesTheThird)
{
    const struct {
        const char* name;
        double x1, y1, x2, y2, x3, y3;
    } cases[] = {
        {"upper half, third on top", 1, 0, -1, 0, 0, 1},
        {"lower half, third below", 1, 0, -1, 0, 0, -1},
        {"small arc across angle 0", 10 * std::cos(-0.1), 10 * std::sin(-0.1), 10 * std::cos(0.1),
         10 * std::sin(0.1), 10, 0},
        {"off-centre", 5 + 2, 7, 5, 7 + 2, 5 + std::sqrt(2.0), 7 + std::sqrt(2.0)},
    };
    // No centre or radius is stored in the table. The result is checked by its properties: three
    // equal distances, a sweep that holds the third point, and end angles that belong to the two
    // end points.
    for (const auto& c : cases) {
        double cx, cy, sa, ea, r;
        rech(c.x1, c.y1, c.x2, c.y2, cx, cy, sa, ea, r, c.x3, c.y3);
        EXPECT_NEAR(dist(cx, cy, c.x1, c.y1), r, 1e-9) << c.name;
        EXPECT_NEAR(dist(cx, cy, c.x2, c.y2), r, 1e-9) << c.name;
        EXPECT_NEAR(dist(cx, cy, c.x3, c.y3), r, 1e-9) << c.name;
        double a3 = 0;
        winkelx(cx, cy, c.x3, c.y3, a3);
        // Both arcs between the end points lie on the same circle; the third point decides which
        // is meant. With ends at angles 0 and pi, a third point on top needs the sweep 0 to pi,
        // and one below needs pi to 0.
        EXPECT_TRUE(within(sa, ea, a3)) << c.name;
        // sa and ea are the angles of the two end points, in either order.
        double a1 = 0, a2 = 0;
        winkelx(cx, cy, c.x1, c.y1, a1);
        winkelx(cx, cy, c.x2, c.y2, a2);
        // The comparison is exact, so rech has to deliver the very doubles that winkelx computes
        // from the returned centre. An angle found by another formula could differ in its last bit
        // and fail.
        EXPECT_TRUE((sa == a1 && ea == a2) || (sa == a2 && ea == a1)) << c.name;
    }
}

TEST(Rech, DegeneratePointsGiveRadiusZero)
{
    const struct {
        const char* name;
        double x1, y1, x2, y2, x3, y3;
    } cases[] = {
        {"collinear", 0, 0, 2, 0, 1, 0},
        {"first equals second", 1, 1, 1, 1, 2, 3},
        {"third equals first", 0, 0, 2, 0, 0, 0},
        {"all one point", 4, 4, 4, 4, 4, 4},
    };
    for (const auto& c : cases) {
        // The 9s differ from every expected value, so each of the five outputs must really be
        // written: radius and angles 0, and the centre on the first point.
        double cx = 9, cy = 9, sa = 9, ea = 9, r = 9;
        rech(c.x1, c.y1, c.x2, c.y2, cx, cy, sa, ea, r, c.x3, c.y3);
        EXPECT_EQ(r, 0) << c.name;
        EXPECT_EQ(cx, c.x1) << c.name;
        EXPECT_EQ(cy, c.y1) << c.name;
        EXPECT_EQ(sa, 0) << c.name;
        EXPECT_EQ(ea, 0) << c.name;
    }
}

TEST(Rech, NearlyCollinearPointsGiveAFiniteCircle)
{
    // The centre lies some 1E+200 away: its squared distance overflows a double.
    double cx = 0, cy = 0, sa = 0, ea = 0, r = 0;
    // Equal distance to (0, 0) and (1, 0) puts the centre at x = 0.5, and the third point then
    // gives y = 2 / 2e-200 = 1e200. The radius is about as large, so its square would be 1e400.
    rech(0, 0, 1, 0, cx, cy, sa, ea, r, 2, 1e-200);
    EXPECT_TRUE(std::isfinite(r));
    EXPECT_TRUE(std::isfinite(cx));
    EXPECT_TRUE(std::isfinite(cy));
    EXPECT_TRUE(std::isfinite(sa));
    EXPECT_TRUE(std::isfinite(ea));
    EXPECT_GT(r, 1e199);
}

TEST(Roundl, FilletsCornersTangentially)
{
    const struct {
        const char* name;
        double ax2, ay2, bx2, by2;  // far ends; both lines start at the corner (0, 0)
        double r;
    } cases[] = {
        {"right angle", 10, 0, 0, 10, 1},
        {"right angle other way", 0, 10, 10, 0, 1},
        {"acute 30 degrees", 10, 0, 10 * std::cos(pi / 6), 10 * std::sin(pi / 6), 0.5},
        {"obtuse 150 degrees", 10, 0, 10 * std::cos(5 * pi / 6), 10 * std::sin(5 * pi / 6), 2},
        {"below the axis", -10, 0, 0, -10, 3},
    };
    for (const auto& c : cases) {
        // The start points are passed as variables because roundl moves them from the corner to
        // the tangent points. They are set afresh for each row.
        double ax1 = 0, ay1 = 0, ax2 = c.ax2, ay2 = c.ay2;
        double bx1 = 0, by1 = 0, bx2 = c.bx2, by2 = c.by2;
        double cx, cy, a1, a2, spare = 0;
        int16_t err = 0, spare2 = 0;
        roundl(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2, c.r, cx, cy, a1, a2, err, spare, spare2);
        // ASSERT rather than EXPECT, because cx, cy, a1 and a2 have no initial values and must not
        // be read after a refusal.
        ASSERT_EQ(err, 0) << c.name;
        // Far ends untouched, corner ends moved to the tangent points.
        EXPECT_EQ(ax2, c.ax2) << c.name;
        EXPECT_EQ(by2, c.by2) << c.name;
        // For the right angle with radius 1 the centre is (1, 1) and the lines now start at (1, 0)
        // and (0, 1). In general the trim is r / tan(half the corner angle), about 1.87 for 30
        // degrees and radius 0.5.
        EXPECT_NEAR(dist(cx, cy, ax1, ay1), c.r, 1e-9) << c.name;
        EXPECT_NEAR(dist(cx, cy, bx1, by1), c.r, 1e-9) << c.name;
        // Tangent: the radius at each tangent point is perpendicular to its line.
        EXPECT_NEAR((ax1 - cx) * (ax2 - ax1) + (ay1 - cy) * (ay2 - ay1), 0, 1e-9) << c.name;
        EXPECT_NEAR((bx1 - cx) * (bx2 - bx1) + (by1 - cy) * (by2 - by1), 0, 1e-9) << c.name;
        // The arc's ends are the two tangent points, and it turns the short way.
        const double e1x = cx + c.r * std::cos(a1), e1y = cy + c.r * std::sin(a1);
        const double e2x = cx + c.r * std::cos(a2), e2y = cy + c.r * std::sin(a2);
        // Which line owns a1 depends on the side the corner turns to, so both pairings are
        // accepted. The first two rows are the same corner with its lines swapped.
        const bool ab = dist(e1x, e1y, ax1, ay1) < 1e-9 && dist(e2x, e2y, bx1, by1) < 1e-9;
        const bool ba = dist(e1x, e1y, bx1, by1) < 1e-9 && dist(e2x, e2y, ax1, ay1) < 1e-9;
        EXPECT_TRUE(ab || ba) << c.name;
        // The arc runs counter-clockwise from a1 to a2 and spans 180 degrees less the corner
        // angle: 90 for a right angle, 150 for the acute row. The wrong order of angles would give
        // more than pi.
        double sweep = a2 - a1;
        if (sweep < 0) sweep += 2 * pi;
        EXPECT_LT(sweep, pi) << c.name;
    }
}

TEST(Roundl, RefusesWhatCannotBeRounded)
{
    const struct {
        const char* name;
        double ax2, ay2, bx2, by2, r;
        int16_t err;
    } cases[] = {
        {"radius too large for the lines", 1, 0, 0, 1, 5, 1},
        {"straight on", 10, 0, -10, 0, 1, 2},
        {"folded back", 10, 0, 5, 0, 1, 2},
        {"line of length zero", 0, 0, 0, 10, 1, 2},
    };
    // Code 1 means a real corner whose lines are too short: radius 5 at a right angle needs 5
    // units of each line, which has 1. Code 2 means there is no corner, as the lines are parallel
    // or one has no length.
    for (const auto& c : cases) {
        double ax1 = 0, ay1 = 0, ax2 = c.ax2, ay2 = c.ay2, bx1 = 0, by1 = 0, bx2 = c.bx2, by2 = c.by2;
        double cx = 0, cy = 0, a1 = 0, a2 = 0, spare = 0;
        int16_t err = 0, spare2 = 0;
        roundl(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2, c.r, cx, cy, a1, a2, err, spare, spare2);
        EXPECT_EQ(err, c.err) << c.name;
        EXPECT_EQ(ax1, 0) << c.name;
        EXPECT_EQ(bx1, 0) << c.name;
    }
}

TEST(CanvasMapping, CornersAndInverse)
{
    // A view of 160 by 120 world units on a canvas of 640 by 480 gives a scale of 4 on both axes.
    // The canvas y runs downwards, so world (70, 65) maps to (80 * 4, 60 * 4) = (320, 240).
    const double vx1 = -10, vx2 = 150, vy1 = 5, vy2 = 125;
    const struct {
        const char* name;
        double wx, wy, sx, sy;
    } cases[] = {
        {"lower left", -10, 5, 0, 480},
        {"upper right", 150, 125, 640, 0},
        {"centre", 70, 65, 320, 240},
    };
    for (const auto& c : cases) {
        double sx, sy, wx, wy;
        ersatz2(sx, sy, c.wx, c.wy, vx1, vx2, vy1, vy2);
        EXPECT_NEAR(sx, c.sx, 1e-9) << c.name;
        EXPECT_NEAR(sy, c.sy, 1e-9) << c.name;
        ersatz1(sx, sy, wx, wy, vx1, vx2, vy1, vy2);
        EXPECT_NEAR(wx, c.wx, 1e-9) << c.name;
        EXPECT_NEAR(wy, c.wy, 1e-9) << c.name;
    }
    // A world angle maps to the same canvas point as the mapped circle point.
    double scx, scy, px, py, qx, qy;
    ersatz2(scx, scy, 70, 65, vx1, vx2, vy1, vy2);
    // kdaten2 takes centre and radius in canvas units, hence 4 * 640 / 160 = 16, but the angle in
    // the world's sense. The point lies above the centre, at about (328, 226.1).
    kdaten2(scx, scy, 4 * 640.0 / 160, pi / 3, px, py);
    ersatz2(qx, qy, 70 + 4 * std::cos(pi / 3), 65 + 4 * std::sin(pi / 3), vx1, vx2, vy1, vy2);
    EXPECT_NEAR(px, qx, 1e-9);
    EXPECT_NEAR(py, qy, 1e-9);
    double zx = 1, zy = 1;
    // A view of zero width and height would mean dividing by zero; the mapping answers 0 for both
    // coordinates, and the starting 1s show that it writes them.
    ersatz2(zx, zy, 3, 3, 0, 0, 0, 0);
    EXPECT_EQ(zx, 0);
    EXPECT_EQ(zy, 0);
}

TEST(Bilz, EndsSoFarApartTheirDifferenceOverflowsGiveFinitePointsOnTheCanvas)
{
    // The difference is 2e308, above the largest double of about 1.8e308, so x2 - x1 is infinite
    // although both ends are finite.
    double x1 = -1e308, y1 = 240, x2 = 1e308, y2 = 240;
    int32_t flag = -1;
    bilz(x1, y1, x2, y2, flag);
    ASSERT_EQ(flag, 0);
    for (double v : {x1, x2}) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 640);
    }
    EXPECT_EQ(y1, 240);
    EXPECT_EQ(y2, 240);
}

TEST(Bilz, ClipsToTheCanvas)
{
    const struct {
        const char* name;
        double x1, y1, x2, y2;
        int32_t flag;
        double cx1, cy1, cx2, cy2;
    } cases[] = {
        {"inside", 10, 10, 100, 200, 0, 10, 10, 100, 200},
        {"across the left edge", -100, 100, 100, 100, 0, 0, 100, 100, 100},
        {"across both edges", -10, 240, 700, 240, 0, 0, 240, 640, 240},
        {"outside above", 10, -5, 100, -50, 1, 0, 0, 0, 0},
        {"outside diagonal corner", 630, -20, 660, 10, 1, 0, 0, 0, 0},
        {"on the border", 0, 0, 640, 0, 0, 0, 0, 640, 0},
        {"an end that is not a number", NAN, 10, 100, 10, 1, 0, 0, 0, 0},
    };
    // In the diagonal corner row the line's bounding box overlaps the canvas but the line misses
    // it: on y = x - 650 it is at x = 650 when y reaches 0. Testing each end against the edges is
    // not enough there.
    for (const auto& c : cases) {
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        int32_t flag = -1;
        bilz(x1, y1, x2, y2, flag);
        EXPECT_EQ(flag, c.flag) << c.name;
        // Flag 0 means that something is visible. For a rejected line the coordinates are not
        // looked at, so the zeros in those rows are only fillers.
        if (c.flag == 0) {
            EXPECT_NEAR(x1, c.cx1, 1e-9) << c.name;
            EXPECT_NEAR(y1, c.cy1, 1e-9) << c.name;
            EXPECT_NEAR(x2, c.cx2, 1e-9) << c.name;
            EXPECT_NEAR(y2, c.cy2, 1e-9) << c.name;
        }
    }
}

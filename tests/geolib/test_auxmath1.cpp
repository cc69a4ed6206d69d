// Joint classification and the fillet of two arcs, on a table of arc pairs
// of every joint type, with end points and tangency checked numerically.
#include "geolib/auxmath1.h"

#include "arcpairs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace trellane;

namespace {

using namespace trellane::arcpairs;

void classify(Arc& a, Arc& b, int16_t& type, double& kink)
{
    kink = 0;
    gettyp2(a.cx, a.cy, a.r, a.sa, a.ea, b.cx, b.cy, b.r, b.sa, b.ea, type, kink);
}

}  // namespace

TEST(Gettyp2, ClassifiesEveryKindAndSenseWithItsKink)
{
    for (const auto& c : pairtable()) {
        SCOPED_TRACE(c.name);
        Arc a, b;
        makepair(c, a, b);
        int16_t type = 99;
        double kink = -1;
        classify(a, b, type, kink);
        EXPECT_EQ(type, c.type);
        EXPECT_NEAR(kink, 20 * deg, 1e-9);
    }
}

TEST(Gettyp2, TangentJointHasNoKinkAndReversalHasPi)
{
    const struct {
        const char* name;
        double turn;
        double kink;
    } cases[] = {{"tangent", 0, 0}, {"reversal", 180, pi}, {"almost reversal", 179.9, 179.9 * deg}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PairCase p{"", 1, 10, 40, 1, 6, 50, c.turn, false, 1};
        Arc a, b;
        makepair(p, a, b);
        int16_t type = 0;
        double kink = 0;
        classify(a, b, type, kink);
        EXPECT_EQ(std::abs(type), 1);
        EXPECT_NEAR(kink, c.kink, 1e-7);
    }
}

TEST(Gettyp2, EndsMeetOnlyWithinTheBox)
{
    const struct {
        const char* name;
        double shift;
        int kind;
    } cases[] = {{"just inside", 0.0009, 1}, {"just outside", 0.0011, 0}, {"far", 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Arc a, b;
        makepair(pairtable()[0], a, b);
        b.cx += c.shift;
        int16_t type = 7;
        double kink = 1;
        classify(a, b, type, kink);
        EXPECT_EQ(std::abs(type), c.kind);
        if (c.kind == 0) {
            EXPECT_EQ(kink, 0);
        }
    }
}

TEST(Gettyp2, UnusableArcsFormNoJoint)
{
    const struct {
        const char* name;
        double r, sa, ea;
    } cases[] = {{"radius 0", 0, 0.1, 1}, {"negative radius", -2, 0.1, 1},
                 {"equal angles", 3, 1, 1}, {"angles a turn apart", 3, 0, 2 * pi},
                 {"not finite", 3, std::nan(""), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Arc a{0, 0, c.r, c.sa, c.ea};
        // B starts where A ends, whatever A is.
        Arc b{2 * c.r, 0, std::fabs(c.r), pi, pi + 0.5};
        int16_t type = 5;
        double kink = 0;
        classify(a, b, type, kink);
        EXPECT_EQ(type, 0);
    }
}

TEST(Gettyp2, ClosedPairOfArcsTakesTheEndToStartJoint)
{
    // Two half circles of one circle close a contour: A's end meets B's
    // start and A's start meets B's end; the first counts.
    Arc a{0, 0, 5, 0, pi};
    Arc b{0, 0, 5, pi, 0};
    int16_t type = 0;
    double kink = 0;
    classify(a, b, type, kink);
    EXPECT_EQ(type, 1);
    EXPECT_NEAR(kink, 0, 1e-12);
}

TEST(Gettyp2, BringsAnglesIntoOneTurn)
{
    // A from -10 to 80 degrees; B starts at A's end.
    Arc a{0, 0, 5, -10 * deg, 80 * deg};
    Arc b{5 * std::cos(80 * deg), 5 * std::sin(80 * deg) + 5, 5, 270 * deg, 370 * deg + 2 * pi};
    int16_t type = 0;
    double kink = 0;
    classify(a, b, type, kink);
    EXPECT_NEAR(a.sa, 350 * deg, 1e-12);
    EXPECT_NEAR(a.ea, 80 * deg, 1e-12);
    EXPECT_NEAR(b.ea, 10 * deg, 1e-12);
    EXPECT_EQ(a.cx, 0);
    EXPECT_EQ(b.r, 5);
    EXPECT_NE(type, 0);
}

// --- the fillet ---------------------------------------------------------------

namespace {

struct FilletOut {
    Arc a, b, f;
    int16_t res = 0;
};

FilletOut fillet(Arc a, Arc b, int16_t type, double rf)
{
    FilletOut o;
    o.res = type;
    double rr = rf;
    gettyp2(a.cx, a.cy, a.r, a.sa, a.ea, b.cx, b.cy, b.r, b.sa, b.ea, type, rr);
    rr = rf;
    sround2(a.cx, a.cy, a.r, a.sa, a.ea, b.cx, b.cy, b.r, b.sa, b.ea, o.f.cx, o.f.cy, rr, o.f.sa,
            o.f.ea, o.res);
    o.f.r = rr;
    o.a = a;
    o.b = b;
    return o;
}

}  // namespace

TEST(Sround2, FilletIsTangentToBothTrimmedArcsForEveryType)
{
    for (const auto& c : pairtable()) {
        for (double rf : {0.5, 2.0, 4.0}) {
            SCOPED_TRACE(c.name + " rf " + std::to_string(rf));
            Arc a, b;
            makepair(c, a, b);
            const Arc a0 = a, b0 = b;
            const FilletOut o = fillet(a, b, static_cast<int16_t>(c.type), rf);
            ASSERT_EQ(o.res, 0);
            EXPECT_EQ(o.f.r, rf);
            bool aend = false, bend = false;
            jointends(std::abs(c.type), aend, bend);
            // Far ends stay; centres and radii of the trimmed arcs stay.
            EXPECT_LT(gap(o.a, aend ? o.a.sa : o.a.ea, a0, aend ? a0.sa : a0.ea), 1e-9);
            EXPECT_LT(gap(o.b, bend ? o.b.sa : o.b.ea, b0, bend ? b0.sa : b0.ea), 1e-9);
            EXPECT_EQ(o.a.r, a0.r);
            EXPECT_EQ(o.b.cx, b0.cx);
            // The fillet's ends are the trimmed arcs' joint ends, in the order
            // of the contour for a left turn and reversed for a right one.
            const bool left = c.type > 0;
            const Arc& first = std::abs(c.type) == 2 ? o.b : o.a;
            const Arc& second = std::abs(c.type) == 2 ? o.a : o.b;
            const bool fend = std::abs(c.type) == 2 ? bend : aend;
            const bool send = std::abs(c.type) == 2 ? aend : bend;
            const double t1 = fend ? first.ea : first.sa;
            const double t2 = send ? second.ea : second.sa;
            EXPECT_LT(gap(first, t1, o.f, left ? o.f.sa : o.f.ea), 1e-9);
            EXPECT_LT(gap(second, t2, o.f, left ? o.f.ea : o.f.sa), 1e-9);
            // Tangency in the direction of travel at both fillet ends.
            double ix, iy, fx, fy;
            tangent(t1, fend, ix, iy);
            tangent(left ? o.f.sa : o.f.ea, left, fx, fy);
            EXPECT_NEAR(ix * fx + iy * fy, 1, 1e-9);
            double ox, oy;
            tangent(t2, !send, ox, oy);
            tangent(left ? o.f.ea : o.f.sa, left, fx, fy);
            EXPECT_NEAR(ox * fx + oy * fy, 1, 1e-9);
            // A corner fillet, not the long way round its circle.
            double sweep = o.f.ea - o.f.sa;
            if (sweep < 0) sweep += 2 * pi;
            EXPECT_LT(sweep, 90 * deg);
        }
    }
}

TEST(Sround2, RadiusTooLargeForTheArcsHasNoFillet)
{
    // Arcs of 40 and 50 degrees on radii 10 and 6: a radius of 200 would
    // trim more than either arc holds.
    Arc a, b;
    makepair(pairtable()[0], a, b);
    const Arc a0 = a;
    const FilletOut o = fillet(a, b, 1, 200);
    EXPECT_EQ(o.res, 1);
    EXPECT_EQ(o.a.sa, a0.sa);
    EXPECT_EQ(o.a.ea, a0.ea);
}

TEST(Sround2, GivesUpWhenTheTypeIsNoJointOfTheArcs)
{
    const struct {
        const char* name;
        int16_t type;
        double rf;
    } cases[] = {{"type 0", 0, 1}, {"wrong ends", 3, 1}, {"type 5", 5, 1}, {"radius 0", 1, 0},
                 {"negative radius", 1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Arc a, b;
        makepair(pairtable()[0], a, b);
        const Arc a0 = a;
        const FilletOut o = fillet(a, b, c.type, c.rf);
        EXPECT_EQ(o.res, 2);
        EXPECT_EQ(o.a.ea, a0.ea);
    }
}

TEST(Sround2, WrongTurningSenseFindsNoFillet)
{
    Arc a, b;
    makepair(pairtable()[0], a, b);  // a left turn of type 1
    const FilletOut o = fillet(a, b, -1, 1);
    EXPECT_EQ(o.res, 1);
}

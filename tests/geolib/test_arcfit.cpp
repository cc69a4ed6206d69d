// The six arc/arc refit functions on a table of arc pairs of every joint
// type: end points kept, tangency at the joint, the families they refuse.
#include "geolib/arcfit.h"
#include "geolib/auxmath1.h"

#include "arcpairs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace trellane;
using namespace trellane::arcpairs;

namespace {

using RefitFn = void (*)(double&, double&, double&, double&, double&, double&, double&, double&,
                         double&, double&, int16_t&, int16_t&);

struct Refit {
    const char* name;
    RefitFn fn;
    int family;       // 1 for types +-1 and +-2, else 3 or 4
    bool bendsboth;   // false: only the shorter arc is bent
};

const Refit refits[] = {
    {"runde2b", runde2b, 1, true},   {"runde1b", runde1b, 1, false},
    {"runde3bc", runde3bc, 3, true}, {"runde3b", runde3b, 3, false},
    {"runde4bc", runde4bc, 4, true}, {"runde4b", runde4b, 4, false},
};

int16_t call(const Refit& f, Arc& a, Arc& b, int16_t type)
{
    int16_t err = -1;
    f.fn(a.cx, a.cy, a.r, a.sa, a.ea, b.cx, b.cy, b.r, b.sa, b.ea, err, type);
    return err;
}

bool infamily(const Refit& f, int type)
{
    const int k = std::abs(type);
    return f.family == 1 ? (k == 1 || k == 2) : k == f.family;
}

double sweepof(const Arc& a)
{
    double s = a.ea - a.sa;
    return s > 0 ? s : s + 2 * pi;
}

// True when the two arcs have the same two end points, in either order (an
// arc whose sense a refit turns has its start and end exchanged).
bool sameends(const Arc& x, const Arc& y)
{
    const bool kept = gap(x, x.sa, y, y.sa) < 1e-9 && gap(x, x.ea, y, y.ea) < 1e-9;
    const bool turned = gap(x, x.sa, y, y.ea) < 1e-9 && gap(x, x.ea, y, y.sa) < 1e-9;
    return kept || turned;
}

double between(double ux, double uy, double vx, double vy)
{
    return std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy);
}

// True when the arc's start (else its end) lies at the joint J.
bool startatjoint(const Arc& x)
{
    double px, py;
    point(x, x.sa, px, py);
    return std::hypot(px - jx, py - jy) < 1e-9;
}

// Directions of travel into J along the contour's first arc and out of J
// along its second; a refit may turn an arc's sense, so the ends at J are
// looked up, not assumed.
void jointdirs(const PairCase& c, const Arc& a, const Arc& b, double& ix, double& iy, double& ox,
               double& oy)
{
    const Arc& first = c.swap ? b : a;
    const Arc& second = c.swap ? a : b;
    const bool fs = startatjoint(first);
    const bool ss = startatjoint(second);
    tangent(fs ? first.sa : first.ea, !fs, ix, iy);
    tangent(ss ? second.sa : second.ea, ss, ox, oy);
}

}  // namespace

TEST(Refit, NewArcsKeepTheEndsAndMeetTangentially)
{
    for (const auto& c : pairtable()) {
        for (const auto& f : refits) {
            if (!infamily(f, c.type)) continue;
            SCOPED_TRACE(c.name + std::string(" / ") + f.name);
            Arc a, b;
            makepair(c, a, b);
            const Arc a0 = a, b0 = b;
            ASSERT_EQ(call(f, a, b, static_cast<int16_t>(c.type)), 0);
            // All four end points stay where they were.
            EXPECT_TRUE(sameends(a, a0));
            EXPECT_TRUE(sameends(b, b0));
            // Tangent at the joint, in the direction of travel.
            double ix, iy, ox, oy;
            jointdirs(c, a, b, ix, iy, ox, oy);
            EXPECT_NEAR(ix * ox + iy * oy, 1, 1e-12);
            // The classification agrees: no kink left.
            int16_t type = 0;
            double kink = 1;
            Arc ca = a, cb = b;
            gettyp2(ca.cx, ca.cy, ca.r, ca.sa, ca.ea, cb.cx, cb.cy, cb.r, cb.sa, cb.ea, type, kink);
            EXPECT_NE(type, 0);
            EXPECT_LT(kink, 1e-7);
            EXPECT_GT(a.r, 0);
            EXPECT_LT(sweepof(a), pi);
            EXPECT_LT(sweepof(b), pi);
            // Angles stay within one turn.
            for (double t : {a.sa, a.ea, b.sa, b.ea}) {
                EXPECT_GE(t, 0);
                EXPECT_LT(t, 2 * pi);
            }
        }
    }
}

TEST(Refit, FirstTriesSplitTheKinkAndSecondTriesKeepTheLongerArc)
{
    for (const auto& c : pairtable()) {
        for (const auto& f : refits) {
            if (!infamily(f, c.type)) continue;
            SCOPED_TRACE(c.name + std::string(" / ") + f.name);
            Arc a, b;
            makepair(c, a, b);
            const Arc a0 = a, b0 = b;
            double ix0, iy0, ox0, oy0;
            jointdirs(c, a0, b0, ix0, iy0, ox0, oy0);
            ASSERT_EQ(call(f, a, b, static_cast<int16_t>(c.type)), 0);
            double ix, iy, ox, oy;
            jointdirs(c, a, b, ix, iy, ox, oy);
            const double toin = between(ix, iy, ix0, iy0);
            const double toout = between(ox, oy, ox0, oy0);
            if (f.bendsboth) {
                EXPECT_NEAR(toin, 10 * deg, 1e-9);
                EXPECT_NEAR(toout, 10 * deg, 1e-9);
            } else {
                const bool alonger = a0.r * sweepof(a0) >= b0.r * sweepof(b0);
                const Arc& kept = alonger ? a : b;
                const Arc& old = alonger ? a0 : b0;
                EXPECT_NEAR(kept.cx, old.cx, 1e-12);
                EXPECT_NEAR(kept.cy, old.cy, 1e-12);
                EXPECT_NEAR(kept.r, old.r, 1e-12);
                EXPECT_NEAR(kept.sa, old.sa, 1e-12);
                EXPECT_NEAR(kept.ea, old.ea, 1e-12);
                EXPECT_NEAR(toin + toout, 20 * deg, 1e-9);
            }
        }
    }
}

TEST(Refit, EachLibraryRefusesTheOtherFamilies)
{
    const struct {
        const char* name;
        int refit;  // index into refits
        int pair;   // index into pairtable()
        int16_t type;
    } cases[] = {
        {"same-way refit on a start-to-start joint", 0, 4, 3},
        {"second same-way refit on an end-to-end joint", 1, 6, 4},
        {"start-to-start refit on a same-way joint", 2, 0, 1},
        {"end-to-end refit on a swapped joint", 5, 2, 2},
        {"type 0", 0, 0, 0},
        {"type 5", 4, 6, 5},
        {"type that names ends which do not meet", 0, 4, 1},
        {"start-to-start type on an end-to-end pair", 2, 6, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Arc a, b;
        makepair(pairtable()[static_cast<std::size_t>(c.pair)], a, b);
        const Arc a0 = a, b0 = b;
        EXPECT_EQ(call(refits[c.refit], a, b, c.type), 2);
        EXPECT_EQ(a.sa, a0.sa);
        EXPECT_EQ(a.cx, a0.cx);
        EXPECT_EQ(b.ea, b0.ea);
        EXPECT_EQ(b.r, b0.r);
    }
}

TEST(Refit, ReversalHasNoMeanDirection)
{
    PairCase p{"", 1, 10, 40, 1, 6, 50, 180, false, 1};
    Arc a, b;
    makepair(p, a, b);
    const Arc a0 = a;
    int16_t type = 0;
    double kink = 0;
    gettyp2(a.cx, a.cy, a.r, a.sa, a.ea, b.cx, b.cy, b.r, b.sa, b.ea, type, kink);
    EXPECT_EQ(call(refits[0], a, b, type), 1);
    EXPECT_EQ(a.ea, a0.ea);
}

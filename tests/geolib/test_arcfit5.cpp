// The line/arc joint test and the line/arc fillet, on line/arc pairs in every
// orientation, with tangency and trimming checked numerically.
#include "geolib/arcfit5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace trellane;

namespace {

constexpr double pi = 3.14159265358979;
constexpr double deg = pi / 180;

struct Pair {
    std::string name;
    double cx, cy, r, a1, a2, x1, y1, x2, y2;
    int arcend, lineend;  // 1 start, 2 end
};

double px(const Pair& p, double a) { return p.cx + p.r * std::cos(a); }
double py(const Pair& p, double a) { return p.cy + p.r * std::sin(a); }

// A line meeting the arc at its start (arcend 1) or end (2) with its start
// (lineend 1) or end (2), leaving the tangent by kink radians to one side
// (turn +1 or -1).
Pair makepair(int arcend, int lineend, int turn, double a1deg, double a2deg, double kink,
              double len = 10, double r = 10)
{
    Pair p{"", 3, -2, r, a1deg * deg, a2deg * deg, 0, 0, 0, 0, arcend, lineend};
    const double ja = arcend == 1 ? p.a1 : p.a2;
    const double jx = px(p, ja), jy = py(p, ja);
    const double t = arcend == 1 ? ja + pi / 2 : ja - pi / 2;
    const double u = t + pi + turn * kink;
    const double fx = jx + len * std::cos(u), fy = jy + len * std::sin(u);
    if (lineend == 1) {
        p.x1 = jx; p.y1 = jy; p.x2 = fx; p.y2 = fy;
    } else {
        p.x1 = fx; p.y1 = fy; p.x2 = jx; p.y2 = jy;
    }
    const bool inward = std::cos(u) * (p.cx - jx) + std::sin(u) * (p.cy - jy) > 0;
    p.name = std::string(arcend == 1 ? "arc start" : "arc end") + " at line " +
             (lineend == 1 ? "start" : "end") + (inward ? ", towards centre" : ", away from centre") +
             (a1deg > a2deg ? ", across 0" : "");
    return p;
}

// Every orientation: both arc ends, both line ends, both sides, an arc
// across 0 and one that is not.
std::vector<Pair> allpairs(double kink, double len = 10)
{
    std::vector<Pair> out;
    for (int arcend : {1, 2})
        for (int lineend : {1, 2})
            for (int turn : {1, -1})
                for (auto span : {std::pair{30.0, 120.0}, std::pair{330.0, 40.0}})
                    out.push_back(makepair(arcend, lineend, turn, span.first, span.second, kink, len));
    return out;
}

// Angle between two direction vectors, 0 .. pi.
double angle(double ax, double ay, double bx, double by)
{
    return std::atan2(std::fabs(ax * by - ay * bx), ax * bx + ay * by);
}

// The arc's outgoing direction at S (atstart) or E, by a short chord.
void arcout(double a1, double a2, bool atstart, double& dx, double& dy)
{
    const double h = 1e-7;
    const double a = atstart ? a1 : a2, b = atstart ? a1 + h : a2 - h;
    dx = std::cos(b) - std::cos(a);
    dy = std::sin(b) - std::sin(a);
}

bool near(double ax, double ay, double bx, double by, double tol = 1e-9)
{
    return std::hypot(ax - bx, ay - by) <= tol;
}

}  // namespace

TEST(Getkl2, KinkAngleInEveryOrientation)
{
    for (double kink : {0.0, 0.2, 0.4, 1.0, 2.5}) {
        for (const Pair& p : allpairs(kink)) {
            int16_t ok = 0;
            double ang = -1;
            getkl2(p.cx, p.cy, p.r, p.a1, p.a2, p.x1, p.y1, p.x2, p.y2, ok, ang);
            EXPECT_EQ(ok, 1) << p.name << " kink " << kink;
            EXPECT_NEAR(ang, kink, 1e-9) << p.name << " kink " << kink;
        }
    }
}

TEST(Getkl2, EndsMeetOnlyWithinTheBox)
{
    const struct {
        const char* name;
        double dx, dy;
        int16_t ok;
    } cases[] = {
        {"exact", 0, 0, 1},
        {"just under in x", 0.00099, 0, 1},
        {"just under in both", 0.00099, -0.00099, 1},
        {"just over in x", 0.00101, 0, 0},
        {"over in y", 0, -0.0011, 0},
        {"far", 1, 1, 0},
    };
    const Pair p = makepair(2, 1, 1, 0, 90, 0.3);
    for (const auto& c : cases) {
        int16_t ok = 0;
        double ang = -1;
        getkl2(p.cx, p.cy, p.r, p.a1, p.a2, p.x1 + c.dx, p.y1 + c.dy, p.x2, p.y2, ok, ang);
        EXPECT_EQ(ok, c.ok) << c.name;
        if (c.ok == 0) {
            EXPECT_EQ(ang, 0) << c.name;
        }
    }
}

TEST(Getkl2, DegenerateInputIsNoJoint)
{
    const Pair p = makepair(1, 1, 1, 10, 80, 0.3);
    const double sx = px(p, p.a1), sy = py(p, p.a1);
    const struct {
        const char* name;
        double r, x2, y2;
    } cases[] = {
        {"line of length 0 at the arc start", p.r, sx, sy},
        {"radius 0", 0, p.x2, p.y2},
        {"negative radius", -p.r, p.x2, p.y2},
        {"not finite", p.r, NAN, p.y2},
    };
    for (const auto& c : cases) {
        int16_t ok = 0;
        double ang = -1;
        getkl2(p.cx, p.cy, c.r, p.a1, p.a2, sx, sy, c.x2, c.y2, ok, ang);
        EXPECT_EQ(ok, 0) << c.name;
    }
}

TEST(Getkl2, ChordClosingTheArcJoinsAtTheArcEnd)
{
    // Quarter arc from 0 to 90 degrees about the origin, closed by its chord
    // from E to S: at E the chord leaves 45 degrees off the arc's way back,
    // a kink of 135 degrees.
    int16_t ok = 0;
    double ang = 0;
    getkl2(0, 0, 1, 0, pi / 2, 0, 1, 1, 0, ok, ang);
    EXPECT_EQ(ok, 1);
    EXPECT_NEAR(ang, 3 * pi / 4, 1e-12);
    int16_t arcend = 0, lineend = 0;
    linearcjoint(0, 0, 1, 0, pi / 2, 0, 1, 1, 0, arcend, lineend);
    EXPECT_EQ(arcend, 2);
    EXPECT_EQ(lineend, 1);
}

TEST(Klrund, FilletIsTangentAndTrimsBothInEveryOrientation)
{
    for (double kink : {0.3, 1.0, 2.0}) {
        for (double rf : {0.5, 2.0}) {
            for (const Pair& p : allpairs(kink)) {
                const std::string what = p.name + " kink " + std::to_string(kink) + " rf " +
                                         std::to_string(rf);
                double cx = p.cx, cy = p.cy, r = p.r, a1 = p.a1, a2 = p.a2;
                double x1 = p.x1, y1 = p.y1, x2 = p.x2, y2 = p.y2;
                double fcx = 0, fcy = 0, frad = rf, fa1 = 0, fa2 = 0;
                int16_t err = 7;
                klrund(cx, cy, r, a1, a2, x1, y1, x2, y2, fcx, fcy, frad, fa1, fa2, err);
                ASSERT_EQ(err, 0) << what;
                EXPECT_EQ(frad, rf) << what;
                // The arc keeps its circle and its far end.
                EXPECT_EQ(cx, p.cx) << what;
                EXPECT_EQ(cy, p.cy) << what;
                EXPECT_EQ(r, p.r) << what;
                const bool s = p.arcend == 1;
                const double faro = s ? p.a2 : p.a1, farn = s ? a2 : a1;
                EXPECT_TRUE(near(px(p, faro), py(p, faro), px(p, farn), py(p, farn))) << what;
                // The corner end moved into the old span (the arc got shorter).
                const double olds = std::fmod(p.a2 - p.a1 + 4 * pi, 2 * pi);
                const double news = std::fmod(a2 - a1 + 4 * pi, 2 * pi);
                EXPECT_LT(news, olds) << what;
                EXPECT_GT(news, 0) << what;
                // The line keeps its far end; its corner end stays on the old
                // line, nearer to the far end.
                const bool ls = p.lineend == 1;
                const double ofx = ls ? p.x2 : p.x1, ofy = ls ? p.y2 : p.y1;
                const double nfx = ls ? x2 : x1, nfy = ls ? y2 : y1;
                const double ncx = ls ? x1 : x2, ncy = ls ? y1 : y2;
                const double ocx = ls ? p.x1 : p.x2, ocy = ls ? p.y1 : p.y2;
                EXPECT_TRUE(near(ofx, ofy, nfx, nfy)) << what;
                EXPECT_NEAR(std::hypot(ncx - ocx, ncy - ocy) + std::hypot(ncx - ofx, ncy - ofy),
                            10, 1e-9) << what;
                // The fillet's ends are the two trimmed corner ends.
                const double f1x = fcx + rf * std::cos(fa1), f1y = fcy + rf * std::sin(fa1);
                const double f2x = fcx + rf * std::cos(fa2), f2y = fcy + rf * std::sin(fa2);
                const double kx = cx + r * std::cos(s ? a1 : a2), ky = cy + r * std::sin(s ? a1 : a2);
                const bool fline1 = near(f1x, f1y, ncx, ncy);
                EXPECT_TRUE(fline1 || near(f2x, f2y, ncx, ncy)) << what;
                EXPECT_TRUE(fline1 ? near(f2x, f2y, kx, ky) : near(f1x, f1y, kx, ky)) << what;
                // Tangency: at each joint the two outgoing directions are opposite.
                double fdx = 0, fdy = 0, adx = 0, ady = 0;
                arcout(fa1, fa2, fline1, fdx, fdy);
                EXPECT_NEAR(angle(fdx, fdy, nfx - ncx, nfy - ncy), pi, 1e-5) << what;
                arcout(fa1, fa2, !fline1, fdx, fdy);
                arcout(a1, a2, s, adx, ady);
                EXPECT_NEAR(angle(fdx, fdy, adx, ady), pi, 1e-5) << what;
                // A fillet rounds the corner the short way.
                const double fs = std::fmod(fa2 - fa1 + 4 * pi, 2 * pi);
                EXPECT_LT(fs, pi) << what;
            }
        }
    }
}

TEST(Klrund, ErrorsLeaveEverythingUnchanged)
{
    const Pair corner = makepair(2, 1, -1, 0, 90, 1.0);
    const Pair tangent = makepair(2, 1, -1, 0, 90, 0.0);
    const Pair folded = makepair(2, 1, -1, 0, 90, pi);
    const Pair shortline = makepair(2, 1, -1, 0, 90, 1.0, 0.05);
    const Pair inward = makepair(2, 1, 1, 0, 90, 1.0);
    Pair apart = corner;
    apart.x1 += 1;
    const struct {
        const char* name;
        Pair p;
        double rf;
        int16_t err;
    } cases[] = {
        {"ends apart", apart, 1, 2},
        {"tangent joint", tangent, 1, 2},
        {"folded back", folded, 1, 2},
        {"trial radius 0", corner, 0, 2},
        {"line too short for the radius", shortline, 1, 1},
        {"radius too large for the line", corner, 50, 1},
        {"inside fillet as large as the arc", inward, 10, 1},
    };
    ASSERT_NE(inward.name.find("towards centre"), std::string::npos);
    ASSERT_NE(corner.name.find("away from centre"), std::string::npos);
    for (const auto& c : cases) {
        const Pair& p = c.p;
        double cx = p.cx, cy = p.cy, r = p.r, a1 = p.a1, a2 = p.a2;
        double x1 = p.x1, y1 = p.y1, x2 = p.x2, y2 = p.y2;
        double fcx = 0, fcy = 0, frad = c.rf, fa1 = 0, fa2 = 0;
        int16_t err = 0;
        klrund(cx, cy, r, a1, a2, x1, y1, x2, y2, fcx, fcy, frad, fa1, fa2, err);
        EXPECT_EQ(err, c.err) << c.name;
        EXPECT_EQ(cx, p.cx) << c.name;
        EXPECT_EQ(r, p.r) << c.name;
        EXPECT_EQ(a1, p.a1) << c.name;
        EXPECT_EQ(a2, p.a2) << c.name;
        EXPECT_EQ(x1, p.x1) << c.name;
        EXPECT_EQ(y2, p.y2) << c.name;
    }
}

TEST(Klrund, SetsErrOnEveryCall)
{
    // The caller leaves err at 1 from a failed trial; a fillet must clear it.
    const Pair p = makepair(1, 2, 1, 20, 100, 1.2);
    double cx = p.cx, cy = p.cy, r = p.r, a1 = p.a1, a2 = p.a2;
    double x1 = p.x1, y1 = p.y1, x2 = p.x2, y2 = p.y2;
    double fcx = 0, fcy = 0, frad = 1, fa1 = 0, fa2 = 0;
    int16_t err = 1;
    klrund(cx, cy, r, a1, a2, x1, y1, x2, y2, fcx, fcy, frad, fa1, fa2, err);
    EXPECT_EQ(err, 0);
}

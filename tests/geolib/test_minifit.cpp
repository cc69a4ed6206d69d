// Tangent adjustment of a line and an arc at their common end, on pairs in
// every orientation, with tangency and the kept far ends checked numerically.
#include "geolib/arcfit5.h"
#include "geolib/minifit.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// A line meeting the arc at its start (arcend 1) or end (2) with its start
// (lineend 1) or end (2), leaving the tangent by kink radians to one side.
Pair makepair(int arcend, int lineend, int turn, double a1deg, double a2deg, double kink,
              double len = 10, double r = 10)
{
    Pair p{"", -4, 7, r, a1deg * deg, a2deg * deg, 0, 0, 0, 0, arcend, lineend};
    const double ja = arcend == 1 ? p.a1 : p.a2;
    const double jx = p.cx + p.r * std::cos(ja), jy = p.cy + p.r * std::sin(ja);
    const double u = (arcend == 1 ? ja + pi / 2 : ja - pi / 2) + pi + turn * kink;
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
std::vector<Pair> allpairs(double kink)
{
    std::vector<Pair> out;
    for (int arcend : {1, 2})
        for (int lineend : {1, 2})
            for (int turn : {1, -1})
                for (auto span : {std::pair{20.0, 110.0}, std::pair{300.0, 50.0}})
                    out.push_back(makepair(arcend, lineend, turn, span.first, span.second, kink));
    return out;
}

double sweep(double a1, double a2)
{
    return std::fmod(a2 - a1 + 4 * pi, 2 * pi);
}

// Distance from P to the nearer of the circle and the segment of a pair.
double departure(const Pair& o, double x, double y)
{
    const double dc = std::fabs(std::hypot(x - o.cx, y - o.cy) - o.r);
    const double vx = o.x2 - o.x1, vy = o.y2 - o.y1;
    const double t = std::clamp(((x - o.x1) * vx + (y - o.y1) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    return std::min(dc, std::hypot(x - o.x1 - t * vx, y - o.y1 - t * vy));
}

struct Result {
    double cx, cy, r, a1, a2, x1, y1, x2, y2;
    int16_t err;
};

Result run(const Pair& p)
{
    Result q{p.cx, p.cy, p.r, p.a1, p.a2, p.x1, p.y1, p.x2, p.y2, 0};
    kliner(q.cx, q.cy, q.r, q.a1, q.a2, q.x1, q.y1, q.x2, q.y2, q.err);
    return q;
}

}  // namespace

TEST(Kliner, TangentAtTheSameJointInEveryOrientation)
{
    for (double kink : {0.01, 0.2, 0.4}) {
        for (const Pair& p : allpairs(kink)) {
            const std::string what = p.name + " kink " + std::to_string(kink);
            const Result q = run(p);
            ASSERT_EQ(q.err, 0) << what;
            // Still joined at the same ends, now without a kink: the arc's
            // direction at the joint (by a short chord) runs on along the line.
            int16_t arcend = 0, lineend = 0;
            linearcjoint(q.cx, q.cy, q.r, q.a1, q.a2, q.x1, q.y1, q.x2, q.y2, arcend, lineend);
            EXPECT_EQ(arcend, p.arcend) << what;
            EXPECT_EQ(lineend, p.lineend) << what;
            const bool s = p.arcend == 1;
            const double ja = s ? q.a1 : q.a2, ia = s ? q.a1 + 1e-7 : q.a2 - 1e-7;
            const double jx = q.cx + q.r * std::cos(ja), jy = q.cy + q.r * std::sin(ja);
            const double ix = q.cx + q.r * std::cos(ia), iy = q.cy + q.r * std::sin(ia);
            const bool ls = p.lineend == 1;
            const double lx = ls ? q.x1 : q.x2, ly = ls ? q.y1 : q.y2;
            const double fx = ls ? q.x2 : q.x1, fy = ls ? q.y2 : q.y1;
            EXPECT_LT(std::hypot(jx - lx, jy - ly), 1e-9) << what;
            const double in = std::atan2(jy - iy, jx - ix), out = std::atan2(fy - ly, fx - lx);
            EXPECT_NEAR(std::remainder(in - out, 2 * pi), 0, 1e-5) << what;
            // Both far ends stay where they were.
            EXPECT_NEAR(fx, ls ? p.x2 : p.x1, 1e-9) << what;
            EXPECT_NEAR(fy, ls ? p.y2 : p.y1, 1e-9) << what;
            const double oa = s ? p.a2 : p.a1, na = s ? q.a2 : q.a1;
            EXPECT_NEAR(q.cx + q.r * std::cos(na), p.cx + p.r * std::cos(oa), 1e-9) << what;
            EXPECT_NEAR(q.cy + q.r * std::sin(na), p.cy + p.r * std::sin(oa), 1e-9) << what;
            // Angles in 0 .. 2 pi, the arc still running the same way round.
            for (double a : {q.a1, q.a2}) {
                EXPECT_GE(a, 0) << what;
                EXPECT_LT(a, 2 * pi) << what;
            }
            EXPECT_LT(std::fabs(sweep(q.a1, q.a2) - sweep(p.a1, p.a2)), 2 * kink + 1e-9) << what;
            // The move is small: every point of the new pair stays within a
            // quarter of kink times the line's length of the old pair.
            double worst = 0;
            for (int k = 0; k <= 50; ++k) {
                const double t = q.a1 + sweep(q.a1, q.a2) * k / 50;
                worst = std::max(worst, departure(p, q.cx + q.r * std::cos(t), q.cy + q.r * std::sin(t)));
                worst = std::max(worst, departure(p, q.x1 + (q.x2 - q.x1) * k / 50,
                                                  q.y1 + (q.y2 - q.y1) * k / 50));
            }
            EXPECT_LE(worst, 0.25 * kink * 10) << what;
        }
    }
}

TEST(Kliner, FarEndInsideTheCircle)
{
    // A short line turning towards the centre: no tangent from its far end
    // touches the circle, yet the pair is made tangent with a small move.
    const struct {
        const char* name;
        Pair p;
    } cases[] = {
        {"arc end, line start", makepair(2, 1, 1, 20, 110, 0.2, 1)},
        {"arc start, line end, across 0", makepair(1, 2, -1, 300, 30, 0.2, 1)},
    };
    for (const auto& c : cases) {
        const Pair& p = c.p;
        ASSERT_NE(p.name.find("towards centre"), std::string::npos) << c.name;
        const double fx = p.lineend == 1 ? p.x2 : p.x1, fy = p.lineend == 1 ? p.y2 : p.y1;
        ASSERT_LT(std::hypot(fx - p.cx, fy - p.cy), p.r) << c.name;
        const Result q = run(p);
        ASSERT_EQ(q.err, 0) << c.name;
        int16_t ok = 0;
        double ang = 1;
        getkl2(q.cx, q.cy, q.r, q.a1, q.a2, q.x1, q.y1, q.x2, q.y2, ok, ang);
        EXPECT_EQ(ok, 1) << c.name;
        EXPECT_LT(ang, 1e-6) << c.name;
        double worst = 0;
        for (int k = 0; k <= 50; ++k) {
            const double t = q.a1 + sweep(q.a1, q.a2) * k / 50;
            worst = std::max(worst, departure(p, q.cx + q.r * std::cos(t), q.cy + q.r * std::sin(t)));
            worst = std::max(worst, departure(p, q.x1 + (q.x2 - q.x1) * k / 50,
                                              q.y1 + (q.y2 - q.y1) * k / 50));
        }
        // Less than turning the line through the whole kink would move it.
        EXPECT_LT(worst, 0.2 * 1) << c.name;
    }
}

TEST(Kliner, TurnsAShortLineOntoALargeArc)
{
    // Turning a short line about its far end moves less than bending a large
    // arc: the circle stays, the line's far end stays, its joint end moves
    // onto the circle.
    const struct {
        const char* name;
        Pair p;
    } cases[] = {
        {"arc end, away from centre", makepair(2, 1, -1, 20, 110, 0.2, 1, 10)},
        {"arc start, across 0", makepair(1, 2, 1, 300, 30, 0.1, 1, 10)},
    };
    for (const auto& c : cases) {
        const Result q = run(c.p);
        ASSERT_EQ(q.err, 0) << c.name;
        EXPECT_EQ(q.cx, c.p.cx) << c.name;
        EXPECT_EQ(q.cy, c.p.cy) << c.name;
        EXPECT_EQ(q.r, c.p.r) << c.name;
        const double jx = c.p.lineend == 1 ? q.x1 : q.x2, jy = c.p.lineend == 1 ? q.y1 : q.y2;
        EXPECT_NEAR(std::hypot(jx - q.cx, jy - q.cy), q.r, 1e-9) << c.name;
    }
}

TEST(Kliner, RefusalsLeaveEverythingUnchanged)
{
    const Pair ok = makepair(1, 2, 1, 20, 110, 0.2);
    Pair apart = ok;
    apart.x2 += 0.5;
    Pair zero = ok;
    zero.x1 = zero.x2;
    zero.y1 = zero.y2;
    Pair nan = ok;
    nan.cx = NAN;
    Pair noradius = ok;
    noradius.r = 0;
    const struct {
        const char* name;
        Pair p;
    } cases[] = {
        {"ends apart", apart}, {"line of length 0", zero}, {"not finite", nan},
        {"radius 0", noradius},
    };
    for (const auto& c : cases) {
        const Result q = run(c.p);
        EXPECT_NE(q.err, 0) << c.name;
        EXPECT_EQ(q.r, c.p.r) << c.name;
        EXPECT_EQ(q.a1, c.p.a1) << c.name;
        EXPECT_EQ(q.a2, c.p.a2) << c.name;
        EXPECT_EQ(q.x1, c.p.x1) << c.name;
        EXPECT_EQ(q.y2, c.p.y2) << c.name;
    }
}

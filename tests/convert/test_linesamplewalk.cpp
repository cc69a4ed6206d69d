// The line sample walk of the tangent adjustment: the answer reached without
// visiting every sample is the literal walk's, on random lines and at the
// edges (samples exactly at the length, lines shorter than one step, long
// lines, far coordinates), and very long lines end.
#include "convert/smooth1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

using namespace trellane;

namespace {

constexpr double pi = 3.14159265358979;

struct Case {
    double x1, y1, x2, y2;
    RefPair ref;
    double tol;
};

std::string describe(const Case& c)
{
    char buf[400];
    std::snprintf(buf, sizeof buf,
                  "line (%.17g, %.17g)-(%.17g, %.17g) circle (%.17g, %.17g) r %.17g ref line "
                  "(%.17g, %.17g)-(%.17g, %.17g) tol %.17g",
                  c.x1, c.y1, c.x2, c.y2, c.ref.cx, c.ref.cy, c.ref.r, c.ref.x1, c.ref.y1,
                  c.ref.x2, c.ref.y2, c.tol);
    return buf;
}

// The positions of the literal walk: the k-th one, by repeated addition.
double position(long k)
{
    double t = 0;
    for (long j = 0; j < k; ++j) t += 0.1;
    return t;
}

// A random line in the shape the tangent adjustment leaves it, and a
// reference pair near it.
Case randomcase(std::mt19937_64& rng, double maxlen)
{
    std::uniform_real_distribution<double> u(0, 1);
    auto logu = [&](double lo, double hi) { return lo * std::pow(hi / lo, u(rng)); };
    const double tols[] = {0.01, 0.1, 0.5, 2};
    Case c{};
    c.tol = tols[rng() % 4];
    const double mag = u(rng) < 0.2 ? 0 : logu(1e-2, 1e6);
    c.x1 = (u(rng) - 0.5) * 2 * mag;
    c.y1 = (u(rng) - 0.5) * 2 * mag;
    const double th = u(rng) * 2 * pi;
    double len = 0;
    switch (rng() % 5) {
    case 0: len = logu(1e-3, 0.3); break;
    case 1: len = logu(0.3, 10); break;
    case 2: len = logu(10, maxlen); break;
    case 3: {
        // Exactly at a sample position, or one ulp either side of it.
        const double t = position(static_cast<long>(rng() % 3000));
        const int side = static_cast<int>(rng() % 3) - 1;
        len = side == 0 ? t : std::nextafter(t, side * 1e300);
        break;
    }
    default: len = u(rng) * 0.1; break;
    }
    c.x2 = c.x1 + len * std::cos(th);
    c.y2 = c.y1 + len * std::sin(th);
    // The reference line: turned about one end by a small angle, or shifted
    // sideways by about the tolerance, or of length 0, or reversed.
    const double rlen = len * (1 + (u(rng) - 0.5) * 0.2) + (u(rng) - 0.5) * 2 * c.tol;
    const double turn = (u(rng) < 0.5 ? -1 : 1) * (u(rng) < 0.15 ? 0 : logu(1e-6, 0.05));
    const double nx = -std::sin(th), ny = std::cos(th);
    switch (rng() % 5) {
    case 0:
    case 1:
        c.ref.x1 = c.x1;
        c.ref.y1 = c.y1;
        c.ref.x2 = c.x1 + rlen * std::cos(th + turn);
        c.ref.y2 = c.y1 + rlen * std::sin(th + turn);
        break;
    case 2: {
        const double off = u(rng) < 0.5 ? c.tol * (1 + (u(rng) - 0.5) * 1e-9) : u(rng) * 2 * c.tol;
        c.ref.x1 = c.x1 + off * nx;
        c.ref.y1 = c.y1 + off * ny;
        c.ref.x2 = c.ref.x1 + rlen * std::cos(th);
        c.ref.y2 = c.ref.y1 + rlen * std::sin(th);
        break;
    }
    case 3:
        c.ref.x1 = c.ref.x2 = c.x2;
        c.ref.y1 = c.ref.y2 = c.y2;
        break;
    default:
        c.ref.x1 = c.x2;
        c.ref.y1 = c.y2;
        c.ref.x2 = c.x2 - rlen * std::cos(th + turn);
        c.ref.y2 = c.y2 - rlen * std::sin(th + turn);
        break;
    }
    // The circle touches or crosses the line somewhere along it, or lies
    // far away.
    c.ref.r = logu(0.15, 1e4);
    const double at = u(rng) * 1.2 * len;
    const double side = (u(rng) < 0.5 ? -1 : 1) * (c.ref.r + (u(rng) - 0.5) * 4 * c.tol);
    c.ref.cx = c.x1 + at * std::cos(th) + side * nx;
    c.ref.cy = c.y1 + at * std::sin(th) + side * ny;
    if (u(rng) < 0.1) c.ref.cx += 1e7;
    return c;
}

}  // namespace

TEST(LineSampleWalk, AgreesWithTheLiteralWalkOnRandomLines)
{
    std::mt19937_64 rng(16);
    int passed = 0, failed = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const Case c = randomcase(rng, trial % 500 == 0 ? 1e5 : 300);
        const bool walk = linesamplesnearwalk(c.x1, c.y1, c.x2, c.y2, c.ref, c.tol);
        const bool got = linesamplesnear(c.x1, c.y1, c.x2, c.y2, c.ref, c.tol);
        ASSERT_EQ(got, walk) << trial << ": " << describe(c);
        (walk ? passed : failed) += 1;
    }
    // Both answers are common, so the comparison has something to compare.
    EXPECT_GT(passed, 4000);
    EXPECT_GT(failed, 4000);
}

TEST(LineSampleWalk, TheLastSampleCountsExactlyAtTheLength)
{
    // A line along +x on its reference line, which ends between the samples
    // k - 1 and k: the walk passes when it stops before sample k and fails
    // when it reaches it. The length is sample k's own position (reached by
    // repeated addition) or the double just below it, for k up to ten
    // million, across many binades of the position.
    const RefPair far{-1e6, 0, 1, 0, 0, 0, 0};
    for (long k : {1L, 2L, 3L, 5L, 6L, 10L, 11L, 64L, 100L, 1000L, 4097L, 12345L, 100000L,
                   1000000L, 10000000L}) {
        const double t = position(k);
        const double before = position(k - 1);
        RefPair ref = far;
        ref.x2 = before + 0.5 * (t - before) - 0.01;  // the test ends at length + tol
        for (bool atsample : {true, false}) {
            const double len = atsample ? t : std::nextafter(t, 0.0);
            const std::string what =
                "k " + std::to_string(k) + (atsample ? " at the sample" : " just short of it");
            EXPECT_EQ(linesamplesnear(0, 0, len, 0, ref, 0.01), !atsample) << what;
            if (k <= 100000) {
                EXPECT_EQ(linesamplesnearwalk(0, 0, len, 0, ref, 0.01), !atsample) << what;
            }
        }
    }
}

TEST(LineSampleWalk, EdgesAgreeWithTheLiteralWalk)
{
    const RefPair onx{-1e6, 0, 1, -50, 0, 5000, 0};
    const struct {
        const char* name;
        Case c;
    } cases[] = {
        {"length 0", {3, 0, 3, 0, onx, 0.1}},
        {"shorter than one step", {3, 0, 3.09, 0, onx, 0.1}},
        {"0.3, just short of the fourth sample", {0, 0, 0.3, 0, onx, 0.1}},
        {"on the reference line", {0, 0, 4000, 0, onx, 0.01}},
        {"turned off the reference line", {0, 0, 4000, 0.5, onx, 0.01}},
        {"parallel at exactly the tolerance", {0, 0.25, 2000, 0.25, onx, 0.25}},
        {"parallel just inside the tolerance", {0, 0.2499999, 2000, 0.2499999, onx, 0.25}},
        {"running past the reference line's end", {4900, 0, 5200, 0, onx, 0.1}},
        {"along a circle's tangent", {-30, 100, 30, 100, {0, 0, 100, 9, 9, 9, 9}, 0.1}},
        {"just outside a circle's band", {-30, 100.1000001, 30, 100.1000001, {0, 0, 100, 9, 9, 9, 9}, 0.1}},
        {"far coordinates", {1e9, 1e9, 1e9 + 3000, 1e9, {0, 0, 1, 1e9 - 10, 1e9, 1e9 + 4000, 1e9}, 0.01}},
        {"reference values that are not numbers", {0, 0, 10, 0, {NAN, 0, 1, 0, 0, NAN, 0}, 0.1}},
        {"a tolerance that is no number", {0, 0, 10, 0, onx, NAN}},
        {"an infinite reference", {0, 0, 10, 0, {INFINITY, 0, 1, 0, 0, 20, 0}, 0.1}},
    };
    for (const auto& c : cases) {
        const Case& k = c.c;
        EXPECT_EQ(linesamplesnear(k.x1, k.y1, k.x2, k.y2, k.ref, k.tol),
                  linesamplesnearwalk(k.x1, k.y1, k.x2, k.y2, k.ref, k.tol))
            << c.name;
    }
}

TEST(LineSampleWalk, VeryLongLinesEnd)
{
    // 4.3E+09 mm (the literal walk takes about an hour): on its reference
    // line every sample passes; turned off it by a hair the far samples
    // fail. Past about 1.1E+15 adding 0.1 no longer moves the position: the
    // literal walk stops there with a refusal, and so does this one.
    const double len = 4.3e9;
    const RefPair ref{-1e6, 0, 1, 0, 0, len, 0};
    EXPECT_TRUE(linesamplesnear(0, 0, len, 0, ref, 0.01));
    EXPECT_TRUE(linesamplesnear(len, 0, 0, 0, {-1e6, 0, 1, len, 0, 0, 0}, 0.01));
    EXPECT_FALSE(linesamplesnear(0, 0, len, 1, ref, 0.01));
    EXPECT_FALSE(linesamplesnear(0, 0, 2e15, 0, {-1e6, 0, 1, 0, 0, 2e15, 0}, 0.01));
    EXPECT_FALSE(linesamplesnear(0, 0, INFINITY, 0, ref, 0.01));
    // Parallel at exactly the tolerance, far along a reference line that
    // starts 1E+06 behind: every distance rounds to the bound itself, so no
    // bound settles a stretch. Over a kilometre both walks pass; over 4.3E+09
    // mm the walk gives up (refuses) after two million samples rather than
    // judging every one.
    const RefPair behind{-1e6, 0, 1, -1e6, 0, 1e10, 0};
    EXPECT_TRUE(linesamplesnearwalk(0, 0.01, 1e3, 0.01, behind, 0.01));
    EXPECT_TRUE(linesamplesnear(0, 0.01, 1e3, 0.01, behind, 0.01));
    EXPECT_FALSE(linesamplesnear(0, 0.01, len, 0.01, behind, 0.01));
}

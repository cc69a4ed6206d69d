// The largest distance of an element from a set of segments and arc spans.
#include "geolib/deviation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace trellane;

namespace {

constexpr double pi = 3.14159265358979;
constexpr double inf = std::numeric_limits<double>::infinity();

// A dense walk: a lower bound of the true deviation, and the true value is at
// most half a step above it.
double sampled(const Span& e, const std::vector<Span>& from, int samples)
{
    double worst = 0;
    for (int k = 0; k <= samples; ++k) {
        double px = 0, py = 0;
        e.at(e.length() * k / samples, px, py);
        worst = std::max(worst, pointdistance(px, py, from.data(), from.size()));
    }
    return worst;
}

}  // namespace

TEST(Deviation, KnownCases)
{
    const double sag = 10 * (1 - std::cos(0.25));
    const struct {
        const char* name;
        Span e;
        std::vector<Span> from;
        double expect;
    } cases[] = {
        {"a line from itself", Span::line(0, 0, 5, 1), {Span::line(0, 0, 5, 1)}, 0},
        {"a line from its reverse", Span::line(0, 0, 5, 1), {Span::line(5, 1, 0, 0)}, 0},
        {"a parallel line 0.3 away", Span::line(0, 0.3, 4, 0.3), {Span::line(0, 0, 4, 0)}, 0.3},
        {"a line running past the end", Span::line(0, 0, 6, 0), {Span::line(0, 0, 4, 0)}, 2},
        {"an arc from its chord (the sagitta)", Span::arc(0, 0, 10, -0.25, 0.25),
         {Span::line(10 * std::cos(0.25), -10 * std::sin(0.25), 10 * std::cos(0.25),
                     10 * std::sin(0.25))},
         sag},
        {"a chord from its arc", Span::line(10 * std::cos(0.25), -10 * std::sin(0.25),
                                            10 * std::cos(0.25), 10 * std::sin(0.25)),
         {Span::arc(0, 0, 10, -0.25, 0.25)}, sag},
        {"the continuation of a circle counts from the arc's end",
         Span::arc(0, 0, 1, pi / 2, pi), {Span::arc(0, 0, 1, 0, pi / 2)}, std::sqrt(2.0)},
        {"an arc across angle 0 within a longer one", Span::arc(1, 1, 2, 6.0, 0.2),
         {Span::arc(1, 1, 2, 5.5, 0.5)}, 0},
        {"a concentric arc 0.05 outside", Span::arc(0, 0, 3.05, 0.1, 0.9),
         {Span::arc(0, 0, 3, 0, 1)}, 0.05},
        {"equal angles are the full circle", Span::arc(0, 0, 2, 1, 1),
         {Span::arc(0, 0, 2, 0, pi), Span::arc(0, 0, 2, pi, 2 * pi)}, 0},
        {"a negative radius walks the same points", Span::arc(0, 0, -2, 0, 1),
         {Span::arc(0, 0, 2, pi, pi + 1)}, 0},
        {"the nearest of two elements counts", Span::line(0, 0, 10, 0),
         {Span::line(0, 0, 5, 0), Span::line(5, 0.01, 10, 0.01)}, 0.01},
        {"a line of length 0 is its point", Span::line(3, 4, 3, 4), {Span::line(0, 0, 0, 10)}, 3},
        // The store closes a circle as 0 to 360 degrees.
        {"an arc on a closed circle of the store", Span::arcdeg(0, 0, 2, 200, 250),
         {Span::arcdeg(0, 0, 2, 0, 360)}, 0},
        {"a closed circle of the store from a half of it", Span::arcdeg(0, 0, 2, 0, 360),
         {Span::arcdeg(0, 0, 2, 0, 180)}, std::sqrt(8.0)},
    };
    for (const auto& c : cases) {
        const double got = deviation(c.e, c.from, 1e-9);
        EXPECT_GE(got, c.expect - 1e-12) << c.name;
        EXPECT_LE(got, c.expect + 1e-9 + 1e-12) << c.name;
    }
}

TEST(Deviation, WithinJustUnderAtAndOver)
{
    const std::vector<Span> from = {Span::line(0, 0, 10, 0)};
    const struct {
        const char* name;
        double offset, tol;
        bool expect;
    } cases[] = {
        {"just under", 0.1 - 1e-7, 0.1, true},
        {"over", 0.1 + 1e-7, 0.1, false},
        {"far over", 0.5, 0.1, false},
        {"on the element", 0, 0.01, true},
    };
    for (const auto& c : cases) {
        // A slanted line that reaches the offset only at its far end.
        EXPECT_EQ(within(Span::line(0, 0, 10, c.offset), from, c.tol), c.expect) << c.name;
    }
    // An arc whose middle bulges off the chord by its sagitta.
    const double sag = 10 * (1 - std::cos(0.25));
    const Span arc = Span::arc(0, 0, 10, -0.25, 0.25);
    const std::vector<Span> chord = {Span::line(10 * std::cos(0.25), -10 * std::sin(0.25),
                                                10 * std::cos(0.25), 10 * std::sin(0.25))};
    EXPECT_TRUE(within(arc, chord, sag + 1e-9));
    EXPECT_FALSE(within(arc, chord, sag - 1e-9));
    // Elements that run at the tolerance along their whole length settle
    // too: concentric arcs 0.05 outside and inside (the end points lie a
    // few 1e-16 beyond it through rounding).
    EXPECT_TRUE(within(Span::arc(0, 0, 3.05, 0.1, 0.9), {Span::arc(0, 0, 3, 0, 1)}, 0.05 + 1e-12));
    EXPECT_TRUE(within(Span::arc(0, 0, 2.95, 0.1, 0.9), {Span::arc(0, 0, 3, 0, 1)}, 0.05 + 1e-12));
    EXPECT_FALSE(within(Span::arc(0, 0, 3.05, 0.1, 0.9), {Span::arc(0, 0, 3, 0, 1)}, 0.05 - 1e-12));
}

TEST(Deviation, ValuesThatAreNoNumbersAreNeverWithin)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Span> from = {Span::line(0, 0, 1, 0)};
    EXPECT_FALSE(within(Span::line(0, 0, nan, 0), from, 1));
    EXPECT_FALSE(within(Span::line(0, 0, 1, 0), {Span::line(0, 0, inf, 0)}, 1));
    EXPECT_FALSE(within(Span::arc(0, 0, 1, 0, inf), from, 1));
    EXPECT_FALSE(within(Span::line(0, 0, 1, 0), {}, 1));
    EXPECT_EQ(deviation(Span::line(0, 0, nan, 0), from, 1e-6), inf);
    EXPECT_EQ(deviation(Span::line(0, 0, 1, 0), std::vector<Span>{}, 1e-6), inf);
}

TEST(Deviation, FarCoordinatesEnd)
{
    // Far from the origin doubles resolve only about 1e-1 here; the search
    // still ends and gives an upper bound.
    const std::vector<Span> from = {Span::line(1e15, 1e15, 1e15 + 1e3, 1e15)};
    const double got = deviation(Span::line(1e15, 1e15 + 1, 1e15 + 1e3, 1e15 + 1), from, 1e-9);
    EXPECT_GE(got, 1.0 - 1e-12);
    EXPECT_LE(got, 1.5);
    EXPECT_TRUE(within(Span::line(1e15, 1e15 + 1, 1e15 + 1e3, 1e15 + 1), from, 2));
}

TEST(Deviation, RandomElementsAgreeWithADenseWalk)
{
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(-5, 5), ang(-7, 7), rad(0.2, 6);
    auto random = [&](bool arc) {
        return arc ? Span::arc(u(rng), u(rng), rad(rng), ang(rng), ang(rng))
                   : Span::line(u(rng), u(rng), u(rng), u(rng));
    };
    for (int trial = 0; trial < 300; ++trial) {
        const Span e = random(trial % 2 == 0);
        std::vector<Span> from;
        for (int j = 0; j <= trial % 3; ++j) from.push_back(random((trial / 2 + j) % 2 == 0));
        constexpr int samples = 20000;
        const double walk = sampled(e, from, samples);
        const double got = deviation(e, from, 1e-6);
        const double halfstep = e.length() / samples * 0.5;
        EXPECT_GE(got, walk - 1e-12) << trial;
        EXPECT_LE(got, walk + halfstep + 1e-6 + 1e-12) << trial;
        // within() agrees on either side of the answer.
        EXPECT_TRUE(within(e, from, got + 1e-6)) << trial;
        EXPECT_FALSE(within(e, from, walk - 1e-6)) << trial;
    }
}

TEST(Deviation, DrawingsThroughTheGrid)
{
    // Before: a polyline of short segments on a circle; now: one arc over it,
    // one line far off, and one copy of a segment.
    std::vector<Span> before;
    const int n = 40;
    for (int k = 0; k < n; ++k) {
        const double a = 0.02 * k, b = 0.02 * (k + 1);
        before.push_back(Span::line(5 * std::cos(a), 5 * std::sin(a), 5 * std::cos(b), 5 * std::sin(b)));
    }
    const std::vector<Span> now = {Span::arc(0, 0, 5, 0, 0.8), Span::line(100, 100, 101, 100),
                                   before[7]};
    const auto got = deviations(now, before, 1e-9, 1.0);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NEAR(got[0], 5 * (1 - std::cos(0.01)), 1e-8);
    EXPECT_EQ(got[1], inf);
    EXPECT_LE(got[2], 1e-9);
    // The same as against every element of before.
    EXPECT_NEAR(got[0], deviation(now[0], before, 1e-9), 2e-9);
}

TEST(Deviation, GridFindsTheElementsWithinReachOfABoxEachOnce)
{
    // Short segments along y = 0 every 1 from x = 0 to 99, a long line that
    // spans many cells, an arc whose box (not its circle) counts, and an
    // element that is no number.
    std::vector<Span> spans;
    for (int k = 0; k < 100; ++k) spans.push_back(Span::line(k, 0, k + 0.5, 0));
    spans.push_back(Span::line(-500, 3, 500, 3));
    spans.push_back(Span::arc(50, 10, 2, 0, pi / 2));  // box 50..52 x 10..12
    spans.push_back(Span::line(0, 0, std::nan(""), 0));
    const SpanGrid grid(spans, 0.1);
    const struct {
        const char* name;
        Span e;
        double reach;
        std::size_t count;
    } cases[] = {
        {"a point on a segment", Span::line(10.2, 0, 10.2, 0), 0, 1},
        {"a point just outside reach of two segments", Span::line(10.75, 0, 10.75, 0), 0.2, 0},
        {"a point just within reach of two segments", Span::line(10.75, 0, 10.75, 0), 0.25, 2},
        {"a stretch over ten segments", Span::line(20, 0, 29.5, 0), 0, 10},
        {"the long line's middle", Span::line(0, 3.05, 1, 3.05), 0.1, 1},
        {"beside the arc's box, inside its circle", Span::line(48.5, 10, 48.5, 10), 1, 0},
        {"at the arc's box", Span::line(49.5, 11, 49.5, 11), 1, 1},
        {"a query that is no number", Span::line(std::nan(""), 0, 1, 0), 10, 0},
    };
    std::vector<Span> out;
    for (const auto& c : cases) {
        grid.near(c.e, c.reach, out);
        EXPECT_EQ(out.size(), c.count) << c.name;
    }
}

// deviations() finds its candidates through the grid index: the answers are
// those of taking every element of before whose box comes within reach.
TEST(Deviation, DrawingsThroughTheGridEqualThePlainScan)
{
    std::mt19937 rng(5);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto element = [&]() {
        const double x = uniform(0, 20), y = uniform(0, 20);
        if (uniform(0, 1) < 0.4) return Span::arc(x, y, uniform(0.1, 6), uniform(-7, 7), uniform(-7, 7));
        return Span::line(x, y, x + uniform(-2, 2), y + uniform(-2, 2));
    };
    for (int trial = 0; trial < 20; ++trial) {
        std::vector<Span> before, now;
        for (int k = 0; k < 60; ++k) before.push_back(element());
        for (int k = 0; k < 30; ++k) now.push_back(element());
        before[3].x2 = std::numeric_limits<double>::quiet_NaN();
        before[5] = Span::line(0, 0, inf, 1);
        now[4].cy = inf;
        const double reach = trial % 2 == 0 ? 0.5 : 3;
        const auto got = deviations(now, before, 1e-6, reach);
        for (std::size_t k = 0; k < now.size(); ++k) {
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            spanbox(now[k], x0, y0, x1, y1);
            std::vector<Span> cand;
            for (const Span& b : before) {
                double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
                spanbox(b, u0, v0, u1, v1);
                if (!b.finite() || !std::isfinite(u0 + v0 + u1 + v1)) continue;
                if (u0 <= x1 + reach && x0 - reach <= u1 && v0 <= y1 + reach && y0 - reach <= v1) cand.push_back(b);
            }
            const double plain = !now[k].finite() || cand.empty() ? inf : deviation(now[k], cand, 1e-6);
            EXPECT_EQ(got[k], plain) << "trial " << trial << " element " << k;
        }
    }
}

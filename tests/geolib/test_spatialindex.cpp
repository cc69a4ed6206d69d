// The grid index names every entry whose box meets the search box, each
// once, whatever the numbers: checked against a plain overlap test on random
// boxes and points, with huge, infinite and NaN coordinates, before and after
// build().
#include "geolib/spatialindex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

using trellane::SpatialIndex;

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

struct Box {
    double xlo, ylo, xhi, yhi;
};

// Closed boxes meet; a NaN anywhere means nothing can rule the pair out.
bool meets(const Box& a, const Box& b)
{
    for (double v : {a.xlo, a.ylo, a.xhi, a.yhi, b.xlo, b.ylo, b.xhi, b.yhi})
        if (std::isnan(v)) return true;
    const double ax0 = std::fmin(a.xlo, a.xhi), ax1 = std::fmax(a.xlo, a.xhi);
    const double ay0 = std::fmin(a.ylo, a.yhi), ay1 = std::fmax(a.ylo, a.yhi);
    const double bx0 = std::fmin(b.xlo, b.xhi), bx1 = std::fmax(b.xlo, b.xhi);
    const double by0 = std::fmin(b.ylo, b.yhi), by1 = std::fmax(b.ylo, b.yhi);
    return ax0 <= bx1 && bx0 <= ax1 && ay0 <= by1 && by0 <= ay1;
}

class Maker {
public:
    explicit Maker(unsigned seed) : rng_(seed) {}
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    double coord()
    {
        static const double odd[] = {inf, -inf, nan, 1e300, -1e300, 4.6e18, -4.6e18, 1e15, 0, -0.0};
        if (pick(40) == 0) return odd[pick(10)];
        // Many values on and beside cell borders of the widths used.
        const double base = 0.25 * pick(41) - 2;
        switch (pick(4)) {
        case 0: return base;
        case 1: return std::nextafter(base, pick(2) ? inf : -inf);
        default: return std::uniform_real_distribution<double>(-2, 8)(rng_);
        }
    }

    Box box()
    {
        const double x = coord(), y = coord();
        if (pick(3) == 0) return {x, y, x, y};
        const double sizes[] = {0, 0.001, 0.3, 1, 4, 30, inf};
        const double w = sizes[pick(7)], h = sizes[pick(7)];
        return pick(5) == 0 ? Box{x + w, y + h, x, y} : Box{x, y, x + w, y + h};
    }

private:
    std::mt19937 rng_;
};

// Names each entry the index gives for the search, and how often.
std::map<int32_t, int> named(const SpatialIndex& ix, const Box& q)
{
    std::map<int32_t, int> seen;
    ix.visit(q.xlo, q.ylo, q.xhi, q.yhi, [&](int32_t code) { seen[code] += 1; });
    return seen;
}

void expectcovers(const SpatialIndex& ix, const std::vector<Box>& boxes, const Box& q, const std::string& where)
{
    const auto seen = named(ix, q);
    for (const auto& [code, times] : seen) {
        ASSERT_EQ(times, 1) << "entry " << code << " named twice " << where;
        ASSERT_GE(code, 0) << where;
        ASSERT_LT(code, static_cast<int32_t>(boxes.size())) << where;
    }
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        if (meets(boxes[k], q)) {
            ASSERT_EQ(seen.count(static_cast<int32_t>(k)), 1u) << "entry " << k << " missed " << where;
        }
    }
}

TEST(SpatialIndex, NamesEveryEntryThatMeetsTheSearchBoxOnce)
{
    for (unsigned seed = 1; seed <= 400; ++seed) {
        Maker m(seed);
        SpatialIndex ix;
        std::vector<Box> boxes;
        const int before = m.pick(60), after = m.pick(20);
        for (int k = 0; k < before; ++k) {
            boxes.push_back(m.box());
            ix.add(k, boxes.back().xlo, boxes.back().ylo, boxes.back().xhi, boxes.back().yhi);
        }
        const double cells[] = {0, 0.001, 0.25, 3, 1e-300, inf};
        ix.build(cells[m.pick(6)]);
        for (int k = 0; k < after; ++k) {
            boxes.push_back(m.box());
            const Box& b = boxes.back();
            ix.add(static_cast<int32_t>(boxes.size() - 1), b.xlo, b.ylo, b.xhi, b.yhi);
        }
        EXPECT_EQ(ix.size(), boxes.size());
        for (int q = 0; q < 40; ++q) {
            expectcovers(ix, boxes, m.box(), "seed " + std::to_string(seed) + " search " + std::to_string(q));
            if (HasFatalFailure()) return;
        }
    }
}

// near() covers what a test of the form |u - x| < tol, or x - tol <= u <=
// x + tol, can accept, rounding included.
TEST(SpatialIndex, NearCoversEveryPointATestOfTheToleranceCanAccept)
{
    struct Case {
        const char* name;
        double x, tol;
    };
    const double big = 123456789.123;
    const Case cases[] = {
        {"small", 0.3, 0.001},         {"on a border", 0.25, 0.001}, {"negative", -7.5, 0.0001},
        {"large", big, 0.001},         {"huge", 1e300, 0.001},       {"plus infinity", inf, 0.001},
        {"minus infinity", -inf, 0.02}, {"wide tolerance", 3, 0.11},
    };
    for (const Case& c : cases) {
        SpatialIndex ix;
        std::vector<double> us;
        // Points just inside, at and just outside the tolerance on both sides.
        for (double off : {0.0, 0.5, 0.999, 1.0, 1.001}) {
            for (double sign : {1.0, -1.0}) {
                const double u = c.x + sign * off * c.tol;
                for (double v : {std::nextafter(u, -inf), u, std::nextafter(u, inf)}) us.push_back(v);
            }
        }
        us.push_back(c.x);
        for (std::size_t k = 0; k < us.size(); ++k) ix.add(static_cast<int32_t>(k), us[k], 0.5);
        ix.build(2 * c.tol);
        std::vector<int32_t> got;
        ix.nearcandidates(c.x, 0.5, c.tol, got);
        for (std::size_t k = 0; k < us.size(); ++k) {
            const bool accepted = std::fabs(us[k] - c.x) < c.tol || (c.x - c.tol <= us[k] && us[k] <= c.x + c.tol);
            if (!accepted) continue;
            EXPECT_TRUE(std::binary_search(got.begin(), got.end(), static_cast<int32_t>(k)))
                << c.name << ": point " << us[k] << " missed";
        }
    }
}

TEST(SpatialIndex, NonFiniteNumbers)
{
    SpatialIndex ix;
    ix.add(0, 1, 1);               // an ordinary point
    ix.add(1, nan, 1);             // NaN: named by every search
    ix.add(2, inf, 1);             // clamped to the outermost cells
    ix.add(3, -inf, 0, inf, 2);    // over everything on x
    ix.add(4, 1e300, 1);
    ix.build(0.01);
    struct Case {
        const char* name;
        Box q;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {"near the point", {0.99, 0.99, 1.01, 1.01}, {0, 1, 3}},
        {"at plus infinity", {inf, 1, inf, 1}, {1, 2, 3, 4}},
        {"NaN bound names all", {nan, 0, 1, 1}, {0, 1, 2, 3, 4}},
        {"far below", {-5, -5, -4, -4}, {1}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> got;
        ix.candidates(c.q.xlo, c.q.ylo, c.q.xhi, c.q.yhi, got);
        // The index may name more than meets; it must name these, and the
        // cases are laid out so that nothing else lies in the cells visited.
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(SpatialIndex, SearchBeforeBuildNamesEverything)
{
    SpatialIndex ix;
    ix.add(7, 1, 1);
    ix.add(9, 100, 100);
    std::vector<int32_t> got;
    ix.candidates(0, 0, 2, 2, got);
    EXPECT_EQ(got, (std::vector<int32_t>{7, 9}));
    ix.build(0.5);
    ix.candidates(0, 0, 2, 2, got);
    EXPECT_EQ(got, (std::vector<int32_t>{7}));
}

}  // namespace

// The open-end and junction searches give exactly what the plain scans of
// every element give: the same lists, the same store and the same port calls,
// on thousands of small random drawings made to sit on the tolerances.
#include "literal_openends.h"
#include "prepare/junctions.h"

#include "fakeport.h"
#include "samerun.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace trellane;
using fixture::addarc;
using fixture::addline;
using fixture::RecordingPort;

namespace {

constexpr double deg = 0.01745329251994;
const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

struct Maker {
    std::mt19937_64 rng;
    std::vector<std::pair<double, double>> pool;  // ends made so far

    explicit Maker(uint64_t seed) : rng(seed) {}

    int pick(int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); }
    bool chance(int percent) { return pick(100) < percent; }

    // A coordinate at, just inside or just outside one of the tolerances
    // around v, or v itself.
    double beside(double v)
    {
        static const double steps[] = {0.001, 0.02, 0.05, 0.0005, 0.002};
        switch (pick(8)) {
        case 0:
        case 1: return v;
        case 2: return v - steps[pick(5)];
        case 3: return v + steps[pick(5)];
        case 4: return std::nextafter(v - steps[pick(3)], chance(50) ? inf : -inf);
        case 5: return std::nextafter(v + steps[pick(3)], chance(50) ? inf : -inf);
        case 6: return v + (static_cast<double>(pick(2001)) - 1000) * 1e-6;
        default: return std::nextafter(v, chance(50) ? inf : -inf);
        }
    }

    std::pair<double, double> point(double span, double base)
    {
        if (!pool.empty() && chance(75)) {
            const auto p = pool[static_cast<std::size_t>(pick(static_cast<int>(pool.size())))];
            return {beside(p.first), beside(p.second)};
        }
        return {base + 0.5 * pick(static_cast<int>(2 * span) + 1),
                base + 0.5 * pick(static_cast<int>(2 * span) + 1)};
    }

    void line(Drawing& d, double span, double base)
    {
        const auto a = point(span, base);
        auto b = chance(10) ? a : point(span, base);
        if (chance(15)) {  // collinear continuation of the last line
            if (d.linecount > 0) {
                const int32_t l = d.linecount - 1;
                const double x = d.linex2[l], y = d.liney2[l];
                const double dx = x - d.linex1[l], dy = y - d.liney1[l];
                addline(d, x, y, x + dx, y + dy);
                pool.push_back({x + dx, y + dy});
                return;
            }
        }
        addline(d, a.first, a.second, b.first, b.second);
        pool.push_back(a);
        pool.push_back(b);
    }

    void arc(Drawing& d, double span, double base)
    {
        static const double starts[] = {0, 90, 180, 270, 350, 359.9999, -10, 370, 45.5};
        const auto c = point(span, base);
        const double r = 0.25 * (1 + pick(8));
        const double a1 = chance(70) ? starts[pick(9)] : 0.1 * pick(3600);
        double a2;
        switch (pick(5)) {
        case 0: a2 = a1; break;                                  // full circle
        case 1: a2 = a1 + 20 - 380 * (a1 >= 340 ? 1 : 0); break; // across 0
        case 2: a2 = a1 + 360 - 0.001 / (r * deg) * (0.5 + 0.5 * pick(3)); break;
        default: a2 = 0.1 * pick(3600);
        }
        addarc(d, c.first, c.second, r, a1, a2);
        pool.push_back({c.first + r * std::cos(a1 * deg), c.second + r * std::sin(a1 * deg)});
        pool.push_back({c.first + r * std::cos(a2 * deg), c.second + r * std::sin(a2 * deg)});
    }

    // A drawing of about n elements over a span of the given size.
    void drawing(Drawing& d, int n, double span, double base)
    {
        for (int k = 0; k < n; ++k) {
            if (chance(25)) arc(d, span, base);
            else line(d, span, base);
        }
        // Now and then an end that is not a number or not finite, or a far one.
        if (chance(4) && d.linecount > 0) {
            const double odd[] = {nan, inf, -inf, 1e300, -1e300, 1.7e308};
            const int32_t l = pick(d.linecount);
            (chance(50) ? d.linex1[l] : d.liney2[l]) = odd[pick(6)];
        }
        if (chance(2) && d.arccount > 0) d.arcr[pick(d.arccount)] = chance(50) ? nan : inf;
    }
};

struct Run {
    Drawing d;
    RecordingPort port;
};

void prepare(Run& r, const Drawing& from, int16_t form, int cancelat)
{
    r.d = from;
    r.d.ui = &r.port;
    r.d.progressform = form;
    if (cancelat > 0) {
        r.port.onevents = [&r, cancelat] {
            if (r.port.eventcount == cancelat) r.d.cancelflag = 1;
        };
    }
}

void expectsame(const Run& a, const Run& b, const std::string& what)
{
    same::expectdrawing(a.d, b.d, what);
    if (!::testing::Test::HasFatalFailure()) same::expectcalls(a.port, b.port, what);
}

const int16_t forms[] = {0, formmain, formconvert, formcorrect, formsmooth};

// One drawing through both searches of both kinds, for every progress form,
// with and without a cancel at a random event.
void compare(Maker& m, const Drawing& base, const std::string& name, int events)
{
    for (const int16_t form : forms) {
        const int cancelat = m.chance(30) ? 1 + m.pick(events) : 0;
        const std::string what = name + " form " + std::to_string(form) +
                                 " cancel at " + std::to_string(cancelat);
        {
            Run a, b;
            prepare(a, base, form, cancelat);
            prepare(b, base, form, cancelat);
            findopenends(a.d);
            literal::findopenends(b.d);
            expectsame(a, b, what + " open ends");
        }
        {
            Run a, b;
            prepare(a, base, form, cancelat);
            prepare(b, base, form, cancelat);
            findjunctions(a.d);
            literal::findjunctions(b.d);
            expectsame(a, b, what + " junctions");
        }
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// Entries in front of the search and junction points around the ends, as
// the searches meet them after the earlier steps.
void surroundings(Maker& m, Drawing& d)
{
    if (m.chance(30)) {
        d.ptcount = 1 + m.pick(3);
        for (int32_t p = 0; p < d.ptcount; ++p) {
            d.ptx[p] = p + 0.5;
            d.ptelem[p] = 7;
        }
    }
    if (m.chance(50) && !m.pool.empty()) {
        const int n = 1 + m.pick(6);
        for (int k = 0; k < n; ++k) {
            const auto p = m.pool[static_cast<std::size_t>(m.pick(static_cast<int>(m.pool.size())))];
            d.junctx[k] = m.beside(p.first);
            d.juncty[k] = m.beside(p.second);
        }
        d.junctcount = n;
        if (m.chance(10)) d.junctx[m.pick(n)] = m.chance(50) ? nan : inf;
    }
    d.junctx[d.junctcount] = 123.25;  // a spare slot already written
    if (m.chance(3)) d.cancelflag = 1;
}

TEST(OpenEndsSame, SmallRandomDrawings)
{
    for (uint64_t seed = 1; seed <= 3000; ++seed) {
        Maker m(seed);
        Drawing d;
        const double span = 1 + m.pick(4);
        const double base = m.chance(5) ? (m.chance(50) ? 1e15 : -3e9) : 0;
        m.drawing(d, 1 + m.pick(30), span, base);
        surroundings(m, d);
        compare(m, d, "seed " + std::to_string(seed), 12);
        if (HasFatalFailure()) return;
    }
}

TEST(OpenEndsSame, EmptyDrawingAndLoneElements)
{
    Maker m(99);
    Drawing empty;
    compare(m, empty, "empty", 3);
    Drawing point;
    addline(point, 2, 2, 2, 2);
    compare(m, point, "zero-length line", 3);
    Drawing circle;
    addarc(circle, 0, 0, 1, 30, 30);
    compare(m, circle, "full circle", 3);
    Drawing star;  // four ends at one point, two of them arcs
    addline(star, 0, 0, 1, 0);
    addline(star, 0, 0, 0, 1);
    addarc(star, -1, 0, 1, 0, 90);
    addarc(star, 0, -1, 1, 90, 180);
    compare(m, star, "star", 3);
}

// Over a thousand lines, so that the paced scans run events inside the scan
// and the examined line itself falls on an index divisible by 1000.
TEST(OpenEndsSame, LargeDrawingsPacing)
{
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        Maker m(1000 + seed);
        Drawing d;
        m.drawing(d, 1250 + m.pick(400), 16, 0);
        surroundings(m, d);
        d.cancelflag = 0;
        // Events of the first pass: about three per line examined.
        compare(m, d, "large seed " + std::to_string(seed), 3 * d.linecount);
        if (HasFatalFailure()) return;
    }
}

}  // namespace

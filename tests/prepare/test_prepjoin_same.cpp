// The join step gives exactly what the plain scans give: the same lines,
// counter and label texts, events and cancels, on random edge drawings of
// short and long lines that repeat and continue each other.
#include "literal_prepjoin.h"

#include "edgedrawings.h"
#include "samerun.h"
#include "testutil.h"

#include "prepare/cleanup.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace trellane;

namespace {

void bothways(edge::Maker& m, const Drawing& d, double limit, const std::string& name)
{
    auto fast = [limit](Drawing& x) { prepjoin(x, limit); };
    auto plain = [limit](Drawing& x) { literal::prepjoin(x, limit); };
    same::bothways([&m](int n) { return m.pick(n); }, d, {0, formcorrect}, fast, plain, name);
}

TEST(PrepjoinSame, SmallRandomDrawings)
{
    const double limits[] = {0.101, 0.101, 0.05, 1};
    for (uint64_t seed = 1; seed <= 2500; ++seed) {
        edge::Maker m(seed);
        Drawing d;
        m.small(d, 0);
        if (m.chance(10) && d.linecount > 0) {
            const int32_t i = m.pick(d.linecount);  // a line exactly at (0, 0), dropped
            d.linex1[i] = d.liney1[i] = d.linex2[i] = d.liney2[i] = 0;
        }
        bothways(m, d, limits[m.pick(4)], "seed " + std::to_string(seed));
        if (HasFatalFailure()) return;
    }
}

// Thousands of lines: events every thousand lines of the first steps and
// every 500 joins of the last.
TEST(PrepjoinSame, LargerDrawings)
{
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        edge::Maker m(5000 + seed);
        Drawing d;
        m.drawing(d, 2000 + m.pick(2000), 6 + m.pick(10), 0, 0);
        bothways(m, d, 0.101, "large seed " + std::to_string(seed));
        if (HasFatalFailure()) return;
    }
}

// A traced outline of 3,000 short segments in shuffled order and direction,
// some nudged apart: thousands of joins, so the counter passes its multiples
// of 500.
TEST(PrepjoinSame, TracedOutlineOfShortSegments)
{
    edge::Maker m(77);
    std::vector<std::array<double, 4>> segs;
    double x = 0, y = 0, t = 0;
    for (int k = 0; k < 3000; ++k) {
        t += 0.01 * (m.pick(21) - 10);
        const double nx = x + 0.03 * std::cos(t), ny = y + 0.03 * std::sin(t);
        segs.push_back({x, y, m.chance(5) ? m.beside(nx) : nx, ny});
        x = nx;
        y = ny;
    }
    for (std::size_t k = segs.size() - 1; k > 0; --k) std::swap(segs[k], segs[static_cast<std::size_t>(m.pick(static_cast<int>(k + 1)))]);
    Drawing d;
    for (auto& s : segs) {
        if (m.chance(50)) {
            std::swap(s[0], s[2]);
            std::swap(s[1], s[3]);
        }
        fixture::addline(d, s[0], s[1], s[2], s[3]);
    }
    bothways(m, d, 0.101, "outline");
    same::Run r(d, formcorrect, 0);
    prepjoin(r.d, 0.101);
    EXPECT_GT(leadnum(r.port.text(formcorrect, "Label17")), 1000);
}

}  // namespace

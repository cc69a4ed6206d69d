// Gap closing gives exactly what the plain scans give: the same moves and
// refits, list and port calls, on random edge drawings full of ends beside
// each other by every tolerance.
#include "literal_gaps.h"

#include "edgedrawings.h"
#include "samerun.h"

#include "prepare/junctions.h"

#include <gtest/gtest.h>

#include <string>

using namespace trellane;

namespace {

void bothways(edge::Maker& m, const Drawing& d, double maxgap, const std::string& name)
{
    auto fast = [maxgap](Drawing& x) { closegaps(x, maxgap); };
    auto plain = [maxgap](Drawing& x) { literal::closegaps(x, maxgap); };
    same::bothways([&m](int n) { return m.pick(n); }, d, {0, formmain, formcorrect}, fast, plain, name);
}

TEST(GapsSame, SmallRandomDrawings)
{
    const double gaps[] = {0.11, 0.1, 0.11, 0.5, 0.001};
    int moved = 0;
    for (uint64_t seed = 1; seed <= 2500; ++seed) {
        edge::Maker m(seed);
        Drawing d;
        m.small(d, m.chance(50) ? 20 : 60);
        if (m.chance(10) && !m.chance(50)) {
            d.junctcount = 1;  // a junction point that exempts the ends near it
            d.junctx[0] = d.linecount > 0 ? d.linex1[0] : 0.5;
            d.juncty[0] = d.linecount > 0 ? d.liney1[0] : 0.5;
        }
        const double maxgap = gaps[m.pick(5)];
        bothways(m, d, maxgap, "seed " + std::to_string(seed));
        if (HasFatalFailure()) return;
        Drawing a = d;
        closegaps(a, maxgap);
        for (int32_t i = 0; i < d.linecount; ++i)
            moved += a.linex1[i] != d.linex1[i] || a.liney1[i] != d.liney1[i] || a.linex2[i] != d.linex2[i] ||
                     a.liney2[i] != d.liney2[i];
        for (int32_t k = 0; k < d.arccount; ++k) moved += a.arcr[k] != d.arcr[k];
    }
    EXPECT_GT(moved, 2000);
}

TEST(GapsSame, LargerDrawings)
{
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        edge::Maker m(11000 + seed);
        Drawing d;
        m.tiles(d, 1500 + m.pick(1500), 40, 4, 25);
        bothways(m, d, 0.11, "large seed " + std::to_string(seed));
        if (HasFatalFailure()) return;
    }
}

}  // namespace

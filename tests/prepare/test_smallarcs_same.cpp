// Tiny arcs to lines gives exactly what the single deletions give: the same
// lines, arcs, contour numbers and element order, on random edge drawings
// with many tiny arcs, also when the element order is broken and when the
// lines run out.
#include "literal_smallarcs.h"

#include "edgedrawings.h"
#include "samerun.h"
#include "testutil.h"

#include "prepare/correction.h"

#include <gtest/gtest.h>

#include <string>

using namespace trellane;

namespace {

// Arcs of length 0.09, 0.14 with a short chord, full circles of radius 0.02.
void tinyarcs(edge::Maker& m, Drawing& d, int n)
{
    for (int k = 0; k < n; ++k) {
        const double x = 0.5 * m.pick(8), y = 0.5 * m.pick(8);
        switch (m.pick(3)) {
        case 0: fixture::addarc(d, x, y, 0.09 / (20 * 0.0174532925199433), 10 * m.pick(36), 10 * m.pick(36) + 20); break;
        case 1: fixture::addarc(d, x, y, 0.02, 45, 45); break;
        default: fixture::addarc(d, x, y, 1, 30, 30 + 0.14 / 0.0174532925199433); break;
        }
        d.arccontour[d.arccount - 1] = m.pick(5);
    }
}

TEST(SmallArcsSame, RandomDrawings)
{
    for (uint64_t seed = 1; seed <= 1500; ++seed) {
        edge::Maker m(seed);
        Drawing d;
        m.small(d, 60);
        tinyarcs(m, d, m.pick(12));
        if (m.chance(5) && d.linecount + d.arccount > 1) d.elemorder[0] = d.elemorder[1];
        same::compare(d, 0, 0, smallarcstolines, literal::smallarcstolines, "seed " + std::to_string(seed));
        if (HasFatalFailure()) return;
    }
}

TEST(SmallArcsSame, LinesRunOut)
{
    edge::Maker m(3);
    Drawing d;
    tinyarcs(m, d, 8);
    d.linecount = maxlines - 3;  // room for three lines
    d.linex1[d.linecount - 1] = 0.5;
    for (const bool complete : {true, false}) {
        plainelemorder(d);
        if (!complete) d.elemorder[5] = d.elemorder[6];
        same::compare(d, 0, 0, smallarcstolines, literal::smallarcstolines,
                      complete ? "lines run out" : "lines run out, broken order");
        if (HasFatalFailure()) return;
    }
    Drawing after = d;
    smallarcstolines(after);
    EXPECT_EQ(after.linecount, maxlines);
}

}  // namespace

// The demo drawings of the installation folder: each one loads and holds what
// the later commands work on (runs of short lines, arcs, duplicates, gaps
// below 0.1 mm, T-joints).
#include "curves.h"
#include "dxfread.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace trellane;

namespace {

// Counts, in each demo drawing, the features that later commands need as material, and checks that
// enough of them are present. The first test reads each file from the source tree, checks its size
// and arc count, then passes the store to a pairwise comparison of its lines. The second test only
// checks that the same files exist in the installation folder.
struct Features {
    int32_t shortlines = 0;  // lines under 2 mm
    int duplicates = 0;      // lines equal to an earlier one (either way round)
    int gaps = 0;            // line ends with another line end 0 < d < 0.1 away
    int tjoints = 0;         // line ends inside another line
};

// Compares each line with each other one, so the time grows with the square of the line count. The
// three flags are set per line, so a line with several gaps still counts once.
Features features(const Drawing& d)
{
    Features f;
    auto same = [](double a, double b, double c, double e) { return std::fabs(a - c) < 1e-6 && std::fabs(b - e) < 1e-6; };
    for (int32_t i = 0; i < d.linecount; ++i) {
        const double x1 = d.linex1[i], y1 = d.liney1[i], x2 = d.linex2[i], y2 = d.liney2[i];
        if (std::hypot(x2 - x1, y2 - y1) < 2) ++f.shortlines;
        bool dup = false, gap = false, tee = false;
        for (int32_t j = 0; j < d.linecount; ++j) {
            if (j == i) continue;
            const double u1 = d.linex1[j], v1 = d.liney1[j], u2 = d.linex2[j], v2 = d.liney2[j];
            // Looking only at earlier lines leaves the first copy uncounted: a line drawn three
            // times gives 2.
            if (j < i && ((same(x1, y1, u1, v1) && same(x2, y2, u2, v2)) || (same(x1, y1, u2, v2) && same(x2, y2, u1, v1)))) {
                dup = true;
            }
            for (const auto& [px, py] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
                for (const auto& [qx, qy] : {std::pair{u1, v1}, std::pair{u2, v2}}) {
                    const double g = std::hypot(px - qx, py - qy);
                    // The lower bound leaves out ends that already meet.
                    if (g > 1e-6 && g < 0.1) gap = true;
                }
                const double dist = curves::segdist({px, py}, {u1, v1}, {u2, v2});
                // On the other line, but more than 0.01 from both its ends, so an ordinary corner
                // is no T-joint.
                if (dist < 1e-6 && std::hypot(px - u1, py - v1) > 0.01 && std::hypot(px - u2, py - v2) > 0.01) tee = true;
            }
        }
        f.duplicates += dup;
        f.gaps += gap;
        f.tjoints += tee;
    }
    return f;
}

}  // namespace

TEST(DemoDrawings, EachLoadsAndHoldsWhatTheCommandsWorkOn)
{
    struct Case {
        const char* file;
        bool doubled;  // drawn twice throughout
    };
    const std::vector<Case> cases = {
        {"dragon.DXF", false}, {"rhin-double.DXF", true}, {"woman.DXF", false}, {"arcs.DXF", false},
        {"deer.DXF", false},   {"curve.DXF", false},      {"double.DXF", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto d = std::make_unique<Drawing>();
        const DxfInfo info = readdxf(*d, std::string(TRELLANE_SOURCE_DIR) + "/examples/" + c.file);
        // A file that fails here ends the whole test, and the files after it stay unchecked.
        ASSERT_EQ(info.status, DxfStatus::ok) << info.message;
        double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        getextents(*d, xmin, ymin, xmax, ymax, 1);
        // A picture of 10 to 40 cm.
        EXPECT_GT(std::max(xmax - xmin, ymax - ymin), 100);
        EXPECT_LT(std::max(xmax - xmin, ymax - ymin), 400);
        EXPECT_GE(d->arccount, 1);
        const Features f = features(*d);
        EXPECT_GT(f.shortlines, 200);
        EXPECT_GE(f.duplicates, 1);
        EXPECT_GE(f.gaps, 1);
        EXPECT_GE(f.tjoints, 1);
        if (c.doubled) {
            // A fully doubled drawing of 100 lines has 50 duplicates. The 4 lets two pairs be
            // missing, so 48 still pass.
            EXPECT_GE(2 * f.duplicates, d->linecount - 4);
        }
    }
}

TEST(DemoDrawings, AreCopiedIntoTheInstallationFolder)
{
    // Repeats the file list of the test above; a new demo drawing has to be added to both.
    for (const char* f : {"dragon.DXF", "rhin-double.DXF", "woman.DXF", "arcs.DXF", "deer.DXF", "curve.DXF", "double.DXF"}) {
        EXPECT_TRUE(std::filesystem::exists(std::string(TRELLANE_INSTALL_DIR) + "/examples/" + f)) << f;
    }
}

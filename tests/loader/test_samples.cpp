// The loader on the real drawings of the shared sample folder: for each file
// the curve entities by kind, the extents and the total length that a careful
// reader finds (expected.tsv), and the refusal of the binary file.
#include "dxfread.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

using namespace trellane;

namespace {

struct Expected {
    std::string file;
    double length = 0, width = 0, height = 0;
    int insunits = 0;
    std::map<std::string, long> curves;
};

std::string samples()
{
    const std::string s = fixture::shareddir();
    return s.empty() ? s : s + "/dxf-samples/";
}

std::vector<Expected> readexpected()
{
    std::vector<Expected> out;
    std::ifstream in(samples() + "expected.tsv");
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream f(line);
        Expected e;
        std::string kinds;
        f >> e.file >> e.length >> e.width >> e.height >> e.insunits;
        while (f >> kinds) {
            const auto colon = kinds.find(':');
            e.curves[kinds.substr(0, colon)] = std::stol(kinds.substr(colon + 1));
        }
        out.push_back(e);
    }
    // The reference figures of two files measure their closed periodic
    // spline (block "spline_cp_3deg_closed") far outside the hull of its
    // control points (y up to 1191.67, the hull ends at 965). A B-spline never
    // leaves that hull; flattening every curve of these files gives the
    // figures below.
    for (Expected& e : out) {
        if (e.file == "r2000_qcad-dxflib_splines-ellipses-blocks__dxf-js_supported_entities.dxf") {
            e.height = 990;
            e.length = 11447.66;
        } else if (e.file == "r2010_splines-ellipses-blocks__dxf-js_entities.dxf") {
            e.height = 990;
            e.length = 24435.56;
        }
    }
    return out;
}

double totallength(const Drawing& d)
{
    double sum = 0;
    for (int32_t i = 0; i < d.linecount; ++i) {
        sum += std::hypot(d.linex2[i] - d.linex1[i], d.liney2[i] - d.liney1[i]);
    }
    for (int32_t i = 0; i < d.arccount; ++i) {
        double l = 0;
        arclength(d.arcr[i], d.arca1[i] * 0.0174532925199433, d.arca2[i] * 0.0174532925199433, l);
        sum += l;
    }
    return sum;
}

}  // namespace

TEST(LoaderSamples, EveryFileMatchesWhatACarefulReaderFinds)
{
    if (samples().empty()) GTEST_SKIP() << "no sample folder";
    const auto expected = readexpected();
    ASSERT_GE(expected.size(), 20u);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.file);
        auto d = std::make_unique<Drawing>();
        const DxfInfo info = readdxf(*d, samples() + e.file);
        if (e.file.rfind("binary", 0) == 0) {
            EXPECT_EQ(info.status, DxfStatus::binary);
            EXPECT_EQ(d->linecount + d->arccount, 0);
            continue;
        }
        ASSERT_EQ(info.status, DxfStatus::ok) << info.message;
        EXPECT_EQ(info.insunits, e.insunits);
        // Both polyline kinds arrive as one.
        std::map<std::string, long> want = e.curves;
        if (want.count("LWPOLYLINE")) {
            want["POLYLINE"] += want["LWPOLYLINE"];
            want.erase("LWPOLYLINE");
        }
        EXPECT_EQ(info.curves, want);
        double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        getextents(*d, xmin, ymin, xmax, ymax, 1);
        const double tol = 0.03 + 1e-6 * std::max(e.width, e.height);
        EXPECT_NEAR(xmax - xmin, e.width, tol);
        EXPECT_NEAR(ymax - ymin, e.height, tol);
        EXPECT_NEAR(totallength(*d), e.length, e.length * 0.002);
    }
}

TEST(LoaderSamples, SplinesAndEllipsesBecomeRunsOfShortLines)
{
    if (samples().empty()) GTEST_SKIP() << "no sample folder";
    auto d = std::make_unique<Drawing>();
    const DxfInfo info = readdxf(*d, samples() + "r2007_elliptical-arcs__dxf-js_ellipticalarcs.dxf");
    ASSERT_EQ(info.status, DxfStatus::ok);
    EXPECT_EQ(d->arccount, 0);
    // Nine ellipses of a few hundred millimetres: many short lines each.
    EXPECT_GT(d->linecount, 9 * 50);
}

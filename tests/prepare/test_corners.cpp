// The corner scan: which touching pairs make corners, where the points lie,
// their angles and order, the arc/arc rules, progress, cancel and the full
// list. (The corner command's labels are tested with the main window.)
#include "fakeport.h"
#include "testutil.h"
#include "geolib/geokern.h"
#include "prepare/corners.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace trellane;
using fixture::addarc;
using fixture::addline;
using fixture::RecordingPort;

namespace {

constexpr double pi = 3.14159265358979;

struct Corner {
    double x, y, angle;
};

std::vector<Corner> corners(const Drawing& d)
{
    std::vector<Corner> out;
    for (int32_t i = 0; i < d.ptcount; ++i) out.push_back({d.ptx[i], d.pty[i], d.ptangle[i]});
    return out;
}

// Runs the three scans on a drawing built by `build` and gives the points.
std::vector<Corner> scan(const std::function<void(Drawing&)>& build)
{
    Drawing d;
    RecordingPort port;
    d.ui = &port;
    build(d);
    d.progressform = formmain;
    scancorners(d);
    return corners(d);
}

// A second line leaving (0, 0) at `deg` degrees after a line arriving along
// +x: a direction change of `deg`.
void bend(Drawing& d, double deg)
{
    addline(d, -1, 0, 0, 0);
    addline(d, 0, 0, std::cos(deg * pi / 180), std::sin(deg * pi / 180));
}

// Arc 0 (centre (0, 0), radius 1, 0 to 90 degrees) arrives at (0, 1)
// heading along -x; arc 1 leaves (0, 1) heading `deg` degrees from +x, so
// the contour turns back with a corner angle of about `deg`.
void arcspike(Drawing& d, double deg)
{
    addarc(d, 0, 0, 1, 0, 90);
    const double t = deg * pi / 180;
    double start = deg - 90;
    if (start < 0) start += 360;
    addarc(d, -std::sin(t), 1 + std::cos(t), 1, start, start + 90 >= 360 ? start - 270 : start + 90);
}

}  // namespace

TEST(CornerScan, LinePairs)
{
    struct Case {
        const char* name;
        std::function<void(Drawing&)> build;
        std::vector<Corner> want;
    };
    const std::vector<Case> cases{
        {"straight run", [](Drawing& d) { addline(d, 0, 0, 1, 0); addline(d, 1, 0, 2, 0); }, {}},
        {"straight run, the second line reversed",
         [](Drawing& d) { addline(d, 1, 0, 0, 0); addline(d, 1, 0, 2, 0); }, {}},
        // The second line's end lies off by 0.0005: the point is the first
        // line's end, and the angle is still exactly 90.
        {"right angle",
         [](Drawing& d) { addline(d, 0, 0, 1, 0); addline(d, 1.0005, 0, 1.0005, 1); }, {{1, 0, 90}}},
        {"right angle, different contours",
         [](Drawing& d) {
             addline(d, 0, 0, 1, 0);
             addline(d, 1, 0, 1, 1);
             d.linecontour[1] = 1;
         },
         {}},
        {"right angle, ends 0.0009 apart on both axes",
         [](Drawing& d) { addline(d, 0, 0, 1, 0); addline(d, 1.0009, 0.0009, 1.0009, 1); }, {{1, 0, 90}}},
        {"right angle, ends 0.001 apart", [](Drawing& d) { addline(d, 0, 0, 1, 0); addline(d, 1, 0.001, 1, 1); },
         {}},
        // Turns back by 0.01 rad: kept, however small its angle.
        {"spike", [](Drawing& d) { addline(d, 0, 0, 1, 0); addline(d, 1, 0, 0, 0.01); },
         {{1, 0, std::atan(0.01) * 57.2957795130823}}},
        // Pass 1 pairs the starts of lines 1 and 2, pass 3 the end of line 0
        // with each start.
        {"three lines at one point",
         [](Drawing& d) {
             addline(d, 0, 0, 1, 0);
             addline(d, 1, 0, 2, 1);
             addline(d, 1, 0, 1, -1);
         },
         {{1, 0, 135}, {1, 0, 135}, {1, 0, 90}}},
        // Pass 2 (start 0, end 1) and pass 3 (end 0, start 1).
        {"two lines closed on each other", [](Drawing& d) { addline(d, 0, 0, 1, 0); addline(d, 1, 0, 0, 0); },
         {{0, 0, 0}, {1, 0, 0}}},
    };
    for (const auto& c : cases) {
        const auto got = scan(c.build);
        ASSERT_EQ(got.size(), c.want.size()) << c.name;
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].x, c.want[k].x) << c.name << " point " << k;
            EXPECT_EQ(got[k].y, c.want[k].y) << c.name << " point " << k;
            EXPECT_NEAR(got[k].angle, c.want[k].angle, 1e-9) << c.name << " point " << k;
        }
    }
}

TEST(CornerScan, ThresholdIsStrict)
{
    const double threshold = 0.12 * pi / 180;
    // A second line whose direction is exactly the threshold.
    double y = std::tan(threshold);
    double a = 0;
    for (int k = 0; k < 64; ++k) {
        winkelx(0, 0, 1, y, a);
        if (a == threshold) break;
        y = std::nextafter(y, a < threshold ? 1.0 : 0.0);
    }
    ASSERT_EQ(a, threshold);
    EXPECT_TRUE(scan([&](Drawing& d) { addline(d, -1, 0, 0, 0); addline(d, 0, 0, 1, y); }).empty())
        << "exactly 0.12 degree";
    EXPECT_TRUE(scan([](Drawing& d) { bend(d, 0.1199); }).empty()) << "0.1199 degree";
    const auto got = scan([](Drawing& d) { bend(d, 0.1201); });
    ASSERT_EQ(got.size(), 1u) << "0.1201 degree";
    EXPECT_LT(got[0].angle, 179.88);
    EXPECT_NEAR(got[0].angle, 179.8799, 1e-9);
}

TEST(CornerScan, ArcLineJoints)
{
    struct Case {
        const char* name;
        double lx1, ly1, lx2, ly2;
        std::size_t points;
    };
    // Arc: centre (0, 1), radius 1, 270 to 0 degrees: starts at (0, 0)
    // heading +x, ends at (1, 1) heading +y.
    const std::vector<Case> cases{
        {"tangent into the start", -1, 0, 0, 0, 0},
        {"square into the start", 0, -1, 0, 0, 1},
        {"tangent out of the end", 1, 1, 1, 2, 0},
        {"square out of the end", 1, 1, 2, 1, 1},
        {"tangent out of the end, line reversed", 1, 2, 1, 1, 0},
        {"line end 0.0009 from the start, square", 0.0009, 0, 0.0009, -1, 1},
        {"line end 0.0011 from the start, square", 0.0011, 0, 0.0011, -1, 0},
        {"line end 0.0006 off on both axes, square", 0.0006, 0.0006, 0.0006, -1, 1},
        // Within the box, but 0.00113 away: arc ends are compared by distance.
        {"line end 0.0008 off on both axes, square", 0.0008, 0.0008, 0.0008, -1, 0},
    };
    for (const auto& c : cases) {
        const auto got = scan([&](Drawing& d) {
            addarc(d, 0, 1, 1, 270, 0);
            addline(d, c.lx1, c.ly1, c.lx2, c.ly2);
        });
        ASSERT_EQ(got.size(), c.points) << c.name;
        if (c.points == 1) {
            EXPECT_NEAR(got[0].angle, 90, 1e-3) << c.name;
            // The arc's end point, not the line's.
            const bool atstart = std::fabs(got[0].x) < 1e-12;
            EXPECT_NEAR(got[0].x, atstart ? 0 : 1, 1e-12) << c.name;
            EXPECT_NEAR(got[0].y, atstart ? 0 : 1, 1e-12) << c.name;
        }
    }
}

TEST(CornerScan, ArcArcRules)
{
    struct Case {
        const char* name;
        double deg;
        std::size_t points;
    };
    // The corner angle of two arcs turning back is about deg + 0.0005
    // (the 9e-6 rad chords); below 0.1 it is not kept.
    for (const Case& c : std::vector<Case>{{"turned back fully", 0, 0},
                                           {"turned back, 0.09 degree", 0.09, 0},
                                           {"turned back, 0.2 degree", 0.2, 1},
                                           {"square", 90, 1},
                                           {"straight on", 180, 0}}) {
        const auto got = scan([&](Drawing& d) { arcspike(d, c.deg); });
        ASSERT_EQ(got.size(), c.points) << c.name;
        if (c.points == 1) {
            EXPECT_NEAR(got[0].angle, c.deg, 1e-3) << c.name;
            EXPECT_NEAR(got[0].x, 0, 1e-12) << c.name;
            EXPECT_NEAR(got[0].y, 1, 1e-12) << c.name;
        }
    }
    // The same shape in lines keeps the point.
    const auto lines = scan([](Drawing& d) { addline(d, 0, 0, 0, 1); addline(d, 0, 1, 0.0015, 0); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_LT(lines[0].angle, 0.1);
}

TEST(CornerScan, ArcEndTouchIsStrictDistance)
{
    // The arc starts exactly at (0, 0) heading +y; the line leaves along +x.
    struct Case {
        const char* name;
        double x, y;
        std::size_t points;
    };
    for (const Case& c : std::vector<Case>{{"0.0009 along x", 0.0009, 0, 1},
                                           {"0.001 along x", 0.001, 0, 0},
                                           {"0.0009 along y", 0, 0.0009, 1},
                                           {"0.001 along y", 0, 0.001, 0}}) {
        const auto got = scan([&](Drawing& d) {
            addarc(d, -1, 0, 1, 0, 90);
            addline(d, c.x, c.y, c.x + 1, c.y);
        });
        ASSERT_EQ(got.size(), c.points) << c.name;
        if (c.points == 1) {
            EXPECT_EQ(got[0].x, 0) << c.name;
            EXPECT_EQ(got[0].y, 0) << c.name;
            EXPECT_NEAR(got[0].angle, 90, 1e-3) << c.name;
        }
    }
}

TEST(CornerScan, ArcArcFirstTouchingPartnerOnly)
{
    // Arc 0 ends at (0, 0) heading +y. Arcs 1 and 2 both start there, each
    // square to arc 0; only arc 1 is paired with arc 0's end. The starts of
    // arcs 1 and 2 run on straight through each other: no point.
    const auto two = scan([](Drawing& d) {
        addarc(d, -1, 0, 1, 270, 0);
        addarc(d, 0, 1, 1, 270, 0);
        addarc(d, 0, -1, 1, 90, 150);
    });
    ASSERT_EQ(two.size(), 1u);
    EXPECT_NEAR(two[0].angle, 90, 1e-3);

    // A first partner that continues arc 0 smoothly ends the search too, so
    // the square arc 2 is never paired with arc 0's end; it is found once, at
    // the starts of arcs 1 and 2.
    const auto smooth = scan([](Drawing& d) {
        addarc(d, -1, 0, 1, 270, 0);
        addarc(d, -1, 0, 1, 0, 45);
        addarc(d, 0, 1, 1, 270, 0);
    });
    ASSERT_EQ(smooth.size(), 1u);
    EXPECT_NEAR(smooth[0].angle, 90, 1e-3);

    // Partners of another contour are passed over before the touch test.
    const auto other = scan([](Drawing& d) {
        addarc(d, -1, 0, 1, 270, 0);
        addarc(d, -1, 0, 1, 0, 45);
        addarc(d, 0, 1, 1, 270, 0);
        d.arccontour[1] = 5;
    });
    EXPECT_EQ(other.size(), 1u);
}

TEST(CornerScan, ScansRunArcLineThenLineLineThenArcArc)
{
    const auto got = scan([](Drawing& d) {
        // arc/arc corner at (0, 1) of angle 90
        arcspike(d, 90);
        // line/line corner of 45 at (10, 0)
        addline(d, 9, 0, 10, 0);
        addline(d, 10, 0, 11, 1);
        // arc/line corner of 90 at (20, 0): arc from (20, 0) heading +x
        addarc(d, 20, 1, 1, 270, 0);
        addline(d, 20, -1, 20, 0);
    });
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NEAR(got[0].x, 20, 1e-12);
    EXPECT_NEAR(got[1].x, 10, 1e-12);
    EXPECT_NEAR(got[2].x, 0, 1e-12);
    EXPECT_NEAR(got[1].angle, 135, 1e-9);
}

TEST(CornerScan, ProgressTextsAndPolls)
{
    Drawing d;
    RecordingPort port;
    d.ui = &port;
    d.progressform = formmain;
    // 601 lines that touch nothing: the line/line scan polls at 0, 100, ...
    // 600 in each of its four passes; the arc scans have no first elements.
    for (int i = 0; i < 601; ++i) addline(d, i * 10.0, 0, i * 10.0 + 1, 1);
    scancorners(d);
    EXPECT_EQ(port.eventcount, 4 * 7);
    const std::string l8 = "Scanne Linie <> Linie........", l4 = "Scanne Linie <> Linie....";
    std::vector<std::string> want;
    for (int pass = 0; pass < 4; ++pass)
        for (const auto& t : {l8, l8, l4, l8, l8}) want.push_back(t);  // 0, 200, 300, 400, 600
    EXPECT_EQ(port.textsof(formmain, "Label20"), want);
}

TEST(CornerScan, ArcScanTexts)
{
    Drawing d;
    RecordingPort port;
    d.ui = &port;
    d.progressform = formmain;
    addarc(d, 0, 0, 1, 0, 90);
    addline(d, 5, 5, 6, 6);
    scancorners(d);
    const auto texts = port.textsof(formmain, "Label20");
    ASSERT_EQ(texts.size(), 12u);
    EXPECT_EQ(texts[0], "Scanne Bogen <> Linie........");
    EXPECT_EQ(texts[4], "Scanne Linie <> Linie........");
    EXPECT_EQ(texts[8], "Scanne Bogen <> Bogen........");
}

TEST(CornerScan, CancelDuringArcLineScanSkipsTheOtherScans)
{
    Drawing d;
    RecordingPort port;
    d.ui = &port;
    d.progressform = formmain;
    // Pass 1 of the arc/line scan finds a corner before the stop.
    addarc(d, 0, 1, 1, 270, 0);
    addline(d, 0, 0, 0, -1);
    addline(d, 5, 0, 6, 0);
    addline(d, 6, 0, 6, 1);
    // Events: 1 at pass 1, 2 at pass 2 of eck2.
    port.onevents = [&] {
        if (port.eventcount == 2) d.cancelflag = 1;
    };
    scancorners(d);
    EXPECT_EQ(port.eventcount, 2);
    EXPECT_EQ(d.ptcount, 0);
    for (const auto& t : port.textsof(formmain, "Label20"))
        EXPECT_EQ(t.find("Linie <> Linie"), std::string::npos) << "the line/line scan ran";
}

TEST(CornerScan, EachScanEmptiesTheListWhenStopped)
{
    for (void (*fn)(Drawing&) : {eck1, eck2, eck3}) {
        Drawing d;
        RecordingPort port;
        d.ui = &port;
        addarc(d, 0, 0, 1, 0, 90);
        addline(d, 0, 0, 1, 0);
        d.ptcount = 5;
        d.progressform = formmain;
        port.onevents = [&] { d.cancelflag = 1; };
        fn(d);
        EXPECT_EQ(d.ptcount, 0);
        EXPECT_EQ(port.eventcount, 1);
    }
}

TEST(CornerScan, NoPollsOutsideTheMainWindow)
{
    Drawing d;
    RecordingPort port;
    d.ui = &port;
    addline(d, 0, 0, 1, 0);
    addline(d, 1, 0, 1, 1);
    d.cancelflag = 1;
    eck3(d);
    EXPECT_EQ(port.eventcount, 0);
    EXPECT_EQ(d.ptcount, 1) << "without progressform 16 nothing polls, so nothing stops";
}

TEST(CornerScan, FullListKeepsTheLastSlotFreeAndEndsEachScan)
{
    Drawing d;
    // Two right angles of lines, one of arc and line, one of two arcs.
    addline(d, 0, 0, 1, 0);
    addline(d, 1, 0, 1, 1);
    addline(d, 10, 0, 11, 0);
    addline(d, 11, 0, 11, 1);
    addarc(d, 20, 1, 1, 270, 0);
    addline(d, 20, -1, 20, 0);
    addarc(d, 30, 0, 1, 0, 90);
    addarc(d, 29, 1, 1, 0, 90);
    d.ptcount = maxpoints - 1;
    eck3(d);
    EXPECT_EQ(d.ptcount, maxpoints);
    EXPECT_EQ(d.ptx[maxpoints - 1], 1) << "the first corner is kept in the last counted slot";
    EXPECT_NEAR(d.ptangle[maxpoints - 1], 90, 1e-9);
    eck2(d);
    eck1(d);
    EXPECT_EQ(d.ptcount, maxpoints);
    EXPECT_EQ(d.ptx[maxpoints - 1], 1) << "a full list keeps nothing more";
}

TEST(CornerScan, LeavesTheStoreUnchanged)
{
    Drawing d;
    RecordingPort port;
    d.ui = &port;
    addarc(d, 0, 1, 1, 270, 0);
    addline(d, 0, -1, 0, 0);
    scancorners(d);
    EXPECT_EQ(d.linecount, 1);
    EXPECT_EQ(d.arccount, 1);
    EXPECT_EQ(d.arca1[0], 270);
    EXPECT_EQ(d.arca2[0], 0);
    EXPECT_EQ(d.liney1[0], -1);
}

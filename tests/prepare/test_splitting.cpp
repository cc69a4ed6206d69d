// Junction analysis: elements cut at the end points of other elements.
#include "prepare/junctions.h"

#include "fakeport.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace trellane;
using fixture::addarc;
using fixture::addline;
using fixture::RecordingPort;

namespace {

// The drawing stores arc angles in degrees while std::cos and std::sin take radians, so test
// points on a circle are built with this factor.
constexpr double deg = 3.14159265358979323846 / 180;

// Compares the coordinates exactly, without a tolerance. That works because a cut copies the
// cutting point into both pieces and leaves the outer ends untouched; a routine that recomputed an
// end would fail here by a rounding error.
void expectline(const Drawing& d, int32_t i, double x1, double y1, double x2, double y2,
                const char* what = "")
{
    EXPECT_EQ(d.linex1[i], x1) << what << " line " << i;
    EXPECT_EQ(d.liney1[i], y1) << what << " line " << i;
    EXPECT_EQ(d.linex2[i], x2) << what << " line " << i;
    EXPECT_EQ(d.liney2[i], y2) << what << " line " << i;
}

TEST(Schnittanalyse, TJointCutsTheThroughLine)
{
    Drawing d;
    addline(d, 0, 0, 10, 0);
    addline(d, 5, 0, 5, 5);
    d.linecontour[0] = 7;
    d.linecontour[1] = 8;
    // Preset to a value other than 0, so that the check below proves the analysis writes the flag
    // itself.
    int16_t limitflag = 9;
    schnittanalyse(d, limitflag);
    EXPECT_EQ(limitflag, 0);
    ASSERT_EQ(d.linecount, 3);
    expectline(d, 0, 0, 0, 5, 0);
    expectline(d, 1, 5, 0, 5, 5);
    expectline(d, 2, 5, 0, 10, 0);
    EXPECT_EQ(d.linecontour[2], 7);
    EXPECT_EQ(d.elemorder[2], 2);
}

// splitat with P against line 0 from (0, 0) to (10, 0); the splitter is a
// line elsewhere (index 1).
struct PointCase {
    const char* name;
    double px, py;
    bool cut;
};

// Two tolerances of 0.001 act in different directions. Across the line, a point cuts only when
// strictly closer than 0.001: 0.000999 cuts, 0.001 does not. Along the line, a point must be
// farther than that from both ends: 0.0009 from the start leaves the line whole, 0.0011 cuts off a
// piece of that length.
TEST(Splitat, WhereAnEndPointCutsALine)
{
    const std::vector<PointCase> cases = {
        {"middle", 5, 0, true},
        {"0.0005 beside the line", 5, 0.0005, true},
        {"0.000999 beside", 5, 0.000999, true},
        {"0.001 beside", 5, 0.001, false},
        {"0.0011 beside", 5, 0.0011, false},
        {"0.0009 from the start", 0.0009, 0, false},
        {"0.0011 from the start", 0.0011, 0, true},
        {"closer than 0.0001 to the end", 9.99995, 0.00005, false},
        {"0.0009 from the end", 9.9991, 0, false},
        {"0.0005 beyond the end", 10.0005, 0, false},
        {"outside the box", 10.5, 0, false},
        {"0.0005 before the start", -0.0005, 0, false},
    };
    for (const auto& c : cases) {
        Drawing d;
        addline(d, 0, 0, 10, 0);
        addline(d, 50, 50, 60, 50);
        // Starts at 1 so that the cases without a cut also show that splitat clears the flag.
        int16_t flag = 1;
        splitat(d, c.px, c.py, 1, 1, flag);
        EXPECT_EQ(flag, 0) << c.name;
        if (c.cut) {
            ASSERT_EQ(d.linecount, 3) << c.name;
            // The new ends are P itself, not its foot on the line.
            expectline(d, 0, 0, 0, c.px, c.py, c.name);
            expectline(d, 2, c.px, c.py, 10, 0, c.name);
        } else {
            EXPECT_EQ(d.linecount, 2) << c.name;
            expectline(d, 0, 0, 0, 10, 0, c.name);
        }
    }
}

TEST(Splitat, TheSplitterItselfIsNeverCutButItsKindMatters)
{
    Drawing d;
    addline(d, 0, 0, 10, 0);
    int16_t flag = 0;
    splitat(d, 5, 0, 0, 1, flag);
    EXPECT_EQ(d.linecount, 1);
    // The same index as an arc is another element: the line is cut.
    splitat(d, 5, 0, 0, 2, flag);
    EXPECT_EQ(d.linecount, 2);
}

// Only end points cut. The lines cross at (5, 5), which is an end of neither, so no junction is
// made there.
TEST(Schnittanalyse, CrossingLinesStayWhole)
{
    Drawing d;
    addline(d, 0, 0, 10, 10);
    addline(d, 0, 10, 10, 0);
    int16_t flag = 0;
    schnittanalyse(d, flag);
    EXPECT_EQ(d.linecount, 2);
    expectline(d, 0, 0, 0, 10, 10);
    expectline(d, 1, 0, 10, 10, 0);
}

TEST(Schnittanalyse, OneEndPointCutsTwoLines)
{
    Drawing d;
    addline(d, 0, 0, 10, 0);
    addline(d, 5, -5, 5, 5);
    addline(d, 5, 0, 8, 3);
    int16_t flag = 0;
    schnittanalyse(d, flag);
    ASSERT_EQ(d.linecount, 5);
    expectline(d, 0, 0, 0, 5, 0);
    expectline(d, 1, 5, -5, 5, 0);
    expectline(d, 2, 5, 0, 8, 3);
    expectline(d, 3, 5, 0, 10, 0);
    expectline(d, 4, 5, 0, 5, 5);
    for (int32_t p = 0; p < 5; ++p) EXPECT_EQ(d.elemorder[p], p);
}

TEST(Schnittanalyse, LaterEndPointsCutThePiecesOfEarlierSplits)
{
    Drawing d;
    addline(d, 0, 0, 10, 0);
    addline(d, 3, 0, 3, 5);
    addline(d, 7, 0, 7, 5);
    addarc(d, 20, 0, 1, 0, 180);
    addline(d, 20 + std::cos(60 * deg), std::sin(60 * deg), 25, 5);
    addline(d, 20 + std::cos(120 * deg), std::sin(120 * deg), 25, 6);
    int16_t flag = 0;
    schnittanalyse(d, flag);
    ASSERT_EQ(d.linecount, 7);
    expectline(d, 0, 0, 0, 3, 0);
    expectline(d, 5, 3, 0, 7, 0);
    expectline(d, 6, 7, 0, 10, 0);
    ASSERT_EQ(d.arccount, 3);
    const std::vector<std::pair<double, double>> spans = {{0, 60}, {60, 120}, {120, 180}};
    for (int k = 0; k < 3; ++k) {
        // Cut angles come from the coordinates of the point, so they match only up to rounding.
        EXPECT_NEAR(d.arca1[k], spans[k].first, 1e-9) << k;
        EXPECT_NEAR(d.arca2[k], spans[k].second, 1e-9) << k;
    }
}

// Tiny is judged per axis, not by length: the line with 0.009 on both axes is about 0.0127 long
// and still counts as tiny.
TEST(Schnittanalyse, TinyLineSplitsNothingButCanBeCut)
{
    {
        // Its start lies on the long line, but its ends are within 0.01.
        Drawing d;
        addline(d, 0, 3, 10, 3);
        addline(d, 3, 3, 3.009, 3.009);
        int16_t flag = 0;
        schnittanalyse(d, flag);
        EXPECT_EQ(d.linecount, 2);
    }
    {
        // Ends 0.011 apart on one axis: no longer tiny, so its start cuts.
        Drawing d;
        addline(d, 0, 3, 10, 3);
        addline(d, 3, 3, 3.011, 3.009);
        int16_t flag = 0;
        schnittanalyse(d, flag);
        EXPECT_EQ(d.linecount, 3);
    }
    {
        Drawing d;
        addline(d, 3, 3, 3.008, 3);
        addline(d, 3.004, 3, 3.004, 5);
        int16_t flag = 0;
        schnittanalyse(d, flag);
        ASSERT_EQ(d.linecount, 3);
        expectline(d, 0, 3, 3, 3.004, 3);
        expectline(d, 2, 3.004, 3, 3.008, 3);
    }
}

// Arc 0 with centre (0, 0), radius 1, from a1 to a2 degrees, and a line that
// ends on its circle at the angle t (degrees) and radius rp.
struct ArcCase {
    const char* name;
    double a1, a2, t, rp;
    bool cut;
};

// A span whose end angle is smaller than its start passes through 0: 300 to 60 contains 330 and 30
// but not 200. Equal angles mean a full circle, which stays whole although the point lies on it.
TEST(Splitat, ArcsAreCutStrictlyInsideTheirSpan)
{
    const std::vector<ArcCase> cases = {
        {"middle", 0, 90, 45, 1, true},
        {"0.0009 outside the circle", 0, 90, 45, 1.0009, true},
        {"0.0011 outside the circle", 0, 90, 45, 1.0011, false},
        {"0.0009 inside the circle", 0, 90, 45, 0.9991, true},
        {"beyond the span", 0, 90, 120, 1, false},
        {"arc across 0, cut before 0", 300, 60, 330, 1, true},
        {"arc across 0, cut after 0", 300, 60, 30, 1, true},
        {"arc across 0, outside", 300, 60, 200, 1, false},
        {"full circle", 40, 40, 200, 1, false},
    };
    for (const auto& c : cases) {
        Drawing d;
        addarc(d, 0, 0, 1, c.a1, c.a2);
        d.arccontour[0] = 4;
        const double px = c.rp * std::cos(c.t * deg), py = c.rp * std::sin(c.t * deg);
        addline(d, px, py, 5, 5);
        int16_t flag = 0;
        splitat(d, px, py, 0, 1, flag);
        if (!c.cut) {
            EXPECT_EQ(d.arccount, 1) << c.name;
            EXPECT_EQ(d.arca2[0], c.a2) << c.name;
            continue;
        }
        ASSERT_EQ(d.arccount, 2) << c.name;
        // The first piece keeps its start angle untouched, hence the exact comparison; the angles
        // at the cut are computed from the point.
        EXPECT_EQ(d.arca1[0], c.a1) << c.name;
        EXPECT_NEAR(d.arca2[0], c.t, 1e-9) << c.name;
        EXPECT_NEAR(d.arca1[1], c.t, 1e-9) << c.name;
        EXPECT_NEAR(d.arca2[1], c.a2, 1e-9) << c.name;
        EXPECT_EQ(d.arccx[1], 0) << c.name;
        EXPECT_EQ(d.arcr[1], 1) << c.name;
        EXPECT_EQ(d.arccontour[1], 4) << c.name;
        // The order list holds arcs as arcref plus their index. Arc 0 and the line take places 0
        // and 1, so the new arc 1 stands at place 2.
        EXPECT_EQ(d.elemorder[2], arcref + 1) << c.name;
    }
}

// Arc 1 also ends at (1, 0), the start of arc 0, but ends that meet cut nothing, so only the joint
// at 90 degrees adds an arc.
TEST(Schnittanalyse, ArcEndCutsAnotherArcAndAFullCircleNeverCuts)
{
    {
        Drawing d;
        addarc(d, 0, 0, 1, 0, 180);
        addarc(d, 1, 1, 1, 180, 270);  // starts at (0, 1), on arc 0
        int16_t flag = 0;
        schnittanalyse(d, flag);
        ASSERT_EQ(d.arccount, 3);
        EXPECT_NEAR(d.arca2[0], 90, 1e-9);
        EXPECT_NEAR(d.arca1[2], 90, 1e-9);
        EXPECT_NEAR(d.arca2[2], 180, 1e-9);
    }
    {
        // A full circle whose start (1, 0) lies on a line.
        Drawing d;
        addline(d, 1, -5, 1, 5);
        addarc(d, 0, 0, 1, 0, 0);
        addline(d, 0, 1, 0, 4);  // ends on the circle
        int16_t flag = 0;
        schnittanalyse(d, flag);
        EXPECT_EQ(d.linecount, 2);
        EXPECT_EQ(d.arccount, 1);
    }
}

TEST(Schnittanalyse, StoreFullOfLines)
{
    Drawing d;
    addline(d, 0, 0, 10, 0);
    addline(d, 5, 0, 5, 5);
    // Fills the store to its limit with identical lines. They meet only at their ends, so the
    // joint at (5, 0) is the only cut wanted.
    for (int32_t k = 2; k < maxlines; ++k) addline(d, 100, 100, 101, 100);
    RecordingPort port;
    d.ui = &port;
    int16_t flag = 0;
    schnittanalyse(d, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(d.linecount, maxlines);
    // The line must still be whole: shortening it before finding room for the second piece would
    // lose the half from 5 to 10.
    expectline(d, 0, 0, 0, 10, 0);
    ASSERT_EQ(port.calls.size(), 1u);
    EXPECT_EQ(port.calls[0].kind, "message");
    EXPECT_EQ(port.calls[0].text, "Zu viele Linien !");
    // For a message, the recorder keeps the title in control and the icon in form.
    EXPECT_EQ(port.calls[0].control, "Error");
    EXPECT_EQ(port.calls[0].form, static_cast<int>(Icon::critical));
}

TEST(Schnittanalyse, StoreFullOfArcs)
{
    Drawing d;
    addline(d, std::cos(45 * deg), std::sin(45 * deg), 5, 5);
    addarc(d, 0, 0, 1, 0, 90);
    for (int32_t k = 1; k < maxarcs; ++k) addarc(d, 100, 100, 1, 0, 90);
    RecordingPort port;
    d.ui = &port;
    int16_t flag = 0;
    schnittanalyse(d, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(d.arccount, maxarcs);
    EXPECT_EQ(d.arca2[0], 90);
    EXPECT_EQ(port.messages(), std::vector<std::string>{"Zu viele Bögen !"});
    // Below the limit the same joint is cut, and the flag is cleared again.
    d.arccount = 1;
    splitat(d, d.linex1[0], d.liney1[0], 0, 1, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(d.arccount, 2);
}

// 250 lines and 150 arcs, none touching another.
void scattered(Drawing& d)
{
    for (int k = 0; k < 250; ++k) addline(d, 10.0 * k, 0, 10.0 * k + 1, 0);
    for (int k = 0; k < 150; ++k) addarc(d, 10.0 * k, 50, 1, 0, 90);
}

// The first number, 250, equals the line count and appears before the scan. Then every hundredth
// element reports: lines at 0, 100 and 200, arcs at 250 and 350, because arcs count on after the
// lines. Each number goes with one event, six in all.
TEST(Schnittanalyse, DialogProgress)
{
    for (const int16_t form : {formconvert, formsmooth}) {
        Drawing d;
        scattered(d);
        RecordingPort port;
        d.ui = &port;
        d.progressform = form;
        int16_t flag = 0;
        schnittanalyse(d, flag);
        EXPECT_EQ(port.textsof(form, "Label3"), std::vector<std::string>{"Schnittpunkt Analyse"});
        EXPECT_EQ(port.textsof(form, "Label4"), std::vector<std::string>{"Element:"});
        EXPECT_EQ(port.textsof(form, "Label5"),
                  (std::vector<std::string>{" 250", " 0", " 100", " 200", " 250", " 350"}));
        EXPECT_EQ(port.eventcount, 6);
    }
}

TEST(Schnittanalyse, CancelPoints)
{
    struct Row {
        const char* name;
        int16_t form;
        int cancelat;    // the event that sets cancelflag (0: set before)
        int32_t lines;   // line count afterwards
        int events;
    };
    // T-joints at lines 0/1 and 150/151 of 250 lines.
    const std::vector<Row> rows = {
        {"correction: cancel at i = 100", formcorrect, 2, 251, 2},
        {"correction: runs through", formcorrect, 99, 252, 5},
        {"conversion: cancel at the entry", formconvert, 1, 250, 1},
        {"conversion: cancel at i = 0", formconvert, 2, 250, 2},
        {"conversion: cancel at i = 100", formconvert, 3, 251, 3},
        {"no form: cancel already set", 0, 0, 250, 0},
    };
    for (const auto& r : rows) {
        Drawing d;
        scattered(d);
        d.linex1[0] = 0; d.liney1[0] = 0; d.linex2[0] = 10; d.liney2[0] = 0;
        d.linex1[1] = 5; d.liney1[1] = 0; d.linex2[1] = 5; d.liney2[1] = 5;
        d.linex1[150] = 1000; d.liney1[150] = 20; d.linex2[150] = 1010; d.liney2[150] = 20;
        d.linex1[151] = 1005; d.liney1[151] = 20; d.linex2[151] = 1005; d.liney2[151] = 25;
        RecordingPort port;
        int seen = 0;
        port.onevents = [&] {
            if (++seen == r.cancelat) d.cancelflag = 1;
        };
        d.ui = &port;
        d.progressform = r.form;
        // The counter is already 1 at the first event, so a cancelat of 0 can't match there and
        // the flag has to be set beforehand.
        d.cancelflag = r.cancelat == 0 ? 1 : 0;
        int16_t flag = 5;
        schnittanalyse(d, flag);
        EXPECT_EQ(d.linecount, r.lines) << r.name;
        EXPECT_EQ(port.eventcount, r.events) << r.name;
        // A cancel is not a full store: the limit flag ends at 0 either way.
        EXPECT_EQ(flag, 0) << r.name;
    }
}

}  // namespace

TEST(Schnittanalyse, AnArcOfHugeRadiusIsCutOnceAtEachPoint)
{
    // On a radius of 5e9 the degree and radian factors disagree by more than
    // the end test's 0.001: the piece that begins at P must not be cut at P
    // again (it once filled the store up to "Zu viele Bögen !").
    for (const double r : {5e9, 1e10}) {
        SCOPED_TRACE(r);
        Drawing d;
        RecordingPort port;
        d.ui = &port;
        // The top of the arc is (0, 0), at 90 degrees. Each half spans 0.01 degrees, about 870,000
        // units at radius 5e9, so the cut is far from both original ends.
        addarc(d, 0, -r, r, 89.99, 90.01);
        addline(d, 0, 0, 0, 50);  // ends on the arc at its top
        int16_t limitflag = 0;
        schnittanalyse(d, limitflag);
        EXPECT_EQ(limitflag, 0);
        EXPECT_TRUE(port.messages().empty());
        EXPECT_EQ(d.arccount, 2);
        EXPECT_EQ(d.linecount, 1);
    }
}

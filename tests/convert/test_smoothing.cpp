// The smoothing run: the checks of T and TL, the text box and scroll bar
// rules, the line/line option, the roll-back after a cancel at any point and
// after a failure inside a step.
#include "convert/smooth2.h"

#include "fakeport.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using namespace trellane;
using trellane::fixture::RecordingPort;

namespace {

// A closed contour: a square with a right-angle corner between lines, and an
// open one of two arcs meeting at a corner of 40 degrees.
void drawing(Drawing& d)
{
    fixture::addline(d, 0, 0, 20, 0);
    fixture::addline(d, 20, 0, 20, 20);
    fixture::addline(d, 20, 20, 0, 20);
    fixture::addline(d, 0, 20, 0, 0);
    const double pi = 3.14159265358979;
    fixture::addarc(d, 50, 0, 10, 0, 40);
    const double ex = 50 + 10 * std::cos(40 * pi / 180), ey = 10 * std::sin(40 * pi / 180);
    const double dir = (40 + 90 + 40) * pi / 180;
    fixture::addarc(d, ex - 6 * std::sin(dir), ey + 6 * std::cos(dir), 6, 80, 130);
    d.corrdone = 1;
}

std::vector<double> values(const Drawing& d)
{
    std::vector<double> v{static_cast<double>(d.linecount), static_cast<double>(d.arccount)};
    for (int32_t i = 0; i < d.linecount; ++i) {
        for (double x : {d.linex1[i], d.liney1[i], d.linex2[i], d.liney2[i]}) v.push_back(x);
    }
    for (int32_t i = 0; i < d.arccount; ++i) {
        for (double x : {d.arccx[i], d.arccy[i], d.arcr[i], d.arca1[i], d.arca2[i]}) v.push_back(x);
    }
    return v;
}

// True when elemorder lists every element exactly once.
bool orderconsistent(const Drawing& d)
{
    std::vector<int> seen(static_cast<std::size_t>(d.linecount + d.arccount), 0);
    for (int32_t p = 0; p < d.linecount + d.arccount; ++p) {
        const int32_t e = d.elemorder[p];
        const int32_t k = e >= arcref ? d.linecount + e - arcref : e;
        if (k < 0 || k >= d.linecount + d.arccount || seen[static_cast<std::size_t>(k)]++) {
            return false;
        }
    }
    return true;
}

// The number of event points of a whole run on the test drawing.
int eventpoints()
{
    Drawing d;
    RecordingPort port;
    d.ui = &port;
    drawing(d);
    smoothingstart(d, "0.1", true, "0.15");
    runsmoothing(d, true);
    return port.eventcount;
}

}  // namespace

TEST(Smoothingstart, ToleranceBoundsAreAcceptedAndValuesOutsideRefused)
{
    const struct {
        const char* name;
        const char* t;
        bool ticked;
        const char* tl;
        bool ok;
        const char* message;
    } cases[] = {
        {"T 0.01", "0.01", false, "0.15", true, nullptr},
        {"T 2", "2", false, "0.15", true, nullptr},
        {"T 0.009", "0.009", false, "0.15", false, "T außerhalb Wertbereich (0.01 bis 2)"},
        {"T 2.001", "2.001", false, "0.15", false, "T außerhalb Wertbereich (0.01 bis 2)"},
        {"T no number", "abc", false, "0.15", false, "T außerhalb Wertbereich (0.01 bis 2)"},
        {"TL 0.1 ticked", "0.1", true, "0.1", true, nullptr},
        {"TL 2 ticked", "0.1", true, "2", true, nullptr},
        {"TL 0.099 ticked", "0.1", true, "0.099", false, "T außerhalb Wertbereich (0.1 bis 2)"},
        {"TL 2.001 ticked", "0.1", true, "2.001", false, "T außerhalb Wertbereich (0.1 bis 2)"},
        {"TL no number ticked", "0.1", true, "x", false, "T außerhalb Wertbereich (0.1 bis 2)"},
        {"any TL unticked", "0.1", false, "x", true, nullptr},
        {"TL 5 unticked", "0.1", false, "5", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        RecordingPort port;
        d.ui = &port;
        d.minradius = 3;
        EXPECT_EQ(smoothingstart(d, c.t, c.ticked, c.tl), c.ok);
        EXPECT_EQ(d.minradius, 0.15);
        EXPECT_EQ(d.smootht, leadnum(c.t));  // also a refused value stays
        if (c.message) {
            ASSERT_EQ(port.messages().size(), 1u);
            EXPECT_EQ(port.messages()[0], c.message);
            EXPECT_EQ(port.calls.back().control, "Abbruch");
            EXPECT_EQ(port.calls.back().form, static_cast<int>(Icon::critical));
        } else {
            EXPECT_TRUE(port.messages().empty());
            EXPECT_EQ(d.smootht2, d.smootht);
            EXPECT_EQ(d.smoothtl, leadnum(c.tl));
            EXPECT_EQ(d.tloption, c.ticked ? 1 : 0);
        }
    }
}

TEST(Smoothingstart, RefusedTLKeepsTheValuesReadBeforeIt)
{
    Drawing d;
    d.setting5 = 4;
    EXPECT_FALSE(smoothingstart(d, "0.3", true, "3"));
    EXPECT_EQ(d.smootht, 0.3);
    EXPECT_EQ(d.smootht2, 0.3);
    EXPECT_EQ(d.smoothtl, 3);
    EXPECT_EQ(d.tloption, 1);
    EXPECT_EQ(d.setting5, 0);
}

TEST(Tolerancefields, TextAndScrollBarRewriteEachOther)
{
    EXPECT_EQ(scrolltext(37), " .37");
    EXPECT_EQ(scrolltext(10), " .1");
    EXPECT_EQ(scrolltext(200), " 2");
    const struct {
        const char* name;
        const char* text;
        double lo;
        bool ok;
        int value;
    } cases[] = {
        {"0.456 rounds to 46", "0.456", 0.01, true, 46},
        {"half rounds to even, down", "0.125", 0.01, true, 12},
        {"half rounds to even, up", "0.375", 0.01, true, 38},
        {"lowest T", "0.01", 0.01, true, 1},
        {"highest", "2", 0.1, true, 200},
        {"above the range", "2.001", 0.01, false, -1},
        {"below TL's range", "0.09", 0.1, false, -1},
        {"no number", "abc", 0.01, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int value = -1;
        EXPECT_EQ(tolscroll(c.text, c.lo, 2, value), c.ok);
        EXPECT_EQ(value, c.value);
    }
    // Typing 0.456 and leaving the box: the scroll bar's 46 rewrites the box.
    int value = 0;
    ASSERT_TRUE(tolscroll("0.456", 0.01, 2, value));
    EXPECT_EQ(scrolltext(value), " .46");
}

TEST(Runsmoothing, CompletesAndRoundsTheCornersWithOrderRebuilt)
{
    const struct {
        const char* name;
        bool withtl;
        int32_t linefillets;  // fillets between lines
    } cases[] = {{"without TL", false, 0}, {"with TL", true, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        RecordingPort port;
        d.ui = &port;
        drawing(d);
        ASSERT_TRUE(smoothingstart(d, "0.1", c.withtl, "0.15"));
        d.junctcount = 3;
        EXPECT_EQ(runsmoothing(d, c.withtl), SmoothResult::done);
        EXPECT_EQ(d.progressform, formsmooth);
        EXPECT_EQ(d.junctcount, 0);
        EXPECT_EQ(d.cancelflag, 0);
        EXPECT_TRUE(d.undoenabled);
        EXPECT_TRUE(orderconsistent(d));
        // The arc corner got its fillet; the square's four corners only with TL.
        EXPECT_EQ(d.arccount, 3 + c.linefillets);
        EXPECT_EQ(d.linecount, 4);
        EXPECT_EQ(d.smoothtol, c.withtl ? 0.15 : 0.1);
        EXPECT_FALSE(port.textsof(formsmooth, "Label4").empty());
    }
}

TEST(Runsmoothing, CancelAtAnyPointGivesBackTheUndoCopy)
{
    // Count the event points of a whole run, then cancel at each in turn. The
    // last one lies in the chaining that ends a completed run, after the last
    // cancel test, so it is left out.
    const int points = eventpoints();
    ASSERT_GT(points, 5);
    for (int at = 1; at < points; ++at) {
        SCOPED_TRACE("cancel at event " + std::to_string(at));
        Drawing d;
        RecordingPort port;
        d.ui = &port;
        drawing(d);
        const std::vector<double> before = values(d);
        ASSERT_TRUE(smoothingstart(d, "0.1", true, "0.15"));
        port.onevents = [&] {
            if (port.eventcount == at) d.cancelflag = 1;
        };
        EXPECT_EQ(runsmoothing(d, true), SmoothResult::cancelled);
        EXPECT_EQ(values(d), before);
        EXPECT_FALSE(d.undoenabled);
        EXPECT_EQ(d.cancelflag, 0);
        EXPECT_EQ(d.junctcount, 0);
        EXPECT_EQ(port.text(formmain, "wert1"), " 4");
        EXPECT_EQ(port.text(formmain, "wert2"), " 2");
        EXPECT_GT(port.paintcount, 0);
        EXPECT_TRUE(port.messages().empty());
        // The tolerances entered stay.
        EXPECT_EQ(d.smoothtl, 0.15);
    }
}

TEST(Runsmoothing, FailureInsideAStepRestoresAndTellsTheUser)
{
    Drawing d;
    RecordingPort port;
    d.ui = &port;
    drawing(d);
    const std::vector<double> before = values(d);
    ASSERT_TRUE(smoothingstart(d, "0.1", true, "0.15"));
    bool thrown = false;
    // The last event point but one lies in the last clean-up step, when the
    // fillets have long been made.
    const int at = eventpoints() - 1;
    port.onevents = [&] {
        if (!thrown && port.eventcount == at) {
            EXPECT_NE(values(d), before);
            thrown = true;
            throw std::runtime_error("slot index out of range");
        }
    };
    EXPECT_EQ(runsmoothing(d, true), SmoothResult::failed);
    EXPECT_TRUE(thrown);
    EXPECT_EQ(values(d), before);
    EXPECT_EQ(d.cancelflag, 0);
    ASSERT_EQ(port.messages().size(), 1u);
    EXPECT_NE(port.messages()[0].find("slot index out of range"), std::string::npos);
    EXPECT_EQ(port.calls.back().kind, "message");
    EXPECT_EQ(port.calls.back().form, static_cast<int>(Icon::critical));
}

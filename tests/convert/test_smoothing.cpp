// The smoothing run: the checks of T and TL, the line/line option, the
// roll-back after a cancel at any point and after a failure inside a step,
// and hostile store contents.
#include "convert/smooth2.h"

#include "fakeport.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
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
    smoothingtols(d, 0.1, true, 0.15);
    runsmoothing(d, true);
    return port.eventcount;
}

// Hostile stores: values that are no numbers, and elements of any size.
constexpr double pi = 3.14159265358979;
constexpr double nonum = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// A line/arc joint, an arc/arc corner and a line/line corner, all with small
// or moderate kinks, scaled by s about (x, y).
void joints(Drawing& d, double x, double y, double s)
{
    fixture::addarc(d, x, y, 10 * s, 0, 60);
    const double e = 60 * pi / 180;
    const double ex = x + 10 * s * std::cos(e), ey = y + 10 * s * std::sin(e);
    fixture::addline(d, ex, ey, ex + 5 * s * std::cos(e + pi / 2 + 0.2), ey + 5 * s * std::sin(e + pi / 2 + 0.2));
    fixture::addarc(d, x + 30 * s, y, 10 * s, 90, 180);
    fixture::addarc(d, x + 30 * s, y + 10 * s + 10 * s, 10 * s, 200, 270);
    fixture::addline(d, x + 60 * s, y, x + 70 * s, y);
    fixture::addline(d, x + 70 * s, y, x + 70 * s, y + 10 * s);
}

int nonfinite(const Drawing& d)
{
    int n = 0;
    for (int32_t i = 0; i < d.linecount; ++i) {
        n += !(std::isfinite(d.linex1[i]) && std::isfinite(d.liney1[i]) &&
               std::isfinite(d.linex2[i]) && std::isfinite(d.liney2[i]));
    }
    for (int32_t i = 0; i < d.arccount; ++i) {
        n += !(std::isfinite(d.arccx[i]) && std::isfinite(d.arccy[i]) && std::isfinite(d.arcr[i]) &&
               std::isfinite(d.arca1[i]) && std::isfinite(d.arca2[i]));
    }
    return n;
}

}  // namespace

TEST(Smoothingtols, AValueThatIsNoNumberIsRefused)
{
    const struct {
        const char* name;
        double t;
        bool ticked;
        double tl;
        const char* message;
    } cases[] = {
        {"T no number", nonum, false, 0.15, "T außerhalb Wertbereich (0.01 bis 2)"},
        {"TL no number ticked", 0.1, true, nonum, "T außerhalb Wertbereich (0.1 bis 2)"},
        {"TL no number unticked", 0.1, false, nonum, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        RecordingPort port;
        d.ui = &port;
        EXPECT_EQ(smoothingtols(d, c.t, c.ticked, c.tl), c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(port.messages().size(), 1u);
            EXPECT_EQ(port.messages()[0], c.message);
        } else {
            EXPECT_TRUE(port.messages().empty());
        }
    }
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
        ASSERT_TRUE(smoothingtols(d, 0.1, c.withtl, 0.15));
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
        ASSERT_TRUE(smoothingtols(d, 0.1, true, 0.15));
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
    ASSERT_TRUE(smoothingtols(d, 0.1, true, 0.15));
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

// Every smoothing step and the run end on any store content (huge radii and
// coordinates, elements of length 0, everything in one point, values that
// are no numbers, a line of 4.3E+09 mm), keep the store within its limits
// and write no value that is not a number.
TEST(SmoothingStores, EveryStepAndTheRunEndOnHostileStores)
{
    const struct {
        const char* name;
        std::function<void(Drawing&)> fill;
    } stores[] = {
        {"radius 1e10", [](Drawing& d) { joints(d, 0, 0, 1e9); }},
        {"coordinates 1e15", [](Drawing& d) { joints(d, 1e15, -1e15, 1); }},
        {"tiny elements near 1e15", [](Drawing& d) { joints(d, 1e15, 1e15, 1e-3); }},
        {"a line of 4.3e9 mm at an arc",
         [](Drawing& d) {
             fixture::addarc(d, 0, 0, 10, 0, 60);
             const double e = 60 * pi / 180;
             const double ex = 10 * std::cos(e), ey = 10 * std::sin(e);
             fixture::addline(d, ex, ey, ex + 4.3e9 * std::cos(e + pi / 2 + 0.1),
                     ey + 4.3e9 * std::sin(e + pi / 2 + 0.1));
             fixture::addline(d, ex + 4.3e9 * std::cos(e + pi / 2 + 0.1), ey + 4.3e9 * std::sin(e + pi / 2 + 0.1), 0, 0);
         }},
        {"elements of length 0",
         [](Drawing& d) {
             joints(d, 0, 0, 1);
             fixture::addline(d, 5, 8.66, 5, 8.66);
             fixture::addarc(d, 5, 8.66, 0, 0, 90);
             fixture::addarc(d, 30, 0, 10, 45, 45);
             fixture::addarc(d, 40, 0, 10, 0, 0);
         }},
        {"everything in one point",
         [](Drawing& d) {
             for (int k = 0; k < 4; ++k) fixture::addline(d, 7, 7, 7, 7);
             for (int k = 0; k < 3; ++k) fixture::addarc(d, 7, 7, 0, 30 * k, 30 * k + 10);
             fixture::addarc(d, 7, 7, 0, 0, 0);
         }},
        {"values that are no numbers",
         [](Drawing& d) {
             joints(d, 0, 0, 1);
             fixture::addline(d, nonum, 0, 1, 1);
             fixture::addline(d, 1, 1, inf, 1);
             fixture::addline(d, 8.66, 5, -inf, nonum);
             fixture::addarc(d, 0, 0, nonum, 0, 60);
             fixture::addarc(d, 0, 0, 10, inf, 60);
             fixture::addarc(d, 30, 0, inf, 90, 180);
             fixture::addarc(d, nonum, nonum, 10, nonum, nonum);
         }},
        {"angles far beyond a turn",
         [](Drawing& d) {
             joints(d, 0, 0, 1);
             fixture::addarc(d, 0, 0, 10, 1e300, 60);
             fixture::addarc(d, 0, 0, 10, -1e15, 1e15);
             fixture::addarc(d, 30, 0, 10, -720, 1e-300);
         }},
        {"a line across an arc of radius 5e9",
         [](Drawing& d) {
             fixture::addarc(d, 0, -5e9, 5e9, 89.9, 90.1);
             fixture::addline(d, 0, -10, 0, 10);
             fixture::addline(d, 0, 10, 10, 10);
         }},
    };
    const struct {
        const char* name;
        std::function<void(Drawing&)> run;
    } steps[] = {
        {"smoothlinearc", [](Drawing& d) { smoothlinearc(d); }},
        {"filletlinearc", [](Drawing& d) { filletlinearc(d); }},
        {"refitarcs", [](Drawing& d) { refitarcs(d); }},
        {"filletarcarc", [](Drawing& d) { filletarcarc(d); }},
        {"filletlineline", [](Drawing& d) { filletlineline(d); }},
        {"runsmoothing", [](Drawing& d) { EXPECT_EQ(runsmoothing(d, false), SmoothResult::done); }},
        {"runsmoothing with TL", [](Drawing& d) { EXPECT_EQ(runsmoothing(d, true), SmoothResult::done); }},
    };
    for (const auto& s : stores) {
        for (const auto& st : steps) {
            const bool isrun = std::string(st.name).rfind("runsmoothing", 0) == 0;
            const std::string what = std::string(s.name) + ", " + st.name;
            auto d = std::make_unique<Drawing>();
            s.fill(*d);
            d->smoothtol = d->smootht = d->smootht2 = 0.1;
            d->smoothtl = 0.15;
            d->corrdone = 1;
            const int before = nonfinite(*d);
            SCOPED_TRACE(what);
            st.run(*d);
            EXPECT_LE(d->linecount, maxlines);
            EXPECT_LE(d->arccount, maxarcs);
            EXPECT_LE(nonfinite(*d), before) << "a value that is no number was written";
            if (isrun) {
                EXPECT_TRUE(orderconsistent(*d));
                EXPECT_EQ(d->cancelflag, 0);
            }
        }
    }
}

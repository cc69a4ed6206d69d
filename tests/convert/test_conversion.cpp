// Lines to arcs: the segment-on-arc test, the arc fitting of one run, the
// conversion of every run of a drawing, the check of T and the whole run with
// its cancel and roll-back.
#include "convert/chain.h"
#include "convert/spans.h"
#include "geolib/deviation.h"
#include "geolib/geokern.h"
#include "prepare/junctions.h"

#include "fakeport.h"
#include "testutil.h"
#include "tolerancefixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

using namespace trellane;
using fixture::addarc;
using fixture::addline;

namespace {

constexpr double pi = 3.14159265358979;
constexpr double deg = 57.2957795130823;

// Vertices on the circle (cx, cy, r) at the given angles (radians), into ptx/pty.
void oncircle(Drawing& d, double cx, double cy, double r, const std::vector<double>& angles)
{
    for (std::size_t k = 0; k < angles.size(); ++k) {
        const auto i = static_cast<std::ptrdiff_t>(k);
        d.ptx[i] = cx + r * std::cos(angles[k]);
        d.pty[i] = cy + r * std::sin(angles[k]);
    }
}

int16_t segflag(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                double sa, double ea, double tol)
{
    int16_t flag = -1;
    segonarc(x1, y1, x2, y2, cx, cy, r, sa, ea, flag, tol);
    return flag;
}

// A polygon of n lines on a circle, stored head to tail.
void polygon(Drawing& d, double cx, double cy, double r, int n)
{
    for (int k = 0; k < n; ++k) {
        const double a = 2 * pi * k / n, b = 2 * pi * (k + 1) / n;
        addline(d, cx + r * std::cos(a), cy + r * std::sin(a), cx + r * std::cos(b),
                cy + r * std::sin(b));
    }
}

struct Snapshot {
    std::vector<double> v;
    int32_t lines = 0, arcs = 0;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const Drawing& d)
{
    Snapshot s;
    s.lines = d.linecount;
    s.arcs = d.arccount;
    for (int i = 0; i < d.linecount; ++i)
        for (double x : {d.linex1[i], d.liney1[i], d.linex2[i], d.liney2[i]}) s.v.push_back(x);
    for (int i = 0; i < d.arccount; ++i)
        for (double x : {d.arccx[i], d.arccy[i], d.arcr[i], d.arca1[i], d.arca2[i]})
            s.v.push_back(x);
    return s;
}

// The segments of the vertex list 0 .. n in ptx/pty.
std::vector<Span> runsegments(const Drawing& d, int n)
{
    std::vector<Span> out;
    for (int k = 0; k < n; ++k) out.push_back(Span::line(d.ptx[k], d.pty[k], d.ptx[k + 1], d.pty[k + 1]));
    return out;
}

// The largest deviation of any stored element from the segments.
double worstfrom(const Drawing& d, const std::vector<Span>& segments)
{
    double worst = 0;
    for (const Span& e : drawingspans(d)) worst = std::max(worst, deviation(e, segments, 1e-9));
    return worst;
}

// Every element once in the order.
bool ordercomplete(const Drawing& d)
{
    std::set<int32_t> seen;
    for (int p = 0; p < d.linecount + d.arccount; ++p) {
        const int32_t e = d.elemorder[p];
        if (e >= arcref ? e - arcref >= d.arccount : e >= d.linecount) return false;
        if (!seen.insert(e).second) return false;
    }
    return true;
}

}  // namespace

TEST(SegOnArc, SegmentsAgainstOneArc)
{
    // Unit circle; the arc runs from 0 to 90 degrees unless stated.
    const double c = std::cos(0.3), s = std::sin(0.3);
    const struct {
        const char* name;
        double x1, y1, x2, y2, sa, ea, tol;
        int16_t flag;
    } cases[] = {
        {"short chord within T", 1, 0, c, s, 0, pi / 2, 0.02, 1},
        {"its sagitta beyond T", 1, 0, c, s, 0, pi / 2, 0.005, 0},
        {"zero length", 0.5, 0.5, 0.5, 0.5, 0, pi / 2, 1, 0},
        {"chord outside the sweep", 1, 0, c, s, 0.5, pi / 2, 0.02, 0},
        {"arc passing 0 holds the chord", std::cos(-0.1), std::sin(-0.1), std::cos(0.1),
         std::sin(0.1), 6.0, 0.5, 0.02, 1},
        {"arc passing 0 without the chord", std::cos(-0.1), std::sin(-0.1), std::cos(0.1),
         std::sin(0.1), 6.25, 0.05, 0.02, 0},
        {"equal angles: no angle test", 1, 0, c, s, 2, 2, 0.02, 1},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(segflag(k.x1, k.y1, k.x2, k.y2, 0, 0, 1, k.sa, k.ea, k.tol), k.flag) << k.name;
    }
}

TEST(FitArcs, TwoSegmentsOnARadius5CircleBecomeOneArc)
{
    Drawing d;
    d.convtol = 0.1;
    oncircle(d, 3, 4, 5, {1.0, 1.15, 1.3});
    fitarcs(d, 0, 2, d.ptx, d.pty, 7);
    ASSERT_EQ(d.arccount, 1);
    EXPECT_EQ(d.linecount, 0);
    EXPECT_NEAR(d.arcr[0], 5, 1e-9);
    EXPECT_NEAR(d.arccx[0], 3, 1e-9);
    EXPECT_NEAR(d.arca1[0], 1.0 * deg, 1e-7);
    EXPECT_NEAR(d.arca2[0], 1.3 * deg, 1e-7);
    EXPECT_EQ(d.arccontour[0], 7);
    EXPECT_EQ(d.elemorder[0], arcref);
}

TEST(FitArcs, ClockwiseRunGivesTheSameArc)
{
    Drawing d;
    d.convtol = 0.1;
    oncircle(d, 0, 0, 5, {1.3, 1.15, 1.0});
    fitarcs(d, 0, 2, d.ptx, d.pty, 0);
    ASSERT_EQ(d.arccount, 1);
    EXPECT_NEAR(d.arca1[0], 1.0 * deg, 1e-7);
    EXPECT_NEAR(d.arca2[0], 1.3 * deg, 1e-7);
}

// Circles whose windows fit the segments but break a limit: never an arc.
// Just inside each limit the same run becomes one arc.
TEST(FitArcs, LimitsOfRadiusSweepAndLength)
{
    const struct {
        const char* name;
        double r, sweep;
        int32_t arcs;
    } cases[] = {
        {"radius below 0.15", 0.14, 0.9, 0},
        {"radius just above 0.15", 0.16, 0.9, 1},
        {"radius above 10000", 10001, 100.0 / 10001, 0},
        {"radius just below 10000", 9999, 100.0 / 9999, 1},
        {"sweep above 1 radian", 1, 1.1, 0},
        {"sweep just below 1 radian", 1, 0.95, 1},
        {"length below 0.1", 0.2, 0.4, 0},
        {"length above 0.1", 0.2, 0.6, 1},
    };
    for (const auto& c : cases) {
        Drawing d;
        d.convtol = 0.1;
        oncircle(d, 0, 0, c.r, {0.2, 0.2 + c.sweep / 2, 0.2 + c.sweep});
        fitarcs(d, 0, 2, d.ptx, d.pty, 0);
        EXPECT_EQ(d.arccount, c.arcs) << c.name;
        EXPECT_EQ(d.linecount, 2 - 2 * c.arcs) << c.name;
    }
}

// A run whose window fails (its first chord, 0.5 radian on the unit circle,
// leaves the circle by more than T): the first segment is a line, the second
// an arc of the circle through it and the vertex before it when its chord is
// at most 0.25 (every second chord here stays within T of its arc).
TEST(FitArcs, RunThatFitsNowhere)
{
    const struct {
        const char* name;
        double step;  // angle of the second segment on the unit circle
        int32_t lines, arcs;
    } cases[] = {
        {"chord 0.199", 0.2, 1, 1},
        {"chord 0.249", 0.2502, 1, 1},
        {"chord 0.251", 0.2522, 2, 0},
        {"chord 0.3", 0.3, 2, 0},
    };
    for (const auto& c : cases) {
        Drawing d;
        d.convtol = 0.012;
        oncircle(d, 0, 0, 1, {0, 0.5, 0.5 + c.step});
        fitarcs(d, 0, 2, d.ptx, d.pty, 3);
        EXPECT_EQ(d.linecount, c.lines) << c.name;
        EXPECT_EQ(d.arccount, c.arcs) << c.name;
        EXPECT_NEAR(d.linex1[0], 1, 1e-12) << c.name << ": the first segment is a line";
        if (c.arcs == 1) {
            EXPECT_NEAR(d.arca1[0], 0.5 * deg, 1e-7) << c.name;
            EXPECT_NEAR(d.arca2[0], (0.5 + c.step) * deg, 1e-7) << c.name;
            EXPECT_EQ(d.arccontour[0], 3) << c.name;
        }
    }
}

TEST(FitArcs, SingleSegmentArcFollowsTheTurnEitherWay)
{
    Drawing d;
    d.convtol = 0.006;
    oncircle(d, 0, 0, 1, {0.6, 0.2, 0.0});  // walked clockwise
    fitarcs(d, 0, 2, d.ptx, d.pty, 0);
    ASSERT_EQ(d.arccount, 1);
    EXPECT_EQ(d.linecount, 1);
    EXPECT_NEAR(d.arca1[0], 0.0, 1e-7);
    EXPECT_NEAR(d.arca2[0], 0.2 * deg, 1e-7);
}

// A segment shorter than 0.001 on both axes after a long one on the same
// circle: both end tests of the single-segment rule would match, and the arc
// would close into a full circle. It must stay the short arc from E to S.
TEST(FitArcs, TinySegmentNeverBecomesAFullCircle)
{
    Drawing d;
    d.convtol = 0.01;
    oncircle(d, 0, 0, 1, {1.3, 0.5, 0.4995});
    fitarcs(d, 0, 2, d.ptx, d.pty, 0);
    ASSERT_EQ(d.linecount, 1);
    ASSERT_EQ(d.arccount, 1);
    EXPECT_NE(d.arca1[0], d.arca2[0]);
    EXPECT_NEAR(d.arca1[0], 0.4995 * deg, 1e-6);
    EXPECT_NEAR(d.arca2[0], 0.5 * deg, 1e-6);
}

TEST(FitArcs, ZeroLengthSegmentStaysALine)
{
    Drawing d;
    d.convtol = 0.1;
    d.ptx[0] = 0, d.pty[0] = 0;
    d.ptx[1] = 1, d.pty[1] = 0;
    d.ptx[2] = 1, d.pty[2] = 0;
    fitarcs(d, 0, 2, d.ptx, d.pty, 0);
    EXPECT_EQ(d.arccount, 0);
    ASSERT_EQ(d.linecount, 2);
    EXPECT_EQ(d.linex1[1], d.linex2[1]);
}

TEST(FitArcs, FullArcStoreTakesNothingAndSaysSo)
{
    Drawing d;
    d.convtol = 0.1;
    d.arccount = maxarcs;
    d.arcr[maxarcs - 1] = 42;
    oncircle(d, 0, 0, 5, {1.0, 1.15, 1.3});
    bool full = false;
    fitarcs(d, 0, 2, d.ptx, d.pty, 0, full);
    EXPECT_TRUE(full);
    EXPECT_EQ(d.arccount, maxarcs);
    EXPECT_EQ(d.arcr[maxarcs - 1], 42);
    EXPECT_EQ(d.arcr[maxarcs], 0);
}

TEST(FitArcs, LongRunOnACircleBecomesAFewArcs)
{
    Drawing d;
    d.convtol = 0.1;
    std::vector<double> a;
    for (int k = 0; k <= 90; ++k) a.push_back(k * pi / 180);
    oncircle(d, 0, 0, 10, a);
    fitarcs(d, 0, 90, d.ptx, d.pty, 0);
    EXPECT_EQ(d.linecount, 0);
    EXPECT_EQ(d.arccount, 2);  // 90 degrees, at most one radian per arc
    EXPECT_NEAR(d.arca1[0], 0, 1e-7);
    EXPECT_NEAR(d.arca2[1], 90, 1e-7);
    EXPECT_NEAR(d.arca2[0], d.arca1[1], 1e-9);
}

// Runs whose window passes the limits and the samples at the fifths of its
// segments, and yet strays from its arc: a vertex between the samples bulges
// off it, or a chord between two vertices on the circle sags below it. Only a
// window within T at every vertex and segment becomes an arc; otherwise the
// run is fitted by smaller windows or stays lines, always within T.
TEST(FitArcs, WindowWithinTAtEveryVertexAndSegment)
{
    // Radius 20, T = 0.1, steps of 0.158 radian: the chords sag so much that
    // the samples of a segment towards a vertex bulging 1.5 T stay within T.
    const double step = std::sqrt(5 * 0.1 / 20);
    const double sag = 0.1 / (2 * 20 * std::pow(std::sin(step / 4), 2));
    const struct {
        const char* name;
        double rstep;                 // angle between the vertices
        std::vector<double> offsets;  // of the vertices from radius 20, in T
        bool onearc;
    } cases[] = {
        {"vertices 1 and 3 bulge 0.99 T", step, {0, 0.99, 0, 0.99, 0}, true},
        {"vertices 1 and 3 bulge 1.01 T", step, {0, 1.01, 0, 1.01, 0}, false},
        {"vertices 1 and 3 bulge 1.5 T", step, {0, 1.5, 0, 1.5, 0}, false},
        {"chords sag 0.99 T below the arc", step * std::sqrt(0.99 * sag), {0, 0, 0}, true},
        {"chords sag 1.02 T below the arc", step * std::sqrt(1.02 * sag), {0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        Drawing d;
        d.convtol = 0.1;
        const int n = static_cast<int>(c.offsets.size()) - 1;
        for (int k = 0; k <= n; ++k) {
            d.ptx[k] = (20 + c.offsets[k] * 0.1) * std::cos(k * c.rstep);
            d.pty[k] = (20 + c.offsets[k] * 0.1) * std::sin(k * c.rstep);
        }
        // The whole window passes every sample of its segments.
        double cx = 0, cy = 0, sa = 0, ea = 0, r = 0;
        rech(d.ptx[0], d.pty[0], d.ptx[n], d.pty[n], cx, cy, sa, ea, r, d.ptx[n / 2], d.pty[n / 2]);
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(segflag(d.ptx[k], d.pty[k], d.ptx[k + 1], d.pty[k + 1], cx, cy, r, sa, ea, 0.1), 1)
                << c.name << ": segment " << k;
        }
        fitarcs(d, 0, n, d.ptx, d.pty, 0);
        EXPECT_EQ(d.arccount == 1 && d.linecount == 0, c.onearc) << c.name;
        EXPECT_LE(worstfrom(d, runsegments(d, n)), 0.1) << c.name;
    }
}

// The single-segment rule at T = 0.01: the first chord of each run (P-S)
// leaves the circle by more than T, so the window fails; the second (S-E)
// becomes an arc of the circle through P, S and E only when that arc, its
// sagitta, stays within T of the segment.
TEST(FitArcs, SingleSegmentArcWithinT)
{
    const struct {
        const char* name;
        double r, ps, se;  // radius, sweeps of P-S and S-E in radians
        int32_t arcs;
    } cases[] = {
        {"radius 0.15, sagitta 1.66 T", 0.1501, 0.04, 0.95, 0},
        {"radius 0.261, chord 0.25, sagitta 3.2 T", 0.2607, 0.0005, 0.9995, 0},
        {"radius 0.5, sagitta 0.99 T", 0.5, 0.5, 2 * std::acos(1 - 0.0099 / 0.5), 1},
        {"radius 0.5, sagitta 1.01 T", 0.5, 0.5, 2 * std::acos(1 - 0.0101 / 0.5), 0},
    };
    for (const auto& c : cases) {
        Drawing d;
        d.convtol = 0.01;
        oncircle(d, 0, 0, c.r, {0, c.ps, c.ps + c.se});
        fitarcs(d, 0, 2, d.ptx, d.pty, 0);
        EXPECT_EQ(d.arccount, c.arcs) << c.name;
        EXPECT_EQ(d.linecount, 2 - c.arcs) << c.name;
        EXPECT_LE(worstfrom(d, runsegments(d, 2)), 0.01) << c.name;
    }
}

// Random runs near circles, some wild: no arc that the fitting makes strays
// farther than T from the segments of its run.
TEST(FitArcs, RandomRunsStayWithinT)
{
    std::mt19937_64 rng(20240617);
    std::uniform_real_distribution<double> u(0, 1);
    int arcs = 0;
    for (int it = 0; it < 20000; ++it) {
        Drawing d;
        const double t = 0.01 * std::pow(200.0, u(rng));
        const double r = 0.15 * std::pow(100.0, u(rng));
        d.convtol = t;
        const int n = 2 + static_cast<int>(u(rng) * 8);
        const double step = u(rng) * 1.2 / n;
        for (int k = 0; k <= n; ++k) {
            double rr = r + (2 * u(rng) - 1) * 2 * t, a = k * step;
            if (it % 3 == 1) a += (2 * u(rng) - 1) * step;
            if (it % 3 == 2) rr = u(rng) * (r + t), a = u(rng) * 2 * pi;
            d.ptx[k] = std::max(rr, 0.0) * std::cos(a);
            d.pty[k] = std::max(rr, 0.0) * std::sin(a);
        }
        fitarcs(d, 0, n, d.ptx, d.pty, 0);
        arcs += d.arccount;
        const double worst = worstfrom(d, runsegments(d, n));
        ASSERT_LE(worst, t + 1e-9) << "run " << it << ", T " << t;
    }
    EXPECT_GT(arcs, 1000) << "the runs make arcs at all";
}

TEST(ConvertLines, CircleOf360LinesBecomesAFewArcs)
{
    Drawing d;
    d.convtol = 0.1;
    polygon(d, 50, 50, 20, 360);
    convertlines(d);
    EXPECT_EQ(d.linecount, 0);
    EXPECT_GE(d.arccount, 7);  // 2 pi in windows of at most one radian
    EXPECT_LE(d.arccount, 8);
    double sweep = 0;
    for (int i = 0; i < d.arccount; ++i) {
        EXPECT_NEAR(d.arcr[i], 20, 0.01);
        double s = d.arca2[i] - d.arca1[i];
        if (s < 0) s += 360;
        sweep += s;
    }
    EXPECT_NEAR(sweep, 360, 1e-6);
}

TEST(ConvertLines, SingleLinesAndArcsStayAndLinesGetNewIndices)
{
    Drawing d;
    d.convtol = 0.1;
    addline(d, 100, 0, 101, 0);                // alone
    polygon(d, 0, 0, 5, 36);                   // a closed run
    addarc(d, 200, 0, 1, 0, 90);
    convertlines(d);
    // The 36-gon: seven windows of five segments (0.87 radian), and its last
    // segment, too long for the single-segment rule, is a new line.
    EXPECT_EQ(d.linex1[0], 100) << "the untouched line comes first";
    EXPECT_EQ(d.linecount, 2);
    EXPECT_EQ(d.arccount, 8);
    EXPECT_EQ(d.arccx[0], 200) << "stored arcs keep their place";
}

// A stub J-A beside the run B-J-C1-C2 on a circle: the trace from B reaches
// J with its first line, so B-J stays a line of its own and the arc starts at
// J; no arc passes beside J and the stub still meets the contour.
TEST(ConvertLines, NoArcAcrossAJunction)
{
    Drawing d;
    d.convtol = 0.1;
    const auto at = [](double a) { return std::pair{5 * std::cos(a), 5 * std::sin(a)}; };
    const auto [bx, by] = at(0.0);
    const auto [jx, jy] = at(0.1);
    const auto [c1x, c1y] = at(0.2);
    const auto [c2x, c2y] = at(0.3);
    addline(d, jx, jy, jx + 1, jy);    // J-A, the stub, first at J
    addline(d, bx, by, jx, jy);        // B-J
    addline(d, jx, jy, c1x, c1y);      // J-C1
    addline(d, c1x, c1y, c2x, c2y);    // C1-C2
    d.junctcount = 0;
    findjunctions(d);
    ASSERT_EQ(d.junctcount, 1);
    convertlines(d);
    ASSERT_EQ(d.arccount, 1);
    const double a1 = d.arca1[0] / deg, a2 = d.arca2[0] / deg;
    EXPECT_NEAR(a1, 0.1, 1e-9) << "the arc starts at J";
    EXPECT_NEAR(a2, 0.3, 1e-9);
    ASSERT_EQ(d.linecount, 2);
    std::set<std::pair<double, double>> ends;
    for (int i = 0; i < 2; ++i) {
        ends.insert({std::round(d.linex1[i] * 1e6), std::round(d.liney1[i] * 1e6)});
        ends.insert({std::round(d.linex2[i] * 1e6), std::round(d.liney2[i] * 1e6)});
    }
    EXPECT_TRUE(ends.count({std::round(bx * 1e6), std::round(by * 1e6)})) << "B-J kept";
    EXPECT_TRUE(ends.count({std::round(jx * 1e6), std::round(jy * 1e6)}));
}

TEST(ConvertLines, ProgressForEveryRunOfTwoOrMore)
{
    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    d.progressform = formconvert;
    d.convtol = 0.1;
    polygon(d, 0, 0, 5, 12);       // 12 lines, one run
    addline(d, 100, 0, 101, 0);    // a single line, counted, no label of its own
    polygon(d, 50, 0, 5, 8);       // 8 lines
    convertlines(d);
    // The single line is traced first, from its open end, and counts.
    const std::vector<std::string> totals = {" 13", " 21"};
    const auto label5 = port.textsof(formconvert, "Label5");
    ASSERT_GE(label5.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(label5.end() - 2, label5.end()), totals);
    const auto label3 = port.textsof(formconvert, "Label3");
    EXPECT_EQ(label3.back(), "Konvertiere...");
    EXPECT_EQ(port.textsof(formconvert, "Label4").back(), "Linien in Bögen....");
}

TEST(ConvertLines, FullArcStoreStopsWithAMessageAndCancel)
{
    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    d.convtol = 0.1;
    // Full circles far apart: each closes on itself, so the walk stays cheap.
    for (int i = 0; i < maxarcs; ++i) addarc(d, i * 3.0, -100, 1, 0, 360);
    polygon(d, 0, 0, 5, 36);
    convertlines(d);
    EXPECT_EQ(d.cancelflag, 1);
    EXPECT_EQ(d.arccount, maxarcs);
    EXPECT_EQ(d.arccx[maxarcs - 1], (maxarcs - 1) * 3.0);
    ASSERT_EQ(port.messages().size(), 1u);
}

TEST(ConvTolOk, NoNumberAndInfinityAreRefused)
{
    for (double t : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        Drawing d;
        fixture::RecordingPort port;
        d.ui = &port;
        EXPECT_FALSE(convtolok(d, t)) << t;
        ASSERT_EQ(port.messages().size(), 1u) << t;
        EXPECT_EQ(port.messages()[0], "T außerhalb Wertbereich (0.01 bis 2)");
    }
}

TEST(RunConversion, CircleOf360LinesBecomesAFewArcs)
{
    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    d.convtol = 0.1;
    polygon(d, 30, 30, 25, 360);
    EXPECT_TRUE(runconversion(d));
    EXPECT_EQ(d.linecount, 0);
    EXPECT_GE(d.arccount, 7);
    EXPECT_LE(d.arccount, 8);
    EXPECT_TRUE(ordercomplete(d));
    for (int i = 0; i < d.arccount; ++i) EXPECT_EQ(d.arccontour[i], 0);
    EXPECT_EQ(d.progressform, 0);
    EXPECT_EQ(d.cancelflag, 0);
    EXPECT_EQ(d.junctcount, 0);
    EXPECT_EQ(port.text(formmain, "wert1"), " 0");
    EXPECT_EQ(port.text(formmain, "wert2"), numtext(d.arccount));
    EXPECT_EQ(d.undolinecount, 360) << "the undo copy stays for the Undo command";
    EXPECT_TRUE(d.undoenabled);
    EXPECT_GE(port.paintcount, 1);
}

TEST(RunConversion, StubStillMeetsTheContourAtItsJunction)
{
    Drawing d;
    const auto at = [](double a) { return std::pair{5 * std::cos(a), 5 * std::sin(a)}; };
    const auto [jx, jy] = at(0.1);
    addline(d, jx, jy, jx + 1, jy);  // the stub
    for (int k = 0; k < 3; ++k) {
        const auto [x1, y1] = at(0.1 * k);
        const auto [x2, y2] = at(0.1 * (k + 1));
        addline(d, x1, y1, x2, y2);
    }
    ASSERT_TRUE(runconversion(d));
    // Besides the stub, some element still ends at J.
    int ends = 0;
    for (int i = 0; i < d.linecount; ++i) {
        for (auto [x, y] : {std::pair{d.linex1[i], d.liney1[i]}, std::pair{d.linex2[i], d.liney2[i]}})
            ends += std::fabs(x - jx) < 0.001 && std::fabs(y - jy) < 0.001;
    }
    for (int i = 0; i < d.arccount; ++i) {
        for (double a : {d.arca1[i], d.arca2[i]}) {
            const double x = d.arccx[i] + d.arcr[i] * std::cos(a / deg);
            const double y = d.arccy[i] + d.arcr[i] * std::sin(a / deg);
            ends += std::fabs(x - jx) < 0.001 && std::fabs(y - jy) < 0.001;
        }
    }
    EXPECT_GE(ends, 2);
}

TEST(RunConversion, ProgressOfTheStepsInOrder)
{
    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    d.convtol = 0.1;
    polygon(d, 30, 30, 25, 60);
    ASSERT_TRUE(runconversion(d));
    // The tracing announces itself before the fitting, and the fitting comes
    // before the later steps' labels.
    const auto label3 = port.textsof(formconvert, "Label3");
    const auto wait = std::find(label3.begin(), label3.end(), "Bitte warten..");
    const auto fit = std::find(label3.begin(), label3.end(), "Konvertiere...");
    ASSERT_NE(wait, label3.end());
    ASSERT_NE(fit, label3.end());
    EXPECT_LT(wait - label3.begin(), fit - label3.begin());
}

// A cancel at any point of the run restores the drawing from before Start.
TEST(RunConversion, CancelRestoresTheDrawing)
{
    Drawing probe;
    fixture::RecordingPort probeport;
    probe.ui = &probeport;
    polygon(probe, 30, 30, 25, 120);
    addline(probe, 0, 0, 3, 0);
    addarc(probe, 100, 100, 4, 10, 80);
    ASSERT_TRUE(runconversion(probe));
    const int events = probeport.eventcount;
    ASSERT_GT(events, 4);

    for (int at : {1, 2, events / 3, events / 2, events - 1}) {
        Drawing d;
        fixture::RecordingPort port;
        d.ui = &port;
        polygon(d, 30, 30, 25, 120);
        addline(d, 0, 0, 3, 0);
        addarc(d, 100, 100, 4, 10, 80);
        const Snapshot before = snapshot(d);
        int seen = 0;
        port.onevents = [&] {
            if (++seen == at) d.cancelflag = 1;
        };
        // Every event but the last runs inside a step, and each step is
        // followed by a test.
        EXPECT_FALSE(runconversion(d)) << "cancel at event " << at;
        EXPECT_EQ(snapshot(d), before) << "cancel at event " << at;
        EXPECT_EQ(d.progressform, formconvert) << at;
        EXPECT_EQ(d.cancelflag, 0) << at;
        EXPECT_EQ(d.junctcount, 0) << at;
        EXPECT_TRUE(ordercomplete(d)) << at;
        EXPECT_GE(port.paintcount, 1) << at;
    }
}

TEST(RunConversion, CancelDuringTheFinalChainingComesTooLate)
{
    // The last events run inside the chaining after the steps; the run has
    // completed by then and clears the flag.
    Drawing probe;
    fixture::RecordingPort probeport;
    probe.ui = &probeport;
    polygon(probe, 30, 30, 25, 120);
    ASSERT_TRUE(runconversion(probe));

    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    polygon(d, 30, 30, 25, 120);
    int seen = 0;
    port.onevents = [&] {
        if (++seen == probeport.eventcount) d.cancelflag = 1;
    };
    EXPECT_TRUE(runconversion(d));
    EXPECT_EQ(d.cancelflag, 0);
    EXPECT_EQ(snapshot(d), snapshot(probe));
}

TEST(RunConversion, ErrorInsideAStepRollsBackAndReports)
{
    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    polygon(d, 30, 30, 25, 40);
    const Snapshot before = snapshot(d);
    int seen = 0;
    port.onevents = [&] {
        if (++seen == 5) throw std::runtime_error("boom");
    };
    EXPECT_FALSE(runconversion(d));
    EXPECT_EQ(snapshot(d), before);
    ASSERT_EQ(port.messages().size(), 1u);
    EXPECT_NE(port.messages()[0].find("boom"), std::string::npos);
}

// The traced dragon of the shared samples, corrected, then converted: no new
// element strays farther than T from the corrected drawing.
TEST(RunConversion, TracedDragonStaysWithinT)
{
    const auto base = fixture::correctedsample(fixture::dragonsample);
    if (!base) GTEST_SKIP() << "no shared sample folder";
    for (const double t : {0.1, 0.5}) {
        auto d = std::make_unique<Drawing>(*base);
        d->convtol = t;
        ASSERT_TRUE(runconversion(*d)) << "T " << t;
        EXPECT_GT(d->arccount, 1000) << "T " << t << ": the runs become arcs";
        const fixture::Worst w = fixture::worstdeviation(*d, *base, t);
        EXPECT_LE(w.value, t + 1e-9) << "T " << t << ", " << w.over << " elements over T, worst "
                                     << w.text();
    }
}

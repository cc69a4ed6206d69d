// The tangent adjustment of line/arc joints: the kink window, the contour and
// junction rules, the arc acceptance test, the direction test, the reference
// pair test, progress and cancel.
#include "convert/smooth1.h"
#include "geolib/arcfit5.h"

#include "fakeport.h"
#include "linearcfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace trellane;
using trellane::fixture::addarc;
using trellane::fixture::addline;
using trellane::fixture::deg;
using trellane::fixture::pi;
using trellane::fixture::put;
using trellane::fixture::RecordingPort;
using trellane::fixture::Shape;

namespace {

// The pair with the line turned towards the centre by default.
Shape atend(double cx, double cy, double r, double a1, double a2, double kink, double len,
            int turn = 1)
{
    return fixture::arcline(cx, cy, r, a1, a2, kink, len, turn);
}

// Kink of line i and arc j as they stand in the store (-1: no joint).
double kinkof(const Drawing& d, int32_t i, int32_t j)
{
    int16_t ok = 0;
    double ang = 0;
    getkl2(d.arccx[j], d.arccy[j], d.arcr[j], d.arca1[j] * deg, d.arca2[j] * deg, d.linex1[i],
           d.liney1[i], d.linex2[i], d.liney2[i], ok, ang);
    return ok == 1 ? ang : -1;
}

bool unchanged(const Drawing& d, const Shape& s)
{
    return fixture::samepair(d, s);
}

// Largest distance of the stored pair (line 0, arc 0) from the old pair:
// each sample measured to the nearer of the old arc's circle and old line.
double departure(const Drawing& d, const Shape& s)
{
    auto dist = [&](double x, double y) {
        const double dc = std::fabs(std::hypot(x - s.cx, y - s.cy) - s.r);
        const double vx = s.x2 - s.x1, vy = s.y2 - s.y1;
        const double t =
            std::clamp(((x - s.x1) * vx + (y - s.y1) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
        return std::min(dc, std::hypot(x - s.x1 - t * vx, y - s.y1 - t * vy));
    };
    const double a1 = d.arca1[0] * deg, a2 = d.arca2[0] * deg;
    const double sw = std::fmod(a2 - a1 + 4 * pi, 2 * pi);
    double worst = 0;
    for (int k = 0; k <= 100; ++k) {
        const double t = a1 + sw * k / 100;
        worst = std::max(worst, dist(d.arccx[0] + d.arcr[0] * std::cos(t),
                                     d.arccy[0] + d.arcr[0] * std::sin(t)));
        worst = std::max(worst, dist(d.linex1[0] + (d.linex2[0] - d.linex1[0]) * k / 100,
                                     d.liney1[0] + (d.liney2[0] - d.liney1[0]) * k / 100));
    }
    return worst;
}

}  // namespace

TEST(Smoothlinearc, NoLinesOrNoArcsReturnsAtOnce)
{
    for (bool lines : {false, true}) {
        Drawing d;
        RecordingPort port;
        d.ui = &port;
        d.progressform = formsmooth;
        if (lines) {
            addline(d, 0, 0, 10, 0);
            addline(d, 10, 0, 10, 10);
            d.linecontour[0] = 7;
            d.linecontour[1] = 9;
        } else {
            addarc(d, 0, 0, 5, 0, 90);
            addarc(d, 0, 0, 5, 90, 180);
            d.arccontour[0] = 7;
            d.arccontour[1] = 9;
        }
        d.elemorder[0] = lines ? 1 : arcref + 1;
        d.elemorder[1] = lines ? 0 : arcref;
        smoothlinearc(d);
        const std::string what = lines ? "no arcs" : "no lines";
        // Nothing shown, no events let run.
        EXPECT_TRUE(port.calls.empty()) << what;
        // Not even the contours are rebuilt.
        EXPECT_EQ(lines ? d.linecontour[1] : d.arccontour[1], 9) << what;
        EXPECT_EQ(d.elemorder[0], lines ? 1 : arcref + 1) << what;
    }
}

TEST(Smoothlinearc, KinkWindow)
{
    // A short line on a large arc and a generous T, so that every kink in
    // the window can be made tangent within T.
    const struct {
        const char* name;
        double kink;
        bool adjusted;
    } cases[] = {
        {"tangent", 0, false},
        {"just under 1.74E-05", 1.73e-5, false},
        {"just over 1.74E-05", 1.76e-5, true},
        {"0.2", 0.2, true},
        {"just under 0.4", 0.4 - 1e-9, true},
        {"just over 0.4", 0.4 + 1e-9, false},
        {"0.6, left to the fillet", 0.6, false},
    };
    for (const auto& c : cases) {
        for (int turn : {1, -1}) {
            const std::string what = std::string(c.name) + (turn > 0 ? " inwards" : " outwards");
            const Shape s = atend(50, 40, 100, 10, 40, c.kink, 0.5, turn);
            Drawing d;
            put(d, s);
            d.smoothtol = 0.5;
            smoothlinearc(d);
            if (!c.adjusted) {
                EXPECT_TRUE(unchanged(d, s)) << what;
                continue;
            }
            EXPECT_FALSE(unchanged(d, s)) << what;
            const double k = kinkof(d, 0, 0);
            EXPECT_GE(k, 0) << what;
            EXPECT_LE(k, 1e-6) << what;
            EXPECT_LE(departure(d, s), 0.5) << what;
        }
    }
}

TEST(Smoothlinearc, TangentWithinTOnADrawingOfKinks)
{
    // Separate line/arc pairs with small kinks in both senses, at arcs
    // across 0 and not, the line reversed or not: each comes out tangent
    // within 0.01 rad and within T of its old elements.
    Drawing d;
    std::vector<Shape> shapes;
    int n = 0;
    for (double kink : {0.02, 0.05, 0.1})
        for (int turn : {1, -1})
            for (bool across : {false, true})
                for (bool reversed : {false, true}) {
                    Shape s = atend(300.0 * n, 0, 80, across ? 340 : 20, across ? 15 : 55, kink,
                                    0.8, turn);
                    if (reversed) {
                        std::swap(s.x1, s.x2);
                        std::swap(s.y1, s.y2);
                    }
                    shapes.push_back(s);
                    ++n;
                }
    for (const Shape& s : shapes) addarc(d, s.cx, s.cy, s.r, s.a1, s.a2);
    for (const Shape& s : shapes) addline(d, s.x1, s.y1, s.x2, s.y2);
    d.smoothtol = 0.1;
    smoothlinearc(d);
    for (int k = 0; k < n; ++k) {
        const double kink = kinkof(d, k, k);
        EXPECT_GE(kink, 0) << "pair " << k;
        EXPECT_LE(kink, 0.01) << "pair " << k;
        Drawing one;
        put(one, Shape{d.arccx[k], d.arccy[k], d.arcr[k], d.arca1[k], d.arca2[k], d.linex1[k],
                       d.liney1[k], d.linex2[k], d.liney2[k]});
        EXPECT_LE(departure(one, shapes[static_cast<std::size_t>(k)]), 0.1) << "pair " << k;
    }
}

TEST(Smoothlinearc, OutsideTIsRefused)
{
    // Bending a long line onto a large arc by 0.3 rad moves far more than T.
    const Shape s = atend(0, 0, 50, 0, 80, 0.3, 40);
    Drawing d;
    put(d, s);
    d.smoothtol = 0.1;
    smoothlinearc(d);
    EXPECT_TRUE(unchanged(d, s));
    d.smoothtol = 50;
    smoothlinearc(d);
    EXPECT_FALSE(unchanged(d, s));
}

TEST(Smoothlinearc, DifferentContoursAreNeverPaired)
{
    // Two lines run straight on through P = (10, 0); the arc leaving P is
    // chained into a contour of its own although it touches the first line
    // with a small kink.
    Drawing d;
    addline(d, 0, 0, 10, 0);
    addline(d, 10, 0, 20, 0);
    const double a = -pi / 2 + 0.2;  // tangent leaves P at 0.2 rad
    addarc(d, 10 - 30 * std::cos(a), -30 * std::sin(a), 30, a / deg + 360, a / deg + 380);
    const double cx = d.arccx[0], a1 = d.arca1[0];
    smoothlinearc(d);
    ASSERT_NE(d.arccontour[0], d.linecontour[0]);
    EXPECT_EQ(d.arccx[0], cx);
    EXPECT_EQ(d.arca1[0], a1);
}

TEST(Smoothlinearc, JunctionNearEitherLineEnd)
{
    const Shape s = atend(50, 40, 100, 10, 40, 0.2, 0.5);
    const struct {
        const char* name;
        double jx, jy;
        bool adjusted;
    } cases[] = {
        {"near the joint", s.x1 + 0.04, s.y1 - 0.04, false},
        {"near the line's far end", s.x2 - 0.049, s.y2 + 0.049, false},
        {"0.051 off the far end in x", s.x2 + 0.051, s.y2, true},
        {"far away", s.x2 + 5, s.y2 + 5, true},
    };
    for (const auto& c : cases) {
        Drawing d;
        put(d, s);
        d.junctx[0] = c.jx;
        d.juncty[0] = c.jy;
        d.junctcount = 1;
        smoothlinearc(d);
        EXPECT_EQ(!unchanged(d, s), c.adjusted) << c.name;
    }
}

TEST(Smoothlinearc, AdjustedLineShorterThanMinimumIsRefused)
{
    const struct {
        const char* name;
        double len;
        bool adjusted;
    } cases[] = {
        {"0.09", 0.09, false},
        {"0.12", 0.12, true},
    };
    for (const auto& c : cases) {
        const Shape s = atend(50, 40, 100, 10, 40, 0.2, c.len);
        Drawing d;
        put(d, s);
        smoothlinearc(d);
        EXPECT_EQ(!unchanged(d, s), c.adjusted) << c.name;
    }
}

TEST(Smoothlinearc, TangentDirectionOnBothSidesOfZeroIsRefused)
{
    // The arc ends at 270 degrees, where it runs along +x; the line leaves
    // E at 3E-05 rad. Made tangent, the line's direction lies just above 0
    // and the arc's chord direction just below 2 pi: the plain difference
    // refuses the pair. Turned a quarter round the same pair is adjusted.
    for (double base : {0.0, 90.0}) {
        const Shape s = atend(0, 0, 20, 200 + base, 270 + base, 3e-5, 0.5, 1);
        Drawing d;
        put(d, s);
        smoothlinearc(d);
        EXPECT_EQ(unchanged(d, s), base == 0) << "base " << base;
    }
}

TEST(Arcok, AcceptanceBounds)
{
    Drawing d;
    const struct {
        const char* name;
        double r, a1, a2;
        int16_t flag, flag2;  // arcok, arcok2
    } cases[] = {
        {"plain", 10, 0.1, 1.0, 0, 0},
        {"negative start", 10, -0.1, 1.0, 1, 0},
        {"negative end", 10, 5.0, -0.5, 1, 0},
        {"radius just under 0.15", 0.1499, 0, 3, 1, 1},
        {"radius 0.15", 0.15, 0, 3, 0, 0},
        {"radius 10000", 10000, 0, 0.001, 0, 0},
        {"radius just over 10000", 10000.01, 0, 0.001, 1, 1},
        {"sweep 3.141592654", 1, 0, 3.141592654, 0, 0},
        {"sweep just over 3.141592654", 1, 0, 3.1415927, 1, 1},
        {"length 0.1", 1, 0.5, 0.625, 0, 0},
        {"length just under 0.1", 1, 0.5, 0.5999, 1, 1},
        {"across 0", 10, 6.0, 0.5, 0, 0},
        {"equal angles, a full turn", 10, 1.0, 1.0, 1, 1},
        {"angles above 2 pi", 10, 7.0, 7.5, 0, 0},
    };
    for (const auto& c : cases) {
        int16_t flag = 7, flag2 = 7;
        arcok(d, c.r, c.a1, c.a2, flag);
        arcok2(d, c.r, c.a1, c.a2, flag2);
        EXPECT_EQ(flag, c.flag) << c.name;
        EXPECT_EQ(flag2, c.flag2) << c.name;
    }
}

TEST(Nearpair, CircleOrLine)
{
    // Reference: circle about the origin with radius 2, line (10, 0)-(14, 0).
    const struct {
        const char* name;
        double px, py, tol;
        double x2;
        int16_t flag;
    } cases[] = {
        {"on the circle, anywhere round it", -2, 0, 0.5, 14, 1},
        {"0.5 off the circle with tol 0.5", 0, 2.5, 0.5, 14, 1},
        {"just over 0.5 off the circle", 0, 2.5000001, 0.5, 14, 0},
        {"on the line", 12, 0, 0.5, 14, 1},
        {"beside the line within tol", 12, 0.25, 0.5, 14, 1},
        {"past the line's end within tol", 14.25, 0, 0.5, 14, 1},
        {"past the line's end beyond tol", 14.75, 0, 0.5, 14, 0},
        {"before the line's start", 9.5, 0.5, 0.5, 14, 0},
        {"reference line of length 0, at its point", 10, 0, 0.5, 10, 0},
        {"reference line of length 0, on the circle", 2, 0, 0.5, 10, 1},
    };
    for (const auto& c : cases) {
        int16_t flag = 7;
        nearpair(c.px, c.py, 0, 0, 2, flag, c.tol, 10, 0, c.x2, 0);
        EXPECT_EQ(flag, c.flag) << c.name;
    }
}

TEST(ArcSampleWalk, OddAnglesEnd)
{
    // Reference: the whole unit circle; an arc on it passes, one off it fails.
    const RefPair onunit{0, 0, 1, 5, 5, 5, 5};
    const struct {
        const char* name;
        double a1, a2;
    } cases[] = {
        {"plain", 0.5, 2},
        {"across 0", 6, 0.5},
        {"start within 0.01 of 2 pi, end 0", 6.2800, 0},
        {"equal angles", 1, 1},
        {"above 2 pi", 20, 21},
        {"negative", -3, -1},
        {"huge", 1e300, 2e300},
        {"tiny sweep", 3, 3 + 1e-300},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(arcsamplesnear(0, 0, 1, c.a1, c.a2, onunit, 0.01)) << c.name;
        EXPECT_FALSE(arcsamplesnear(0, 0, 1.5, c.a1, c.a2, onunit, 0.01)) << c.name;
    }
    EXPECT_FALSE(arcsamplesnear(0, 0, 1, NAN, 1, onunit, 0.01));
    EXPECT_FALSE(arcsamplesnear(0, 0, 1, 0, INFINITY, onunit, 0.01));
}

TEST(Smoothlinearc, ProgressAndCancel)
{
    // 250 lines: pairs at lines 0 and 150; a cancel clicked while the counter
    // shows 100 stops the step before line 100, so the second pair stays.
    Drawing d;
    RecordingPort port;
    d.ui = &port;
    d.progressform = formsmooth;
    const Shape first = atend(0, 0, 100, 10, 40, 0.2, 0.5);
    put(d, first);
    for (int k = 1; k < 150; ++k) addline(d, 1000 + 10 * k, 0, 1000 + 10 * k, 5);
    const Shape second = atend(0, 500, 100, 10, 40, 0.2, 0.5);
    put(d, second);
    for (int k = 151; k < 250; ++k) addline(d, 1000 + 10 * k, 0, 1000 + 10 * k, 5);
    ASSERT_EQ(d.linecount, 250);
    port.onevents = [&] {
        if (port.text(formsmooth, "Label5") == " 100") d.cancelflag = 1;
    };
    smoothlinearc(d);
    EXPECT_EQ(port.textsof(formsmooth, "Label3"), std::vector<std::string>{"Glätte......."});
    EXPECT_EQ(port.textsof(formsmooth, "Label4"), std::vector<std::string>{"Linie<>Bogen:"});
    EXPECT_EQ(port.textsof(formsmooth, "Label5"), (std::vector<std::string>{" 0", " 100"}));
    // Each progress text is followed by a pass of pending events.
    for (std::size_t k = 0; k + 1 < port.calls.size(); ++k) {
        if (port.calls[k].form == formsmooth && port.calls[k].control != "Label3") {
            EXPECT_EQ(port.calls[k + 1].kind, "events") << port.calls[k].control;
        }
    }
    EXPECT_LE(kinkof(d, 0, 0), 1e-6);
    EXPECT_NEAR(kinkof(d, 150, 1), 0.2, 1e-9);

    // Without the smoothing dialog's form nothing is shown.
    Drawing q;
    RecordingPort quiet;
    q.ui = &quiet;
    put(q, first);
    smoothlinearc(q);
    for (const auto& c : quiet.calls) EXPECT_NE(c.form, formsmooth) << c.control;
    EXPECT_LE(kinkof(q, 0, 0), 1e-6);
}

TEST(Smoothlinearc, KeepsTheContourClosed)
{
    // A stadium whose two half circles are flattened (radius 5.02 through the
    // same end points): every line/arc joint kinks by about 0.09 rad. The
    // adjusted elements still meet end to end. The first adjustments turn the
    // lines onto the arcs and lengthen the arcs, so later ones would make an
    // arc longer than a half circle and are refused. The stadium is turned by
    // 30 degrees so that no joint runs along +x, where the direction test
    // refuses tangent joints.
    Drawing d;
    const double off = std::sqrt(5.02 * 5.02 - 25);
    const double h = std::atan2(5, off) / deg;  // half sweep in degrees
    const double c = std::cos(30 * deg), s = std::sin(30 * deg);
    auto line = [&](double x1, double y1, double x2, double y2) {
        addline(d, c * x1 - s * y1, s * x1 + c * y1, c * x2 - s * y2, s * x2 + c * y2);
    };
    auto arc = [&](double x, double y, double a1, double a2) {
        addarc(d, c * x - s * y, s * x + c * y, 5.02, a1 + 30, a2 + 30);
    };
    line(0, 0, 20, 0);
    line(20, 10, 0, 10);
    arc(20 - off, 5, -h, h);
    arc(off, 5, 180 - h, 180 + h);
    double before = 0;
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t j = 0; j < 2; ++j) before = std::max(before, kinkof(d, i, j));
    ASSERT_GT(before, 0.05);
    d.smoothtol = 0.1;
    smoothlinearc(d);
    int tangent = 0;
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t j = 0; j < 2; ++j) {
            const double k = kinkof(d, i, j);
            EXPECT_GE(k, 0) << "line " << i << " and arc " << j << " no longer meet";
            if (k >= 0 && k <= 0.01) ++tangent;
        }
    EXPECT_GE(tangent, 2);
    for (int32_t j = 0; j < 2; ++j) {
        const double sweep = std::fmod(d.arca2[j] - d.arca1[j] + 720, 360);
        EXPECT_LE(sweep * deg, 3.141592654) << "arc " << j;
    }
}

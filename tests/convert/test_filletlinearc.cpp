// Fillets at line/arc corners: the corner window, the trial radii, the
// junction rule, the appended fillet, refusals, progress and cancel.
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

// The pair with the line turned away from the centre by default.
Shape atend(double cx, double cy, double r, double a1, double a2, double kink, double len,
            int turn = -1)
{
    return fixture::arcline(cx, cy, r, a1, a2, kink, len, turn);
}

bool unchanged(const Drawing& d, const Shape& s)
{
    return fixture::samepair(d, s) && d.arccount == 1;
}

// Distance of P from the nearer of the old arc's circle and the old line,
// the line taken longer by tol at both ends (the step measures a sample
// beyond the line's end against the line's prolongation).
double fromold(const Shape& s, double x, double y, double tol)
{
    const double dc = std::fabs(std::hypot(x - s.cx, y - s.cy) - s.r);
    const double len = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
    const double ux = (s.x2 - s.x1) / len, uy = (s.y2 - s.y1) / len;
    const double t = std::clamp((x - s.x1) * ux + (y - s.y1) * uy, -tol, len + tol);
    return std::min(dc, std::hypot(x - s.x1 - t * ux, y - s.y1 - t * uy));
}

// Checks the rounded corner of line 0, arc 0 and the fillet, arc 1.
void expectrounded(const Drawing& d, const Shape& s, double tol, const std::string& what)
{
    ASSERT_EQ(d.arccount, 2) << what;
    const double fcx = d.arccx[1], fcy = d.arccy[1], fr = d.arcr[1];
    const double f1 = d.arca1[1] * deg, f2 = d.arca2[1] * deg;
    // The fillet meets the line tangentially...
    int16_t ok = 0;
    double ang = 1;
    getkl2(fcx, fcy, fr, f1, f2, d.linex1[0], d.liney1[0], d.linex2[0], d.liney2[0], ok, ang);
    EXPECT_EQ(ok, 1) << what;
    EXPECT_LT(ang, 1e-6) << what;
    // ...and the trimmed arc: one fillet end on the arc's trimmed end E, the
    // centres in line with it.
    const double e = d.arca2[0] * deg;
    const double ex = d.arccx[0] + d.arcr[0] * std::cos(e), ey = d.arccy[0] + d.arcr[0] * std::sin(e);
    const double d1 = std::hypot(fcx + fr * std::cos(f1) - ex, fcy + fr * std::sin(f1) - ey);
    const double d2 = std::hypot(fcx + fr * std::cos(f2) - ex, fcy + fr * std::sin(f2) - ey);
    EXPECT_LT(std::min(d1, d2), 1e-9) << what;
    const double cc = std::hypot(fcx - d.arccx[0], fcy - d.arccy[0]);
    EXPECT_TRUE(std::fabs(cc - (d.arcr[0] + fr)) < 1e-9 || std::fabs(cc - (d.arcr[0] - fr)) < 1e-9)
        << what;
    // Arc keeps its circle and its start; the line keeps its far end.
    EXPECT_EQ(d.arccx[0], s.cx) << what;
    EXPECT_EQ(d.arcr[0], s.r) << what;
    EXPECT_NEAR(d.arca1[0], s.a1, 1e-9) << what;
    const bool far1 = d.linex1[0] == s.x2 && d.liney1[0] == s.y2;
    const bool far2 = d.linex2[0] == s.x2 && d.liney2[0] == s.y2;
    EXPECT_TRUE(far1 || far2) << what;
    // The fillet stays within T of the old pair, at the eleven samples that
    // the step checks and between them.
    const double sw = std::fmod(f2 - f1 + 4 * pi, 2 * pi);
    for (int k = 0; k <= 100; ++k) {
        const double t = f1 + sw * k / 100;
        const double x = fcx + fr * std::cos(t), y = fcy + fr * std::sin(t);
        EXPECT_LE(fromold(s, x, y, tol), tol) << what << " at " << k;
    }
    // Appended with the arc's contour number, at the end of the order.
    EXPECT_EQ(d.arccontour[1], d.arccontour[0]) << what;
    EXPECT_EQ(d.elemorder[d.linecount + 1], arcref + 1) << what;
}

}  // namespace

TEST(Filletlinearc, NoLinesOrNoArcsReturnsAtOnce)
{
    for (bool lines : {false, true}) {
        Drawing d;
        RecordingPort port;
        d.ui = &port;
        d.progressform = formsmooth;
        if (lines) {
            addline(d, 0, 0, 10, 0);
            d.linecontour[0] = 9;
        } else {
            addarc(d, 0, 0, 5, 0, 90);
            d.arccontour[0] = 9;
        }
        filletlinearc(d);
        const std::string what = lines ? "no arcs" : "no lines";
        EXPECT_TRUE(port.calls.empty()) << what;
        EXPECT_EQ(lines ? d.linecontour[0] : d.arccontour[0], 9) << what;
        EXPECT_EQ(d.arccount, lines ? 0 : 1) << what;
    }
}

TEST(Filletlinearc, RoundsConvexAndConcaveCorners)
{
    const struct {
        const char* name;
        Shape s;
    } cases[] = {
        {"away from the centre, 1 rad", atend(20, 10, 10, 0, 60, 1.0, 10, -1)},
        {"towards the centre, 1 rad", atend(20, 10, 10, 0, 60, 1.0, 10, 1)},
        {"away from the centre, across 0", atend(20, 10, 10, 300, 30, 0.5, 10, -1)},
        {"towards the centre, 1.5 rad", atend(20, 10, 10, 0, 60, 1.5, 10, 1)},
    };
    for (const auto& c : cases) {
        Drawing d;
        put(d, c.s);
        d.smoothtol = 0.1;
        filletlinearc(d);
        expectrounded(d, c.s, 0.1, c.name);
        // Tried from the arc's radius down by (10 - 0.15) / 100: the radius
        // is one of 10, 9.9015, 9.803 ... and too large a fillet leaves T.
        double rf = 10;
        bool member = false;
        for (int k = 0; k < 101 && !member; ++k, rf -= 0.0985) member = std::fabs(d.arcr[1] - rf) < 1e-9;
        EXPECT_TRUE(member) << c.name << " radius " << d.arcr[1];
        EXPECT_LT(d.arcr[1], 10) << c.name;
    }
}

TEST(Filletlinearc, CornerWindow)
{
    // A large arc for the small corners, so that the first trial (its own
    // radius) fits; the upper bound is lowered to 60 degrees to show it.
    const struct {
        const char* name;
        double r, kinkdeg, maxkink, tol;
        bool rounded;
    } cases[] = {
        {"just under 0.11 degrees", 100, 0.1099, 179.9, 0.1, false},
        {"just over 0.11 degrees", 100, 0.1101, 179.9, 0.1, true},
        {"just under the upper bound", 10, 59.99, 60, 0.2, true},
        {"just over the upper bound", 10, 60.01, 60, 0.2, false},
    };
    for (const auto& c : cases) {
        const Shape s = atend(0, 0, c.r, 10, 40, c.kinkdeg * deg, 10);
        Drawing d;
        put(d, s);
        d.maxkink = c.maxkink;
        d.smoothtol = c.tol;
        filletlinearc(d);
        if (c.rounded) {
            expectrounded(d, s, c.tol, c.name);
        } else {
            EXPECT_TRUE(unchanged(d, s)) << c.name;
        }
    }
    // The smallest corner is rounded at the first trial, the arc's radius.
    Drawing d;
    put(d, atend(0, 0, 100, 10, 40, 0.1101 * deg, 10));
    filletlinearc(d);
    ASSERT_EQ(d.arccount, 2);
    EXPECT_EQ(d.arcr[1], 100);
}

TEST(Filletlinearc, SmallArcsGetOneTrial)
{
    // Radius 0.15: the one trial at 0.15 passes. Radius 0.12: the one trial
    // fails (the fillet is below the minimum radius). Just above 0.15 the
    // radius step is too small to lower the radius; the trials still end.
    const Shape at = atend(0, 0, 0.15, 0, 150, 1.5, 1);
    Drawing d;
    put(d, at);
    filletlinearc(d);
    expectrounded(d, at, 0.1, "radius 0.15");
    EXPECT_EQ(d.arcr[1], 0.15);

    const Shape below = atend(0, 0, 0.12, 0, 150, 1.5, 1);
    Drawing b;
    put(b, below);
    filletlinearc(b);
    EXPECT_TRUE(unchanged(b, below));

    const Shape above = atend(0, 0, std::nextafter(0.15, 1.0), 0, 150, 1.5, 0.12);
    Drawing a;
    put(a, above);
    filletlinearc(a);
    EXPECT_TRUE(unchanged(a, above));
}

TEST(Filletlinearc, RefusedAtEveryRadius)
{
    const struct {
        const char* name;
        Shape s;
        double tol;
    } cases[] = {
        {"line too short for any fillet", atend(20, 10, 10, 0, 60, 1.0, 0.12), 0.1},
        {"every fillet leaves a tiny T", atend(20, 10, 10, 0, 60, 1.0, 10), 0.001},
        {"arc too short to trim", atend(20, 10, 10, 0, 0.8, 1.0, 10), 0.1},
    };
    for (const auto& c : cases) {
        Drawing d;
        put(d, c.s);
        d.smoothtol = c.tol;
        filletlinearc(d);
        EXPECT_TRUE(unchanged(d, c.s)) << c.name;
    }
}

TEST(Filletlinearc, JunctionAtTheCoincidingArcEnd)
{
    const Shape s = atend(20, 10, 10, 0, 60, 1.0, 10);
    const double sx = 30, sy = 10;  // the arc's start, which meets nothing
    const struct {
        const char* name;
        double jx, jy;
        bool rounded;
    } cases[] = {
        {"at the corner", s.x1 + 0.049, s.y1 - 0.049, false},
        {"0.051 off the corner", s.x1 + 0.051, s.y1, true},
        {"at the line's far end", s.x2, s.y2, true},
        {"at the arc's free start", sx, sy, true},
    };
    for (const auto& c : cases) {
        Drawing d;
        put(d, s);
        d.junctx[0] = c.jx;
        d.juncty[0] = c.jy;
        d.junctcount = 1;
        filletlinearc(d);
        EXPECT_EQ(d.arccount == 2, c.rounded) << c.name;
    }
}

TEST(Filletlinearc, ProgressAndCancel)
{
    const Shape s = atend(20, 10, 10, 0, 60, 1.0, 10);
    for (bool cancel : {false, true}) {
        Drawing d;
        RecordingPort port;
        d.ui = &port;
        d.progressform = formsmooth;
        put(d, s);
        port.onevents = [&] {
            if (cancel && port.text(formsmooth, "Label5") == " 0") d.cancelflag = 1;
        };
        filletlinearc(d);
        EXPECT_EQ(port.textsof(formsmooth, "Label3"), std::vector<std::string>{"Glätte......."});
        EXPECT_EQ(port.textsof(formsmooth, "Label4"), std::vector<std::string>{"Linie<>Bogen:"});
        EXPECT_EQ(port.textsof(formsmooth, "Label5"), std::vector<std::string>{" 0"});
        EXPECT_EQ(d.arccount, cancel ? 1 : 2) << (cancel ? "cancelled" : "run through");
    }
}

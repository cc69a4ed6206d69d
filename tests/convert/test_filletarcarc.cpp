// The arc/arc fillet step: corners rounded within the corner window and the
// tolerance, the fillet appended to the pair's contour, the pairs held back,
// progress and cancel, and arcendmatch.
#include "convert/smooth2.h"
#include "geolib/auxmath1.h"

#include "../geolib/arcpairs.h"
#include "fakeport.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace trellane;
using namespace trellane::arcpairs;
using trellane::fixture::RecordingPort;

namespace {

constexpr double todeg = 180 / pi;

void addpair(Drawing& d, const PairCase& c)
{
    Arc a, b;
    makepair(c, a, b);
    fixture::addarc(d, a.cx, a.cy, a.r, a.sa * todeg, a.ea * todeg);
    fixture::addarc(d, b.cx, b.cy, b.r, b.sa * todeg, b.ea * todeg);
}

PairCase kinked(double turn, int sense1 = 1, int sense2 = 1, bool swap = false)
{
    return {"", sense1, 10, 40, sense2, 6, 50, turn, swap, 0};
}

void window(Drawing& d)
{
    d.minkink = 0.11;
    d.maxkink = 179.9;
}

std::vector<double> arcvalues(const Drawing& d)
{
    std::vector<double> v;
    for (int32_t i = 0; i < d.arccount; ++i) {
        for (double x : {d.arccx[i], d.arccy[i], d.arcr[i], d.arca1[i], d.arca2[i]}) v.push_back(x);
    }
    return v;
}

double pointgap(const Drawing& d, int32_t i, bool iend, int32_t j, bool jend)
{
    const double ti = (iend ? d.arca2[i] : d.arca1[i]) / todeg;
    const double tj = (jend ? d.arca2[j] : d.arca1[j]) / todeg;
    return std::hypot(d.arccx[i] + d.arcr[i] * std::cos(ti) - d.arccx[j] - d.arcr[j] * std::cos(tj),
                      d.arccy[i] + d.arcr[i] * std::sin(ti) - d.arccy[j] - d.arcr[j] * std::sin(tj));
}

}  // namespace

TEST(Filletarcarc, NoArcsLeavesThePointListAndTheContours)
{
    Drawing d;
    RecordingPort port;
    d.ui = &port;
    d.progressform = formsmooth;
    fixture::addline(d, 0, 0, 1, 0);
    d.linecontour[0] = 5;
    d.ptcount = 3;
    filletarcarc(d);
    EXPECT_EQ(d.ptcount, 3);
    EXPECT_EQ(d.linecontour[0], 5);
    EXPECT_TRUE(port.calls.empty());
}

TEST(Filletarcarc, CornerOfEveryKindGetsATangentFilletOfItsContour)
{
    const struct {
        const char* name;
        PairCase pair;
    } cases[] = {
        {"same way, left", kinked(40)},
        {"same way, right", kinked(-40)},
        {"swapped", kinked(40, 1, 1, true)},
        {"start to start", kinked(-40, -1, 1)},
        {"end to end", kinked(40, 1, -1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        d.smoothtol = 0.1;
        window(d);
        fixture::addline(d, 100, 100, 101, 100);  // a contour of its own
        addpair(d, c.pair);
        d.ptcount = 4;
        filletarcarc(d);
        ASSERT_EQ(d.arccount, 3);
        EXPECT_EQ(d.arccontour[2], d.arccontour[1]);
        EXPECT_EQ(d.elemorder[d.linecount + 2], arcref + 2);
        EXPECT_EQ(d.ptcount, 0);
        // Each trimmed arc shares an end with the fillet, and the fillet
        // turns through no more than the corner and the trimmed bends.
        for (int32_t k = 0; k < 2; ++k) {
            double best = 1e9;
            for (bool ke : {false, true}) {
                for (bool fe : {false, true}) best = std::min(best, pointgap(d, k, ke, 2, fe));
            }
            EXPECT_LT(best, 1e-9);
        }
        // No kink left at either joint.
        for (int32_t k = 0; k < 2; ++k) {
            ArcRad a = loadarc(d, k), f = loadarc(d, 2);
            int16_t type = 0;
            double kink = 1;
            gettyp2(a.cx, a.cy, a.r, a.sa, a.ea, f.cx, f.cy, f.r, f.sa, f.ea, type, kink);
            EXPECT_NE(type, 0);
            EXPECT_LT(kink, 1e-6);
        }
        EXPECT_GE(d.arcr[2], d.minradius);
    }
}

TEST(Filletarcarc, CornerWindowBoundsAreInside)
{
    const struct {
        const char* name;
        double minkink, maxkink;
        bool rounded;
    } cases[] = {
        {"minkink just below the kink", 39.999, 179.9, true},
        {"minkink just above the kink", 40.001, 179.9, false},
        {"maxkink just above the kink", 0.11, 40.001, true},
        {"maxkink just below the kink", 0.11, 39.999, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        d.smoothtol = 0.1;
        d.minkink = c.minkink;
        d.maxkink = c.maxkink;
        addpair(d, kinked(40));
        filletarcarc(d);
        EXPECT_EQ(d.arccount, c.rounded ? 3 : 2);
    }
}

TEST(Filletarcarc, KinkBelowTheFloorIsNeverRounded)
{
    // 0.09 degrees is below 0.00174 radian; an open window does not help.
    Drawing d;
    d.smoothtol = 0.1;
    d.minkink = 0;
    d.maxkink = 180;
    addpair(d, kinked(0.09));
    filletarcarc(d);
    EXPECT_EQ(d.arccount, 2);
}

TEST(Filletarcarc, FilletRefusedAtEveryRadiusLeavesThePair)
{
    // Within 0.001 of the old circles no fillet of 0.15 or more fits a
    // corner of 40 degrees.
    Drawing d;
    d.smoothtol = 0.001;
    window(d);
    addpair(d, kinked(40));
    const std::vector<double> before = arcvalues(d);
    filletarcarc(d);
    EXPECT_EQ(d.arccount, 2);
    EXPECT_EQ(arcvalues(d), before);
}

TEST(Filletarcarc, TinyArcsEndTheSearchAfterOneTrial)
{
    // Radii of 0.03 give a start radius below 0.1 and a negative step; the
    // search must still end (with no fillet: the radius is too small).
    Drawing d;
    d.smoothtol = 0.1;
    window(d);
    addpair(d, {"", 1, 0.03, 90, 1, 0.03, 90, 60, false, 0});
    filletarcarc(d);
    EXPECT_EQ(d.arccount, 2);
}

TEST(Filletarcarc, JunctionAtTheCornerHoldsThePairBack)
{
    const struct {
        const char* name;
        int32_t junctcount;
        double dy;
        bool rounded;
    } cases[] = {
        {"junction at the corner", 1, 0.04, false},
        {"junction 0.06 away", 1, 0.06, true},
        {"empty junction list", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        d.smoothtol = 0.1;
        window(d);
        addpair(d, kinked(40));
        d.junctx[0] = jx;
        d.juncty[0] = jy + c.dy;
        d.junctcount = c.junctcount;
        filletarcarc(d);
        EXPECT_EQ(d.arccount, c.rounded ? 3 : 2);
    }
}

TEST(Filletarcarc, FilletsMadeInTheRunAreNotPairedAgain)
{
    // Two corners in one contour of three arcs: two fillets, none on a fillet.
    Drawing d;
    d.smoothtol = 0.1;
    window(d);
    addpair(d, kinked(40));
    const double t = d.arca2[1] / todeg;
    const double ex = d.arccx[1] + 6 * std::cos(t), ey = d.arccy[1] + 6 * std::sin(t);
    // A third arc leaving the second's end at a corner of 40 degrees.
    const double dir = t + pi / 2 + 40 * deg;
    fixture::addarc(d, ex - 8 * std::sin(dir), ey + 8 * std::cos(dir), 8,
                    (dir - pi / 2) * todeg, (dir - pi / 2) * todeg + 30);
    filletarcarc(d);
    EXPECT_EQ(d.arccount, 5);
}

TEST(Filletarcarc, ProgressEveryFiftyArcsAndCancelAtTheNextArc)
{
    Drawing d;
    RecordingPort port;
    d.ui = &port;
    d.progressform = formsmooth;
    d.smoothtol = 0.1;
    window(d);
    for (int k = 0; k < 120; ++k) fixture::addarc(d, 1000 + 10 * k, 0, 1, 0, 90);
    addpair(d, kinked(40));
    port.onevents = [&] {
        if (port.text(formsmooth, "Label5") == " 100") d.cancelflag = 1;
    };
    d.ptcount = 0;
    filletarcarc(d);
    EXPECT_EQ(port.textsof(formsmooth, "Label3"), std::vector<std::string>{"Glätte......."});
    EXPECT_EQ(port.textsof(formsmooth, "Label4"), std::vector<std::string>{"Bogen<>Bogen:"});
    EXPECT_EQ(port.textsof(formsmooth, "Label5"), (std::vector<std::string>{" 0", " 50", " 100"}));
    EXPECT_EQ(d.arccount, 122);
}

TEST(Arcendmatch, LaterPairingsOverwriteEarlierOnes)
{
    // Arc 1 from 0 to 90 degrees on the unit circle: start (1, 0), end (0, 1).
    const double q = pi / 2;
    const struct {
        const char* name;
        double cx2, cy2, sa2, ea2;
        int16_t m;
    } cases[] = {
        {"start to start", 2, 0, pi, 1.5 * pi, 1},
        {"start to end", 1, -1, 0, q, 2},
        {"end to start", 0, 2, 1.5 * pi, 0, 2},
        {"end to end", -1, 1, 1.5 * pi, 0, 1},
        {"apart", 5, 5, 0, q, 0},
        // Two arcs closing a circle: start to end, then end to start.
        {"both ends", 0, 0, q, 0, 2},
        // The same arc twice: start to start, then end to end.
        {"same arc", 0, 0, 0, q, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int16_t m = 9;
        arcendmatch(0, 0, 1, 0, q, c.cx2, c.cy2, 1, c.sa2, c.ea2, m);
        EXPECT_EQ(m, c.m);
    }
}

TEST(Arcendmatch, EndsWithinAHundredth)
{
    const struct {
        const char* name;
        double shift;
        int16_t m;
    } cases[] = {{"0.009 apart", 0.009, 2}, {"0.011 apart", 0.011, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int16_t m = 9;
        // Arc 2 starts at arc 1's end (0, 1), shifted.
        arcendmatch(0, 0, 1, 0, pi / 2, c.shift, 2, 1, 1.5 * pi, 0, m);
        EXPECT_EQ(m, c.m);
    }
}

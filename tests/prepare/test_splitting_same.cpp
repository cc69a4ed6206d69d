// The junction analysis gives the same store, messages and progress as the
// plain scan of every element it replaced, on random drawings made to sit on
// the edges of its tolerances.
#include "literal_splitting.h"

#include "prepare/junctions.h"

#include "fakeport.h"
#include "samerun.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace trellane;
using fixture::addarc;
using fixture::addline;
using fixture::RecordingPort;

namespace {

constexpr double deg = 3.14159265358979323846 / 180;

// Offsets that land just under, at and just over the tolerances of the
// analysis (0.0001 end match, 0.001 on-line and end tests, 0.01 box).
const std::vector<double> nudges = {0,       0,        0,       0.00005,  -0.00005, 0.0000999,
                                    0.0001,  0.000101, -0.0001, 0.000999, 0.001,    -0.001,
                                    0.00101, 0.00999,  0.01,    -0.01,    0.0101,   1e-12};

// Draws drawings and points from one seeded engine. Each draw advances it, so adding, removing or
// reordering a pick changes what follows for that seed. A seed in a failure message leads back to
// the same drawing only while the sequence of draws is unchanged.
class Maker {
public:
    explicit Maker(unsigned seed) : rng_(seed) {}

    // Gives 0 to n - 1. n must be at least 1, which is why callers rule out an empty list before
    // picking from it.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // Three of the 18 entries are 0, so about one value in six leaves a coordinate exactly where
    // it was.
    double nudge() { return nudges[pick(static_cast<int>(nudges.size()))]; }
    // A lattice coordinate: many ends meet, many lines run collinear.
    double lat() { return 0.5 * pick(9); }
    double any() { return std::uniform_real_distribution<double>(-1, 5)(rng_); }

    // A point somewhere on element e of d (lines first, then arcs).
    void onelement(const Drawing& d, double& x, double& y)
    {
        const int32_t total = d.linecount + d.arccount;
        if (total == 0) {
            x = lat();
            y = lat();
            return;
        }
        const int32_t e = pick(total);
        if (e < d.linecount) {
            // The fractions next to 0 and 1 aim at the end tolerance: on a line of length 4,
            // 0.0001 gives a point 0.0004 from the start, close enough to count as the end.
            const double fractions[] = {0, 0.25, 0.5, 1.0 / 3, 0.75, 1, 0.0001, 0.9999};
            const double f = fractions[pick(8)];
            x = d.linex1[e] + f * (d.linex2[e] - d.linex1[e]);
            y = d.liney1[e] + f * (d.liney2[e] - d.liney1[e]);
        } else {
            const int32_t k = e - d.linecount;
            const double a1 = d.arca1[k], a2 = d.arca2[k];
            // The mean is not always on the arc: for 300 to 45 it is 172.5, outside the span, so
            // the set also yields points on the circle that must not cut. 0 and 359.9999 sit on
            // either side of the wrap.
            const double angles[] = {a1, a2, (a1 + a2) / 2, a1 + 10, a2 - 10, 0, 359.9999, 180};
            const double t = angles[pick(8)] * deg;
            x = d.arccx[k] + d.arcr[k] * std::cos(t);
            y = d.arccy[k] + d.arcr[k] * std::sin(t);
        }
    }

    // Elements are added one after another and onelement sees just those already present, so a
    // joint refers to an earlier element. Of the twelve kinds, four are joints, two are degenerate
    // lines, four are ordinary lines and two are arcs.
    void drawing(Drawing& d, int32_t count, bool wild)
    {
        for (int32_t n = 0; n < count; ++n) {
            const int what = pick(12);
            double x1 = lat(), y1 = lat(), x2 = lat(), y2 = lat();
            if (what <= 3) {
                // A T-joint or an end on an end: start on an element.
                onelement(d, x1, y1);
                x1 += nudge();
                y1 += nudge();
                if (pick(3) == 0) {
                    onelement(d, x2, y2);
                    x2 += nudge();
                }
                addline(d, x1, y1, x2, y2);
            } else if (what == 4) {
                addline(d, x1, y1, x1, y1);  // zero length
            } else if (what == 5) {
                addline(d, x1, y1, x1 + nudge(), y1 + nudge());  // tiny
            } else if (what == 6) {
                addline(d, any(), any(), any(), any());
            } else if (what <= 9) {
                addline(d, x1, y1, x2, y2);
            } else {
                const double radii[] = {0.5, 1, 2, 0.25, 0.001, 1.0000001};
                const double r = radii[pick(6)];
                const double starts[] = {0, 90, 180, 270, 300, 330, 45, 359.99};
                double a1 = starts[pick(8)];
                double a2 = starts[pick(8)];  // a2 < a1 passes 0; a2 = a1 is a full circle
                // Equal picks alone make a full circle of 1 arc in 8; this raises the share to 11
                // in 32.
                if (pick(4) == 0) a2 = a1;
                if (pick(3) == 0) {
                    // Centre so that an end lands on an element.
                    double px = 0, py = 0;
                    onelement(d, px, py);
                    // An end is the centre plus r times the cosine and sine of its angle, so the
                    // centre is the wanted point minus that. For r = 2, a1 = 90 and the point (3,
                    // 1), the centre is (3, -1). Only x is nudged.
                    addarc(d, px - r * std::cos(a1 * deg) + nudge(), py - r * std::sin(a1 * deg), r, a1,
                           a2);
                } else {
                    addarc(d, lat(), lat(), r, a1, a2);
                }
            }
        }
        // Varied contour numbers make a piece that takes its number from the wrong element show up
        // in the comparison.
        for (int32_t i = 0; i < d.linecount; ++i) d.linecontour[i] = pick(5);
        for (int32_t k = 0; k < d.arccount; ++k) d.arccontour[k] = pick(5);
        if (!wild) return;
        // Far, huge, infinite and undefined numbers.
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double odd[] = {inf, -inf, nan, 1e300, -1e300, 1e6, 1e-300};
        const int edits = 1 + pick(3);
        for (int e = 0; e < edits && d.linecount > 0; ++e) {
            const int32_t i = pick(d.linecount);
            const double v = odd[pick(7)];
            switch (pick(4)) {
            case 0: d.linex1[i] = v; break;
            case 1: d.liney1[i] = v; break;
            case 2: d.linex2[i] = v; break;
            default: d.liney2[i] = v; break;
            }
        }
        if (d.arccount > 0 && pick(2) == 0) {
            const int32_t k = pick(d.arccount);
            switch (pick(4)) {
            case 0: d.arcr[k] = -1; break;
            case 1: d.arcr[k] = odd[pick(7)]; break;
            case 2: d.arccx[k] = odd[pick(7)]; break;
            default: d.arca1[k] = odd[pick(7)]; break;
            }
        }
    }

private:
    std::mt19937 rng_;
};

// Runs the analysis and the reference on copies of d, with the same progress
// form and a cancel at the same event (0: none), and compares everything.
// Returns the number of elements the run added (to show the cases cut) and,
// when asked, the messages shown.
int32_t analysesame(const Drawing& d, int16_t form, int cancelat, const std::string& where,
                    std::vector<std::string>* messages = nullptr)
{
    Drawing mine = d, theirs = d;
    RecordingPort myport, theirport;
    int myseen = 0, theirseen = 0;
    myport.onevents = [&] {
        if (++myseen == cancelat) mine.cancelflag = 1;
    };
    theirport.onevents = [&] {
        if (++theirseen == cancelat) theirs.cancelflag = 1;
    };
    mine.ui = &myport;
    theirs.ui = &theirport;
    mine.progressform = theirs.progressform = form;
    int16_t myflag = 7, theirflag = 7;
    schnittanalyse(mine, myflag);
    literal::schnittanalyse(theirs, theirflag);
    EXPECT_EQ(myflag, theirflag) << where;
    same::expectdrawing(mine, theirs, where);
    same::expectcalls(myport, theirport, where);
    if (messages) *messages = myport.messages();
    return mine.linecount + mine.arccount - d.linecount - d.arccount;
}

TEST(SplittingSame, RandomDrawings)
{
    int32_t added = 0;
    int cutdrawings = 0;
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        Maker m(seed);
        Drawing d;
        const bool wild = seed % 10 == 0;
        m.drawing(d, 2 + m.pick(40), wild);
        const int32_t a = analysesame(d, 0, 0, "seed " + std::to_string(seed));
        added += a;
        if (a > 0) ++cutdrawings;
        if (HasFatalFailure()) return;
    }
    // The drawings must actually exercise the cuts.
    EXPECT_GT(cutdrawings, 1500);
    EXPECT_GT(added, 10000);
}

TEST(SplittingSame, SplitatOnRandomPoints)
{
    for (unsigned seed = 1; seed <= 1500; ++seed) {
        Maker m(seed * 7919);
        Drawing d;
        m.drawing(d, 2 + m.pick(30), seed % 10 == 0);
        // P on an element, nudged, or an odd number; splitter of either kind.
        double px = 0, py = 0;
        m.onelement(d, px, py);
        px += m.nudge();
        py += m.nudge();
        if (seed % 25 == 0) px = std::numeric_limits<double>::quiet_NaN();
        if (seed % 25 == 5) py = std::numeric_limits<double>::infinity();
        const int16_t kind = static_cast<int16_t>(1 + m.pick(2));
        const int32_t index = m.pick(std::max(d.linecount, d.arccount) + 1);
        Drawing mine = d, theirs = d;
        RecordingPort myport, theirport;
        mine.ui = &myport;
        theirs.ui = &theirport;
        int16_t myflag = 3, theirflag = 3;
        splitat(mine, px, py, index, kind, myflag);
        literal::splitat(theirs, px, py, index, kind, theirflag);
        const std::string where = "seed " + std::to_string(seed);
        EXPECT_EQ(myflag, theirflag) << where;
        same::expectdrawing(mine, theirs, where);
        same::expectcalls(myport, theirport, where);
        if (HasFatalFailure()) return;
    }
}

TEST(SplittingSame, PacingAndCancelOnLargerDrawings)
{
    const int16_t forms[] = {0, formcorrect, formconvert, formsmooth};
    for (unsigned seed = 1; seed <= 24; ++seed) {
        Maker m(seed * 104729);
        Drawing d;
        // Gives 250 to 549 elements, enough to get past the progress steps of 100.
        m.drawing(d, 250 + m.pick(300), false);
        const int16_t form = forms[seed % 4];
        // No cancel, a cancel at the entry or first event, and one mid-run.
        const int cancels[] = {0, 1, 2, 3 + m.pick(4)};
        for (const int cancelat : cancels) {
            analysesame(d, form, cancelat,
                        "seed " + std::to_string(seed) + " form " + std::to_string(form) + " cancel at " +
                            std::to_string(cancelat));
            if (HasFatalFailure()) return;
        }
    }
}

TEST(SplittingSame, StoreFull)
{
    {
        // Two lines through (5, 0) besides the splitter, room for one piece.
        Drawing d;
        addline(d, 0, 0, 10, 0);
        addline(d, 5, -5, 5, 5);
        addline(d, 5, 0, 5, 9);
        addline(d, 0, -1, 10, 1);
        for (int32_t k = d.linecount; k < maxlines - 1; ++k) addline(d, 100, 100, 101, 100);
        std::vector<std::string> shown;
        // The result 1 shows that a cut made before the store filled up is kept. Only one message
        // appears although several cuts had no room.
        EXPECT_EQ(analysesame(d, formcorrect, 0, "lines", &shown), 1);
        EXPECT_EQ(shown, std::vector<std::string>{"Zu viele Linien !"});
    }
    {
        Drawing d;
        addline(d, std::cos(45 * deg), std::sin(45 * deg), 5, 5);
        addarc(d, 0, 0, 1, 0, 90);
        // Both arcs lie on the same circle and hold the line's start at 45 degrees. Cutting one of
        // them fills the store, and the other then finds no room.
        addarc(d, 0, 0, 1, 10, 80);
        for (int32_t k = d.arccount; k < maxarcs - 1; ++k) addarc(d, 100, 100, 1, 0, 90);
        std::vector<std::string> shown;
        EXPECT_EQ(analysesame(d, formconvert, 0, "arcs", &shown), 1);
        EXPECT_EQ(shown, std::vector<std::string>{"Zu viele Bögen !"});
    }
}

}  // namespace

// The smoothing keeps T: each step's changes stay within its tolerance of
// the elements they replace (segments and arc spans, not circles), changes
// on changes stay within it of the input elements they descend from, both
// ways, also beside another contour, and the whole run on the traced dragon
// of the shared samples stays within T both ways.
#include "convert/convert.h"

#include "testutil.h"
#include "tolerancefixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace trellane;

namespace {

constexpr double pi = 3.14159265358979;
constexpr double deg = pi / 180;

void arc(Drawing& d, double cx, double cy, double r, double a1, double a2)
{
    fixture::addarc(d, cx, cy, r, a1, a2);
}

void line(Drawing& d, double x1, double y1, double x2, double y2)
{
    fixture::addline(d, x1, y1, x2, y2);
}

// A line leaving the end of the counter-clockwise arc (cx, cy, r, a1 -> a2,
// degrees) at a kink of turn radians from the arc's tangent.
void arcthenline(Drawing& d, double cx, double cy, double r, double a1, double a2, double turn,
                 double len)
{
    arc(d, cx, cy, r, a1, a2);
    const double e = a2 * deg;
    const double ex = cx + r * std::cos(e), ey = cy + r * std::sin(e);
    const double u = e + pi / 2 + turn;
    line(d, ex, ey, ex + len * std::cos(u), ey + len * std::sin(u));
}

// A short line between two arcs, kinked at both ends (line 0, arcs 0 and 1):
// at T = 0.1 its tangent adjustment at the first arc moves it within T, and
// the one at the second arc, within T of the line as the first left it,
// carries it farther than T from where it started.
void kinkedchain(Drawing& d)
{
    const double r1 = 29.7, r2 = 2.6, len = 0.385;
    arc(d, 0, 0, r1, 90 - 102, 90);
    const double dir = pi - 0.3;
    const double lx = len * std::cos(dir), ly = r1 + len * std::sin(dir);
    const double d2 = dir - 0.11;
    const double c2x = lx - r2 * std::sin(d2), c2y = ly + r2 * std::cos(d2);
    const double b1 = std::atan2(ly - c2y, lx - c2x) / deg;
    arc(d, c2x, c2y, r2, b1, b1 + 42);
    line(d, 0, r1, lx, ly);
}

// The same elements, lines either way round.
bool samegeometry(const Drawing& a, const Drawing& b)
{
    if (a.linecount != b.linecount || a.arccount != b.arccount) return false;
    for (int32_t i = 0; i < a.linecount; ++i) {
        const bool same = a.linex1[i] == b.linex1[i] && a.liney1[i] == b.liney1[i] &&
                          a.linex2[i] == b.linex2[i] && a.liney2[i] == b.liney2[i];
        const bool flipped = a.linex1[i] == b.linex2[i] && a.liney1[i] == b.liney2[i] &&
                             a.linex2[i] == b.linex1[i] && a.liney2[i] == b.liney1[i];
        if (!same && !flipped) return false;
    }
    for (int32_t i = 0; i < a.arccount; ++i) {
        if (a.arccx[i] != b.arccx[i] || a.arccy[i] != b.arccy[i] || a.arcr[i] != b.arcr[i] ||
            a.arca1[i] != b.arca1[i] || a.arca2[i] != b.arca2[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST(SmoothingTolerance, ChangesThatOnlyTheOldChecksAcceptAreRefusedOrGetASmallerFillet)
{
    // Each fixture with the change that the checks of the steps accepted
    // before they measured against the old segments and arc spans (the
    // element that strays, as it came out then).
    const struct {
        const char* name;
        std::function<void(Drawing&)> setup;
        std::function<void(Drawing&)> step;
        double tol;
        Span accepted;
        double radius;  // 0: the change is refused; else the fillet was this large
    } cases[] = {
        {"refit follows the old circle past the joint",
         [](Drawing& d) {
             // B0, nearly straight, runs from A's end J = (0, 5) to a point G on
             // A's circle 2 further on.
             arc(d, 0, 0, 5, 30, 90);
             const double phi = 2 * std::asin(0.2);
             const double gx = 5 * std::cos(pi / 2 + phi), gy = 5 * std::sin(pi / 2 + phi);
             const double mx = gx / 2, my = (5 + gy) / 2, dx = gx, dy = gy - 5;
             const double cl = std::hypot(dx, dy), h = std::sqrt(1e6 - cl * cl / 4);
             const double cx = mx - dy / cl * h, cy = my + dx / cl * h;
             arc(d, cx, cy, 1000, std::atan2(5 - cy, -cx) / deg, std::atan2(gy - cy, gx - cx) / deg);
         },
         [](Drawing& d) { refitarcs(d); }, 0.01, Span::arcdeg(0, 0, 5, 90, 113.0739), 0},
        {"tangent adjustment lengthens the arc along its circle",
         [](Drawing& d) { arcthenline(d, 0, 0, 20, 40, 110, 0.37, 15); },
         [](Drawing& d) { smoothlinearc(d); }, 0.2, Span::arcdeg(0, 0, 20, 40, 145.7501), 0},
        {"acute line/line corner of 30 degrees",
         [](Drawing& d) {
             const double p = 172.5 * deg, q = 202.5 * deg;
             line(d, 10 * std::cos(p), 10 * std::sin(p), 0, 0);
             line(d, 0, 0, 10 * std::cos(q), 10 * std::sin(q));
         },
         [](Drawing& d) { filletlineline(d); }, 0.1,
         Span::arcdeg(-0.5745973181655523, -0.0756471720435125, 0.15, 292.5, 82.5), 0},
        {"acute line/arc corner of 10 degrees",
         [](Drawing& d) { arcthenline(d, 0, 0, 1, 0, 60, -170 * deg, 5); },
         [](Drawing& d) { filletlinearc(d); }, 0.1,
         Span::arcdeg(1.0456406862026479, 0.4987562584646549, 0.1585, 70, 205.5005), 0},
        {"arc/arc corner",
         [](Drawing& d) {
             arc(d, 0, 0, 18.83, 28.25, 80.24);
             arc(d, -0.35301918482374006, 21.881888541876986, 4.86, 240.44, 316.84);
         },
         [](Drawing& d) { filletarcarc(d); }, 0.5,
         Span::arcdeg(4.3621823926674566, 10.53163829910139, 7.4307, 67.5008, 112.5593), 7.4307},
    };
    for (const auto& c : cases) {
        auto d = std::make_unique<Drawing>();
        c.setup(*d);
        const auto before = std::make_unique<Drawing>(*d);
        // The fixture shows the fault: the change accepted then strays.
        EXPECT_GT(deviation(c.accepted, drawingspans(*before), 1e-9), c.tol) << c.name;
        d->smoothtol = c.tol;
        c.step(*d);
        const fixture::Worst w = fixture::worstdeviation(*d, *before, c.tol, 1e-9);
        EXPECT_LE(w.value, c.tol + 1e-9) << c.name << ": " << w.text();
        // Nor is any part of the old drawing, such as a corner that a fillet
        // cuts off, farther than T from the new one.
        const fixture::Worst back = fixture::worstdeviation(*before, *d, c.tol, 1e-9);
        EXPECT_LE(back.value, c.tol + 1e-9) << c.name << ": " << back.text();
        if (c.radius == 0) {
            EXPECT_TRUE(samegeometry(*d, *before)) << c.name;
        } else {
            ASSERT_EQ(d->arccount, before->arccount + 1) << c.name;
            EXPECT_LT(d->arcr[d->arccount - 1], c.radius) << c.name;
        }
    }
}

TEST(SmoothingTolerance, ChangesOnChangedElementsStayWithinTOfTheRunsInput)
{
    // The chain of kinkedchain: the line's second adjustment is within T of
    // the line as the first left it, not of where it started. Held to what
    // the line descends from, the second change is refused.
    auto d = std::make_unique<Drawing>();
    kinkedchain(*d);
    const auto start = std::make_unique<Drawing>(*d);
    const double t = 0.1;
    d->smoothtol = t;

    auto alone = std::make_unique<Drawing>(*d);
    smoothlinearc(*alone);
    EXPECT_GT(fixture::worstdeviation(*alone, *start, t, 1e-9).value, t);

    RunInput input(*d, t);
    smoothlinearc(*d, &input);
    EXPECT_FALSE(samegeometry(*d, *start)) << "the first adjustment is kept";
    const fixture::Worst w = fixture::worstdeviation(*d, *start, t, 1e-9);
    EXPECT_LE(w.value, t + 1e-9) << w.text();
}

TEST(SmoothingTolerance, ANeighbouringContourLetsNoChangeDriftFromWhatItDescendsFrom)
{
    // The chain above, and a line of a contour of its own lying 0.06 from
    // where the chain's line drifts when each change is held only to what it
    // changes. Measured against the nearest elements of the whole input, the
    // drifted line passes (it runs beside the neighbour), so that check kept
    // it: 0.159 from the chain as it started, and the first arc 0.161 from
    // what became of the chain. Held to what each element descends from, the
    // drift is refused.
    const double t = 0.1;
    auto chain = std::make_unique<Drawing>();
    kinkedchain(*chain);
    chain->smoothtol = t;
    auto alone = std::make_unique<Drawing>(*chain);
    smoothlinearc(*alone);
    const Span drifted = linespan(*alone, 0);
    EXPECT_GT(deviation(drifted, drawingspans(*chain), 1e-9), t);
    auto start = std::make_unique<Drawing>(*chain);
    line(*start, drifted.x1, drifted.y1 + 0.06, drifted.x2, drifted.y2 + 0.06);
    const Span neighbour = linespan(*start, 1);
    EXPECT_LE(deviation(drifted, drawingspans(*start), 1e-9), t);

    const struct {
        const char* name;
        std::function<void(Drawing&)> run;
    } runs[] = {
        {"the line/arc adjustment with the run's descent",
         [](Drawing& d) {
             RunInput input(d, d.smoothtol);
             smoothlinearc(d, &input);
         }},
        {"the whole smoothing run",
         [t](Drawing& d) {
             d.smootht = d.smootht2 = t;
             ASSERT_EQ(runsmoothing(d, false), SmoothResult::done);
         }},
    };
    for (const auto& r : runs) {
        auto d = std::make_unique<Drawing>(*start);
        r.run(*d);
        // The neighbour stays as it is; the chain is measured without it.
        int32_t at = -1;
        for (int32_t i = 0; i < d->linecount; ++i) {
            const Span e = linespan(*d, i);
            if (e.x1 == neighbour.x1 && e.y1 == neighbour.y1 && e.x2 == neighbour.x2 &&
                e.y2 == neighbour.y2) {
                at = i;
            }
        }
        ASSERT_GE(at, 0) << r.name;
        auto out = std::make_unique<Drawing>(*d);
        out->linex1[at] = out->linex1[out->linecount - 1];
        out->liney1[at] = out->liney1[out->linecount - 1];
        out->linex2[at] = out->linex2[out->linecount - 1];
        out->liney2[at] = out->liney2[out->linecount - 1];
        out->linecount -= 1;
        EXPECT_FALSE(samegeometry(*out, *chain)) << r.name << ": the first adjustment is kept";
        const fixture::Worst w = fixture::worstdeviation(*out, *chain, t, 1e-9);
        EXPECT_LE(w.value, t + 1e-9) << r.name << ": " << w.text();
        const fixture::Worst back = fixture::worstdeviation(*chain, *out, t, 1e-9);
        EXPECT_LE(back.value, t + 1e-9) << r.name << ": " << back.text();
    }
}

// The traced dragon, corrected and converted, then smoothed (at T = 0.1 with
// the line/line fillet at TL = 0.1, and at T = 0.5 without it): no element
// of the smoothing's output strays farther than T from the smoothing's
// input, nor any element of the input farther than T from the output.
TEST(SmoothingTolerance, TracedDragonStaysWithinT)
{
    const auto base = fixture::correctedsample(fixture::dragonsample);
    if (!base) GTEST_SKIP() << "no shared sample folder";
    const struct {
        double t, tl;  // tl 0: the line/line option is not ticked
    } runs[] = {{0.1, 0.1}, {0.5, 0}};
    for (const auto& r : runs) {
        auto input = std::make_unique<Drawing>(*base);
        input->convtol = r.t;
        ASSERT_TRUE(runconversion(*input)) << "T " << r.t;
        auto d = std::make_unique<Drawing>(*input);
        d->smootht = d->smootht2 = r.t;
        d->smoothtl = r.tl;
        ASSERT_EQ(runsmoothing(*d, r.tl > 0), SmoothResult::done) << "T " << r.t;
        const double bound = std::max(r.t, r.tl);
        const fixture::Worst w = fixture::worstdeviation(*d, *input, bound);
        EXPECT_LE(w.value, bound + 1e-9) << "T " << r.t << " TL " << r.tl << ", " << w.over
                                         << " elements over, worst " << w.text();
        const fixture::Worst back = fixture::worstdeviation(*input, *d, bound);
        EXPECT_LE(back.value, bound + 1e-9) << "T " << r.t << " TL " << r.tl << ", " << back.over
                                            << " input elements over, worst " << back.text();
    }
}

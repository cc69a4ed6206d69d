// The smoothing steps find the pairs that meet through an index of the
// element ends and give exactly what the plain loops over every pair give:
// the same store, lists, events and cancels, with and without the run's
// input, on random contours whose joints lie on and beside the tolerances of
// the joint tests and whose kinks lie on and beside the steps' windows; and
// the whole smoothing run with either set of steps.
#include "literal_smoothing.h"

#include "edgedrawings.h"
#include "samerun.h"
#include "testutil.h"

#include "convert/chain.h"
#include "convert/smoothpairs.h"
#include "prepare/junctions.h"

#include <gtest/gtest.h>

#include <string>

using namespace trellane;

namespace {

using StepFn = void (*)(Drawing&, RunInput*);

struct Step {
    const char* name;
    StepFn fast, plain;
};

const Step steps[] = {
    {"smoothlinearc", smoothlinearc, literal::smoothlinearc},
    {"filletlinearc", filletlinearc, literal::filletlinearc},
    {"refitarcs", refitarcs, literal::refitarcs},
    {"filletarcarc", filletarcarc, literal::filletarcarc},
    {"filletlineline", filletlineline, literal::filletlineline},
};

// Contours, now and then some loose elements and a value that is not
// finite, the junction list found as the run finds it (or left empty), and
// the values the run sets: its limits, T and TL, the corner window.
void makedrawing(edge::Maker& m, Drawing& d, int n)
{
    static const double tols[] = {0.01, 0.05, 0.1, 0.5, 2};
    const double base = m.chance(5) ? (m.chance(50) ? 1e6 : -3e5) : 0;
    const double side = 1 + m.pick(6);
    m.contours(d, n, side, base);
    if (m.chance(25)) m.drawing(d, 1 + m.pick(n / 4 + 1), side, base, 40);
    if (m.chance(15)) m.oddities(d);
    if (m.chance(70)) findjunctions(d);
    setlimits(d);
    d.smootht = d.smootht2 = tols[m.pick(5)];
    d.smoothtl = m.chance(50) ? d.smootht : tols[1 + m.pick(4)];
    d.smoothtol = m.pick(2) == 0 ? d.smootht : d.smoothtl;
    d.minkink = 0.11;
    d.maxkink = 179.9;
}

// The step alone or with the run's input, taken from the drawing the step
// starts from.
auto withinput(StepFn step, bool input, double reach)
{
    return [=](Drawing& x) {
        if (!input) {
            step(x, nullptr);
            return;
        }
        RunInput in(x, reach);
        step(x, &in);
    };
}

// Every step on d, fast and plain, without a cancel and with one at a random
// event, for both progress forms; counts the steps that changed the drawing.
void everystep(edge::Maker& m, const Drawing& d, int changed[5], const std::string& name)
{
    const bool input = m.chance(60);
    const double reach = std::max(d.smootht, d.smoothtl);
    for (int k = 0; k < 5; ++k) {
        const Step& st = steps[k];
        const auto fast = withinput(st.fast, input, reach);
        const auto plain = withinput(st.plain, input, reach);
        same::bothways([&m](int n) { return m.pick(n); }, d, {0, formsmooth}, fast, plain,
                       name + " " + st.name + (input ? " with input" : ""));
        if (::testing::Test::HasFatalFailure()) return;
        // Against the drawing chained only: the chaining turns lines.
        Drawing after = d, chained = d;
        fast(after);
        chaincontours(chained);
        if (fixture::storevalues(after) != fixture::storevalues(chained)) ++changed[k];
    }
}

TEST(SmoothingSame, EveryStepOnSmallContours)
{
    int changed[5] = {};
    for (uint64_t seed = 1; seed <= 800; ++seed) {
        edge::Maker m(seed);
        Drawing d;
        makedrawing(m, d, 1 + m.pick(50));
        everystep(m, d, changed, "seed " + std::to_string(seed));
        if (HasFatalFailure()) return;
    }
    // Each step changed many of the drawings, so the pairs that meet were
    // really treated.
    for (int k = 0; k < 5; ++k) EXPECT_GT(changed[k], 100) << steps[k].name;
}

// Hundreds of elements: progress and events beyond the first hundred
// elements, cancels deep into a step, pairs far apart in the store.
TEST(SmoothingSame, EveryStepOnLargerDrawings)
{
    int changed[5] = {};
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        edge::Maker m(7000 + seed);
        Drawing d;
        makedrawing(m, d, 600 + m.pick(900));
        everystep(m, d, changed, "large seed " + std::to_string(seed));
        if (HasFatalFailure()) return;
    }
}

// The whole run, its steps fast or plain, with and without the line/line
// fillet, and with a cancel at a random event.
TEST(SmoothingSame, WholeRun)
{
    int done = 0;
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        edge::Maker m(5000 + seed);
        Drawing d;
        makedrawing(m, d, 1 + m.pick(seed % 10 == 0 ? 800 : 60));
        d.junctcount = 0;
        const bool withtl = m.chance(50);
        same::bothways([&m](int n) { return m.pick(n); }, d, {formsmooth},
                       [withtl](Drawing& x) { runsmoothing(x, withtl); },
                       [withtl](Drawing& x) { runsmoothing(x, withtl, literal::smoothingsteps()); },
                       "run seed " + std::to_string(seed));
        if (HasFatalFailure()) return;
        Drawing after = d;
        if (runsmoothing(after, withtl) == SmoothResult::done && fixture::storevalues(after) != fixture::storevalues(d)) ++done;
    }
    EXPECT_GT(done, 50);
}

}  // namespace

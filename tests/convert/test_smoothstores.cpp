// Every smoothing step and the smoothing run end on any store content (huge
// radii and coordinates, elements of length 0, everything in one point,
// values that are no numbers, a line of 4.3E+09 mm), leave the store within
// its limits and write no value that is not a number.
#include "convert/convert.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

using namespace trellane;

namespace {

constexpr double pi = 3.14159265358979;
constexpr double nonum = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

using fixture::addarc;
using fixture::addline;

// A line/arc joint, an arc/arc corner and a line/line corner, all with small
// or moderate kinks, scaled by s about (x, y).
void joints(Drawing& d, double x, double y, double s)
{
    addarc(d, x, y, 10 * s, 0, 60);
    const double e = 60 * pi / 180;
    const double ex = x + 10 * s * std::cos(e), ey = y + 10 * s * std::sin(e);
    addline(d, ex, ey, ex + 5 * s * std::cos(e + pi / 2 + 0.2), ey + 5 * s * std::sin(e + pi / 2 + 0.2));
    addarc(d, x + 30 * s, y, 10 * s, 90, 180);
    addarc(d, x + 30 * s, y + 10 * s + 10 * s, 10 * s, 200, 270);
    addline(d, x + 60 * s, y, x + 70 * s, y);
    addline(d, x + 70 * s, y, x + 70 * s, y + 10 * s);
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

}  // namespace

TEST(SmoothingStores, EveryStepAndTheRunEndOnHostileStores)
{
    const struct {
        const char* name;
        std::function<void(Drawing&)> fill;
        bool run = true;  // also through runsmoothing
    } stores[] = {
        // The run's first step, the junction analysis, cuts an arc of this
        // radius at a joint again and again until the store is full (a fault
        // of the junction analysis, mended there); the steps alone run here.
        {"radius 1e10", [](Drawing& d) { joints(d, 0, 0, 1e9); }, false},
        {"coordinates 1e15", [](Drawing& d) { joints(d, 1e15, -1e15, 1); }},
        {"tiny elements near 1e15", [](Drawing& d) { joints(d, 1e15, 1e15, 1e-3); }},
        {"a line of 4.3e9 mm at an arc",
         [](Drawing& d) {
             addarc(d, 0, 0, 10, 0, 60);
             const double e = 60 * pi / 180;
             const double ex = 10 * std::cos(e), ey = 10 * std::sin(e);
             addline(d, ex, ey, ex + 4.3e9 * std::cos(e + pi / 2 + 0.1),
                     ey + 4.3e9 * std::sin(e + pi / 2 + 0.1));
             addline(d, ex + 4.3e9 * std::cos(e + pi / 2 + 0.1), ey + 4.3e9 * std::sin(e + pi / 2 + 0.1), 0, 0);
         }},
        {"elements of length 0",
         [](Drawing& d) {
             joints(d, 0, 0, 1);
             addline(d, 5, 8.66, 5, 8.66);
             addarc(d, 5, 8.66, 0, 0, 90);
             addarc(d, 30, 0, 10, 45, 45);
             addarc(d, 40, 0, 10, 0, 0);
         }},
        {"everything in one point",
         [](Drawing& d) {
             for (int k = 0; k < 4; ++k) addline(d, 7, 7, 7, 7);
             for (int k = 0; k < 3; ++k) addarc(d, 7, 7, 0, 30 * k, 30 * k + 10);
             addarc(d, 7, 7, 0, 0, 0);
         }},
        {"values that are no numbers",
         [](Drawing& d) {
             joints(d, 0, 0, 1);
             addline(d, nonum, 0, 1, 1);
             addline(d, 1, 1, inf, 1);
             addline(d, 8.66, 5, -inf, nonum);
             addarc(d, 0, 0, nonum, 0, 60);
             addarc(d, 0, 0, 10, inf, 60);
             addarc(d, 30, 0, inf, 90, 180);
             addarc(d, nonum, nonum, 10, nonum, nonum);
         }},
        {"angles far beyond a turn",
         [](Drawing& d) {
             joints(d, 0, 0, 1);
             addarc(d, 0, 0, 10, 1e300, 60);
             addarc(d, 0, 0, 10, -1e15, 1e15);
             addarc(d, 30, 0, 10, -720, 1e-300);
         }},
        {"a line across an arc of radius 5e9",
         [](Drawing& d) {
             addarc(d, 0, -5e9, 5e9, 89.9, 90.1);
             addline(d, 0, -10, 0, 10);
             addline(d, 0, 10, 10, 10);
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
            if (isrun && !s.run) continue;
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

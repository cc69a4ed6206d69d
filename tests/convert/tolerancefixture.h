// What a tolerance test needs: a shared sample drawing read as the program
// reads it and corrected once per test program, the elements of a drawing as
// spans, and the worst deviation of one drawing's elements from another's.
#pragma once

#include "convert/spans.h"
#include "geolib/deviation.h"
#include "prepare/correction.h"
#include "store/store.h"

#include "testutil.h"

#if __has_include("dxfread.h")
#include "dxfread.h"
#define TRELLANE_TOLERANCE_DXF 1
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace trellane::fixture {

// The traced dragon of the shared samples: about 60,000 short lines.
inline constexpr const char* dragonsample = "r14_traced-dragon_1186-splines__dxf2gcode_DRAAK.dxf";

// The path of a file of the shared sample folder; "" when the folder is not
// there (a test then skips).
inline std::string samplefile(const std::string& name)
{
    const std::string dir = shareddir();
    return dir.empty() ? dir : dir + "/dxf-samples/" + name;
}

// The sample read as the program does it (the loader's element file, read
// and shifted to (0, 0)), then corrected, as a fresh copy for the caller.
// The load and the correction run once per sample and test process (CTest
// runs each test in a process of its own, so one test should take all the
// tolerances it checks on one sample). Null
// when the shared folder or the loader library is absent or the file cannot
// be read or corrected.
inline std::unique_ptr<Drawing> correctedsample(const std::string& name)
{
    static std::map<std::string, std::unique_ptr<Drawing>> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        std::unique_ptr<Drawing> d;
#ifdef TRELLANE_TOLERANCE_DXF
        const std::string path = samplefile(name);
        if (!path.empty()) {
            static TempDir install;
            d = std::make_unique<Drawing>();
            d->installdir = install.folder();
            if (readdxf(*d, path).status != DxfStatus::ok ||
                !writeelemfile(*d, install.file("work/sample.dat"), true)) {
                d.reset();
            } else {
                extract(*d, "work/sample.dat");
                if (!correction(*d)) d.reset();
            }
        }
#endif
        it = cache.emplace(name, std::move(d)).first;
    }
    return it->second ? std::make_unique<Drawing>(*it->second) : nullptr;
}

// One element as text, for the message of a failing test.
inline std::string describe(const Span& e)
{
    char buf[160];
    if (e.isarc) {
        std::snprintf(buf, sizeof buf, "arc centre (%.6f, %.6f) r %.6f, %.6f to %.6f rad", e.cx, e.cy,
                      e.r, e.a1, e.a2);
    } else {
        std::snprintf(buf, sizeof buf, "line (%.6f, %.6f) - (%.6f, %.6f)", e.x1, e.y1, e.x2, e.y2);
    }
    return buf;
}

// The element of now that strays farthest from before, and how far (an
// upper bound within eps of the true value; infinity when nothing of before
// comes within reach of it, by default twice tol and at least 0.2). The
// default eps keeps the bound far below the slack a test allows.
struct Worst {
    double value = 0;
    Span element;
    std::size_t over = 0;  // elements farther than tol
    std::string text() const { return describe(element) + ": " + std::to_string(value); }
};

inline Worst worstdeviation(const Drawing& now, const Drawing& before, double tol,
                            double eps = 1e-10, double reach = 0)
{
    if (!(reach > 0)) reach = std::max(2 * tol, 0.2);
    const std::vector<Span> a = drawingspans(now);
    const std::vector<double> devs = deviations(a, drawingspans(before), eps, reach);
    Worst w;
    for (std::size_t k = 0; k < devs.size(); ++k) {
        if (!(devs[k] <= tol)) ++w.over;
        if (!(devs[k] <= w.value)) {
            w.value = devs[k];
            w.element = a[k];
        }
    }
    return w;
}

}  // namespace trellane::fixture

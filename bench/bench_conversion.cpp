// Times the lines-to-arcs conversion at T = 0.1 on generated drawings of
// 1,000, 10,000 and 100,000 lines (circles drawn as 60 short lines each, and
// the small mixed contours of drawings.h) and on the sample drawings after
// the correction run (the shared samples and the demo drawings). Prints the
// line and arc counts before and after.
// Arguments: the time cap in seconds (default 600) and the sample folder.
// Several steps of the run compare every element end with every other, so
// a size whose estimate from the size before exceeds the cap is skipped.
#include "drawings.h"
#include "samples.h"

#include "convert/chain.h"
#include "prepare/correction.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace trellane;

namespace {

// n lines as circles of 60 lines (radius 4, 10 apart); the rest as one open
// polyline.
void makecircles(Drawing& d, int32_t n)
{
    d.linecount = 0;
    d.arccount = 0;
    const int32_t per = 60;
    const auto side = static_cast<int32_t>(std::ceil(std::sqrt(n / double(per) + 1)));
    int32_t c = 0;
    auto add = [&](double x1, double y1, double x2, double y2) {
        const int32_t i = d.linecount;
        d.linex1[i] = x1;
        d.liney1[i] = y1;
        d.linex2[i] = x2;
        d.liney2[i] = y2;
        d.elemorder[i] = i;
        d.linecount += 1;
    };
    while (d.linecount + per <= n) {
        const double cx = 10.0 * (c % side) + 5, cy = 10.0 * (c / side) + 5;
        const double t = 0.37 * (c % 17);
        for (int32_t k = 0; k < per; ++k) {
            const double a = t + 2 * 3.14159265358979 * k / per;
            const double b = t + 2 * 3.14159265358979 * (k + 1) / per;
            add(cx + 4 * std::cos(a), cy + 4 * std::sin(a), cx + 4 * std::cos(b),
                cy + 4 * std::sin(b));
        }
        ++c;
    }
    const double y = 10.0 * side + 5;
    for (int32_t k = 0; d.linecount < n; ++k) add(k * 0.5, y + (k % 2) * 0.3, (k + 1) * 0.5, y);
}

double seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Result {
    int32_t lines0, arcs0, lines1, arcs1;
    double secs;
    bool done;
};

Result convert(Drawing& d)
{
    Result r{d.linecount, d.arccount, 0, 0, 0, false};
    d.convtol = 0.1;
    const auto t0 = std::chrono::steady_clock::now();
    r.done = runconversion(d);
    r.secs = seconds(t0);
    r.lines1 = d.linecount;
    r.arcs1 = d.arccount;
    return r;
}

void print(const std::string& name, const Result& r, double extra)
{
    std::printf("%-62s %8d %7d %8d %7d %9.3f %9.3f%s\n", name.c_str(), r.lines0, r.arcs0, r.lines1,
                r.arcs1, extra, r.secs, r.done ? "" : "  cancelled");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    const double cap = argc > 1 ? std::atof(argv[1]) : 600.0;
    const fs::path folder = argc > 2 ? fs::path(argv[2]) : bench::samplefolder();
    std::printf("%-62s %8s %7s %8s %7s %9s %9s\n", "drawing", "lines", "arcs", "lines", "arcs",
                "corr s", "conv s");
    for (const bool circles : {true, false}) {
        double lasttime = 0;
        int32_t lastn = 0;
        for (const int32_t n : {1000, 10000, 100000}) {
            const char* kind = circles ? "circles of 60 lines" : "mixed small contours";
            if (lastn > 0) {
                const double estimate = lasttime * (double(n) / lastn) * (double(n) / lastn);
                if (estimate > cap) {
                    std::printf("%-62s skipped (about %.0f s expected)\n",
                                (std::string(kind) + ", " + std::to_string(n)).c_str(), estimate);
                    continue;
                }
            }
            auto d = std::make_unique<Drawing>();
            if (circles) makecircles(*d, n);
            else bench::makecontours(*d, n);
            const Result r = convert(*d);
            print(std::string(kind) + ", " + std::to_string(n), r, 0);
            lasttime = r.secs;
            lastn = n;
        }
    }

#ifdef HAVE_DXFLOAD
    const bench::ScratchInstall install("bench_conversion");
    for (const fs::path& path : bench::dxffiles(folder)) {
        auto d = std::make_unique<Drawing>();
        if (!bench::readsample(*d, path, install)) {
            std::printf("%-62s not readable\n", path.filename().string().c_str());
            continue;
        }
        const auto t0 = std::chrono::steady_clock::now();
        if (!correction(*d)) {
            std::printf("%-62s correction cancelled\n", path.filename().string().c_str());
            continue;
        }
        const double corr = seconds(t0);
        print(path.filename().string().substr(0, 62), convert(*d), corr);
    }
#else
    (void)folder;
    std::printf("no DXF loader library: sample drawings left out\n");
#endif
    return 0;
}

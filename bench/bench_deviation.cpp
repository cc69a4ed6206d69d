// How far the elements of NEW stray from those of OLD: for every element of
// NEW its largest distance from the nearest elements of OLD (new -> old), the
// worst of them and where it lies, and per tolerance T how many elements of
// NEW are farther than T from OLD.
//
//   bench_deviation OLD NEW [T...] [--reach R] [--list N]
//
// OLD and NEW are element files (read as they stand) or DXF files (read
// through the loader library and shifted to (0, 0) as the program's load
// does), for example the output of "steps IN OLD correction" and of
// "steps IN NEW correction conversion=T". Distances are upper bounds within
// 1e-7 of the true value; an element that nothing of OLD comes within R of
// (default: 1, or twice the largest T) counts as infinitely far. --list
// prints the N worst elements (default 5).
#include "samples.h"

#include "convert/spans.h"
#include "geolib/deviation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <unistd.h>

using namespace trellane;

namespace {

// Reads an element file or a DXF into d; false with a reason when it cannot.
bool readdrawing(Drawing& d, const std::string& path, std::string& err)
{
    if (!bench::isdxffile(path)) return readelemfile(d, path, err);
#ifdef HAVE_DXFLOAD
    bench::ScratchInstall install("bench-deviation-" + std::to_string(::getpid()));
    if (!bench::readsample(d, path, install)) {
        err = "cannot read the DXF file";
        return false;
    }
    if (!writeelemfile(d, install.file("work/tempd.dat").string(), true)) {
        err = "cannot write the scratch element file";
        return false;
    }
    extract(d, "work/tempd.dat");
    return true;
#else
    err = "built without the loader library: DXF files cannot be read";
    return false;
#endif
}

// The point of e farthest from the elements of from near it, by samples
// every 1/2000 of its length.
void farthestpoint(const Span& e, const std::vector<Span>& from, double reach, double& fx,
                   double& fy)
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    spanbox(e, x0, y0, x1, y1);
    std::vector<Span> near;
    for (const Span& g : from) {
        double gx0 = 0, gy0 = 0, gx1 = 0, gy1 = 0;
        spanbox(g, gx0, gy0, gx1, gy1);
        if (gx0 <= x1 + reach && x0 - reach <= gx1 && gy0 <= y1 + reach && y0 - reach <= gy1)
            near.push_back(g);
    }
    double best = -1;
    const int n = 2000;
    for (int k = 0; k <= n; ++k) {
        double px = 0, py = 0;
        e.at(e.length() * k / n, px, py);
        const double dist = pointdistance(px, py, near.data(), near.size());
        if (dist > best) {
            best = dist;
            fx = px;
            fy = py;
        }
    }
}

void printspan(const Span& e)
{
    if (e.isarc) {
        std::printf("arc centre (%.6f, %.6f) r %.6f from %.4f to %.4f deg", e.cx, e.cy, e.r,
                    e.a1 * 57.2957795130823, e.a2 * 57.2957795130823);
    } else {
        std::printf("line (%.6f, %.6f) - (%.6f, %.6f)", e.x1, e.y1, e.x2, e.y2);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> files;
    std::vector<double> tols;
    double reach = 0;
    int list = 5;
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--reach" && a + 1 < argc) {
            reach = std::atof(argv[++a]);
        } else if (arg == "--list" && a + 1 < argc) {
            list = std::atoi(argv[++a]);
        } else if (files.size() < 2) {
            files.push_back(arg);
        } else {
            tols.push_back(std::atof(arg.c_str()));
        }
    }
    if (files.size() < 2) {
        std::fprintf(stderr, "usage: bench_deviation OLD NEW [T...] [--reach R] [--list N]\n");
        return 2;
    }
    if (!(reach > 0)) {
        reach = 1;
        for (const double t : tols) reach = std::max(reach, 2 * t);
    }

    auto old = std::make_unique<Drawing>();
    auto now = std::make_unique<Drawing>();
    for (const auto& [d, path] : {std::pair{old.get(), files[0]}, std::pair{now.get(), files[1]}}) {
        std::string err;
        if (!readdrawing(*d, path, err)) {
            std::fprintf(stderr, "bench_deviation: %s: %s\n", path.c_str(), err.c_str());
            return 1;
        }
    }
    std::printf("old %s: %d lines, %d arcs\n", files[0].c_str(), old->linecount, old->arccount);
    std::printf("new %s: %d lines, %d arcs\n", files[1].c_str(), now->linecount, now->arccount);

    const std::vector<Span> before = drawingspans(*old);
    const std::vector<Span> after = drawingspans(*now);
    const std::vector<double> devs = deviations(after, before, 1e-7, reach);
    std::vector<std::size_t> rank(devs.size());
    std::iota(rank.begin(), rank.end(), std::size_t{0});
    std::sort(rank.begin(), rank.end(), [&](std::size_t a, std::size_t b) {
        return devs[a] > devs[b] || (devs[a] == devs[b] && a < b);
    });
    const double worst = rank.empty() ? 0 : devs[rank[0]];
    std::printf("worst new -> old: %.7f (reach %g)\n", worst, reach);
    for (std::size_t k = 0; k < rank.size() && k < static_cast<std::size_t>(list); ++k) {
        const std::size_t i = rank[k];
        std::printf("  %.7f ", devs[i]);
        printspan(after[i]);
        if (std::isfinite(devs[i])) {
            double fx = 0, fy = 0;
            farthestpoint(after[i], before, reach, fx, fy);
            std::printf(", farthest near (%.6f, %.6f)", fx, fy);
        }
        std::printf("\n");
    }
    if (!tols.empty()) std::printf("T worst/T over\n");
    for (const double t : tols) {
        const auto over = std::count_if(devs.begin(), devs.end(), [&](double v) { return !(v <= t); });
        std::printf("%g %.3f %ld\n", t, worst / t, static_cast<long>(over));
    }
    return 0;
}

// Times the smoothing at T = 0.1 on the sample drawings and the demo
// drawings, each taken the program's way: DXF through the loader library,
// the element file read back shifted to the origin, the correction run, the
// conversion at T = 0.1, then the smoothing run. Prints the element counts
// after each stage and the seconds of each.
// Arguments: the time cap per drawing in seconds (default 300) and the
// sample folder. A drawing that reaches the cap is cancelled at the running
// step's next poll (and rolled back, as a cancel in the dialog would) and
// marked "capped".
#include "samples.h"

#include "convert/chain.h"
#include "convert/smooth2.h"
#include "prepare/correction.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace trellane;
using Clock = std::chrono::steady_clock;

namespace {

// A silent port that asks the running step to stop once the deadline has
// passed: every long step lets events run at its progress points.
class CapPort : public Port {
public:
    CapPort(Drawing& d, double cap)
        : d_(d),
          deadline_(Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(cap)))
    {
    }
    void doevents() override
    {
        if (Clock::now() > deadline_) {
            capped = true;
            d_.cancelflag = 1;
        }
    }
    bool capped = false;

private:
    Drawing& d_;
    Clock::time_point deadline_;
};

double since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv)
{
    const double cap = argc > 1 ? std::atof(argv[1]) : 300.0;
    const fs::path folder = argc > 2 ? fs::path(argv[2]) : bench::samplefolder();
#ifdef HAVE_DXFLOAD
    const bench::ScratchInstall install("bench_smoothing");
    std::printf("%-46s %8s %7s | %8s %7s %7s | %8s %7s %7s | %8s %7s %8s\n", "drawing", "lines", "arcs",
                "lines", "arcs", "corr s", "lines", "arcs", "conv s", "lines", "arcs", "smooth s");
    for (const fs::path& path : bench::dxffiles(folder)) {
        const std::string name = path.filename().string().substr(0, 46);
        auto d = std::make_unique<Drawing>();
        CapPort port(*d, cap);
        d->ui = &port;
        if (!bench::readsample(*d, path, install) ||
            !writeelemfile(*d, install.file("work/tempd.dat").string(), true)) {
            std::printf("%-46s not readable\n", name.c_str());
            continue;
        }
        extract(*d, "work/tempd.dat");
        const int32_t l0 = d->linecount, a0 = d->arccount;
        if (l0 + a0 == 0) {
            std::printf("%-46s empty\n", name.c_str());
            continue;
        }
        auto t0 = Clock::now();
        const bool corrected = correction(*d);
        const double corrs = since(t0);
        const int32_t l1 = d->linecount, a1 = d->arccount;
        bool converted = false;
        double convs = 0;
        if (corrected) {
            d->convtol = 0.1;
            t0 = Clock::now();
            converted = runconversion(*d);
            convs = since(t0);
        }
        const int32_t l2 = d->linecount, a2 = d->arccount;
        SmoothResult smoothed = SmoothResult::cancelled;
        double smooths = 0;
        if (converted && smoothingtols(*d, 0.1, false, 0.15)) {
            t0 = Clock::now();
            smoothed = runsmoothing(*d, false);
            smooths = since(t0);
        }
        const char* note = "";
        if (port.capped) note = "  capped";
        else if (!corrected) note = "  correction cancelled";
        else if (!converted) note = "  conversion cancelled";
        else if (smoothed == SmoothResult::failed) note = "  smoothing failed";
        else if (smoothed == SmoothResult::cancelled) note = "  smoothing cancelled";
        std::printf("%-46s %8d %7d | %8d %7d %7.2f | %8d %7d %7.2f | %8d %7d %8.2f%s\n", name.c_str(), l0,
                    a0, l1, a1, corrs, l2, a2, convs, d->linecount, d->arccount, smooths, note);
        std::fflush(stdout);
        d->ui = &nullport();
    }
#else
    (void)folder;
    (void)cap;
    std::printf("no DXF loader library: nothing to time\n");
#endif
    return 0;
}

// Times the whole correction run (without its dialog) on the sample drawings
// of the shared folder, when it is there, and on generated drawings of 1,000
// to 100,000 elements. For each drawing: elements before and after, the time
// of the grid pass (up to bar 30), of the rest, and the whole.
// Optional arguments: the time cap in seconds (default 120) and a folder of
// DXF files in place of the shared samples (beside the source tree). A generated size whose estimate
// from the size before (growing with the square) exceeds the cap is skipped.
#include "drawings.h"
#include "dxfread.h"

#include "prepare/correction.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using namespace trellane;

namespace {

using Clock = std::chrono::steady_clock;

// Notes the moment the progress bar passes the end of the grid pass.
class TimingPort : public Port {
public:
    Clock::time_point gridend{};
    bool seen = false;
    void settext(int form, std::string_view control, std::string_view text) override
    {
        if (!seen && form == formcorrect && control == "Label1" && text == corrbar(30)) {
            gridend = Clock::now();
            seen = true;
        }
    }
    // No events to let run.
    void repeatevents(int64_t, const int16_t&) override {}
    void message(std::string_view text, std::string_view title, Icon) override
    {
        std::fprintf(stderr, "  message: %.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
                     static_cast<int>(text.size()), text.data());
    }
};

struct Result {
    double grid = 0, rest = 0, whole = 0;
};

Result timed(Drawing& d, const std::string& folder)
{
    TimingPort port;
    d.ui = &port;
    d.installdir = folder;
    const auto t0 = Clock::now();
    correction(d);
    const auto t1 = Clock::now();
    d.ui = &nullport();
    Result r;
    r.whole = std::chrono::duration<double>(t1 - t0).count();
    const auto g = port.seen ? port.gridend : t1;
    r.grid = std::chrono::duration<double>(g - t0).count();
    r.rest = r.whole - r.grid;
    return r;
}

void row(const std::string& name, int32_t lines, int32_t arcs, const Drawing& d, const Result& r)
{
    std::printf("%-72s %8d %7d -> %8d %7d  grid %8.3f s  rest %8.3f s  whole %8.3f s\n", name.c_str(), lines,
                arcs, d.linecount, d.arccount, r.grid, r.rest, r.whole);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const double cap = argc > 1 ? std::atof(argv[1]) : 120;
    fs::path samples = argc > 2 ? fs::path(argv[2]) : fs::path(__FILE__).parent_path().parent_path().parent_path() / "shared" / "dxf-samples";
    const fs::path folder = fs::temp_directory_path() / ("bench-correction-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::create_directories(folder / "work", ec);
    const std::string install = folder.string() + "/";

    std::printf("correction run, time cap %.0f s\n", cap);
    std::vector<fs::path> files;
    if (fs::is_directory(samples, ec)) {
        for (const auto& e : fs::directory_iterator(samples, ec)) {
            std::string ext = e.path().extension().string();
            for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (ext == ".dxf") files.push_back(e.path());
        }
        std::sort(files.begin(), files.end());
    } else {
        std::printf("no sample folder %s\n", samples.string().c_str());
    }
    for (const auto& f : files) {
        auto d = std::make_unique<Drawing>();
        const DxfInfo info = readdxf(*d, f.string());
        if (info.status != DxfStatus::ok) {
            std::printf("%-72s not loaded: %s\n", f.filename().string().c_str(), info.message.c_str());
            continue;
        }
        const int32_t lines = d->linecount, arcs = d->arccount;
        const Result r = timed(*d, install);
        row(f.filename().string(), lines, arcs, *d, r);
    }

    double last = 0;
    int32_t lastn = 0;
    for (int32_t n : {1000, 3000, 10000, 30000, 100000}) {
        if (lastn > 0) {
            const double estimate = last * (static_cast<double>(n) / lastn) * (static_cast<double>(n) / lastn);
            if (estimate > cap) {
                std::printf("generated %d elements: skipped, estimate %.0f s over the cap\n", n, estimate);
                continue;
            }
        }
        for (int variant = 0; variant < 2; ++variant) {
            auto d = std::make_unique<Drawing>();
            // The second variant leaves every tenth polygon open by 0.05.
            if (variant == 0) {
                bench::makecontours(*d, n);
            } else {
                bench::makecontours(*d, n, 0.05, 10);
            }
            const int32_t lines = d->linecount, arcs = d->arccount;
            const Result r = timed(*d, install);
            row("generated " + std::to_string(n) + (variant == 0 ? " closed" : " with gaps"), lines, arcs, *d, r);
            if (r.whole > last || variant == 0) {
                last = r.whole;
                lastn = n;
            }
        }
    }
    fs::remove_all(folder, ec);
    return 0;
}

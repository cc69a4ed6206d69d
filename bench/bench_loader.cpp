// Loading time of the largest sample drawings: DXF to lines and arcs in the
// store, and the element file written. Prints one line per file.
#include "dxfread.h"
#include "store/store.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace trellane;

int main(int argc, char** argv)
{
    // The shared sample folder lies beside the source tree.
    const fs::path folder = argc > 1 ? fs::path(argv[1])
                                     : fs::path(__FILE__).parent_path().parent_path().parent_path() / "shared/dxf-samples";
    std::error_code ec;
    std::vector<std::pair<std::uintmax_t, fs::path>> files;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        if (e.path().extension() == ".dxf") files.emplace_back(e.file_size(ec), e.path());
    }
    if (files.empty()) {
        std::printf("no sample drawings in %s\n", folder.string().c_str());
        return 0;
    }
    std::sort(files.rbegin(), files.rend());
    files.resize(std::min<std::size_t>(files.size(), 6));
    const fs::path out = fs::temp_directory_path() / "bench_loader_tempd.dat";
    std::printf("%-70s %9s %8s %7s %8s %8s\n", "file", "bytes", "lines", "arcs", "read s", "write s");
    for (const auto& [size, path] : files) {
        double best = 1e9, bestw = 1e9;
        auto d = std::make_unique<Drawing>();
        // Best of three, so that a cold file cache does not count.
        for (int run = 0; run < 3; ++run) {
            d = std::make_unique<Drawing>();
            const auto t0 = std::chrono::steady_clock::now();
            readdxf(*d, path.string());
            const auto t1 = std::chrono::steady_clock::now();
            writeelemfile(*d, out.string(), true);
            const auto t2 = std::chrono::steady_clock::now();
            best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
            bestw = std::min(bestw, std::chrono::duration<double>(t2 - t1).count());
        }
        std::printf("%-70s %9ju %8d %7d %8.3f %8.3f\n", path.filename().string().c_str(), size, d->linecount,
                    d->arccount, best, bestw);
    }
    fs::remove(out, ec);
    return 0;
}

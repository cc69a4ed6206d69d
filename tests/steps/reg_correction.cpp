// Steps of the correction run: the tiny-arc step and the whole run.
#include "registry.h"

#include "prepare/correction.h"

#include <filesystem>
#include <iostream>
#include <string>

#include <unistd.h>

namespace trellane::steps {

void register_correction(Registry& r)
{
    r.add("smallarcstolines", [](Drawing& d, const std::vector<double>&) { smallarcstolines(d); });
    // The whole run; its scratch file goes to a work folder of its own.
    r.add("correction", [](Drawing& d, const std::vector<double>&) {
        namespace fs = std::filesystem;
        const fs::path folder = fs::temp_directory_path() / ("steps-correction-" + std::to_string(::getpid()));
        std::error_code ec;
        // Folder, work folder and scratch file, removed in the reverse order
        // on every way out of the run.
        const TempGuard top(folder.string());
        const TempGuard work((folder / "work").string());
        const TempGuard scratch((folder / "work" / "tempx.dat").string());
        fs::create_directories(folder / "work", ec);
        const std::string kept = d.installdir;
        d.installdir = folder.string() + "/";
        struct Back {
            Drawing& d;
            std::string dir;
            ~Back() { d.installdir = dir; }
        } back{d, kept};
        if (!correction(d)) std::cerr << "correction: cancelled\n";
    });
}

}  // namespace trellane::steps

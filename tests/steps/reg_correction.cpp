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
        fs::create_directories(folder / "work", ec);
        const std::string kept = d.installdir;
        d.installdir = folder.string() + "/";
        if (!correction(d)) std::cerr << "correction: cancelled\n";
        d.installdir = kept;
        fs::remove_all(folder, ec);
    });
}

}  // namespace trellane::steps

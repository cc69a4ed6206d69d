// The sample drawings of the benchmarks: the DXF files of the shared sample
// folder and of the demo drawings, read into a drawing inside a scratch
// installation folder. HAVE_DXFLOAD is set when the loader library is there.
#pragma once

#include "store/store.h"

#if __has_include("dxfread.h")
#include "dxfread.h"
#define HAVE_DXFLOAD 1
#endif

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace trellane::bench {

// The shared sample folder beside the repository.
inline std::filesystem::path samplefolder()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "shared/dxf-samples";
}

// True for a path ending in ".dxf" in any case.
inline bool isdxffile(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    for (auto& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext == ".dxf";
}

// The DXF files (any case of the extension) of folder and of the demo
// drawings, smallest first, so that the quick figures come before the long
// ones. A folder that cannot be read adds nothing.
inline std::vector<std::filesystem::path> dxffiles(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::pair<std::uintmax_t, fs::path>> files;
    const fs::path demos = fs::path(__FILE__).parent_path().parent_path() / "examples";
    for (const fs::path& dir : {folder, demos}) {
        for (const auto& e : fs::directory_iterator(dir, ec)) {
            if (isdxffile(e.path())) files.emplace_back(e.file_size(ec), e.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<fs::path> paths;
    for (const auto& f : files) paths.push_back(f.second);
    return paths;
}

// A scratch installation folder with its work/ folder below the temporary
// folder, removed again with this object.
class ScratchInstall {
public:
    explicit ScratchInstall(const std::string& name) : dir_(std::filesystem::temp_directory_path() / name)
    {
        std::error_code ec;
        std::filesystem::create_directories(dir_ / "work", ec);
    }
    ~ScratchInstall()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchInstall(const ScratchInstall&) = delete;
    ScratchInstall& operator=(const ScratchInstall&) = delete;

    // A file below the folder.
    std::filesystem::path file(const std::string& name) const { return dir_ / name; }
    // The folder as Drawing::installdir wants it, with a trailing '/'.
    std::string installdir() const { return dir_.string() + "/"; }

private:
    std::filesystem::path dir_;
};

#ifdef HAVE_DXFLOAD
// Reads the DXF file into d as the program's loader does, d's installation
// folder set to the scratch folder; false when the file is not readable.
inline bool readsample(Drawing& d, const std::filesystem::path& path, const ScratchInstall& install)
{
    d.installdir = install.installdir();
    return readdxf(d, path.string()).status == DxfStatus::ok;
}
#endif

}  // namespace trellane::bench

// Small helpers for tests: a temporary folder that is removed again, the
// shared sample folder (absent on a user's machine), element builders.
#pragma once

#include "store/store.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace trellane::fixture {

class TempDir {
public:
    TempDir()
    {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("trellane-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_ / "work");
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as an installation folder (trailing '/').
    std::string folder() const { return path_.string() + "/"; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    void write(const std::string& name, const std::string& content) const
    {
        std::ofstream out(path_ / name, std::ios::binary);
        out << content;
    }

private:
    std::filesystem::path path_;
};

// The folder of shared sample drawings, or "" when it is not there.
inline std::string shareddir()
{
    std::filesystem::path p(TRELLANE_SHARED_DIR);
    std::error_code ec;
    return std::filesystem::is_directory(p / "dxf-samples", ec) ? p.string() : std::string();
}

inline void addline(Drawing& d, double x1, double y1, double x2, double y2)
{
    const int32_t i = d.linecount;
    d.linex1[i] = x1;
    d.liney1[i] = y1;
    d.linex2[i] = x2;
    d.liney2[i] = y2;
    d.elemorder[d.linecount + d.arccount] = i;
    d.linecount += 1;
}

// The counts and every coordinate of the store, for exact comparisons.
inline std::vector<double> storevalues(const Drawing& d)
{
    std::vector<double> v{double(d.linecount), double(d.arccount)};
    for (int32_t i = 0; i < d.linecount; ++i)
        for (double x : {d.linex1[i], d.liney1[i], d.linex2[i], d.liney2[i]}) v.push_back(x);
    for (int32_t i = 0; i < d.arccount; ++i)
        for (double x : {d.arccx[i], d.arccy[i], d.arcr[i], d.arca1[i], d.arca2[i]}) v.push_back(x);
    return v;
}

// Angles in degrees.
inline void addarc(Drawing& d, double cx, double cy, double r, double a1, double a2)
{
    const int32_t i = d.arccount;
    d.arccx[i] = cx;
    d.arccy[i] = cy;
    d.arcr[i] = r;
    d.arca1[i] = a1;
    d.arca2[i] = a2;
    d.elemorder[d.linecount + d.arccount] = arcref + i;
    d.arccount += 1;
}

}  // namespace trellane::fixture

// What every input of the fuzz drivers and of the regression corpus must
// give: a drawing whose values the element file carries back, or a clear
// refusal with an empty store. Each check returns "" or the fault it found.
#pragma once

#include "dxfread.h"
#include "store/store.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace trellane::fuzz {

// A file in memory with a path of its own (/proc/self/fd/N): the readers
// take paths, and nothing is left in any folder.
class MemFile {
public:
    explicit MemFile(std::string_view bytes)
    {
        fd_ = ::memfd_create("trellane-fuzz", MFD_CLOEXEC);
        if (fd_ >= 0) {
            std::size_t done = 0;
            while (done < bytes.size()) {
                const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
        }
    }
    ~MemFile()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    MemFile(const MemFile&) = delete;
    MemFile& operator=(const MemFile&) = delete;
    bool ok() const { return fd_ >= 0; }
    std::string folder() const { return "/proc/self/fd/"; }
    std::string name() const { return std::to_string(fd_); }
    std::string path() const { return folder() + name(); }

private:
    int fd_ = -1;
};

// Counts the messages of extract.
class CountingPort : public Port {
public:
    int messages = 0;
    void message(std::string_view, std::string_view, Icon) override { ++messages; }
};

inline bool storefinite(const Drawing& d, double limit)
{
    for (int32_t i = 0; i < d.linecount; ++i) {
        for (double v : {d.linex1[i], d.liney1[i], d.linex2[i], d.liney2[i]}) {
            if (!(std::fabs(v) <= limit)) return false;
        }
    }
    for (int32_t i = 0; i < d.arccount; ++i) {
        for (double v : {d.arccx[i], d.arccy[i], d.arcr[i]}) {
            if (!(std::fabs(v) <= limit)) return false;
        }
        for (double v : {d.arca1[i], d.arca2[i]}) {
            if (!std::isfinite(v)) return false;
        }
    }
    return true;
}

inline bool ordercomplete(const Drawing& d)
{
    std::vector<char> seen(static_cast<std::size_t>(d.linecount + d.arccount), 0);
    for (int32_t p = 0; p < d.linecount + d.arccount; ++p) {
        const int32_t e = d.elemorder[p];
        const int32_t k = e >= arcref ? d.linecount + (e - arcref) : e;
        if (e < 0 || (e >= arcref && e - arcref >= d.arccount) || (e < arcref && e >= d.linecount)) return false;
        if (seen[static_cast<std::size_t>(k)]++) return false;
    }
    return true;
}

// An element file through extract: a store of finite values with finite
// extents and origin, or an empty store and a message. `loaded` tells which.
inline std::string checkelemfile(std::string_view bytes, bool* loaded = nullptr)
{
    if (loaded) *loaded = false;
    MemFile f(bytes);
    if (!f.ok()) return {};
    auto d = std::make_unique<Drawing>();
    CountingPort port;
    d->ui = &port;
    d->installdir = f.folder();
    extract(*d, f.name());
    if (d->linecount + d->arccount == 0) {
        return port.messages == 1 ? std::string() : "empty store with " + std::to_string(port.messages) + " messages";
    }
    if (port.messages != 0) return "a drawing and a message";
    if (!storefinite(*d, std::numeric_limits<double>::max())) return "a value that is not finite after the shift";
    if (!std::isfinite(d->originx) || !std::isfinite(d->originy)) return "an origin that is not finite";
    if (!std::isfinite(d->viewxmin) || !std::isfinite(d->viewxmax) || !std::isfinite(d->viewymin) ||
        !std::isfinite(d->viewymax)) {
        return "a view that is not finite";
    }
    if (!ordercomplete(*d)) return "an element order that does not list every element once";
    if (loaded) *loaded = true;
    return {};
}

// A DXF through the loader's reader: a drawing that the element file carries
// back whole and that the main program loads, or a refusal with its message
// and an empty store.
inline std::string checkdxf(std::string_view bytes)
{
    auto d = std::make_unique<Drawing>();
    const DxfInfo info = readdxfdata(*d, std::string(bytes), "fuzz.dxf");
    if (info.status != DxfStatus::ok) {
        if (info.message.empty()) return "a refusal without a message";
        if (d->linecount + d->arccount != 0) return "a refusal with elements in the store";
        return {};
    }
    if (d->linecount + d->arccount == 0) return "an empty drawing taken as read";
    if (!storefinite(*d, maxmagnitude)) return "a value beyond what the element file carries back";
    if (!ordercomplete(*d)) return "an element order that does not list every element once";
    MemFile f("");
    if (!f.ok() || !writeelemfile(*d, f.path(), true)) return {};
    std::string written;
    {
        std::ifstream in(f.path(), std::ios::binary);
        written.assign(std::istreambuf_iterator<char>(in), {});
    }
    bool loaded = false;
    const std::string fault = checkelemfile(written, &loaded);
    if (!fault.empty()) return "its element file: " + fault;
    if (!loaded) return "the main program cannot load its element file";
    return {};
}

}  // namespace trellane::fuzz

// libFuzzer driver: any bytes as a small store (up to 24 elements whose
// values come from a palette of absurd magnitudes and small offsets) through
// the correction, the conversion and the smoothing. A hang shows as
// libFuzzer's timeout, a conversion of a value that is not a number to an
// integer as the sanitizer's report. The correction's scratch file goes to
// the folder in TRELLANE_FUZZ_WORK (default: the current folder).
#include "convert/convert.h"
#include "prepare/correction.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

class QuietPort : public trellane::Port {};

double value(const uint8_t*& p, const uint8_t* end)
{
    static const double palette[] = {0, 1, -1, 0.001, 0.0001, 0.1, 5, 10, 90, 180, 360,
                                     1e10, 5e9, 1e15, -1e15, 1e300, -1e300, 1e-300, 4.3e9, 1e307};
    if (end - p < 2) return 0;
    const uint8_t a = *p++, b = *p++;
    const double base = palette[a % (sizeof palette / sizeof palette[0])];
    return base + (static_cast<int>(b) - 128) * (a & 0x80 ? 1e-3 : 1.0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace trellane;
    static const std::string work = [] {
        const char* w = std::getenv("TRELLANE_FUZZ_WORK");
        const std::string folder = (w ? std::string(w) : std::filesystem::current_path().string()) + "/";
        std::error_code ec;
        std::filesystem::create_directories(folder + "work", ec);
        return folder;
    }();
    auto d = std::make_unique<Drawing>();
    QuietPort port;
    d->ui = &port;
    d->installdir = work;
    const uint8_t* p = data;
    const uint8_t* end = data + size;
    while (end - p >= 1 && d->linecount + d->arccount < 24) {
        const bool arc = (*p++ & 1) != 0;
        if (arc) {
            const double cx = value(p, end), cy = value(p, end), r = std::fabs(value(p, end));
            const double a1 = value(p, end), a2 = value(p, end);
            const int32_t i = d->arccount;
            d->arccx[i] = cx;
            d->arccy[i] = cy;
            d->arcr[i] = r;
            d->arca1[i] = a1;
            d->arca2[i] = a2;
            d->elemorder[d->linecount + d->arccount] = arcref + i;
            d->arccount += 1;
        } else {
            const int32_t i = d->linecount;
            d->linex1[i] = value(p, end);
            d->liney1[i] = value(p, end);
            d->linex2[i] = value(p, end);
            d->liney2[i] = value(p, end);
            d->elemorder[d->linecount + d->arccount] = i;
            d->linecount += 1;
        }
    }
    if (d->linecount + d->arccount == 0) return 0;
    try {
        correction(*d);
        d->corrdone = 1;
        d->convtol = 0.1;
        runconversion(*d);
        if (smoothingtols(*d, 0.1, true, 0.15)) runsmoothing(*d, true);
    } catch (const std::exception&) {
        // The runs report their own failures; an exception that reaches here
        // is no crash.
    }
    return 0;
}

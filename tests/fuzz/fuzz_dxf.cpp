// libFuzzer driver: any bytes as a DXF file through the loader's reader.
#include "fuzzcheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string fault =
        trellane::fuzz::checkdxf(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!fault.empty()) {
        std::fprintf(stderr, "fuzz_dxf: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}

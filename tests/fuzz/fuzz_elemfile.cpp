// libFuzzer driver: any bytes as an element file through extract.
#include "fuzzcheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string fault =
        trellane::fuzz::checkelemfile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!fault.empty()) {
        std::fprintf(stderr, "fuzz_elemfile: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}

// The regression corpus: every input the fuzz drivers ever found, and the
// hostile files they were seeded with, must give a drawing or a clear
// refusal, never a crash or a hang (the sanitizer build runs this too).
#include "fuzzcheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace trellane;

namespace {

std::vector<std::filesystem::path> inputs(const char* kind)
{
    std::vector<std::filesystem::path> out;
    const auto dir = std::filesystem::path(TRELLANE_SOURCE_DIR) / "tests/fuzz/corpus" / kind;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.is_regular_file()) out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string bytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(Corpus, EveryDxfGivesADrawingOrAClearRefusal)
{
    const auto files = inputs("dxf");
    EXPECT_GE(files.size(), 15u);
    for (const auto& f : files) {
        EXPECT_EQ(fuzz::checkdxf(bytes(f)), "") << f.filename();
    }
}

TEST(Corpus, EveryElementFileGivesADrawingOrTheReadError)
{
    const auto files = inputs("elem");
    EXPECT_GE(files.size(), 5u);
    for (const auto& f : files) {
        EXPECT_EQ(fuzz::checkelemfile(bytes(f)), "") << f.filename();
    }
}

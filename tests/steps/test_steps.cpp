// The developer tool steps, run as a program.
#include "testutil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace trellane;

namespace {

// The code stays -1 unless the program ended by itself with an exit code.
struct StepsRun {
    int code = -1;
    std::string out, err;
};

// Runs the tool through the shell, with both streams redirected into files in dir that are read
// back afterwards. The shell splits args at blanks. A second run in the same folder overwrites the
// two files.
StepsRun runsteps(const fixture::TempDir& dir, const std::string& args)
{
    const std::string cmd = std::string(TRELLANE_BINARY_DIR) + "/steps " + args + " > " +
                            dir.file("stdout.txt") + " 2> " + dir.file("stderr.txt");
    StepsRun r;
    const int status = std::system(cmd.c_str());
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    r.out = slurp(dir.file("stdout.txt"));
    r.err = slurp(dir.file("stderr.txt"));
    return r;
}

}  // namespace

// The line starts at (10, 20), which is also the lower left corner of the whole drawing, as the
// arc covers only x 15 to 20 and y 25 to 30. After the shift that start must be exactly (0, 0).
TEST(Steps, CopiesAnElementFileShiftedToTheOrigin)
{
    fixture::TempDir dir;
    Drawing d;
    fixture::addline(d, 10, 20, 30, 40);
    fixture::addarc(d, 15, 25, 5, 0, 90);
    ASSERT_TRUE(writeelemfile(d, dir.file("in.dat"), true));
    const StepsRun r = runsteps(dir, dir.file("in.dat") + " " + dir.file("out.dat"));
    EXPECT_EQ(r.code, 0) << r.err;
    Drawing e;
    std::string err;
    ASSERT_TRUE(readelemfile(e, dir.file("out.dat"), err)) << err;
    EXPECT_EQ(e.linecount, 1);
    EXPECT_EQ(e.arccount, 1);
    EXPECT_EQ(e.linex1[0], 0);
    EXPECT_EQ(e.liney1[0], 0);
}

// The file stops inside its first record. The reader's message box must reach standard error and
// turn into exit code 1.
TEST(Steps, UnreadableInputExitsWithTheReadersMessage)
{
    fixture::TempDir dir;
    dir.write("bad.dat", "1\r\n 0\r\n");
    const StepsRun r = runsteps(dir, dir.file("bad.dat") + " " + dir.file("out.dat"));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("DXF konnte nicht geladen werden !"), std::string::npos) << r.err;
}

// The input does not exist either, so code 2 instead of 1 shows that the step names are checked
// first.
TEST(Steps, UnknownStepIsRefusedBeforeReading)
{
    fixture::TempDir dir;
    const StepsRun r = runsteps(dir, dir.file("none.dat") + " " + dir.file("out.dat") + " nosuchstep=1");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("unknown step: nosuchstep"), std::string::npos) << r.err;
}

// The developer tool steps, run as a program.
#include "testutil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program. Passing it on gives the spawned tool the same
// environment, and with it the same temporary directory as the test.
extern char** environ;

using namespace trellane;

namespace {

struct StepsRun {
    // Stays -1 when the command did not end by an ordinary exit.
    int code = -1;
    std::string out, err;
};

// Goes through the shell for the two redirections. args is pasted in as it stands, so callers
// separate the arguments with blanks. Each call overwrites the output files of the one before in
// the same folder.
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

TEST(Steps, CopiesAnElementFileShiftedToTheOrigin)
{
    fixture::TempDir dir;
    Drawing d;
    // The line's start is the lowest corner of the drawing: the quarter arc spans 15 to 20 by 25
    // to 30. Loading subtracts (10, 20), so this point comes out as (0, 0).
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

TEST(Steps, UnreadableInputExitsWithTheReadersMessage)
{
    fixture::TempDir dir;
    // The line record breaks off after two of its seven lines and there is no end line.
    dir.write("bad.dat", "1\r\n 0\r\n");
    const StepsRun r = runsteps(dir, dir.file("bad.dat") + " " + dir.file("out.dat"));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("DXF konnte nicht geladen werden !"), std::string::npos) << r.err;
}

TEST(Steps, UnknownStepIsRefusedBeforeReading)
{
    fixture::TempDir dir;
    // none.dat does not exist. Exit code 2 instead of 1 shows that the names were checked before
    // the input was opened.
    const StepsRun r = runsteps(dir, dir.file("none.dat") + " " + dir.file("out.dat") + " nosuchstep=1");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("unknown step: nosuchstep"), std::string::npos) << r.err;
}

TEST(Steps, TheCorrectionsFolderIsRemovedOnEveryWayOut)
{
    // An ordinary end, and a SIGTERM while the run goes on (a time limit's
    // kill): neither leaves steps-correction-PID in the temporary directory.
    // A small drawing runs to its end; a large one (minutes of work) is
    // killed as soon as its folder is there.
    fixture::TempDir dir;
    for (const int lines : {100, 300000}) {
        auto d = std::make_unique<Drawing>();
        // The fixed seed gives the same drawing on each run of the test.
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> at(0, 2000), step(-0.2, 0.2);
        for (int i = 0; i < lines; ++i) {
            const double x = at(rng), y = at(rng);
            fixture::addline(*d, x, y, x + step(rng), y + step(rng));
        }
        ASSERT_TRUE(writeelemfile(*d, dir.file("in" + std::to_string(lines) + ".dat"), true));
    }
    for (const bool kill : {false, true}) {
        SCOPED_TRACE(kill ? "killed" : "to its end");
        const std::string program = std::string(TRELLANE_BINARY_DIR) + "/steps";
        std::vector<std::string> args = {program, dir.file(kill ? "in300000.dat" : "in100.dat"), dir.file("out.dat"),
                                         "correction"};
        // The pointers lead into the strings of args, which must stay unchanged until the spawn.
        // posix_spawn needs the null pointer as the end mark.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        // Spawned directly and not through a shell, because pid must be that of the tool itself:
        // it is part of the folder's name and the target of the signal.
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
        const auto folder = std::filesystem::temp_directory_path() / ("steps-correction-" + std::to_string(pid));
        if (kill) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            // The signal has to arrive while the folder exists, or the test would prove nothing
            // about its removal. The deadline keeps a tool that fails early from hanging the test.
            while (!std::filesystem::exists(folder) && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            EXPECT_TRUE(std::filesystem::exists(folder)) << "the run had begun";
            ::kill(pid, SIGTERM);
        }
        int status = 0;
        // Only after this wait is the tool surely gone, so the checks of the folders below cannot
        // run ahead of its removal.
        waitpid(pid, &status, 0);
        if (kill) {
            // The handler cleans up and raises the signal again, so the status must name SIGTERM
            // and not an exit code.
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        EXPECT_FALSE(std::filesystem::exists(folder));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() /
                                             ("steps-" + std::to_string(pid) + ".dat")));
    }
}

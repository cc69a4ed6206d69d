// The real programs: load in a temporary installation folder with a stand-in
// main program that records its arguments, and steps with a DXF as input.
#include "dxfbuild.h"
#include "store/store.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace trellane;
namespace fs = std::filesystem;

namespace {

// Runs a program with its arguments (no shell) and returns its exit code.
int run(const std::string& program, std::vector<std::string> args)
{
    std::vector<char*> argv;
    // Must come before the pointers are taken, because the insertion can move the strings. By
    // convention the first argument is the program itself.
    args.insert(args.begin(), program);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen"};
    for (char** e = environ; *e; ++e) {
        // rfind with position 0 is a prefix test; an inherited setting is dropped so that the
        // variable appears only once.
        if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0) env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    // The path is used as given, without a search through PATH.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit code lies between 0 and 255, so -1 is free to mark a failed spawn or a child ended
    // by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> lines(const std::string& path)
{
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

}  // namespace

TEST(Programs, LoadTurnsTheDrawingIntoTheElementFileAndStartsTheMainProgram)
{
    const fs::path load = fs::path(TRELLANE_INSTALL_DIR) / "load";
    if (!fs::exists(load)) GTEST_SKIP() << "load is not built";
    fixture::TempDir inst;
    fixture::TempDir drawings;
    // load is given no folder on its command line, so it is copied to where its par.dat and
    // results are expected.
    fs::copy_file(load, inst.path() / "load");
    // The stand-in main program writes its argument count and arguments.
    inst.write("ravelin", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/started.tmp\"\n"
                          "mv \"$(dirname \"$0\")/started.tmp\" \"$(dirname \"$0\")/started.txt\"\n");
    fs::permissions(inst.path() / "ravelin", fs::perms::owner_all);
    drawings.write("Teil.dxf", fixture::dxffile(fixture::DxfText().line(0, 0, 25, 0).circle(10, 10, 4)));
    ASSERT_TRUE(writelines(inst.file("par.dat"), {drawings.file("Teil.dxf") + std::string(1, '\0'), " 30", "Teil.dxf"}));

    EXPECT_EQ(run(inst.file("load"), {loaderkey}), 0);

    auto d = std::make_unique<Drawing>();
    std::string err;
    ASSERT_TRUE(readelemfile(*d, inst.file("work/tempd.dat"), err)) << err;
    EXPECT_EQ(d->linecount, 1);
    // The full circle is stored among the arcs.
    EXPECT_EQ(d->arccount, 1);
    EXPECT_EQ(d->linex2[0], 25);
    EXPECT_EQ(d->arcr[0], 4);

    // The main program runs detached: wait for its record.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // If the deadline passes, lines returns an empty list and the size check fails instead of the
    // test hanging.
    while (!fs::exists(inst.path() / "started.txt") && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const auto started = lines(inst.file("started.txt"));
    ASSERT_GE(started.size(), 2u);
    EXPECT_NE(started[0], "0");
    EXPECT_FALSE(started[1].empty());
}

TEST(Programs, StepsTakesADxfAsItsInput)
{
    const fs::path steps = fs::path(TRELLANE_BINARY_DIR) / "steps";
    if (!fs::exists(steps)) GTEST_SKIP() << "steps is not built";
    fixture::TempDir dir;
    dir.write("in.dxf", fixture::dxffile(fixture::DxfText().line(0, 0, 3, 4).arc(0, 0, 5, 0, 90)));
    EXPECT_EQ(run(steps.string(), {dir.file("in.dxf"), dir.file("out.dat")}), 0);
    auto d = std::make_unique<Drawing>();
    std::string err;
    ASSERT_TRUE(readelemfile(*d, dir.file("out.dat"), err)) << err;
    EXPECT_EQ(d->linecount, 1);
    EXPECT_EQ(d->arccount, 1);

    dir.write("bad.dxf", "kein DXF\n");
    // A separate output name is needed, as out.dat already exists from the good run and would hide
    // whether the refusal wrote anything.
    EXPECT_NE(run(steps.string(), {dir.file("bad.dxf"), dir.file("out2.dat")}), 0);
    EXPECT_FALSE(fs::exists(dir.file("out2.dat")));
}

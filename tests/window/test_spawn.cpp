// Starting the help viewer from the menu: the program runs in the
// installation folder, and once it has ended nothing of it is left, not even
// a zombie; a file that is there but cannot be run is reported like a
// missing one.
#include "winfixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace trellane;
namespace fs = std::filesystem;

namespace {

struct Proc {
    char state = 0;  // 0: no such process
    long parent = 0;
};

Proc proc(const fs::path& dir)
{
    std::ifstream in(dir / "stat");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto close = text.rfind(')');
    Proc p;
    if (close == std::string::npos || std::sscanf(text.c_str() + close + 1, " %c %ld", &p.state, &p.parent) != 2) {
        return {};
    }
    return p;
}

Proc proc(pid_t pid)
{
    return proc(fs::path("/proc") / std::to_string(pid));
}

// The zombies among the children of this process.
int zombiechildren()
{
    int n = 0;
    for (const auto& e : fs::directory_iterator("/proc")) {
        if (e.path().filename().string().find_first_not_of("0123456789") != std::string::npos) continue;
        const Proc p = proc(e.path());
        if (p.state == 'Z' && p.parent == getpid()) ++n;
    }
    return n;
}

// Lets events run until `done` holds or `ms` milliseconds have passed.
bool waitfor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        usleep(10000);
    }
    return done();
}

}  // namespace

TEST(HelpStart, TheViewerRunsInItsFolderAndLeavesNoZombie)
{
    fixture::TempDir dir;
    // A viewer that notes its process and folder and soon ends, as a second
    // viewer does while one is open.
    dir.write("wegweis", "#!/bin/sh\npwd > started.tmp\necho $$ >> started.tmp\nmv started.tmp started.txt\nsleep 1\n");
    fs::permissions(dir.path() / "wegweis", fs::perms::owner_all, fs::perm_options::add);
    fixture::TestWindow w(dir.folder());
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove(dir.path() / "started.txt");
        w.hilfe_Click();
        EXPECT_TRUE(w.port.messages().empty());
        ASSERT_TRUE(waitfor([&] { return fs::exists(dir.path() / "started.txt"); })) << "the viewer ran";
        std::ifstream in(dir.path() / "started.txt");
        std::string folder;
        pid_t pid = 0;
        in >> folder >> pid;
        EXPECT_EQ(fs::canonical(folder), fs::canonical(dir.path()));
        ASSERT_GT(pid, 0);
        // A child of this program, which waits for it (a double fork would
        // hand it to the system's first process, which may not).
        const Proc running = proc(pid);
        EXPECT_EQ(running.parent, getpid());
        EXPECT_NE(running.state, 'Z');
        EXPECT_TRUE(waitfor([&] { return proc(pid).state == 0; })) << "still there, state " << proc(pid).state;
        EXPECT_EQ(zombiechildren(), 0);
    }
}

TEST(HelpStart, AFileThatCannotRunIsReportedLikeAMissingOne)
{
    fixture::TempDir dir;
    dir.write("wegweis", "#!/bin/sh\nexit 0\n");  // without the right to run it
    fixture::TestWindow w(dir.folder());
    w.hilfe_Click();
    ASSERT_EQ(w.port.messages().size(), 1u);
    EXPECT_EQ(w.port.messages()[0], "WEGWEIS.EXE nicht gefunden !");
    EXPECT_EQ(w.port.shown[0].title, "Error");
    EXPECT_EQ(w.port.shown[0].icon, Icon::critical);
}

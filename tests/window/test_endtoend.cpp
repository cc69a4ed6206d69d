// Opening a drawing from end to end: the open command writes the hand-off
// and starts the loader; the real loader program turns the DXF into the
// element file and starts the main program again with an argument; the main
// program, started with that argument, holds the drawing.
#include "winfixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace trellane;
namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(EndToEnd, OpenLoaderRestartShowsTheDrawing)
{
    const fs::path load = fs::path(TRELLANE_INSTALL_DIR) / "load";
    const fs::path dxf = fs::path(TRELLANE_SOURCE_DIR) / "examples" / "arcs.DXF";
    ASSERT_TRUE(fs::exists(load)) << "the loader is built with the main program";
    ASSERT_TRUE(fs::exists(dxf));

    // 1. The open command in a main window of a temporary installation.
    fixture::WindowRig first;
    first.w.show();
    QCoreApplication::processEvents();
    first.choices.push_back(dxf.string());
    first.w.oefnen2_Click();
    ASSERT_EQ(first.started.size(), 1u);
    EXPECT_EQ(fs::path(first.started[0].program).filename(), "load");
    EXPECT_EQ(first.started[0].args, (std::vector<std::string>{loaderkey}));
    EXPECT_EQ(first.ends, 1);
    EXPECT_EQ(first.started[0].wheelhooked, 0);

    // 2. The real loader in that folder, with a stand-in main program that
    // records how it was started.
    const fs::path inst = first.dir.path();
    fs::copy_file(load, inst / "load");
    {
        std::ofstream stub(inst / "ravelin");
        stub << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/started.txt\"\n";
    }
    fs::permissions(inst / "ravelin", fs::perms::owner_all, fs::perm_options::add);
    QProcess loader;
    loader.setWorkingDirectory(QString::fromStdString(inst.string()));
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    loader.setProcessEnvironment(env);
    loader.start(QString::fromStdString((inst / "load").string()), {QString::fromStdString(loaderkey)});
    ASSERT_TRUE(loader.waitForFinished(30000));
    EXPECT_EQ(loader.exitCode(), 0);
    for (int i = 0; i < 100 && !fs::exists(inst / "started.txt"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(fs::exists(inst / "started.txt")) << "the loader starts the main program again";
    std::string started = slurp(inst / "started.txt");
    ASSERT_FALSE(started.empty());
    EXPECT_NE(started.substr(0, 2), "0\n") << "started with a non-empty command line";
    // The hand-off and the source drawing are untouched by the loader.
    EXPECT_TRUE(fs::exists(dxf));

    // 3. The main program started the way the loader starts it.
    Drawing fromfile;
    std::string err;
    ASSERT_TRUE(readelemfile(fromfile, (inst / "work" / "tempd.dat").string(), err)) << err;
    ASSERT_GT(fromfile.linecount + fromfile.arccount, 0);
    fixture::TestWindow second(first.dir.folder(), {QString::fromStdString(loaderkey)});
    second.startprogram = [](const std::string&, const std::vector<std::string>&) { return true; };
    second.endprogram = [] {};
    second.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.d.linecount, fromfile.linecount);
    EXPECT_EQ(second.d.arccount, fromfile.arccount);
    EXPECT_TRUE(second.port.messages().empty());
    // The short name: the last 30 characters of the chosen path and the
    // dialog's NUL, shown without the NUL.
    const std::string chosen = dxf.string() + '\0';
    const std::string shortname = chosen.size() > 30 ? chosen.substr(chosen.size() - 30) : chosen;
    EXPECT_EQ(second.windowTitle().toStdString(), "Trellane: " + cutnul(shortname));
    EXPECT_EQ(second.port.text(formmain, "wert1"), numtext(fromfile.linecount));
    EXPECT_EQ(second.port.text(formmain, "wert2"), numtext(fromfile.arccount));
    // The fitted view shows the whole drawing.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    getextents(second.d, x1, y1, x2, y2, 1);
    EXPECT_LT(second.d.viewxmin, x1);
    EXPECT_GT(second.d.viewxmax, x2);
    EXPECT_LT(second.d.viewymin, y1);
    EXPECT_GT(second.d.viewymax, y2);
    second.endprogram = [] {};
}

// The open command, the reload command and the demo drawings: path rules,
// the hand-off file, the settings save, the loader start and the end.
#include "winfixture.h"
#include "window/handoff.h"

#include <QAction>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace trellane;
using trellane::fixture::addline;
using trellane::fixture::WindowRig;

namespace {

// Holds one NUL. The count-and-character constructor is needed because a string built from the
// literal "\0" would end at the NUL and be empty.
const std::string nul(1, '\0');

}  // namespace

TEST(PathRules, Isdxf)
{
    struct Case {
        const char* name;
        std::string path;
        int16_t flag;
    };
    // The flag depends on .dxf occurring in the path, not on the path ending with it, so
    // /plans.dxf/drawing.txt counts as a drawing. At least five characters are needed: ".dxf"
    // gives 0 and "a.dxf" gives 1.
    const Case cases[] = {
        {"lower", "/a/b.dxf", 1},
        {"upper", "/a/b.DXF", 1},
        {"mixed", "/a/b.Dxf", 1},
        {"in a folder name", "/plans.dxf/drawing.txt", 1},
        {"text file", "/a/b.txt", 0},
        {"no dot", "/a/bdxf", 0},
        {"four characters", ".dxf", 0},
        {"five characters", "a.dxf", 1},
        {"with the NUL", "/a/b.dxf" + nul, 1},
        {"empty", "", 0},
    };
    for (const auto& c : cases) {
        // Preset to neither answer, so that a flag left unwritten shows, also where 0 is expected.
        int16_t flag = 7;
        isdxf(c.path, flag);
        EXPECT_EQ(flag, c.flag) << c.name;
    }
}

TEST(PathRules, Getdir)
{
    struct Case {
        const char* name;
        std::string path;
        std::string folder;
    };
    // The search for the last slash leaves out the last character. In "/home/u/x.dxf" + nul that
    // is the NUL, but in "/home/u/" it is the slash itself, so the one before u is found and
    // /home/ comes back. The result keeps its trailing slash.
    const Case cases[] = {
        {"file in a folder with its NUL", "/home/u/x.dxf" + nul, "/home/u/"},
        {"no slash", "x.dxf", ""},
        {"the root: its last character is not examined", "/", ""},
        {"a folder with a trailing slash", "/home/u/", "/home/"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        std::string folder = "old";
        getdir(c.path, folder);
        EXPECT_EQ(folder, c.folder) << c.name;
    }
}

TEST(PathRules, LastCharsKeepsCharactersWhole)
{
    EXPECT_EQ(lastchars("abcdef", 3), "def");
    EXPECT_EQ(lastchars("abc", 30), "abc");
    // The umlaut takes two bytes in UTF-8, so the text has 8 bytes but 7 characters. Taking 6
    // bytes from the end would start inside the umlaut; taking 6 characters drops just the x.
    EXPECT_EQ(lastchars("xÖffnen", 6), "Öffnen") << "a two-byte character counts once";
    EXPECT_EQ(lastchars("ÄÖÜ", 2), "ÖÜ");
}

TEST(OpenCommand, AcceptedPaths)
{
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"lower", "a/plan.dxf"},
        {"upper", "a/PLAN.DXF"},
        {"mixed", "a/Plan.Dxf"},
        {"folder named .dxf", "plans.dxf/drawing.txt"},
    };
    for (const auto& c : cases) {
        WindowRig rig;
        auto& w = rig.w;
        addline(w.d, 0, 0, 1, 1);
        w.d.convtol = 0.3;
        // Switches the wheel hook on, so that the 0 recorded at the loader's start shows the
        // command switching it off.
        w.mausanr();
        // No drawing is written at this path: the open command judges the name alone and leaves
        // reading to the loader, while the reload command does check the file.
        const std::string path = rig.dir.file(c.file);
        rig.choices = {path};
        w.oefnen2_Click();
        ASSERT_EQ(rig.requests.size(), 1u) << c.name;
        EXPECT_FALSE(rig.requests[0].save);
        EXPECT_EQ(rig.requests[0].title, "Öffnen...");
        EXPECT_EQ(rig.requests[0].filter.at(0).first, "DXF-Datei (DXF)");
        EXPECT_EQ(rig.requests[0].filter.at(0).second, "*.dxf");
        EXPECT_EQ(w.d.linecount, 0) << c.name << ": the store is emptied";
        const auto par = rig.lines("par.dat");
        ASSERT_EQ(par.size(), 3u) << c.name;
        EXPECT_EQ(par[0], path + nul);
        EXPECT_EQ(par[1], " 30");
        EXPECT_EQ(rig.lines("work/ground.pro").at(8), " .3") << c.name;
        ASSERT_EQ(rig.started.size(), 1u) << c.name;
        EXPECT_EQ(rig.started[0].program, rig.dir.folder() + "load");
        EXPECT_EQ(rig.started[0].args, std::vector<std::string>{loaderkey});
        EXPECT_EQ(rig.started[0].wheelhooked, 0) << "the hook is off before the start";
        EXPECT_EQ(rig.ends, 1) << c.name;
        EXPECT_EQ(w.d.lastdir, path.substr(0, path.rfind('/') + 1)) << c.name;
        EXPECT_TRUE(w.port.shown.empty()) << c.name;
    }
}

TEST(OpenCommand, RefusedAndCancelled)
{
    struct Case {
        const char* name;
        std::string chosen;
        bool message;
    };
    // An empty choice and "ab" count as a cancelled dialog and end quietly; the longer path
    // without .dxf gets the message. The NUL is already appended when the length is looked at.
    const Case cases[] = {
        {"text file", "/data/drawing.txt", true},
        {"cancelled", "", false},
        {"too short", "ab", false},  // with its NUL three characters
    };
    for (const auto& c : cases) {
        WindowRig rig;
        addline(rig.w.d, 0, 0, 1, 1);
        rig.choices = {c.chosen};
        rig.w.oefnen2_Click();
        // The line added above must survive, so the path has to be judged before the store is
        // emptied, the settings are saved or par.dat is written.
        EXPECT_EQ(rig.w.d.linecount, 1) << c.name;
        EXPECT_FALSE(rig.exists("par.dat")) << c.name;
        EXPECT_FALSE(rig.exists("work/ground.pro")) << c.name;
        EXPECT_TRUE(rig.started.empty()) << c.name;
        EXPECT_EQ(rig.ends, 0) << c.name;
        if (c.message) {
            ASSERT_EQ(rig.w.port.shown.size(), 1u) << c.name;
            EXPECT_EQ(rig.w.port.shown[0].text, "No >.DXF< !?");
            EXPECT_EQ(rig.w.port.shown[0].title, "Exit");
            EXPECT_EQ(rig.w.port.shown[0].icon, Icon::critical);
        } else {
            EXPECT_TRUE(rig.w.port.shown.empty()) << c.name;
        }
    }
}

TEST(OpenCommand, ShortNameOfLongAndShortPaths)
{
    struct Case {
        const char* name;
        std::string path;
        std::string line3;
    };
    const std::string forty = "/data/projects/customer/house-plan-1.dxf";
    const std::string twenty = "/data/drawing-01.dxf";
    // The expected texts rest on these lengths: 40 characters and the NUL make 41, and substr(11)
    // leaves 30 of them, 29 from the path and the NUL.
    ASSERT_EQ(forty.size(), 40u);
    ASSERT_EQ(twenty.size(), 20u);
    const Case cases[] = {
        {"40 characters: the last 30 with the NUL", forty, (forty + nul).substr(11)},
        {"20 characters: all of it", twenty, twenty + nul},
    };
    for (const auto& c : cases) {
        WindowRig rig;
        rig.choices = {c.path};
        rig.w.oefnen2_Click();
        const auto par = rig.lines("par.dat");
        ASSERT_EQ(par.size(), 3u) << c.name;
        EXPECT_EQ(par[0], c.path + nul) << c.name;
        EXPECT_EQ(par[0].size(), c.path.size() + 1) << c.name;
        EXPECT_EQ(par[2], c.line3) << c.name;
        EXPECT_LE(par[2].size(), 30u) << c.name;
    }
}

TEST(OpenCommand, LoaderThatCannotStartIsReported)
{
    WindowRig rig;
    rig.startok = false;
    rig.choices = {"/data/x.dxf"};
    rig.w.oefnen2_Click();
    ASSERT_EQ(rig.w.port.messages().size(), 1u);
    EXPECT_EQ(rig.w.port.messages()[0], "LOAD nicht gefunden !");
    EXPECT_EQ(rig.ends, 1) << "the store is already emptied: the program ends as always";
}

TEST(OpenCommand, ButtonAndMenuRunTheSameCommand)
{
    for (const char* name : {"Command3", "oefnen2"}) {
        WindowRig rig;
        rig.choices = {"/data/x.dxf"};
        // oefnen2 is a QAction, while Command3 is a widget and gives null here. Its click slot is
        // then invoked by name, which needs no button class.
        if (auto* a = rig.w.findChild<QAction*>(name)) {
            a->trigger();
        } else {
            QMetaObject::invokeMethod(rig.w.findChild<QWidget*>(name), "click");
        }
        EXPECT_EQ(rig.ends, 1) << name;
        EXPECT_EQ(rig.lines("par.dat").at(0), "/data/x.dxf" + nul) << name;
    }
}

TEST(ReloadCommand, MissingOrEmptyDrawingCreatesNothing)
{
    struct Case {
        const char* name;
        bool create;  // the drawing exists, empty
    };
    const Case cases[] = {{"missing", false}, {"empty", true}};
    for (const auto& c : cases) {
        WindowRig rig;
        // The folder gone exists only in the second case, so a command that creates the file or
        // its folder while checking for it is noticed. An empty drawing is reported like a missing
        // one.
        const std::string last = rig.dir.file("gone/last.dxf");
        if (c.create) {
            std::filesystem::create_directories(rig.dir.path() / "gone");
            rig.dir.write("gone/last.dxf", "");
        }
        rig.dir.write("par.dat", last + nul + "\r\n 30\r\nlast.dxf\r\n");
        rig.w.reload_Click();
        ASSERT_EQ(rig.w.port.shown.size(), 1u) << c.name;
        EXPECT_EQ(rig.w.port.shown[0].text, "Letzte DXF-Datei nicht gefunden !");
        EXPECT_EQ(rig.w.port.shown[0].title, "Exit");
        EXPECT_EQ(rig.w.port.shown[0].icon, Icon::information);
        EXPECT_EQ(std::filesystem::exists(last), c.create) << c.name << ": no file made at the path";
        if (c.create) {
            EXPECT_EQ(std::filesystem::file_size(last), 0u);
        }
        EXPECT_EQ(std::filesystem::exists(rig.dir.path() / "gone"), c.create) << c.name;
        EXPECT_TRUE(rig.started.empty());
        EXPECT_EQ(rig.ends, 0);
        // The reload command saves before it looks at the drawing. The open command works the
        // other way round: there a refused path leaves no ground.pro behind.
        EXPECT_EQ(rig.lines("work/ground.pro").size(), 11u) << "the settings are saved first";
    }
}

TEST(ReloadCommand, PresentDrawingGoesToTheLoader)
{
    WindowRig rig;
    rig.dir.write("last.dxf", "0\r\nEOF\r\n");
    // The third line is the bare file name, while the open command would write the end of the
    // whole path there. A hand-off written anew instead of reused would therefore differ.
    const std::string par = rig.dir.file("last.dxf") + nul + "\r\n 30\r\nlast.dxf\r\n";
    rig.dir.write("par.dat", par);
    rig.w.reload_Click();
    ASSERT_EQ(rig.started.size(), 1u);
    EXPECT_EQ(rig.started[0].program, rig.dir.folder() + "load");
    EXPECT_EQ(rig.ends, 1);
    std::ifstream in(rig.dir.file("par.dat"), std::ios::binary);
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(now, par) << "the hand-off is used unchanged";
}

TEST(ReloadCommand, WithoutHandOffOrLoaderTheProgramStays)
{
    WindowRig none;
    none.w.reload_Click();
    EXPECT_TRUE(none.w.port.shown.empty());
    EXPECT_EQ(none.ends, 0);

    WindowRig rig;
    rig.dir.write("last.dxf", "0\r\nEOF\r\n");
    // This path has no NUL at its end, like the hand-off of a demo drawing; the reload command
    // must find the file in either form.
    rig.dir.write("par.dat", rig.dir.file("last.dxf") + "\r\n 30\r\nlast.dxf\r\n");
    rig.startok = false;
    rig.w.mausanr();
    rig.w.reload_Click();
    // A failed start in the open command ends the program, but here it keeps running, so the wheel
    // hook must be on again afterwards.
    EXPECT_EQ(rig.ends, 0);
    EXPECT_EQ(rig.w.port.messages().at(0), "LOAD nicht gefunden !");
    EXPECT_EQ(rig.w.d.wheelhooked, 1) << "the wheel works again";
}

TEST(DemoDrawings, EachEntryHandsOverItsFile)
{
    for (const auto& [caption, file] : MainWindow::demos()) {
        WindowRig rig;
        QAction* a = nullptr;
        for (QAction* x : rig.w.findChildren<QAction*>())
            if (x->text() == caption) a = x;
        ASSERT_NE(a, nullptr) << caption;
        a->trigger();
        const std::string path = rig.dir.folder() + "examples/" + file;
        const auto par = rig.lines("par.dat");
        ASSERT_EQ(par.size(), 3u) << caption;
        EXPECT_EQ(par[0], path) << caption << ": no NUL";
        EXPECT_EQ(par[1], " 30");
        // Without a NUL all 30 characters come from the path. The subtraction is unsigned, so the
        // path must have at least 30 bytes: with fewer it would wrap round and substr would throw.
        EXPECT_EQ(par[2], path.substr(path.size() - 30)) << caption;
        EXPECT_EQ(rig.lines("work/ground.pro").size(), 11u);
        ASSERT_EQ(rig.started.size(), 1u);
        EXPECT_EQ(rig.started[0].args, std::vector<std::string>{loaderkey});
        EXPECT_EQ(rig.ends, 1);
    }
}

TEST(DemoDrawings, RhinoIsTheDoubledRhino)
{
    WindowRig rig;
    rig.w.openexample("rhin-double.DXF");
    const auto& list = MainWindow::demos();
    ASSERT_EQ(list.size(), 7u);
    EXPECT_STREQ(list[1].first, "Rhino");
    EXPECT_STREQ(list[1].second, "rhin-double.DXF");
    EXPECT_EQ(rig.lines("par.dat").at(0), rig.dir.folder() + "examples/rhin-double.DXF");
}

namespace {

// Everything of the drawing that a failed open must bring back.
struct Snapshot {
    // Four numbers per line, then five per arc. The counts need no fields of their own: 2 lines
    // and 1 arc give 13 values and 3 contours, and no other pair of counts gives both sizes.
    std::vector<double> values;
    std::vector<int32_t> order, contours;
    std::vector<double> undo;
    int16_t corrdone = 0;
    bool undoenabled = false;
    double originx = 0, originy = 0;
    double view[4] = {};
    std::string dxfpath, caption;

    // Copies the values instead of keeping a reference, because the command under test changes the
    // drawing. Entries beyond the counts are not part of the drawing and are left out.
    explicit Snapshot(const Drawing& d)
    {
        for (int32_t i = 0; i < d.linecount; ++i) {
            values.insert(values.end(), {d.linex1[i], d.liney1[i], d.linex2[i], d.liney2[i]});
            contours.push_back(d.linecontour[i]);
        }
        for (int32_t i = 0; i < d.arccount; ++i) {
            values.insert(values.end(), {d.arccx[i], d.arccy[i], d.arcr[i], d.arca1[i], d.arca2[i]});
            contours.push_back(d.arccontour[i]);
        }
        for (int32_t p = 0; p < d.linecount + d.arccount; ++p) order.push_back(d.elemorder[p]);
        for (int32_t i = 0; i < d.undolinecount; ++i) undo.push_back(d.undolinex1[i]);
        for (int32_t i = 0; i < d.undoarccount; ++i) undo.push_back(d.undoarcr[i]);
        corrdone = d.corrdone;
        undoenabled = d.undoenabled;
        originx = d.originx;
        originy = d.originy;
        view[0] = d.viewxmin;
        view[1] = d.viewxmax;
        view[2] = d.viewymin;
        view[3] = d.viewymax;
        dxfpath = d.dxfpath;
        caption = d.caption;
    }
    // Compares the numbers without a tolerance, so what is kept on disk must give back equal
    // doubles.
    bool operator==(const Snapshot&) const = default;
};

std::string filebytes(const std::string& path)
{
    // A file that cannot be opened gives an empty string, so two missing files would compare
    // equal; the files compared below are written beforehand.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A rig whose window was started by the loader on a drawing of two lines and
// an arc at (-50, 20), then corrected (corrdone, the undo copy) and changed.
void loadedandcorrected(WindowRig& rig, const std::string& dxf)
{
    rig.dir.write("work/tempd.dat", "1\r\n 0\r\n 0\r\n-50\r\n 20\r\n-40\r\n 20\r\n"
                                    "1\r\n 0\r\n 0\r\n-40\r\n 20\r\n-40\r\n 30\r\n"
                                    "2\r\n 0\r\n 0\r\n-45\r\n 25\r\n 3\r\n 10\r\n 200\r\ne\r\n");
    // The drawing must exist and must not be empty, or the reload command would stop with its
    // message instead of starting the loader.
    rig.dir.write("plan.dxf", "0\r\nSECTION\r\n0\r\nEOF\r\n");
    rig.dir.write("par.dat", dxf + nul + "\r\n 30\r\n" + lastchars(dxf + nul, 30) + "\r\n");
    rig.w.activate();
    Drawing& d = rig.w.d;
    // A failed ASSERT leaves only this helper, not the calling test. The count also guards the
    // access to element 1 below.
    ASSERT_EQ(d.linecount, 2);
    // The undo copy is taken before the edits, so it holds the drawing as loaded.
    saveundo(d);
    // Neither 10.5 nor contour 7 occurs in tempd.dat, so finding them later proves that the
    // drawing came from the kept file and was not read again from the overlay.
    d.linex2[1] = 10.5;  // as a conversion would
    d.linecontour[1] = 7;
    d.corrdone = 1;
    Picture9_Click(d);
}

}  // namespace

TEST(FailedOpen, TheDrawingOfBeforeComesBackWithTheLoadersMessageAlone)
{
    // Each command hands a file to the loader that it cannot read; the loader
    // tells the user and starts the main program with its failure argument.
    const char* commands[] = {"open", "demo", "reload"};
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        WindowRig rig({loaderkey});
        loadedandcorrected(rig, rig.dir.file("plan.dxf"));
        const Snapshot before(rig.w.d);
        const std::string par = filebytes(rig.dir.file("par.dat"));
        const std::string tempd = filebytes(rig.dir.file("work/tempd.dat"));
        if (std::string(command) == "open") {
            rig.choices = {rig.dir.file("broken.dxf")};
            rig.w.oefnen2_Click();
        } else if (std::string(command) == "demo") {
            rig.w.openexample("dragon.DXF");
        } else {
            rig.w.reload_Click();
        }
        ASSERT_EQ(rig.ends, 1);
        ASSERT_TRUE(rig.exists(keptfilename));
        // What the loader leaves after its failure.
        rig.dir.write("work/tempd.dat", "e\r\n");

        // A second window on the same folder plays the next run, as the rig only counts the end of
        // the first. The failure argument makes it restore the kept drawing instead of the
        // overlay, which now holds nothing but its end mark.
        fixture::TestWindow again(rig.dir.folder(), {loaderkey, loadfailedarg});
        again.activate();
        EXPECT_TRUE(Snapshot(again.d) == before);
        EXPECT_EQ(again.windowTitle().toStdString(), before.caption);
        EXPECT_EQ(again.d.linecount, 2);
        EXPECT_EQ(again.d.linex2[1], 10.5);
        EXPECT_TRUE(again.port.shown.empty()) << "no second message after the loader's";
        EXPECT_TRUE(again.findChild<QAction*>("reload")->isEnabled()) << "DXF neu laden";
        EXPECT_TRUE(again.findChild<QWidget*>("undo")->isEnabled());
        EXPECT_EQ(again.port.text(formmain, "wert1"), " 2");
        // The open and demo commands have put the path that failed into par.dat. Unless the old
        // bytes return, the next reload would hand over the unreadable file again.
        EXPECT_EQ(filebytes(rig.dir.file("par.dat")), par) << "DXF neu laden keeps the previous file";
        EXPECT_EQ(filebytes(rig.dir.file("work/tempd.dat")), tempd) << "the overlay of the loaded drawing";
        // The kept file serves one failed start and is then removed, so it cannot replace a newer
        // drawing later.
        EXPECT_FALSE(rig.exists(keptfilename));
    }
}

TEST(FailedOpen, ASuccessfulOpenShowsTheNewDrawingAndDropsTheKeptOne)
{
    WindowRig rig({loaderkey});
    loadedandcorrected(rig, rig.dir.file("plan.dxf"));
    rig.choices = {rig.dir.file("next.dxf")};
    rig.w.oefnen2_Click();
    ASSERT_TRUE(rig.exists(keptfilename));
    rig.dir.write("work/tempd.dat", "1\r\n 0\r\n 0\r\n 0\r\n 0\r\n 5\r\n 5\r\ne\r\n");

    // Without the failure argument the kept file must not be used, although it is there. The
    // counts tell the two apart: one line in the new overlay, two lines and an arc in the kept
    // drawing.
    fixture::TestWindow again(rig.dir.folder(), {loaderkey});
    again.activate();
    EXPECT_EQ(again.d.linecount, 1);
    EXPECT_EQ(again.d.arccount, 0);
    EXPECT_EQ(again.d.corrdone, 0);
    EXPECT_EQ(again.d.dxfpath, rig.dir.file("next.dxf") + nul);
    EXPECT_FALSE(rig.exists(keptfilename));
}

TEST(FailedOpen, WithNothingKeptTheCanvasStaysEmptyWithoutASecondMessage)
{
    WindowRig rig({loaderkey, loadfailedarg});
    rig.dir.write("work/tempd.dat", "e\r\n");
    rig.dir.write("par.dat", "/x/bad.dxf\r\n 30\r\nbad.dxf\r\n");
    rig.w.activate();
    EXPECT_EQ(rig.w.d.linecount + rig.w.d.arccount, 0);
    EXPECT_TRUE(rig.w.port.shown.empty());
    // The title stays bare, so the failed path in par.dat is not shown as if it were loaded.
    EXPECT_EQ(rig.w.windowTitle().toStdString(), "Trellane");
}

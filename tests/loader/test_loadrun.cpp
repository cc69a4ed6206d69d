// The loader's run in an installation folder: argument check, hand-off,
// element file and restart of the main program, with recorded hooks in place
// of the message box and the process start.
#include "dxfbuild.h"
#include "loadrun.h"
#include "store/store.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace trellane;
using fixture::DxfText;

namespace {

// Keeps what the loader passes to its hooks, so that a test can look at it after runloader
// returns. Nothing is shown and no process is started.
class Recorder : public LoadHooks {
public:
    std::vector<std::string> messages;
    struct Start {
        std::string program;
        std::vector<std::string> args;
        std::string folder;
    };
    std::vector<Start> starts;
    // The answer start gives to the loader; false plays a main program that cannot be started.
    bool canstart = true;
    std::vector<std::size_t> progress_seen;
    std::string begun;

    void message(const std::string& text, const std::string&) override { messages.push_back(text); }
    bool start(const std::string& program, const std::vector<std::string>& args, const std::string& folder) override
    {
        // Recorded before the answer, so a refused start is counted as well.
        starts.push_back({program, args, folder});
        return canstart;
    }
    void beginread(const std::string& path, std::size_t) override { begun = path; }
    void progress(std::size_t done, std::size_t) override { progress_seen.push_back(done); }
};

std::string readall(const std::string& path)
{
    // Binary mode keeps CR and LF as they stand in the file. A file that cannot be opened gives an
    // empty string, which differs from the expected end line.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// par.dat as the main program writes it: the path with the open dialog's NUL,
// 30, the last 30 characters.
void writepar(const fixture::TempDir& inst, const std::string& dxf)
{
    // The NUL is added as a string of length one, because appending the literal "\0" would add
    // nothing.
    const std::string withnul = dxf + std::string(1, '\0');
    // The NUL counts among the 30: a path of 40 characters gives 41, and the short name is the
    // last 29 of the path plus the NUL.
    const std::string shortname = withnul.size() > 30 ? withnul.substr(withnul.size() - 30) : withnul;
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_TRUE(writelines(inst.file("par.dat"), {withnul, " 30", shortname}));
}

}  // namespace

TEST(LoadRun, RefusesAnyOtherArgumentAndDoesNothingElse)
{
    // Near misses are among them: other case, the argument given twice, a trailing blank. The
    // comparison must therefore be exact, in number as well as in text.
    const std::vector<std::vector<std::string>> cases = {{}, {"x"}, {"TRL"}, {"trl", "trl"}, {"trl "}, {""}};
    for (const auto& args : cases) {
        SCOPED_TRACE(args.empty() ? std::string("no argument") : args[0]);
        fixture::TempDir inst;
        Recorder hooks;
        // 2 stands for a refused call, apart from the 1 of a run that failed.
        EXPECT_EQ(runloader(inst.folder(), args, hooks), 2);
        EXPECT_EQ(hooks.messages.size(), 1u);
        EXPECT_TRUE(hooks.starts.empty());
        // Not even the end line is written, unlike after a failed reading.
        EXPECT_FALSE(std::filesystem::exists(inst.file("work/tempd.dat")));
    }
}

TEST(LoadRun, HandsTheDrawingToTheMainProgram)
{
    fixture::TempDir inst;
    // The drawing lies in a folder of its own, so that the count at the end can show any file the
    // loader adds there.
    fixture::TempDir drawings;
    drawings.write("Plan.DXF", fixture::dxffile(DxfText().line(0, 0, 10, 0).arc(5, 5, 2, 0, 90)));
    writepar(inst, drawings.file("Plan.DXF"));
    Recorder hooks;
    EXPECT_EQ(runloader(inst.folder(), {loaderkey}, hooks), 0);
    EXPECT_TRUE(hooks.messages.empty());
    EXPECT_EQ(hooks.begun, drawings.file("Plan.DXF"));
    ASSERT_EQ(hooks.starts.size(), 1u);
    // The folder is joined without a separator, so folder() has to end with one.
    EXPECT_EQ(hooks.starts[0].program, inst.folder() + "ravelin");
    // After a success the key stands alone; a failure adds loadfailedarg behind it.
    EXPECT_EQ(hooks.starts[0].args, std::vector<std::string>{loaderkey});
    EXPECT_EQ(hooks.starts[0].folder, inst.folder());

    auto d = std::make_unique<Drawing>();
    std::string err;
    // The element file is checked by reading it back with readelemfile, so both the writing and
    // the format the reader accepts are covered.
    ASSERT_TRUE(readelemfile(*d, inst.file("work/tempd.dat"), err)) << err;
    ASSERT_EQ(d->linecount, 1);
    ASSERT_EQ(d->arccount, 1);
    EXPECT_EQ(d->linex2[0], 10);
    EXPECT_EQ(d->arcr[0], 2);
    EXPECT_EQ(d->arca2[0], 90);
    // Nothing was written beside the drawing.
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(drawings.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 2u);  // Plan.DXF and the fixture's work folder
}

TEST(LoadRun, BadInputLeavesOnlyTheEndLineAndStartsTheMainProgramAgain)
{
    struct Case {
        const char* name;
        std::string content;  // empty name below: no file at all
        bool exists;
    };
    // The binary row gives its length, 22, because the text ends in a NUL that a plain C string
    // would lose: 18 letters and blanks, CR, LF, 0x1A and NUL. The vertex count -2147483648 is the
    // smallest 32-bit integer, whose negation does not fit in 32 bits. A well-formed file without
    // curves counts as a failure too.
    const std::vector<Case> cases = {
        {"missing file", "", false},
        {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), true},
        {"not a DXF", "Hallo\n", true},
        {"broken off", fixture::dxffile(DxfText().line(0, 0, 1, 0)).substr(0, 80), true},
        {"no curves", fixture::dxffile(DxfText()), true},
        {"damaged vertex count",
         fixture::dxffile(DxfText().g(0, "LWPOLYLINE").g(8, "0").g(90, "-2147483648").g(10, 0.0).g(20, 0.0)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::TempDir inst;
        fixture::TempDir drawings;
        if (c.exists) drawings.write("x.dxf", c.content);
        // Written for the missing file as well, so the hand-off itself is in order and names a
        // path where nothing lies.
        writepar(inst, drawings.file("x.dxf"));
        // An earlier drawing must not survive.
        inst.write("work/tempd.dat", "1\r\n 0\r\n 0\r\n 0\r\n 0\r\n 1\r\n 1\r\ne\r\n");
        Recorder hooks;
        // The result is 1 although the main program was started: it tells of the reading, not of
        // the restart.
        EXPECT_EQ(runloader(inst.folder(), {loaderkey}, hooks), 1);
        EXPECT_EQ(hooks.messages.size(), 1u);
        // Equality with the whole file shows that the earlier drawing was replaced, not added to.
        EXPECT_EQ(readall(inst.file("work/tempd.dat")), "e\r\n");
        ASSERT_EQ(hooks.starts.size(), 1u);
        EXPECT_EQ(hooks.starts[0].args, (std::vector<std::string>{loaderkey, loadfailedarg}))
            << "the main program brings back the drawing it kept";
        if (c.exists) {
            // The user's drawing must stay byte for byte as it was, even when it is refused.
            EXPECT_EQ(readall(drawings.file("x.dxf")), c.content);
        } else {
            EXPECT_FALSE(std::filesystem::exists(drawings.file("x.dxf")));
        }
    }
}

TEST(LoadRun, MissingOrEmptyHandOff)
{
    // Both cases end as a drawing that cannot be read does: one message, the end line alone, and
    // the main program started again.
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "empty par.dat" : "no par.dat");
        fixture::TempDir inst;
        if (present) inst.write("par.dat", "");
        Recorder hooks;
        EXPECT_EQ(runloader(inst.folder(), {loaderkey}, hooks), 1);
        EXPECT_EQ(hooks.messages.size(), 1u);
        EXPECT_EQ(readall(inst.file("work/tempd.dat")), "e\r\n");
        EXPECT_EQ(hooks.starts.size(), 1u);
    }
}

TEST(LoadRun, APathOfFortyCharactersWithItsNulIsRead)
{
    fixture::TempDir inst;
    // A short folder of its own, so that the file name fills the path up to
    // 40 characters.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("trl" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string folder = dir.string() + "/";
    // The subtraction below is unsigned and would wrap for a long folder. 33 characters still
    // leave three letters for the name; "/tmp/trl12345/" has 14 and leaves 22, and with ".dxf" the
    // path comes to 40.
    ASSERT_LT(folder.size(), 34u);
    const std::string path = folder + std::string(40 - folder.size() - 4, 'a') + ".dxf";
    ASSERT_EQ(path.size(), 40u);
    {
        // The inner block closes the stream, so the drawing is completely on disk before the
        // loader opens it.
        std::ofstream out(path, std::ios::binary);
        out << fixture::dxffile(DxfText().line(0, 0, 1, 0));
    }
    writepar(inst, path);
    Recorder hooks;
    EXPECT_EQ(runloader(inst.folder(), {loaderkey}, hooks), 0);
    EXPECT_TRUE(hooks.messages.empty());
    // The path must arrive in full and without its NUL; the 30-character short name would not be
    // enough to find the file.
    EXPECT_EQ(hooks.begun, path);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(LoadRun, AMainProgramThatCannotBeStartedIsReported)
{
    fixture::TempDir inst;
    fixture::TempDir drawings;
    // The drawing is good, so the refused start is the one cause left for the message and the
    // result 1.
    drawings.write("a.dxf", fixture::dxffile(DxfText().line(0, 0, 1, 0)));
    writepar(inst, drawings.file("a.dxf"));
    Recorder hooks;
    hooks.canstart = false;
    EXPECT_EQ(runloader(inst.folder(), {loaderkey}, hooks), 1);
    EXPECT_EQ(hooks.messages.size(), 1u);
}

TEST(LoadRun, AHandOffNamingAFifoOrADeviceNeverBlocks)
{
    // A FIFO would block the loader for ever, /dev/zero would be read until
    // memory runs out.
    for (const char* kind : {"fifo", "link to /dev/zero"}) {
        SCOPED_TRACE(kind);
        fixture::TempDir inst;
        fixture::TempDir drawings;
        const std::string path = drawings.file("x.dxf");
        if (std::string(kind) == "fifo") {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        } else {
            // The link leads to a character device, so the check has to judge the target and not
            // the link.
            std::filesystem::create_symlink("/dev/zero", path);
        }
        writepar(inst, path);
        Recorder hooks;
        EXPECT_EQ(runloader(inst.folder(), {loaderkey}, hooks), 1);
        // An ASSERT, because the next line reads messages[0].
        ASSERT_EQ(hooks.messages.size(), 1u);
        EXPECT_NE(hooks.messages[0].find("keine gewöhnliche Datei"), std::string::npos) << hooks.messages[0];
        EXPECT_EQ(readall(inst.file("work/tempd.dat")), "e\r\n");
    }
}

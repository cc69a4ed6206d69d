// The DXF writer: what it writes reads back through the loader to the same
// elements, in element order, shifted by the offset; failures leave any old
// file as it was and no temporary file behind; other readers accept the file.
#include "dxfread.h"
#include "dxfwrite.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace trellane;

namespace {

namespace fs = std::filesystem;

struct Line {
    double x1, y1, x2, y2;
};
// Angles are in degrees and the sweep runs from a1 up to a2, so a1 may be the larger one: 350 to
// 10 is a 20 degree arc across zero. Equal angles mean a full circle, not an empty arc.
struct Arc {
    double cx, cy, r, a1, a2;
};

// Elements are added in the order given, because the tests use a position in these vectors as the
// line or arc index of the drawing.
std::unique_ptr<Drawing> drawing(const std::vector<Line>& lines, const std::vector<Arc>& arcs)
{
    auto d = std::make_unique<Drawing>();
    for (const Line& l : lines) fixture::addline(*d, l.x1, l.y1, l.x2, l.y2);
    for (const Arc& a : arcs) fixture::addarc(*d, a.cx, a.cy, a.r, a.a1, a.a2);
    return d;
}

// Binary mode keeps the bytes as they are on disk, so line ends can be compared exactly. A file
// that cannot be opened gives an empty string, which then fails the comparison with the expected
// content.
std::string slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Files in the folder other than the ones named (temporary leftovers).
std::vector<std::string> others(const fs::path& folder, const std::vector<std::string>& keep)
{
    std::vector<std::string> out;
    // Looks at the top level only: anything left inside a subfolder is not seen.
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string n = e.path().filename().string();
        // The fixture's own "work" folder is expected to be there and does not count as a
        // leftover.
        if (n == "work") continue;
        bool kept = false;
        for (const auto& k : keep) kept = kept || n == k;
        if (!kept) out.push_back(n);
    }
    return out;
}

void expectsameline(const Drawing& got, int32_t i, const Line& w)
{
    SCOPED_TRACE("line " + std::to_string(i));
    // Guards the array reads below. A fatal failure in a helper returns from the helper only, so
    // the calling test goes on with its next check.
    ASSERT_LT(i, got.linecount);
    EXPECT_NEAR(got.linex1[i], w.x1, 1e-9);
    EXPECT_NEAR(got.liney1[i], w.y1, 1e-9);
    EXPECT_NEAR(got.linex2[i], w.x2, 1e-9);
    EXPECT_NEAR(got.liney2[i], w.y2, 1e-9);
}

// Angles compared as directions (350 + 20 and 10 are one angle). A full
// circle is written as a CIRCLE, which has no start angle: it only has to
// come back as a full circle.
void expectsamearc(const Drawing& got, int32_t i, const Arc& w)
{
    SCOPED_TRACE("arc " + std::to_string(i));
    ASSERT_LT(i, got.arccount);
    EXPECT_NEAR(got.arccx[i], w.cx, 1e-9);
    EXPECT_NEAR(got.arccy[i], w.cy, 1e-9);
    EXPECT_NEAR(got.arcr[i], w.r, 1e-9);
    // Compares the expected angles exactly, so only a circle given with equal numbers gets here. A
    // pair such as 370 and 10 is the same full circle but would go on to the direction checks,
    // which do not require the two angles read back to be equal.
    if (w.a1 == w.a2) {
        EXPECT_EQ(got.arca1[i], got.arca2[i]);
        return;
    }
    // The remainder is the distance to the nearest multiple of 360, with sign: 370 against 10
    // gives 0, and a result just below 360 against 0 gives a tiny negative number instead of
    // almost 360.
    EXPECT_NEAR(std::remainder(got.arca1[i] - w.a1, 360.0), 0, 1e-9) << got.arca1[i];
    EXPECT_NEAR(std::remainder(got.arca2[i] - w.a2, 360.0), 0, 1e-9) << got.arca2[i];
}

struct RoundCase {
    const char* name;
    std::vector<Line> lines;
    std::vector<Arc> arcs;
};

}  // namespace

TEST(DxfWrite, SavedDrawingReadsBackToTheSameElements)
{
    // The values probe how numbers are put into text. Thirds and sevenths have no finite decimal
    // form, and 1e-7 and 1e-6 must survive next to coordinates in the hundred thousands. The arc
    // from 45 to 44.999999 sweeps almost a full turn and must not be taken for a circle.
    const std::vector<RoundCase> cases = {
        {"lines only", {{0, 0, 10, 0}, {10, 0, 10, 5.5}, {10, 5.5, 0, 0}}, {}},
        {"arc from 10 to 80 degrees", {}, {{3, 4, 2.5, 10, 80}}},
        {"arc across 0 degrees", {}, {{0, 0, 1, 350, 10}}},
        {"full circle", {}, {{7, 7, 3.25, 0, 0}}},
        {"full circle starting at 123 degrees", {}, {{7, 7, 3.25, 123, 123}}},
        {"thirds and sevenths", {{1.0 / 3, 2.0 / 7, 100.0 / 3, 1e-7}}, {{1.0 / 7, 1.0 / 3, 1.0 / 9, 1.0 / 3, 359.0 + 1.0 / 3}}},
        {"large coordinates", {{99999.123456789, 0.000001, 123456.987654321, 54321.000000001}},
         {{250000.5, 125000.25, 9999.999999, 45, 44.999999}}},
        {"tiny radius", {}, {{0.5, 0.5, 1e-6, 0, 90}}},
        {"zero-length line", {{4, 4, 4, 4}}, {}},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a file from the case before can never be read back by
        // mistake.
        fixture::TempDir dir;
        auto d = drawing(c.lines, c.arcs);
        // An empty string means success; otherwise the returned text is the reason, which the
        // assertion prints.
        ASSERT_EQ(writedxf(*d, dir.file("out.dxf")), "");
        Drawing back;
        const DxfInfo info = readdxf(back, dir.file("out.dxf"));
        ASSERT_EQ(info.status, DxfStatus::ok) << info.message;
        // The counts are compared separately because the loops below visit only the expected
        // indices and would not notice extra elements.
        EXPECT_EQ(back.linecount, d->linecount);
        EXPECT_EQ(back.arccount, d->arccount);
        for (size_t i = 0; i < c.lines.size(); ++i) expectsameline(back, static_cast<int32_t>(i), c.lines[i]);
        for (size_t i = 0; i < c.arcs.size(); ++i) expectsamearc(back, static_cast<int32_t>(i), c.arcs[i]);
    }
}

TEST(DxfWrite, FullCirclesBecomeCirclesAndOtherArcsArcs)
{
    fixture::TempDir dir;
    // 370 and 10 are one direction: a full circle; 0 and 360 sweep a full
    // turn as an arc.
    auto d = drawing({}, {{0, 0, 1, 30, 30}, {0, 0, 2, 370, 10}, {0, 0, 3, 10, 20}, {0, 0, 4, 350, 10}});
    ASSERT_EQ(writedxf(*d, dir.file("c.dxf")), "");
    const std::string text = slurp(dir.file("c.dxf"));
    size_t circles = 0, arcs = 0;
    // The line breaks on both sides make this match a whole line, so the word inside a longer text
    // is not counted.
    for (size_t p = text.find("\nCIRCLE\n"); p != std::string::npos; p = text.find("\nCIRCLE\n", p + 1)) ++circles;
    for (size_t p = text.find("\nARC\n"); p != std::string::npos; p = text.find("\nARC\n", p + 1)) ++arcs;
    // The pairs 30/30 and 370/10 are the two circles; 10/20 and 350/10 stay arcs.
    EXPECT_EQ(circles, 2u);
    EXPECT_EQ(arcs, 2u);
    Drawing back;
    ASSERT_EQ(readdxf(back, dir.file("c.dxf")).status, DxfStatus::ok);
    ASSERT_EQ(back.arccount, 4);
    // Checked directly, since expectsamearc would see 370 and 10 as different angles and skip its
    // full circle branch.
    EXPECT_EQ(back.arca1[1], back.arca2[1]) << "the folded full circle reads back as one";
    expectsamearc(back, 3, {0, 0, 4, 350, 10});
}

TEST(DxfWrite, FileIsR12InMillimetres)
{
    fixture::TempDir dir;
    auto d = drawing({{0, 0, 1, 1}}, {});
    ASSERT_EQ(writedxf(*d, dir.file("u.dxf")), "");
    const std::string text = slurp(dir.file("u.dxf"));
    // DXF text is pairs of lines, a group code and then its value. AC1009 is the version mark of
    // R12, and the code is padded to three characters, which this search depends on.
    EXPECT_NE(text.find("$ACADVER\n  1\nAC1009\n"), std::string::npos) << text;
    // The value 4 stands for millimetres. The reader must then report a unit scale of 1, so
    // coordinates come back unscaled.
    EXPECT_NE(text.find("$INSUNITS\n 70\n4\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 4), "EOF\n");
    Drawing back;
    const DxfInfo info = readdxf(back, dir.file("u.dxf"));
    EXPECT_EQ(info.insunits, 4);
    EXPECT_EQ(info.unitscale, 1);
}

TEST(DxfWrite, OffsetPutsTheDrawingBackWhereItWas)
{
    fixture::TempDir dir;
    auto d = drawing({{0, 0, 20, 10}}, {{5, 5, 5, 0, 180}});
    ASSERT_EQ(writedxf(*d, dir.file("o.dxf"), 1250.125, -300.5), "");
    Drawing back;
    ASSERT_EQ(readdxf(back, dir.file("o.dxf")).status, DxfStatus::ok);
    // The offset is added to both ends: 20 + 1250.125 = 1270.125 and 10 - 300.5 = -290.5. For the
    // arc only the centre moves; radius and angles stay.
    expectsameline(back, 0, {1250.125, -300.5, 1270.125, -290.5});
    expectsamearc(back, 0, {1255.125, -295.5, 5, 0, 180});
}

TEST(DxfWrite, ElementsAreWrittenInElementOrder)
{
    fixture::TempDir dir;
    auto d = drawing({{0, 0, 1, 0}, {1, 0, 2, 0}}, {{2, 1, 1, 270, 90}});
    // Contour order: second line, arc, first line.
    d->elemorder[0] = 1;
    // An entry below arcref is a line index, and arcref plus n is arc n.
    d->elemorder[1] = arcref + 0;
    d->elemorder[2] = 0;
    ASSERT_EQ(writedxf(*d, dir.file("e.dxf")), "");
    const std::string text = slurp(dir.file("e.dxf"));
    // Group code 10 holds the first x. The second line starts at x = 1 and the first at x = 0,
    // while the arc's centre is at x = 2, so neither search can hit the arc.
    const size_t second = text.find("\n 10\n1.0\n");
    const size_t arc = text.find("\nARC\n");
    const size_t first = text.find("\n 10\n0.0\n");
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(second, arc);
    EXPECT_LT(arc, first);
    Drawing back;
    ASSERT_EQ(readdxf(back, dir.file("e.dxf")).status, DxfStatus::ok);
    expectsameline(back, 0, {1, 0, 2, 0});
    expectsameline(back, 1, {0, 0, 1, 0});
}

TEST(DxfWrite, AnOrderThatMissesElementsFallsBackToIndexOrder)
{
    struct OrderCase {
        const char* name;
        std::vector<int32_t> order;
    };
    const std::vector<OrderCase> cases = {
        {"a line twice", {0, 0, arcref}},
        {"a line index past the count", {0, 2, arcref}},
        {"an arc index past the count", {0, 1, arcref + 1}},
        {"a negative entry", {0, -1, arcref}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::TempDir dir;
        auto d = drawing({{0, 0, 1, 0}, {5, 5, 6, 6}}, {{2, 1, 1, 270, 90}});
        for (size_t k = 0; k < c.order.size(); ++k) d->elemorder[static_cast<int32_t>(k)] = c.order[k];
        ASSERT_EQ(writedxf(*d, dir.file("f.dxf")), "");
        Drawing back;
        ASSERT_EQ(readdxf(back, dir.file("f.dxf")).status, DxfStatus::ok);
        ASSERT_EQ(back.linecount, 2);
        ASSERT_EQ(back.arccount, 1);
        expectsameline(back, 0, {0, 0, 1, 0});
        expectsameline(back, 1, {5, 5, 6, 6});
    }
}

TEST(DxfWrite, ReplacingAFileKeepsItsPermissionsAndLeavesNoTemporaryFile)
{
    fixture::TempDir dir;
    dir.write("old.dxf", "old content");
    ASSERT_EQ(::chmod(dir.file("old.dxf").c_str(), 0640), 0);
    auto d = drawing({{0, 0, 3, 4}}, {});
    ASSERT_EQ(writedxf(*d, dir.file("old.dxf")), "");
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("old.dxf").c_str(), &st), 0);
    // The mask drops the file type bits that stat puts in the same field and keeps the permission
    // bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_NE(slurp(dir.file("old.dxf")).find("LINE"), std::string::npos);
    EXPECT_TRUE(others(dir.path(), {"old.dxf"}).empty());
}

TEST(DxfWrite, ALinkIsWrittenThrough)
{
    fixture::TempDir dir;
    fs::create_directories(dir.path() / "real");
    dir.write("real/drawing.dxf", "old content");
    // Renaming a finished file onto the link's own path would replace the link and leave the real
    // file old. The two checks below catch both halves of that.
    fs::create_symlink(dir.path() / "real" / "drawing.dxf", dir.path() / "link.dxf");
    auto d = drawing({{0, 0, 3, 4}}, {});
    ASSERT_EQ(writedxf(*d, dir.file("link.dxf")), "");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.dxf"));
    EXPECT_NE(slurp(dir.path() / "real" / "drawing.dxf").find("LINE"), std::string::npos);
}

TEST(DxfWrite, FailuresReportAReasonAndLeaveTheOldFile)
{
    struct FailCase {
        const char* name;
        std::string target;  // below the temporary folder
        std::string reason;  // part of the reason
    };
    const std::vector<FailCase> cases = {
        {"folder missing", "missing/out.dxf", "existiert nicht"},
        {"folder is a file", "old.dxf/out.dxf", "kein Ordner"},
        {"target is a folder", "work", "ist ein Ordner"},
        {"empty name", "", "Kein Dateiname"},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::TempDir dir;
        dir.write("old.dxf", "old content");
        auto d = drawing({{0, 0, 3, 4}}, {});
        // The empty name is passed as it is; going through dir.file would turn it into a path
        // below the folder.
        const std::string err = writedxf(*d, c.target.empty() ? std::string() : dir.file(c.target));
        // Also fails if the write unexpectedly succeeds, because an empty result contains no
        // reason.
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_EQ(slurp(dir.file("old.dxf")), "old content");
        EXPECT_TRUE(fs::is_directory(dir.path() / "work"));
        EXPECT_TRUE(others(dir.path(), {"old.dxf"}).empty());
    }
}

TEST(DxfWrite, AFolderWithoutWritePermissionIsReported)
{
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    fixture::TempDir dir;
    fs::create_directories(dir.path() / "locked");
    dir.write("locked/old.dxf", "old content");
    // Without write permission on the folder no file can be created or renamed in it, whatever the
    // permissions of old.dxf itself.
    ASSERT_EQ(::chmod((dir.path() / "locked").c_str(), 0555), 0);
    auto d = drawing({{0, 0, 3, 4}}, {});
    const std::string err = writedxf(*d, (dir.path() / "locked" / "old.dxf").string());
    ::chmod((dir.path() / "locked").c_str(), 0755);
    EXPECT_NE(err.find("kann keine Datei angelegt werden"), std::string::npos) << err;
    EXPECT_EQ(slurp(dir.path() / "locked" / "old.dxf"), "old content");
}

TEST(DxfWrite, ElementsWithoutSoundNumbersAreRefusedBeforeAnythingIsWritten)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct BadCase {
        const char* name;
        std::vector<Line> lines;
        std::vector<Arc> arcs;
        double offsetx;
        const char* reason;
    };
    // The element numbers in the messages count from one, so a bad second line is "Linie 2". In
    // the overflow case coordinate and offset are both finite, but 1e308 + 1e308 is beyond the
    // range of a double, so the shifted value has to be tested, not just the input.
    const std::vector<BadCase> cases = {
        {"line end NaN", {{0, 0, 1, 1}, {0, 0, nan, 1}}, {}, 0, "Linie 2"},
        {"line start infinite", {{inf, 0, 1, 1}}, {}, 0, "Linie 1"},
        {"offset overflows a coordinate", {{1e308, 0, 1, 1}}, {}, 1e308, "Linie 1"},
        {"zero radius", {}, {{0, 0, 0, 0, 90}}, 0, "Bogen 1"},
        {"negative radius", {}, {{0, 0, 1, 0, 90}, {0, 0, -1, 0, 90}}, 0, "Bogen 2"},
        {"angle NaN", {}, {{0, 0, 1, nan, 90}}, 0, "Bogen 1"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::TempDir dir;
        dir.write("old.dxf", "old content");
        auto d = drawing(c.lines, c.arcs);
        const std::string err = writedxf(*d, dir.file("old.dxf"), c.offsetx, 0);
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        // The target exists beforehand so that a refusal after the file was opened or replaced
        // would show up here.
        EXPECT_EQ(slurp(dir.file("old.dxf")), "old content");
        EXPECT_TRUE(others(dir.path(), {"old.dxf"}).empty());
    }
}

TEST(DxfWrite, AnotherReaderAuditsTheFileClean)
{
    // The result is zero only if the interpreter starts and the import works, so a missing Python
    // skips the test as well.
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3-ezdxf is not installed";
    }
    fixture::TempDir dir;
    auto d = drawing({{0, 0, 10, 0}, {10, 0, 10, 10}}, {{5, 5, 5, 0, 0}, {10, 5, 5, 270, 90}, {0, 0, 2, 300, 30}});
    ASSERT_EQ(writedxf(*d, dir.file("a.dxf"), 100, 200), "");
    // The script puts its findings in a file because std::system returns only a status. An
    // uncaught Python exception makes that status nonzero and stops the test before the result is
    // read.
    dir.write("check.py",
              "import sys, ezdxf\n"
              "doc = ezdxf.readfile(sys.argv[1])\n"
              "a = doc.audit()\n"
              "kinds = [e.dxftype() for e in doc.modelspace()]\n"
              "print(len(a.errors), len(a.fixes), doc.units, kinds.count('LINE'), kinds.count('ARC'),"
              " kinds.count('CIRCLE'), file=open(sys.argv[2], 'w'))\n");
    const std::string cmd = "/usr/bin/python3 " + dir.file("check.py") + " " + dir.file("a.dxf") + " " +
                            dir.file("result.txt");
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // Audit errors, audit fixes, units, lines, arcs, circles.
    EXPECT_EQ(slurp(dir.file("result.txt")), "0 0 4 2 2 1\n");
}

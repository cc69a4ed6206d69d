// The plain number form, the element file, the settings file and the
// loader hand-off.
#include "fakeport.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include <sys/stat.h>

using namespace trellane;
using fixture::RecordingPort;
using fixture::TempDir;

namespace {

// The message texts are compared whole, so they must match the program's wording to the byte, with
// the blank before the exclamation mark.
const char* loadfail = "DXF konnte nicht geladen werden !";
const char* toolarge = "Zeichnung zu groß ! Laden nicht möglich. Reduzieren Sie die Anzahl der Elemente. !";

// Seven lines: the kind, two integers and four coordinates. The kind has no leading blank, while
// numtext puts one before numbers that are not negative.
std::string linerecord(double x1, double y1, double x2, double y2)
{
    return "1\r\n 0\r\n 0\r\n" + numtext(x1) + "\r\n" + numtext(y1) + "\r\n" + numtext(x2) + "\r\n" +
           numtext(y2) + "\r\n";
}

// Eight lines: kind 2, two integers, centre, radius and the two angles in degrees.
std::string arcrecord(double cx, double cy, double r, double a1, double a2)
{
    return "2\r\n 0\r\n 0\r\n" + numtext(cx) + "\r\n" + numtext(cy) + "\r\n" + numtext(r) + "\r\n" +
           numtext(a1) + "\r\n" + numtext(a2) + "\r\n";
}

// Runs one load of the given content in its constructor, so a test only looks at the result. d
// holds a pointer to port and is declared after it, so it is destroyed first.
struct Loaded {
    TempDir dir;
    RecordingPort port;
    Drawing d;
    explicit Loaded(const std::string& content)
    {
        d.ui = &port;
        // extract looks for its file below this folder, so it must be set before the call.
        d.installdir = dir.folder();
        dir.write("work/tempd.dat", content);
        extract(d, "work/tempd.dat");
    }
};

}  // namespace

TEST(NumberForm, WritesThePlainForm)
{
    // A blank stands in for the plus sign, the zero before the point is dropped, and 15
    // significant digits are kept. So 0.1 + 0.2, which is 0.30000000000000004 as a double, comes
    // out as .3. The exponent form starts below .0001 and at 1E+15.
    const std::pair<double, const char*> cases[] = {
        {0.5, " .5"},       {-0.25, "-.25"},   {30, " 30"},          {0.00001, " 1E-05"},
        {0, " 0"},          {-0.0, " 0"},      {0.0001, " .0001"},    {123.456, " 123.456"},
        {-7, "-7"},         {1e15, " 1E+15"},  {123456789012345.0, " 123456789012345"},
        {0.1 + 0.2, " .3"}, {2.5e-7, " 2.5E-07"}, {1.0 / 3, " .333333333333333"},
    };
    for (const auto& [v, text] : cases) {
        EXPECT_EQ(numtext(v), text) << v;
    }
}

TEST(NumberForm, LeadingNumberParse)
{
    // Blanks, tabs and line feeds are skipped even between digits, so "1 2 3" is 123. Parsing ends
    // at the first character that does not fit: "1,5" gives 1, and "1e" gives 1 because the
    // exponent has no digits. D works as an exponent mark like E. Text without a number gives 0.
    const std::pair<const char*, double> cases[] = {
        {" .5", 0.5},      {"-.25", -0.25},   {" 30", 30},      {" 1E-05", 1e-5},  {"0.3abc", 0.3},
        {"abc", 0},        {"", 0},           {"1 2 3", 123},   {"\t-1\n.5", -1.5}, {"1e", 1},
        {"2E+3x", 2000},   {"+4", 4},         {"1,5", 1},       {"-", 0},          {".", 0},
        {"7.", 7},         {"1D2", 100},
    };
    for (const auto& [text, v] : cases) {
        EXPECT_DOUBLE_EQ(leadnum(text), v) << text;
    }
    // Too large a number becomes infinity, which callers can tell from a real value; too small a
    // one becomes 0.
    EXPECT_TRUE(std::isinf(leadnum("1E999")));
    EXPECT_EQ(leadnum("1E-999"), 0);
}

TEST(NumberForm, LongDigitRunsOverflowWithoutAnExponent)
{
    // About 1e400, past the largest double of about 1.8e308. The exponent must count before the
    // range is judged: with E-1 the value is still 1e399, but with E-100 it is 1e300 and fits.
    const std::string nines(400, '9');
    EXPECT_TRUE(std::isinf(leadnum(nines)));
    EXPECT_TRUE(std::isinf(leadnum("-" + nines)));
    EXPECT_LT(leadnum("-" + nines), 0);
    EXPECT_TRUE(std::isinf(leadnum(nines + "E-1")));
    EXPECT_DOUBLE_EQ(leadnum(nines + "E-100"), 1e300);
    // This is 1e-401, and 1e-391 with the exponent below; both lie under the smallest double of
    // about 4.9e-324.
    EXPECT_EQ(leadnum("." + std::string(400, '0') + "1"), 0);
    EXPECT_EQ(leadnum("." + std::string(400, '0') + "1E+10"), 0);
    int32_t v = 0;
    EXPECT_FALSE(readint(nines, 32, v));
    // Such a coordinate is a read error of the element file, not a 0 in the store.
    Loaded t("1\r\n 0\r\n 0\r\n" + nines + "\r\n 1\r\n 2\r\n 2\r\ne\r\n");
    EXPECT_EQ(t.d.linecount, 0);
    EXPECT_EQ(t.port.messages(), (std::vector<std::string>{loadfail}));
}

TEST(NumberForm, RoundTripsEveryValue)
{
    // Fifteen digits leave a relative error of up to 5e-15, so the bound is relative to the value
    // and twice that size.
    for (double v : {0.1, -123.456789012345, 1e-12, 6.02214076e23, 999999.999999999, -0.000123}) {
        EXPECT_NEAR(leadnum(numtext(v)), v, std::fabs(v) * 1e-14) << v;
    }
}

TEST(NumberForm, IgnoresTheProcessLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the text that old points to.
    std::string keep = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        GTEST_SKIP() << "no German locale on this machine";
    }
    // This locale has a decimal comma, so a conversion that followed it would write ",5" and read
    // "2.5" as 2.
    EXPECT_EQ(numtext(0.5), " .5");
    EXPECT_DOUBLE_EQ(leadnum("2.5"), 2.5);
    // The locale belongs to the whole process and would otherwise carry over to the tests that
    // follow.
    std::setlocale(LC_NUMERIC, keep.c_str());
}

TEST(NumberForm, IntegerFieldsRoundHalfToEvenAndCheckRange)
{
    // The range is checked after rounding: 32767.5 is a tie, goes to the even 32768 and no longer
    // fits 16 bits. Text without a number is accepted as 0, so a wrong line of letters is not an
    // error here.
    struct Case {
        const char* text;
        int bits;
        bool ok;
        int32_t value;
    } cases[] = {
        {"2.5", 16, true, 2},   {"3.5", 16, true, 4},       {"-2.5", 16, true, -2},
        {"32767", 16, true, 32767}, {"32767.5", 16, false, 0}, {"-32768", 16, true, -32768},
        {"70000", 16, false, 0}, {"70000", 32, true, 70000}, {"1E999", 32, false, 0},
        {"2147483648", 32, false, 0}, {"letters", 16, true, 0},
    };
    for (const auto& c : cases) {
        // Starts at -1, so that the expected 0 for "letters" proves that readint wrote it.
        int32_t v = -1;
        EXPECT_EQ(readint(c.text, c.bits, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(NumberForm, RoundsDecimalsHalfToEven)
{
    EXPECT_DOUBLE_EQ(rounddec(0.09996, 4), 0.1);
    // 0.125 and 0.375 are exact in binary and thus true ties: 12.5 goes down to 12 and 37.5 up to
    // 38.
    EXPECT_DOUBLE_EQ(rounddec(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(rounddec(0.375, 2), 0.38);
    EXPECT_DOUBLE_EQ(rounddec(-1.23456, 3), -1.235);
}

TEST(LineReading, CrAndCrLfEndLinesLoneLfStays)
{
    TempDir dir;
    dir.write("f.txt", std::string("a\r\nb\rc\nd\r\n\r\ne"));
    LineReader in(dir.file("f.txt"));
    std::vector<std::string> lines;
    std::string l;
    while (in.next(l)) lines.push_back(l);
    // The LF after c has no CR before it and stays in the text. The two CR LF pairs after d give
    // an empty line, and e counts although no line end follows it.
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c\nd", "", "e"}));
}

TEST(LineReading, OnlyRegularFilesAreReadAndNoneBlocks)
{
    // A FIFO would block the open for ever, /dev/zero would be read until
    // memory runs out: both read as missing, at once.
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.file("zero"));
    dir.write("plain", "a\r\nb");
    for (const char* name : {"fifo", "zero", "work", "none"}) {
        EXPECT_FALSE(LineReader(dir.file(name)).ok()) << name;
    }
    // The counterpart to the refusals above: ok() must hold for an ordinary file.
    LineReader plain(dir.file("plain"));
    std::string line;
    ASSERT_TRUE(plain.ok());
    EXPECT_TRUE(plain.next(line));
    EXPECT_EQ(line, "a");
}

TEST(ElementFile, LoadsShiftsAndFits)
{
    // The angles -90 and 450 are brought into one turn as 270 and 90, the right half of the
    // circle. Its box is 0 to 10 by 20 to 40, so the lowest corner of the drawing is (-50, 20),
    // and the arc's centre moves from (0, 30) to (50, 10).
    Loaded t(linerecord(-50, 20, 50, 20) + arcrecord(0, 30, 10, -90, 450) + "e\r\n");
    ASSERT_EQ(t.d.linecount, 1);
    ASSERT_EQ(t.d.arccount, 1);
    EXPECT_EQ(t.d.originx, -50);
    EXPECT_EQ(t.d.originy, 20);
    EXPECT_EQ(t.d.linex1[0], 0);
    EXPECT_EQ(t.d.liney1[0], 0);
    EXPECT_EQ(t.d.arccx[0], 50);
    EXPECT_EQ(t.d.arccy[0], 10);
    EXPECT_EQ(t.d.arca1[0], 270);
    EXPECT_EQ(t.d.arca2[0], 90);
    EXPECT_EQ(t.d.elemorder[0], 0);
    // elemorder holds a line as its plain index and an arc as arcref plus its index.
    EXPECT_EQ(t.d.elemorder[1], arcref);
    // The drawing is 100 wide after the shift; the view must leave a margin beyond it.
    EXPECT_GT(t.d.viewxmax, 100);
    EXPECT_TRUE(t.port.messages().empty());
    EXPECT_EQ(t.port.textsof(formmain, "Label20"), (std::vector<std::string>{"Info"}));
    EXPECT_FALSE((t.port.visible[{formmain, "Label2"}]));
}

TEST(ElementFile, FirstLineEndsTheData)
{
    // A proper end line with nothing before it gives the same message as a read error, but here
    // the view is set to 0 instead of being kept.
    Loaded t("e\r\n");
    EXPECT_EQ(t.d.linecount + t.d.arccount, 0);
    EXPECT_EQ(t.port.messages(), (std::vector<std::string>{loadfail}));
    EXPECT_EQ(t.d.originx, 0);
    EXPECT_EQ(t.d.viewxmin, 0);
    EXPECT_EQ(t.d.viewxmax, 0);
    EXPECT_EQ(t.d.viewymax, 0);
}

TEST(ElementFile, KindLineWithABlankEndsTheData)
{
    // The kind must be exactly "1" or "2". " 1" ends the data as "e" does, without a message, and
    // the record after it is dropped. A writer must therefore not put the kind through numtext.
    Loaded t(linerecord(0, 0, 1, 1) + " 1\r\n 0\r\n 0\r\n 5\r\n 5\r\n 6\r\n 6\r\n");
    EXPECT_EQ(t.d.linecount, 1);
    EXPECT_TRUE(t.port.messages().empty());
}

TEST(ElementFile, ReadErrorsEmptyTheStoreAndKeepTheView)
{
    // One broken rule per case; a missing "e" line is an error even after whole records. In the
    // arc case the box reaches 1e308 + 1e308. In the last case 1.6e308 itself still fits, and only
    // the margin of the view goes too far.
    const std::pair<const char*, std::string> cases[] = {
        {"no end line", linerecord(0, 0, 1, 1)},
        {"end inside a record", "1\r\n 0\r\n 0\r\n 1\r\n"},
        {"integer line out of range", "1\r\n 3000000000\r\n 0\r\n 1\r\n 1\r\n 2\r\n 2\r\ne\r\n"},
        {"coordinate overflows", "1\r\n 0\r\n 0\r\n 1E999\r\n 1\r\n 2\r\n 2\r\ne\r\n"},
        // Each value reads back, but the shift to (0, 0) passes the largest
        // double.
        {"coordinates near the largest double on both sides",
         linerecord(-1.7e308, 0, 1.7e308, 1) + "e\r\n"},
        {"an arc whose box passes the largest double", arcrecord(1e308, 0, 1e308, 0, 90) + "e\r\n"},
        {"a drawing whose fitted view passes the largest double", linerecord(0, 0, 1.6e308, 1) + "e\r\n"},
    };
    for (const auto& [name, content] : cases) {
        Loaded t(content);
        EXPECT_EQ(t.d.linecount, 0) << name;
        EXPECT_EQ(t.port.messages(), (std::vector<std::string>{loadfail})) << name;
        // The value that a new Drawing starts with, so the failed load has not touched the view.
        EXPECT_EQ(t.d.viewxmax, 639) << name;
    }
}

TEST(ElementFile, MissingFileIsAReadError)
{
    TempDir dir;
    RecordingPort port;
    Drawing d;
    d.ui = &port;
    d.installdir = dir.folder();
    extract(d, "work/none.dat");
    EXPECT_EQ(port.messages(), (std::vector<std::string>{loadfail}));
    // The recorded call holds the title of the box in control and its icon in form.
    ASSERT_EQ(port.calls.back().kind, "message");
    EXPECT_EQ(port.calls.back().control, "Lesefehler !");
    EXPECT_EQ(port.calls.back().form, static_cast<int>(Icon::information));
}

TEST(ElementFile, LineLimitExactlyAndOneMore)
{
    TempDir dir;
    std::string rec = linerecord(1, 2, 3, 4);
    {
        // The block closes both streams, so that the files are complete on disk before extract
        // reads them.
        std::ofstream out(dir.file("work/full.dat"), std::ios::binary);
        for (int i = 0; i < maxlines; ++i) out << rec;
        out << "e\r\n";
        std::ofstream over(dir.file("work/over.dat"), std::ios::binary);
        for (int i = 0; i < maxlines + 1; ++i) over << rec;
        over << "e\r\n";
    }
    RecordingPort port;
    Drawing d;
    d.ui = &port;
    d.installdir = dir.folder();
    extract(d, "work/full.dat");
    EXPECT_EQ(d.linecount, maxlines);
    EXPECT_TRUE(port.messages().empty());
    // The view of the full drawing. The refused load empties the store but must leave this value
    // alone.
    const double vx = d.viewxmax;
    extract(d, "work/over.dat");
    EXPECT_EQ(d.linecount, 0);
    EXPECT_EQ(port.messages(), (std::vector<std::string>{toolarge}));
    EXPECT_EQ(port.calls.back().control, "Error");
    EXPECT_EQ(d.viewxmax, vx);
}

TEST(ElementFile, WriterRoundTripsInOrder)
{
    TempDir dir;
    Drawing d;
    // The arc is added before the line, so arcref at the first place of the order shows that the
    // writer keeps the mixed order. readelemfile alone does not shift: -2.25 comes back as it was,
    // while extract would move the drawing to (0, 0).
    fixture::addarc(d, 1.5, -2.25, 3, 10, 350);
    fixture::addline(d, 0, 0, 1e-7, 123.456);
    ASSERT_TRUE(writeelemfile(d, dir.file("out.dat"), true));
    Drawing e;
    std::string err;
    ASSERT_TRUE(readelemfile(e, dir.file("out.dat"), err)) << err;
    ASSERT_EQ(e.arccount, 1);
    ASSERT_EQ(e.linecount, 1);
    EXPECT_EQ(e.elemorder[0], arcref);
    EXPECT_EQ(e.arccy[0], -2.25);
    EXPECT_NEAR(e.linex2[0], 1e-7, 1e-21);
    std::ifstream in(dir.file("out.dat"), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    // The kind line has no leading blank, the integer lines have one. The reader depends on the
    // first, since a blank there ends the data.
    EXPECT_EQ(all.str().substr(0, 9), "2\r\n 0\r\n 0");
    EXPECT_EQ(all.str().substr(all.str().size() - 3), "e\r\n");
}

TEST(Settings, ElevenLinesRoundTrip)
{
    TempDir dir;
    RecordingPort port;
    port.haswindow = true;
    // The position to be saved is the window's own; the drawing's wintop and winleft are not set
    // here.
    port.left = 1234;
    port.top = 567;
    Drawing d;
    d.ui = &port;
    d.showoverlay = 1;
    d.setting3 = 7;
    d.tloption = 1;
    d.smootht = 0.25;
    d.smootht2 = 0.25;
    d.smoothtl = 0.5;
    d.convtol = 1.5;
    savedats(d, dir.file("work/ground.pro"));
    std::ifstream in(dir.file("work/ground.pro"), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    // The last two lines are top, then left. The different values 567 and 1234 would show a swap.
    EXPECT_EQ(all.str(), " 1\r\n 0\r\n 7\r\n 1\r\n 0\r\n .25\r\n .25\r\n .5\r\n 1.5\r\n 567\r\n 1234\r\n");
    Drawing e;
    RecordingPort port2;
    e.ui = &port2;
    // Besides filling the drawing, this call moves the window, as the checks on port2 show.
    loaddats(e, dir.file("work/ground.pro"), 1);
    EXPECT_EQ(e.showoverlay, 1);
    EXPECT_EQ(e.setting3, 7);
    EXPECT_EQ(e.convtol, 1.5);
    EXPECT_EQ(e.wintop, 567);
    EXPECT_EQ(e.winleft, 1234);
    EXPECT_EQ(port2.left, 1234);
    EXPECT_EQ(port2.top, 567);
}

TEST(Settings, BadFilesKeepWhatWasReadAndDoNotMove)
{
    // Reading stops at the first bad or missing line, and the values before it stay. 70000 does
    // not fit 16 bits, so nothing of that file is taken. "abc" is no error but reads as 0, and
    // that file ends after its sixth line. Where convtol was not reached it keeps its 0.1.
    struct Case {
        const char* name;
        std::string content;
        double convtol;
        int16_t showoverlay;
    } cases[] = {
        {"nine lines", " 1\r\n 0\r\n 0\r\n 0\r\n 0\r\n .2\r\n .2\r\n .3\r\n .7\r\n", 0.7, 1},
        {"70000 in a 16-bit line", "70000\r\n 0\r\n", 0.1, 0},
        {"letters and trailing text", "abc\r\n 0\r\n 0\r\n 0\r\n 0\r\n 0.3abc\r\n", 0.1, 0},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("p.pro", c.content);
        RecordingPort port;
        Drawing d;
        d.ui = &port;
        // Differs from the expected 200, so the check shows that a file without a position resets
        // it instead of leaving the old one.
        d.wintop = 900;
        loaddats(d, dir.file("p.pro"), 1);
        EXPECT_EQ(d.wintop, 200) << c.name;
        EXPECT_EQ(d.winleft, 200) << c.name;
        EXPECT_EQ(d.convtol, c.convtol) << c.name;
        EXPECT_EQ(d.showoverlay, c.showoverlay) << c.name;
        // No call at all: the window stays where it is when the position was not read.
        EXPECT_TRUE(port.calls.empty()) << c.name;
    }
    TempDir dir;
    dir.write("p.pro", "abc\r\n 0\r\n 0\r\n 0\r\n 0\r\n 0.3abc\r\n");
    Drawing d;
    loaddats(d, dir.file("p.pro"), 0);
    // The sixth line was read before the file ended, so its leading number counts despite the
    // letters after it.
    EXPECT_EQ(d.smootht, 0.3);
}

TEST(HandOff, ThreeLinesSetPathAndCaption)
{
    TempDir dir;
    // The length from the literal itself, so that its NULs stay in and
    // nothing past its end is read.
    static const char handoff[] = "/home/u/plans/part.dxf\0\r\n 30\r\nu/plans/part.dxf\0\r\n";
    dir.write("par.dat", std::string(handoff, sizeof handoff - 1));
    RecordingPort port;
    Drawing d;
    d.ui = &port;
    d.installdir = dir.folder();
    // Neither 0 nor 1, so that the 0 below proves that getname set it.
    int16_t er = 9;
    getname(d, er);
    EXPECT_EQ(er, 0);
    // The stored path still carries the NUL of the hand-off and has to go through cutnul before a
    // comparison; the caption is cut already.
    EXPECT_EQ(cutnul(d.dxfpath), "/home/u/plans/part.dxf");
    EXPECT_EQ(d.caption, "Trellane: u/plans/part.dxf");
    EXPECT_EQ(port.textsof(formmain, "caption"), (std::vector<std::string>{"Trellane: u/plans/part.dxf"}));
}

TEST(HandOff, TwoLinesKeepTheCaption)
{
    TempDir dir;
    dir.write("par.dat", "/a/b.dxf\r\n 30\r\n");
    Drawing d;
    d.installdir = dir.folder();
    int16_t er = 0;
    getname(d, er);
    // A missing third line is reported as 1, yet the path of the first line is taken over.
    EXPECT_EQ(er, 1);
    EXPECT_EQ(d.dxfpath, "/a/b.dxf");
    EXPECT_EQ(d.caption, "Trellane");
}

TEST(HandOff, MissingFile)
{
    TempDir dir;
    Drawing d;
    d.installdir = dir.folder();
    int16_t er = 0;
    getname(d, er);
    EXPECT_EQ(er, 1);
    EXPECT_EQ(d.dxfpath, "");
}

TEST(SizeBoxes, RoundedToTwoDecimalsInThePlainForm)
{
    RecordingPort port;
    Drawing d;
    d.ui = &port;
    fixture::addline(d, 0, 0, 0.25, 1.23456);
    double w = 0, h = 0;
    // getmima fills the boxes with the unrounded size. trunder then rounds 1.23456 to 1.23 and
    // sets the guard to 1, so it has to start from 0 for the last check to mean something.
    d.roundguard = 0;
    getmima(d, w, h);
    EXPECT_EQ((port.texts[{formmain, "Text2"}]), " .25");
    EXPECT_EQ((port.texts[{formmain, "Text3"}]), " 1.23456");
    trunder(d);
    EXPECT_EQ((port.texts[{formmain, "Text3"}]), " 1.23");
    EXPECT_EQ(d.roundguard, 1);
    // Without elements there is no smallest or largest coordinate; the size must still read 0.
    Drawing empty;
    empty.ui = &port;
    getmima(empty, w, h);
    EXPECT_EQ((port.texts[{formmain, "Text2"}]), " 0");
}

TEST(KeptDrawing, OnlyAWholeKeptFileComesBackAndADamagedOneChangesNothing)
{
    TempDir dir;
    Drawing kept;
    kept.installdir = dir.folder();
    fixture::addline(kept, 0, 0, 10, 0);
    fixture::addarc(kept, 5, 5, 2, 0, 90);
    // Gives the undo copy one line as well. A new Drawing has none, so the undolinecount of 1
    // after the restore shows that the copy travels in the kept file.
    saveundo(kept);
    kept.caption = "Trellane: plan.dxf";
    // Must exist before keepdrawing: the hand-off file is kept with the drawing, and a restore
    // writes it back.
    dir.write("par.dat", "/a/plan.dxf\r\n 30\r\nplan.dxf\r\n");
    ASSERT_TRUE(keepdrawing(kept));
    const auto bytesof = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const std::string whole = bytesof(dir.file(keptfilename));
    // Makes sure that the cuts at 5, 8 and 10 bytes fall inside the file and leave data behind
    // them. The magic takes the first 8 bytes and the counts follow.
    ASSERT_GT(whole.size(), 16u);

    // Same length and same data as the whole file, so only the check of the magic can refuse it.
    std::string wrongmagic = whole;
    wrongmagic[0] = 'X';
    const struct {
        const char* name;
        std::string bytes;
        bool restores;
    } cases[] = {
        {"whole", whole, true},
        {"empty", "", false},
        {"cut inside the magic", whole.substr(0, 5), false},
        {"the magic alone", whole.substr(0, 8), false},
        {"cut inside the counts", whole.substr(0, 10), false},
        {"cut in the middle", whole.substr(0, whole.size() / 2), false},
        {"the last byte missing", whole.substr(0, whole.size() - 1), false},
        {"a byte too many", whole + "x", false},
        {"another magic", wrongmagic, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, because a successful restore deletes the file.
        dir.write(keptfilename, c.bytes);
        // A hand-off for another drawing. A restore must replace it with the kept one, and a
        // refusal must leave it.
        dir.write("par.dat", "/b/next.dxf\r\n 30\r\nnext.dxf\r\n");
        RecordingPort port;
        Drawing d;
        d.ui = &port;
        d.installdir = dir.folder();
        // Something to lose: a refused file must leave this line in the store, so the content has
        // to be checked before anything is overwritten.
        fixture::addline(d, 1, 2, 3, 4);
        d.caption = "Trellane";
        EXPECT_EQ(restorekept(d), c.restores);
        if (c.restores) {
            EXPECT_EQ(fixture::storevalues(d), fixture::storevalues(kept));
            EXPECT_EQ(d.undolinecount, 1);
            EXPECT_EQ(d.caption, kept.caption);
            EXPECT_FALSE(std::filesystem::exists(dir.file(keptfilename)));
            EXPECT_EQ(bytesof(dir.file("par.dat")), "/a/plan.dxf\r\n 30\r\nplan.dxf\r\n");
        } else {
            // One line, no arcs, then the four coordinates of the line added above.
            EXPECT_EQ(fixture::storevalues(d), (std::vector<double>{1, 0, 1, 2, 3, 4}));
            EXPECT_EQ(d.undolinecount, 0);
            EXPECT_EQ(d.caption, "Trellane");
            EXPECT_TRUE(port.calls.empty());
            EXPECT_EQ(bytesof(dir.file("par.dat")), "/b/next.dxf\r\n 30\r\nnext.dxf\r\n");
        }
    }
}

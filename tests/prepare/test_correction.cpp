// The correction run: the grid numbers, the progress bar, tiny arcs to lines,
// the cell of each line, the steps with their bar positions and labels, the
// results on small drawings, cancel, errors and the origin.
#include "prepare/correction.h"
#include "prepare/junctions.h"

#include "fakeport.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <vector>

using namespace trellane;
using fixture::addarc;
using fixture::addline;
using fixture::RecordingPort;
using fixture::TempDir;

namespace {

using Line = std::array<double, 4>;

// A drawing in a temporary installation folder, talking to a recording port.
struct Rig {
    // Members are destroyed in reverse order, so the drawing goes before the port it points to,
    // and the folder goes last. Since d.ui holds the address of this object's own port, a Rig must
    // stay where it was built; a copy would still talk to the first one's port.
    TempDir dir;
    RecordingPort port;
    Drawing d;
    Rig()
    {
        d.installdir = dir.folder();
        d.ui = &port;
    }
    // Looks for the run's scratch file below the folder that the constructor sets as installdir,
    // so each test sees its own file.
    bool scratchthere() const { return std::filesystem::exists(dir.file("work/tempx.dat")); }
};

std::vector<Line> linesof(const Drawing& d)
{
    std::vector<Line> out;
    for (int32_t k = 0; k < d.linecount; ++k)
        out.push_back({d.linex1[k], d.liney1[k], d.linex2[k], d.liney2[k]});
    return out;
}

// The lines with each one's ends in a fixed order and the list sorted, for
// comparisons that ignore direction and order.
std::vector<Line> undirected(std::vector<Line> v)
{
    // A line whose end sorts before its start, first by x and then by y, is turned round: {10, 0,
    // 0, 0} becomes {0, 0, 10, 0}. After that, two lists with the same lines in another direction
    // or order are equal element by element.
    for (auto& l : v) {
        if (std::make_pair(l[2], l[3]) < std::make_pair(l[0], l[1])) {
            std::swap(l[0], l[2]);
            std::swap(l[1], l[3]);
        }
    }
    std::sort(v.begin(), v.end());
    return v;
}

void expectsame(const std::vector<Line>& got, const std::vector<Line>& want, double tol = 1e-9)
{
    // The sizes must match before the loop indexes both lists. A failed ASSERT leaves just this
    // helper, so the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[i][k], want[i][k], tol) << "line " << i << " value " << k;
}

bool plainorder(const Drawing& d)
{
    // Checks that the drawing order is the store order: all lines first, then all arcs, with arcs
    // marked by an offset of arcref. Three lines and one arc must give 0, 1, 2, arcref + 0.
    for (int32_t i = 0; i < d.linecount; ++i)
        if (d.elemorder[i] != i) return false;
    for (int32_t i = 0; i < d.arccount; ++i)
        if (d.elemorder[d.linecount + i] != arcref + i) return false;
    return true;
}

// Radius and sweep (degrees) of an arc of length len and chord c (c < len).
void arcwith(double len, double c, double& r, double& sweepdeg)
{
    // c / len = sin(t / 2) / (t / 2) falls from 1 (t = 0) to 0 (t = 2 pi).
    double lo = 1e-9, hi = 2 * 3.14159265358979;
    // Bisection on the sweep t in radians: a ratio still above c / len means t is too small, so
    // the lower bound moves up. The lower bound starts just above 0 so that t / 2 is never a zero
    // divisor. Length 0.14 with chord 0.1 gives a ratio of 0.714, t of about 2.745, a radius of
    // about 0.051 and a sweep of about 157 degrees.
    for (int k = 0; k < 200; ++k) {
        const double t = (lo + hi) / 2;
        if (std::sin(t / 2) / (t / 2) > c / len) lo = t; else hi = t;
    }
    const double t = (lo + hi) / 2;
    r = len / t;
    sweepdeg = t * 57.2957795130823;
}

}  // namespace

TEST(CorrectionGrid, CellsPerSide)
{
    struct Case {
        const char* name;
        int32_t lines, k, n;
    };
    // k is the line count in thousands, rounded with halves to even and at least 1. The expected n
    // fits the rounded square root of k, plus 1: k = 6 gives 2.45, so 2 + 1 = 3, while k = 7 gives
    // 2.65, so 3 + 1 = 4. The last case has 999.999 thousand lines, so k is 1000, its root 31.6
    // and n 33.
    const Case cases[] = {
        {"empty", 0, 1, 2},
        {"just under 1000", 999, 1, 2},
        {"1000", 1000, 1, 2},
        {"1.499 rounds down", 1499, 1, 2},
        {"1.5 rounds to the even 2", 1500, 2, 2},
        {"2.5 rounds to the even 2", 2500, 2, 2},
        {"3.5 rounds to the even 4", 3500, 4, 3},
        {"k 6 gives n 3", 6000, 6, 3},
        {"k 7 gives n 4", 7000, 7, 4},
        {"the store's limit", 999999, 1000, 33},
    };
    for (const auto& c : cases) {
        int32_t k = 0, n = 0;
        corrgrid(c.lines, k, n);
        EXPECT_EQ(k, c.k) << c.name;
        EXPECT_EQ(n, c.n) << c.name;
    }
}

TEST(CorrectionBar, MarkAndLength)
{
    struct Case {
        int p;
        std::string text;
    };
    // The mark stands at the zero-based position p, as a capital O when p is odd and a small o
    // when it is even. The bar is 60 characters long up to p = 59; beyond that the mark is its
    // last character, so the length becomes p + 1.
    const Case cases[] = {
        {0, "o" + std::string(59, '-')},
        {15, std::string(15, '-') + "O" + std::string(44, '-')},
        {58, std::string(58, '-') + "o-"},
        {59, std::string(59, '-') + "O"},
        {60, std::string(60, '-') + "o"},
        {63, std::string(63, '-') + "O"},
    };
    for (const auto& c : cases) EXPECT_EQ(corrbar(c.p), c.text) << "position " << c.p;
    EXPECT_EQ(corrbar(15).size(), 60u);
    EXPECT_EQ(corrbar(60).size(), 61u);
    EXPECT_EQ(corrbar(63).size(), 64u);
}

TEST(SmallArcs, WhichArcsBecomeLines)
{
    struct Case {
        const char* name;
        double len, chord;  // chord < 0 for a full circle of length len
        bool becomesline;
    };
    // The arcs expected to become lines have a length below 0.15 and a chord below 0.105; missing
    // either bound keeps the arc. The full circle of radius 0.02 is about 0.126 long with a chord
    // of 0, so it converts, while radius 0.03 gives about 0.188 and stays.
    const Case cases[] = {
        {"length 0.09", 0.09, 0.089, true},
        {"length just under 0.1, chord wide", 0.0999999, 0.0999, true},
        {"length 0.14, chord 0.1", 0.14, 0.1, true},
        {"length 0.14, chord 0.11", 0.14, 0.11, false},
        {"length 0.14, chord just under 0.105", 0.14, 0.1049999, true},
        {"length 0.14, chord just over 0.105", 0.14, 0.1050001, false},
        {"length just under 0.15, chord 0.1", 0.1499999, 0.1, true},
        {"length just over 0.15, chord 0.1", 0.1500001, 0.1, false},
        {"length just over 0.1, chord 0.1049", 0.1000001, 0.1, true},
        {"full circle of radius 0.02", 0.02 * 2 * 3.14159265358979, -1, true},
        {"full circle of radius 0.03", 0.03 * 2 * 3.14159265358979, -1, false},
    };
    for (const auto& c : cases) {
        Drawing d;
        double r = 0, sweep = 360;
        if (c.chord < 0) {
            r = c.len / (2 * 3.14159265358979);
        } else {
            arcwith(c.len, c.chord, r, sweep);
        }
        // Equal start and end angles stand for a full circle here, not for an empty arc. The other
        // sweeps are small enough that 30 + sweep stays below 360, so no angle is folded and the
        // end points can be computed from a1 and a2 directly.
        const double a1 = 30, a2 = c.chord < 0 ? 30 : 30 + sweep;
        addarc(d, 5, 6, r, a1, a2);
        // A contour number other than 0, to show that the new line takes it over from the arc.
        d.arccontour[0] = 7;
        smallarcstolines(d);
        if (!c.becomesline) {
            EXPECT_EQ(d.arccount, 1) << c.name;
            EXPECT_EQ(d.linecount, 0) << c.name;
            continue;
        }
        ASSERT_EQ(d.arccount, 0) << c.name;
        ASSERT_EQ(d.linecount, 1) << c.name;
        const double t1 = a1 * 0.0174532925199433, t2 = a2 * 0.0174532925199433;
        // From the arc's start point to its end point.
        EXPECT_NEAR(d.linex1[0], 5 + r * std::cos(t1), 1e-12) << c.name;
        EXPECT_NEAR(d.liney1[0], 6 + r * std::sin(t1), 1e-12) << c.name;
        EXPECT_NEAR(d.linex2[0], 5 + r * std::cos(t2), 1e-12) << c.name;
        EXPECT_NEAR(d.liney2[0], 6 + r * std::sin(t2), 1e-12) << c.name;
        EXPECT_EQ(d.linecontour[0], 7) << c.name;
        EXPECT_EQ(d.elemorder[0], 0) << c.name;
    }
}

TEST(SmallArcs, AnglesFoldedIntoOneTurn)
{
    struct Case {
        double a1, a2, want1, want2;
    };
    // Whole turns are added or taken off until an angle lies in 0 to 360, and 360 itself is left
    // as it is: 450 becomes 90 and -90 becomes 270, but 360 does not become 0. The radius of 10
    // makes each of these arcs far too long to turn into a line.
    const Case cases[] = {
        {-90, 450, 270, 90},
        {720.5, 360, 0.5, 360},
        {0, -360, 0, 0},
        {370, -10, 10, 350},
    };
    for (const auto& c : cases) {
        Drawing d;
        addarc(d, 0, 0, 10, c.a1, c.a2);
        smallarcstolines(d);
        ASSERT_EQ(d.arccount, 1) << c.a1 << " " << c.a2;
        EXPECT_DOUBLE_EQ(d.arca1[0], c.want1) << c.a1;
        EXPECT_DOUBLE_EQ(d.arca2[0], c.want2) << c.a2;
    }
}

TEST(SmallArcs, LinesAppendedFromTheLastArcDown)
{
    Drawing d;
    addline(d, 0, 0, 10, 0);
    addarc(d, 0, 0, 0.01, 0, 90);   // tiny: becomes line 2
    addarc(d, 0, 0, 20, 0, 90);     // stays, as arc 0
    addarc(d, 50, 0, 0.01, 0, 180); // tiny: becomes line 1
    smallarcstolines(d);
    ASSERT_EQ(d.linecount, 3);
    ASSERT_EQ(d.arccount, 1);
    EXPECT_DOUBLE_EQ(d.arcr[0], 20);
    EXPECT_NEAR(d.linex1[1], 50.01, 1e-12);
    EXPECT_NEAR(d.linex2[1], 49.99, 1e-12);
    EXPECT_NEAR(d.linex1[2], 0.01, 1e-12);
    EXPECT_NEAR(d.liney2[2], 0.01, 1e-12);
    const int32_t order[] = {0, arcref + 0, 1, 2};
    for (int p = 0; p < 4; ++p) EXPECT_EQ(d.elemorder[p], order[p]) << "position " << p;
}

TEST(SmallArcs, AFullStoreKeepsTheArc)
{
    struct Case {
        const char* name;
        int32_t lines;
        bool converted;
    };
    const Case cases[] = {
        {"one line free", maxlines - 1, true},
        {"store full", maxlines, false},
    };
    for (const auto& c : cases) {
        Drawing d;
        // The count is set directly rather than by adding that many lines, so the line slots are
        // not filled in. The checks below therefore look just at the counts and at the last slots.
        d.linecount = c.lines;
        for (int32_t i = 0; i < c.lines; i += 100000) d.elemorder[i] = i;
        addarc(d, 1, 2, 0.01, 0, 90);
        smallarcstolines(d);
        EXPECT_EQ(d.arccount, c.converted ? 0 : 1) << c.name;
        EXPECT_EQ(d.linecount, maxlines) << c.name;
        // The slot behind the last line is never written.
        EXPECT_EQ(d.linex1[maxlines], 0.0) << c.name;
        if (c.converted) {
            EXPECT_NEAR(d.linex1[maxlines - 1], 1.01, 1e-12) << c.name;
        }
    }
}

TEST(CorrectionRun, EachLineGoesToTheFirstCellHoldingAnEnd)
{
    // Extents 0..100 on both axes, widened to -1..101: two cells per side
    // with the borders at x = 50 and y = 50. Lines far apart from each other,
    // so that no step joins or cuts them; the run writes them cell by cell.
    Rig rig;
    const std::vector<Line> in = {
        {0, 100, 10, 90},   // 0: upper left
        {100, 0, 90, 10},   // 1: lower right
        {40, 20, 60, 20},   // 2: starts lower left, ends lower right
        {50, 30, 50, 40},   // 3: on the column border
        {80, 80, 90, 90},   // 4: upper right
        {10, 10, 20, 5},    // 5: lower left
        {70, 50, 80, 50},   // 6: on the row border, right column
    };
    for (const auto& l : in) addline(rig.d, l[0], l[1], l[2], l[3]);
    ASSERT_TRUE(correction(rig.d));
    std::vector<Line> want;
    for (int i : {2, 3, 5, 1, 6, 0, 4}) want.push_back(in[static_cast<std::size_t>(i)]);
    // Compared with order and direction, because the order is what is tested. The minimum of the
    // input is (0, 0), so the re-read shifts nothing.
    expectsame(linesof(rig.d), want);
}

TEST(CorrectionRun, StepsBarsAndLabelsInOrder)
{
    Rig rig;
    addline(rig.d, 0, 0, 10, 0);
    addline(rig.d, 10, 0, 10, 10);
    addarc(rig.d, 20, 20, 5, 0, 90);
    rig.port.texts[{formcorrect, "Label17"}] = " 0";
    ASSERT_TRUE(correction(rig.d));
    std::vector<std::string> bars;
    for (const auto& t : rig.port.textsof(formcorrect, "Label1")) bars.push_back(std::to_string(t.find_first_of("oO")));
    // Three elements give a grid of two rows, so the grid pass moves the bar by 30 / 2 = 15 for
    // each. The later steps then advance it by 3 at a time up to 63.
    const std::vector<std::string> want = {"15", "30", "33", "36", "39", "42", "45", "48",
                                           "51", "54", "57", "60", "63"};
    EXPECT_EQ(bars, want);
    const std::vector<std::string> steps = {"Erstelle Kontur....", "Search duplicate elements...",
                                            "Delete duplicate.....", "Search duplicate elements...",
                                            "Delete duplicate.....", "Search open contours ........"};
    EXPECT_EQ(rig.port.textsof(formcorrect, "Label7"), steps);
    std::vector<std::string> blacks;
    for (const auto& c : rig.port.calls)
        if (c.kind == "color" && c.form == formcorrect && c.text == "0") blacks.push_back(c.control);
    EXPECT_EQ(blacks, (std::vector<std::string>{"Label3", "Label4", "Label5", "Label5"}));
    EXPECT_EQ(rig.port.text(formcorrect, "Label19"), " 3");
    EXPECT_EQ(rig.port.text(formmain, "wert1"), " 2");
    EXPECT_EQ(rig.port.text(formmain, "wert2"), " 1");
    // A completed run leaves no scratch file behind, sets corrdone and clears progressform. Undo
    // is off both in the drawing and on the form, which are checked separately because they are
    // separate states.
    EXPECT_FALSE(rig.scratchthere());
    EXPECT_EQ(rig.d.corrdone, 1);
    EXPECT_EQ(rig.d.progressform, 0);
    EXPECT_EQ(rig.d.junctcount, 0);
    EXPECT_FALSE(rig.d.undoenabled);
    EXPECT_FALSE((rig.port.enabled[{formmain, "undo"}]));
    EXPECT_TRUE(plainorder(rig.d));
    EXPECT_TRUE(rig.port.messages().empty());
}

TEST(CorrectionRun, GridBarsRoundHalvesToEven)
{
    // 7,000 short lines apart from each other: k = 7, n = 4, so the grid
    // pass moves the bar to 7.5, 15, 22.5 and 30, rounded. The run is
    // stopped in the last row; the rest of it is not needed here.
    Rig rig;
    // 100 lines in each of 70 rows, on a spacing of 3. Each is 1 wide and 0.5 high, so neighbours
    // stay at least 2 apart.
    for (int i = 0; i < 7000; ++i) {
        const double x = (i % 100) * 3.0, y = (i / 100) * 3.0;
        addline(rig.d, x, y, x + 1, y + 0.5);
    }
    // The port calls this when the run polls for events, which is where a cancel can arrive.
    // Waiting for the bar at 30 lets all four grid rows report first.
    rig.port.onevents = [&] {
        if (rig.port.text(formcorrect, "Label1") == corrbar(30)) rig.d.cancelflag = 1;
    };
    EXPECT_FALSE(correction(rig.d));
    std::vector<std::size_t> bars;
    for (const auto& t : rig.port.textsof(formcorrect, "Label1")) bars.push_back(t.find_first_of("oO"));
    // 7.5 goes up to 8 but 22.5 goes down to 22, since both halves go to the even number. Nothing
    // after 30 shows that the cancel took effect before the next step.
    EXPECT_EQ(bars, (std::vector<std::size_t>{8, 15, 22, 30}));
    EXPECT_EQ(rig.d.linecount, 7000);
}

TEST(CorrectionRun, ResultsOnSmallDrawings)
{
    struct Case {
        const char* name;
        std::vector<Line> in;
        std::vector<Line> out;  // before the shift to the minimum
    };
    // Each drawing has its minimum at (0, 0), so the expected lines need no shift. The doubled
    // lines run opposite to their partners, which shows that duplicates are found whatever their
    // direction.
    const Case cases[] = {
        {"doubled square",
         {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0},
          {10, 0, 0, 0}, {10, 10, 10, 0}, {0, 10, 10, 10}, {0, 0, 0, 10}},
         {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}}},
        {"polyline with a 0.05 gap inside one cell",
         {{0, 0, 3, 0}, {3.05, 0, 10, 0}, {10, 0, 10, 5}},
         {{0, 0, 10, 0}, {10, 0, 10, 5}}},
        {"T-joint: cut at the stem, the collinear halves merged again",
         {{0, 0, 10, 0}, {5, 0, 5, 5}},
         {{0, 0, 10, 0}, {5, 0, 5, 5}}},
        {"T-joint with the bar doubled",
         {{0, 0, 10, 0}, {5, 0, 5, 5}, {10, 0, 0, 0}},
         {{0, 0, 10, 0}, {5, 0, 5, 5}}},
        {"line with a short piece at its end",
         {{0, 0, 10, 0}, {10, 0, 10.05, 0}},
         {{0, 0, 10.05, 0}}},
    };
    for (const auto& c : cases) {
        Rig rig;
        for (const auto& l : c.in) addline(rig.d, l[0], l[1], l[2], l[3]);
        ASSERT_TRUE(correction(rig.d)) << c.name;
        EXPECT_TRUE(rig.port.messages().empty()) << c.name;
        // The messages of expectsame name just a line and a value, so the trace adds the case to
        // them.
        SCOPED_TRACE(c.name);
        expectsame(undirected(linesof(rig.d)), undirected(c.out), 1e-9);
    }
}

TEST(CorrectionRun, OriginKeepsTheFirstLoadAndAddsTheShift)
{
    Rig rig;
    rig.d.originx = 100;
    rig.d.originy = 200;
    // The drawing's minimum lies at (5, 7): the re-read moves it by that.
    addline(rig.d, 5, 7, 15, 7);
    addline(rig.d, 15, 7, 15, 17);
    ASSERT_TRUE(correction(rig.d));
    // The shift is added to the origin already there: 100 + 5 = 105 and 200 + 7 = 207. The lines
    // move by the same amount the other way, so (5, 7) becomes (0, 0) and origin plus coordinate
    // still gives the old position.
    EXPECT_DOUBLE_EQ(rig.d.originx, 105);
    EXPECT_DOUBLE_EQ(rig.d.originy, 207);
    expectsame(undirected(linesof(rig.d)), undirected({{0, 0, 10, 0}, {10, 0, 10, 10}}));
}

TEST(CorrectionRun, CancelStopsTheRunAndBringsBackTheUndoCopy)
{
    struct Case {
        const char* name;
        const char* control;  // cancel when this control ...
        std::string text;     // ... shows this text
        std::size_t lastbar;  // the last bar position reached
    };
    // The cases stop the run at different depths, before and after lines have been removed or
    // changed. The text of the second case is shown twice in a full run; the flag is set at its
    // first showing, when the bar stands at 36.
    const Case cases[] = {
        {"in the grid pass", "Label1", corrbar(15), 15},
        {"in the first duplicate deletion", "Label7", "Delete duplicate.....", 36},
        {"in the junction search", "Label1", corrbar(51), 51},
        {"in the gap closing", "Label1", corrbar(60), 60},
    };
    for (const auto& c : cases) {
        Rig rig;
        addline(rig.d, 0, 0, 10, 0);
        // The reverse of the first line, so a duplicate that the run would delete. It has to be
        // back after the cancel.
        addline(rig.d, 10, 0, 0, 0);
        addline(rig.d, 10, 0, 10, 10);
        addline(rig.d, 60, 60, 70, 60);
        addarc(rig.d, 30, 30, 0.01, 0, 90);  // becomes a line before the undo copy
        addarc(rig.d, 30, 30, 5, 0, 90);
        rig.d.originx = 3;
        rig.port.onevents = [&] {
            if (rig.port.text(formcorrect, c.control) == c.text) rig.d.cancelflag = 1;
        };
        EXPECT_FALSE(correction(rig.d)) << c.name;
        EXPECT_EQ(rig.d.corrdone, 0) << c.name;
        // The run leaves the flag set, so the caller can still see that it was cancelled.
        EXPECT_EQ(rig.d.cancelflag, 1) << c.name;
        // Four lines were added and the tiny arc became the fifth. The cancel therefore goes back
        // to the state after that conversion, not to the drawing as it was passed in, and one arc
        // is left.
        EXPECT_EQ(rig.d.linecount, 5) << c.name;
        EXPECT_EQ(rig.d.arccount, 1) << c.name;
        EXPECT_DOUBLE_EQ(rig.d.linex1[3], 60) << c.name;
        EXPECT_DOUBLE_EQ(rig.d.originx, 3) << c.name;
        EXPECT_TRUE(plainorder(rig.d)) << c.name;
        const auto bars = rig.port.textsof(formcorrect, "Label1");
        ASSERT_FALSE(bars.empty()) << c.name;
        // The last bar text is the one shown at the cancel, so no later step began to move it.
        EXPECT_EQ(bars.back(), corrbar(static_cast<int>(c.lastbar))) << c.name;
    }
}

TEST(CorrectionRun, FileErrorBringsBackTheDrawing)
{
    Rig rig;
    // Without the work folder the scratch file cannot be created, which forces the file error.
    std::filesystem::remove_all(rig.dir.path() / "work");
    addline(rig.d, 0, 0, 10, 0);
    addline(rig.d, 10, 0, 0, 0);
    addline(rig.d, 10, 0, 10, 10);
    addarc(rig.d, 30, 30, 5, 0, 90);
    EXPECT_TRUE(correction(rig.d)) << "an error ends the run like a completed one";
    ASSERT_EQ(rig.port.messages(), std::vector<std::string>{"File access error !"});
    for (const auto& call : rig.port.calls) {
        if (call.kind == "message") {
            EXPECT_EQ(call.control, "Error");
            // For message calls the recording port keeps the icon in form and the title in
            // control.
            EXPECT_EQ(call.form, static_cast<int>(Icon::critical));
        }
    }
    // The reversed duplicate is still among the three lines, so the drawing came back whole rather
    // than partly corrected.
    EXPECT_EQ(rig.d.linecount, 3);
    EXPECT_EQ(rig.d.arccount, 1);
    EXPECT_TRUE(plainorder(rig.d));
    EXPECT_EQ(rig.d.corrdone, 1);
    EXPECT_FALSE(rig.d.undoenabled);
}

TEST(CorrectionRun, AStaleScratchFileIsEmptiedFirst)
{
    Rig rig;
    // If the run added to this file instead of emptying it, the re-read would bring in a second
    // line with the 500 and 600 values, and the comparison below would fail on the count.
    rig.dir.write("work/tempx.dat", "1\r\n 0\r\n 0\r\n 500\r\n 500\r\n 600\r\n 600\r\n");
    addline(rig.d, 0, 0, 10, 0);
    ASSERT_TRUE(correction(rig.d));
    expectsame(linesof(rig.d), {{0, 0, 10, 0}});
    EXPECT_FALSE(rig.scratchthere());
}

TEST(CorrectionRun, GapsBelowTheBoundCloseAcrossCells)
{
    // The two lines meet near the column border, each in its own cell, so
    // the join step never sees them together; the gap closing joins them
    // when the gap lies below 0.11.
    struct Case {
        const char* name;
        double gap;
        bool closed;
    };
    const Case cases[] = {
        {"gap 0.05", 0.05, true},
        {"gap just under 0.11", 0.1099, true},
        {"gap just over 0.11", 0.1101, false},
    };
    for (const auto& c : cases) {
        Rig rig;
        // Extents 0..100: the column border lies at x = 50.
        addline(rig.d, 0, 0, 49.98, 20);
        // A gap of 0.05 puts this start at x = 50.03, just past the border, while the first line
        // ends at 49.98 on the other side. Its far end lies in the upper right, so no end of it
        // falls into the first line's cell.
        addline(rig.d, 49.98 + c.gap, 20, 100, 100);
        ASSERT_TRUE(correction(rig.d)) << c.name;
        // Clears the point list so that the count below holds just the open ends found by this
        // call.
        rig.d.ptcount = 0;
        findopenends(rig.d);
        // Once joined, the two lines leave just their outer ends open, which makes 2. With the gap
        // still there both inner ends count as well, which makes 4.
        EXPECT_EQ(rig.d.ptcount, c.closed ? 2 : 4) << c.name;
    }
}

// The open-end search, the junction search and the junction proximity test.
#include "prepare/junctions.h"

#include "fakeport.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace trellane;
using fixture::addarc;
using fixture::addline;
using fixture::RecordingPort;

namespace {

// One entry of the point list: elem is a line's index, or arcref plus an arc's index; end is 1 for
// the start and 2 for the end.
struct End {
    int32_t elem;
    int16_t end;
};

std::vector<End> listed(const Drawing& d, int32_t from = 0)
{
    std::vector<End> out;
    for (int32_t p = from; p < d.ptcount; ++p) out.push_back({d.ptelem[p], d.ptend[p]});
    return out;
}

bool haslisted(const Drawing& d, int32_t elem, int16_t end)
{
    for (const auto& e : listed(d))
        if (e.elem == elem && e.end == end) return true;
    return false;
}

// Exact comparison works because a junction point takes over the coordinates of one of its ends
// rather than an average.
bool hasjunction(const Drawing& d, double x, double y)
{
    for (int32_t k = 0; k < d.junctcount; ++k)
        if (d.junctx[k] == x && d.juncty[k] == y) return true;
    return false;
}

// A closed chain of n lines around a circle of radius r.
void ring(Drawing& d, int32_t n, double cx, double cy, double r)
{
    // Line j's end and line j + 1's start come from the same formula with the same numbers, so
    // they agree exactly. The last corner, at a full turn, can differ from the first by rounding
    // and is copied over afterwards. Counting back from linecount finds the ring's first line even
    // when other lines were stored before it.
    for (int32_t j = 0; j < n; ++j) {
        const double a = 2 * M_PI * j / n, b = 2 * M_PI * (j + 1) / n;
        addline(d, cx + r * std::cos(a), cy + r * std::sin(a), cx + r * std::cos(b),
                cy + r * std::sin(b));
    }
    // The last end must be the first start exactly.
    d.linex2[d.linecount - 1] = d.linex1[d.linecount - n];
    d.liney2[d.linecount - 1] = d.liney1[d.linecount - n];
}

// The first double above the upper bound for x = 2.5. It starts from the computed sum, not from a
// typed 2.501, so that it lies right behind the value the search works with.
const double above = std::nextafter(2.5 + 0.001, 10.0);

struct OpenCase {
    const char* name;
    std::function<void(Drawing&)> build;
    int32_t count;  // open ends found
};

TEST(FindOpenEnds, CountsOnSmallDrawings)
{
    // Both axes have to be within the tolerance, so 0.0011 on one of them leaves all four ends
    // open. An arc whose ends meet closes itself, but a line of length 0 does not. Ends are
    // compared with ends: touching the middle of a line closes nothing.
    const std::vector<OpenCase> cases = {
        {"empty store", [](Drawing&) {}, 0},
        {"closed square", [](Drawing& d) {
             addline(d, 0, 0, 1, 0); addline(d, 1, 0, 1, 1);
             addline(d, 1, 1, 0, 1); addline(d, 0, 1, 0, 0);
         }, 0},
        {"two lines end to end: the far ends", [](Drawing& d) {
             addline(d, 0, 0, 1, 0); addline(d, 1, 0, 2, 1);
         }, 2},
        {"joint within 0.0009", [](Drawing& d) {
             addline(d, 0, 0, 1, 0); addline(d, 1.0009, 0.0009, 2, 1);
         }, 2},
        {"joint 0.0011 apart on one axis", [](Drawing& d) {
             addline(d, 0, 0, 1, 0); addline(d, 1, 0.0011, 2, 1);
         }, 4},
        {"full circle", [](Drawing& d) { addarc(d, 5, 5, 2, 30, 30); }, 0},
        {"arc whose ends are 0.0009 apart closes", [](Drawing& d) {
             // With radius 1 the gap is practically the angle in radians: 0.0009 is about 0.0516
             // degrees, so the arc ends at about 359.9484.
             addarc(d, 0, 0, 1, 0, 360 - 0.0009 / 0.01745329251994);
         }, 0},
        {"arc whose ends are 0.0015 apart stays open", [](Drawing& d) {
             addarc(d, 0, 0, 1, 0, 360 - 0.0015 / 0.01745329251994);
         }, 2},
        {"line of length 0 alone", [](Drawing& d) { addline(d, 3, 3, 3, 3); }, 2},
        {"two half circles make a circle", [](Drawing& d) {
             addarc(d, 0, 0, 2, 0, 180); addarc(d, 0, 0, 2, 180, 0);
         }, 0},
        {"line closing an arc", [](Drawing& d) {
             addarc(d, 0, 0, 1, 0, 180); addline(d, -1, 0, 1, 0);
         }, 0},
        {"line end on the middle of another line", [](Drawing& d) {
             addline(d, 0, 0, 10, 0); addline(d, 5, 0, 5, 5);
         }, 4},
    };
    for (const auto& c : cases) {
        Drawing d;
        c.build(d);
        findopenends(d);
        EXPECT_EQ(d.ptcount, c.count) << c.name;
    }
}

TEST(FindOpenEnds, ListsEndsInPassOrderBehindTheExistingEntries)
{
    Drawing d;
    addarc(d, 10, 0, 1, 0, 90);
    addline(d, 0, 0, 1, 0);
    addline(d, 3, 3, 3, 3);
    d.ptcount = 2;  // as after junction points copied in front
    findopenends(d);
    ASSERT_EQ(d.ptcount, 8);
    // The passes run over line starts, line ends, arc starts and arc ends. So the arc comes last
    // although it was stored first, and the line of length 0 appears twice, once in each line
    // pass.
    const std::vector<std::pair<int32_t, int16_t>> want = {
        {0, 1}, {1, 1}, {0, 2}, {1, 2}, {arcref, 1}, {arcref, 2}};
    for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(d.ptelem[2 + k], want[k].first) << k;
        EXPECT_EQ(d.ptend[2 + k], want[k].second) << k;
    }
    // The arc's ends come from its end table.
    EXPECT_DOUBLE_EQ(d.ptx[6], 11);
    // The arc's end is (10, 1), at 90 degrees from the centre (10, 0). The cosine there is not
    // exactly 0 in doubles, hence the tolerance.
    EXPECT_NEAR(d.pty[7], 1, 1e-12);
    EXPECT_NEAR(d.ptx[7], 10, 1e-12);
    EXPECT_EQ(d.ptx[2], 0);
    EXPECT_EQ(d.ptx[4], 1);
}

// The examined end is the start of line 0 at (2.5, 1); the partner's start
// lies at the computed bound or beyond it.
struct BoundCase {
    const char* name;
    double px, py;
    bool connected;
};

TEST(FindOpenEnds, BoxIncludesItsBounds)
{
    const std::vector<BoundCase> cases = {
        {"inside", 2.5005, 1.0005, true},
        {"at x + 0.001", 2.5 + 0.001, 1, true},
        {"at x - 0.001", 2.5 - 0.001, 1, true},
        {"at y + 0.001", 2.5, 1 + 0.001, true},
        {"at both upper bounds", 2.5 + 0.001, 1 + 0.001, true},
        {"just beyond x + 0.001", above, 1, false},
        {"just beyond y - 0.001", 2.5, std::nextafter(1 - 0.001, 0.0), false},
    };
    for (const auto& c : cases) {
        Drawing d;
        addline(d, 2.5, 1, -5, 1);
        addline(d, c.px, c.py, 9, 9);
        findopenends(d);
        // Checks the examined end alone. Seen from the partner, the bounds are computed from other
        // numbers and may round to the other side.
        EXPECT_EQ(!haslisted(d, 0, 1), c.connected) << c.name;
    }
}

TEST(FindOpenEnds, ArcEndsMeetLinesAndArcsThroughTheBox)
{
    Drawing d;
    addarc(d, 0, 0, 1, 90, 180);  // start (0, 1), end (-1, 0)
    addline(d, 0.0005, 1.0005, 5, 5);
    addarc(d, -2, 0, 1, 0, 90);   // start (-1, 0)
    // Arc 0's start (0, 1) meets the line's start, and its end (-1, 0) meets arc 1's start. That
    // leaves the line's far end (5, 5) and arc 1's end (-2, 1) open.
    findopenends(d);
    EXPECT_FALSE(haslisted(d, arcref + 0, 1));
    EXPECT_FALSE(haslisted(d, arcref + 0, 2));
    EXPECT_FALSE(haslisted(d, 0, 1));
    EXPECT_FALSE(haslisted(d, arcref + 1, 1));
    EXPECT_TRUE(haslisted(d, 0, 2));
    EXPECT_TRUE(haslisted(d, arcref + 1, 2));
    EXPECT_EQ(d.ptcount, 2);
}

struct ExemptCase {
    const char* name;
    double x, y;
    bool exempt;
};

TEST(FindOpenEnds, JunctionPointsExemptEndsWithinTwoHundredthsBoundsIncluded)
{
    const double jx = 1.0, jy = 1.0;
    const std::vector<ExemptCase> cases = {
        {"at Jx + 0.02, Jy + 0.02", jx + 0.02, jy + 0.02, true},
        {"at Jx - 0.02, Jy - 0.02", jx - 0.02, jy - 0.02, true},
        {"within", jx + 0.01, jy - 0.015, true},
        {"beyond Jx + 0.02", std::nextafter(jx + 0.02, 9.0), jy, false},
        {"beyond Jy - 0.02", jx, std::nextafter(jy - 0.02, 0.0), false},
    };
    for (const auto& c : cases) {
        Drawing d;
        addline(d, c.x, c.y, 10, 10);
        // The junction list is filled by hand, since the search takes it as it stands and does not
        // rebuild it.
        d.junctx[0] = jx;
        d.juncty[0] = jy;
        d.junctcount = 1;
        findopenends(d);
        EXPECT_EQ(!haslisted(d, 0, 1), c.exempt) << c.name;
        // The far end must stay listed: a junction exempts the end beside it, not the whole
        // element.
        EXPECT_TRUE(haslisted(d, 0, 2)) << c.name;
    }
}

TEST(FindOpenEnds, StopsWhenThePointListIsFull)
{
    Drawing d;
    addline(d, 0, 0, 1, 0);
    addline(d, 5, 5, 6, 5);
    RecordingPort port;
    d.ui = &port;
    d.progressform = formconvert;
    d.ptcount = 1100000;
    findopenends(d);
    // The first open end fills the list; the second is written but not
    // counted, and the search ends without its closing text.
    EXPECT_EQ(d.ptcount, 1100001);
    EXPECT_EQ(d.ptelem[1100000], 0);
    EXPECT_EQ(d.ptend[1100000], 1);
    // This entry lies one behind the last counted one, so the list arrays need room for index
    // 1100001 as well.
    EXPECT_EQ(d.ptelem[1100001], 1);
    EXPECT_EQ(port.textsof(formconvert, "Label3"), std::vector<std::string>{"Scanne Element...."});
}

TEST(FindOpenEnds, ConversionDialogShowsStepsAndCounter)
{
    {
        Drawing d;
        RecordingPort port;
        d.ui = &port;
        d.progressform = formconvert;
        // With no elements the step texts still appear, but the counter has nothing to show.
        findopenends(d);
        EXPECT_EQ(port.textsof(formconvert, "Label3"),
                  (std::vector<std::string>{"Scanne Element....", "Aufbereiten...."}));
        EXPECT_EQ(port.textsof(formconvert, "Label4"), std::vector<std::string>{"Element:"});
        EXPECT_TRUE(port.textsof(formconvert, "Label5").empty());
    }
    {
        Drawing d;
        // A closed ring and a full circle leave nothing open, so what is recorded comes from the
        // pacing alone. The 250 lines show 0, 100 and 200 in the pass over starts and again in the
        // pass over ends; the circle adds one 0 in each arc pass.
        ring(d, 250, 0, 0, 50);
        addarc(d, 200, 0, 1, 0, 0);
        RecordingPort port;
        d.ui = &port;
        d.progressform = formconvert;
        findopenends(d);
        EXPECT_EQ(port.textsof(formconvert, "Label5"),
                  (std::vector<std::string>{" 0", " 100", " 200", " 0", " 100", " 200", " 0", " 0"}));
        // 3 + 3 + 1 + 1 progress points and the one between the arc passes.
        EXPECT_EQ(port.eventcount, 9);
        EXPECT_EQ(d.ptcount, 0);
    }
}

TEST(FindOpenEnds, MainWindowStatusTextsAndPacing)
{
    Drawing d;
    ring(d, 1000, 0, 0, 100);
    // The 301st arc is needed to reach index 300, where the short text appears.
    for (int k = 0; k < 301; ++k) addarc(d, 500 + 10 * k, 0, 1, 0, 0);
    RecordingPort port;
    d.ui = &port;
    d.progressform = formmain;
    findopenends(d);
    const std::string l8 = "Scanne Linien........", l4 = "Scanne Linien....";
    const std::string b8 = "Scanne Bögen........", b4 = "Scanne Bögen....";
    // Lines: i = 0, 200, 300, 400, 600, 800, 900 in each pass; arcs: 0, 200, 300.
    const std::vector<std::string> want = {l8, l8, l4, l8, l8, l8, l4, l8, l8, l4, l8, l8, l8, l4,
                                           b8, b8, b4, b8, b8, b4};
    EXPECT_EQ(port.textsof(formmain, "Label20"), want);
    // Events run at every hundredth element, with or without a text: ten in each line pass, four
    // in each arc pass and one between the arc passes, 29 in all.
    EXPECT_EQ(port.eventcount, 10 + 10 + 4 + 1 + 4);
}

TEST(FindOpenEnds, OtherFormsOnlyLetEventsRunAndNeverCancel)
{
    struct Row {
        const char* name;
        int16_t form;
        int events;
    };
    // 150 lone lines, 150 lone arcs: passes of 150 each.
    const std::vector<Row> rows = {
        {"correction run: every 100", formcorrect, 2 * 4 + 1},
        {"smoothing: silent", formsmooth, 1},
        {"none: silent", 0, 1},
    };
    for (const auto& r : rows) {
        Drawing d;
        for (int k = 0; k < 150; ++k) addline(d, 10.0 * k, 0, 10.0 * k + 1, 0);
        for (int k = 0; k < 150; ++k) addarc(d, 10.0 * k, 50, 1, 0, 90);
        RecordingPort port;
        port.onevents = [&] { d.cancelflag = 1; };
        d.ui = &port;
        d.progressform = r.form;
        findopenends(d);
        EXPECT_EQ(port.eventcount, r.events) << r.name;
        // The cancel was set at the first event, yet both ends of all 300 elements are listed:
        // with these forms the search does not act on it.
        EXPECT_EQ(d.ptcount, 600) << r.name;
        // As many calls as events means that no text was written.
        EXPECT_TRUE(port.calls.size() == static_cast<std::size_t>(r.events)) << r.name;
    }
}

TEST(FindOpenEnds, StopIconOnTheMainWindowEmptiesTheList)
{
    Drawing d;
    for (int k = 0; k < 150; ++k) addline(d, 10.0 * k, 0, 10.0 * k + 1, 0);
    RecordingPort port;
    int seen = 0;
    port.onevents = [&] {
        // The first event comes at i = 0, the second at i = 100. Open ends have been found by
        // then, and they are dropped rather than left as a partial list.
        if (++seen == 2) d.cancelflag = 1;
    };
    d.ui = &port;
    d.progressform = formmain;
    findopenends(d);
    EXPECT_EQ(d.ptcount, 0);
    EXPECT_EQ(port.eventcount, 2);  // stopped at i = 100 of the first pass
    // A cancel already set stops at the first progress point.
    Drawing e;
    addline(e, 0, 0, 1, 0);
    e.cancelflag = 1;
    e.progressform = formmain;
    // Entries listed before the search have to go as well.
    e.ptcount = 7;
    findopenends(e);
    EXPECT_EQ(e.ptcount, 0);
}

// --- junction search ---------------------------------------------------------

struct JunctCase {
    const char* name;
    std::function<void(Drawing&)> build;
    std::vector<std::pair<double, double>> points;
};

TEST(FindJunctions, ListsEachPointOnceAtTheFirstEndInPassOrder)
{
    const std::vector<JunctCase> cases = {
        {"empty store", [](Drawing&) {}, {}},
        {"two ends meet", [](Drawing& d) { addline(d, 0, 0, 1, 0); addline(d, 1, 0, 2, 0); }, {}},
        {"three line ends", [](Drawing& d) {
             addline(d, 1, 1, 0, 0); addline(d, 2, 0, 1.0004, 1.0004); addline(d, 1, 2, 1, 1);
         }, {{1, 1}}},
        {"four ends: line 1's start comes first in pass order", [](Drawing& d) {
             addline(d, 0, 0, 1, 1); addline(d, 1.0005, 1, 2, 0);
             addline(d, 1, 1.0005, 1, 2); addline(d, 1, 0, 1, 1);
         }, {{1.0005, 1}}},
        {"end on the middle of a line", [](Drawing& d) {
             addline(d, 0, 0, 10, 0); addline(d, 5, 0, 5, 5);
         }, {}},
        {"two arcs and a line at one point", [](Drawing& d) {
             addarc(d, 0, 0, 1, 0, 90); addarc(d, 2, 0, 1, 90, 180); addline(d, 1, 0, 1, -3);
         }, {{1, 0}}},
        {"arcs only", [](Drawing& d) {
             addarc(d, 0, 0, 1, 0, 90); addarc(d, 2, 0, 1, 180, 270); addarc(d, 1, 1, 1, 270, 0);
         }, {{1, 0}}},
        {"zero-length line beside one end: both its ends count", [](Drawing& d) {
             addline(d, 0, 0, 1, 0); addline(d, 1, 0, 1, 0);
         }, {{1, 0}}},
        {"two separate points", [](Drawing& d) {
             addline(d, 0, 0, 1, 0); addline(d, 0, 0, 0, 1); addline(d, 0, 0, -1, 0);
             addline(d, 5, 5, 6, 5); addline(d, 6, 6, 5, 5); addline(d, 4, 5, 5, 5);
         }, {{0, 0}, {5, 5}}},
    };
    for (const auto& c : cases) {
        Drawing d;
        c.build(d);
        d.junctcount = 3;  // rebuilt from nothing
        findjunctions(d);
        ASSERT_EQ(d.junctcount, static_cast<int32_t>(c.points.size())) << c.name;
        for (std::size_t k = 0; k < c.points.size(); ++k) {
            EXPECT_NEAR(d.junctx[k], c.points[k].first, 1e-12) << c.name;
            EXPECT_NEAR(d.juncty[k], c.points[k].second, 1e-12) << c.name;
        }
    }
}

TEST(FindJunctions, CountBoxIncludesItsBounds)
{
    const std::vector<BoundCase> cases = {
        {"at x + 0.001", 2.5 + 0.001, 1, true},
        {"at y - 0.001", 2.5, 1 - 0.001, true},
        {"just beyond x + 0.001", above, 1, false},
    };
    for (const auto& c : cases) {
        Drawing d;
        addline(d, 2.5, 1, -5, 1);
        addline(d, c.px, c.py, 9, 9);
        // This start is inside the box in every row, so the partner decides whether there are
        // three ends or just two.
        addline(d, 2.5, 0.9995, 2.5, -5);
        findjunctions(d);
        EXPECT_EQ(hasjunction(d, 2.5, 1), c.connected) << c.name;
    }
}

TEST(FindJunctions, DialogProgressTexts)
{
    for (const int16_t form : {formconvert, formsmooth}) {
        Drawing d;
        ring(d, 301, 0, 0, 50);
        RecordingPort port;
        d.ui = &port;
        d.progressform = form;
        findjunctions(d);
        const std::string s = "Suche Schnittpunkte... ", l = "Suche Schnittpunkte.......";
        EXPECT_EQ(port.textsof(form, "Label5"), std::vector<std::string>{""});
        // Each corner of the ring has two ends, one short of a junction. There are no arcs, so the
        // texts come from the two line passes, which show the same four each.
        EXPECT_EQ(port.textsof(form, "Label4"), (std::vector<std::string>{s, l, l, s, s, l, l, s}));
        EXPECT_EQ(d.junctcount, 0);
    }
}

TEST(FindJunctions, CorrectionRunLetsEventsRunEveryThousandEnds)
{
    // Arcs only, so the first pass's inner pacing does not run.
    Drawing d;
    for (int k = 0; k < 1001; ++k) addarc(d, 10.0 * k, 0, 1, 0, 90);
    RecordingPort port;
    d.ui = &port;
    d.progressform = formcorrect;
    findjunctions(d);
    // Indices 0 and 1000 in the pass over arc starts, and again in the pass over arc ends.
    EXPECT_EQ(port.eventcount, 4);
}

TEST(FindJunctions, FirstPassScansLetEventsRunAndStopOnCancel)
{
    Drawing d;
    // 1500 lone lines and one junction at line 0's start.
    addline(d, 0, 0, 1, 1);
    addline(d, 0, 0, -1, 1);
    addline(d, 0, 0, 0, -1);
    for (int k = 3; k < 1500; ++k) addline(d, 10.0 * k, 0, 10.0 * k + 1, 0);
    {
        RecordingPort port;
        d.ui = &port;
        findjunctions(d);
        // Each start scans past indices 0 and 1000, except the two already
        // listed (lines 1 and 2), and lines 0 and 1000 skip themselves once.
        EXPECT_EQ(port.eventcount, 1498 * 2 - 2);
        EXPECT_EQ(d.junctcount, 1);
    }
    {
        RecordingPort port;
        int seen = 0;
        port.onevents = [&] {
            if (++seen == 5) d.cancelflag = 1;
        };
        d.ui = &port;
        findjunctions(d);
        EXPECT_EQ(port.eventcount, 5);
        EXPECT_EQ(d.junctcount, 1);  // the point found before the cancel stays
        d.cancelflag = 0;
    }
}

TEST(FindJunctions, CancelAlreadySetReturnsAtOnceWithAnEmptyList)
{
    Drawing d;
    addline(d, 0, 0, 1, 1);
    addline(d, 0, 0, -1, 1);
    addline(d, 0, 0, 0, -1);
    // The three lines would give one junction and the old count is 5, so a 0 shows both that
    // nothing was searched and that the old list was dropped.
    d.junctcount = 5;
    d.cancelflag = 1;
    findjunctions(d);
    EXPECT_EQ(d.junctcount, 0);
}

struct NearCase {
    const char* name;
    double x, y;
    int16_t flag;
};

TEST(NearJunction, SquareOfFiveHundredthsExclusive)
{
    // The region is a square, not a circle: (0.049, -0.049) is about 0.069 away and still counts
    // as near. The first point lies at the origin, so the offsets of 0.05 are exact and test the
    // bound itself.
    const std::vector<NearCase> cases = {
        {"at the point", 0, 0, 1},
        {"0.049 off on both axes", 0.049, -0.049, 1},
        {"0.05 off on x", 0.05, 0, 0},
        {"0.05 off on y", 0, -0.05, 0},
        {"just under 0.05 off", std::nextafter(0.05, 0.0), 0, 1},
        {"near the second point", 10.01, 10.01, 1},
        {"far", 7, 7, 0},
    };
    Drawing d;
    d.junctx[0] = 0;
    d.juncty[0] = 0;
    d.junctx[1] = 10;
    d.juncty[1] = 10;
    d.junctcount = 2;
    for (const auto& c : cases) {
        // Neither 0 nor 1, so the routine has to write the result for far points too.
        int16_t flag = 7;
        nearjunction(d, c.x, c.y, flag);
        EXPECT_EQ(flag, c.flag) << c.name;
    }
    Drawing empty;
    empty.junctx[0] = 3;  // a stale point behind the count is not used
    empty.juncty[0] = 4;
    int16_t flag = 7;
    nearjunction(empty, 3, 4, flag);
    EXPECT_EQ(flag, 0);
}

}  // namespace

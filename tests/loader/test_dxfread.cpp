// The DXF reader on drawings written by the tests: each entity kind in old and
// new versions, bulges, inserts (base point, rotation, mirroring, arrays,
// nesting), extrusion, units, curve flattening bounds and bad input.
#include "curves.h"
#include "dxfbuild.h"
#include "dxfread.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include <sys/stat.h>

using namespace trellane;
using fixture::DxfText;
using fixture::dxffile;

namespace {

constexpr double pi = 3.14159265358979323846;

// Holding the Drawing by unique_ptr means that returning a Loaded moves a pointer and leaves the
// store where it is.
struct Loaded {
    std::unique_ptr<Drawing> d = std::make_unique<Drawing>();
    DxfInfo info;
};

// Writes the content to a fresh folder and reads it from there. The status is not checked here, so
// a test on a refused file can use the same path; the others assert the status before they look at
// the drawing. The folder goes out of scope on return, so a test that needs the file afterwards
// sets up its own TempDir.
Loaded load(const std::string& content)
{
    fixture::TempDir dir;
    dir.write("t.dxf", content);
    Loaded l;
    l.info = readdxf(*l.d, dir.file("t.dxf"));
    return l;
}

// An expected line in millimetres. Start and end are not interchangeable: expectline compares them
// in this order, so a line read backwards fails.
struct Line {
    double x1, y1, x2, y2;
};
// An expected arc with angles in degrees, running counter-clockwise from a1 to a2. Equal angles
// stand for a full circle, not for an arc of no length.
struct Arc {
    double cx, cy, r, a1, a2;
};

void expectline(const Drawing& d, int32_t i, Line w)
{
    SCOPED_TRACE("line " + std::to_string(i));
    // Keeps the reads below inside the stored lines. An ASSERT in a helper leaves only the helper,
    // so the calling test goes on to its next check.
    ASSERT_LT(i, d.linecount);
    EXPECT_NEAR(d.linex1[i], w.x1, 1e-9);
    EXPECT_NEAR(d.liney1[i], w.y1, 1e-9);
    EXPECT_NEAR(d.linex2[i], w.x2, 1e-9);
    EXPECT_NEAR(d.liney2[i], w.y2, 1e-9);
}

// Angles compared on the circle (0 and 360 are one direction).
void expectarc(const Drawing& d, int32_t i, Arc w)
{
    SCOPED_TRACE("arc " + std::to_string(i));
    ASSERT_LT(i, d.arccount);
    EXPECT_NEAR(d.arccx[i], w.cx, 1e-9);
    EXPECT_NEAR(d.arccy[i], w.cy, 1e-9);
    EXPECT_NEAR(d.arcr[i], w.r, 1e-9);
    // std::remainder brings the difference to the nearest multiple of 360: a stored 359.99999999
    // against an expected 0 gives -1e-8 and passes, where a plain subtraction would give almost
    // 360.
    EXPECT_NEAR(std::remainder(d.arca1[i] - w.a1, 360.0), 0, 1e-7) << d.arca1[i];
    EXPECT_NEAR(std::remainder(d.arca2[i] - w.a2, 360.0), 0, 1e-7) << d.arca2[i];
    // The comparison above accepts an angle that is off by whole turns, so the range is checked
    // apart from it: a stored 360 would match an expected 0 there and fail here. Stored angles lie
    // in [0, 360).
    EXPECT_GE(d.arca1[i], 0);
    EXPECT_LT(d.arca1[i], 360);
    EXPECT_GE(d.arca2[i], 0);
    EXPECT_LT(d.arca2[i], 360);
}

// Each vertex is given as x, y and bulge. The bulge belongs to the segment that starts at its
// vertex, so that of the last vertex matters only when bit 1 of the flags closes the polyline.
DxfText lwpolyline(std::initializer_list<std::array<double, 3>> verts, int flags)
{
    DxfText t;
    t.g(0, "LWPOLYLINE").g(8, "0").g(90, static_cast<int>(verts.size())).g(70, flags);
    for (const auto& v : verts) {
        t.g(10, v[0]).g(20, v[1]);
        // The bulge has to follow the coordinates of its own vertex, since in an LWPOLYLINE only
        // the order of the groups ties them together. A zero bulge is left out, which means a
        // straight segment.
        if (v[2] != 0) t.g(42, v[2]);
    }
    return t;
}

// The same vertices in the older form: each one is an entity of its own after the POLYLINE, and
// SEQEND closes the run in place of a vertex count. The point written in the header entity is no
// vertex.
DxfText oldpolyline(std::initializer_list<std::array<double, 3>> verts, int flags)
{
    DxfText t;
    t.g(0, "POLYLINE").g(8, "0").g(66, 1).pt(0, 0, 0).g(70, flags);
    for (const auto& v : verts) {
        t.g(0, "VERTEX").g(8, "0").pt(0, v[0], v[1]);
        if (v[2] != 0) t.g(42, v[2]);
    }
    t.g(0, "SEQEND").g(8, "0");
    return t;
}

// The distance of p from the run of lines of the store.
double distancetorun(const Drawing& d, curves::P2 p)
{
    // With no lines stored this value is returned as it is, so a check against the deviation bound
    // fails on an empty drawing instead of passing.
    double best = 1e300;
    for (int32_t i = 0; i < d.linecount; ++i) {
        best = std::min(best, curves::segdist(p, {d.linex1[i], d.liney1[i]}, {d.linex2[i], d.liney2[i]}));
    }
    return best;
}

// Each line's end follows on the next one's start.
bool chained(const Drawing& d)
{
    // The comparison is exact on purpose: neighbouring lines must share the very same doubles, not
    // merely close ones. An empty store and a single line count as chained, so tests check the
    // line count separately.
    for (int32_t i = 1; i < d.linecount; ++i) {
        if (d.linex1[i] != d.linex2[i - 1] || d.liney1[i] != d.liney2[i - 1]) return false;
    }
    return true;
}

}  // namespace

// --- entity kinds and versions ----------------------------------------------------

struct KindCase {
    const char* name;
    // The format version written to the file: AC1009 is R12, AC1015 is R2000, AC1027 is R2013 and
    // AC1032 is R2018.
    const char* version;
    DxfText entities;
    std::vector<Line> lines;
    std::vector<Arc> arcs;
};

// Lines and arcs are compared by index, so each case fixes order and direction as well as values.
// Angles are brought into one turn (390 and -30 become 30 and 330), z is dropped, and closing a
// polyline of three vertices adds a third line back to the first.
TEST(DxfRead, EachEntityKindInOldAndNewFiles)
{
    const std::vector<KindCase> cases = {
        {"line R12", "AC1009", DxfText().line(1, 2, 3, 4), {{1, 2, 3, 4}}, {}},
        {"line R2018", "AC1032", DxfText().line(-1, 2.5, 3, -4), {{-1, 2.5, 3, -4}}, {}},
        {"arc R12", "AC1009", DxfText().arc(5, 6, 2, 30, 120), {}, {{5, 6, 2, 30, 120}}},
        {"arc through zero R2000", "AC1015", DxfText().arc(0, 0, 1, 300, 60), {}, {{0, 0, 1, 300, 60}}},
        {"arc with angles over 360", "AC1015", DxfText().arc(0, 0, 1, 390, -30), {}, {{0, 0, 1, 30, 330}}},
        {"circle R12 has equal angles", "AC1009", DxfText().circle(7, 8, 3), {}, {{7, 8, 3, 0, 0}}},
        {"circle R2013", "AC1027", DxfText().circle(-7, 8, 0.5), {}, {{-7, 8, 0.5, 0, 0}}},
        {"3D line is projected", "AC1015",
         DxfText().g(0, "LINE").g(8, "0").pt(0, 1, 2, 5).pt(1, 3, 4, -7), {{1, 2, 3, 4}}, {}},
        {"old polyline R12", "AC1009", oldpolyline({{{0, 0, 0}}, {{10, 0, 0}}, {{10, 5, 0}}}, 0),
         {{0, 0, 10, 0}, {10, 0, 10, 5}}, {}},
        {"lwpolyline R2000 closed", "AC1015", lwpolyline({{{0, 0, 0}}, {{4, 0, 0}}, {{4, 3, 0}}}, 1),
         {{0, 0, 4, 0}, {4, 0, 4, 3}, {4, 3, 0, 0}}, {}},
        {"lwpolyline R2018 open", "AC1032", lwpolyline({{{0, 0, 0}}, {{4, 0, 0}}, {{4, 3, 0}}}, 0),
         {{0, 0, 4, 0}, {4, 0, 4, 3}}, {}},
        {"3D polyline is projected", "AC1015",
         DxfText()
             .g(0, "POLYLINE").g(8, "0").g(66, 1).pt(0, 0, 0).g(70, 8)
             .g(0, "VERTEX").g(8, "0").pt(0, 1, 1, 3).g(70, 32)
             .g(0, "VERTEX").g(8, "0").pt(0, 2, 5, -3).g(70, 32)
             .g(0, "SEQEND").g(8, "0"),
         {{1, 1, 2, 5}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = load(dxffile(c.entities, c.version));
        ASSERT_EQ(l.info.status, DxfStatus::ok) << l.info.message;
        // Exact counts come first: they catch surplus elements, which the loops below would not
        // see, and they keep the indexing within what was stored.
        ASSERT_EQ(l.d->linecount, static_cast<int32_t>(c.lines.size()));
        ASSERT_EQ(l.d->arccount, static_cast<int32_t>(c.arcs.size()));
        for (std::size_t i = 0; i < c.lines.size(); ++i) expectline(*l.d, static_cast<int32_t>(i), c.lines[i]);
        for (std::size_t i = 0; i < c.arcs.size(); ++i) expectarc(*l.d, static_cast<int32_t>(i), c.arcs[i]);
    }
}

// Lines and arcs are stored in separate arrays, and elemorder keeps their common sequence: a line
// appears as its index, an arc or circle as arcref plus its index. Line, arc, line, circle
// therefore gives 0, arcref, 1, arcref + 1.
TEST(DxfRead, ElementOrderFollowsTheFile)
{
    const Loaded l = load(dxffile(DxfText().line(0, 0, 1, 0).arc(0, 0, 1, 0, 90).line(1, 0, 1, 1).circle(0, 0, 2)));
    ASSERT_EQ(l.info.status, DxfStatus::ok);
    ASSERT_EQ(l.d->linecount + l.d->arccount, 4);
    EXPECT_EQ(l.d->elemorder[0], 0);
    EXPECT_EQ(l.d->elemorder[1], arcref + 0);
    EXPECT_EQ(l.d->elemorder[2], 1);
    EXPECT_EQ(l.d->elemorder[3], arcref + 1);
}

// --- bulges -----------------------------------------------------------------------

TEST(DxfRead, EachBulgeSegmentIsAnExactArc)
{
    // A bulge is the tangent of a quarter of the included angle, positive for counter-clockwise. A
    // turn of 90 degrees gives tan(22.5°), about 0.414, a half turn gives 1, and three quarters
    // give tan(67.5°), about 2.414.
    const double q = std::tan(pi / 8);  // a quarter turn
    struct Case {
        const char* name;
        DxfText ent;
        std::vector<Line> lines;
        std::vector<Arc> arcs;
    };
    // Stored arcs run counter-clockwise, so a clockwise segment comes out with its ends swapped:
    // bulge -1 from (0, 0) to (10, 0) is the arc from 0 to 180 degrees, not from 180 to 0. On the
    // closing segment the bulge of the last vertex applies, here from (10, 0) back to (0, 0) over
    // the top. Two equal vertices in a row must not leave a line of zero length.
    const std::vector<Case> cases = {
        {"half turn counter-clockwise runs below the chord", lwpolyline({{{0, 0, 1}}, {{10, 0, 0}}}, 0), {},
         {{5, 0, 5, 180, 0}}},
        {"half turn clockwise runs above the chord", lwpolyline({{{0, 0, -1}}, {{10, 0, 0}}}, 0), {},
         {{5, 0, 5, 0, 180}}},
        {"quarter turn counter-clockwise", lwpolyline({{{10, 0, q}}, {{0, 10, 0}}}, 0), {}, {{0, 0, 10, 0, 90}}},
        {"quarter turn clockwise", lwpolyline({{{0, 10, -q}}, {{10, 0, 0}}}, 0), {}, {{0, 0, 10, 0, 90}}},
        {"bulge on the closing segment", lwpolyline({{{0, 0, 0}}, {{10, 0, 1}}}, 1), {{0, 0, 10, 0}},
         {{5, 0, 5, 0, 180}}},
        {"old polyline bulge", oldpolyline({{{10, 0, q}}, {{0, 10, 0}}}, 0), {}, {{0, 0, 10, 0, 90}}},
        {"three-quarter turn", lwpolyline({{{10, 0, std::tan(3 * pi / 8)}}, {{0, -10, 0}}}, 0), {},
         {{0, 0, 10, 0, 270}}},
        {"repeated vertex gives nothing", lwpolyline({{{0, 0, 0}}, {{0, 0, 0}}, {{3, 0, 0}}}, 0), {{0, 0, 3, 0}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = load(dxffile(c.ent, "AC1015"));
        ASSERT_EQ(l.info.status, DxfStatus::ok) << l.info.message;
        ASSERT_EQ(l.d->linecount, static_cast<int32_t>(c.lines.size()));
        ASSERT_EQ(l.d->arccount, static_cast<int32_t>(c.arcs.size()));
        for (std::size_t i = 0; i < c.lines.size(); ++i) expectline(*l.d, static_cast<int32_t>(i), c.lines[i]);
        for (std::size_t i = 0; i < c.arcs.size(); ++i) expectarc(*l.d, static_cast<int32_t>(i), c.arcs[i]);
    }
}

// --- inserts ------------------------------------------------------------------------

TEST(DxfRead, InsertsPlaceTheirBlocks)
{
    // Block "B": a line from (10, 0) to (20, 0) and an arc about (10, 0) of
    // radius 5 from 0 to 90 degrees.
    const DxfText content = DxfText().line(10, 0, 20, 0).arc(10, 0, 5, 0, 90);
    struct Case {
        const char* name;
        DxfText blocks;
        DxfText ents;
        std::vector<Line> lines;
        std::vector<Arc> arcs;
    };
    // Groups 70 and 71 are the numbers of columns and rows, 44 and 45 the spacing between them.
    // The expected lines run along the columns first: (0, 0), (100, 0), then the row at y = 50.
    DxfText minsert;
    minsert.g(0, "INSERT").g(8, "0").g(2, "B").pt(0, 0, 0).g(70, 2).g(71, 2).g(44, 100.0).g(45, 50.0);
    // Scale and spacing are kept apart here: the x scale of 2 turns the unit line into one of
    // length 2, but the second column still stands 100 away, not 200. The quarter turn carries
    // that offset from (100, 0) to (0, 100), so the second line runs from y = 100 to y = 102.
    DxfText rotatedarray;
    rotatedarray.g(0, "INSERT").g(8, "0").g(2, "B").pt(0, 0, 0).g(41, 2.0).g(50, 90.0).g(70, 2).g(44, 100.0);
    // A mirrored arc has its angles reflected and its ends swapped to stay counter-clockwise. With
    // x scale -1, 0 to 90 degrees becomes 180 to 90 and is stored as 90 to 180; a rotation by 90
    // then makes it 180 to 270. In the nested case, A sits at (5, 0) inside N: turning N gives the
    // line from (0, 5) to (0, 6), doubling N gives (10, 0) to (12, 0).
    const std::vector<Case> cases = {
        {"moved", fixture::dxfblock("B", content), DxfText().insert("B", 1, 2), {{11, 2, 21, 2}},
         {{11, 2, 5, 0, 90}}},
        {"base point", fixture::dxfblock("B", content, 10, 0), DxfText().insert("B", 0, 0), {{0, 0, 10, 0}},
         {{0, 0, 5, 0, 90}}},
        {"rotated a quarter turn", fixture::dxfblock("B", content), DxfText().insert("B", 0, 0, 1, 1, 90),
         {{0, 10, 0, 20}}, {{0, 10, 5, 90, 180}}},
        {"scaled", fixture::dxfblock("B", content), DxfText().insert("B", 0, 0, 2, 2), {{20, 0, 40, 0}},
         {{20, 0, 10, 0, 90}}},
        {"mirrored in x: angles swapped and mirrored", fixture::dxfblock("B", content),
         DxfText().insert("B", 0, 0, -1, 1), {{-10, 0, -20, 0}}, {{-10, 0, 5, 90, 180}}},
        {"mirrored in y", fixture::dxfblock("B", content), DxfText().insert("B", 0, 0, 1, -1), {{10, 0, 20, 0}},
         {{10, 0, 5, 270, 0}}},
        {"mirrored and rotated", fixture::dxfblock("B", content), DxfText().insert("B", 0, 0, -1, 1, 90),
         {{0, -10, 0, -20}}, {{0, -10, 5, 180, 270}}},
        {"minsert rows and columns", fixture::dxfblock("B", DxfText().line(0, 0, 1, 0)), minsert,
         {{0, 0, 1, 0}, {100, 0, 101, 0}, {0, 50, 1, 50}, {100, 50, 101, 50}}, {}},
        {"minsert spacing turns with the insert but does not scale",
         fixture::dxfblock("B", DxfText().line(0, 0, 1, 0)), rotatedarray, {{0, 0, 0, 2}, {0, 100, 0, 102}}, {}},
        {"nested", fixture::dxfblock("A", DxfText().line(0, 0, 1, 0)).add(fixture::dxfblock("N", DxfText().insert("A", 5, 0))),
         DxfText().insert("N", 0, 0, 1, 1, 90).insert("N", 0, 0, 2, 2), {{0, 5, 0, 6}, {10, 0, 12, 0}}, {}},
        {"block defined after its use in another block",
         fixture::dxfblock("N", DxfText().insert("A", 5, 0)).add(fixture::dxfblock("A", DxfText().line(0, 0, 1, 0))),
         DxfText().insert("N", 0, 0), {{5, 0, 6, 0}}, {}},
        {"block names in any case", fixture::dxfblock("Part", DxfText().line(0, 0, 1, 0)), DxfText().insert("PART", 1, 1),
         {{1, 1, 2, 1}}, {}},
        {"unknown block is left out", fixture::dxfblock("B", content), DxfText().insert("Nope", 0, 0).line(0, 0, 1, 1),
         {{0, 0, 1, 1}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = load(dxffile(c.ents, "AC1015", c.blocks));
        ASSERT_EQ(l.info.status, DxfStatus::ok) << l.info.message;
        ASSERT_EQ(l.d->linecount, static_cast<int32_t>(c.lines.size()));
        ASSERT_EQ(l.d->arccount, static_cast<int32_t>(c.arcs.size()));
        for (std::size_t i = 0; i < c.lines.size(); ++i) expectline(*l.d, static_cast<int32_t>(i), c.lines[i]);
        for (std::size_t i = 0; i < c.arcs.size(); ++i) expectarc(*l.d, static_cast<int32_t>(i), c.arcs[i]);
    }
}

// The counts in info.curves are of placements, not of definitions: 3 columns by 2 rows place the
// block six times, so its one circle and its one line each count six.
TEST(DxfRead, InsertCountsEveryPlacedEntity)
{
    DxfText minsert;
    minsert.g(0, "INSERT").g(8, "0").g(2, "B").pt(0, 0, 0).g(70, 3).g(71, 2).g(44, 10.0).g(45, 10.0);
    const Loaded l = load(dxffile(minsert, "AC1015", fixture::dxfblock("B", DxfText().circle(0, 0, 1).line(0, 0, 1, 0))));
    ASSERT_EQ(l.info.status, DxfStatus::ok);
    EXPECT_EQ(l.info.curves.at("CIRCLE"), 6);
    EXPECT_EQ(l.info.curves.at("LINE"), 6);
}

// Every level of the block adds one line before it inserts itself again, so the line count shows
// how deep the placement went. The exact limit is left open; the test asks only for at least one
// line, at most 64 and a normal status.
TEST(DxfRead, ABlockThatInsertsItselfEnds)
{
    const DxfText self = fixture::dxfblock("S", DxfText().line(0, 0, 1, 0).insert("S", 1, 0));
    const Loaded l = load(dxffile(DxfText().insert("S", 0, 0), "AC1015", self));
    ASSERT_EQ(l.info.status, DxfStatus::ok);
    EXPECT_GE(l.d->linecount, 1);
    EXPECT_LE(l.d->linecount, 64);
}

// 30000 x 30000 is 900 million placements. The block holds nothing but text, so the reader must
// see beforehand that it yields no curves and not step through the cells. The test sets no time
// limit of its own: stepping through them would show as a run that does not finish.
TEST(DxfRead, AHugeArrayOfABlockWithoutCurvesEndsAtOnce)
{
    DxfText minsert;
    minsert.g(0, "INSERT").g(8, "0").g(2, "T").pt(0, 0, 0).g(70, 30000).g(71, 30000).g(44, 1.0).g(45, 1.0);
    DxfText text;
    text.g(0, "TEXT").g(8, "0").pt(0, 0, 0).g(40, 1.0).g(1, "x");
    // The line after the insert keeps the drawing from being refused as empty, so that an ok
    // status can be asked for.
    const Loaded l = load(dxffile(DxfText(minsert).line(0, 0, 1, 0), "AC1015", fixture::dxfblock("T", text)));
    ASSERT_EQ(l.info.status, DxfStatus::ok);
    EXPECT_EQ(l.d->linecount, 1);
}

TEST(DxfRead, MoreLinesThanTheStoreTakesIsRefused)
{
    // 1000 x 1000 placements of one line: one more than 999,999.
    DxfText minsert;
    minsert.g(0, "INSERT").g(8, "0").g(2, "B").pt(0, 0, 0).g(70, 1000).g(71, 1000).g(44, 1.0).g(45, 1.0);
    const Loaded l = load(dxffile(minsert, "AC1015", fixture::dxfblock("B", DxfText().line(0, 0, 0.5, 0))));
    EXPECT_EQ(l.info.status, DxfStatus::toolarge);
    // A refusal leaves nothing behind: the placements made before the limit was reached must not
    // remain as a partial drawing.
    EXPECT_EQ(l.d->linecount, 0);
    EXPECT_FALSE(l.info.message.empty());
}

// --- extrusion -------------------------------------------------------------------

TEST(DxfRead, ExtrusionTowardsMinusZMirrorsTheObjectSystem)
{
    struct Case {
        const char* name;
        DxfText ent;
        std::vector<Line> lines;
        std::vector<Arc> arcs;
    };
    // For the normal (0, 0, -1) the DXF rule for object axes gives x = (-1, 0, 0) and y = (0, 1,
    // 0), so object coordinates have their x negated and their y kept. The polyline from (1, 0) to
    // (3, 2) is thus seen from (-1, 0) to (-3, 2).
    DxfText lw = lwpolyline({{{1, 0, 0}}, {{3, 2, 0}}}, 0);
    lw.normal(0, 0, -1);
    DxfText lwb = lwpolyline({{{10, 0, std::tan(pi / 8)}}, {{0, 10, 0}}}, 0);
    lwb.normal(0, 0, -1);
    DxfText ins = DxfText().insert("B", 5, 0);
    ins.normal(0, 0, -1);
    // Mirroring turns the arc from 0 to 90 degrees into one from 90 to 180. The circle's start
    // moves from 0 to 180, and since both angles stay equal it is still a full circle. A LINE is
    // given in world coordinates, so its normal must not move it. The insert has both its position
    // and the contents of its block mirrored.
    const std::vector<Case> cases = {
        {"arc", DxfText().arc(10, 0, 5, 0, 90).normal(0, 0, -1), {}, {{-10, 0, 5, 90, 180}}},
        {"circle", DxfText().circle(10, 3, 5).normal(0, 0, -1), {}, {{-10, 3, 5, 180, 180}}},
        {"lwpolyline", lw, {{-1, 0, -3, 2}}, {}},
        {"lwpolyline bulge", lwb, {}, {{0, 0, 10, 90, 180}}},
        {"line keeps world coordinates", DxfText().line(1, 2, 3, 4).normal(0, 0, -1), {{1, 2, 3, 4}}, {}},
        {"insert", ins, {{-5, 0, -6, 0}}, {}},
    };
    // Each case gets the block, though only the insert refers to it; a block that is not placed
    // adds no lines.
    const DxfText blocks = fixture::dxfblock("B", DxfText().line(0, 0, 1, 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = load(dxffile(c.ent, "AC1015", blocks));
        ASSERT_EQ(l.info.status, DxfStatus::ok) << l.info.message;
        ASSERT_EQ(l.d->linecount, static_cast<int32_t>(c.lines.size()));
        ASSERT_EQ(l.d->arccount, static_cast<int32_t>(c.arcs.size()));
        for (std::size_t i = 0; i < c.lines.size(); ++i) expectline(*l.d, static_cast<int32_t>(i), c.lines[i]);
        for (std::size_t i = 0; i < c.arcs.size(); ++i) expectarc(*l.d, static_cast<int32_t>(i), c.arcs[i]);
    }
}

TEST(DxfRead, ATiltedCircleBecomesAnEllipseOfShortLines)
{
    // Normal (0, sin 60, cos 60): the object x axis is world -x, the object
    // y axis (0, -cos 60, sin 60); the circle of radius 10 is seen as the
    // ellipse x^2/100 + y^2/25 = 1.
    const Loaded l = load(dxffile(DxfText().circle(0, 0, 10).normal(0, std::sin(pi / 3), std::cos(pi / 3)), "AC1015"));
    ASSERT_EQ(l.info.status, DxfStatus::ok);
    // The store holds only circular arcs, so a circle seen at a slant cannot be kept as one and
    // has to come out entirely as lines.
    EXPECT_EQ(l.d->arccount, 0);
    ASSERT_GT(l.d->linecount, 20);
    // Testing the starts is enough: chained shows that each end is the next start, and the last
    // end is compared with the first start. The points must lie on the ellipse itself; only the
    // chords between them may fall inside it.
    for (int32_t i = 0; i < l.d->linecount; ++i) {
        const double x = l.d->linex1[i], y = l.d->liney1[i];
        EXPECT_NEAR(x * x / 100 + y * y / 25, 1, 1e-9);
    }
    EXPECT_TRUE(chained(*l.d));
    // Closed: the last line ends where the first begins.
    EXPECT_NEAR(l.d->linex2[l.d->linecount - 1], l.d->linex1[0], 1e-9);
    EXPECT_NEAR(l.d->liney2[l.d->linecount - 1], l.d->liney1[0], 1e-9);
}

// --- units -------------------------------------------------------------------------

TEST(DxfRead, DrawingUnitsAreScaledToMillimetres)
{
    struct Case {
        const char* name;
        int insunits;
        double factor;
    };
    // A missing unit, unit 0 and an unknown code all leave the numbers as they are. For inches,
    // the line from (1, 2) to (3, 4) must be stored from (25.4, 50.8) to (76.2, 101.6).
    const std::vector<Case> cases = {
        {"no $INSUNITS", -1, 1},   {"unitless", 0, 1},      {"inch", 1, 25.4},   {"foot", 2, 304.8},
        {"millimetre", 4, 1},      {"centimetre", 5, 10},   {"metre", 6, 1000},  {"unknown code", 99, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = load(dxffile(DxfText().line(1, 2, 3, 4).arc(1, 1, 2, 10, 20), "AC1015", {}, c.insunits));
        ASSERT_EQ(l.info.status, DxfStatus::ok);
        expectline(*l.d, 0, {c.factor, 2 * c.factor, 3 * c.factor, 4 * c.factor});
        // Centre and radius scale with the unit, the angles do not.
        expectarc(*l.d, 0, {c.factor, c.factor, 2 * c.factor, 10, 20});
    }
}

TEST(DxfRead, InchSplinesKeepTheDeviationBoundInMillimetres)
{
    // A quarter of a circle of 10 inches as a rational quadratic NURBS.
    DxfText s;
    // With this weight, the cosine of 45 degrees, on the middle control point, a quadratic NURBS
    // over the corner of a square is exactly a quarter circle. That gives the test a true radius
    // to measure against.
    const double w = std::sqrt(0.5);
    s.g(0, "SPLINE").g(8, "0").g(70, 8).g(71, 2).g(72, 6).g(73, 3).g(74, 0);
    // There must be as many knots as control points plus degree plus one: 3 + 2 + 1 = 6. Repeating
    // the end knots three times makes the curve begin at the first control point and end at the
    // last.
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0}) s.g(40, k);
    s.g(10, 10.0).g(20, 0.0).g(30, 0.0).g(41, 1.0);
    s.g(10, 10.0).g(20, 10.0).g(30, 0.0).g(41, w);
    s.g(10, 0.0).g(20, 10.0).g(30, 0.0).g(41, 1.0);
    const Loaded l = load(dxffile(s, "AC1015", {}, 1));
    ASSERT_EQ(l.info.status, DxfStatus::ok);
    // 10 inches of 25.4 mm each.
    const double r = 254;
    ASSERT_GT(l.d->linecount, 0);
    for (int32_t i = 0; i < l.d->linecount; ++i) {
        EXPECT_NEAR(std::hypot(l.d->linex1[i], l.d->liney1[i]), r, 1e-7);
        // On a circle a chord is farthest from the curve at its midpoint, so the radius less the
        // midpoint's distance from the centre is the whole error. The bound holds in millimetres:
        // if it were applied before the scaling, the error in the drawing could be 25.4 times as
        // large.
        const double mx = 0.5 * (l.d->linex1[i] + l.d->linex2[i]);
        const double my = 0.5 * (l.d->liney1[i] + l.d->liney2[i]);
        EXPECT_LT(r - std::hypot(mx, my), curves::maxdeviation);
    }
}

// --- splines and ellipses ------------------------------------------------------------

TEST(DxfRead, ACircularNurbsStaysWithinTheDeviationBound)
{
    // The same quarter circle as in the inch test, here with radius 100 and no unit, so that the
    // number of lines can be bounded from both sides.
    const double w = std::sqrt(0.5);
    DxfText s;
    s.g(0, "SPLINE").g(8, "0").g(70, 8).g(71, 2).g(72, 6).g(73, 3).g(74, 0);
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0}) s.g(40, k);
    s.g(10, 100.0).g(20, 0.0).g(30, 0.0).g(41, 1.0);
    s.g(10, 100.0).g(20, 100.0).g(30, 0.0).g(41, w);
    s.g(10, 0.0).g(20, 100.0).g(30, 0.0).g(41, 1.0);
    const Loaded l = load(dxffile(s, "AC1015"));
    ASSERT_EQ(l.info.status, DxfStatus::ok);
    // A chord of radius 100 keeps its sagitta below 0.01 up to an angle of
    // 2 acos(1 - 1e-4), so a quarter turn needs at least 56 lines.
    EXPECT_GE(l.d->linecount, 56);
    // The upper limit of 224 lines catches a flattening that meets the bound only by cutting far
    // too finely.
    EXPECT_LE(l.d->linecount, 4 * 56);
    EXPECT_TRUE(chained(*l.d));
    double worst = 0;
    for (int32_t i = 0; i < l.d->linecount; ++i) {
        // The line ends are checked here; the start of the first line, the one point this leaves
        // out, is checked after the loop.
        EXPECT_NEAR(std::hypot(l.d->linex2[i], l.d->liney2[i]), 100, 1e-9);
        const double mx = 0.5 * (l.d->linex1[i] + l.d->linex2[i]);
        const double my = 0.5 * (l.d->liney1[i] + l.d->liney2[i]);
        worst = std::max(worst, 100 - std::hypot(mx, my));
    }
    EXPECT_LT(worst, curves::maxdeviation);
    // The line's own end is passed as its expected end, so only the start at (100, 0) is really
    // tested.
    expectline(*l.d, 0, {100, 0, l.d->linex2[0], l.d->liney2[0]});
    EXPECT_NEAR(l.d->linex2[l.d->linecount - 1], 0, 1e-9);
    EXPECT_NEAR(l.d->liney2[l.d->linecount - 1], 100, 1e-9);
}

TEST(DxfRead, ACubicBezierSplineStaysWithinTheDeviationBound)
{
    // The control points are symmetric about (50, 0), and the curve passes through that point at t
    // = 0.5, right on the chord from (0, 0) to (100, 0). At t = 0.25 it stands at y = 22.5. A
    // flattening that judged a span by its midpoint alone would take this curve for a straight
    // line.
    const curves::P2 p[4] = {{0, 0}, {30, 80}, {70, -80}, {100, 0}};
    DxfText s;
    s.g(0, "SPLINE").g(8, "0").g(70, 8).g(71, 3).g(72, 8).g(73, 4).g(74, 0);
    // Four zeros and four ones leave a single span, which makes the spline the same curve as the
    // cubic Bezier over these control points. The samples below can therefore be computed without
    // any spline code.
    for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0}) s.g(40, k);
    for (const auto& c : p) s.g(10, c.x).g(20, c.y).g(30, 0.0);
    const Loaded l = load(dxffile(s, "AC1032"));
    ASSERT_EQ(l.info.status, DxfStatus::ok);
    EXPECT_TRUE(chained(*l.d));
    // The Bernstein form of the same curve, sampled densely.
    double worst = 0;
    for (int i = 0; i <= 2000; ++i) {
        const double t = i / 2000.0, u = 1 - t;
        const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        const curves::P2 q{b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x,
                           b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y};
        // Measured from the curve to the nearest line, so the error is caught wherever it lies
        // along a line, not just at the ends.
        worst = std::max(worst, distancetorun(*l.d, q));
    }
    EXPECT_LT(worst, curves::maxdeviation);
    EXPECT_GT(worst, 0.0005);  // not finer than it needs to be
}

// This spline has no knots and no control points, only fit points in groups 11, 21 and 31, so the
// reader has to find a curve through them by itself.
TEST(DxfRead, AFitPointSplinePassesThroughEveryFitPoint)
{
    const std::vector<curves::P2> fit = {{0, 0}, {10, 5}, {20, -3}, {35, 4}, {40, 0}};
    DxfText s;
    s.g(0, "SPLINE").g(8, "0").g(70, 8).g(71, 3).g(72, 0).g(73, 0).g(74, static_cast<int>(fit.size()));
    for (const auto& f : fit) s.g(11, f.x).g(21, f.y).g(31, 0.0);
    const Loaded l = load(dxffile(s, "AC1015"));
    ASSERT_EQ(l.info.status, DxfStatus::ok);
    // Joining the five fit points directly would give four lines and still hit each of them.
    // Asking for more than 20 shows that a curve was laid through them.
    ASSERT_GT(l.d->linecount, static_cast<int32_t>(fit.size()) * 4);
    EXPECT_TRUE(chained(*l.d));
    for (const auto& f : fit) {
        bool hit = false;
        for (int32_t i = 0; i < l.d->linecount && !hit; ++i) {
            // A fit point has to be the end of some line to within rounding. Lying within the
            // deviation bound of the run is not enough.
            hit = std::hypot(l.d->linex1[i] - f.x, l.d->liney1[i] - f.y) < 1e-9 ||
                  std::hypot(l.d->linex2[i] - f.x, l.d->liney2[i] - f.y) < 1e-9;
        }
        EXPECT_TRUE(hit) << f.x << " " << f.y;
    }
}

TEST(DxfRead, EllipsesFullAndPartial)
{
    struct Case {
        const char* name;
        // Parameters of the ellipse in radians, not angles seen from the centre: the point is
        // centre + (40 cos t, 20 sin t).
        double t0, t1;
        curves::P2 start, end;
    };
    // Centre (10, 20), major axis (40, 0), ratio 0.5.
    const std::vector<Case> cases = {
        {"full", 0, 2 * pi, {50, 20}, {50, 20}},
        {"upper half", 0, pi, {50, 20}, {-30, 20}},
        {"across the start", 3 * pi / 2, pi / 2, {10, 0}, {10, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DxfText e;
        // Group 11 gives the end of the major axis relative to the centre, not as a point of the
        // drawing, and group 40 the ratio of the minor axis to it: 40 x 0.5 = 20.
        e.g(0, "ELLIPSE").g(8, "0").pt(0, 10, 20).pt(1, 40, 0).g(40, 0.5).g(41, c.t0).g(42, c.t1);
        const Loaded l = load(dxffile(e, "AC1015"));
        ASSERT_EQ(l.info.status, DxfStatus::ok);
        ASSERT_GT(l.d->linecount, 8);
        EXPECT_TRUE(chained(*l.d));
        expectline(*l.d, 0, {c.start.x, c.start.y, l.d->linex2[0], l.d->liney2[0]});
        const int32_t last = l.d->linecount - 1;
        EXPECT_NEAR(l.d->linex2[last], c.end.x, 1e-9);
        EXPECT_NEAR(l.d->liney2[last], c.end.y, 1e-9);
        double worst = 0;
        // An end parameter that is not greater than the start means the arc runs on through zero.
        // From 3 pi / 2 to pi / 2 the end becomes 5 pi / 2, and the samples pass the point (50,
        // 20) instead of going backwards.
        double t1 = c.t1 > c.t0 ? c.t1 : c.t1 + 2 * pi;
        for (int i = 0; i <= 1000; ++i) {
            const double t = c.t0 + (t1 - c.t0) * i / 1000;
            worst = std::max(worst, distancetorun(*l.d, {10 + 40 * std::cos(t), 20 + 20 * std::sin(t)}));
        }
        EXPECT_LT(worst, curves::maxdeviation);
    }
}

// --- what is left out ------------------------------------------------------------------

TEST(DxfRead, TextHatchesPointsSolidsFacesAndPaperSpaceAreLeftOut)
{
    DxfText e;
    e.g(0, "TEXT").g(8, "0").pt(0, 0, 0).g(40, 1.0).g(1, "Hallo");
    e.g(0, "MTEXT").g(8, "0").pt(0, 0, 0).g(40, 1.0).g(1, "Hallo");
    e.g(0, "POINT").g(8, "0").pt(0, 5, 5);
    e.g(0, "SOLID").g(8, "0").pt(0, 0, 0).pt(1, 1, 0).pt(2, 0, 1).pt(3, 1, 1);
    e.g(0, "3DFACE").g(8, "0").pt(0, 0, 0).pt(1, 1, 0).pt(2, 0, 1).pt(3, 1, 1);
    // Group 67 with value 1 puts this line in paper space. It must be left out although lines are
    // otherwise read, and it is reported under its own key.
    e.g(0, "LINE").g(8, "0").g(67, 1).pt(0, 50, 50).pt(1, 60, 60);
    // The only curve in model space; without it the drawing would be refused as empty.
    e.line(0, 0, 1, 1);
    const Loaded l = load(dxffile(e, "AC1015"));
    ASSERT_EQ(l.info.status, DxfStatus::ok);
    ASSERT_EQ(l.d->linecount, 1);
    EXPECT_EQ(l.d->arccount, 0);
    expectline(*l.d, 0, {0, 0, 1, 1});
    // Only the presence of each kind among the skipped ones is asked for, not how often it
    // occurred.
    for (const char* k : {"TEXT", "MTEXT", "POINT", "SOLID", "3DFACE", "paper space"}) {
        EXPECT_EQ(l.info.skipped.count(k), 1u) << k;
    }
}

// --- bad input -----------------------------------------------------------------------

TEST(DxfRead, BadInputIsRefusedWithAReason)
{
    // The broken cases are cut from this file or have text put into it, so the damage is the only
    // thing that sets them apart from one that is read.
    const std::string good = dxffile(DxfText().line(0, 0, 1, 0).line(1, 0, 2, 0));
    struct Case {
        const char* name;
        std::string content;
        DxfStatus status;
    };
    // The statuses separate three situations: notdxf when no DXF section is found, broken when a
    // DXF file is damaged partway, and empty when it reads well but holds no curves. Cutting just
    // before "EOF" leaves the last group code without its value.
    const std::vector<Case> cases = {
        {"binary sentinel", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "\x00\x00SECTION", DxfStatus::binary},
        {"empty file", "", DxfStatus::notdxf},
        {"text", "Hallo Welt\nzweite Zeile\n", DxfStatus::notdxf},
        {"numbers but no section", "0\nLINE\n10\n1\n", DxfStatus::notdxf},
        {"broken off inside the entities", good.substr(0, good.size() - 40), DxfStatus::broken},
        {"broken off after a group code", good.substr(0, good.find("EOF")), DxfStatus::broken},
        {"text where a group code belongs", good.substr(0, 60) + "\nkaputt\n" + good.substr(60), DxfStatus::broken},
        {"nothing but text", dxffile(DxfText().g(0, "TEXT").g(8, "0").pt(0, 0, 0).g(40, 1.0).g(1, "x")), DxfStatus::empty},
        {"no entities", dxffile(DxfText()), DxfStatus::empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = load(c.content);
        EXPECT_EQ(l.info.status, c.status);
        // Also holds for the file that breaks off inside its entities: what was read before the
        // break must not stay in the drawing.
        EXPECT_EQ(l.d->linecount + l.d->arccount, 0);
        EXPECT_FALSE(l.info.message.empty());
    }
}

TEST(DxfRead, GoodFilesWithCrLfAByteOrderMarkOrTrailingBlankLinesAreRead)
{
    std::string good = dxffile(DxfText().line(0, 0, 1, 0));
    std::string crlf;
    // Puts a carriage return before each line feed, as in files written on Windows.
    for (char ch : good) {
        if (ch == '\n') crlf += '\r';
        crlf += ch;
    }
    // Group 999 is a DXF comment and may stand before the first section, so the search for the
    // start of the file has to pass over it, just as it passes over the three bytes of a UTF-8
    // byte order mark.
    for (const std::string& content : {crlf, "\xEF\xBB\xBF" + good, good + "\n\n", "999\nmade by hand\n" + good}) {
        const Loaded l = load(content);
        EXPECT_EQ(l.info.status, DxfStatus::ok) << l.info.message;
        EXPECT_EQ(l.d->linecount, 1);
    }
}

TEST(DxfRead, MissingAndUnreadablePaths)
{
    fixture::TempDir dir;
    auto d = std::make_unique<Drawing>();
    // A line is put in beforehand to show that a failed read empties the drawing as well;
    // otherwise a caller could go on working with what an earlier load left there.
    fixture::addline(*d, 0, 0, 1, 1);
    EXPECT_EQ(readdxf(*d, dir.file("none.dxf")).status, DxfStatus::missing);
    EXPECT_EQ(d->linecount, 0);

    // Root may read a file whatever its mode, so the rest would fail for a reason that has nothing
    // to do with the reader. The part on the missing file has already run by then.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    dir.write("locked.dxf", "0\nEOF\n");
    ASSERT_EQ(::chmod(dir.file("locked.dxf").c_str(), 0), 0);
    // The first call emptied the drawing, so it needs a line again for the check after this one to
    // mean anything.
    fixture::addline(*d, 0, 0, 1, 1);
    EXPECT_EQ(readdxf(*d, dir.file("locked.dxf")).status, DxfStatus::unreadable);
    EXPECT_EQ(d->linecount, 0);
}

TEST(DxfRead, OnlyRegularFilesAreOpened)
{
    // A FIFO would block the open and the read for ever, /dev/zero would be
    // read until memory runs out: each is refused at once.
    fixture::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe.dxf").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.file("zero.dxf"));
    // A folder, a pipe and a link to a device. The link shows that the reader judges what the path
    // leads to, not the link itself. The message has to name the path.
    for (const char* name : {"work", "pipe.dxf", "zero.dxf"}) {
        SCOPED_TRACE(name);
        auto d = std::make_unique<Drawing>();
        const DxfInfo info = readdxf(*d, dir.file(name));
        EXPECT_EQ(info.status, DxfStatus::notafile);
        EXPECT_NE(info.message.find(dir.file(name)), std::string::npos);
    }
}

// An LWPOLYLINE of two vertices whose count group says `count`.
std::string lwcount(const std::string& count)
{
    // The count comes in as text so that values which fit no int can be written. The two vertices
    // stay the same whatever it says.
    return dxffile(DxfText().g(0, "LWPOLYLINE").g(8, "0").g(90, count).g(70, 0).g(10, 0.0).g(20, 0.0)
                       .g(10, 5.0).g(20, 0.0));
}

// A SPLINE of degree 1 through two control points, one count replaced.
std::string splinecount(int code, const std::string& count)
{
    // Unless replaced, the counts agree with the data: 2 control points + degree 1 + 1 = 4 knots,
    // and no fit points. Only the count whose group code is passed differs, so a refusal can be
    // traced to it.
    DxfText t;
    t.g(0, "SPLINE").g(8, "0").g(70, 8).g(71, 1);
    t.g(72, code == 72 ? count : "4").g(73, code == 73 ? count : "2").g(74, code == 74 ? count : "0");
    t.g(40, 0.0).g(40, 0.0).g(40, 1.0).g(40, 1.0).pt(0, 0, 0).pt(0, 5, 0);
    return dxffile(t);
}

TEST(DxfRead, CountsThatWouldDriveDxflibOutOfBoundsAreRefusedBeforeItReads)
{
    struct Case {
        const char* name;
        std::string content;
        DxfStatus status;
    };
    // Several values are chosen for what happens to them as a 32-bit int: 4294967297 is 2^32 + 1
    // and would shrink to a harmless-looking 1, and -2147483648 has no positive counterpart.
    // Counts such as 1e8 fit an int but exceed what the rest of the file can hold. A bad count in
    // a LEADER refuses the file even though a good line precedes it, while group 90 in a HATCH is
    // not taken for a vertex count.
    const std::vector<Case> cases = {
        {"vertex count as written", lwcount("2"), DxfStatus::ok},
        {"vertex count 0: dxflib keeps no vertex", lwcount("0"), DxfStatus::empty},
        {"vertex count -1", lwcount("-1"), DxfStatus::broken},
        {"vertex count of the smallest int", lwcount("-2147483648"), DxfStatus::broken},
        {"vertex count past 32 bits, 1 in its low bits", lwcount("4294967297"), DxfStatus::broken},
        {"vertex count 1e8 in a small file", lwcount("100000000"), DxfStatus::broken},
        {"knot count of the smallest int", splinecount(72, "-2147483648"), DxfStatus::broken},
        {"knot count -2", splinecount(72, "-2"), DxfStatus::broken},
        {"control-point count past the rest of the file", splinecount(73, "50000000"), DxfStatus::broken},
        {"fit-point count past 32 bits", splinecount(74, "9999999999"), DxfStatus::broken},
        {"leader vertex count -5",
         dxffile(DxfText().line(0, 0, 1, 0).g(0, "LEADER").g(8, "0").g(76, "-5").pt(0, 0, 0)), DxfStatus::broken},
        {"group 90 outside an LWPOLYLINE is no count",
         dxffile(DxfText().line(0, 0, 1, 0).g(0, "HATCH").g(8, "0").g(90, "-7")), DxfStatus::ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = load(c.content);
        EXPECT_EQ(l.info.status, c.status) << l.info.message;
        // An accepted file must also yield lines, so a reader that merely ignored the polyline
        // would not pass. For a damaged one, the German message has to say both that the file is
        // damaged and that a value is invalid.
        if (c.status == DxfStatus::ok) {
            EXPECT_GT(l.d->linecount, 0);
        } else if (c.status == DxfStatus::broken) {
            EXPECT_NE(l.info.message.find("beschädigt"), std::string::npos) << l.info.message;
            EXPECT_NE(l.info.message.find("ungültig"), std::string::npos) << l.info.message;
        }
    }
}

TEST(DxfRead, ALineLongerThanDxflibsBufferIsRefused)
{
    // dxflib reads 1023 characters of a line whole; from 1024 on its reading
    // never ends.
    for (const std::size_t length : {1023u, 1024u, 5000u}) {
        SCOPED_TRACE(length);
        std::string comment(length, 'x');
        const Loaded l = load("999\n" + comment + "\n" + dxffile(DxfText().line(0, 0, 1, 0)));
        if (length <= 1023) {
            EXPECT_EQ(l.info.status, DxfStatus::ok) << l.info.message;
        } else {
            EXPECT_EQ(l.info.status, DxfStatus::broken);
            EXPECT_NE(l.info.message.find("Zeile 2 ist länger als 1023 Zeichen"), std::string::npos)
                << l.info.message;
        }
    }
}

TEST(DxfRead, CurvesThatWouldPassTheStoreAreRefusedNamingTheirKind)
{
    // Each would be flattened into far more than 999,999 lines (the ellipse
    // once never ended): refused before or while flattening, in bounded time.
    DxfText spline;
    spline.g(0, "SPLINE").g(8, "0").g(70, 8).g(71, 3).g(72, 8).g(73, 4).g(74, 0);
    for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0}) spline.g(40, k);
    spline.pt(0, 0, 0).pt(0, 1e15, 1e15).pt(0, 2e15, -1e15).pt(0, 3e15, 0);
    // A half circle 1e12 across. Placed unscaled it would be kept as a single arc, but the insert
    // stretches y by 3 and makes it part of an ellipse, which has to be flattened and would need
    // millions of lines at the allowed deviation.
    const DxfText stretched = fixture::dxfblock("B", lwpolyline({{0, 0, 1}, {1e12, 0, 0}}, 0));
    struct Case {
        const char* name;
        std::string content;
        const char* kind;
    };
    const std::vector<Case> cases = {
        {"ellipse of major axis 1e15",
         dxffile(DxfText().g(0, "ELLIPSE").g(8, "0").pt(0, 0, 0).pt(1, 1e15, 0).g(40, 0.5).g(41, 0.0).g(42, 6.28)),
         "ELLIPSE"},
        {"spline of 1e15 extent", dxffile(spline), "SPLINE"},
        {"bulge of 1e12 in a stretched insert", dxffile(DxfText().insert("B", 0, 0, 1, 3), "AC1015", stretched),
         "POLYLINE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = load(c.content);
        // This status is distinct from the toolarge given for too many placed lines: here the
        // trouble is one curve, and the message can name its kind. The bulge is reported as
        // POLYLINE although it was written as an LWPOLYLINE.
        EXPECT_EQ(l.info.status, DxfStatus::toomanylines);
        EXPECT_NE(l.info.message.find(std::string("Element ") + c.kind), std::string::npos) << l.info.message;
        EXPECT_EQ(l.d->linecount + l.d->arccount, 0);
    }
}

TEST(DxfRead, CoordinatesTheElementFileCannotCarryBackAreRefused)
{
    // 1.7976931348623157e308 would be written as 1.79769313486232E+308 and
    // read back as infinity; up to 1e307 the element file and the load shift
    // carry every value.
    struct Case {
        const char* name;
        DxfText entities;
        bool ok;
    };
    // The limit applies to the size of each value, on either side of zero and to a radius as well
    // as to coordinates. 2e307 is still a finite double and is refused all the same, while a line
    // from -1e307 to 1e307 has to pass.
    const std::vector<Case> cases = {
        {"line to 1e307 on both sides", DxfText().line(-1e307, 0, 1e307, 1), true},
        {"line to the largest double", DxfText().line(0, 0, 1.7976931348623157e308, 0), false},
        {"line to -2e307", DxfText().line(0, -2e307, 1, 1), false},
        {"circle of radius 2e307", DxfText().circle(0, 0, 2e307), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = load(dxffile(c.entities));
        if (!c.ok) {
            EXPECT_EQ(l.info.status, DxfStatus::outofrange);
            EXPECT_NE(l.info.message.find("außerhalb des Bereichs"), std::string::npos);
            continue;
        }
        ASSERT_EQ(l.info.status, DxfStatus::ok) << l.info.message;
        fixture::TempDir dir;
        // For accepted values the claim is tested by a real round trip: the drawing is written as
        // an element file, read into a fresh store and must come back with the same number of
        // lines.
        ASSERT_TRUE(writeelemfile(*l.d, dir.file("e.dat"), true));
        auto back = std::make_unique<Drawing>();
        std::string err;
        EXPECT_TRUE(readelemfile(*back, dir.file("e.dat"), err)) << err;
        EXPECT_EQ(back->linecount, l.d->linecount);
    }
}

TEST(DxfRead, AChainOfBlocksDeeperThanTheStackEnds)
{
    // Each block inserts the next; the last holds a line. The placement stops
    // at its depth limit, and the search for blocks with curves must not
    // recurse once per block.
    constexpr int depth = 100000;
    DxfText blocks;
    for (int i = 0; i < depth; ++i) {
        DxfText inner;
        // B0 inserts B1 and so on up to B99999, which alone holds a line. Whether B0 contains any
        // curve can therefore be told only by following the whole chain.
        if (i + 1 < depth) {
            inner.insert("B" + std::to_string(i + 1), 0, 0);
        } else {
            inner.line(0, 0, 1, 0);
        }
        blocks.add(fixture::dxfblock("B" + std::to_string(i), inner));
    }
    // The second line lies directly in the model. It keeps the drawing from being empty and shows
    // that reading goes on after an insert that was cut off at the depth limit.
    const Loaded l = load(dxffile(DxfText().insert("B0", 0, 0).line(0, 0, 2, 0), "AC1015", blocks));
    EXPECT_EQ(l.info.status, DxfStatus::ok) << l.info.message;
    EXPECT_EQ(l.d->linecount, 1) << "only the model's own line; the chain's line lies past the depth limit";
}

TEST(DxfRead, TheFileAndItsFolderAreLeftAsTheyWere)
{
    fixture::TempDir dir;
    const std::string content = dxffile(DxfText().line(0, 0, 1, 0));
    dir.write("t.dxf", content);
    // Taken after the file was written and before it is read, so any later write to it by the
    // reader would show.
    const auto before = std::filesystem::last_write_time(dir.file("t.dxf"));
    auto d = std::make_unique<Drawing>();
    ASSERT_EQ(readdxf(*d, dir.file("t.dxf")).status, DxfStatus::ok);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    // The order in which a directory is listed is not specified, so the names are sorted before
    // they are compared.
    std::sort(names.begin(), names.end());
    // The folder "work" belongs to the TempDir. Anything else next to the drawing, or left inside
    // "work", would be a remnant of the reading.
    EXPECT_EQ(names, (std::vector<std::string>{"t.dxf", "work"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "work"));
    EXPECT_EQ(std::filesystem::last_write_time(dir.file("t.dxf")), before);
    // The bytes are compared as well as the time, in binary mode so that nothing is converted on
    // the way.
    std::ifstream in(dir.file("t.dxf"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
}

TEST(DxfRead, ProgressFollowsTheBytesRead)
{
    DxfText many;
    // Enough lines to make the file so long that progress is reported several times while it is
    // read.
    for (int i = 0; i < 20000; ++i) many.line(i, 0, i + 1, 0);
    fixture::TempDir dir;
    const std::string content = dxffile(many);
    dir.write("t.dxf", content);
    std::vector<std::size_t> seen;
    std::size_t total = 0;
    auto d = std::make_unique<Drawing>();
    // The callback gets the bytes done and the size of the whole file. Each done value is kept, so
    // the sequence can be examined after the read.
    const DxfInfo info = readdxf(*d, dir.file("t.dxf"), [&](std::size_t done, std::size_t all) {
        seen.push_back(done);
        total = all;
    });
    ASSERT_EQ(info.status, DxfStatus::ok);
    EXPECT_EQ(total, content.size());
    // Has to be an ASSERT: seen.back() below must not be called on an empty vector.
    ASSERT_GE(seen.size(), 3u);
    // Progress may repeat a value but must not go back, and the last report has to reach the full
    // size of the file.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), content.size());
}

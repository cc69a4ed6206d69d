// Line reduction: the vertex-on-chord test, the greedy chords of one run with
// junction vertices kept, and the whole step over a drawing.
#include "convert/chain.h"

#include "fakeport.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace trellane;
using fixture::addarc;
using fixture::addline;

namespace {

struct Seg {
    double x1, y1, x2, y2;
    bool operator==(const Seg& o) const
    {
        return std::fabs(x1 - o.x1) < 1e-9 && std::fabs(y1 - o.y1) < 1e-9 &&
               std::fabs(x2 - o.x2) < 1e-9 && std::fabs(y2 - o.y2) < 1e-9;
    }
};

std::ostream& operator<<(std::ostream& os, const Seg& s)
{
    return os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

std::vector<Seg> lines(const Drawing& d, int32_t from = 0)
{
    std::vector<Seg> out;
    for (int32_t i = from; i < d.linecount; ++i)
        out.push_back({d.linex1[i], d.liney1[i], d.linex2[i], d.liney2[i]});
    return out;
}

// Vertices along x with one of them moved off the axis.
void vertices(Drawing& d, int n, int moved = -1, double off = 0)
{
    for (int k = 0; k <= n; ++k) {
        d.ptx[k] = k;
        d.pty[k] = k == moved ? off : 0;
    }
}

void addjunction(Drawing& d, double x, double y)
{
    d.junctx[d.junctcount] = x;
    d.juncty[d.junctcount] = y;
    d.junctcount += 1;
}

int16_t on(double ax, double ay, double bx, double by, double px, double py, double tol)
{
    int16_t flag = -1;
    onsegment(ax, ay, bx, by, px, py, tol, flag);
    return flag;
}

}  // namespace

TEST(OnSegment, BoxSlackAndLength)
{
    const struct {
        const char* name;
        double px, py;
        int16_t flag;
    } cases[] = {
        {"middle of the chord", 5, 0, 1},
        {"start point", 0, 0, 1},
        {"end point", 10, 0, 1},
        {"just beyond the end within the slack", 10.000009, 0, 1},
        {"beyond the slack", 10.000011, 0, 0},
        {"just above within the slack", 5, 0.000009, 1},
        {"above the slack", 5, 0.000011, 0},
        {"before the start within the slack", -0.000009, 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(on(0, 0, 10, 0, c.px, c.py, 0.1), c.flag) << c.name;
    }
}

TEST(OnSegment, DistanceToThePointAtEqualDistanceIsStrict)
{
    // Chord from (0,0) to (10,10), P = (3,4): the chord point at P's distance
    // 5 from A is 5 (cos 45, sin 45).
    const double q = 5 * std::cos(std::atan2(10.0, 10.0));
    const double dist = std::hypot(3 - q, 4 - q);
    EXPECT_EQ(on(0, 0, 10, 10, 3, 4, dist * (1 + 1e-9)), 1);
    EXPECT_EQ(on(0, 0, 10, 10, 3, 4, dist * (1 - 1e-9)), 0);
    // A point on the chord is 0 away, and 0 is not below a tolerance of 0.
    EXPECT_EQ(on(0, 0, 10, 0, 4, 0, 0), 0);
    EXPECT_EQ(on(0, 0, 10, 0, 4, 0, 1e-300), 1);
}

TEST(OnSegment, PerpendicularDistanceIsNotWhatCounts)
{
    // P = (3,4) beside the chord (0,0)-(10,10): 0.7071 from it by the
    // perpendicular, 0.7086 from the chord point at P's distance from A.
    EXPECT_EQ(on(0, 0, 10, 10, 3, 4, 0.708), 0);
    EXPECT_EQ(on(0, 0, 10, 10, 3, 4, 0.709), 1);
}

TEST(MergeRun, GreedyChords)
{
    const struct {
        const char* name;
        int moved;
        double off, tol;
        std::vector<std::pair<int, int>> chords;
    } cases[] = {
        {"collinear", -1, 0, 0.1, {{0, 10}}},
        {"vertex 5 half off, T 0.1", 5, 0.5, 0.1, {{0, 4}, {4, 5}, {5, 6}, {6, 10}}},
        {"vertex 5 slightly off, within T", 5, 0.00001, 0.1, {{0, 10}}},
    };
    for (const auto& c : cases) {
        Drawing d;
        d.convtol = c.tol;
        vertices(d, 10, c.moved, c.off);
        mergerun(d, 0, 10, d.ptx, d.pty);
        std::vector<Seg> want;
        for (auto [a, b] : c.chords)
            want.push_back({d.ptx[a], d.pty[a], d.ptx[b], d.pty[b]});
        EXPECT_EQ(lines(d), want) << c.name;
        EXPECT_EQ(d.linecontour[0], 0) << c.name;
        EXPECT_EQ(d.elemorder[0], 0) << c.name;
    }
}

TEST(MergeRun, JunctionVertexIsKept)
{
    // The chord before the junction ends one vertex early and a single
    // segment reaches it.
    const struct {
        const char* name;
        double jx, jy;
        std::vector<std::pair<int, int>> chords;
    } cases[] = {
        {"on vertex 5", 5, 0, {{0, 4}, {4, 5}, {5, 10}}},
        {"0.049 beside vertex 5", 5.049, 0.049, {{0, 4}, {4, 5}, {5, 10}}},
        {"0.05 above vertex 5", 5, 0.05, {{0, 10}}},
        {"on the last vertex", 10, 0, {{0, 9}, {9, 10}}},
    };
    for (const auto& c : cases) {
        Drawing d;
        vertices(d, 10);
        addjunction(d, c.jx, c.jy);
        mergerun(d, 0, 10, d.ptx, d.pty);
        std::vector<Seg> want;
        for (auto [a, b] : c.chords) want.push_back({double(a), 0, double(b), 0});
        EXPECT_EQ(lines(d), want) << c.name;
    }
}

TEST(MergeRun, AppendsBehindTheStoredLinesAndNeverOverwrites)
{
    Drawing d;
    addline(d, 50, 50, 60, 60);
    vertices(d, 3);
    mergerun(d, 0, 3, d.ptx, d.pty);
    ASSERT_EQ(d.linecount, 2);
    EXPECT_EQ(d.linex1[0], 50);
    EXPECT_EQ(d.linex2[1], 3);
    EXPECT_EQ(d.elemorder[1], 1);

    Drawing full;
    full.linecount = maxlines;
    full.linex1[maxlines - 1] = 7;
    vertices(full, 2);
    mergerun(full, 0, 2, full.ptx, full.pty);
    EXPECT_EQ(full.linecount, maxlines);
    EXPECT_EQ(full.linex1[maxlines - 1], 7);
}

TEST(ReduceLines, TenCollinearLinesBecomeOne)
{
    Drawing d;
    d.convtol = 0.1;
    for (int i = 0; i < 10; ++i) addline(d, i, 0, i + 1, 0);
    reducelines(d);
    ASSERT_EQ(d.linecount, 1);
    EXPECT_EQ(lines(d), (std::vector<Seg>{{0, 0, 10, 0}}));
    EXPECT_EQ(d.linecontour[0], 0);
    EXPECT_EQ(d.elemorder[0], 0);
}

TEST(ReduceLines, UntouchedLinesFirstThenChords)
{
    // Line 0 stands alone between two arcs; lines 1..4 are a collinear run.
    Drawing d;
    addarc(d, 0, 1, 1, 270, 0);   // ends at (1,1)
    addline(d, 1, 1, 1, 2);       // 0: single line between the arcs
    addarc(d, 0, 2, 1, 0, 90);    // starts at (1,2)
    for (int i = 0; i < 4; ++i) addline(d, 10 + i, 5, 11 + i, 5);
    reducelines(d);
    EXPECT_EQ(lines(d), (std::vector<Seg>{{1, 1, 1, 2}, {10, 5, 14, 5}}));
    EXPECT_EQ(d.arccount, 2);
    // Order and numbers rebuilt by the chaining over the compacted store.
    std::vector<int32_t> order;
    for (int p = 0; p < d.linecount + d.arccount; ++p) order.push_back(d.elemorder[p]);
    EXPECT_EQ(order.size(), 4u);
    EXPECT_NE(d.linecontour[0], d.linecontour[1]);
    EXPECT_EQ(d.arccontour[0], d.linecontour[0]);
}

TEST(ReduceLines, ClosedContourIsOneRunEndingWhereItStarts)
{
    // A 2 x 2 square with a vertex in the middle of every side.
    Drawing d;
    const double px[] = {0, 1, 2, 2, 2, 1, 0, 0, 0};
    const double py[] = {0, 0, 0, 1, 2, 2, 2, 1, 0};
    for (int i = 0; i < 8; ++i) addline(d, px[i], py[i], px[i + 1], py[i + 1]);
    reducelines(d);
    EXPECT_EQ(lines(d), (std::vector<Seg>{{0, 0, 2, 0}, {2, 0, 2, 2}, {2, 2, 0, 2}, {0, 2, 0, 0}}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.linecontour[i], 0);
}

TEST(ReduceLines, DrawingWithoutRunsKeepsItsLines)
{
    Drawing d;
    addline(d, 0, 0, 1, 0);
    addline(d, 5, 5, 4, 4);
    addarc(d, 20, 20, 1, 0, 90);
    reducelines(d);
    EXPECT_EQ(lines(d), (std::vector<Seg>{{0, 0, 1, 0}, {5, 5, 4, 4}}));
    EXPECT_EQ(d.elemorder[2], arcref);
}

TEST(ReduceLines, CancelLeavesTheLinesAsTheyWere)
{
    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    for (int i = 0; i < 10; ++i) addline(d, i, 0, i + 1, 0);
    port.onevents = [&] { d.cancelflag = 1; };
    reducelines(d);
    EXPECT_EQ(d.linecount, 10);
    EXPECT_EQ(d.linex2[9], 10);
}

// Contour tracing for the conversion: junction pieces first, traces from the
// junction points and open ends, a new number at every junction point, the
// progress labels of the conversion dialog and the cancel at every step.
#include "convert/chain.h"

#include "fakeport.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace trellane;
using fixture::addarc;
using fixture::addline;

namespace {

void addjunction(Drawing& d, double x, double y)
{
    d.junctx[d.junctcount] = x;
    d.juncty[d.junctcount] = y;
    d.junctcount += 1;
}

}  // namespace

TEST(Tracing, EmptyDrawingChangesNothing)
{
    Drawing d;
    d.linecontour[0] = 4;
    d.elemorder[0] = 3;
    d.ptcount = 2;
    addjunction(d, 1, 1);
    sortcontours(d);
    EXPECT_EQ(d.linecontour[0], 4);
    EXPECT_EQ(d.elemorder[0], 3);
    EXPECT_EQ(d.ptcount, 2);
}

TEST(Tracing, ClosedSquareWithoutJunctionsIsOneContour)
{
    Drawing d;
    addline(d, 0, 0, 1, 0);
    addline(d, 1, 1, 1, 0);
    addline(d, 1, 1, 0, 1);
    addline(d, 0, 0, 0, 1);
    sortcontours(d);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(d.elemorder[p], p);
        EXPECT_EQ(d.linecontour[p], 0);
    }
    EXPECT_EQ(d.linex1[1], 1);
    EXPECT_EQ(d.liney1[1], 0);  // turned to run (1,0) -> (1,1)
    EXPECT_EQ(d.linex1[3], 0);
    EXPECT_EQ(d.liney1[3], 1);  // turned to run (0,1) -> (0,0)
}

// J-A, J-B and J-C meet at the junction point J. The trace from J takes J-A;
// the trace from B reaches J with its first element, which ends a piece there
// too, so B-J and J-C get numbers of their own and no run passes J.
TEST(Tracing, FirstElementEndingAtAJunctionEndsItsPiece)
{
    Drawing d;
    addline(d, 0, 0, 5, 0);   // J-A
    addline(d, 0, 0, -5, 0);  // J-B
    addline(d, 0, 0, 0, 5);   // J-C
    addjunction(d, 0, 0);
    sortcontours(d);
    EXPECT_EQ(d.elemorder[0], 0);
    EXPECT_EQ(d.elemorder[1], 1);
    EXPECT_EQ(d.elemorder[2], 2);
    EXPECT_EQ(d.linecontour[0], 0);
    EXPECT_EQ(d.linecontour[1], 1);
    EXPECT_EQ(d.linecontour[2], 2);
    EXPECT_EQ(d.linex1[1], -5) << "B-J runs from B to J";
    // The point list: J, then the open ends A, B, C, all used.
    ASSERT_EQ(d.ptcount, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.ptx[i], -1.111);
}

TEST(Tracing, ElementBetweenTwoJunctionsStandsFirstWithItsOwnNumber)
{
    const struct {
        const char* name;
        double off;      // distance of the line's far end from the second junction
        bool ownpiece;
    } cases[] = {
        {"on the junction", 0.0, true},
        {"just inside the 0.05 box", 0.049, true},
        {"on the box's bound", 0.05, false},
    };
    for (const auto& c : cases) {
        Drawing d;
        addline(d, 10, 0, 11, 0);       // 0: unrelated open line
        addline(d, 0, 0, 3 + c.off, 0);  // 1: between the junctions
        addjunction(d, 0, 0);
        addjunction(d, 3, 0);
        sortcontours(d);
        if (c.ownpiece) {
            EXPECT_EQ(d.elemorder[0], 1) << c.name;
            EXPECT_EQ(d.linecontour[1], 0) << c.name;
            EXPECT_EQ(d.linecontour[0], 1) << c.name;
        } else {
            EXPECT_EQ(d.elemorder[0], 1) << c.name << ": traced from the junction at (0,0)";
            EXPECT_EQ(d.linecontour[1], 0) << c.name;
            EXPECT_EQ(d.elemorder[1], 0) << c.name;
        }
    }
}

TEST(Tracing, ArcBetweenTwoJunctionsIsAPieceOfItsOwn)
{
    Drawing d;
    addline(d, 5, 5, 6, 5);
    addarc(d, 0, 0, 1, 0, 90);
    addjunction(d, 1, 0);
    addjunction(d, 0, 1);
    sortcontours(d);
    EXPECT_EQ(d.elemorder[0], arcref);
    EXPECT_EQ(d.arccontour[0], 0);
    EXPECT_EQ(d.linecontour[0], 1);
}

TEST(Tracing, NumberChangesWhereATraceReachesAJunction)
{
    // J-A, then B-B1-J and J-C: the trace from B reaches J with its second
    // line and goes on to J-C with a new number.
    Drawing d;
    addline(d, 0, 0, 5, 0);    // J-A
    addline(d, -5, 0, -2, 1);  // B-B1
    addline(d, -2, 1, 0, 0);   // B1-J
    addline(d, 0, 0, 0, 5);    // J-C
    addjunction(d, 0, 0);
    sortcontours(d);
    const int32_t numbers[] = {0, 1, 1, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.elemorder[i], i);
        EXPECT_EQ(d.linecontour[i], numbers[i]) << i;
    }
}

TEST(Tracing, BothSidesOfAJunctionOnAPolylineArePiecesOfTheirOwn)
{
    // A polyline 0-1-2-3-4 along x with a junction point at x = 2. The trace
    // from the junction takes line 1 (the first line with an end there) and
    // walks to x = 0; the trace from the open end at x = 4 stops at x = 2.
    Drawing d;
    for (int i = 0; i < 4; ++i) addline(d, i, 0, i + 1, 0);
    addjunction(d, 2, 0);
    sortcontours(d);
    const int32_t order[] = {1, 0, 3, 2};
    for (int p = 0; p < 4; ++p) EXPECT_EQ(d.elemorder[p], order[p]) << p;
    EXPECT_EQ(d.linecontour[1], 0);
    EXPECT_EQ(d.linecontour[0], 0);
    EXPECT_EQ(d.linecontour[3], 1);
    EXPECT_EQ(d.linecontour[2], 1);
    EXPECT_EQ(d.linex1[1], 2) << "line 1 runs away from the junction";
    EXPECT_EQ(d.linex1[3], 4) << "line 3 runs from the open end";
}

TEST(Tracing, LoopThroughAJunctionIsNotFoundClosed)
{
    // A triangle whose corner (0,0) is a junction point: the trace starts at
    // it, goes round and stops where nothing is left, as one piece.
    Drawing d;
    addline(d, 0, 0, 4, 0);
    addline(d, 4, 0, 2, 3);
    addline(d, 2, 3, 0, 0);
    addjunction(d, 0, 0);
    sortcontours(d);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d.elemorder[i], i);
        EXPECT_EQ(d.linecontour[i], 0);
    }
}

TEST(Tracing, ProgressLabelsEvery200Steps)
{
    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    d.progressform = formconvert;
    for (int i = 0; i < 450; ++i) addline(d, i, 0, i + 1, 0);
    sortcontours(d);
    EXPECT_EQ(port.textsof(formconvert, "Label3").front(), "Bitte warten..");
    std::vector<std::string> sorting;
    for (const auto& t : port.textsof(formconvert, "Label4"))
        if (t.find("Sortiere") != std::string::npos) sorting.push_back(t);
    const std::vector<std::string> want = {">Sortiere< Elemente:", "<Sortiere> Elemente:",
                                           ">Sortiere< Elemente:"};
    EXPECT_EQ(sorting, want);
    // Label5 counts the elements placed; the open-end search writes its own
    // counters there before the trace.
    const auto counts = port.textsof(formconvert, "Label5");
    ASSERT_GE(counts.size(), 3u);
    const std::vector<std::string> tail(counts.end() - 3, counts.end());
    const std::vector<std::string> placed = {" 1", " 201", " 401"};
    EXPECT_EQ(tail, placed);
}

TEST(Tracing, NoProgressForOtherForms)
{
    Drawing d;
    fixture::RecordingPort port;
    d.ui = &port;
    d.progressform = formsmooth;
    for (int i = 0; i < 250; ++i) addline(d, i, 0, i + 1, 0);
    sortcontours(d);
    EXPECT_TRUE(port.textsof(formconvert, "Label4").empty());
    EXPECT_TRUE(port.textsof(formconvert, "Label3").empty());
}

TEST(Tracing, CancelStopsAtTheNextStep)
{
    const struct {
        const char* name;
        int cancelatevent;  // 1-based count of doevents calls
        int32_t placedmax;
    } cases[] = {
        // Events run inside the open-end search; its cancel is left to the
        // first trace step, which places nothing more.
        {"during the open-end search", 1, 1},
        // The first progress point of the trace (step 0) lets events run.
        {"at the first progress point", -1, 1},
    };
    for (const auto& c : cases) {
        Drawing d;
        fixture::RecordingPort port;
        d.ui = &port;
        d.progressform = formconvert;
        for (int i = 0; i < 300; ++i) addline(d, i, 0, i + 1, 0);
        int events = 0;
        port.onevents = [&] {
            ++events;
            const bool tracing = !port.textsof(formconvert, "Label4").empty() &&
                                 port.textsof(formconvert, "Label4").back().find("Sortiere") !=
                                     std::string::npos;
            if ((c.cancelatevent > 0 && events == c.cancelatevent) ||
                (c.cancelatevent < 0 && tracing))
                d.cancelflag = 1;
        };
        sortcontours(d);
        int32_t placed = 0;
        for (int i = 0; i < d.linecount; ++i) placed += d.linecontour[i] >= 0 ? 1 : 0;
        EXPECT_LE(placed, c.placedmax) << c.name;
        EXPECT_GE(placed, 1) << c.name;
        EXPECT_EQ(d.cancelflag, 1) << c.name;
    }
}

TEST(Tracing, StepCapLeavesACompleteOrder)
{
    Drawing d;
    for (int i = 0; i < 6; ++i) addline(d, i, 0, i + 1, 0);
    addarc(d, 20, 0, 1, 0, 90);
    walkcontours(d, true, 3);
    std::vector<int32_t> order;
    for (int p = 0; p < 7; ++p) order.push_back(d.elemorder[p]);
    const std::vector<int32_t> want = {0, 1, 2, 3, 4, 5, arcref};
    EXPECT_EQ(order, want);
    EXPECT_EQ(d.linecontour[3], 0);
    EXPECT_EQ(d.linecontour[4], 1);
    EXPECT_EQ(d.linecontour[5], 2);
    EXPECT_EQ(d.arccontour[0], 3);
}

// The canvas repaint: colours and positions of lines, arcs, markers and the
// overlay, the arc polyline's step rule, culling, clipping and the view limits.
#include "window/render.h"

#include "testutil.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

using namespace trellane;
using trellane::fixture::addarc;
using trellane::fixture::addline;

namespace {

struct Seg {
    double x1, y1, x2, y2;
    int rgb;
};

// Records every stroke.
class RecordingSink : public Sink {
public:
    int clears = 0;
    std::vector<Seg> lines, boxes;
    void clear() override { ++clears; }
    void line(double x1, double y1, double x2, double y2, int rgb) override { lines.push_back({x1, y1, x2, y2, rgb}); }
    void box(double x1, double y1, double x2, double y2, int rgb) override { boxes.push_back({x1, y1, x2, y2, rgb}); }
};

// A view in which world and canvas units agree (y turned over).
void canvasview(Drawing& d)
{
    // World x equals canvas x and canvas y is 480 minus world y, so world (100, 100) lies at
    // canvas (100, 380).
    d.viewxmin = 0;
    d.viewxmax = 640;
    d.viewymin = 0;
    d.viewymax = 480;
}

int rgbat(const QImage& img, int x, int y)
{
    return static_cast<int>(img.pixel(x, y) & 0xFFFFFF);
}

// True when a pixel of the colour lies within one pixel of (x, y).
bool near(const QImage& img, int x, int y, int rgb)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (rgbat(img, x + dx, y + dy) == rgb) return true;
    return false;
}

QImage render(Drawing& d, bool overlay, QColor start = Qt::gray)
{
    QImage img(641, 481, QImage::Format_RGB32);
    // Grey is neither the white of a clear nor a drawing colour, so an untouched canvas can be
    // told from a cleared one.
    img.fill(start);
    QPainter p(&img);
    PainterSink sink(p, img.width(), img.height());
    paint(d, sink, overlay);
    p.end();
    return img;
}

}  // namespace

TEST(Render, FixtureDrawingShowsLineArcMarkerAndOverlay)
{
    fixture::TempDir dir;
    Drawing d;
    d.installdir = dir.folder();
    canvasview(d);
    addline(d, 100, 240, 300, 240);       // canvas y 240
    addarc(d, 450, 240, 60, 0, 180);      // upper half: top at canvas (450, 180)
    d.markmode = 2;
    d.ptx[0] = 100;
    d.pty[0] = 100;                       // box around canvas (100, 380)
    d.ptcount = 1;
    // The loader's file in its own coordinates; the origin moves it to world y 20.
    d.originx = -5;
    // The origin is subtracted from the overlay's coordinates: y 10 becomes 10 + 10 = 20 and so
    // canvas 460, and x 45 to 545 becomes 50 to 550, with the tested pixel at x 300 in between.
    d.originy = -10;
    dir.write("work/tempd.dat", "1\r\n 0\r\n 0\r\n 45\r\n 10\r\n 545\r\n 10\r\ne\r\n");

    const QImage img = render(d, true);
    EXPECT_EQ(rgbat(img, 200, 240), 0x000000) << "black line";
    EXPECT_TRUE(near(img, 450, 180, 0xFF0000)) << "red arc top";
    EXPECT_TRUE(near(img, 390, 240, 0xFF0000)) << "red arc left end";
    EXPECT_FALSE(near(img, 450, 300, 0xFF0000)) << "the lower half is not drawn";
    // The box reaches 3 units to each side of its point, so its edges lie at 97 and 103 across and
    // at 377 above.
    EXPECT_EQ(rgbat(img, 97, 380), 0x0000FF) << "blue box, left edge";
    EXPECT_EQ(rgbat(img, 103, 377), 0x0000FF) << "blue box, right edge";
    EXPECT_EQ(rgbat(img, 100, 380), 0xFFFFFF) << "the box is not filled";
    EXPECT_EQ(rgbat(img, 300, 460), 0x008000) << "green overlay at world y 20";
    EXPECT_EQ(rgbat(img, 20, 20), 0xFFFFFF) << "cleared to white";

    const QImage plain = render(d, false);
    EXPECT_EQ(rgbat(plain, 300, 460), 0xFFFFFF) << "no overlay while the box is not ticked";
}

TEST(Render, ElementsLieOverTheOverlay)
{
    fixture::TempDir dir;
    Drawing d;
    d.installdir = dir.folder();
    canvasview(d);
    addline(d, 0, 240, 640, 240);
    // The overlay line covers the same pixels as the stored line, so black at the middle proves
    // that the elements are painted after it.
    dir.write("work/tempd.dat", "1\r\n 0\r\n 0\r\n 0\r\n 240\r\n 640\r\n 240\r\ne\r\n");
    EXPECT_EQ(rgbat(render(d, true), 320, 240), 0x000000);
}

TEST(Render, NothingToDrawLeavesTheCanvas)
{
    struct Case {
        const char* name;
        double width;  // view width; 0 = an empty store
        bool drawn;
    };
    // Both limits of the view width belong to the allowed range. The empty store has a good width
    // of 640, so only the lack of elements can stop that repaint.
    const Case cases[] = {
        {"empty store", 0, false},      {"width just under 0.01", 0.0099, false},
        {"width 0.01", 0.01, true},     {"width 200000", 200000, true},
        {"width just over 200000", 200000.5, false},
    };
    for (const auto& c : cases) {
        Drawing d;
        if (c.width > 0) addline(d, 0, 0, 1, 1);
        d.viewxmin = 0;
        d.viewxmax = c.width > 0 ? c.width : 640;
        d.viewymin = 0;
        d.viewymax = 1;
        RecordingSink s;
        paint(d, s, false);
        EXPECT_EQ(s.clears, c.drawn ? 1 : 0) << c.name;
        if (!c.drawn) {
            const QImage img = render(d, false, Qt::gray);
            EXPECT_EQ(rgbat(img, 5, 5), QColor(Qt::gray).rgb() & 0xFFFFFF) << c.name;
        }
    }
}

TEST(Render, ArcStepRule)
{
    struct Case {
        const char* name;
        double a, b;  // radians
        int lo, hi;   // segment count
    };
    // The sweep picks the step: up to 1.5 radians it is divided into about 33 parts, above that
    // into about 100. Equal angles mean a full circle, not an empty arc, while a difference of
    // 1e-9 is a real, tiny sweep. The upper bounds leave room for one more segment.
    const Case cases[] = {
        {"sweep 1.5: about 33", 0.2, 1.7, 33, 34},
        {"sweep 1.51: about 100", 0.2, 1.71, 100, 101},
        {"full circle: about 100", 1.0, 1.0, 100, 101},
        {"tiny sweep: still about 33", 0.5, 0.5 + 1e-9, 33, 34},
    };
    for (const auto& c : cases) {
        RecordingSink s;
        kreis(s, 320, 240, 100, c.a, c.b, colourarc);
        EXPECT_GE(static_cast<int>(s.lines.size()), c.lo) << c.name;
        EXPECT_LE(static_cast<int>(s.lines.size()), c.hi) << c.name;
        for (const auto& l : s.lines) EXPECT_EQ(l.rgb, colourarc);
    }
}

TEST(Render, FullCircleClosesOnItsStart)
{
    RecordingSink s;
    kreis(s, 320, 240, 100, 0.3, 0.3, colourarc);
    ASSERT_FALSE(s.lines.empty());
    EXPECT_NEAR(s.lines.front().x1, s.lines.back().x2, 1e-9);
    EXPECT_NEAR(s.lines.front().y1, s.lines.back().y2, 1e-9);
    // It passes the point opposite its start.
    bool opposite = false;
    // An arc of no length would also end on its start, so a vertex is looked for half a turn away.
    // With about 100 segments on radius 100 the vertices are some 6.28 apart, so one lies within
    // about 3.2 of that point and 4 is enough.
    for (const auto& l : s.lines) {
        const double px = 320 + 100 * std::cos(0.3 + 3.14159265358979);
        const double py = 240 - 100 * std::sin(0.3 + 3.14159265358979);
        if (std::hypot(l.x1 - px, l.y1 - py) < 4) opposite = true;
    }
    EXPECT_TRUE(opposite);
}

TEST(Render, WrappedArcWithShortFirstPartDrawsItAsOneSegment)
{
    const double twopi = 6.28318530717959;
    RecordingSink s;
    // The arc crosses angle 0 and is drawn in two parts. The first sweeps just 0.001 radians and
    // must become one segment ending at (420, 240), where the second begins; a gap or an overlap
    // would show there.
    kreis(s, 320, 240, 100, twopi - 0.001, 1.0, colourarc);
    ASSERT_GE(s.lines.size(), 2u);
    const Seg& first = s.lines.front();
    EXPECT_NEAR(first.x1, 320 + 100 * std::cos(twopi - 0.001), 1e-9);
    EXPECT_NEAR(first.y1, 240 - 100 * std::sin(twopi - 0.001), 1e-9);
    EXPECT_NEAR(first.x2, 420, 1e-9);
    EXPECT_NEAR(first.y2, 240, 1e-9);
    // The second part runs from angle 0 and closes at b.
    EXPECT_NEAR(s.lines[1].x1, 420, 1e-9);
    EXPECT_NEAR(s.lines.back().x2, 320 + 100 * std::cos(1.0), 1e-9);
}

TEST(Render, NearZeroSweepEnds)
{
    // A step too small to move the angle must not hold the repaint forever.
    RecordingSink s;
    // The sweep is a single step of the number format near 1, about 2.2e-16. A fraction of it
    // added to the angle rounds back to the same angle, so a loop that waits for the angle to
    // reach its end would not finish.
    kreis(s, 320, 240, 100, 1.0, std::nextafter(1.0, 2.0), colourarc);
    EXPECT_LE(s.lines.size(), 3u);
    RecordingSink big;
    // Near 1e17 neighbouring doubles are 16 apart. A hundredth of the sweep 64 is 0.64, which is
    // lost in the addition in the same way.
    kreis(big, 320, 240, 100, 1e17, 1e17 + 64, colourarc);
    EXPECT_LE(big.lines.size(), 200u);
}

TEST(Render, StoredAnglesAboveFullTurnFoldOncePerRepaint)
{
    Drawing d;
    canvasview(d);
    // One full turn is taken off a stored angle above 360 at each repaint, and the result is
    // written back: 730 becomes 370, then 10, while 370 becomes 10 and stays there.
    addarc(d, 100, 100, 10, 370, 730);
    RecordingSink s;
    paint(d, s, false);
    EXPECT_DOUBLE_EQ(d.arca1[0], 10);
    EXPECT_DOUBLE_EQ(d.arca2[0], 370);
    paint(d, s, false);
    EXPECT_DOUBLE_EQ(d.arca2[0], 10);
    EXPECT_DOUBLE_EQ(d.arca1[0], 10);
}

TEST(Render, ArcsOutsideTheViewAreCulledByTheirBox)
{
    struct Case {
        const char* name;
        double cx, cy;
        bool drawn;
    };
    // View 0..640 x 0..480, radius 10.
    const Case cases[] = {
        {"box touches the left edge", -10, 240, true},
        {"box just left of the view", -10.001, 240, false},
        {"box touches the top", 320, 490, true},
        {"box just above", 320, 490.001, false},
        {"box just right", 650.001, 240, false},
        {"box just below", 320, -10.001, false},
    };
    for (const auto& c : cases) {
        Drawing d;
        canvasview(d);
        // Equal angles give a full circle, so the arc fills its box. Centre x -10 with radius 10
        // reaches exactly 0 and is kept; -10.001 reaches -0.001 and is dropped.
        addarc(d, c.cx, c.cy, 10, 0, 0);
        RecordingSink s;
        paint(d, s, false);
        EXPECT_EQ(!s.lines.empty(), c.drawn) << c.name;
    }
}

TEST(Render, SegmentsAreClippedToTheCanvas)
{
    Drawing d;
    canvasview(d);
    addline(d, -100, 240, 740, 240);  // across the whole canvas
    addline(d, 700, 0, 800, 480);     // wholly right of it
    RecordingSink s;
    paint(d, s, false);
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_DOUBLE_EQ(s.lines[0].x1, 0);
    EXPECT_DOUBLE_EQ(s.lines[0].x2, 640);
}

TEST(Render, MarkerBoxesAtTheCanvasEdge)
{
    struct Case {
        const char* name;
        double x, y;
        bool drawn;
    };
    // The point decides, not its box: at x 640 the box runs from 637 to 643 and is recorded in
    // full width. The last two have world y 0 and -0.5, which are canvas y 480 and 480.5.
    const Case cases[] = {
        {"x 640", 640, 240, true},   {"x 640.5", 640.5, 240, false},
        {"x 0", 0, 240, true},       {"x -0.5", -0.5, 240, false},
        {"canvas y 480", 320, 0, true}, {"canvas y 480.5", 320, -0.5, false},
    };
    for (const auto& c : cases) {
        Drawing d;
        canvasview(d);
        // Without an element the repaint would stop before the markers.
        addline(d, 1, 1, 2, 2);
        d.markmode = 2;
        d.ptx[0] = c.x;
        d.pty[0] = c.y;
        d.ptcount = 1;
        RecordingSink s;
        paint(d, s, false);
        ASSERT_EQ(s.boxes.size(), c.drawn ? 1u : 0u) << c.name;
        if (c.drawn) {
            EXPECT_DOUBLE_EQ(s.boxes[0].x2 - s.boxes[0].x1, 6) << c.name;
            EXPECT_EQ(s.boxes[0].rgb, colourmarker);
        }
    }
}

TEST(Render, EndPointMarkersForLinesThenArcs)
{
    Drawing d;
    canvasview(d);
    addline(d, 10, 10, 20, 10);
    addarc(d, 100, 100, 10, 0, 90);
    d.markmode = 1;
    RecordingSink s;
    paint(d, s, false);
    // The two ends of the line come before the two of the arc. Adding 3 to a box's left or upper
    // edge gives back its centre.
    ASSERT_EQ(s.boxes.size(), 4u);
    EXPECT_NEAR(s.boxes[0].x1 + 3, 10, 1e-9);
    EXPECT_NEAR(s.boxes[1].x1 + 3, 20, 1e-9);
    EXPECT_NEAR(s.boxes[2].x1 + 3, 110, 1e-9);                  // start at 0 degrees
    EXPECT_NEAR(s.boxes[3].y1 + 3, 480 - 110, 1e-9);            // end at 90 degrees
}

TEST(Render, OverlayCutShortShowsWhatWasRead)
{
    fixture::TempDir dir;
    Drawing d;
    d.installdir = dir.folder();
    canvasview(d);
    addline(d, 0, 0, 1, 1);
    // Two lines, then an arc broken off inside its record, no end line.
    dir.write("work/tempd.dat",
              "1\r\n 0\r\n 0\r\n 10\r\n 100\r\n 50\r\n 100\r\n"
              "1\r\n 0\r\n 0\r\n 10\r\n 200\r\n 50\r\n 200\r\n"
              "2\r\n 0\r\n 0\r\n 300\r\n");
    RecordingSink s;
    paint(d, s, true);
    int green = 0;
    // The stored line has another colour and so is not counted; the arc whose record breaks off
    // adds no stroke.
    for (const auto& l : s.lines) green += l.rgb == colouroverlay;
    EXPECT_EQ(green, 2);
    // A missing file draws no overlay and the elements all the same.
    std::filesystem::remove(dir.file("work/tempd.dat"));
    RecordingSink t;
    paint(d, t, true);
    ASSERT_EQ(t.lines.size(), 1u);
    EXPECT_EQ(t.lines[0].rgb, colourline);
}

TEST(Render, OverlayArcsFoldTheirAngles)
{
    fixture::TempDir dir;
    Drawing d;
    d.installdir = dir.folder();
    canvasview(d);
    addline(d, 0, 0, 1, 1);
    // -270 .. 450 is the quarter 90 .. 90 + ... folded: 90 to 90 is a full circle.
    dir.write("work/tempd.dat", "2\r\n 0\r\n 0\r\n 320\r\n 240\r\n 50\r\n-270\r\n 450\r\ne\r\n");
    RecordingSink s;
    paint(d, s, true);
    int green = 0;
    for (const auto& l : s.lines) green += l.rgb == colouroverlay;
    // About 100 segments are the mark of a full circle with the fine step; the circle lies inside
    // the canvas, so clipping takes none away.
    EXPECT_GE(green, 100);
}

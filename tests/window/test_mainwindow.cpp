// The main window: layout, start-up, zoom, pointer read-out, wheel routing,
// exit and close, profiles, undo, help, the yes/no dialog and the lock.
#include "winfixture.h"
#include "window/canvas.h"
#include "window/form100.h"
#include "window/icons.h"
#include "geolib/geokern.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace trellane;
using trellane::fixture::addarc;
using trellane::fixture::addline;
using trellane::fixture::WindowRig;

namespace {

// Finds a control by its Qt object name, so every name string in these tests must match one set by
// the window. The result is null when no child of type T has that name; ask for QMenu or
// QPushButton where the test needs members that QWidget lacks.
template <typename T = QWidget>
T* child(MainWindow& w, const char* name)
{
    return w.findChild<T*>(name);
}

// Reads a text back through the window's port rather than from the widget itself. The port gives
// an empty string for an unknown name too, so an expected "" says something only if the name is
// spelled right.
std::string labeltext(MainWindow& w, const char* name)
{
    return w.port.text(formmain, name);
}

// The order is both x limits, then both y limits, unlike getextents(), which takes x0, y0, x1, y1.
// The fields are written directly, so nothing is repainted.
void setview(Drawing& d, double x0, double x1, double y0, double y1)
{
    d.viewxmin = x0;
    d.viewxmax = x1;
    d.viewymin = y0;
    d.viewymax = y1;
}

// A wheel notch at a point of a widget. Qt hands a wheel event that a
// widget ignores on to its parents only when it came from the window system,
// so the walk up to the window is done here the same way.
void wheel(QWidget* target, QPoint local, int delta)
{
    // The global point stays fixed during the walk. Each widget on the way up gets the same point
    // mapped to its own coordinates, as with a real wheel turn.
    const QPointF g = target->mapToGlobal(QPointF(local));
    for (QWidget* w = target; w; w = w->parentWidget()) {
        // A fresh event is built for each widget, so an accepted or ignored mark left by one
        // receiver can't reach the next. The turn goes in as the vertical angle delta, where 120
        // is one notch.
        QWheelEvent e(w->mapFromGlobal(g), g, QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        const bool handled = QApplication::sendEvent(w, &e);
        // The walk ends at the first widget that takes the event, or at the top-level window after
        // that has had its turn.
        if ((handled && e.isAccepted()) || w->isWindow()) break;
    }
}

}  // namespace

TEST(MainWindow, LayoutHasTheNamedControls)
{
    WindowRig rig;
    MainWindow& w = rig.w;
    EXPECT_EQ(w.windowTitle().toStdString(), "Trellane");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.font().bold());
    EXPECT_DOUBLE_EQ(w.font().pointSizeF(), 8.25);
    for (const char* name : {"Bild1", "Frame1", "Frame2", "Frame3", "Frame10", "Frame11", "elements",
                             "wert1", "wert2", "Text2", "Text3", "Label20", "Label2", "Label3", "xwerta",
                             "ywerta", "Command1", "Command2", "Command3", "Command4", "Command5",
                             "Command8", "Command9", "undo", "Picture1", "Picture2", "Picture3",
                             "Picture4", "Picture8", "Picture9", "Picture10", "Picture11", "Picture13",
                             "Picture15", "Picture17", "Picture18", "Picture19", "Check8"}) {
        EXPECT_NE(child(w, name), nullptr) << name;
    }
    EXPECT_EQ(child(w, "Bild1")->size(), QSize(twips(11985), twips(8985)));
    EXPECT_EQ(child(w, "Frame2")->geometry(), QRect(twips(12090), 0, twips(2355), twips(9885)));
    EXPECT_EQ(child(w, "Frame1")->geometry(), QRect(twips(30), twips(9000), twips(10125), twips(885)));
    EXPECT_EQ(child(w, "Frame3")->geometry(), QRect(twips(10230), twips(9000), twips(1755), twips(885)));
    EXPECT_FALSE(child(w, "undo")->isEnabled());
    // isVisibleTo() tells whether the box would show if the window did. The window is not shown in
    // this test, so plain isVisible() would be false for every control.
    EXPECT_FALSE(child(w, "Picture10")->isVisibleTo(&w));
    EXPECT_EQ(child(w, "Picture18")->toolTip().toStdString(), "Linienlänge oder Bogenumfang < 0.1 mm");
    EXPECT_EQ(child(w, "Picture13")->toolTip().toStdString(), "Richtungsänderungen größer als 0.1 Grad");
    EXPECT_EQ(child<QPushButton>(w, "Command8")->text().toStdString(), "Konvertierung: Linien zu Bögen");

    // The entries are joined into one string, so a single comparison checks wording, number and
    // order together.
    QStringList menus;
    for (QAction* a : w.menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus.join('|').toStdString(), "Datei|Analyse|Hilfe|Demo-DXF|Demo-Clip");
    QStringList file;
    for (QAction* a : child<QMenu>(w, "dateien")->actions()) file << a->text();
    EXPECT_EQ(file.join('|').toStdString(), "Öffnen|Speichern|Drucken|Exit|........|DXF neu laden");
    EXPECT_FALSE(w.findChild<QAction*>("reload")->isEnabled());
    QStringList demos;
    for (QAction* a : child<QMenu>(w, "demos")->actions()) demos << a->text();
    EXPECT_EQ(demos.join('|').toStdString(), "Dragon|Rhino|Woman|Arcs|Deer|Curve|Double");
}

TEST(MainWindow, PlainStartShowsTheHintAndReadsSettings)
{
    WindowRig rig;
    // The settings file has eleven lines ending in CR LF. The ninth is the conversion tolerance,
    // here .05, which the check on convtol below reads back.
    rig.dir.write("work/ground.pro", "1\r\n0\r\n0\r\n0\r\n0\r\n.2\r\n.2\r\n.3\r\n.05\r\n3000\r\n4500\r\n");
    rig.w.activate();
    EXPECT_EQ(labeltext(rig.w, "Label20"),
              "-> DXF in Bearbeitungsgröße öffnen ! Das Installationsverzeichnis enthält einige "
              "Demo-DXF–Dateien. -> " + rig.dir.folder() + "examples/");
    EXPECT_DOUBLE_EQ(rig.w.d.convtol, 0.05);
    EXPECT_EQ(rig.w.d.showoverlay, 1);
    EXPECT_FALSE(rig.w.overlayticked()) << "the box follows the setting only after a load";
    EXPECT_EQ(labeltext(rig.w, "Text2"), " 0");
    EXPECT_EQ(labeltext(rig.w, "Text3"), " 0");
    EXPECT_EQ(rig.w.d.roundguard, 1);
    EXPECT_EQ(rig.w.windowTitle().toStdString(), "Trellane");
    EXPECT_TRUE(rig.w.port.shown.empty());
}

// The radius and length limits are put back at each activation, so values changed in between do
// not last. The view is set up at the first activation, which is why the test activates once
// before it changes anything.
TEST(MainWindow, LimitsAreSetOnEveryActivation)
{
    WindowRig rig;
    rig.w.activate();
    rig.w.d.maxradius = 5;
    rig.w.d.minradius = 1;
    rig.w.d.minlength = 2;
    rig.w.d.viewxmax = 77;
    rig.w.activate();
    EXPECT_DOUBLE_EQ(rig.w.d.maxradius, 10000);
    EXPECT_DOUBLE_EQ(rig.w.d.minradius, 0.15);
    EXPECT_DOUBLE_EQ(rig.w.d.minlength, 0.1);
    EXPECT_DOUBLE_EQ(rig.w.d.viewxmax, 77) << "the view is reset only at the first activation";
}

TEST(MainWindow, StartByTheLoaderWithoutHandOff)
{
    // A command line argument marks a start by the loader. No par.dat is written here, so there is
    // no drawing path, and the one line element in work/tempd.dat must stay unread: linecount
    // would be 1 otherwise.
    WindowRig rig(QStringList{"x"});
    rig.dir.write("work/ground.pro", "0\r\n0\r\n0\r\n0\r\n0\r\n.1\r\n.1\r\n.15\r\n.1\r\n1500\r\n3000\r\n");
    rig.dir.write("work/tempd.dat", "1\r\n 0\r\n 0\r\n 0\r\n 0\r\n 10\r\n 10\r\ne\r\n");
    rig.w.activate();
    EXPECT_EQ(rig.w.windowTitle().toStdString(), "Trellane");
    EXPECT_EQ(rig.w.d.fromloader, 1);
    EXPECT_EQ(rig.w.d.linecount, 0) << "no drawing without a path";
    EXPECT_TRUE(rig.w.port.shown.empty());
    // The last settings line is the left edge and the one before it the top, both in fifteenths of
    // a pixel: 3000 / 15 = 200 across and 1500 / 15 = 100 down.
    EXPECT_EQ(rig.w.pos(), QPoint(3000 / 15, 1500 / 15)) << "moved to the stored place";
    EXPECT_FALSE(rig.w.findChild<QAction*>("reload")->isEnabled());
}

TEST(MainWindow, StartByTheLoaderShowsTheDrawingFitted)
{
    WindowRig rig(QStringList{"trl"});
    // This is the hand-off that the test above lacks. With it the path appears in the title and
    // work/tempd.dat is loaded.
    rig.dir.write("par.dat", "/home/u/plans/house.dxf\r\n 30\r\n/home/u/plans/house.dxf\r\n");
    rig.dir.write("work/ground.pro", "1\r\n0\r\n0\r\n0\r\n0\r\n.1\r\n.1\r\n.15\r\n.1\r\n1500\r\n3000\r\n");
    // Two lines and an arc, closed by "e". The lines span x 10 to 110 and y 20 to 70.255, and the
    // arc stays inside that, so the size boxes must show 100 and 50.255 rounded to 50.26.
    rig.dir.write("work/tempd.dat",
                  "1\r\n 0\r\n 0\r\n 10\r\n 20\r\n 110\r\n 20\r\n"
                  "1\r\n 0\r\n 0\r\n 110\r\n 20\r\n 110\r\n 70.255\r\n"
                  "2\r\n 0\r\n 0\r\n 60\r\n 45\r\n 25\r\n 90\r\n 270\r\ne\r\n");
    rig.w.activate();
    MainWindow& w = rig.w;
    EXPECT_EQ(w.windowTitle().toStdString(), "Trellane: /home/u/plans/house.dxf");
    EXPECT_EQ(w.d.linecount, 2);
    EXPECT_EQ(w.d.arccount, 1);
    EXPECT_EQ(labeltext(w, "wert1"), " 2");
    EXPECT_EQ(labeltext(w, "wert2"), " 1");
    EXPECT_EQ(labeltext(w, "Text2"), " 100");
    EXPECT_EQ(labeltext(w, "Text3"), " 50.26") << "two decimals, halves to even";
    // The origin is the lower left corner of the drawing as it stood in the file. The loaded
    // elements are shifted by it, so the bottom line at y = 20 lies at y = 0 afterwards.
    EXPECT_DOUBLE_EQ(w.d.originx, 10);
    EXPECT_DOUBLE_EQ(w.d.originy, 20);
    EXPECT_TRUE(w.overlayticked());
    EXPECT_TRUE(w.findChild<QAction*>("reload")->isEnabled());
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The fitted view must equal what getextents() reports for the same store, so the test holds
    // whatever margin that function adds.
    getextents(w.d, x0, y0, x1, y1, 0);
    EXPECT_DOUBLE_EQ(w.d.viewxmin, x0);
    EXPECT_DOUBLE_EQ(w.d.viewymax, y1);

    // The canvas shows it: black on the bottom line, away from the arc.
    const QImage pic = w.canvas()->picture();
    double sx = 0, sy = 0;
    // World point (80, 0) lies on the shifted bottom line, which runs from x 0 to 100. The arc's
    // centre is at x = 50 after the shift and its radius is 25, so it reaches no further than 75.
    ersatz2(sx, sy, 80, 0, w.d.viewxmin, w.d.viewxmax, w.d.viewymin, w.d.viewymax);
    // Three scales are in play: the canvas's logical units, widget pixels, and the pixels of the
    // picture, which differ from widget pixels on a scaled display.
    const QPointF p = w.canvas()->widgetpos(sx, sy) * pic.devicePixelRatio();
    bool black = false;
    // The rows just above and below are tried as well, since rounding may put the line one pixel
    // off.
    for (int dy = -1; dy <= 1; ++dy)
        black = black || (pic.pixel(static_cast<int>(p.x()), static_cast<int>(p.y()) + dy) & 0xFFFFFF) == 0;
    EXPECT_TRUE(black) << p.x() << "," << p.y() << " " << pic.width() << "x" << pic.height();

    // A picture of the window for review (not compared).
    w.grab().save(QString(TRELLANE_BINARY_DIR) + "/window-screenshot.png");
}

// Each limit is tested on both sides: a width that is just allowed and one just refused, which
// must leave the view as it was. Either way the command repaints once.
TEST(MainWindow, ZoomTable)
{
    struct Case {
        const char* name;
        // A member pointer lets one loop run both the icon commands and the click zooms, which all
        // take no arguments.
        void (MainWindow::*command)();
        double width;         // view width before (height 3/4 of it)
        double expectwidth;   // view width after
    };
    // Zooming in halves the width and tests half of the new one: 0.6 gives 0.3, whose half is 0.15
    // and allowed, while 0.59 gives 0.1475 and is refused. The icon's zoom out doubles and tests
    // half of the old width. The click's zoom out multiplies by 2.2 and tests the result, so 27273
    // would become 60000.6 and is refused.
    const Case cases[] = {
        {"zoom in, half width 0.15", &MainWindow::Picture17_Click, 0.6, 0.3},
        {"zoom in, half width under 0.15", &MainWindow::Picture17_Click, 0.59, 0.59},
        {"zoom out, half 60000", &MainWindow::Picture11_Click, 120000, 240000},
        {"zoom out, half over 60000", &MainWindow::Picture11_Click, 120000.5, 120000.5},
        {"click in, half width 0.2", &MainWindow::getzoom, 0.8, 0.4},
        {"click in, half width 0.19", &MainWindow::getzoom, 0.76, 0.76},
        {"click out, new width 60000", &MainWindow::getzoom2, 60000 / 2.2, 60000},
        {"click out, new width over 60000", &MainWindow::getzoom2, 27273, 27273},
    };
    for (const auto& c : cases) {
        WindowRig rig;
        Drawing& d = rig.w.d;
        addline(d, 0, 0, 1, 1);
        // The height is three quarters of the width, like the 640 by 480 canvas, so both axes have
        // the same scale.
        setview(d, 0, c.width, 0, c.width * 0.75);
        d.mousex = 320;  // the canvas centre, so click zooms keep the centre too
        d.mousey = 240;
        int paints = 0;
        // The painter is replaced by a counter, so repaints can be counted without drawing.
        rig.w.port.painter = [&] { ++paints; };
        (rig.w.*c.command)();
        // The tolerance grows with the expected width, because the cases run from 0.3 to 240000
        // and no fixed tolerance would suit both ends.
        EXPECT_NEAR(d.viewxmax - d.viewxmin, c.expectwidth, c.expectwidth * 1e-9) << c.name;
        EXPECT_NEAR((d.viewxmax + d.viewxmin) / 2, c.width / 2, 1e-6) << c.name;
        EXPECT_NEAR(d.viewymax - d.viewymin, c.expectwidth * 0.75, c.expectwidth * 1e-9) << c.name;
        EXPECT_EQ(paints, 1) << c.name << ": repainted, refused or not";
    }
}

TEST(MainWindow, ClickZoomsAboutThePointer)
{
    WindowRig rig;
    Drawing& d = rig.w.d;
    setview(d, 0, 640, 0, 480);
    rig.w.Bild1_MouseDown(1, 160, 120);
    EXPECT_DOUBLE_EQ(d.viewxmax, 640) << "an empty store ignores clicks";
    addline(d, 0, 0, 10, 10);
    // Canvas y runs downwards and world y upwards, so the click at (160, 120) is world (160, 360).
    // Halving the view about that point gives x 0 to 320 and y 240 to 480.
    rig.w.Bild1_MouseDown(1, 160, 120);
    EXPECT_DOUBLE_EQ(d.viewxmin, 0);
    EXPECT_DOUBLE_EQ(d.viewxmax, 320);
    EXPECT_DOUBLE_EQ(d.viewymin, 240);
    EXPECT_DOUBLE_EQ(d.viewymax, 480);
    EXPECT_DOUBLE_EQ(d.mousex, 160);
    // Button 2 zooms out by 2.2: 320 * 2.2 = 704.
    rig.w.Bild1_MouseDown(2, 320, 240);
    EXPECT_NEAR(d.viewxmax - d.viewxmin, 704, 1e-9);
    rig.w.Bild1_MouseDown(4, 0, 0);
    EXPECT_NEAR(d.viewxmax - d.viewxmin, 704, 1e-9) << "the middle button does nothing";

    // A real click on the canvas widget lands at its logical position.
    setview(d, 0, 640, 0, 480);
    Canvas* c = rig.w.canvas();
    // The widget may be larger than 640 by 480, so the logical point is converted first. toPoint()
    // rounds to whole pixels, hence the tolerance of 1 in the checks that follow.
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, c->widgetpos(480, 360).toPoint());
    EXPECT_NEAR(d.mousex, 480, 1);
    EXPECT_NEAR((d.viewxmin + d.viewxmax) / 2, 480, 1);
}

TEST(MainWindow, PointerReadOut)
{
    WindowRig rig;
    Drawing& d = rig.w.d;
    setview(d, -1, 1, -0.75, 0.75);
    rig.w.Bild1_MouseMove(0, 1, 479);
    EXPECT_EQ(labeltext(rig.w, "xwerta"), "") << "an empty store shows no position";
    addline(d, 0, 0, 1, 1);
    rig.w.Bild1_MouseMove(0, 1, 479);  // x = -1 + 2/640, y = -0.75 + 1.5/480
    // The exact values are -0.996875 and -0.746875. The read-out rounds to four decimals, drops
    // the zero before the point and, for positive numbers, puts a blank where the sign would be.
    EXPECT_EQ(labeltext(rig.w, "xwerta"), "-.9969");
    EXPECT_EQ(labeltext(rig.w, "ywerta"), "-.7469");
    rig.w.Bild1_MouseMove(0, 480, 120);
    EXPECT_EQ(labeltext(rig.w, "xwerta"), " .5");
    EXPECT_EQ(labeltext(rig.w, "ywerta"), " .375");
    // breaks() sets the stored pointer to the fixed point (100, 100), wherever the last move left
    // it.
    rig.w.breaks();
    EXPECT_DOUBLE_EQ(d.mousex, 100);
    EXPECT_DOUBLE_EQ(d.mousey, 100);
}

TEST(MainWindow, CornerAngleHover)
{
    WindowRig rig;
    Drawing& d = rig.w.d;  // empty store: the hover works all the same
    // The view is 160 wide on 640 units, so one canvas unit is 0.25 in the world and the tolerance
    // of 1 equals four canvas units.
    setview(d, 0, 160, 0, 120);  // tol = 1
    d.anglehover = 1;
    // Point 0 sits exactly under the first pointer position and point 1 is half a unit off on both
    // axes. Both are within tolerance, so the scan order and not the distance decides which angle
    // is shown.
    d.ptx[0] = 80;   d.pty[0] = 60;   d.ptangle[0] = 12.34;
    d.ptx[1] = 80.5; d.pty[1] = 60.5; d.ptangle[1] = 45.06;
    d.ptx[2] = 10;   d.pty[2] = 10;   d.ptangle[2] = 90;
    d.ptcount = 3;
    rig.w.Bild1_MouseMove(0, 320, 240);  // world (80, 60): both first points match
    // The angle is shown with one decimal, so 45.06 becomes 45.1.
    EXPECT_EQ(labeltext(rig.w, "Label2"), " 45.1 Grad") << "the later point wins";
    rig.w.Bild1_MouseMove(0, 40, 440);   // world (10, 10)
    EXPECT_EQ(labeltext(rig.w, "Label2"), " 90 Grad");
    // The distance must be less than the tolerance, not equal to it. A move without a match also
    // clears the label left by the move before.
    rig.w.Bild1_MouseMove(0, 44, 440);   // world (11, 10): exactly tol away, no match
    EXPECT_EQ(labeltext(rig.w, "Label2"), "");
    d.anglehover = 0;
    // The same position gave 90 degrees above, so the empty label comes from the switch alone.
    rig.w.Bild1_MouseMove(0, 40, 440);
    EXPECT_EQ(labeltext(rig.w, "Label2"), "") << "no hover without a corner scan";
}

TEST(MainWindow, WheelRouting)
{
    struct Case {
        const char* name;
        const char* target;   // widget that gets the event
        const char* over;     // widget whose centre the pointer is over ("" = target)
        int delta;
        double expectwidth;
    };
    // Forward halves the width of 640 and back multiplies it by 2.2, the same factors as the click
    // zooms. An expected 640 means the wheel must do nothing at that place.
    const Case cases[] = {
        {"forward over the canvas", "Bild1", "", 120, 320},
        {"back over the canvas", "Bild1", "", -120, 1408},
        {"over a visible icon", "Picture9", "", 120, 320},
        {"over the decorative picture", "Picture3", "", 120, 320},
        {"over a hidden picture box", "Frame1", "Picture10", 120, 640},
        {"over a button", "Command3", "", 120, 640},
        {"over a size box", "Text2", "", 120, 640},
        {"half a notch", "Bild1", "", 60, 640},
    };
    for (const auto& c : cases) {
        WindowRig rig;
        MainWindow& w = rig.w;
        w.show();
        QApplication::processEvents();
        addline(w.d, 0, 0, 10, 10);
        setview(w.d, 0, 640, 0, 480);
        w.d.mousex = 320;
        w.d.mousey = 240;
        // The hook is set here explicitly, so the cases do not depend on a paint having come
        // first. A second call does no harm, as WheelHookOnAndOff shows.
        w.mausanr();
        QWidget* target = child(w, c.target);
        ASSERT_NE(target, nullptr) << c.name;
        QPoint local = target->rect().center();
        if (*c.over) {
            QWidget* over = child(w, c.over);
            // A hidden widget gets no events, so the frame receives this one at the place where
            // the box would be. The window must therefore check visibility itself and not just the
            // box's position.
            local = target->mapFromGlobal(over->mapToGlobal(over->rect().center()));
        }
        wheel(target, local, c.delta);
        EXPECT_NEAR(w.d.viewxmax - w.d.viewxmin, c.expectwidth, 1e-9) << c.name;
        // The zoom centre is the stored pointer, set to the canvas centre above, and not the place
        // of the wheel event. The icon cases show the difference, since their events lie outside
        // the canvas.
        EXPECT_NEAR((w.d.viewxmax + w.d.viewxmin) / 2, 320, 1e-9) << c.name << ": about the last pointer";
    }
}

TEST(MainWindow, WheelHookOnAndOff)
{
    WindowRig rig;
    MainWindow& w = rig.w;
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.d.wheelhooked, 1) << "a paint installs the hook";
    addline(w.d, 0, 0, 10, 10);
    setview(w.d, 0, 640, 0, 480);
    w.mausaus();
    EXPECT_EQ(w.d.wheelhooked, 0);
    wheel(w.canvas(), QPoint(100, 100), 120);
    EXPECT_DOUBLE_EQ(w.d.viewxmax, 640) << "no zoom without the hook";
    w.mausanr();
    w.mausanr();
    wheel(w.canvas(), QPoint(100, 100), 120);
    // A doubled hook would halve the view twice and leave 160. The width alone is compared,
    // because this test never sets the stored pointer.
    EXPECT_NEAR(w.d.viewxmax - w.d.viewxmin, 320, 1e-9) << "installed twice, zooms once";
}

TEST(MainWindow, ExitAnsweredNoWritesNothing)
{
    WindowRig rig;
    rig.dir.write("tempd.dat", "x");
    // The port takes its replies to yes/no questions from this list, so no dialog opens and the
    // test can't hang waiting for one.
    rig.w.port.answers = {false};
    rig.w.info_Click();
    ASSERT_EQ(rig.w.port.shown.size(), 1u);
    EXPECT_EQ(rig.w.port.shown[0].kind, "ask");
    EXPECT_EQ(rig.w.port.shown[0].title, "Trellane");
    EXPECT_EQ(rig.w.port.shown[0].text, "Exit ?");
    EXPECT_FALSE(rig.exists("work/ground.pro"));
    EXPECT_TRUE(rig.exists("tempd.dat"));
    // The rig counts requests to end the program, which lets the test go on and look at the files
    // afterwards.
    EXPECT_EQ(rig.ends, 0);
    EXPECT_EQ(rig.w.d.askanswer, "N");
}

TEST(MainWindow, ExitAnsweredYesSavesAndEnds)
{
    WindowRig rig;
    // Two files share this name. The one in the program folder is removed on exit, while the one
    // in work/ holds the elements and must remain.
    rig.dir.write("tempd.dat", "x");
    rig.dir.write("work/tempd.dat", "e\r\n");
    rig.w.d.convtol = 0.25;
    rig.w.mausanr();
    rig.w.port.answers = {true};
    rig.w.info_Click();
    EXPECT_EQ(rig.ends, 1);
    EXPECT_EQ(rig.w.d.wheelhooked, 0);
    const auto lines = rig.lines("work/ground.pro");
    ASSERT_EQ(lines.size(), 11u);
    // The tolerance is written as the ninth line, in the form with a leading blank and no zero
    // before the point.
    EXPECT_EQ(lines[8], " .25");
    EXPECT_FALSE(rig.exists("tempd.dat"));
    EXPECT_TRUE(rig.exists("work/tempd.dat")) << "the element file stays";
}

TEST(MainWindow, CloseBoxSavesWithoutAsking)
{
    WindowRig rig;
    rig.w.show();
    QApplication::processEvents();
    rig.w.close();
    EXPECT_TRUE(rig.w.port.shown.empty());
    EXPECT_EQ(rig.lines("work/ground.pro").size(), 11u);
    EXPECT_EQ(rig.ends, 1);
}

TEST(MainWindow, ProfileLoadNames)
{
    struct Case {
        const char* name;
        const char* file;
        bool loads;
        bool refresh;
    };
    // The two flags are separate: a cancelled choice loads nothing but still refreshes the window,
    // whereas a file with another extension does neither.
    const Case cases[] = {
        {"upper case", "SET.PRO", true, true},
        {"lower case", "set.pro", true, true},
        {"text file", "set.txt", false, false},
        {"cancelled", "", false, true},
    };
    for (const auto& c : cases) {
        WindowRig rig;
        const std::string file = *c.file ? rig.dir.file(c.file) : std::string();
        if (*c.file) rig.dir.write(c.file, "1\r\n0\r\n0\r\n1\r\n0\r\n.3\r\n.3\r\n.4\r\n.7\r\n100\r\n200\r\n");
        rig.choices = {file};
        // The folder is filled with a value first, so the empty start folder seen in the request
        // proves that the command cleared it.
        rig.w.d.lastdir = "/somewhere/";
        int hides = 0;
        QWidget* text3 = child(rig.w, "Text3");
        // Counts the Hide events of Text3, which is how a refresh shows itself from outside.
        // Returning false lets each event go on to the box as usual.
        struct Counter : QObject {
            int* n;
            bool eventFilter(QObject*, QEvent* e) override { if (e->type() == QEvent::Hide) ++*n; return false; }
        } counter;
        counter.n = &hides;
        // The window has to be on screen, because a box that is not showing gets no Hide event and
        // the count would stay 0.
        rig.w.show();
        QApplication::processEvents();
        text3->installEventFilter(&counter);
        rig.w.Command1_Click();
        text3->removeEventFilter(&counter);
        ASSERT_EQ(rig.requests.size(), 1u) << c.name;
        EXPECT_EQ(rig.requests[0].title, "Öffnen...");
        EXPECT_EQ(rig.requests[0].folder, "") << "the start folder is emptied first";
        EXPECT_EQ(rig.requests[0].filter.at(0).first, "Einstellungen ");
        EXPECT_EQ(rig.requests[0].filter.at(0).second, "*.PRO");
        EXPECT_EQ(rig.w.d.convtol == 0.7, c.loads) << c.name;
        EXPECT_EQ(rig.w.overlayticked(), c.loads) << c.name;
        EXPECT_EQ(hides > 0, c.refresh) << c.name;
        // The last two lines of the profile hold 100 and 200, which would put the window at (13,
        // 6) after whole-number division if they were applied.
        EXPECT_NE(rig.w.pos(), QPoint(200 / 15, 100 / 15)) << "a profile never moves the window";
    }
}

TEST(MainWindow, ProfileSaveNames)
{
    struct Case {
        const char* name;
        const char* chosen;  // below the temporary folder
        const char* written;
    };
    // The file name is put in capitals and .PRO is added unless it is already there, while the
    // folder keeps its case. A name that is nothing but the extension counts as having none, so
    // .pro becomes .PRO.PRO.
    const Case cases[] = {
        {"no extension", "Sub/mine", "Sub/MINE.PRO"},
        {"lower extension", "Sub/mine.pro", "Sub/MINE.PRO"},
        {"other extension", "Sub/mine.txt", "Sub/MINE.TXT.PRO"},
        {"only the extension", "Sub/.pro", "Sub/.PRO.PRO"},
    };
    for (const auto& c : cases) {
        WindowRig rig;
        std::filesystem::create_directories(rig.dir.path() / "Sub");
        rig.choices = {rig.dir.file(c.chosen)};
        rig.w.d.savedir = "/x/";
        rig.w.Command2_Click();
        ASSERT_EQ(rig.requests.size(), 1u);
        EXPECT_TRUE(rig.requests[0].save);
        EXPECT_EQ(rig.requests[0].title, "Speichern...");
        EXPECT_EQ(rig.requests[0].folder, "");
        EXPECT_EQ(rig.requests[0].filter.at(0).first, "Einstellungen (*.PRO)");
        EXPECT_EQ(rig.lines(c.written).size(), 11u) << c.name;
    }
    WindowRig cancelled;
    // No choice has been queued for this rig, which the command must treat as a cancelled dialog
    // and write nothing.
    cancelled.w.Command2_Click();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cancelled.dir.path()),
                            std::filesystem::directory_iterator()), 1) << "only work/ is there";
}

TEST(MainWindow, UndoOnAnEmptyCopy)
{
    WindowRig rig;
    auto& w = rig.w;
    addline(w.d, 0, 0, 10, 5);
    // The state is kept twice, as a flag in the store and on the button, so a test that skips the
    // usual steps has to set both.
    w.d.undoenabled = true;
    w.port.setenabled(formmain, "undo", true);
    w.port.answers = {false};
    w.undo_Click();
    EXPECT_TRUE(child(w, "undo")->isEnabled()) << "any answer but J ends the command";
    EXPECT_EQ(labeltext(w, "wert1"), "");
    // The view is made far too small for the 10 by 5 line, so the width check at the end shows
    // that undo fitted it again.
    setview(w.d, 0, 1, 0, 1);
    w.port.answers = {true};
    w.undo_Click();
    EXPECT_FALSE(child(w, "undo")->isEnabled());
    EXPECT_EQ(w.d.linecount, 1) << "the store is unchanged";
    EXPECT_EQ(labeltext(w, "wert1"), " 1");
    EXPECT_EQ(labeltext(w, "wert2"), " 0");
    EXPECT_EQ(labeltext(w, "Text2"), " 10");
    EXPECT_GT(w.d.viewxmax - w.d.viewxmin, 10) << "the view is fitted again";
    EXPECT_EQ(w.port.shown.back().text, "Undo ?");
}

TEST(MainWindow, HelpAndDemoClip)
{
    WindowRig rig;
    rig.w.hilfe_Click();
    ASSERT_EQ(rig.started.size(), 1u);
    EXPECT_EQ(rig.started[0].program, rig.dir.folder() + "wegweis");
    EXPECT_TRUE(rig.started[0].args.empty());
    EXPECT_TRUE(rig.w.port.shown.empty());
    // From here the rig reports a failed start, which must lead to one message and leave the
    // program running.
    rig.startok = false;
    rig.w.hilfe_Click();
    ASSERT_EQ(rig.w.port.shown.size(), 1u);
    EXPECT_EQ(rig.w.port.shown[0].text, "WEGWEIS.EXE nicht gefunden !");
    EXPECT_EQ(rig.w.port.shown[0].title, "Error");
    EXPECT_EQ(rig.w.port.shown[0].icon, Icon::critical);

    rig.w.democ_Click();
    EXPECT_EQ(rig.opened.at(0), rig.dir.folder() + "example.wmv");
    // Still the one message from the failed help call: opening the clip successfully adds none.
    EXPECT_EQ(rig.w.port.shown.size(), 1u);
    rig.openok = false;
    rig.w.democ_Click();
    ASSERT_EQ(rig.w.port.shown.size(), 2u);
    EXPECT_EQ(rig.w.port.shown[1].text, "example.wmv not found ? Media-Player installed ?");
    EXPECT_EQ(rig.w.port.shown[1].title, "Info");
    EXPECT_EQ(rig.w.port.shown[1].icon, Icon::none);
    EXPECT_EQ(rig.ends, 0);
}

TEST(MainWindow, RealHelpStartFailsWithoutTheProgram)
{
    // TestWindow is used without the rig's replacement for starting programs, so a real start is
    // tried. The folder is new and empty, so the help program can't be in it.
    fixture::TempDir dir;
    fixture::TestWindow w(dir.folder());
    w.hilfe_Click();
    ASSERT_EQ(w.port.messages().size(), 1u);
    EXPECT_EQ(w.port.messages()[0], "WEGWEIS.EXE nicht gefunden !");
}

TEST(MainWindow, LockAndUnlock)
{
    WindowRig rig;
    MainWindow& w = rig.w;
    w.lockmain();
    for (const char* name : {"Bild1", "Frame2", "Frame1"}) EXPECT_FALSE(child(w, name)->isEnabled()) << name;
    // A menu's entry in the menu bar is its menuAction(), so that is where the lock must show.
    EXPECT_FALSE(child<QMenu>(w, "dateien")->menuAction()->isEnabled());
    EXPECT_FALSE(w.findChild<QAction*>("pruefen")->isEnabled());
    EXPECT_FALSE(w.findChild<QAction*>("hilfe")->isEnabled());
    EXPECT_TRUE(child<QMenu>(w, "demos")->menuAction()->isEnabled());
    EXPECT_TRUE(w.findChild<QAction*>("democ")->isEnabled());
    // Qt disables a widget along with its parent. The stop icon can stay usable only as long as it
    // is not placed inside one of the three locked controls.
    EXPECT_TRUE(child(w, "Picture10")->isEnabled()) << "the stop icon stays usable";
    w.unlockmain();
    for (const char* name : {"Bild1", "Frame2", "Frame1"}) EXPECT_TRUE(child(w, name)->isEnabled()) << name;
    EXPECT_TRUE(w.findChild<QAction*>("hilfe")->isEnabled());
}

TEST(MainWindow, OverlaySwitch)
{
    WindowRig rig;
    MainWindow& w = rig.w;
    addline(w.d, 0, 0, 1, 1);
    int paints = 0;
    w.port.painter = [&] { ++paints; };
    w.Picture2_Click();
    EXPECT_TRUE(w.overlayticked());
    EXPECT_EQ(w.d.showoverlay, 1);
    EXPECT_EQ(paints, 1);
    // With checkquiet set, the tick box and showoverlay still change but the repaint is left out,
    // so the count stays at 1.
    w.d.checkquiet = 1;
    w.Picture2_Click();
    EXPECT_EQ(w.d.showoverlay, 0);
    EXPECT_EQ(paints, 1) << "quiet: no repaint";
}

TEST(YesNoDialog, AnswersAndLayout)
{
    QWidget main;
    main.setGeometry(100, 100, 600, 400);
    for (bool yes : {true, false}) {
        Form100 f(&main);
        // ask() blocks until an answer comes, so the click is queued beforehand and runs inside
        // the dialog's own event loop.
        QTimer::singleShot(0, &f, [&] {
            EXPECT_EQ(f.windowTitle().toStdString(), "Trellane");
            EXPECT_EQ(f.label()->text().toStdString(), "Exit ?");
            (yes ? f.yes() : f.no())->click();
        });
        EXPECT_EQ(f.ask("Trellane", "Exit ?"), yes);
    }
    Form100 f(&main);
    // load() fills the dialog without waiting for an answer, so its layout can be read directly.
    f.load("T", "Q");
    EXPECT_EQ(f.yes()->text().toStdString(), "Ja");
    EXPECT_EQ(f.no()->text().toStdString(), "Nein");
    EXPECT_EQ(f.yes()->geometry(), QRect(twips(1590), twips(780), twips(1140), twips(400)));
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST(QtPortTest, TextsOfControlsAndForms)
{
    WindowRig rig;
    QtPort& p = rig.w.port;
    // "caption" means the title of the form itself and is not the name of a child control.
    p.settext(formmain, "caption", "Trellane: x");
    EXPECT_EQ(rig.w.windowTitle().toStdString(), "Trellane: x");
    p.settext(formmain, "wert1", " 17");
    EXPECT_EQ(p.text(formmain, "wert1"), " 17");
    p.settext(formmain, "Text2", " 1.5");
    EXPECT_EQ(p.text(formmain, "Text2"), " 1.5");
    p.settext(formmain, "Command3", "Öffne");
    EXPECT_EQ(p.text(formmain, "Command3"), "Öffne");
    p.settext(formmain, "Frame3", "K");
    EXPECT_EQ(p.text(formmain, "Frame3"), "K");
    // "reload" is a menu action and not a widget, so the port has to look for both kinds under one
    // name.
    p.setenabled(formmain, "reload", true);
    EXPECT_TRUE(rig.w.findChild<QAction*>("reload")->isEnabled());
    p.setvisible(formmain, "Picture10", true);
    EXPECT_TRUE(child(rig.w, "Picture10")->isVisibleTo(&rig.w));
    p.setcolor(formmain, "Label3", 0xFF0000);
    // The colour is given as 0xRRGGBB, so this is red. rgb() also carries the alpha byte, which
    // the mask removes.
    EXPECT_EQ(child(rig.w, "Label3")->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(p.text(formmain, "nosuchcontrol"), "");
    EXPECT_EQ(p.text(formconvert, "Label3"), "") << "an unregistered form";
    p.settext(formconvert, "Label3", "x");  // ignored, no crash

    QWidget dialog;
    // The label belongs to the dialog through its parent, so it is not deleted here.
    auto* l = new QLabel(&dialog);
    l->setObjectName("Label5");
    p.addform(formconvert, &dialog);
    p.settext(formconvert, "Label5", " 3");
    EXPECT_EQ(l->text().toStdString(), " 3");
    // The dialog is destroyed before the rig at the end of the test, so it is taken out of the
    // port while it still exists.
    p.removeform(formconvert, &dialog);
    EXPECT_EQ(p.form(formconvert), nullptr);
}

TEST(MainWindow, IconClicksZoom)
{
    WindowRig rig;
    MainWindow& w = rig.w;
    w.show();
    QApplication::processEvents();
    addline(w.d, 0, 0, 10, 10);
    setview(w.d, 0, 640, 0, 480);
    QWidget* in = child(w, "Picture17");
    QTest::mouseClick(in, Qt::LeftButton, Qt::NoModifier, in->rect().center());
    EXPECT_DOUBLE_EQ(w.d.viewxmax - w.d.viewxmin, 320);
    QWidget* out = child(w, "Picture11");
    QTest::mouseClick(out, Qt::LeftButton, Qt::NoModifier, out->rect().center());
    QTest::mouseClick(out, Qt::LeftButton, Qt::NoModifier, out->rect().center());
    // The icon doubles the width each time, so two clicks take 320 to 1280. The right mouse button
    // on the canvas would use 2.2 instead.
    EXPECT_DOUBLE_EQ(w.d.viewxmax - w.d.viewxmin, 1280);
    QWidget* all = child(w, "Picture9");
    QTest::mouseClick(all, Qt::LeftButton, Qt::NoModifier, all->rect().center());
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    getextents(w.d, x0, y0, x1, y1, 0);
    EXPECT_DOUBLE_EQ(w.d.viewxmax, x1);
    EXPECT_DOUBLE_EQ(w.d.viewxmin, x0);
}

TEST(MainWindow, FirstPaintPlacesAndKeepsTheFrame)
{
    WindowRig rig;
    MainWindow& w = rig.w;
    w.show();
    QApplication::processEvents();
    const QRect s = w.screen()->geometry();
    // Within the frame's border: a window that is still being shown may be
    // shifted by it once.
    EXPECT_NEAR(w.pos().x(), s.x() + (s.width() * 15 - 14790) * 0.5 / 15, 3);
    // The vertical place is worked out with 11000 although the frame is 10860 high, which sets the
    // window about 5 pixels above the exact middle. On a screen 1080 high this gives (16200 -
    // 11000) * 0.5 / 15, or about 173.
    EXPECT_NEAR(w.pos().y(), s.y() + (s.height() * 15 - 11000) * 0.5 / 15, 3);
    EXPECT_EQ(w.frameGeometry().size(), QSize(twips(14790), twips(10860)));
    w.resize(500, 300);
    EXPECT_EQ(w.frameGeometry().size(), QSize(twips(14790), twips(10860))) << "a resize is undone";
}

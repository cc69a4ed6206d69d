// The "Kontrolle" icons, the corner icon, the stop icon and the analysis
// dialog on the offscreen main window.
#include "winfixture.h"
#include "window/checks.h"
#include "window/form400.h"
#include "window/icons.h"
#include "geolib/geokern.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace trellane;
using trellane::fixture::addarc;
using trellane::fixture::addline;
using trellane::fixture::WindowRig;

namespace {

// Passes every call on to the window's port and runs a hook inside each
// "let pending events run", where a user's click would arrive.
class HookPort : public fixture::ForwardingPort {
public:
    using ForwardingPort::ForwardingPort;
    // May stay empty: doevents checks it before the call. A test sets it to look at the window, or
    // to click the stop icon, in the middle of a search that is still running.
    std::function<void()> onevents;
    int events = 0;

    // The count goes up before the hook runs, so a hook sees 1 during the first call and can pick
    // an event by number. The hook runs before the call is passed on, so a cancel flag it sets is
    // in place when the search gets control back.
    void doevents() override
    {
        ++events;
        if (onevents) onevents();
        ForwardingPort::doevents();
    }
};

// Searches all levels below w by object name and type. The result is null when nothing matches,
// and most callers use it without a check, so a renamed control ends the test run instead of
// failing one expectation.
template <typename T = QWidget>
T* child(QWidget& w, const char* name)
{
    return w.findChild<T*>(name);
}

std::string maintext(MainWindow& w, const char* name)
{
    return w.port.text(formmain, name);
}

// The text colour of a label as 0xRRGGBB.
int colourof(QWidget* w)
{
    // rgb() carries the alpha value in its top byte. The mask removes it, as the colour would
    // otherwise never equal a plain 0xRRGGBB constant.
    return static_cast<int>(w->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF);
}

bool hidden(MainWindow& w, const char* name)
{
    // Most tests never show the main window, and isVisible() is false for every child of an
    // unshown window. isVisibleTo(&w) tells instead whether the control would be seen if w were
    // shown.
    return !child(w, name)->isVisibleTo(&w);
}

int questions(const fixture::RecordingQtPort& p)
{
    int n = 0;
    // Message boxes are recorded in the same list as questions, so the entries are told apart by
    // kind.
    for (const auto& s : p.shown) n += s.kind == "ask" ? 1 : 0;
    return n;
}

// A square of four lines: one closed contour with four right angles.
void square(Drawing& d, double x, double y, double s)
{
    // Each line starts at the very values the previous one ended with, computed by the same
    // expressions, and the last returns to x, y. The ends therefore match exactly and need no
    // tolerance to count as joined.
    addline(d, x, y, x + s, y);
    addline(d, x + s, y, x + s, y + s);
    addline(d, x + s, y + s, x, y + s);
    addline(d, x, y + s, x, y);
}

// Lines far apart from each other.
void manylines(Drawing& d, int n)
{
    // Line i runs from 10*i to 10*i + 1, which leaves a gap of 9 to the next one. No two ends
    // meet, so these lines form no corner and every end is open.
    for (int i = 0; i < n; ++i) addline(d, i * 10.0, 0, i * 10.0 + 1, 0);
}

}  // namespace

TEST(Checks, EndPointMarkersKeepThePointList)
{
    WindowRig rig;
    auto& w = rig.w;
    square(w.d, 0, 0, 10);
    w.d.ptcount = 3;
    // Hovering is switched on beforehand, so the later check for 0 shows that the click turns it
    // off. The three points stay, because this command only changes how markers are shown and not
    // the list.
    w.d.anglehover = 1;
    // Starts with the colour of a bad verdict. The label is expected to be black afterwards, so
    // the click has to reset the colour as well as the text.
    w.port.setcolor(formmain, "Label2", checklightred);
    int paints = 0;
    w.port.painter = [&] { ++paints; };
    w.Picture8_Click();
    EXPECT_EQ(w.d.markmode, 1);
    EXPECT_EQ(w.d.anglehover, 0);
    EXPECT_EQ(w.d.ptcount, 3);
    EXPECT_EQ(maintext(w, "Label3"), "Endpunkte");
    EXPECT_EQ(maintext(w, "Label2"), "");
    EXPECT_FALSE(hidden(w, "Label3"));
    EXPECT_FALSE(hidden(w, "Label2"));
    EXPECT_EQ(colourof(child(w, "Label2")), checkblack);
    EXPECT_EQ(paints, 1);
}

TEST(Checks, ShortElementMarkers)
{
    struct Case {
        const char* name;
        std::function<void(Drawing&)> build;
        const char* count;
    };
    const std::vector<Case> cases{
        {"empty store", [](Drawing&) {}, " 0"},
        {"a short line and a short arc among long ones",
         [](Drawing& d) {
             // The four sides are 10 long and must not be counted. Of the elements added after
             // them, the line of 0.05 and the arc of 2 degrees are below 0.1, while the 90 degree
             // arc is about 1.57 long, which gives " 2".
             square(d, 0, 0, 10);
             addline(d, 20, 0, 20.05, 0);
             addarc(d, 30, 0, 1, 0, 2);  // 0.0349 long
             addarc(d, 40, 0, 1, 0, 90);
         },
         " 2"},
    };
    for (const auto& c : cases) {
        WindowRig rig;
        auto& w = rig.w;
        c.build(w.d);
        // Stale points of an earlier check. The label must show 0 or 2, not a number that builds
        // on these nine.
        w.d.ptcount = 9;
        w.d.anglehover = 1;
        w.Picture18_Click();
        EXPECT_EQ(w.d.markmode, 2) << c.name;
        EXPECT_EQ(w.d.anglehover, 0) << c.name;
        EXPECT_EQ(maintext(w, "Label3"), "Länge < 0.1") << c.name;
        EXPECT_EQ(maintext(w, "Label2"), c.count) << c.name;
        EXPECT_FALSE(hidden(w, "Label2")) << c.name;
        EXPECT_EQ(questions(w.port), 0) << c.name;
        EXPECT_TRUE(hidden(w, "Picture10")) << c.name;
    }
}

TEST(Checks, HideMarkersEmptiesTheList)
{
    WindowRig rig;
    auto& w = rig.w;
    square(w.d, 0, 0, 10);
    // A real corner scan fills the list first. The two ASSERTs make sure there is something to
    // clear, since the zeros expected after the hide click would otherwise prove nothing.
    w.Picture13_Click();
    ASSERT_EQ(w.d.ptcount, 4);
    ASSERT_EQ(w.d.anglehover, 1);
    w.Picture19_Click();
    EXPECT_EQ(w.d.ptcount, 0);
    EXPECT_EQ(w.d.anglehover, 0);
    EXPECT_EQ(w.d.markmode, 0);
    EXPECT_EQ(maintext(w, "Label3"), "");
    EXPECT_TRUE(hidden(w, "Label2"));
}

TEST(Checks, OpenContours)
{
    struct Case {
        const char* name;
        std::function<void(Drawing&)> build;
        const char* verdict;
        int colour;
        int32_t points;
    };
    const std::vector<Case> cases{
        {"closed square", [](Drawing& d) { square(d, 0, 0, 10); }, "Keine !", checkblack, 0},
        {"single line", [](Drawing& d) { addline(d, 0, 0, 5, 0); }, "Gefunden !", checklightred, 2},
        {"single line whose ends are known junction points",
         [](Drawing& d) {
             addline(d, 0, 0, 5, 0);
             d.junctx[0] = 0;
             d.juncty[0] = 0;
             d.junctx[1] = 5;
             d.juncty[1] = 0;
             // Both ends of the line, (0, 0) and (5, 0), are now in the junction list. The search
             // does not report such ends, so the line that gave two points in the case before
             // gives none here.
             d.junctcount = 2;
         },
         "Keine !", checkblack, 0},
        {"empty store", [](Drawing&) {}, "Keine !", checkblack, 0},
    };
    for (const auto& c : cases) {
        WindowRig rig;
        auto& w = rig.w;
        c.build(w.d);
        HookPort hook(w.port);
        w.d.ui = &hook;
        bool lockedwhilesearching = false, stopusable = false;
        hook.onevents = [&] {
            // Events also run before the search starts. Only while progressform is formmain is the
            // search itself polling, and only then must the controls be locked and the stop icon
            // usable.
            if (w.d.progressform == formmain) {
                lockedwhilesearching = !child(w, "Frame1")->isEnabled();
                stopusable = !hidden(w, "Picture10") && child(w, "Picture10")->isEnabled();
            }
        };
        w.Picture15_Click();
        EXPECT_EQ(w.d.ptcount, c.points) << c.name;
        EXPECT_EQ(w.d.markmode, 2) << c.name;
        EXPECT_EQ(maintext(w, "Label3"), "Offene Kontur:") << c.name;
        EXPECT_EQ(maintext(w, "Label2"), c.verdict) << c.name;
        EXPECT_EQ(colourof(child(w, "Label2")), c.colour) << c.name;
        EXPECT_FALSE(hidden(w, "Label2")) << c.name;
        EXPECT_EQ(maintext(w, "Label20"), "Info") << c.name;
        EXPECT_EQ(w.d.progressform, 0) << c.name;
        EXPECT_TRUE(hidden(w, "Picture10")) << c.name;
        EXPECT_TRUE(child(w, "Frame1")->isEnabled()) << c.name;
        // The two flags are set from inside the search's own events. They are not checked for the
        // empty store, where there is nothing to search and no poll to rely on.
        if (w.d.linecount > 0) {
            EXPECT_TRUE(lockedwhilesearching) << c.name;
            EXPECT_TRUE(stopusable) << c.name;
        }
        // hook is declared after rig and so is destroyed first. Without this line w.d.ui would
        // point to a dead object while the window is torn down.
        w.d.ui = &w.port;
    }
}

TEST(Checks, StoppedOpenContourSearch)
{
    WindowRig rig;
    auto& w = rig.w;
    addline(w.d, 0, 0, 5, 0);
    HookPort hook(w.port);
    w.d.ui = &hook;
    int paints = 0;
    w.port.painter = [&] { ++paints; };
    // The first events run before the search, the second at its first poll:
    // a click on the stop icon arrives there.
    hook.onevents = [&] {
        if (hook.events == 2) w.Picture10_Click();
    };
    w.Picture15_Click();
    EXPECT_EQ(maintext(w, "Label3"), "");
    EXPECT_EQ(maintext(w, "Label2"), "");
    // The verdict text is gone, but the label's colour is still expected to be light red. A
    // stopped search does not end in the same state as one that found nothing, which shows black.
    EXPECT_EQ(colourof(child(w, "Label2")), checklightred);
    EXPECT_EQ(paints, 0);
    EXPECT_TRUE(hidden(w, "Picture10"));
    EXPECT_TRUE(child(w, "Frame1")->isEnabled());
    EXPECT_EQ(questions(w.port), 0) << "the stop icon asks nothing";
    w.d.ui = &w.port;
}

TEST(Checks, LongSearchQuestionAbove10000Elements)
{
    const std::string title = "Längere Berechnungszeit";
    const std::string text = "Kontrolle fortsetzen ? Anzahl Elemente>10000";
    // The limit itself is still allowed: 10000 elements run without a question and 10001 ask. Both
    // ways into the search are tried on each side, which makes four runs.
    for (int n : {10000, 10001}) {
        for (bool analysis : {false, true}) {
            WindowRig rig;
            auto& w = rig.w;
            manylines(w.d, n);
            // Imitates the state after an end point check. A declined question must leave all of
            // it untouched, while a search that starts empties the point list.
            w.d.ptcount = 3;
            w.d.markmode = 1;
            w.port.settext(formmain, "Label3", "Endpunkte");
            HookPort hook(w.port);
            w.d.ui = &hook;
            // Stop the search at once where it runs; the analysis dialog
            // then closes by itself.
            hook.onevents = [&] {
                if (w.d.progressform == formmain) w.Picture10_Click();
            };
            // Declared before the timer, whose handler writes to it by reference, so it outlives
            // the timer.
            bool closedbyus = false;
            QTimer guard;
            guard.setSingleShot(true);
            // An analysis dialog that stays open would keep pruefen_Click from returning and hang
            // the test. The timer still fires inside the dialog's own event loop, closes it after
            // three seconds and leaves a flag that turns the hang into a failure. If the dialog
            // has already gone, findChild returns null and nothing happens.
            QObject::connect(&guard, &QTimer::timeout, [&] {
                if (auto* f = w.findChild<Form400*>()) {
                    closedbyus = true;
                    f->reject();
                }
            });
            guard.start(3000);
            analysis ? w.pruefen_Click() : w.Picture15_Click();
            const std::string name = std::to_string(n) + (analysis ? " analysis" : " open contours");
            EXPECT_FALSE(closedbyus) << name;
            if (n == 10000) {
                EXPECT_EQ(questions(w.port), 0) << name;
                // The three points from before are gone, which shows that the search really
                // started before it was stopped.
                EXPECT_EQ(w.d.ptcount, 0) << name;
            } else {
                // Has to be an ASSERT, because the next lines read shown[0].
                ASSERT_EQ(questions(w.port), 1) << name;
                EXPECT_EQ(w.port.shown[0].title, title) << name;
                EXPECT_EQ(w.port.shown[0].text, text) << name;
                // "N": nothing changed.
                EXPECT_EQ(w.d.ptcount, 3) << name;
                EXPECT_EQ(w.d.markmode, 1) << name;
                EXPECT_EQ(maintext(w, "Label3"), "Endpunkte") << name;
                // The question comes before any event is let through, so declining leaves no trace
                // of a started search.
                EXPECT_EQ(hook.events, 0) << name;
            }
            w.d.ui = &w.port;
        }
    }
}

TEST(Checks, CornerQuestionAbove5000Elements)
{
    // The corner scan has a lower limit than the open contour search: 5000 elements pass and 5001
    // ask.
    for (int n : {5000, 5001}) {
        WindowRig rig;
        auto& w = rig.w;
        manylines(w.d, n);
        w.d.ptcount = 3;
        w.d.markmode = 1;
        w.port.settext(formmain, "Label3", "Endpunkte");
        HookPort hook(w.port);
        w.d.ui = &hook;
        hook.onevents = [&] {
            if (w.d.progressform == formmain) w.Picture10_Click();
        };
        w.Picture13_Click();
        if (n == 5000) {
            EXPECT_EQ(questions(w.port), 0);
            EXPECT_EQ(w.d.ptcount, 0) << "scanned and stopped";
            EXPECT_EQ(maintext(w, "Label3"), "");
        } else {
            ASSERT_EQ(questions(w.port), 1);
            EXPECT_EQ(w.port.shown[0].title, "Längere Berechnungszeit");
            // Compared exactly: this question has spaces around the > sign, the one for open
            // contours has none.
            EXPECT_EQ(w.port.shown[0].text, "Kontrolle fortsetzen ? Anzahl Elemente > 5000");
            EXPECT_EQ(w.d.ptcount, 3);
            EXPECT_EQ(w.d.markmode, 1);
            EXPECT_EQ(maintext(w, "Label3"), "Endpunkte");
        }
        w.d.ui = &w.port;
    }
}

TEST(Checks, CornerQuestionAnsweredYesScans)
{
    WindowRig rig;
    auto& w = rig.w;
    manylines(w.d, 5000);
    // Brings the store to 5004 elements, above the limit. The square spans x from -100 to -90,
    // clear of the lines that start at 0, so its four right angles are the only corners.
    square(w.d, -100, 0, 10);
    // Queued before the click, since the question is answered while Picture13_Click is still
    // running.
    w.port.answers.push_back(true);
    w.Picture13_Click();
    EXPECT_EQ(questions(w.port), 1);
    EXPECT_EQ(w.d.ptcount, 4);
    EXPECT_EQ(maintext(w, "Label3"), "Ecken: 4");
}

TEST(Checks, CornerScanAndAngleUnderThePointer)
{
    WindowRig rig;
    auto& w = rig.w;
    // A right angle and a corner of 135 degrees.
    addline(w.d, 0, 0, 10, 0);
    addline(w.d, 10, 0, 10, 10);
    addline(w.d, 20, 0, 30, 0);
    // Seen from (30, 0), one line leads back at 180 degrees and the other away at 45, so the
    // corner between them is 135 degrees.
    addline(w.d, 30, 0, 40, 10);
    // The view is 50 wide and 37.5 high, a ratio of 4 to 3. pointat uses these bounds to turn
    // drawing coordinates into pointer positions, so they must be set before it is called.
    w.d.viewxmin = -5;
    w.d.viewxmax = 45;
    w.d.viewymin = -10;
    w.d.viewymax = 27.5;
    HookPort hook(w.port);
    w.d.ui = &hook;
    bool locked = false;
    hook.onevents = [&] {
        if (w.d.progressform == formmain) {
            // All three must be off during the same event. The value is overwritten at each poll,
            // so the last one decides.
            locked = !child(w, "Frame1")->isEnabled() && !child(w, "Bild1")->isEnabled() &&
                     !w.findChild<QAction*>("pruefen")->isEnabled();
        }
    };
    w.Picture13_Click();
    EXPECT_TRUE(locked);
    EXPECT_TRUE(child(w, "Frame1")->isEnabled());
    EXPECT_EQ(w.d.ptcount, 2);
    EXPECT_EQ(w.d.anglehover, 1);
    EXPECT_EQ(w.d.markmode, 2);
    EXPECT_EQ(maintext(w, "Label3"), "Ecken: 2");
    EXPECT_EQ(maintext(w, "Label2"), "");
    EXPECT_EQ(maintext(w, "Label20"), "Info");
    EXPECT_TRUE(hidden(w, "Picture10"));
    EXPECT_EQ(colourof(child(w, "Label20")), 0x000000);

    // Bild1_MouseMove takes positions on the screen, so the drawing point is converted with the
    // current view first. The label is read straight after the move, and each call shows the
    // effect of that one position.
    auto pointat = [&](double x, double y) {
        double sx = 0, sy = 0;
        ersatz2(sx, sy, x, y, w.d.viewxmin, w.d.viewxmax, w.d.viewymin, w.d.viewymax);
        w.Bild1_MouseMove(0, sx, sy);
        return maintext(w, "Label2");
    };
    EXPECT_EQ(pointat(10, 0), " 90 Grad");
    // About 0.22 units away from the corner at (30, 0), so the pointer need not hit a corner
    // exactly.
    EXPECT_EQ(pointat(30.2, 0.1), " 135 Grad");
    // The nearest corner is more than 11 units away. As the call before did find one, this also
    // shows that the old angle is wiped.
    EXPECT_EQ(pointat(20, 5), "");

    // A look at the markers (the first showing resets the view).
    w.show();
    QApplication::processEvents();
    w.d.viewxmin = -5;
    w.d.viewxmax = 45;
    w.d.viewymin = -10;
    w.d.viewymax = 27.5;
    w.Picture1_Click();
    // Saved for a person to look at; no expectation depends on the picture.
    w.grab().save(QDir(TRELLANE_BINARY_DIR).filePath("checks-corners.png"));
    w.d.ui = &w.port;
}

TEST(Checks, CornerCommandStateColoursAndCount)
{
    const struct {
        const char* name;
        bool angle;         // a right angle of two lines, or nothing
        const char* count;  // Label3 afterwards
        int events;         // the one before the scans, and the scans' polls
    } cases[] = {{"empty drawing", false, "Ecken: 0", 1}, {"right angle", true, "Ecken: 1", 1 + 4}};
    for (const auto& c : cases) {
        // The checks inside the hook do not name their case themselves. The trace adds the name to
        // every failure within this pass of the loop.
        SCOPED_TRACE(c.name);
        WindowRig rig;
        auto& w = rig.w;
        if (c.angle) {
            addline(w.d, 0, 0, 1, 0);
            addline(w.d, 1, 0, 1, 1);
        }
        // Left over from another check.
        w.d.ptcount = 7;
        // A cancel flag left standing would stop the scan at its first poll. The command has to
        // clear it before it starts.
        w.d.cancelflag = 1;
        w.port.setcolor(formmain, "Label2", checklightred);
        HookPort hook(w.port);
        w.d.ui = &hook;
        int paints = 0;
        w.port.painter = [&] { ++paints; };
        bool sawscan = false;
        hook.onevents = [&] {
            // The first event comes before the scans and shows the waiting state. The checks in
            // the other branch run once, at the first poll; the empty drawing never gets there, so
            // sawscan stays false.
            if (hook.events == 1) {
                EXPECT_EQ(maintext(w, "Label3"), "Bitte warten !");
                EXPECT_TRUE(hidden(w, "Label2"));
                EXPECT_EQ(colourof(child(w, "Label2")), checkblack);
                EXPECT_EQ(w.d.markmode, 2);
            } else if (!sawscan) {
                sawscan = true;
                EXPECT_EQ(w.d.progressform, formmain);
                EXPECT_EQ(colourof(child(w, "Label20")), statusgreen);
                EXPECT_FALSE(hidden(w, "Picture10"));
                EXPECT_FALSE(child(w, "Frame2")->isEnabled());
            }
        };
        w.Picture13_Click();
        w.d.ui = &w.port;
        EXPECT_EQ(hook.events, c.events);
        EXPECT_EQ(sawscan, c.angle);
        EXPECT_EQ(w.d.ptcount, c.angle ? 1 : 0);
        EXPECT_EQ(w.d.anglehover, c.angle ? 1 : 0);
        EXPECT_EQ(w.d.markmode, 2);
        EXPECT_EQ(w.d.progressform, 0);
        EXPECT_EQ(w.d.cancelflag, 0);
        EXPECT_EQ(maintext(w, "Label3"), c.count);
        EXPECT_EQ(maintext(w, "Label2"), "");
        EXPECT_FALSE(hidden(w, "Label2"));
        EXPECT_EQ(maintext(w, "Label20"), "Info");
        EXPECT_EQ(colourof(child(w, "Label20")), checkblack);
        EXPECT_TRUE(hidden(w, "Picture10"));
        EXPECT_TRUE(child(w, "Frame2")->isEnabled());
        EXPECT_EQ(paints, 1);
    }
}

TEST(Checks, CornerScanCancelledDuringArcLineScan)
{
    WindowRig rig;
    auto& w = rig.w;
    // Centre (0, 1) and radius 1 put the start of the arc, at 270 degrees, on (0, 0), where it
    // runs horizontally. The next line leaves that point straight down, so arc and line form a
    // right angle, and the square offers four more corners between lines.
    addarc(w.d, 0, 1, 1, 270, 0);
    addline(w.d, 0, 0, 0, -1);
    square(w.d, 10, 0, 5);
    HookPort hook(w.port);
    w.d.ui = &hook;
    int paints = 0;
    w.port.painter = [&] { ++paints; };
    std::vector<std::string> status;
    hook.onevents = [&] {
        // The status is noted before the click, so the last entry names the scan that was stopped.
        status.push_back(maintext(w, "Label20"));
        if (hook.events == 3) w.Picture10_Click();
    };
    w.Picture13_Click();
    EXPECT_EQ(hook.events, 3) << "the line/line and arc/arc scans did not run";
    EXPECT_EQ(status.back(), "Scanne Bogen <> Linie........");
    // The drawing has five corners, yet a stopped scan leaves an empty list and no part of a
    // result.
    EXPECT_EQ(w.d.ptcount, 0);
    EXPECT_EQ(w.d.anglehover, 0);
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(maintext(w, "Label3"), "");
    EXPECT_EQ(maintext(w, "Label2"), "");
    EXPECT_TRUE(child(w, "Frame1")->isEnabled());
    w.d.ui = &w.port;
}

TEST(Checks, StopIconSetsTheFlagWithoutAQuestion)
{
    WindowRig rig;
    rig.w.Picture10_Click();
    EXPECT_EQ(rig.w.d.cancelflag, 1);
    EXPECT_TRUE(rig.w.port.shown.empty());
}

TEST(Analysis, EmptyStoreIsRefused)
{
    WindowRig rig;
    rig.w.pruefen_Click();
    ASSERT_EQ(rig.w.port.shown.size(), 1u);
    EXPECT_EQ(rig.w.port.shown[0].text, "Keine Elemente vorhanden !");
    EXPECT_EQ(rig.w.port.shown[0].title, "Exit");
    EXPECT_EQ(rig.w.port.shown[0].icon, Icon::information);
    EXPECT_EQ(rig.w.findChild<Form400*>(), nullptr);
}

TEST(Analysis, ValuesAndVerdicts)
{
    struct Case {
        const char* name;
        std::function<void(Drawing&)> build;
        const char *rmin, *rmax, *arcmin, *linemin;
        const char* open;
        const char* length;
        bool lengthok;
    };
    const char* openfound = "Offene Kontur(en) vorhanden !";
    const char* opennone = "Ok ! Keine offene Kontur gefunden.";
    const char* lenok = "Ok ! Keine Länge < 0.1 mm.";
    const char* lenbad = "Länge < 0.1 mm gefunden !";
    const std::vector<Case> cases{
        {"lines only, closed", [](Drawing& d) { square(d, 0, 0, 10); }, " -", " -", " -", " 10", opennone, lenok,
         true},
        // 0.09996 rounds to .1, which is not below the minimum length.
        {"lines only, smallest 0.09996",
         [](Drawing& d) {
             square(d, 0, 0, 10);
             addline(d, 20, 0, 20.09996, 0);
         },
         " -", " -", " -", " .1", openfound, lenok, true},
        {"lines only, smallest 0.09994",
         [](Drawing& d) {
             square(d, 0, 0, 10);
             // 0.09994 rounds to .0999 and is refused, while 0.09996 in the case before rounds to
             // .1 and passes. Together they fix that the rounded value is judged, not the exact
             // one.
             addline(d, 20, 0, 20.09994, 0);
         },
         " -", " -", " -", " .0999", openfound, lenbad, false},
        // A full circle closes on itself; the line judges the length.
        {"arcs and lines",
         [](Drawing& d) {
             // The radius is shown rounded to four places, 2.1235. The shortest arc is the other
             // one: 0.5 times a quarter turn of 1.5708 gives .7854. That arc is also what leaves
             // open ends, together with the line.
             addarc(d, 0, 0, 2.123456, 0, 0);
             addarc(d, 10, 0, 0.5, 0, 90);
             addline(d, 20, 0, 20.2, 0);
         },
         " .5", " 2.1235", " .7854", " .2", openfound, lenok, true},
        {"arcs only, a short arc",
         [](Drawing& d) {
             addarc(d, 0, 0, 1, 0, 0);
             // 5 degrees on radius 1 make an arc of 0.0873, below the minimum of 0.1. With no
             // lines in the store the verdict on the length rests on the arcs.
             addarc(d, 10, 0, 1, 0, 5);
         },
         " 1", " 1", " .0873", " -", openfound, lenbad, false},
        {"a line longer than a million", [](Drawing& d) { addline(d, 0, 0, 2000000, 0); }, " -", " -", " -",
         " 2000000", openfound, lenok, true},
    };
    for (const auto& c : cases) {
        WindowRig rig;
        auto& w = rig.w;
        c.build(w.d);
        // Everything set from here to the label texts is left over from earlier checks, and load
        // must clear all of it.
        w.d.junctcount = 5;
        w.d.anglehover = 1;
        w.d.markmode = 2;
        w.port.settext(formmain, "Label3", "Ecken: 3");
        w.port.settext(formmain, "Label2", " 90 Grad");
        Form400 f(w);
        // load runs the whole analysis without the dialog being shown, so no event loop is needed
        // and the results can be read at once.
        f.load();
        auto box = [&](const char* name) { return w.port.text(formanalysis, name); };
        EXPECT_EQ(box("Text3"), c.rmin) << c.name;
        EXPECT_EQ(box("Text4"), c.rmax) << c.name;
        EXPECT_EQ(box("Text5"), c.arcmin) << c.name;
        // Compared as text, so the line of 2000000 must appear with all its digits and not with an
        // exponent.
        EXPECT_EQ(box("Text6"), c.linemin) << c.name;
        EXPECT_EQ(box("Label9"), c.open) << c.name;
        // c.open is turned into a string so that the texts are compared; two plain char pointers
        // would compare addresses.
        EXPECT_EQ(colourof(child(f, "Label9")), std::string(c.open) == opennone ? checkgreen : checkred) << c.name;
        EXPECT_EQ(box("Label10"), c.length) << c.name;
        EXPECT_EQ(colourof(child(f, "Label10")), c.lengthok ? checkgreen : checkred) << c.name;
        EXPECT_EQ(w.d.junctcount, 0) << c.name;
        EXPECT_EQ(w.d.ptcount, 0) << c.name << ": no markers remain";
        EXPECT_EQ(w.d.anglehover, 0) << c.name;
        EXPECT_EQ(w.d.markmode, 0) << c.name;
        EXPECT_EQ(maintext(w, "Label3"), "") << c.name;
        EXPECT_EQ(maintext(w, "Label2"), "") << c.name;
        // The trailing blanks belong to the text after a completed analysis. A stopped one ends
        // with plain "Info".
        EXPECT_EQ(maintext(w, "Label20"), "Info     ") << c.name;
        EXPECT_EQ(w.d.progressform, 0) << c.name;
        EXPECT_TRUE(hidden(w, "Picture10")) << c.name;
        EXPECT_TRUE(child(w, "Frame1")->isEnabled()) << c.name;
    }
}

TEST(Analysis, JunctionListIsEmptiedFirst)
{
    WindowRig rig;
    auto& w = rig.w;
    addline(w.d, 0, 0, 5, 0);
    w.d.junctx[0] = 0;
    w.d.juncty[0] = 0;
    w.d.junctx[1] = 5;
    w.d.juncty[1] = 0;
    // The same two points make the open contour icon answer "Keine !". The dialog drops the list
    // before it searches, so here the line counts as open.
    w.d.junctcount = 2;
    Form400 f(w);
    f.load();
    EXPECT_EQ(w.port.text(formanalysis, "Label9"), "Offene Kontur(en) vorhanden !");
}

TEST(Analysis, StoppedSearchClosesTheDialog)
{
    WindowRig rig;
    auto& w = rig.w;
    addline(w.d, 0, 0, 5, 0);
    w.port.settext(formmain, "Label3", "Ecken: 3");
    HookPort hook(w.port);
    w.d.ui = &hook;
    hook.onevents = [&] {
        if (w.d.progressform == formmain) {
            // Emits the icon's signal instead of calling the handler, so the connection between
            // the two is tested as well.
            child<PictureBox>(w, "Picture10")->clicked();
        }
    };
    // Directly: the verdicts stay as designed and Activate closes.
    {
        Form400 f(w);
        f.load();
        // The flag carries the stop from load to activate: load returns with it still set, and
        // activate then closes the dialog and resets it. Clearing it earlier would leave a dialog
        // open without results.
        EXPECT_EQ(w.d.cancelflag, 1);
        EXPECT_EQ(w.port.text(formanalysis, "Label9"), "Offene Konturen ?");
        EXPECT_EQ(w.port.text(formanalysis, "Label10"), "Unterschreitung der Mindestlänge von 0.1 mm !");
        EXPECT_EQ(maintext(w, "Label20"), "Info");
        f.show();
        f.activate();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(w.d.cancelflag, 0);
    }
    // Through the menu: the dialog closes by itself.
    bool closedbyus = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto* f = w.findChild<Form400*>()) {
            closedbyus = true;
            f->reject();
        }
    });
    guard.start(3000);
    w.pruefen_Click();
    EXPECT_FALSE(closedbyus);
    EXPECT_EQ(w.d.cancelflag, 0);
    EXPECT_EQ(maintext(w, "Label3"), "");
    EXPECT_EQ(maintext(w, "Label2"), "");
    EXPECT_TRUE(child(w, "Frame1")->isEnabled());
    w.d.ui = &w.port;
}

TEST(Analysis, MenuShowsTheDialogUntilExit)
{
    WindowRig rig;
    auto& w = rig.w;
    square(w.d, 0, 0, 10);
    // A full circle closes on itself. It adds no open end and no line, so the verdict and the
    // smallest line of 10 still come from the square.
    addarc(w.d, 30, 30, 3, 0, 0);
    std::string text6, label9, caption;
    bool registered = false;
    // Acts once the dialog is up (the analysis lets events run before).
    QTimer poll;
    // The timer fires again and again, because events already run while the dialog is not yet
    // visible. It stops itself before it acts, so that the handler cannot start a second time.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* f = w.findChild<Form400*>();
        if (!f || !f->isVisible()) return;
        poll.stop();
        caption = f->windowTitle().toStdString();
        text6 = w.port.text(formanalysis, "Text6");
        label9 = w.port.text(formanalysis, "Label9");
        registered = w.port.form(formanalysis) == f;
        f->grab().save(QDir(TRELLANE_BINARY_DIR).filePath("checks-form400.png"));
        // pruefen_Click does not return until the dialog is closed, so this click is what lets the
        // test go on.
        child<QPushButton>(*f, "Abbrechen")->click();
    });
    // Must be started before pruefen_Click, which blocks until the dialog has gone.
    poll.start(10);
    w.pruefen_Click();
    EXPECT_EQ(caption, "Analyse");
    EXPECT_EQ(text6, " 10");
    EXPECT_EQ(label9, "Ok ! Keine offene Kontur gefunden.");
    EXPECT_TRUE(registered);
    EXPECT_EQ(w.port.form(formanalysis), nullptr) << "unregistered once closed";
    EXPECT_EQ(w.findChild<Form400*>(), nullptr);
}

TEST(Analysis, DialogLayout)
{
    WindowRig rig;
    Form400 f(rig.w);
    EXPECT_EQ(f.windowTitle().toStdString(), "Analyse");
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(child<QGroupBox>(f, "Frame1")->title().toStdString(), "Geometrie");
    QStringList captions;
    for (auto* l : child<QGroupBox>(f, "Frame1")->findChildren<QLabel*>()) captions << l->text();
    // The order counts too, as whole lists are compared: the labels must be found in the order
    // given here.
    EXPECT_EQ(captions, (QStringList{"Kleinster Radius:", "Größter Radius:", "Kleinster Bogenumfang:", "Kleinste Linie:"}));
    for (const char* name : {"Text3", "Text4", "Text5", "Text6"}) {
        auto* e = child<QLineEdit>(f, name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_TRUE(e->isReadOnly()) << name;
    }
    // Both verdict labels are green as designed, before any analysis has run.
    EXPECT_EQ(colourof(child(f, "Label9")), checkgreen);
    EXPECT_EQ(colourof(child(f, "Label10")), checkgreen);
    EXPECT_EQ(child<QPushButton>(f, "Abbrechen")->text().toStdString(), "Exit");
    // The window moves after the dialog was built. The position expected below therefore has to be
    // worked out in load, not in the constructor.
    rig.w.move(100, 50);
    addline(rig.w.d, 0, 0, 1, 0);
    f.load();
    // The dialog opens 200 twips to the right of and below the main window's corner; twips()
    // converts that distance to pixels.
    EXPECT_EQ(f.pos(), rig.w.pos() + QPoint(twips(200), twips(200)));
}

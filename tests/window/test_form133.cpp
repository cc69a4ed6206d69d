// The correction button and its dialog: refusals, the layout as designed, a
// completed run with its result frame, "N" to the cancel question, and a
// cancel that ends in the reload.
#include "winfixture.h"
#include "prepare/correction.h"
#include "window/form133.h"
#include "window/icons.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace trellane;
using trellane::fixture::addarc;
using trellane::fixture::addline;
using trellane::fixture::WindowRig;

namespace {

// Looks a caption up by object name, as a label first, then a group box, then a button. A name
// found in none of the three gives a marker string with the name in it, so a comparison fails with
// a readable message where a null pointer would end the whole test program.
std::string text(QWidget* parent, const char* name)
{
    if (auto* l = parent->findChild<QLabel*>(name)) return l->text().toStdString();
    if (auto* g = parent->findChild<QGroupBox*>(name)) return g->title().toStdString();
    if (auto* b = parent->findChild<QPushButton*>(name)) return b->text().toStdString();
    return "<missing " + std::string(name) + ">";
}

// Asks isVisibleTo, not isVisible: the answer is whether the control would be seen once the parent
// is shown. That lets the layout test check a dialog that was never opened. A control inside a
// hidden frame counts as hidden, and so does a name that is not found.
bool shown(QWidget* parent, const char* name)
{
    auto* w = parent->findChild<QWidget*>(name);
    return w && w->isVisibleTo(parent);
}

// The name of the image the correction button holds now. The tests compare "correction",
// "correctionbusy" and "correctiondone".
QString picture(MainWindow& w)
{
    return w.findChild<PictureBox*>("Picture4")->picture();
}

// A doubled square, a tiny arc and an arc: 8 lines and 2 arcs before, the
// square's 4 lines, the tiny arc's line and the arc after.
void drawing(MainWindow& w)
{
    // The second pass adds the same four segments with the same end points, so each side of the
    // square is there exactly twice. Tests rely on the counts 8 and 2 before a run and 5 and 1
    // after it; a change here has to be carried into them.
    Drawing& d = w.d;
    for (int pass = 0; pass < 2; ++pass) {
        addline(d, 0, 0, 10, 0);
        addline(d, 10, 0, 10, 10);
        addline(d, 10, 10, 0, 10);
        addline(d, 0, 10, 0, 0);
    }
    addarc(d, 30, 30, 0.01, 0, 90);
    addarc(d, 30, 5, 5, 0, 180);
}

// Presses the correction button and drives its dialog: `during` runs once
// while the run goes on (after the bar has first moved), `atend` once the
// result frame shows, after which Exit is pressed.
struct Driver {
    // Either callback may be left empty; press checks before calling. The three flags tell a test
    // afterwards how far the dialog got, so that checks inside a callback that never ran do not
    // pass unnoticed.
    std::function<void(Form133&)> during;
    std::function<void(Form133&)> atend;
    bool sawdialog = false;
    bool duringran = false;
    bool atendran = false;

    // The click does not return while the dialog is open, so everything done to the dialog has to
    // come from a timer that fires inside that call. When the button refuses, no dialog is found,
    // the callbacks stay unused and sawdialog stays false.
    void press(MainWindow& w)
    {
        QTimer timer;
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* f = w.findChild<Form133*>();
            // The dialog does not exist before the click and is not visible at once, so ticks that
            // come too early are skipped.
            if (!f || !f->isVisible()) return;
            sawdialog = true;
            // As designed, Command1 is hidden and Label1 is empty. Both conditions together
            // therefore mean that the run has begun and that the bar has been drawn at least once.
            const bool running = shown(f, "Command1") && !text(f, "Label1").empty();
            if (running && !duringran) {
                // Set before the callback: `during` may press the cancel button and let further
                // events in, and it must still run once only.
                duringran = true;
                if (during) during(*f);
            }
            if (shown(f, "Frame2") && !atendran) {
                atendran = true;
                if (atend) atend(*f);
                // Closes the dialog from its result face, which lets the blocked click in press
                // return.
                f->findChild<QPushButton*>("Command2")->click();
            }
            if (clock.elapsed() > 20000) f->done(0);  // never hang the suite
        });
        // A zero interval fires whenever the event loop has nothing else to do, so the run is
        // looked at each time it lets events in. The timer has to be running before the click
        // below, because nothing after that line executes until the dialog is closed.
        timer.start(0);
        w.Picture4_Click();
    }
};

}  // namespace

TEST(Form133, LayoutAsDesigned)
{
    // The dialog is only constructed here, neither loaded nor shown, so these checks describe the
    // state every later step starts from.
    WindowRig rig;
    Form133 f(&rig.w);
    EXPECT_EQ(f.windowTitle().toStdString(), "Aufbereitung-Korrektur");
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(f.size(), QSize(twips(4065), twips(4050)));
    // The counters start as " 0", with the leading blank the program puts before a number that is
    // not negative. The later checks for " 5" and " 1" follow the same form.
    const std::pair<const char*, const char*> captions[] = {
        {"Frame1", "Funktion:"},
        {"Label3", "-Verbinde zu kleine Linienelemente"},
        {"Label4", "-Lösche doppelte und zu kleine Elemente"},
        {"Label5", "-Schließe  Konturlücken < 0.1 mm"},
        {"Frame3", "Aufbereitung-Korrektur"},
        {"Label1", ""},
        {"Label15", "Lösche/erneuere Elemente:"},
        {"Label17", " 0"},
        {"Label18", "Sortiere Elemente:"},
        {"Label19", " 0"},
        {"Frame2", "Aufbereitung-Korrektur beendet !"},
        {"Label10", "Linien vorher:"},
        {"Label11", "Linien aktuell:"},
        {"Label13", "Bögen vorher:"},
        {"Label14", "Bögen aktuell:"},
        {"Command1", "Abbruch - Exit"},
        {"Command2", "Exit"},
    };
    for (const auto& [name, caption] : captions) EXPECT_EQ(text(&f, name), caption) << name;
    for (const char* name : {"Frame2", "Label10", "Label11", "Label13", "Label14", "Label15", "Label17",
                             "Label18", "Label19", "Label7", "Command1"}) {
        EXPECT_FALSE(shown(&f, name)) << name << " is hidden as designed";
    }
    for (const char* name : {"Frame1", "Frame3", "Label1", "Label3", "Command2"}) {
        EXPECT_TRUE(shown(&f, name)) << name;
    }
    for (const char* name : {"Label3", "Label4", "Label5"}) {
        EXPECT_EQ(f.control(name)->palette().color(QPalette::WindowText), QColor(128, 128, 128)) << name;
    }
    EXPECT_EQ(f.control("Label1")->palette().color(QPalette::Window), QColor(0, 0, 128));
    EXPECT_EQ(f.control("Label1")->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(f.control("Label17")->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_EQ(f.control("Label19")->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    // The longest bar fits its label.
    const QFontMetrics fm(f.control("Label1")->font());
    // The bar is text, so its width depends on the font. If the font or the label width changes, a
    // full bar could be cut off without any other check noticing.
    EXPECT_LE(fm.horizontalAdvance(QString::fromStdString(corrbar(63))), f.control("Label1")->width());
}

TEST(Form133, LoadCentresOverTheMainWindow)
{
    WindowRig rig;
    // The main window is shown first so that its frame has a real position to centre on. Two
    // pixels of difference are allowed because the centre of a rectangle is rounded to whole
    // pixels.
    rig.w.show();
    Form133 f(&rig.w);
    f.load();
    const QRect m = rig.w.frameGeometry();
    EXPECT_NEAR(f.frameGeometry().center().x(), m.center().x(), 2);
    EXPECT_NEAR(f.frameGeometry().center().y(), m.center().y(), 2);
}

TEST(Form133, ASecondPressIsRefused)
{
    WindowRig rig;
    drawing(rig.w);
    // The store is filled and only the flag is set, so the refusal can come from the flag alone
    // and not from an empty drawing. The 8 lines at the end show that no correction took place.
    rig.w.d.corrdone = 1;
    Driver drive;
    drive.press(rig.w);
    EXPECT_FALSE(drive.sawdialog);
    ASSERT_EQ(rig.w.port.shown.size(), 1u);
    EXPECT_EQ(rig.w.port.shown[0].text, "Funktion bereits ausgeführt !");
    EXPECT_EQ(rig.w.port.shown[0].title, "Exit");
    EXPECT_EQ(rig.w.port.shown[0].icon, Icon::information);
    EXPECT_EQ(picture(rig.w).toStdString(), "correction") << "the image does not change";
    EXPECT_EQ(rig.w.d.linecount, 8);
}

TEST(Form133, AnEmptyStoreFlashesTheButtonAndIsRefused)
{
    WindowRig rig;
    rig.w.show();
    // Paint events reach only a window that is on the screen, and the spy below depends on them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.w));
    QStringList painted;
    auto* button = rig.w.findChild<PictureBox*>("Picture4");
    struct Spy : QObject {
        PictureBox* b;
        QStringList* out;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // Notes the image at the moment of each paint. After the click the button is back to
            // "correction", so the busy image can be seen only while it is being painted.
            // Returning false lets the button handle the event as usual.
            if (e->type() == QEvent::Paint) out->append(b->picture());
            return false;
        }
    } spy;
    spy.b = button;
    spy.out = &painted;
    button->installEventFilter(&spy);
    Driver drive;
    drive.press(rig.w);
    button->removeEventFilter(&spy);
    EXPECT_FALSE(drive.sawdialog);
    EXPECT_EQ(rig.w.port.messages(), std::vector<std::string>{"Keine Elemente vorhanden !"});
    EXPECT_TRUE(painted.contains("correctionbusy")) << painted.join(",").toStdString();
    EXPECT_EQ(picture(rig.w).toStdString(), "correction");
}

TEST(Form133, ACompletedRunShowsTheCounts)
{
    WindowRig rig;
    rig.w.show();
    drawing(rig.w);
    // Markers, mark mode and the hint label get values other than their cleared ones; otherwise
    // the checks for 0 and "" after the run would pass even if nothing was cleared.
    rig.w.d.ptcount = 5;
    rig.w.d.markmode = 2;
    rig.w.port.settext(formmain, "Label3", "Endpunkte");
    // Each value starts as the opposite of what is expected below, so the test also fails when
    // `during` never runs.
    bool lockedduring = false, heightduring = false, exitduring = true;
    int formduring = 0;
    Driver drive;
    drive.during = [&](Form133& f) {
        lockedduring = !rig.w.centralWidget()->isEnabled() && !rig.w.menuBar()->isEnabled();
        // The running face is taller than the designed one: 4680 twips against the 4050 that the
        // layout test expects.
        heightduring = f.height() == twips(4680);
        exitduring = shown(&f, "Command2");
        formduring = rig.w.d.progressform;
        f.grab().save(QString(TRELLANE_BINARY_DIR) + "/form133-running.png");
    };
    drive.atend = [&](Form133& f) {
        // 8 lines lose 4 doubles and gain 1 for the tiny arc, which gives 5; 2 arcs lose the tiny
        // one, which gives 1.
        EXPECT_EQ(text(&f, "Label10"), "Linien vorher: 8");
        EXPECT_EQ(text(&f, "Label11"), "Linien aktuell: 5");
        EXPECT_EQ(text(&f, "Label13"), "Bögen vorher: 2");
        EXPECT_EQ(text(&f, "Label14"), "Bögen aktuell: 1");
        for (const char* name : {"Frame2", "Label10", "Label11", "Label13", "Label14", "Command2"})
            EXPECT_TRUE(shown(&f, name)) << name;
        for (const char* name : {"Frame3", "Command1", "Label7", "Label15", "Label17", "Label18", "Label19"})
            EXPECT_FALSE(shown(&f, name)) << name;
        for (const char* name : {"Label3", "Label4", "Label5"})
            EXPECT_EQ(f.control(name)->palette().color(QPalette::WindowText), QColor(Qt::black)) << name;
        // The main window is released as soon as the result frame shows, not only when the dialog
        // is closed.
        EXPECT_TRUE(rig.w.centralWidget()->isEnabled());
        f.grab().save(QString(TRELLANE_BINARY_DIR) + "/form133-done.png");
    };
    drive.press(rig.w);
    EXPECT_TRUE(drive.atendran);
    EXPECT_TRUE(lockedduring) << "the main window is disabled during the run";
    EXPECT_TRUE(heightduring);
    EXPECT_FALSE(exitduring);
    EXPECT_EQ(formduring, formcorrect);
    EXPECT_TRUE(rig.w.port.shown.empty());
    const Drawing& d = rig.w.d;
    EXPECT_EQ(d.corrdone, 1) << "conversion and smoothing are accepted from now on";
    EXPECT_EQ(d.linecount, 5);
    EXPECT_EQ(d.arccount, 1);
    EXPECT_EQ(d.ptcount, 0) << "markers cleared";
    EXPECT_EQ(d.markmode, 0);
    EXPECT_EQ(rig.w.port.text(formmain, "Label3"), "");
    EXPECT_EQ(d.progressform, 0);
    EXPECT_EQ(d.corrnewrun, 0);
    EXPECT_FALSE(rig.w.findChild<QWidget*>("undo")->isEnabled());
    EXPECT_EQ(rig.w.port.text(formmain, "wert1"), " 5");
    EXPECT_EQ(rig.w.port.text(formmain, "wert2"), " 1");
    EXPECT_EQ(picture(rig.w).toStdString(), "correctiondone");
    rig.w.findChild<PictureBox*>("Picture4")->grab().save(QString(TRELLANE_BINARY_DIR) + "/picture4-done.png");
    EXPECT_EQ(rig.ends, 0);
    EXPECT_FALSE(rig.exists("work/tempx.dat"));

    // And the button now refuses.
    rig.w.Picture4_Click();
    // The list holds exactly one entry because the completed run itself showed no message. Here
    // the flag was set by a real run, not by hand as in the test of the second press.
    EXPECT_EQ(rig.w.port.messages(), std::vector<std::string>{"Funktion bereits ausgeführt !"});
}

TEST(Form133, NoToTheCancelQuestionContinuesTheSameRun)
{
    WindowRig rig;
    drawing(rig.w);
    // The answer is queued before the run, since the question comes up in the middle of it.
    rig.w.port.answers = {false};
    Driver drive;
    drive.during = [&](Form133& f) {
        f.findChild<QPushButton*>("Command1")->click();
        f.activate();  // the dialog becomes active again after the question
    };
    // The counts at the end are those of an undisturbed run, and one question is all that was
    // shown: becoming active again neither starts the correction anew nor asks a second time.
    drive.press(rig.w);
    EXPECT_TRUE(drive.duringran);
    EXPECT_TRUE(drive.atendran);
    ASSERT_EQ(rig.w.port.shown.size(), 1u);
    EXPECT_EQ(rig.w.port.shown[0].kind, "ask");
    EXPECT_EQ(rig.w.port.shown[0].title, "Trellane");
    EXPECT_EQ(rig.w.port.shown[0].text, "Vorgang abbrechen ?");
    EXPECT_EQ(rig.w.d.corrdone, 1);
    EXPECT_EQ(rig.w.d.linecount, 5);
    EXPECT_EQ(rig.ends, 0);
}

TEST(Form133, ACancelEndsInTheReload)
{
    struct Case {
        const char* name;
        bool lastthere;
        std::vector<std::string> messages;
        std::size_t starts;
    };
    const Case cases[] = {
        {"last drawing present", true, {}, 1},
        {"last drawing gone", false, {"Letzte DXF-Datei nicht gefunden !"}, 0},
    };
    for (const auto& c : cases) {
        WindowRig rig;
        drawing(rig.w);
        rig.dir.write("last.dxf", "0\nSECTION\n");
        // last.dxf is written in both cases; only the path stored in par.dat differs. The outcome
        // therefore depends on the file that par.dat names, not on what else lies in the folder.
        const std::string last = c.lastthere ? rig.dir.file("last.dxf") : rig.dir.file("gone.dxf");
        ASSERT_TRUE(writelines(rig.dir.file("par.dat"), {last, " 30", "last.dxf"}));
        rig.w.mausanr();
        rig.w.port.answers = {true};
        Driver drive;
        drive.during = [&](Form133& f) { f.findChild<QPushButton*>("Command1")->click(); };
        drive.press(rig.w);
        EXPECT_TRUE(drive.duringran) << c.name;
        EXPECT_FALSE(drive.atendran) << c.name;
        // The main window no longer has the dialog as a child, so it was destroyed and not merely
        // hidden.
        EXPECT_FALSE(rig.w.findChild<Form133*>()) << c.name << ": the dialog is gone";
        EXPECT_EQ(rig.w.port.messages(), c.messages) << c.name;
        ASSERT_EQ(rig.started.size(), c.starts) << c.name;
        // Only an existing drawing starts the loader, once and with the same argument as the open
        // command. A missing one gives the message and no start.
        if (c.starts == 1) {
            EXPECT_EQ(rig.started[0].program, rig.dir.folder() + "load") << c.name;
            EXPECT_EQ(rig.started[0].args, std::vector<std::string>{loaderkey}) << c.name;
        }
        EXPECT_EQ(rig.ends, 1) << c.name << ": the program ends either way";
        EXPECT_EQ(rig.w.d.wheelhooked, 0) << c.name;
        // A cancelled run does not count as a correction: the flag stays 0, while a completed run
        // sets it to 1.
        EXPECT_EQ(rig.w.d.corrdone, 0) << c.name;
        EXPECT_TRUE(rig.w.centralWidget()->isEnabled()) << c.name;
    }
}

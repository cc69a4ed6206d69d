// The lines-to-arcs button and dialog: the button's refusals, the dialog's
// load and slider, the T check of Start, the three faces, the result counts,
// the cancel with its roll-back and Undo after a completed run.
#include "window/form35.h"
#include "window/icons.h"
#include "dialogfixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace trellane;
using trellane::fixture::addarc;
using trellane::fixture::addline;
using trellane::fixture::on;
using trellane::fixture::snapshot;
using trellane::fixture::text;
using trellane::fixture::WindowRig;

namespace {

// A circle of radius r about (cx, cy) drawn as n chords.
void polycircle(Drawing& d, double cx, double cy, double r, int n)
{
    // Chord k runs from angle 2*pi*k/n to 2*pi*(k+1)/n, so each one ends where the next begins and
    // the last returns to the start, apart from rounding. With n = 4 and r = 1 the first chord
    // goes from (cx+1, cy) to (cx, cy+1).
    for (int k = 0; k < n; ++k) {
        const double a0 = 2 * M_PI * k / n, a1 = 2 * M_PI * (k + 1) / n;
        addline(d, cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1),
                cy + r * std::sin(a1));
    }
}

// A drawing ready for the conversion: a 360-chord circle and a square.
void prepared(Drawing& d)
{
    // 360 chords and 4 sides make the 364 lines that later checks expect. A chord is about 0.35
    // long, a side of the square 20. The circle ends at x = 60 and the square begins at x = 80, so
    // the two never touch.
    polycircle(d, 40, 40, 20, 360);
    addline(d, 80, 10, 100, 10);
    addline(d, 100, 10, 100, 30);
    addline(d, 100, 30, 80, 30);
    addline(d, 80, 30, 80, 10);
    // Without this flag the button refuses to open the dialog, as the refusal test shows for
    // uncorrected lines.
    d.corrdone = 1;
}

// Presses the button and runs `drive` inside the dialog once it is shown;
// a dialog still open afterwards is closed with Exit. True when it was shown.
bool withdialog(WindowRig& rig, const std::function<void(Form35&)>& drive)
{
    // Binds the shared helper to this dialog class and to the button that opens it, so the tests
    // below pass only what they do inside the dialog.
    return fixture::withdialog<Form35>(rig, &MainWindow::Command8_Click, drive);
}

}  // namespace

TEST(ConversionButton, RefusesWithoutElementsOrCorrection)
{
    // Each row gives the name, whether there are lines, whether there is an arc, the correction
    // flag and the expected message; nullptr means that the dialog opens. The second row fixes the
    // order of the checks: with both conditions unmet, the empty drawing is reported. One arc
    // alone is enough to count as a drawing.
    fixture::expectrefusals<Form35>(&MainWindow::Command8_Click, {
        {"empty drawing", false, false, 1, "Keine Elemente vorhanden !"},
        {"empty drawing before the correction", false, false, 0, "Keine Elemente vorhanden !"},
        {"lines before the correction", true, false, 0,
         "Befehl >Start: Aufbereitung-Korrektur< nicht ausgeführt  !"},
        {"an arc only, before the correction", false, true, 0,
         "Befehl >Start: Aufbereitung-Korrektur< nicht ausgeführt  !"},
        {"an arc only, corrected", false, true, 1, nullptr},
        {"lines, corrected", true, false, 1, nullptr},
    });
}

TEST(ConversionButton, ClearsTheMarkersBeforeTheDialogAndTheJunctionsAfter)
{
    WindowRig rig;
    Drawing& d = rig.w.d;
    prepared(d);
    // Everything the button has to reset starts with another value, the cancel flag included, so a
    // reset that is left out shows up.
    d.ptcount = 7;
    d.markmode = 2;
    d.anglehover = 1;
    d.cancelflag = 1;
    rig.w.port.settext(formmain, "Label3", "Endpunkte");
    rig.w.findChild<QLabel*>("Label2")->show();
    bool cleared = false;
    const bool shown = withdialog(rig, [&](Form35&) {
        // Evaluated while the dialog is open, because the resets must be done before the user can
        // work in it. Looking only after closing would not tell which side of the dialog they
        // happened on.
        cleared = d.ptcount == 0 && d.markmode == 0 && d.anglehover == 0 && d.cancelflag == 0 &&
                  rig.w.port.text(formmain, "Label3").empty() &&
                  !rig.w.findChild<QLabel*>("Label2")->isVisible();
        // Simulates what a run may leave behind. Both values must be 0 once the dialog is closed,
        // so the button has to clean up a second time after it.
        d.junctcount = 3;
        d.cancelflag = 1;
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(cleared);
    EXPECT_EQ(d.junctcount, 0);
    EXPECT_EQ(d.cancelflag, 0);
}

TEST(ConversionDialog, FirstFace)
{
    WindowRig rig;
    prepared(rig.w.d);
    withdialog(rig, [&](Form35& f) {
        EXPECT_EQ(f.windowTitle().toStdString(), "Kleine Linien zu Kreisbögen");
        EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
        // The dialog changes its face by its height: 3735 twips at the start, 4365 during the run
        // and 3420 for the result.
        EXPECT_EQ(f.height(), twips(3735));
        EXPECT_TRUE(on(f, "Command2")->isVisible());
        EXPECT_FALSE(on(f, "Command1")->isVisible());
        EXPECT_TRUE(on(f, "Frame1")->isVisible());
        EXPECT_TRUE(on(f, "Picture1")->isVisible());
        EXPECT_EQ(on<QGroupBox>(f, "Frame1")->title().toStdString(), "Toleranz");
        for (const char* l : {"Label9", "Label10", "Label11", "Label13", "Label14"})
            EXPECT_FALSE(on(f, l)->isVisible()) << l;
        // The progress labels lie below the visible area.
        for (const char* l : {"Label3", "Label4", "Label5"})
            EXPECT_GE(on(f, l)->y(), f.height()) << l;
        // The slider counts hundredths of T, so 1 to 200 covers the permitted range of 0.01 to 2.
        auto* s = on<QScrollBar>(f, "HScroll1");
        EXPECT_EQ(s->minimum(), 1);
        EXPECT_EQ(s->maximum(), 200);
        EXPECT_EQ(s->pageStep(), 2);
        f.grab().save(QString(TRELLANE_BINARY_DIR) + "/form35-start.png");
        // Escape does not close a dialog without a control box.
        f.reject();
        EXPECT_TRUE(f.isVisible());
    });
}

TEST(ConversionDialog, LoadShowsTheStoredTolerance)
{
    struct Case {
        const char* name;
        double convtol;
        const char* text;
        int value;
    };
    // T times 100 is rounded to a slider step, and the text is then written from that step: 0.123
    // gives 12.3, step 12 and " .12". 0.125 gives 12.5, which goes to the even 12. Outside 0.01 to
    // 2 the designed state stays, which is why its text reads "0.1" and not " .1".
    const Case cases[] = {
        {"the design value", 0.1, " .1", 10},
        {"a quarter", 0.25, " .25", 25},
        {"the text follows the rounded slider", 0.123, " .12", 12},
        {"a half hundredth rounds to even", 0.125, " .12", 12},
        {"lower bound", 0.01, " .01", 1},
        {"upper bound", 2, " 2", 200},
        {"just under: design values", 0.009, "0.1", 10},
        {"just over: design values", 2.001, "0.1", 10},
        {"zero: design values", 0, "0.1", 10},
    };
    for (const auto& c : cases) {
        WindowRig rig;
        rig.w.d.convtol = c.convtol;
        // The dialog is built but never shown, so the stored tolerance has to be taken over during
        // construction. It is also why every case needs a new dialog.
        Form35 f(rig.w);
        EXPECT_EQ(text(f, "Text1"), c.text) << c.name;
        EXPECT_EQ(on<QScrollBar>(f, "HScroll1")->value(), c.value) << c.name;
    }
}

TEST(ConversionDialog, SliderWritesTheText)
{
    WindowRig rig;
    Form35 f(rig.w);
    auto* s = on<QScrollBar>(f, "HScroll1");
    // Neighbouring values differ because a scroll bar reports a change only when its value really
    // changes. The text is the value divided by 100, without a leading or trailing zero: 37 gives
    // " .37" and 200 gives " 2".
    const std::pair<int, const char*> cases[] = {{15, " .15"}, {1, " .01"}, {200, " 2"}, {100, " 1"}, {37, " .37"}};
    for (const auto& [value, want] : cases) {
        s->setValue(value);
        EXPECT_EQ(text(f, "Text1"), want) << value;
    }
}

TEST(ConversionDialog, StartChecksT)
{
    struct Case {
        const char* name;
        const char* text;
        bool accepted;
    };
    // The text is read as a leading number. "0,5" stops at the comma and gives 0, and "abc" and
    // the empty text are refused as well, so all three end in the same range message as 0.009.
    const Case cases[] = {
        {"lower bound", "0.01", true},
        {"upper bound", "2", true},
        {"with its leading blank", " .5", true},
        {"just under", "0.009", false},
        {"just over", "2.001", false},
        {"decimal comma reads as 0", "0,5", false},
        {"no number", "abc", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        WindowRig rig;
        Drawing& d = rig.w.d;
        prepared(d);
        // Differs from every T typed in the table, so an accepted start must visibly replace it
        // and a refused one must visibly leave it.
        d.convtol = 0.3;
        const auto before = snapshot(d);
        withdialog(rig, [&](Form35& f) {
            on<QLineEdit>(f, "Text1")->setText(c.text);
            f.Command3_Click();
            // Can be checked on the next line because Command3_Click returns only when the run is
            // over or the start was refused. The dialog stays open either way, and the helper
            // closes it.
            EXPECT_EQ(f.finished(), c.accepted) << c.name;
            EXPECT_TRUE(f.isVisible()) << c.name;
            if (!c.accepted) {
                EXPECT_EQ(f.height(), twips(3735)) << c.name;
                EXPECT_TRUE(on(f, "Command2")->isVisible()) << c.name;
                EXPECT_TRUE(on(f, "Frame1")->isEnabled()) << c.name;
            }
        });
        const auto messages = rig.w.port.messages();
        if (c.accepted) {
            EXPECT_TRUE(messages.empty()) << c.name;
            EXPECT_DOUBLE_EQ(d.convtol, leadnum(c.text)) << c.name;
            EXPECT_TRUE(d.undoenabled) << c.name;
        } else {
            ASSERT_EQ(messages.size(), 1u) << c.name;
            EXPECT_EQ(messages[0], "T außerhalb Wertbereich (0.01 bis 2)") << c.name;
            EXPECT_EQ(rig.w.port.shown[0].title, "Abbruch") << c.name;
            EXPECT_EQ(rig.w.port.shown[0].icon, Icon::critical) << c.name;
            // A refusal comes before anything is touched: elements, stored T and Undo are as they
            // were, and the user can correct the text in the same dialog.
            EXPECT_EQ(snapshot(d), before) << c.name;
            EXPECT_DOUBLE_EQ(d.convtol, 0.3) << c.name;
            EXPECT_FALSE(d.undoenabled) << c.name;
        }
    }
}

TEST(ConversionDialog, CompletedRunShowsTheCountsAndUndoBringsTheDrawingBack)
{
    WindowRig rig;
    Drawing& d = rig.w.d;
    prepared(d);
    const auto before = snapshot(d);
    int32_t lines = 0, arcs = 0;
    withdialog(rig, [&](Form35& f) {
        on<QLineEdit>(f, "Text1")->setText("0.1");
        bool ranwithface = false;
        // Looks at the dialog while the run goes on.
        QTimer::singleShot(0, &f, [&] {
            // Runs inside Command3_Click, at the first moment the conversion lets events in. If
            // that never happened, ranwithface would stay false and the test would fail.
            f.grab().save(QString(TRELLANE_BINARY_DIR) + "/form35-running.png");
            // The main window is locked through its central widget and its menu bar, while the
            // dialog itself stays enabled so that the cancel button can be pressed.
            ranwithface = f.running() && f.height() == twips(4365) && on(f, "Command1")->isVisible() &&
                          !on(f, "Command2")->isVisible() && !on(f, "Frame1")->isEnabled() &&
                          !rig.w.centralWidget()->isEnabled() && !rig.w.menuBar()->isEnabled() &&
                          f.isEnabled() && d.progressform == formconvert;
        });
        f.Command3_Click();
        EXPECT_TRUE(ranwithface);
        ASSERT_TRUE(f.finished());
        lines = d.linecount;
        arcs = d.arccount;
        EXPECT_EQ(text(f, "Label10"), "Linien vorher: 364");
        EXPECT_EQ(text(f, "Label13"), "Bögen vorher: 0");
        // There is no blank after the colon because numtext brings its own: 4 lines give "Linien
        // aktuell: 4".
        EXPECT_EQ(text(f, "Label11"), "Linien aktuell:" + numtext(lines));
        EXPECT_EQ(text(f, "Label14"), "Bögen aktuell:" + numtext(arcs));
        EXPECT_EQ(f.height(), twips(3420));
        EXPECT_EQ(on(f, "Command2")->pos(), QPoint(twips(1650), twips(1890)));
        EXPECT_TRUE(on(f, "Command2")->isVisible());
        EXPECT_FALSE(on(f, "Command1")->isVisible());
        for (const char* c : {"Picture1", "Frame1", "Label3", "Label4", "Label5"})
            EXPECT_FALSE(on(f, c)->isVisible()) << c;
        for (const char* c : {"Label9", "Label10", "Label11", "Label13", "Label14"})
            EXPECT_TRUE(on(f, c)->isVisible()) << c;
        EXPECT_EQ(text(f, "Label9"), "Konvertierung beendet !");
        f.grab().save(QString(TRELLANE_BINARY_DIR) + "/form35-done.png");
        EXPECT_EQ(f.palette().color(QPalette::Window), QColor(Qt::white));
        EXPECT_TRUE(rig.w.centralWidget()->isEnabled());
        EXPECT_TRUE(rig.w.menuBar()->isEnabled());
        // Start cannot run again on the result face.
        f.Command3_Click();
        // The second press leaves the line count of the finished run alone; a repeated start must
        // not convert the result once more.
        EXPECT_EQ(d.linecount, lines);
    });
    // The square stays four lines; the circle becomes a few arcs.
    EXPECT_EQ(lines, 4);
    // The number of arcs is given as a range because it depends on how the chords are grouped. The
    // 4 lines above are exact: none of the 360 chords may be left over, and no side of the square
    // may be taken into an arc.
    EXPECT_GE(arcs, 7);
    EXPECT_LE(arcs, 12);
    EXPECT_EQ(d.progressform, 0);
    EXPECT_EQ(d.cancelflag, 0);
    EXPECT_EQ(d.junctcount, 0);
    EXPECT_EQ(rig.w.port.text(formmain, "wert1"), numtext(lines));
    EXPECT_EQ(rig.w.port.text(formmain, "wert2"), numtext(arcs));
    EXPECT_TRUE(rig.w.port.messages().empty());
    EXPECT_TRUE(rig.w.findChild<QPushButton*>("undo")->isEnabled());

    // The yes is queued before Undo is pressed. The whole snapshot is compared, not just the
    // counts, so the chords must come back exactly as they were before Start.
    rig.w.port.answers = {true};
    rig.w.undo_Click();
    EXPECT_EQ(snapshot(d), before);
    EXPECT_EQ(rig.w.port.text(formmain, "wert1"), " 364");
}

TEST(ConversionDialog, CancelRestoresExactlyTheDrawingBeforeStart)
{
    struct Case {
        const char* name;
        bool answer;
    };
    const Case cases[] = {{"answered J: rolled back", true}, {"answered N: the run goes on", false}};
    for (const auto& c : cases) {
        WindowRig rig;
        Drawing& d = rig.w.d;
        prepared(d);
        // Stored T and typed T differ on purpose. After the run T is 0.2 for both answers: the
        // roll-back brings back the elements, not the tolerance taken over by Start.
        d.convtol = 0.5;
        const auto before = snapshot(d);
        bool closed = false;
        bool finished = false;
        withdialog(rig, [&](Form35& f) {
            on<QLineEdit>(f, "Text1")->setText("0.2");
            rig.w.port.answers = {c.answer};
            // Abbruch pressed at the first moment the run lets events in.
            QTimer::singleShot(0, &f, [&] { f.Command1_Click(); });
            f.Command3_Click();
            // Read here, inside the dialog callback, because the helper closes a dialog that is
            // still open afterwards and the two answers would then look alike.
            closed = !f.isVisible();
            finished = f.finished();
        });
        ASSERT_FALSE(rig.w.port.shown.empty()) << c.name;
        EXPECT_EQ(rig.w.port.shown[0].kind, "ask") << c.name;
        EXPECT_EQ(rig.w.port.shown[0].title, "Trellane") << c.name;
        EXPECT_EQ(rig.w.port.shown[0].text, "Vorgang abbrechen ?") << c.name;
        EXPECT_DOUBLE_EQ(d.convtol, 0.2) << c.name;
        EXPECT_EQ(d.cancelflag, 0) << c.name;
        EXPECT_TRUE(rig.w.centralWidget()->isEnabled()) << c.name;
        // After a yes the dialog closes itself, the counts on the main window are back to 364 and
        // there is nothing to undo. The progress form keeps its value here, while a completed run
        // sets it to 0.
        if (c.answer) {
            EXPECT_TRUE(closed) << c.name;
            EXPECT_FALSE(finished) << c.name;
            EXPECT_EQ(snapshot(d), before) << c.name;
            EXPECT_FALSE(d.undoenabled) << c.name;
            EXPECT_EQ(d.progressform, formconvert) << c.name;
            EXPECT_EQ(rig.w.port.text(formmain, "wert1"), " 364") << c.name;
        } else {
            EXPECT_FALSE(closed) << c.name;
            EXPECT_TRUE(finished) << c.name;
            // Fewer lines than before show that the run really went on after the question and did
            // not merely leave the dialog open.
            EXPECT_LT(d.linecount, 364) << c.name;
            EXPECT_TRUE(d.undoenabled) << c.name;
        }
    }
}

TEST(ConversionDialog, ExitClosesAndChangesNothing)
{
    WindowRig rig;
    Drawing& d = rig.w.d;
    prepared(d);
    const auto before = snapshot(d);
    bool closed = false;
    withdialog(rig, [&](Form35& f) {
        // Leaves from the first face, before any start. Undo must stay off because no earlier
        // state has been stored.
        f.Command2_Click();
        closed = !f.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(snapshot(d), before);
    EXPECT_FALSE(d.undoenabled);
}

TEST(ConversionDialog, TOfTheLastAcceptedStartIsWrittenWithTheSettings)
{
    struct Case {
        const char* name;
        const char* typed;
        const char* written;  // line 9 of the settings file
    };
    const Case cases[] = {
        {"accepted", "0.37", " .37"},
        {"refused: the T before stays", "2.5", " .3"},
    };
    for (const auto& c : cases) {
        WindowRig rig;
        Drawing& d = rig.w.d;
        prepared(d);
        // Stands for the T of an earlier accepted start; the refused case expects exactly this
        // value in the file.
        d.convtol = 0.3;
        withdialog(rig, [&](Form35& f) {
            on<QLineEdit>(f, "Text1")->setText(c.typed);
            f.Command3_Click();
        });
        rig.w.port.answers = {true};
        // Makes the program write its settings, so that the stored T can be read back from the
        // file. The number is written in the program's own form, 0.37 as " .37".
        rig.w.info_Click();
        const auto lines = rig.lines("work/ground.pro");
        ASSERT_GE(lines.size(), 9u) << c.name;
        EXPECT_EQ(lines[8], c.written) << c.name;
    }
}

TEST(ConversionDialog, CentredOverTheMainWindow)
{
    WindowRig rig;
    // Moved away from the corner so that a dialog left at its default position would not pass by
    // chance. One pixel of difference is allowed for halving odd sizes.
    rig.w.move(40, 30);
    Form35 f(rig.w);
    const QPoint main = rig.w.frameGeometry().center(), dialog = f.frameGeometry().center();
    EXPECT_LE(std::abs(main.x() - dialog.x()), 1);
    EXPECT_LE(std::abs(main.y() - dialog.y()), 1);
}

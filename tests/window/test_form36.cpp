// The smoothing button and dialog: the button's refusals and its question
// above 10000 elements, the dialog's load, sliders and text boxes, the T and
// TL checks of Start, the running face, the cancel with its roll-back and
// Undo after a completed run.
#include "window/form36.h"
#include "window/icons.h"
#include "dialogfixture.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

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

// A corrected drawing of one closed square of four lines: only the line/line
// fillet has something to do in it.
void square(Drawing& d)
{
    // Each line starts where the one before ends and the last returns to (10, 10), so the square
    // has four corners for the fillet to round, which is why later tests expect four arcs.
    addline(d, 10, 10, 30, 10);
    addline(d, 30, 10, 30, 30);
    addline(d, 30, 30, 10, 30);
    addline(d, 10, 30, 10, 10);
    // The button refuses a drawing with lines while this flag is 0, so without it the dialog would
    // not open in the tests that use the square.
    d.corrdone = 1;
}

// Presses the button and runs `drive` inside the dialog once it is shown;
// a dialog still open afterwards is closed with Exit. True when it was shown.
bool withdialog(WindowRig& rig, const std::function<void(Form36&)>& drive)
{
    return fixture::withdialog<Form36>(rig, &MainWindow::Command9_Click, drive);
}

}  // namespace

TEST(SmoothingButton, RefusesWithoutElementsOrCorrection)
{
    // The flags in a row stand for lines, arcs and the finished correction; nullptr means the
    // dialog opens. The second row breaks both conditions and expects the text about elements,
    // which fixes the order of the two checks. An arc alone is enough to count as an element.
    fixture::expectrefusals<Form36>(&MainWindow::Command9_Click, {
        {"empty drawing", false, false, 1, "Keine Elemente vorhanden !"},
        {"empty drawing before the correction", false, false, 0, "Keine Elemente vorhanden !"},
        {"lines before the correction", true, false, 0,
         "Befehl >Start: Aufbereitung-Korrektur< nicht ausgeführt  !"},
        {"an arc only, corrected", false, true, 1, nullptr},
        {"lines, corrected", true, false, 1, nullptr},
    });
}

TEST(SmoothingButton, AsksAbove10000Elements)
{
    struct Case {
        const char* name;
        int lines;
        int arcs;
        bool answer;
        bool asked;
        bool shown;
    };
    // The limit is exclusive and applies to the sum of lines and arcs: 10000 passes unasked, while
    // 9000 + 1001 = 10001 asks, although neither count alone exceeds 10000.
    const Case cases[] = {
        {"exactly 10000: no question", 10000, 0, false, false, true},
        {"10001 answered N", 10001, 0, false, true, false},
        {"10001 answered J", 10001, 0, true, true, true},
        {"lines and arcs add up: 10001", 9000, 1001, false, true, false},
    };
    for (const auto& c : cases) {
        WindowRig rig;
        Drawing& d = rig.w.d;
        // Line k runs from k to k + 0.5 and the next starts at k + 1, so no two lines touch. Only
        // their number matters here, since the dialog is closed without a Start.
        for (int k = 0; k < c.lines; ++k) addline(d, k, 0, k + 0.5, 0);
        for (int k = 0; k < c.arcs; ++k) addarc(d, k, 10, 0.3, 0, 90);
        d.corrdone = 1;
        // Values other than 0 let the end of the loop tell a button that cleared the markers from
        // one that left them alone.
        d.ptcount = 3;
        d.markmode = 2;
        // The first case queues a refusal although no question is expected. A question asked at
        // exactly 10000 would therefore also keep the dialog from opening.
        rig.w.port.answers = {c.answer};
        const bool shown = withdialog(rig, [](Form36&) {});
        EXPECT_EQ(shown, c.shown) << c.name;
        const bool asked = !rig.w.port.shown.empty() && rig.w.port.shown[0].kind == "ask";
        EXPECT_EQ(asked, c.asked) << c.name;
        if (asked) {
            EXPECT_EQ(rig.w.port.shown[0].title, "Längere Berechnungszeit") << c.name;
            EXPECT_EQ(rig.w.port.shown[0].text, "Kontrolle fortsetzen ? Anzahl Elemente>10000") << c.name;
        }
        // "N" leaves everything as it was, the markers included.
        EXPECT_EQ(d.ptcount, c.shown ? 0 : 3) << c.name;
        EXPECT_EQ(d.markmode, c.shown ? 0 : 2) << c.name;
    }
}

TEST(SmoothingButton, AfterTheDialogShowsTheCountsAndClearsTheMarkers)
{
    WindowRig rig;
    Drawing& d = rig.w.d;
    square(d);
    // Everything the button has to clear is first given a visible, non-zero state; otherwise the
    // checks inside the dialog would pass without any clearing.
    d.ptcount = 7;
    d.markmode = 2;
    d.anglehover = 1;
    rig.w.port.settext(formmain, "Label3", "Endpunkte");
    rig.w.findChild<QLabel*>("Label2")->show();
    bool cleared = false;
    // The flag is set only inside the dialog, so the later check that it is true also proves that
    // the dialog was shown.
    withdialog(rig, [&](Form36&) {
        cleared = d.ptcount == 0 && d.markmode == 0 && d.anglehover == 0 &&
                  rig.w.port.text(formmain, "Label3").empty() &&
                  !rig.w.findChild<QLabel*>("Label2")->isVisible();
        // Whatever happens in the dialog is cleared after it.
        d.junctcount = 2;
        d.ptcount = 5;
        d.markmode = 2;
        d.cancelflag = 1;
        rig.w.port.settext(formmain, "Label3", "x");
    });
    EXPECT_TRUE(cleared);
    EXPECT_EQ(d.junctcount, 0);
    EXPECT_EQ(d.ptcount, 0);
    EXPECT_EQ(d.markmode, 0);
    EXPECT_EQ(d.cancelflag, 0);
    EXPECT_EQ(rig.w.port.text(formmain, "Label3"), "");
    // Counts are written with a leading blank in front of the digits, so the blank belongs to the
    // expected text: four lines and no arcs.
    EXPECT_EQ(rig.w.port.text(formmain, "wert1"), " 4");
    EXPECT_EQ(rig.w.port.text(formmain, "wert2"), " 0");
}

TEST(SmoothingDialog, FirstFace)
{
    WindowRig rig;
    square(rig.w.d);
    withdialog(rig, [&](Form36& f) {
        EXPECT_EQ(f.windowTitle().toStdString(), "Konturen glätten");
        // Without a close button in the title bar, the dialog is left through its own buttons,
        // where a running smoothing can be handled.
        EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(f.height(), twips(5175));
        EXPECT_EQ(on<QGroupBox>(f, "Frame1")->title().toStdString(), "Toleranzen");
        EXPECT_EQ(on<QCheckBox>(f, "Check1")->text().toStdString(), "Optional TL: Linien - Linien (=>0.1)");
        EXPECT_TRUE(on(f, "Command2")->isVisible());
        EXPECT_FALSE(on(f, "Command1")->isVisible());
        EXPECT_TRUE(on(f, "Command1")->font().bold());
        // The option's caption is not cut off.
        EXPECT_LE(on(f, "Check1")->sizeHint().width(), on(f, "Check1")->width());
        // These labels belong to the running face and are hidden only by lying below the bottom
        // edge. Their position is compared because Qt can still report a widget outside its
        // parent's area as visible. Start raises the height from 5175 to 6390 twips to uncover
        // them.
        for (const char* l : {"Label3", "Label4", "Label5"}) EXPECT_GE(on(f, l)->y(), f.height()) << l;
        auto* s1 = on<QScrollBar>(f, "HScroll1");
        auto* s3 = on<QScrollBar>(f, "HScroll3");
        // A slider step is one hundredth, so 1 to 200 stands for T from 0.01 to 2, and 10 to 200
        // on the other slider stands for TL from 0.1 to 2.
        EXPECT_EQ(std::vector<int>({s1->minimum(), s1->maximum(), s1->pageStep()}), std::vector<int>({1, 200, 10}));
        EXPECT_EQ(std::vector<int>({s3->minimum(), s3->maximum(), s3->pageStep()}), std::vector<int>({10, 200, 10}));
        f.grab().save(QString(TRELLANE_BINARY_DIR) + "/form36-start.png");
        // Qt calls reject() when Escape is pressed. The dialog must ignore it and stay open.
        f.reject();
        EXPECT_TRUE(f.isVisible());
    });
}

TEST(SmoothingDialog, LoadShowsTheStoredSettings)
{
    struct Case {
        const char* name;
        double t, tl;
        int16_t tloption;
        const char *ttext, *tltext;
        int tvalue, tlvalue;
        bool ticked;
    };
    // A value in range goes through the slider and comes back rounded: 0.456 gives position 46 and
    // the text " .46". A value out of range is replaced by the design value, whose text "0.1"
    // differs from the " .1" a slider writes, though the slider still stands at 10.
    const Case cases[] = {
        {"design values", 0.1, 0.15, 0, " .1", " .15", 10, 15, false},
        {"bounds", 0.01, 0.1, 1, " .01", " .1", 1, 10, true},
        {"upper bounds", 2, 2, 1, " 2", " 2", 200, 200, true},
        {"rounded slider rewrites the text", 0.456, 0.333, 0, " .46", " .33", 46, 33, false},
        {"out of range: design values", 0.009, 0.099, 0, "0.1", "0.15", 10, 15, false},
        {"over the range: design values", 2.001, 2.001, 0, "0.1", "0.15", 10, 15, false},
    };
    for (const auto& c : cases) {
        WindowRig rig;
        rig.w.d.smootht = c.t;
        rig.w.d.smoothtl = c.tl;
        rig.w.d.tloption = c.tloption;
        // The constructor itself loads the settings, so they must be in the drawing before this
        // line; showing the dialog is not needed.
        Form36 f(rig.w);
        EXPECT_EQ(text(f, "Text1"), c.ttext) << c.name;
        EXPECT_EQ(text(f, "Text3"), c.tltext) << c.name;
        EXPECT_EQ(on<QScrollBar>(f, "HScroll1")->value(), c.tvalue) << c.name;
        EXPECT_EQ(on<QScrollBar>(f, "HScroll3")->value(), c.tlvalue) << c.name;
        EXPECT_EQ(on<QCheckBox>(f, "Check1")->isChecked(), c.ticked) << c.name;
    }
}

TEST(SmoothingDialog, SlidersAndTextBoxesRewriteEachOther)
{
    WindowRig rig;
    Form36 f(rig.w);
    auto* s1 = on<QScrollBar>(f, "HScroll1");
    auto* s3 = on<QScrollBar>(f, "HScroll3");
    // Position 37 is 0.37, written without the zero before the point. Position 120 below becomes "
    // 1.2", without a trailing zero.
    s1->setValue(37);
    EXPECT_EQ(text(f, "Text1"), " .37");
    s3->setValue(120);
    EXPECT_EQ(text(f, "Text3"), " 1.2");

    struct Case {
        const char* name;
        const char* box;
        const char* typed;
        int value;           // the slider afterwards
        const char* shown;   // the text afterwards
    };
    // The rows share one dialog and depend on their order. The lower bound moves the T slider to
    // 1, and the three refused entries after it expect that same 1 because they must not move it.
    // Likewise 0.09 leaves the TL slider at the 10 set by the row before.
    const Case cases[] = {
        {"T rounded to hundredths", "Text1", "0.456", 46, " .46"},
        {"T lower bound", "Text1", "0.01", 1, " .01"},
        {"T under the range: nothing happens", "Text1", "0.009", 1, "0.009"},
        {"T over the range: nothing happens", "Text1", "2.001", 1, "2.001"},
        {"T no number: nothing happens", "Text1", "x", 1, "x"},
        {"TL lower bound", "Text3", "0.1", 10, " .1"},
        {"TL under the range: nothing happens", "Text3", "0.09", 10, "0.09"},
        {"TL upper bound", "Text3", "2", 200, " 2"},
    };
    for (const auto& c : cases) {
        auto* e = on<QLineEdit>(f, c.box);
        e->setText(c.typed);
        // Leaving the box, as the focus moving elsewhere does.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        // The event is delivered before sendEvent returns, so slider and text can be read at once,
        // and the dialog needs neither to be shown nor to hold the real focus.
        QCoreApplication::sendEvent(e, &out);
        // The conversion to std::string makes this a comparison of characters; two const char
        // pointers would be compared by address.
        auto* s = std::string(c.box) == "Text1" ? s1 : s3;
        EXPECT_EQ(s->value(), c.value) << c.name;
        EXPECT_EQ(e->text().toStdString(), c.shown) << c.name;
    }
}

TEST(SmoothingDialog, StartChecksTAndTL)
{
    struct Case {
        const char* name;
        const char* t;
        bool ticked;
        const char* tl;
        const char* message;  // nullptr: accepted
    };
    const char* tmsg = "T außerhalb Wertbereich (0.01 bis 2)";
    const char* tlmsg = "T außerhalb Wertbereich (0.1 bis 2)";
    // The comma is not taken as a decimal point, since 0.5 would be in range and accepted. With T
    // = 3 and TL = 9 both are out of range, yet only the message for T may appear: the first
    // failed check ends the Start.
    const Case cases[] = {
        {"T lower bound", "0.01", false, "0.15", nullptr},
        {"T upper bound", "2", false, "0.15", nullptr},
        {"T just under", "0.009", false, "0.15", tmsg},
        {"T just over", "2.001", false, "0.15", tmsg},
        {"T with a decimal comma", "0,5", false, "0.15", tmsg},
        {"T refused before TL is looked at", "3", true, "9", tmsg},
        {"TL lower bound", "0.1", true, "0.1", nullptr},
        {"TL upper bound", "0.1", true, "2", nullptr},
        {"TL just under", "0.1", true, "0.099", tlmsg},
        {"TL just over", "0.1", true, "2.001", tlmsg},
        {"TL no number", "0.1", true, "abc", tlmsg},
        {"TL not tested without Check1", "0.1", false, "abc", nullptr},
    };
    for (const auto& c : cases) {
        WindowRig rig;
        Drawing& d = rig.w.d;
        square(d);
        // A refused T is still stored in the settings, so the comparison with this copy can hold
        // only because the snapshot does not include smootht.
        const auto before = snapshot(d);
        bool stayed = false;
        withdialog(rig, [&](Form36& f) {
            on<QLineEdit>(f, "Text1")->setText(c.t);
            on<QLineEdit>(f, "Text3")->setText(c.tl);
            on<QCheckBox>(f, "Check1")->setChecked(c.ticked);
            // An accepted Start runs the whole smoothing inside this call and closes the dialog
            // before returning; a refused one returns with the first face unchanged.
            f.Command3_Click();
            stayed = f.isVisible() && on(f, "Command2")->isVisible() && on(f, "Frame1")->isEnabled() &&
                     f.height() == twips(5175);
        });
        const auto messages = rig.w.port.messages();
        // T is stored before it is checked, so this holds for the refused rows as well.
        EXPECT_DOUBLE_EQ(d.smootht, leadnum(c.t)) << c.name;
        if (c.message) {
            EXPECT_TRUE(stayed) << c.name;
            ASSERT_EQ(messages.size(), 1u) << c.name;
            EXPECT_EQ(messages[0], c.message) << c.name;
            EXPECT_EQ(rig.w.port.shown[0].title, "Abbruch") << c.name;
            EXPECT_EQ(rig.w.port.shown[0].icon, Icon::critical) << c.name;
            EXPECT_EQ(snapshot(d), before) << c.name;
            // A refused Start must not offer an Undo, since the drawing was not changed.
            EXPECT_FALSE(d.undoenabled) << c.name;
        } else {
            EXPECT_FALSE(stayed) << c.name;
            EXPECT_TRUE(messages.empty()) << c.name;
            EXPECT_TRUE(d.undoenabled) << c.name;
            EXPECT_EQ(d.tloption, c.ticked ? 1 : 0) << c.name;
            EXPECT_DOUBLE_EQ(d.smootht2, d.smootht) << c.name;
        }
        // This compares pointers, which works because the table rows hold the very pointer tlmsg.
        // A row with the same text written out as its own literal could miss this branch.
        if (c.message == tlmsg) {
            // The refused TL stays stored with the option.
            EXPECT_DOUBLE_EQ(d.smoothtl, leadnum(c.tl)) << c.name;
            EXPECT_EQ(d.tloption, 1) << c.name;
        }
    }
}

TEST(SmoothingDialog, LineLineFilletRunsOnlyWithCheck1)
{
    for (const bool ticked : {false, true}) {
        WindowRig rig;
        Drawing& d = rig.w.d;
        square(d);
        withdialog(rig, [&](Form36& f) {
            on<QLineEdit>(f, "Text3")->setText("0.5");
            on<QCheckBox>(f, "Check1")->setChecked(ticked);
            f.Command3_Click();
        });
        if (ticked) {
            // One arc for each corner of the square. Without the tick the line/line step is left
            // out, and the other steps find no arcs to work on, so the drawing keeps its four
            // lines.
            EXPECT_EQ(d.arccount, 4) << "ticked";
            EXPECT_DOUBLE_EQ(d.smoothtol, 0.5) << "ticked";
        } else {
            EXPECT_EQ(d.arccount, 0) << "not ticked";
            EXPECT_EQ(d.linecount, 4) << "not ticked";
        }
    }
}

TEST(SmoothingDialog, CompletedRunClosesTheDialogAndUndoBringsTheDrawingBack)
{
    WindowRig rig;
    Drawing& d = rig.w.d;
    square(d);
    const auto before = snapshot(d);
    bool runningface = false, closed = false;
    withdialog(rig, [&](Form36& f) {
        on<QCheckBox>(f, "Check1")->setChecked(true);
        // The timer must be set before Start, because Command3_Click returns only when the run is
        // over. It fires when the run lets events in, which is the one moment the running face can
        // be seen.
        QTimer::singleShot(0, &f, [&] {
            f.grab().save(QString(TRELLANE_BINARY_DIR) + "/form36-running.png");
            // The main window's controls and menus are locked so the drawing cannot be changed
            // during the run, while the dialog stays enabled so that its cancel button can be
            // pressed.
            runningface = f.running() && f.height() == twips(6390) && on(f, "Command1")->isVisible() &&
                          !on(f, "Command2")->isVisible() && !on(f, "Frame1")->isEnabled() &&
                          on(f, "Label3")->isVisible() && f.isEnabled() &&
                          !rig.w.centralWidget()->isEnabled() && !rig.w.menuBar()->isEnabled() &&
                          d.progressform == formsmooth;
        });
        f.Command3_Click();
        closed = !f.isVisible();
    });
    EXPECT_TRUE(runningface);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(rig.w.centralWidget()->isEnabled());
    EXPECT_TRUE(rig.w.menuBar()->isEnabled());
    EXPECT_EQ(d.progressform, formsmooth);
    EXPECT_EQ(d.junctcount, 0);
    EXPECT_EQ(d.cancelflag, 0);
    EXPECT_EQ(d.linecount, 4);
    // The four lines remain, joined now by four arcs. Lines and arcs must all carry contour number
    // 0, as they form a single closed outline.
    EXPECT_EQ(d.arccount, 4);
    // One closed contour, chained in order.
    for (int32_t i = 0; i < d.linecount; ++i) EXPECT_EQ(d.linecontour[i], 0) << i;
    for (int32_t i = 0; i < d.arccount; ++i) EXPECT_EQ(d.arccontour[i], 0) << i;
    EXPECT_EQ(rig.w.port.text(formmain, "wert1"), " 4");
    EXPECT_EQ(rig.w.port.text(formmain, "wert2"), " 4");
    EXPECT_TRUE(rig.w.findChild<QPushButton*>("undo")->isEnabled());

    rig.w.port.answers = {true};
    rig.w.undo_Click();
    // Undo must restore the drawing as it was before Start, which also takes the arc count on the
    // main window from 4 back to 0.
    EXPECT_EQ(snapshot(d), before);
    EXPECT_EQ(rig.w.port.text(formmain, "wert2"), " 0");
}

TEST(SmoothingDialog, CancelGivesBackExactlyTheUndoCopy)
{
    const bool answers[] = {true, false};
    for (const bool answer : answers) {
        const char* name = answer ? "answered J" : "answered N";
        WindowRig rig;
        Drawing& d = rig.w.d;
        square(d);
        // A run of short lines on a circle gives the steps events to let in.
        for (int k = 0; k < 300; ++k) addline(d, 60 + k * 0.2, 5, 60 + (k + 1) * 0.2, 5 + (k % 2) * 0.01);
        // The drawing now holds 4 + 300 = 304 lines, the count expected after the roll-back. The
        // added ones lie in a row along y = 5 from x = 60 to 120, each about 0.2 long.
        const auto before = snapshot(d);
        bool closed = false;
        withdialog(rig, [&](Form36& f) {
            on<QLineEdit>(f, "Text1")->setText("0.25");
            on<QCheckBox>(f, "Check1")->setChecked(true);
            on<QLineEdit>(f, "Text3")->setText("0.3");
            // With 304 elements the button asks nothing, so the first question recorded is the one
            // about cancelling, and this answer goes to it.
            rig.w.port.answers = {answer};
            QTimer::singleShot(0, &f, [&] { f.Command1_Click(); });
            f.Command3_Click();
            closed = !f.isVisible();
        });
        // The dialog closes either way: after J because the run is given up, after N because it
        // goes on to its end.
        EXPECT_TRUE(closed) << name;
        ASSERT_FALSE(rig.w.port.shown.empty()) << name;
        EXPECT_EQ(rig.w.port.shown[0].title, "Trellane") << name;
        EXPECT_EQ(rig.w.port.shown[0].text, "Vorgang abbrechen ?") << name;
        EXPECT_TRUE(rig.w.centralWidget()->isEnabled()) << name;
        EXPECT_EQ(d.cancelflag, 0) << name;
        // The values entered at this Start stay in the settings.
        EXPECT_DOUBLE_EQ(d.smootht, 0.25) << name;
        // The roll-back covers the drawing but not the settings, so these checks apply to both
        // answers.
        EXPECT_DOUBLE_EQ(d.smoothtl, 0.3) << name;
        EXPECT_EQ(d.tloption, 1) << name;
        if (answer) {
            EXPECT_EQ(snapshot(d), before) << name;
            // After the roll-back nothing is left to undo, so Undo must be off again; after N the
            // finished run leaves it on.
            EXPECT_FALSE(d.undoenabled) << name;
            EXPECT_EQ(rig.w.port.text(formmain, "wert1"), " 304") << name;
        } else {
            EXPECT_NE(snapshot(d), before) << name;
            EXPECT_TRUE(d.undoenabled) << name;
        }
    }
}

TEST(SmoothingDialog, ValuesOfTheLastStartAreWrittenWithTheSettings)
{
    struct Case {
        const char* name;
        const char* t;
        bool ticked;
        const char* tl;
        // Lines 4 to 8 of the settings file: tloption, setting5, smootht,
        // smootht2, smoothtl.
        std::vector<std::string> written;
        const char* shownnext;  // Text1 of the next showing
    };
    // T is the gate: once it passes, all five values are stored, even if TL is then refused, and
    // setting5 becomes 0. A refused T changes smootht alone, so setting5 keeps its 3 and the
    // others their design values. A TL of 7 is accepted and stored when the option is off.
    const Case cases[] = {
        {"accepted with the option", "0.37", true, "0.5", {" 1", " 0", " .37", " .37", " .5"}, " .37"},
        {"accepted without the option", "0.2", false, "7", {" 0", " 0", " .2", " .2", " 7"}, " .2"},
        // A refused T is stored all the same, but only T: the next showing
        // falls back to the design value.
        {"refused T", "2.5", true, "0.5", {" 0", " 3", " 2.5", " .1", " .15"}, "0.1"},
        {"refused TL", "0.3", true, "0.05", {" 1", " 0", " .3", " .3", " .05"}, " .3"},
    };
    for (const auto& c : cases) {
        WindowRig rig;
        Drawing& d = rig.w.d;
        square(d);
        // A value other than 0 shows whether Start got past the check of T, since only then is it
        // reset.
        d.setting5 = 3;
        withdialog(rig, [&](Form36& f) {
            on<QLineEdit>(f, "Text1")->setText(c.t);
            on<QLineEdit>(f, "Text3")->setText(c.tl);
            on<QCheckBox>(f, "Check1")->setChecked(c.ticked);
            f.Command3_Click();
        });
        std::string next;
        // This second showing comes before the settings are written. For the refused T it displays
        // 0.1, yet the file must still hold 2.5, so loading the dialog must not overwrite the
        // stored value.
        withdialog(rig, [&](Form36& f) { next = text(f, "Text1"); });
        EXPECT_EQ(next, c.shownnext) << c.name;
        rig.w.port.answers = {true};
        rig.w.info_Click();
        const auto lines = rig.lines("work/ground.pro");
        // The range below reaches begin() + 8, so a shorter file has to stop the test here.
        ASSERT_GE(lines.size(), 8u) << c.name;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.begin() + 8), c.written) << c.name;
    }
}

TEST(SmoothingDialog, CentredOverTheMainWindow)
{
    WindowRig rig;
    rig.w.move(40, 30);
    Form36 f(rig.w);
    const QPoint main = rig.w.frameGeometry().center(), dialog = f.frameGeometry().center();
    // QRect gives its centre in whole pixels, so an exactly centred dialog can still differ by one
    // when the two sizes are not both odd or both even.
    EXPECT_LE(std::abs(main.x() - dialog.x()), 1);
    EXPECT_LE(std::abs(main.y() - dialog.y()), 1);
}

// The smoothing dialog and the main window's button that opens it.
#include "form36.h"

#include "icons.h"
#include "tolerances.h"
#include "convert/convert.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>

namespace trellane {

namespace {

// Wider than the 3300 twips of the first design, so that the caption of
// Check1 fits on one line in the fonts of today's desktops.
constexpr int dialogwidth = 4200;

// The picture in the tolerance frame: a sharp corner on the left, the same
// corner rounded within T on the right.
class Sketch : public QWidget {
public:
    explicit Sketch(QWidget* parent) : QWidget(parent) { setObjectName("Picture1"); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        const double w = width(), h = height();
        // s is both the height and the width of the corner, 0.6 of the widget's height, so the
        // shape keeps its proportions when the widget gets wider.
        const double top = h * 0.2, bottom = h * 0.8, s = (bottom - top);
        // Left: two lines meeting at a corner.
        const QPointF a(w * 0.08, bottom), c(w * 0.08 + s * 0.5, top), b(w * 0.08 + s, bottom);
        p.setPen(QPen(QColor(0x20, 0x20, 0xa0), 1.5));
        p.drawLine(a, c);
        p.drawLine(c, b);
        p.setPen(QPen(QColor(0xc0, 0x20, 0x20), 1));
        p.drawEllipse(c, 4.0, 4.0);
        // Right: the same corner with a fillet arc.
        const double dx = w * 0.55;
        QPainterPath round;
        round.moveTo(a + QPointF(dx, 0));
        const QPointF c2 = c + QPointF(dx, 0);
        // The rounding starts 30 percent of the way from the corner to a and ends 30 percent of
        // the way to b, with the corner as control point. For h = 100 the corner lies at y = 20
        // and s is 60, so the middle of the curve lies at 20 + 0.15 * 60 = 29.
        round.lineTo(c2 + (a + QPointF(dx, 0) - c2) * 0.3);
        round.quadTo(c2, c2 + (b + QPointF(dx, 0) - c2) * 0.3);
        round.lineTo(b + QPointF(dx, 0));
        p.setPen(QPen(QColor(0x20, 0x80, 0x20), 2));
        p.drawPath(round);
        // The arrow between them.
        const double ay = h * 0.55, ax0 = w * 0.44, ax1 = w * 0.53;
        p.setPen(QPen(Qt::black, 1.5));
        p.drawLine(QPointF(ax0, ay), QPointF(ax1, ay));
        p.drawLine(QPointF(ax1, ay), QPointF(ax1 - 5, ay - 4));
        p.drawLine(QPointF(ax1, ay), QPointF(ax1 - 5, ay + 4));
    }
};

// Both sliders count in hundredths and end at 200, that is 2; only the lower end differs. The page
// step of 10 moves the tolerance by 0.1. The value is set before the caller connects the signal,
// so no text is rewritten.
QScrollBar* addscroll(const char* name, QWidget* parent, int y, int min, int value)
{
    auto* s = new QScrollBar(Qt::Horizontal, parent);
    s->setObjectName(name);
    s->setGeometry(twips(150), twips(y), twips(dialogwidth - 540), twips(255));
    s->setRange(min, 200);
    s->setPageStep(10);
    s->setValue(value);
    return s;
}

}  // namespace

Form36::Form36(MainWindow& main)
    : RunDialog(main, QDialog::Accepted)
{
    setObjectName("form36");
    setWindowTitle("Konturen glätten");
    setFixedSize(twips(dialogwidth), twips(5175));

    frame1_ = new QGroupBox("Toleranzen", this);
    frame1_->setObjectName("Frame1");
    frame1_->setGeometry(twips(120), twips(60), twips(dialogwidth - 240), twips(4380));
    auto* picture = new Sketch(frame1_);
    picture->setGeometry(twips(120), twips(270), twips(dialogwidth - 480), twips(1290));
    addlabel("Label1", "T:", frame1_, 150, 1710, 300, 255);
    text1_ = addtext("Text1", "0.1", frame1_, 450, 1650);
    // T runs from 0.01, and the start value 10 matches the text 0.1.
    hscroll1_ = addscroll("HScroll1", frame1_, 2070, 1, 10);
    check1_ = new QCheckBox("Optional TL: Linien - Linien (=>0.1)", frame1_);
    check1_->setObjectName("Check1");
    check1_->setGeometry(twips(90), twips(2430), twips(dialogwidth - 420), twips(420));
    addlabel("Label7", "TL:", frame1_, 150, 3030, 300, 255);
    text3_ = addtext("Text3", "0.15", frame1_, 450, 2970);
    // TL starts at 10, the 0.1 named in the caption of Check1, and 15 matches the text 0.15.
    hscroll3_ = addscroll("HScroll3", frame1_, 3390, 10, 15);
    command3_ = addbutton("Command3", "Start", frame1_, dialogwidth - 1710, 3810, 1320, 420);

    // Exit and Abbruch lie on the same spot; Command3_Click swaps them when a run starts.
    command2_ = addbutton("Command2", "Exit", this, dialogwidth - 1560, 4590, 1440, 420);
    command1_ = addbutton("Command1", "Abbruch", this, dialogwidth - 1560, 4590, 1440, 420);
    QFont bold = command1_->font();
    bold.setBold(true);
    command1_->setFont(bold);
    command1_->hide();

    // The progress labels lie below the designed height and come into view
    // when a run makes the dialog taller.
    addlabel("Label3", "", this, 120, 5280, dialogwidth - 240, 255);
    addlabel("Label4", "", this, 120, 5580, 2400, 255);
    addlabel("Label5", "", this, 2580, 5580, dialogwidth - 2700, 255);

    connect(hscroll1_, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(hscroll3_, &QScrollBar::valueChanged, this, [this] { HScroll3_Change(); });
    connect(command3_, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // The filter lets the dialog see the two boxes lose the focus, which is when their sliders
    // follow the typed text.
    text1_->installEventFilter(this);
    text3_->installEventFilter(this);

    // Form_Load writes the text boxes through the port, so the dialog has to be registered first.
    main_.port.addform(formsmooth, this);
    Form_Load();
}

Form36::~Form36()
{
    // Unregistered while the controls still exist; the base class deletes them after this body.
    main_.port.removeform(formsmooth, this);
}

bool Form36::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        if (watched == text1_) Text1_LostFocus();
        if (watched == text3_) Text3_LostFocus();
    }
    // The event is passed on after the slider has been moved. Returning true would keep it from
    // the text box, which then would not notice that it had lost the focus.
    return QDialog::eventFilter(watched, e);
}

void Form36::Form_Load()
{
    Drawing& d = main_.d;
    const QRect m = main_.frameGeometry();
    move(m.left() + (m.width() - frameGeometry().width()) / 2,
         m.top() + (m.height() - frameGeometry().height()) / 2);
    int value = 0;
    // A changed scroll bar value rewrites its text box.
    if (tolscroll(d.smootht, 0.01, 2, value)) {
        d.ui->settext(formsmooth, "Text1", numtext(d.smootht));
        hscroll1_->setValue(value);
    }
    // The lower limit 0.1 agrees with the slider's minimum of 10. If the stored TL is not
    // accepted, the box and slider keep 0.15 and 15.
    if (tolscroll(d.smoothtl, 0.1, 2, value)) {
        d.ui->settext(formsmooth, "Text3", numtext(d.smoothtl));
        hscroll3_->setValue(value);
    }
    // Any value other than 1 and 0 leaves the box as the constructor made it, unchecked.
    if (d.tloption == 1) check1_->setChecked(true);
    if (d.tloption == 0) check1_->setChecked(false);
}

// Also runs when Text1_LostFocus moves the slider, so an accepted entry comes back in the form
// scrolltext gives it.
void Form36::HScroll1_Change()
{
    main_.d.ui->settext(formsmooth, "Text1", scrolltext(hscroll1_->value()));
}

void Form36::HScroll3_Change()
{
    main_.d.ui->settext(formsmooth, "Text3", scrolltext(hscroll3_->value()));
}

void Form36::Text1_LostFocus()
{
    int value = 0;
    // Typing 0.25 moves the slider to 25, and its signal rewrites the box. If the slider already
    // stands there, no signal comes and the typed text stays. A rejected entry leaves both as they
    // are until Start checks the text.
    if (tolscroll(text1_->text().toStdString(), 0.01, 2, value)) hscroll1_->setValue(value);
}

void Form36::Text3_LostFocus()
{
    int value = 0;
    // Works like Text1_LostFocus, but with the lower limit 0.1 of TL.
    if (tolscroll(text3_->text().toStdString(), 0.1, 2, value)) hscroll3_->setValue(value);
}

void Form36::Command3_Click()
{
    // Keeps a second start from nesting inside a run that is still going on.
    if (running_) return;
    Drawing& d = main_.d;
    // Passes the texts as typed, not the slider positions. On false the dialog stays open and
    // unchanged for another try. The run below takes its TL option from d.tloption, not from
    // Check1.
    if (!smoothingstart(d, text1_->text().toStdString(), check1_->isChecked(),
                        text3_->text().toStdString())) {
        return;
    }
    command2_->hide();
    command1_->show();
    mainenabled(false);
    for (const char* name : {"Label3", "Label4", "Label5"}) d.ui->setvisible(formsmooth, name, true);
    // Growing from 5175 to 6390 twips uncovers the progress labels, the lowest of which ends at
    // 5580 + 255 = 5835.
    setFixedSize(width(), twips(6390));
    // Locks the tolerances and Start, while Abbruch outside the frame stays usable.
    frame1_->setEnabled(false);
    d.junctcount = 0;

    running_ = true;
    // The run takes the undo copy and, on a cancel or a failure, restores it.
    const SmoothResult result = runsmoothing(d, d.tloption == 1);
    running_ = false;

    mainenabled(true);
    // Unlike Form35 this dialog has no result face and closes after every run; the new counts
    // appear in the main window.
    closewith(result == SmoothResult::done ? QDialog::Accepted : QDialog::Rejected);
}

// The main window's button "Konturen glätten".
void MainWindow::Command9_Click()
{
    if (d.linecount == 0 && d.arccount == 0) {
        port.message("Keine Elemente vorhanden !", "Exit", Icon::information);
        return;
    }
    // Smoothing, like the conversion to arcs, is refused until the correction has run.
    if (d.corrdone == 0) {
        port.message("Befehl >Start: Aufbereitung-Korrektur< nicht ausgeführt  !", "Exit",
                     Icon::information);
        return;
    }
    if (d.linecount + d.arccount > 10000) {
        d.asktitle = "Längere Berechnungszeit";
        d.asktext = "Kontrolle fortsetzen ? Anzahl Elemente>10000";
        askyesno(d);
        // Only "J" goes on, so an empty answer cancels here, whereas asklongsearch would continue.
        // Exactly 10000 elements do not ask.
        if (d.askanswer != "J") return;
    }
    // Called before and after the dialog, so that neither marks from an earlier check nor any set
    // meanwhile stay on the changed drawing.
    auto clearmarkers = [this] {
        d.ptcount = 0;
        d.anglehover = 0;
        d.markmode = 0;
        port.settext(formmain, "Label3", "");
        port.setvisible(formmain, "Label2", false);
    };
    clearmarkers();
    d.cancelflag = 0;
    {
        Form36 dialog(*this);
        dialog.exec();
    }
    // Junctions from before the smoothing may not fit the new contours.
    d.junctcount = 0;
    double w = 0, h = 0;
    getmima(d, w, h);
    // Refreshed whatever the outcome, because the result of exec() is not examined; after a
    // cancelled run the counts are those of the restored drawing.
    port.settext(formmain, "wert1", numtext(d.linecount));
    port.settext(formmain, "wert2", numtext(d.arccount));
    clearmarkers();
    Picture1_Click();
    // A stop pressed during the smoothing must not reach the next run.
    d.cancelflag = 0;
    formrefresh();
}

}  // namespace trellane

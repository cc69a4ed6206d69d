// The lines-to-arcs dialog and the main window's button that opens it.
#include "form35.h"

#include "icons.h"
#include "tolerances.h"
#include "convert/convert.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>

namespace trellane {

namespace {

// The picture above the tolerance frame: a run of short lines on the left,
// the arc that replaces it on the right.
class Sketch : public QWidget {
public:
    explicit Sketch(QWidget* parent) : QWidget(parent) { setObjectName("Picture1"); }

protected:
    // Scales everything with the widget except pen widths, the dots and the arrow head, which keep
    // fixed sizes.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
        // A one-pixel pen draws the right and bottom edges just outside the given rectangle, so it
        // is made one pixel smaller to keep the border visible.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        const double w = width(), h = height();
        const double r = h * 0.7, top = h * 0.15;
        // Both halves show the same quarter circle from its top to its right
        // end; the left one as 7 chords.
        auto point = [&](double x0, double k, int n) {
            // The angle falls from 90 degrees at k = 0 to 0 at k = n. With k = 0 the point is (x0,
            // top), with k = n it is (x0 + r, top + r). The sine is subtracted because y grows
            // downwards in a widget.
            const double a = M_PI * 0.5 * (1.0 - k / n);
            return QPointF(x0 + r * std::cos(a), top + r - r * std::sin(a));
        };
        const double left = w * 0.06, right = w * 0.6;
        QPainterPath chords;
        chords.moveTo(point(left, 0, 7));
        for (int k = 1; k <= 7; ++k) chords.lineTo(point(left, k, 7));
        p.setPen(QPen(QColor(0x20, 0x20, 0xa0), 1.5));
        p.drawPath(chords);
        p.setBrush(QColor(0xc0, 0x20, 0x20));
        p.setPen(Qt::NoPen);
        for (int k = 0; k <= 7; ++k) p.drawEllipse(point(left, k, 7), 2.0, 2.0);
        QPainterPath arc;
        arc.moveTo(point(right, 0, 40));
        // With 40 steps each chord spans 90 / 40 = 2.25 degrees and the line looks round; the 7
        // chords on the left span almost 13 degrees each and show their corners.
        for (int k = 1; k <= 40; ++k) arc.lineTo(point(right, k, 40));
        // drawPath also fills with the current brush, so the red of the dots would otherwise fill
        // the area under the arc.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x20, 0x80, 0x20), 2));
        p.drawPath(arc);
        // The arrow between them.
        const double ay = h * 0.5, ax0 = w * 0.44, ax1 = w * 0.56;
        p.setPen(QPen(Qt::black, 1.5));
        p.drawLine(QPointF(ax0, ay), QPointF(ax1, ay));
        p.drawLine(QPointF(ax1, ay), QPointF(ax1 - 5, ay - 4));
        p.drawLine(QPointF(ax1, ay), QPointF(ax1 - 5, ay + 4));
    }
};

}  // namespace

Form35::Form35(MainWindow& main)
    : RunDialog(main, QDialog::Accepted)
{
    setObjectName("form35");
    setWindowTitle("Kleine Linien zu Kreisbögen");
    setFixedSize(twips(3195), twips(3255));

    picture1_ = new Sketch(this);
    picture1_->setGeometry(twips(120), twips(90), twips(2955), twips(1230));

    frame1_ = new QGroupBox("Toleranz", this);
    frame1_->setObjectName("Frame1");
    frame1_->setGeometry(twips(120), twips(1380), twips(2955), twips(1320));
    addlabel("Label1", "T:", frame1_, 150, 390, 300, 255);
    text1_ = new QLineEdit("0.1", frame1_);
    text1_->setObjectName("Text1");
    text1_->setGeometry(twips(450), twips(330), twips(900), twips(330));
    command3_ = addbutton("Command3", "Start", frame1_, 1560, 300, 1275, 390);
    hscroll1_ = new QScrollBar(Qt::Horizontal, frame1_);
    hscroll1_->setObjectName("HScroll1");
    hscroll1_->setGeometry(twips(150), twips(870), twips(2655), twips(255));
    // The slider counts in hundredths: 1 to 200 stand for 0.01 to 2, and the start value 10
    // matches the text 0.1.
    hscroll1_->setRange(1, 200);
    hscroll1_->setPageStep(2);
    hscroll1_->setValue(10);

    // Abbruch and Exit share one place; Exit shows while the dialog is idle, Abbruch during a run.
    command1_ = addbutton("Command1", "Abbruch", this, 1650, 2820, 1425, 420);
    command1_->hide();
    command2_ = addbutton("Command2", "Exit", this, 1650, 2820, 1425, 420);

    // The progress labels lie below the first face and come into view when
    // a run makes the dialog taller.
    addlabel("Label3", "", this, 120, 3750, 2955, 255);
    addlabel("Label4", "", this, 120, 4005, 1920, 255);
    addlabel("Label5", "", this, 2070, 4005, 1005, 255);

    QLabel* l9 = addlabel("Label9", "Konvertierung beendet !", this, 120, 150, 2955, 300);
    QFont bold = l9->font();
    bold.setBold(true);
    l9->setFont(bold);
    addlabel("Label10", "Linien vorher:", this, 120, 600, 2955, 255);
    addlabel("Label11", "Linien aktuell:", this, 120, 900, 2955, 255);
    addlabel("Label13", "Bögen vorher:", this, 120, 1260, 2955, 255);
    addlabel("Label14", "Bögen aktuell:", this, 120, 1560, 2955, 255);
    for (const char* name : {"Label9", "Label10", "Label11", "Label13", "Label14"})
        findChild<QLabel*>(name)->hide();

    // Connected after the slider has its start value, so building the dialog does not rewrite
    // Text1.
    connect(hscroll1_, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(command3_, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });

    // Must precede Form_Load, which writes Text1 through the port under this id.
    main_.port.addform(formconvert, this);
    Form_Load();
}

Form35::~Form35()
{
    main_.port.removeform(formconvert, this);
}

// The size is fixed in both directions, so the user cannot resize the dialog and this call is what
// reveals or hides its lower part.
void Form35::setheight(int twipsheight)
{
    setFixedSize(width(), twips(twipsheight));
}

void Form35::Form_Load()
{
    Drawing& d = main_.d;
    // Set before the centring below, which uses the resulting frame height.
    setheight(3735);
    const QRect m = main_.frameGeometry();
    move(m.left() + (m.width() - frameGeometry().width()) / 2,
         m.top() + (m.height() - frameGeometry().height()) / 2);
    int value = 0;
    // When the stored tolerance is not accepted, Text1 and the slider keep 0.1 and 10 from the
    // constructor.
    if (tolscroll(d.convtol, 0.01, 2, value)) {
        // Written separately because setValue emits no signal when the value stays the same: a
        // stored 0.1 gives 10, which the slider already has.
        d.ui->settext(formconvert, "Text1", numtext(d.convtol));
        // A changed value rewrites Text1 from the slider.
        hscroll1_->setValue(value);
    }
}

// The link goes one way: typing in Text1 does not move the slider. Start reads the text, so the
// typed value is the one that counts.
void Form35::HScroll1_Change()
{
    main_.d.ui->settext(formconvert, "Text1", scrolltext(hscroll1_->value()));
}

void Form35::Command3_Click()
{
    // running_ stops a second start from inside a run, finished_ one after the result is shown.
    if (running_ || finished_) return;
    Drawing& d = main_.d;
    Port& ui = *d.ui;
    setlimits(d);
    d.junctcount = 0;
    d.cancelflag = 0;
    double t = 0;
    // A rejected T returns before the dialog has changed its face, so the user can correct the
    // entry and press Start again. d.convtol is not written until T has passed.
    if (!checkconvtol(d, text1_->text().toStdString(), t)) {
        return;
    }
    d.progressform = formconvert;
    // Growing from 3735 to 4365 twips uncovers the progress labels, which start at 3750 and end at
    // 4005 + 255 = 4260.
    setheight(4365);
    command1_->show();
    command2_->hide();
    // Read before the run, as the conversion changes both counts; the matching "aktuell" lines are
    // filled afterwards.
    ui.settext(formconvert, "Label10", ui.text(formconvert, "Label10") + numtext(d.linecount));
    ui.settext(formconvert, "Label13", ui.text(formconvert, "Label13") + numtext(d.arccount));
    mainenabled(false);
    d.convtol = t;
    d.junctcount = 0;
    // Locks T, the slider and Start during the run. Abbruch is not in this frame and stays usable.
    frame1_->setEnabled(false);

    running_ = true;
    const bool completed = runconversion(d);
    running_ = false;

    if (!completed) {
        // The drawing is back as it was before Start; the dialog closes.
        d.convtol = leadnum(text1_->text().toStdString());
        // The main window is enabled again before the dialog closes, so it can take the focus
        // back.
        mainenabled(true);
        closewith(QDialog::Rejected);
        return;
    }
    frame1_->setEnabled(true);
    // Exit moves up under the result lines: Label14 ends at 1560 + 255 = 1815, the button starts
    // at 1890.
    command2_->move(twips(1650), twips(1890));
    setheight(3420);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    ui.settext(formconvert, "Label11", ui.text(formconvert, "Label11") + numtext(d.linecount));
    ui.settext(formconvert, "Label14", ui.text(formconvert, "Label14") + numtext(d.arccount));
    for (const char* name : {"Picture1", "Frame1", "Label3", "Label4", "Label5"})
        ui.setvisible(formconvert, name, false);
    for (const char* name : {"Label9", "Label10", "Label11", "Label13", "Label14"})
        ui.setvisible(formconvert, name, true);
    mainenabled(true);
    command1_->hide();
    command2_->show();
    d.cancelflag = 0;
    // From here on Start is refused for this dialog object; another conversion needs a new one.
    finished_ = true;
}

// The main window's button "Konvertierung: Linien zu Bögen".
void MainWindow::Command8_Click()
{
    if (d.linecount == 0 && d.arccount == 0) {
        port.message("Keine Elemente vorhanden !", "Exit", Icon::information);
        return;
    }
    // The conversion demands a finished correction run. The empty drawing is tested first, so the
    // user gets the message that fits.
    if (d.corrdone == 0) {
        port.message("Befehl >Start: Aufbereitung-Korrektur< nicht ausgeführt  !", "Exit",
                     Icon::information);
        return;
    }
    d.ptcount = 0;
    d.anglehover = 0;
    d.markmode = 0;
    port.settext(formmain, "Label3", "");
    port.setvisible(formmain, "Label2", false);
    d.cancelflag = 0;
    {
        Form35 dialog(*this);
        // The result is not looked at: completed, cancelled and merely closed dialogs all go
        // through the same cleaning up below.
        dialog.exec();
    }
    // The conversion may have replaced lines by arcs, so earlier junctions are not kept.
    d.junctcount = 0;
    formrefresh();
    d.cancelflag = 0;
}

}  // namespace trellane

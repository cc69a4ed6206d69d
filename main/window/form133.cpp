// The correction dialog form133 and the correction button Picture4 of the
// main window with its three pictures.
#include "form133.h"

#include "icons.h"
#include "mainwindow.h"
#include "geolib/geolib.h"
#include "prepare/prepare.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace trellane {

// Runs the correction of the drawing inside a modal dialog and reports the element counts before
// and after. Picture4_Click checks that there is something to do, sets corrnewrun and executes the
// dialog; the first activation consumes corrnewrun and calls correction() synchronously. A
// completed run turns the progress face into the result face, a cancelled one goes to the reload.
// corrstarted is static and outlives the dialog, so corrnewrun is what arms it for the next
// showing.
int16_t Form133::corrstarted = 0;

namespace {

constexpr int designedwidth = 4065;
constexpr int designedheight = 4050;
constexpr int runheight = 4680;

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// The object name is what control() searches for, so it has to be unique within the dialog.
// Position and size go to setGeometry unscaled, in pixels relative to the parent.
QLabel* label(const char* name, const QString& text, QWidget* parent, int x, int y, int w, int h)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(x, y, w, h);
    return l;
}

// Sets three roles because Qt draws labels with WindowText, buttons with ButtonText and text
// fields with Text.
void textcolor(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

void background(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    // Without this a child widget does not paint its Window colour and the parent shows through.
    w->setAutoFillBackground(true);
}

// The hidden picture boxes that hold the correction button's three images:
// Picture5 as designed, Picture6 while pressed, Picture7 after the run.
PictureBox* picturebox(MainWindow& w, const char* name)
{
    // A box is created on first use and found again by name later, so repeated runs do not pile up
    // copies; its Qt parent owns it.
    if (auto* p = w.findChild<PictureBox*>(name)) return p;
    auto* button = w.findChild<PictureBox*>("Picture4");
    // QByteArray makes this a comparison of characters; == on the bare pointers would compare
    // addresses. Any name other than Picture6 and Picture7 gets the normal image.
    const char* picture = QByteArray(name) == "Picture6"   ? "correctionbusy"
                          : QByteArray(name) == "Picture7" ? "correctiondone"
                                                           : "correction";
    auto* p = new PictureBox(name, picture, {}, button ? button->parentWidget() : &w);
    if (button) p->setGeometry(button->geometry());
    p->hide();
    return p;
}

// Does nothing when the main window has no Picture4.
void showimage(MainWindow& w, const char* from)
{
    if (auto* button = w.findChild<PictureBox*>("Picture4")) {
        button->setpicture(picturebox(w, from)->picture());
    }
}

}  // namespace

// Builds both faces at once. Frame3 (progress) and Frame2 (result) occupy the same rectangle, and
// so do Command1 and Command2, so one of each pair must be hidden whenever the other is shown;
// activate() does the switching.
Form133::Form133(MainWindow* mainwindow)
    : RunDialog(*mainwindow, QDialog::Rejected)
{
    setObjectName("form133");
    setWindowTitle("Aufbereitung-Korrektur");
    QFont f("Arial");
    f.setPointSizeF(8.25);
    f.setBold(true);
    setFont(f);
    setFixedSize(twips(designedwidth), twips(designedheight));
    const int inner = width() - 16;

    frame1_ = new QGroupBox("Funktion:", this);
    frame1_->setObjectName("Frame1");
    frame1_->setGeometry(8, 4, inner, 76);
    label("Label3", "-Verbinde zu kleine Linienelemente", frame1_, 8, 18, inner - 16, 16);
    label("Label4", "-Lösche doppelte und zu kleine Elemente", frame1_, 8, 36, inner - 16, 16);
    label("Label5", "-Schließe  Konturlücken < 0.1 mm", frame1_, 8, 54, inner - 16, 16);
    for (const char* name : {"Label3", "Label4", "Label5"}) {
        textcolor(control(name), QColor(128, 128, 128));
    }

    frame3_ = new QGroupBox("Aufbereitung-Korrektur", this);
    frame3_->setObjectName("Frame3");
    frame3_->setGeometry(8, 86, inner, 142);
    background(frame3_, Qt::white);
    QLabel* bar = label("Label1", "", frame3_, 8, 22, inner - 16, 16);
    background(bar, QColor(0, 0, 128));
    textcolor(bar, Qt::white);
    // The bar is 60 to 64 characters: the largest fixed-pitch size that fits.
    QFont mono("Monospace");
    mono.setStyleHint(QFont::TypeWriter);
    // Tries 12 pixels first and stops at the first size whose 64 characters fit. In a bar of 240
    // pixels a character may be 240 / 64 = 3.75 pixels wide. If nothing fits, the font stays at 4
    // pixels.
    for (int px = 12; px >= 4; --px) {
        mono.setPixelSize(px);
        if (QFontMetrics(mono).horizontalAdvance(QString(64, '-')) <= bar->width()) break;
    }
    bar->setFont(mono);
    label("Label15", "Lösche/erneuere Elemente:", frame3_, 8, 50, 160, 16);
    textcolor(label("Label17", " 0", frame3_, 172, 50, inner - 180, 16), QColor(128, 0, 0));
    label("Label18", "Sortiere Elemente:", frame3_, 8, 70, 160, 16);
    textcolor(label("Label19", " 0", frame3_, 172, 70, inner - 180, 16), QColor(0, 128, 0));
    label("Label7", "", frame3_, 8, 100, inner - 16, 16);

    frame2_ = new QGroupBox("Aufbereitung-Korrektur beendet !", this);
    frame2_->setObjectName("Frame2");
    frame2_->setGeometry(8, 86, inner, 142);
    label("Label10", "Linien vorher:", frame2_, 12, 24, inner - 24, 16);
    label("Label11", "Linien aktuell:", frame2_, 12, 48, inner - 24, 16);
    label("Label13", "Bögen vorher:", frame2_, 12, 80, inner - 24, 16);
    label("Label14", "Bögen aktuell:", frame2_, 12, 104, inner - 24, 16);

    command1_ = new QPushButton("Abbruch - Exit", this);
    command1_->setObjectName("Command1");
    command1_->setGeometry(8, 234, inner, 28);
    // Push buttons in a QDialog are auto-default, so Enter could otherwise press the cancel
    // button.
    command1_->setAutoDefault(false);
    connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    command2_ = new QPushButton("Exit", this);
    command2_->setObjectName("Command2");
    command2_->setGeometry(8, 234, inner, 28);
    command2_->setAutoDefault(false);
    connect(command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });

    // Hidden as designed.
    frame2_->hide();
    for (const char* name : {"Label10", "Label11", "Label13", "Label14", "Label15", "Label17", "Label18",
                             "Label19", "Label7"}) {
        control(name)->hide();
    }
    command1_->hide();

    // Comes last, when the named controls exist. activate() puts the same id into d.progressform.
    main_.port.addform(formcorrect, this);
}

Form133::~Form133()
{
    // Done in the destructor body, while the child labels still exist; Qt deletes them afterwards
    // in the base class.
    main_.port.removeform(formcorrect, this);
}

// Returns null for an unknown name, and the callers use the result unchecked, so each name they
// pass must be created in the constructor.
QLabel* Form133::control(const char* name) const
{
    return findChild<QLabel*>(name);
}

void Form133::load()
{
    const QRect m = main_.frameGeometry();
    const int w = frameGeometry().width();
    // Swaps the current client height for the designed one but keeps the window frame's share, so
    // the position does not depend on how tall the dialog is now.
    const int h = frameGeometry().height() - height() + twips(designedheight);
    move(m.left() + static_cast<int>((m.width() - w) * 0.5), m.top() + static_cast<int>((m.height() - h) * 0.5));
}

bool Form133::event(QEvent* e)
{
    // The base class handles the event first, because activate() may not return until the whole
    // correction is over.
    const bool r = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate) {
        activate();
    }
    return r;
}

void Form133::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Not every platform activates a new window; the guard in activate()
    // keeps this from starting a second run.
    QTimer::singleShot(0, this, [this] { activate(); });
}

void Form133::activate()
{
    Drawing& d = main_.d;
    // Consumes the request from Picture4_Click. The activation event and the timer in showEvent
    // can both arrive; the first finds 1 here and runs, the second finds corrstarted at 1 and
    // returns.
    if (d.corrnewrun == 1) {
        d.corrnewrun = 0;
        corrstarted = 0;
    }
    if (corrstarted != 0) {
        return;
    }
    // Set before the run, since an activation that arrives while correction() is working would
    // otherwise start a second run inside the first.
    corrstarted = 1;
    command2_->hide();
    mainenabled(false);
    // The counts have to be read before correction() changes the drawing. They are appended to the
    // caption, which works because each dialog object is new and runs once.
    control("Label10")->setText(control("Label10")->text() + qs(numtext(d.linecount)));
    control("Label13")->setText(control("Label13")->text() + qs(numtext(d.arccount)));
    d.cancelflag = 0;
    frame3_->show();
    for (const char* name : {"Label15", "Label18", "Label17", "Label19"}) control(name)->show();
    command1_->show();
    setFixedHeight(twips(runheight));
    d.progressform = formcorrect;
    background(this, Qt::white);
    // Paints at once instead of waiting for the event loop, so the progress face is visible before
    // the run takes over the thread.
    repaint();

    const bool completed = correction(d);

    if (!completed) {
        // A cancelled run never returns to the drawing: the last DXF is
        // handed to the loader again, or the program ends after the message.
        mainenabled(true);
        main_.reload_Click();
        // Ends the program only if the reload has not already done so.
        if (!main_.ended()) {
            main_.mausaus();
            main_.endprogram();
        }
        // The qualified call goes straight to QDialog, past any override, and ends exec() with 0,
        // which is Rejected.
        QDialog::done(0);
        return;
    }
    mainenabled(true);
    setFixedHeight(twips(runheight));
    control("Label11")->setText(control("Label11")->text() + qs(numtext(d.linecount)));
    control("Label14")->setText(control("Label14")->text() + qs(numtext(d.arccount)));
    frame2_->show();
    for (const char* name : {"Label10", "Label11", "Label13", "Label14"}) control(name)->show();
    command1_->hide();
    command2_->show();
    textcolor(this, Qt::black);
    for (const char* name : {"Label7", "Label15", "Label18", "Label17", "Label19"}) control(name)->hide();
    frame3_->hide();
    // Reached only by a completed run, so the button keeps its normal picture after a cancel.
    showimage(main_, "Picture7");
}

void MainWindow::Picture4_Click()
{
    if (d.corrdone == 1) {
        port.message("Funktion bereits ausgeführt !", "Exit", Icon::information);
        return;
    }
    // Shows the button pressed for the length of the pause. This comes before the test for an
    // empty drawing, so the click is visibly answered even then.
    showimage(*this, "Picture6");
    mpause(0.3);
    showimage(*this, "Picture5");
    if (d.linecount == 0 && d.arccount == 0) {
        port.message("Keine Elemente vorhanden !", "Exit", Icon::information);
        return;
    }
    d.ptcount = 0;
    d.anglehover = 0;
    d.markmode = 0;
    port.settext(formmain, "Label3", "");
    port.setvisible(formmain, "Label2", false);
    d.cancelflag = 0;
    // Without this, corrstarted would still be 1 from an earlier run and the new dialog would open
    // without starting anything.
    d.corrnewrun = 1;
    {
        Form133 dialog(this);
        dialog.load();
        dialog.exec();
    }
    // Junctions found before the run may no longer fit the corrected elements.
    d.junctcount = 0;
    // Covers a dialog that closed before an activation had consumed the request.
    d.corrnewrun = 0;
    formrefresh();
}

}  // namespace trellane

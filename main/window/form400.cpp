// The analysis dialog.
// The store headers come before Qt's, whose `slots` macro would clash with a
// member of the store's slot arrays.
#include "checks.h"
#include "prepare/prepare.h"

#include "form400.h"
#include "icons.h"
#include "mainwindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>


namespace trellane {

namespace {

QLabel* addlabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h)
{
    // The parent owns the label and deletes it; the returned pointer serves only for further
    // set-up, as in paintgreen().
    auto* l = new QLabel(text, parent);
    // A null name leaves the label unnamed, which is enough for the four fixed captions in the
    // frame.
    if (name) l->setObjectName(name);
    l->setGeometry(x, y, w, h);
    return l;
}

void paintgreen(QWidget* w)
{
    // A widget hands out its palette as const, so a copy is changed and set again; the other
    // colour roles stay as they were.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(static_cast<QRgb>(checkgreen)));
    w->setPalette(p);
}

}  // namespace

Form400::Form400(MainWindow& main)
    : QDialog(&main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      main_(main)
{
    setObjectName("form400");
    setWindowTitle("Analyse");
    setModal(true);
    setFont(main.font());
    setFixedSize(twips(5400), twips(3900));

    auto* frame = new QGroupBox("Geometrie", this);
    frame->setObjectName("Frame1");
    frame->setGeometry(twips(120), twips(90), twips(5160), twips(1950));
    const char* captions[] = {"Kleinster Radius:", "Größter Radius:", "Kleinster Bogenumfang:", "Kleinste Linie:"};
    const char* boxes[] = {"Text3", "Text4", "Text5", "Text6"};
    // The rows stand 390 twips apart, with tops at 330, 720, 1110 and 1500 twips, which is 22, 48,
    // 74 and 100 pixels.
    for (int k = 0; k < 4; ++k) {
        const int y = twips(330 + k * 390);
        addlabel(frame, nullptr, captions[k], twips(120), y, twips(2400), twips(330));
        auto* e = new QLineEdit(frame);
        e->setObjectName(boxes[k]);
        // The boxes only show results; without a focus policy the Tab key passes them by.
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setGeometry(twips(2640), y, twips(2340), twips(330));
    }
    paintgreen(addlabel(this, "Label9", "Offene Konturen ?", twips(120), twips(2190), twips(5160), twips(300)));
    paintgreen(addlabel(this, "Label10", "Unterschreitung der Mindestlänge von 0.1 mm !", twips(120), twips(2550),
                        twips(5160), twips(300)));
    auto* exit = new QPushButton("Exit", this);
    exit->setObjectName("Abbrechen");
    exit->setGeometry(twips(4080), twips(3060), twips(1200), twips(420));
    connect(exit, &QPushButton::clicked, this, [this] { reject(); });

    // Registered last, when the named children that load() fills through the port exist.
    main_.port.addform(formanalysis, this);
}

Form400::~Form400()
{
    // The port was given this pointer, so it is withdrawn before the dialog is gone.
    main_.port.removeform(formanalysis, this);
}

void Form400::load()
{
    Drawing& d = main_.d;
    Port& ui = *d.ui;
    // The search below ignores junction points.
    d.junctcount = 0;
    d.checkquiet = 0;
    setlimits(d);
    ui.settext(formmain, "Label20", "Bitte warten...");
    // Lets the waiting text appear before the analysis occupies the thread.
    ui.doevents();
    move(main_.pos() + QPoint(twips(200), twips(200)));
    // The mark list is shared with the other checks, so old marks and the angle display are
    // switched off before it is reused.
    d.ptcount = 0;
    d.anglehover = 0;
    d.markmode = 0;
    ui.settext(formmain, "Label3", "");
    ui.settext(formmain, "Label2", "");

    const Analysis a = analyse(d);
    // Without arcs the three arc figures have no value, and a dash stands in their boxes.
    if (a.arcs) {
        ui.settext(formanalysis, "Text3", numtext(a.minradius));
        ui.settext(formanalysis, "Text4", numtext(a.maxradius));
        ui.settext(formanalysis, "Text5", numtext(a.minarc));
    } else {
        for (const char* box : {"Text3", "Text4", "Text5"}) ui.settext(formanalysis, box, " -");
    }
    ui.settext(formanalysis, "Text6", a.lines ? numtext(a.minline) : std::string(" -"));
    if (!a.lines && !a.arcs) {
        ui.setvisible(formanalysis, "Label9", false);
        ui.setvisible(formanalysis, "Label10", false);
    }

    d.ptcount = 0;
    d.progressform = formmain;
    // Cleared before the search, because the value found afterwards decides whether the search was
    // stopped.
    d.cancelflag = 0;
    ui.setvisible(formmain, "Picture10", true);
    main_.lockmain();
    findopenends(d);
    main_.unlockmain();
    ui.setvisible(formmain, "Picture10", false);
    ui.settext(formmain, "Label20", "Info");
    d.progressform = 0;
    if (d.cancelflag == 1) {
        // The flag stays at 1 on purpose of activate(), which reads it once the dialog is shown
        // and closes it; no verdict is written for a half-finished search.
        return;
    }

    // The count was zero before findopenends(), so anything left in it comes from this search.
    if (d.ptcount != 0) {
        ui.settext(formanalysis, "Label9", "Offene Kontur(en) vorhanden !");
        ui.setcolor(formanalysis, "Label9", checkred);
    } else {
        ui.settext(formanalysis, "Label9", "Ok ! Keine offene Kontur gefunden.");
        ui.setcolor(formanalysis, "Label9", checkgreen);
    }
    d.ptcount = 0;
    if (!a.shortfound) {
        ui.settext(formanalysis, "Label10", "Ok ! Keine Länge < 0.1 mm.");
        ui.setcolor(formanalysis, "Label10", checkgreen);
    } else {
        ui.settext(formanalysis, "Label10", "Länge < 0.1 mm gefunden !");
        ui.setcolor(formanalysis, "Label10", checkred);
    }
    ui.settext(formmain, "Label20", "Info     ");
}

void Form400::activate()
{
    if (main_.d.cancelflag == 1) {
        // Cleared before closing, so that a later activation does not take the old stop for a new
        // one.
        main_.d.cancelflag = 0;
        reject();
    }
}

void Form400::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The zero timer moves the check to the event loop, so the dialog is not closed from inside
    // its own show event.
    QTimer::singleShot(0, this, [this] { activate(); });
}

}  // namespace trellane

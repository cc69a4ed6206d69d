// The main window: layout, start-up, view commands, wheel routing, shell
// commands and the hand-off to the loader.
#include "mainwindow.h"

#include "canvas.h"
#include "handoff.h"
#include "icons.h"
#include "spawn.h"
#include "geolib/geokern.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <cmath>
#include <exception>
#include <filesystem>

namespace trellane {

namespace {

// The frame of the main window in twips.
constexpr int framewidth = 14790;
// With framewidth this gives an outer size of 986 x 724 pixels; keepframe() holds the window to
// it.
constexpr int frameheight = 10860;

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

QLabel* label(const QString& name, const QString& text, QWidget* parent, int x, int y, int w, int h)
{
    auto* l = new QLabel(text, parent);
    // With an empty name the label gets no object name and cannot be addressed by one; fixed
    // captions use this.
    if (!name.isEmpty()) l->setObjectName(name);
    l->setGeometry(x, y, w, h);
    return l;
}

QGroupBox* frame(const QString& name, const QString& title, QWidget* parent, int x, int y, int w, int h)
{
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(name);
    g->setGeometry(x, y, w, h);
    // Opaque, so that a changed label inside never asks the whole window
    // (and with it the drawing) to repaint.
    g->setAutoFillBackground(true);
    return g;
}

std::string upper(std::string s)
{
    // Only the ASCII letters a to z change; the bytes of umlauts and other UTF-8 characters pass
    // through untouched.
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

// The filter of a Qt file dialog; each pattern also matches in upper and
// lower case, as the file systems of the drawings' origin do.
QString qtfilter(const std::vector<std::pair<std::string, std::string>>& filter)
{
    // For example, the description "DXF-Datei (DXF)" with "*.dxf" becomes "DXF-Datei (DXF) (*.dxf
    // *.DXF)"; a spelling already in the list is not added twice.
    QStringList entries;
    for (const auto& [desc, pattern] : filter) {
        const QString p = qs(pattern);
        QStringList pats{p};
        if (!pats.contains(p.toLower())) pats << p.toLower();
        if (!pats.contains(p.toUpper())) pats << p.toUpper();
        entries << qs(desc) + " (" + pats.join(' ') + ")";
    }
    return entries.join(";;");
}

}  // namespace

// The wheel hook: an event filter on the main window and on the canvas.
class MainWindow::WheelHook : public QObject {
public:
    // The window is the hook's QObject parent and so deletes it; w_ cannot outlive its target.
    explicit WheelHook(MainWindow* w) : QObject(w), w_(w) {}

protected:
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        // Everything but the wheel passes through unchanged.
        if (e->type() != QEvent::Wheel) {
            return false;
        }
        auto* we = static_cast<QWheelEvent*>(e);
        const int rotation = we->angleDelta().y();
        if (rotation == 0) {
            return false;  // a sideways wheel
        }
        const QPoint g = we->globalPosition().toPoint();
        auto inside = [&](QWidget* h) {
            const QPoint tl = h->mapToGlobal(QPoint(0, 0));
            return tl.x() <= g.x() && g.x() <= tl.x() + h->width() && tl.y() <= g.y() &&
                   g.y() <= tl.y() + h->height();
        };
        // At the window the step is evaluated, but false is returned, so Qt's own handling of the
        // event goes on.
        if (obj == w_) {
            if (inside(w_)) w_->mausrad(static_cast<int>(we->buttons()), rotation, g.x(), g.y());
            return false;
        }
        // The canvas: a step outside it but inside its parent (while the
        // canvas holds the mouse) is handled here and not passed on; every
        // other one reaches the main window by the normal propagation.
        auto* h = qobject_cast<QWidget*>(obj);
        if (h && !inside(h) && h->parentWidget() && inside(h->parentWidget())) {
            w_->mausrad(static_cast<int>(we->buttons()), rotation, g.x(), g.y());
            return true;
        }
        return false;
    }

private:
    MainWindow* w_;
};

// Creates the standard port and leaves the rest to the constructor below, which also accepts a
// port made by the caller.
MainWindow::MainWindow(const std::string& installdir, const QStringList& args)
    : MainWindow(std::make_unique<QtPort>(), installdir, args)
{
}

// The port is wired up first, then the replaceable functions for dialogs and programs are set, and
// build() comes last. port is a reference into ownport_, so that object has to live as long as the
// window uses it.
MainWindow::MainWindow(std::unique_ptr<QtPort> ownport, const std::string& installdir, const QStringList& args)
    : ownport_(std::move(ownport)), port(*ownport_), args_(args)
{
    d.installdir = installdir;
    d.ui = &port;
    port.addform(formmain, this);
    // canvas_ and the check box behind overlayticked() are created in build(), so the painter must
    // not be called before the constructor has finished.
    port.painter = [this] { canvas_->redraw(d, overlayticked()); };
    port.framemover = [this](int x, int y) { moveframe(QPoint(x, y)); };

    // Returns the chosen path, or an empty string when the dialog is cancelled; opendialog() and
    // savedialog() build on that.
    filedialog = [this](const FileRequest& r) {
        QFileDialog dlg(this, qs(r.title), qs(r.folder), qtfilter(r.filter));
        if (r.save) {
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            dlg.setFileMode(QFileDialog::AnyFile);
        } else {
            dlg.setAcceptMode(QFileDialog::AcceptOpen);
            dlg.setFileMode(QFileDialog::ExistingFile);
        }
        if (!r.name.empty()) dlg.selectFile(qs(r.name));
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
            return std::string();
        }
        return dlg.selectedFiles().front().toStdString();
    };
    startprogram = [this](const std::string& program, const std::vector<std::string>& a) {
        // The error_code form turns a failed file query into false, where the other form would
        // throw.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(program, ec)) return false;
        // The program's own folder is handed over along with its path and arguments.
        return spawnprogram(program, a, std::filesystem::path(program).parent_path().string(), this);
    };
    // exit() only tells the event loop to end and then returns, so the code after a call of
    // endprogram() still runs.
    endprogram = [] { QCoreApplication::exit(0); };
    openfile = [](const std::string& file) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(qs(file)));
    };

    build();
}

MainWindow::~MainWindow()
{
    port.removeform(formmain, this);
    // d.ui pointed at this window's port; the null port replaces it so that d does not keep a
    // pointer to an object about to be destroyed.
    d.ui = &nullport();
}

const std::vector<std::pair<const char*, const char*>>& MainWindow::demos()
{
    // Built once on the first call. The first entry of a pair is the menu caption, the second a
    // file name that openexample() looks up in the examples folder.
    static const std::vector<std::pair<const char*, const char*>> list{
        {"Dragon", "dragon.DXF"}, {"Rhino", "rhin-double.DXF"}, {"Woman", "woman.DXF"},
        {"Arcs", "arcs.DXF"},     {"Deer", "deer.DXF"},         {"Curve", "curve.DXF"},
        {"Double", "double.DXF"}};
    return list;
}

// Creates all widgets and gives them the object names by which the port, findChild() and the
// handlers address them. Changing a name here therefore means changing it at each place that uses
// it as a string. The layout uses fixed pixel positions, which works because the window's size is
// fixed too.
void MainWindow::build()
{
    setObjectName("Form16");
    setWindowTitle(qs(d.caption));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont f("Arial");
    f.setPointSizeF(8.25);
    f.setBold(true);
    setFont(f);
    setWindowIcon(icon("logo"));

    // Menus, in their order.
    QMenu* dateien = menuBar()->addMenu("Datei");
    dateien->setObjectName("dateien");
    auto item = [this](QMenu* m, const char* name, const char* caption, void (MainWindow::*slot)()) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        // A null slot leaves the entry without any action, as for the dotted line in the menu. The
        // lambda drops the checked argument of triggered().
        if (slot) connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
        return a;
    };
    item(dateien, "oefnen2", "Öffnen", &MainWindow::oefnen2_Click);
    item(dateien, "savedxfm", "Speichern", &MainWindow::savedxfm_Click);
    item(dateien, "druck", "Drucken", &MainWindow::druck_Click);
    item(dateien, "info", "Exit", &MainWindow::info_Click);
    item(dateien, "nix", "........", nullptr);
    // Stays disabled until loadtemp() or showkept() has a drawing that came through the loader.
    item(dateien, "reload", "DXF neu laden", &MainWindow::reload_Click)->setEnabled(false);
    auto top = [this](const char* name, const char* caption, void (MainWindow::*slot)()) {
        QAction* a = menuBar()->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
        return a;
    };
    top("pruefen", "Analyse", &MainWindow::pruefen_Click);
    top("hilfe", "Hilfe", &MainWindow::hilfe_Click);
    QMenu* demosmenu = menuBar()->addMenu("Demo-DXF");
    demosmenu->setObjectName("demos");
    for (const auto& [caption, file] : demos()) {
        QAction* a = demosmenu->addAction(caption);
        // Gives names such as "demodragon" for the caption "Dragon".
        a->setObjectName(QString("demo") + QString(caption).toLower());
        const std::string name = file;
        connect(a, &QAction::triggered, this, [this, name] { openexample(name); });
    }
    top("democ", "Demo-Clip", &MainWindow::democ_Click);

    auto* client = new QWidget(this);
    client->setObjectName("client");
    setCentralWidget(client);

    // The canvas with the position frame and the status line.
    canvas_ = new Canvas(client);
    canvas_->setGeometry(twips(30), 0, twips(11985), twips(8985));
    // The canvas reports its own pixel coordinates; the handlers convert them to drawing units
    // with the current view limits.
    canvas_->mousedown = [this](int b, double x, double y) { Bild1_MouseDown(b, x, y); };
    canvas_->mousemove = [this](double x, double y) { Bild1_MouseMove(0, x, y); };
    QGroupBox* f10 = frame("Frame10", "Position", canvas_, 8, 6, 128, 50);
    label({}, "x:", f10, 8, 16, 14, 14);
    label("xwerta", "", f10, 24, 16, 100, 14);
    label({}, "y:", f10, 8, 32, 14, 14);
    label("ywerta", "", f10, 24, 32, 100, 14);
    QLabel* l20 = label("Label20", "", canvas_, 4, canvas_->height() - 20, canvas_->width() - 8, 17);
    // Filled with its own white background, so that a changed text fully covers the old one over
    // the drawing.
    l20->setAutoFillBackground(true);
    QPalette white = l20->palette();
    white.setColor(QPalette::Window, Qt::white);
    l20->setPalette(white);
    f10->setPalette(white);

    // The button column.
    QGroupBox* f2 = frame("Frame2", "", client, twips(12090), 0, twips(2355), twips(9885));
    // The column is 157 pixels wide, which leaves 143 for its contents; the widths below are
    // derived from this.
    const int cw = f2->width() - 14;
    QGroupBox* el = frame("elements", "Grafik [Millimeter]", f2, 7, 4, cw, 104);
    label({}, "Linien", el, 8, 20, 56, 16);
    label("wert1", "", el, 66, 20, cw - 72, 16);
    label({}, "Bögen", el, 8, 38, 56, 16);
    label("wert2", "", el, 66, 38, cw - 72, 16);
    label({}, "Höhe:", el, 8, 58, 56, 18);
    // The boxes display the drawing's size; they can be neither edited nor focused.
    auto box = [&](const char* name, int y) {
        auto* e = new QLineEdit(el);
        e->setObjectName(name);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setGeometry(62, y, cw - 70, 19);
        return e;
    };
    box("Text3", 56);
    label({}, "Breite:", el, 8, 80, 56, 18);
    box("Text2", 78);

    auto button = [&](const char* name, const char* caption, int y, int h, void (MainWindow::*slot)()) {
        auto* b = new WrapButton(name, caption, f2);
        b->setGeometry(7, y, cw, h);
        connect(b, &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
        return b;
    };
    button("Command3", "Öffne DXF-Datei", 116, 28, &MainWindow::oefnen2_Click);
    auto* p4 = new PictureBox("Picture4", "correction", "Start: Aufbereitung-Korrektur", f2);
    p4->setGeometry(7, 150, cw, 76);
    p4->clicked = [this] { Picture4_Click(); };
    button("Command8", "Konvertierung: Linien zu Bögen", 232, 38, &MainWindow::Command8_Click);
    button("Command9", "Konturen glätten", 276, 28, &MainWindow::Command9_Click);
    // Disabled at the start, when there is nothing to take back yet.
    button("undo", "Undo", 310, 28, &MainWindow::undo_Click)->setEnabled(false);
    button("Command4", "Grafik (.DXF) speichern", 344, 38, &MainWindow::Command4_Click);
    QGroupBox* f11 = frame("Frame11", " Einstellungen", f2, 7, 388, cw, 56);
    auto* c1 = new QPushButton("Laden", f11);
    c1->setObjectName("Command1");
    // Two equal buttons share the row: (143 - 18) / 2 gives 62 pixels each, the first from 6 to 68
    // and the second from 74 to 136.
    c1->setGeometry(6, 20, (cw - 18) / 2, 28);
    connect(c1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    auto* c2 = new QPushButton("Speichern", f11);
    c2->setObjectName("Command2");
    c2->setGeometry(12 + (cw - 18) / 2, 20, (cw - 18) / 2, 28);
    connect(c2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    button("Command5", "Exit", 452, 28, &MainWindow::info_Click);
    auto* p3 = new PictureBox("Picture3", "logo", "", f2);
    // The twips position is measured from the client area, so the column's left edge is
    // subtracted: 818 - 806 leaves 12 pixels inside the column.
    p3->setGeometry(twips(12270) - f2->x(), twips(7830), cw - 4, 64);

    // The icon bar.
    QGroupBox* f1 = frame("Frame1", "", client, twips(30), twips(9000), twips(10125), twips(885));
    // Centres the 40-pixel icons in the bar; at a height of 59 pixels they start at 9.
    const int iy = (f1->height() - 40) / 2;
    // The running left edge, advanced by caption() and pic(); the order of the calls below is thus
    // the order on the screen.
    int x = 6;
    auto caption = [&](const char* text) {
        QLabel* l = label({}, text, f1, x, iy, 62, 40);
        l->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        x += 62;
    };
    auto pic = [&](const char* name, const char* picture, const char* tip, void (MainWindow::*slot)()) {
        auto* p = new PictureBox(name, picture, tip, f1);
        p->setGeometry(x, iy, 40, 40);
        p->clicked = [this, slot] { (this->*slot)(); };
        // 40 pixels of picture and a gap of 4.
        x += 44;
        return p;
    };
    caption("Ansicht:");
    pic("Picture9", "zoomall", "Zeige alles", &MainWindow::Picture9_Click);
    pic("Picture1", "redraw", "Neuzeichnen", &MainWindow::Picture1_Click);
    pic("Picture17", "zoomin", "Vergrößern", &MainWindow::Picture17_Click);
    pic("Picture11", "zoomout", "Verkleinern", &MainWindow::Picture11_Click);
    PictureBox* p2 = pic("Picture2", "original", "Orginal ", &MainWindow::Picture2_Click);
    // pic() has already moved x on by 44, so x - 44 is this picture's own left edge. It is widened
    // from 40 to 58 pixels to hold the check box, and x then moves on to match.
    p2->setGeometry(x - 44, iy, 58, 40);
    x += 14;
    check8_ = new QCheckBox(p2);
    check8_->setObjectName("Check8");
    check8_->setToolTip("Orginal ");
    check8_->setGeometry(40, 12, 16, 16);
    // toggled also fires when setoverlay() changes the box from code. checkquiet at 1 suppresses
    // the redraw in that case, while d.showoverlay is updated either way.
    connect(check8_, &QCheckBox::toggled, this, [this](bool on) {
        d.showoverlay = on ? 1 : 0;
        if (d.checkquiet != 1) Picture1_Click();
    });
    x += 14;
    caption("Kontrolle:");
    pic("Picture8", "endpoints", "Endpunkte", &MainWindow::Picture8_Click);
    pic("Picture18", "short", "Linienlänge oder Bogenumfang < 0.1 mm", &MainWindow::Picture18_Click);
    pic("Picture15", "open", "Offene Konturen", &MainWindow::Picture15_Click);
    pic("Picture19", "hide", "Markierungen ausblenden", &MainWindow::Picture19_Click);
    pic("Picture13", "corners", "Richtungsänderungen größer als 0.1 Grad", &MainWindow::Picture13_Click);

    // The stop icon lies on the window itself, so that it stays enabled while
    // lockmain disables the icon bar.
    auto* p10 = new PictureBox("Picture10", "stop", "Stop", client);
    // Lies over the right end of the icon bar, positioned in client coordinates because its parent
    // is the client and not the bar.
    p10->setGeometry(f1->x() + f1->width() - 52, f1->y() + iy, 40, 40);
    p10->clicked = [this] { Picture10_Click(); };
    // Shown only while a search that can be stopped is running.
    p10->hide();
    p10->raise();

    QGroupBox* f3 = frame("Frame3", "Kontrolle", client, twips(10230), twips(9000), twips(1755), twips(885));
    label("Label3", "", f3, 6, 16, f3->width() - 12, 16);
    label("Label2", "", f3, 6, 34, f3->width() - 12, 16);

    // The column is the tallest part, so its height sets that of the client area.
    client->setFixedSize(twips(framewidth) - 4, f2->height() + 4);
    keepframe();
}

// --- start-up ---------------------------------------------------------------------

bool MainWindow::event(QEvent* e)
{
    // Before the first run is done, activation is ignored here; the timer of showEvent() starts
    // that run.
    if (e->type() == QEvent::WindowActivate && firstdone_) {
        activate();
    }
    // The base class handles the event first, and settleframe() looks at the window's position
    // after that.
    const bool r = QMainWindow::event(e);
    if (e->type() == QEvent::Move || e->type() == QEvent::Resize) {
        settleframe();
    }
    return r;
}

void MainWindow::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    keepframe();
    if (!firstdone_) {
        // Runs from the event loop, after the show event has been dealt with.
        QTimer::singleShot(0, this, [this] { activate(); });
    }
}

// The first call does the whole start-up: preliminary view, window place, settings, and then the
// drawing handed over by the loader, the kept one or none. Later calls only reset checkquiet and
// the limits. With arguments, the loader has started the program; without any, it is a plain start
// with a hint in the status line.
void MainWindow::activate()
{
    d.checkquiet = 0;
    if (!firstdone_) {
        // Set before the work, since doevents() below can bring in another activation; that one
        // then takes only the short path.
        firstdone_ = true;
        try {
            // A preliminary view of 640 by 480 units, so that width and height are not zero before
            // a drawing is there.
            d.viewxmin = 0;
            d.viewxmax = 639;
            d.viewymin = 0;
            d.viewymax = 479;
            d.roundguard = 0;
            double w = 0, h = 0;
            getmima(d, w, h);
            trunder(d);
            show();
            if (!placed_) place();
            port.doevents();
            const std::string settings = apppath(d) + "work/ground.pro";
            // Joined, so that arguments consisting only of empty strings count as no arguments.
            if (!args_.join("").isEmpty()) {
                if (args_.contains(loadfailedarg)) {
                    // The loader could not read the new drawing and has told
                    // the user why: the drawing of before comes back.
                    loaddats(d, settings, 1);
                    showkept();
                } else {
                    int16_t er = 0;
                    getname(d, er);
                    loaddats(d, settings, 1);
                    // loadtemp() returns at once unless this is 1, so it has to be set first.
                    d.fromloader = 1;
                    loadtemp();
                    // Only after the new drawing has been read is the copy of the previous one
                    // given up.
                    dropkept(d);
                }
            } else {
                port.settext(formmain, "Label20",
                             "-> DXF in Bearbeitungsgröße öffnen ! Das Installationsverzeichnis enthält "
                             "einige Demo-DXF–Dateien. -> " + apppath(d) + "examples/");
                loaddats(d, settings, 0);
            }
        } catch (const std::exception&) {
            port.message("Files missing !! New installation required !", "Error ??", Icon::critical);
            // firstdone_ stays true, so the start-up is not tried again at the next activation.
            return;
        }
    }
    d.checkquiet = 0;
    setlimits(d);
}

// Brings back the drawing saved by keepdrawing() and the state of the controls that belongs to it,
// then displays it as after a normal load.
void MainWindow::showkept()
{
    if (!restorekept(d)) {
        // Nothing was kept (or it is damaged): an empty drawing, as at a
        // plain start, without a second message.
        d.linecount = 0;
        d.arccount = 0;
        return;
    }
    // Reloading makes sense only for a drawing that came through the loader and whose path is
    // known.
    if (d.fromloader == 1 && !d.dxfpath.empty()) port.setenabled(formmain, "reload", true);
    if (d.corrdone == 1) {
        // The correction had already been run on this drawing, so the icon shows that state again.
        if (auto* button = findChild<PictureBox*>("Picture4")) button->setpicture("correctiondone");
    }
    showloaded();
}

void MainWindow::showloaded()
{
    // Setting the check box would trigger a redraw before the new extents are known; the flag
    // holds that back until the final Picture9_Click().
    d.checkquiet = 1;
    setoverlay(d.showoverlay == 1);
    d.checkquiet = 0;
    double w = 0, h = 0;
    getmima(d, w, h);
    showcounts();
    Picture9_Click();
}

void MainWindow::showcounts()
{
    port.settext(formmain, "wert1", numtext(d.linecount));
    port.settext(formmain, "wert2", numtext(d.arccount));
}

void MainWindow::loadtemp()
{
    // Without a path or the loader's mark there is no handed-over drawing, and the present one is
    // left alone.
    if (d.dxfpath.empty() || d.fromloader != 1) {
        return;
    }
    // The old elements are dropped before the handed-over file is read.
    d.linecount = 0;
    d.arccount = 0;
    extract(d, "work/tempd.dat");
    port.setenabled(formmain, "reload", true);
    showloaded();
}

// --- frame and paint ------------------------------------------------------------------

void MainWindow::keepframe()
{
    // Outer size minus inner size is what the window manager adds. With a frame adding 2 x 30
    // pixels, the inner area becomes 984 x 694, so the outside stays at 986 x 724; without a frame
    // the difference is zero.
    const QSize margins = frameGeometry().size() - geometry().size();
    const QSize want(twips(framewidth) - margins.width(), twips(frameheight) - margins.height());
    // Called at every paint, so the size is set only when it differs; otherwise each paint could
    // cause another resize.
    if (size() != want || minimumSize() != want || maximumSize() != want) {
        setFixedSize(want);
    }
    settleframe();
}

// Until the window manager has framed the window, Qt knows no frame and takes
// a frame's place for the inner area's: the frame would stand a title bar
// higher, and the window climb by that at every start. So such a place is
// kept and asked for again, as the inner area's place below the frame, as
// soon as the frame's size is known.
void MainWindow::moveframe(QPoint p)
{
    // A new request replaces one that is still waiting.
    framewant_.reset();
    // Equal outer and inner rectangles mean that the frame is not known yet, so the place is
    // remembered for settleframe().
    if (windowHandle() && isVisible() && frameGeometry() == geometry()) {
        framewant_ = p;
        frametries_ = 0;
        // The clock starts only when settleframe() first sees a frame, so the time spent waiting
        // for it does not count.
        framesettle_.invalidate();
    }
    // Exact once the frame is known, and also where there is no frame at all.
    move(p);
}

// The place asked for before the frame was known, once it is. For a second
// the window is held there: answers to older requests (sent with the inner
// area at the frame's place) may still arrive and move it.
void MainWindow::settleframe()
{
    // Does nothing when no place is waiting or the frame is still unknown, so it can be called
    // after every move and resize.
    if (!framewant_ || frameGeometry() == geometry()) return;
    if (!framesettle_.isValid()) framesettle_.start();
    // After one second or five attempts the window stays where it is, which keeps this from
    // fighting the window manager without end.
    if (framesettle_.elapsed() > 1000 || frametries_ >= 5) {
        framewant_.reset();
        return;
    }
    // There, or at the pixel of the last request's first half.
    if (frametries_ > 0 && (pos() == *framewant_ || pos() == *framewant_ + QPoint(1, 0))) return;
    // Counted before the move, because setGeometry() can cause move events that lead back into
    // this method.
    ++frametries_;
    // For a wanted frame place of 100/100, a border of 1 and a title bar of 30 pixels, the inner
    // area goes to 101/130.
    const QPoint inner = *framewant_ + (geometry().topLeft() - frameGeometry().topLeft());
    // Qt sends nothing for the place it believes the window holds, and that
    // belief may be an older answer: ask twice, a pixel apart.
    setGeometry(QRect(inner + QPoint(1, 0), size()));
    setGeometry(QRect(inner, size()));
}

// The first-paint place of the frame, centred on the screen.
void MainWindow::place()
{
    // Set first, so that a paint during the move does not start a second placing, and a user's
    // later move is not undone.
    placed_ = true;
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    // The frame's left and top edge in twips (11000, not the frame height).
    const QRect g = s->geometry();
    // On a screen 1920 pixels wide: (28800 - 14790) / 2 = 7005 twips, or 467 pixels from the left.
    const double left = (g.width() * 15 - framewidth) * 0.5;
    const double top = (g.height() * 15 - 11000) * 0.5;
    // The screen's own origin is added, which matters when the window is on a screen that does not
    // start at 0/0.
    d.ui->setwindowpos(g.x() * 15 + static_cast<int>(left), g.y() * 15 + static_cast<int>(top));
}

void MainWindow::paintEvent(QPaintEvent* e)
{
    QMainWindow::paintEvent(e);
    if (!placed_) place();
    keepframe();
    // Puts the wheel hook in place at the first paint, and again after mausaus() has taken it off;
    // while it is installed the call has no effect.
    mausanr();
    Picture1_Click();
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    // shutdown() and startloader() set ending_ themselves; without this test the closing that
    // follows would save and end a second time.
    if (!ending_) {
        shutdown();
    }
    e->accept();
}

// --- canvas and view ---------------------------------------------------------------------

bool MainWindow::overlayticked() const
{
    return check8_->isChecked();
}

void MainWindow::setoverlay(bool on)
{
    check8_->setChecked(on);
}

void MainWindow::Picture1_Click()
{
    trellane::Picture1_Click(d);
}

void MainWindow::Picture9_Click()
{
    trellane::Picture9_Click(d);
}

void MainWindow::Picture2_Click()
{
    // Only the check box is switched; its toggled handler sets d.showoverlay and redraws.
    setoverlay(!overlayticked());
}

void MainWindow::Picture17_Click()
{
    const double w = d.viewxmax - d.viewxmin;
    const double h = d.viewymax - d.viewymin;
    if (!(w / 4 < 0.15)) {
        const double cx = (d.viewxmin + d.viewxmax) * 0.5;
        const double cy = (d.viewymin + d.viewymax) * 0.5;
        d.viewxmin = cx - w / 4;
        d.viewxmax = cx + w / 4;
        d.viewymin = cy - h / 4;
        d.viewymax = cy + h / 4;
    }
    trellane::Picture1_Click(d);
}

// Doubles the visible range around its centre, so 0 to 100 becomes -50 to 150. Above a width of
// 120000 the view is kept and only redrawn.
void MainWindow::Picture11_Click()
{
    const double w = d.viewxmax - d.viewxmin;
    const double h = d.viewymax - d.viewymin;
    if (!(w / 2 > 60000)) {
        const double cx = (d.viewxmin + d.viewxmax) * 0.5;
        const double cy = (d.viewymin + d.viewymax) * 0.5;
        d.viewxmin = cx - w;
        d.viewxmax = cx + w;
        d.viewymin = cy - h;
        d.viewymax = cy + h;
    }
    trellane::Picture1_Click(d);
}

// Halves the visible range like Picture17_Click(), but centres it on the last stored mouse point.
// The limit is a little earlier: below a width of 0.8 nothing changes.
void MainWindow::getzoom()
{
    const double w = d.viewxmax - d.viewxmin;
    const double h = d.viewymax - d.viewymin;
    if (!(w / 4 < 0.2)) {
        double cx = 0, cy = 0;
        // Converts the mouse point with the old limits, so it has to come before they are
        // overwritten.
        ersatz1(d.mousex, d.mousey, cx, cy, d.viewxmin, d.viewxmax, d.viewymin, d.viewymax);
        d.viewxmin = cx - w / 4;
        d.viewxmax = cx + w / 4;
        d.viewymin = cy - h / 4;
        d.viewymax = cy + h / 4;
    }
    trellane::Picture1_Click(d);
    mpause(0.1);
}

// The counterpart of getzoom(): the range grows by 2.2 around the mouse point, so 0 to 100 with
// the mouse at 50 becomes -60 to 160. If the new width would exceed 60000, the view is kept.
void MainWindow::getzoom2()
{
    const double w = d.viewxmax - d.viewxmin;
    const double h = d.viewymax - d.viewymin;
    if (!(w * 1.1 * 2 > 60000)) {
        double cx = 0, cy = 0;
        ersatz1(d.mousex, d.mousey, cx, cy, d.viewxmin, d.viewxmax, d.viewymin, d.viewymax);
        d.viewxmin = cx - w * 1.1;
        d.viewxmax = cx + w * 1.1;
        d.viewymin = cy - h * 1.1;
        d.viewymax = cy + h * 1.1;
    }
    trellane::Picture1_Click(d);
    mpause(0.1);
}

void MainWindow::Bild1_MouseDown(int button, double x, double y)
{
    try {
        // In an empty drawing a click does not change the view.
        if (d.linecount == 0 && d.arccount == 0) {
            return;
        }
        // Stored first, because getzoom() and getzoom2() take their centre from here and not from
        // a parameter.
        d.mousex = x;
        d.mousey = y;
        // Button 1 zooms in, button 2 zooms out, and other values do nothing.
        if (button == 1) {
            getzoom();
        } else if (button == 2) {
            getzoom2();
        }
    } catch (const std::exception&) {
    }
}

void MainWindow::Bild1_MouseMove(int button, double x, double y)
{
    (void)button;
    // Kept for the wheel as well, which zooms around the last point seen here.
    d.mousex = x;
    d.mousey = y;
    canvas_->setCursor(Qt::ArrowCursor);
    double wx = 0, wy = 0;
    ersatz1(x, y, wx, wy, d.viewxmin, d.viewxmax, d.viewymin, d.viewymax);
    // In an empty drawing the position display is left as it is.
    if (d.linecount != 0 || d.arccount != 0) {
        port.settext(formmain, "xwerta", numtext(rounddec(wx, 4)));
        port.settext(formmain, "ywerta", numtext(rounddec(wy, 4)));
    }
    if (d.anglehover == 1) {
        try {
            // The catch range is 1/160 of the visible width to each side, so it covers the same
            // share of the canvas at every zoom: 2 units at a width of 320.
            const double tol = (d.viewxmax - d.viewxmin) / 160;
            std::string shown;
            // The last match in list order is the one shown.
            for (int32_t i = 0; i < d.ptcount; ++i) {
                if (std::fabs(wx - d.ptx[i]) < tol && std::fabs(wy - d.pty[i]) < tol) {
                    shown = numtext(rounddec(d.ptangle[i], 1)) + " Grad";
                }
            }
            // Written even without a match, so that the angle disappears when the mouse leaves the
            // mark.
            port.settext(formmain, "Label2", shown);
        } catch (const std::exception&) {
        }
    }
}

void MainWindow::mausanr()
{
    // The flag pairs this with mausaus(). The hook object is created once and then reused, so
    // repeated switching does not pile up objects.
    if (d.wheelhooked == 0) {
        if (!hook_) hook_ = new WheelHook(this);
        installEventFilter(hook_);
        canvas_->installEventFilter(hook_);
        d.wheelhooked = 1;
    }
}

void MainWindow::mausaus()
{
    // The test also ensures that hook_ exists, since the flag becomes 1 only after it has been
    // created.
    if (d.wheelhooked == 1) {
        canvas_->removeEventFilter(hook_);
        removeEventFilter(hook_);
        d.wheelhooked = 0;
    }
}

void MainWindow::mausrad(int keys, int rotation, int xpos, int ypos)
{
    (void)keys;
    // A fine wheel or a touch pad sends parts of a notch (120); they add up
    // to one step. A whole notch or more is one step, as on every wheel.
    if (std::abs(rotation) < 120) {
        // Parts in the same direction add up, so three of 40 make one step; a change of direction
        // starts anew, so 80 followed by -40 leaves -40.
        wheelrest_ = (wheelrest_ > 0) == (rotation > 0) ? wheelrest_ + rotation : rotation;
        if (std::abs(wheelrest_) < 120) return;
        rotation = wheelrest_;
    }
    // Whatever exceeds a notch is dropped with the rest and does not count towards the next step.
    wheelrest_ = 0;
    // The first visible picture box under the point, in the window's own
    // order of controls, takes the step.
    for (QWidget* w : findChildren<QWidget*>()) {
        // isVisibleTo() asks about visibility within this window, so a hidden stop icon is passed
        // over.
        if (!w->property("picturebox").toBool() || !w->isVisibleTo(this)) continue;
        const QPoint tl = w->mapToGlobal(QPoint(0, 0));
        if (tl.x() <= xpos && xpos <= tl.x() + w->width() && tl.y() <= ypos && ypos <= tl.y() + w->height()) {
            // The given point only decides whether the step counts; the zoom centre is the last
            // mouse point stored in d.
            if (rotation > 0) {
                getzoom();
            } else {
                getzoom2();
            }
            // Stops at the first hit, so overlapping boxes do not zoom twice for one step.
            return;
        }
    }
}

// --- shell -----------------------------------------------------------------------------

void MainWindow::lockmain()
{
    // Disabling a container also disables the widgets inside it, so the two frames cover all their
    // buttons and icons.
    for (const char* name : {"Bild1", "Frame2", "Frame1", "dateien", "pruefen", "hilfe"})
        port.setenabled(formmain, name, false);
}

void MainWindow::unlockmain()
{
    // The names have to match those in lockmain(), or a control stays disabled after the run.
    for (const char* name : {"Bild1", "Frame2", "Frame1", "dateien", "pruefen", "hilfe"})
        port.setenabled(formmain, name, true);
}

void MainWindow::formrefresh()
{
    // Hiding and showing the two size boxes makes them paint anew.
    port.setvisible(formmain, "Text3", false);
    port.setvisible(formmain, "Text2", false);
    port.setvisible(formmain, "Text3", true);
    port.setvisible(formmain, "Text2", true);
    for (QWidget* w : findChildren<QWidget*>()) {
        // The canvas is left out here and updated once after all the others.
        if (w != canvas_) w->update();
    }
    canvas_->update();
    // update() only requests a repaint; handling the events carries it out before the method
    // returns.
    port.doevents();
}

void MainWindow::breaks()
{
    // Besides refreshing the displays, this leaves 100/100 as the stored mouse point.
    for (int k = 0; k < 4; ++k) Bild1_MouseMove(5, 100, 100);
}

// Ends the program in order: wheel hook off, settings saved, temporary file removed, then the
// request to end. Both Exit and the closing of the window lead here.
void MainWindow::shutdown()
{
    mausaus();
    savedats(d, apppath(d) + "work/ground.pro");
    // With the error code, a file that is missing or cannot be removed does not stop the exit.
    std::error_code ec;
    std::filesystem::remove(apppath(d) + "tempd.dat", ec);
    // Set before the end is requested, so that a close event arriving on the way out does not run
    // this again.
    ending_ = true;
    endprogram();
}

void MainWindow::info_Click()
{
    breaks();
    d.asktitle = "Trellane";
    d.asktext = "Exit ?";
    // Question and answer travel through the fields of d; "J" stands for yes, and every other
    // answer keeps the program open.
    askyesno(d);
    if (d.askanswer == "J") {
        shutdown();
    } else {
        formrefresh();
    }
}

void MainWindow::undo_Click()
{
    d.asktitle = "Trellane";
    d.asktext = "Undo ?";
    askyesno(d);
    if (d.askanswer != "J") return;
    restoreundo(d);
    double w = 0, h = 0;
    // The restored drawing may have other extents and counts, so these are renewed before the view
    // is set to show everything.
    getmima(d, w, h);
    showcounts();
    Picture9_Click();
}

void MainWindow::hilfe_Click()
{
    // False covers both a file that is not there and a start that failed; the message is the same.
    if (!startprogram(apppath(d) + "wegweis", {})) {
        port.message("WEGWEIS.EXE nicht gefunden !", "Error", Icon::critical);
    }
}

void MainWindow::democ_Click()
{
    // As with the help program, a missing file and a failed opening give the same message.
    if (!openfile(apppath(d) + "example.wmv")) {
        port.message("example.wmv not found ? Media-Player installed ?", "Info", Icon::none);
    }
}

// name carries the suggestion in and the result out. A chosen path ends in an extra NUL, which
// counts towards the size: "/a/b.dxf" gives 9 and not 8. After a cancel the result is empty. The
// callers' length tests and cutnul() depend on this.
std::string MainWindow::opendialog(const std::string& title, const std::string& folder, std::string& name,
                                   const std::vector<std::pair<std::string, std::string>>& filter)
{
    const std::string chosen = filedialog(FileRequest{false, title, folder, name, filter});
    name = chosen.empty() ? std::string() : chosen + '\0';
    return name;
}

// Works like opendialog(), including the NUL at the end, but asks for a file to be written, which
// need not exist yet.
std::string MainWindow::savedialog(const std::vector<std::pair<std::string, std::string>>& filter,
                                   const std::string& title, const std::string& folder, std::string& name)
{
    const std::string chosen = filedialog(FileRequest{true, title, folder, name, filter});
    name = chosen.empty() ? std::string() : chosen + '\0';
    return name;
}

void MainWindow::Command1_Click()
{
    // The dialog is thereby opened without a given folder.
    d.lastdir.clear();
    std::string name;
    const std::string r = opendialog("Öffnen...", d.lastdir, name, {{"Einstellungen ", "*.PRO"}});
    if (r.size() > 3) {
        // The four characters before the dialog's NUL.
        const std::string ext = r.size() >= 5 ? r.substr(r.size() - 5, 4) : r.substr(0, r.size() - 1);
        // Compared in upper case, so "/p/a.pro" is accepted as well; a file with another ending is
        // not loaded.
        if (upper(ext) != ".PRO") {
            return;
        }
        // The dialog's NUL has to go before the path is used to open the file.
        loaddats(d, cutnul(r), 0);
        // The loaded profile may have changed the overlay setting, and the check box has to follow
        // it.
        setoverlay(d.showoverlay == 1);
    }
    formrefresh();
}

void MainWindow::Command2_Click()
{
    std::string name;
    d.savedir.clear();
    name = savedialog({{"Einstellungen (*.PRO)", "*.PRO"}}, "Speichern...", d.savedir, name);
    // Takes off the dialog's NUL, which would otherwise sit between the name and an added ending.
    if (name.size() > 1) {
        name.pop_back();
    }
    if (!name.empty()) {
        // Only the file name is turned to upper case: the folders above it
        // keep their case, or the profile would land in a folder that does
        // not exist.
        const auto slash = name.rfind('/');
        const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
        name = name.substr(0, start) + upper(name.substr(start));
        const std::string file = name.substr(start);
        // "/home/x/teil.pro" becomes "/home/x/TEIL.PRO", and "satz" becomes "SATZ.PRO". A name
        // consisting only of ".PRO" has nothing before the ending and gets a second one.
        if (file.size() <= 4 || file.substr(file.size() - 4) != ".PRO") {
            name += ".PRO";
        }
        savedats(d, name);
    }
    formrefresh();
}

// --- the loader hand-off ----------------------------------------------------------------

void MainWindow::startloader(bool stayonfailure)
{
    // The loader is a separate program that reads the new drawing while this one ends; the callers
    // must therefore have written the settings, par.dat and the kept drawing before they come
    // here.
    mausaus();
    port.doevents();
    const bool ok = startprogram(apppath(d) + "load", {loaderkey});
    if (!ok) {
        port.message("LOAD nicht gefunden !", "Error", Icon::critical);
        // Only reload_Click() asks to stay: its drawing is still in memory, so the kept copy can
        // go and the wheel hook returns. The other callers have the program end here too.
        if (stayonfailure) {
            dropkept(d);
            mausanr();
            return;
        }
    }
    // The settings are already on disk, so closeEvent() must not go through shutdown() once more.
    ending_ = true;
    endprogram();
}

void MainWindow::oefnen2_Click()
{
    try {
        std::string name;
        const std::string r = opendialog("Öffnen...", d.lastdir, name, {{"DXF-Datei (DXF)", "*.dxf"}});
        // A cancelled dialog gives an empty result; lengths up to 3, the NUL included, are treated
        // the same way.
        if (r.size() <= 3) {
            formrefresh();
            return;
        }
        int16_t flag = 0;
        // Tested before anything is stored, so a wrong file leaves the drawing, the folder and
        // par.dat as they were.
        isdxf(r, flag);
        if (flag == 0) {
            port.message("No >.DXF< !?", "Exit", Icon::critical);
            return;
        }
        getdir(r, d.lastdir);
        // Should the loader fail on the new file, this drawing comes back.
        keepdrawing(d);
        // The counts are cleared only after keepdrawing(), which would otherwise find an empty
        // drawing to keep.
        d.linecount = 0;
        d.arccount = 0;
        const std::string shortname = lastchars(r, 30);
        savedats(d, apppath(d) + "work/ground.pro");
        // Three lines: the path, the length limit 30 and the path's last 30 characters at most.
        // reload_Click() later takes the path from the first line.
        writelines(apppath(d) + "par.dat", {r, numtext(30), shortname});
    } catch (const std::exception&) {
    }
    startloader(false);
}

void MainWindow::reload_Click()
{
    savedats(d, apppath(d) + "work/ground.pro");
    LineReader in(apppath(d) + "par.dat");
    std::string line;
    // Without par.dat or a first line there is no earlier file to load again, and nothing happens.
    if (!in.ok() || !in.next(line)) {
        return;
    }
    const std::filesystem::path last(cutnul(line));
    std::error_code ec;
    const bool present = !last.empty() && std::filesystem::is_regular_file(last, ec);
    // The size is asked for only if the file exists; an empty file is then reported like a missing
    // one.
    const auto size = present ? std::filesystem::file_size(last, ec) : 0;
    if (!present || ec || size == 0) {
        port.message("Letzte DXF-Datei nicht gefunden !", "Exit", Icon::information);
        return;
    }
    // Kept only after the checks, so a vanished file does not leave a copy behind.
    keepdrawing(d);
    startloader(true);
}

// Takes the same way as oefnen2_Click() but without a dialog: the path is built from the examples
// folder, and d.lastdir keeps the folder the user opened last.
void MainWindow::openexample(const std::string& name)
{
    const std::string path = apppath(d) + "examples/" + name;
    savedats(d, apppath(d) + "work/ground.pro");
    // Saved before the hand-off, so that showkept() can bring this drawing back if the loader
    // fails on the example.
    keepdrawing(d);
    writelines(apppath(d) + "par.dat", {path, numtext(30), lastchars(path, 30)});
    startloader(false);
}

}  // namespace trellane

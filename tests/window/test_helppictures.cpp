// The help pages' pictures, taken from the real main window with a demo
// drawing and from its dialogs, annotated with numbered markers and a legend
// in each edition's language. Each test checks that its pictures show the
// program (not a blank grab); with TRELLANE_HELPPICTURES naming a folder the
// pictures are also written there under the names the help viewer looks for
// (tools/helppictures/make-pictures.sh copies them into help/pictures/).
#include "winfixture.h"

#include "loadrun.h"
#include "window/canvas.h"
#include "window/form133.h"
#include "window/form35.h"
#include "window/form36.h"
#include "window/form400.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

using namespace trellane;
namespace fs = std::filesystem;

namespace {

// The width of a picture on a help page (the page less its margins and a
// scroll bar).
constexpr int pagewidth = 472;
const QColor markercolour(0x15, 0x65, 0xc0);

// The loader's run without starting anything.
class NoStart : public LoadHooks {
public:
    void message(const std::string& text, const std::string&) override { messages.push_back(text); }
    bool start(const std::string&, const std::vector<std::string>&, const std::string&) override { return true; }
    std::vector<std::string> messages;
};

void settle()
{
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// A main window started the way the loader starts it, on a demo drawing.
struct Demo {
    explicit Demo(const std::string& name) : rig(QStringList{QString::fromStdString(loaderkey)})
    {
        const fs::path dxf = rig.dir.path() / "examples" / name;
        fs::create_directories(dxf.parent_path());
        fs::copy_file(fs::path(TRELLANE_SOURCE_DIR) / "examples" / name, dxf);
        const std::string path = dxf.string();
        writelines(rig.dir.file("par.dat"),
                   {path, numtext(30), path.size() > 30 ? path.substr(path.size() - 30) : path});
        NoStart hooks;
        loadstatus = runloader(rig.dir.folder(), {loaderkey}, hooks);
        rig.w.show();
        settle();
    }

    MainWindow& w() { return rig.w; }
    Drawing& d() { return rig.w.d; }
    QWidget* child(const char* name) { return rig.w.findChild<QWidget*>(name); }
    // A child's rectangle in the window's coordinates.
    QRect rect(const char* name)
    {
        QWidget* c = child(name);
        return QRect(c->mapTo(&rig.w, QPoint(0, 0)), c->size());
    }

    // The correction run through its button and dialog, Exit pressed at the end.
    void correct()
    {
        QTimer timer;
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* f = rig.w.findChild<Form133*>();
            if (!f || !f->isVisible()) return;
            auto* frame2 = f->findChild<QWidget*>("Frame2");
            if ((frame2 && frame2->isVisible()) || clock.elapsed() > 20000) {
                f->findChild<QPushButton*>("Command2")->click();
            }
        });
        timer.start(0);
        rig.w.Picture4_Click();
        settle();
    }

    // The conversion at the dialog's first T (0.1); `first` and `result` see the dialog's two faces.
    void convert(const std::function<void(Form35&)>& first, const std::function<void(Form35&)>& result)
    {
        QTimer::singleShot(0, &rig.w, [&] {
            auto* f = rig.w.findChild<Form35*>();
            if (!f) return;
            settle();
            if (first) first(*f);
            f->Command3_Click();
            settle();
            if (result) result(*f);
            if (f->isVisible()) f->Command2_Click();
        });
        rig.w.Command8_Click();
        settle();
    }

    // The smoothing with the dialog's first tolerances.
    void smooth(const std::function<void(Form36&)>& first)
    {
        QTimer::singleShot(0, &rig.w, [&] {
            auto* f = rig.w.findChild<Form36*>();
            if (!f) return;
            settle();
            if (first) first(*f);
            f->Command3_Click();
        });
        rig.w.Command9_Click();
        settle();
    }

    // The canvas repainted with a view of width `span` mm about (cx, cy).
    QImage detail(double cx, double cy, double span, int16_t markmode)
    {
        Drawing& dd = d();
        dd.markmode = markmode;
        dd.viewxmin = cx - span / 2;
        dd.viewxmax = cx + span / 2;
        dd.viewymin = cy - span * 0.375;
        dd.viewymax = cy + span * 0.375;
        rig.w.Picture1_Click();
        settle();
        QImage img = rig.w.canvas()->picture().copy();
        dd.markmode = 0;
        return img;
    }

    fixture::WindowRig rig;
    int loadstatus = -1;
};

QImage grab(QWidget* w)
{
    settle();
    // No text cursor frozen into a text box.
    if (QWidget* f = w->focusWidget()) f->clearFocus();
    settle();
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A grab shows the program when it holds at least `colours` colours and at
// least one pixel in `share` that differs from its most common colour. A
// window has many colours; the canvas only its few stroke colours.
bool showssomething(const QImage& img, size_t colours = 8, long share = 50)
{
    if (img.isNull() || img.width() < 20 || img.height() < 20) return false;
    std::map<QRgb, long> count;
    for (int y = 0; y < img.height(); y += 2) {
        for (int x = 0; x < img.width(); x += 2) ++count[img.pixel(x, y)];
    }
    long most = 0, all = 0;
    for (const auto& [c, n] : count) {
        most = std::max(most, n);
        all += n;
    }
    return count.size() >= colours && all - most >= all / share;
}

QFont legendfont(int px, bool bold = false)
{
    QFont f("Liberation Sans");
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

void marker(QPainter& p, QPointF at, int n)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(markercolour);
    p.drawEllipse(at, 8, 8);
    p.setFont(legendfont(n >= 10 ? 9 : 11, true));
    p.setPen(Qt::white);
    p.drawText(QRectF(at.x() - 8, at.y() - 8, 16, 16), Qt::AlignCenter, QString::number(n));
    p.restore();
}

// A picture with a legend below it: one numbered line per entry; a line that
// starts with blanks goes on with the entry before it.
QImage withlegend(const QImage& top, const QStringList& lines, const QString& footnote = {})
{
    const int row = 16;
    const int h = top.height() + 8 + row * static_cast<int>(lines.size()) + (footnote.isEmpty() ? 4 : row + 4);
    QImage out(top.width(), h, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, top);
    int y = top.height() + 8;
    int n = 0;
    for (const QString& line : lines) {
        if (!line.startsWith(' ')) marker(p, QPointF(10, y + row / 2.0), ++n);
        p.setFont(legendfont(11));
        p.setPen(Qt::black);
        p.drawText(QRect(24, y, out.width() - 26, row), Qt::AlignVCenter | Qt::AlignLeft, line.trimmed());
        y += row;
    }
    if (!footnote.isEmpty()) {
        QFont f = legendfont(11);
        f.setItalic(true);
        p.setFont(f);
        p.drawText(QRect(4, y, out.width() - 6, row), Qt::AlignVCenter | Qt::AlignLeft, footnote);
    }
    return out;
}

// Two pictures side by side with an arrow between them.
QImage beforeafter(const QImage& a, const QImage& b)
{
    const int gap = 32;
    const int w = (pagewidth - gap) / 2;
    const QImage sa = a.scaledToWidth(w, Qt::SmoothTransformation);
    const QImage sb = b.scaledToWidth(w, Qt::SmoothTransformation);
    QImage out(pagewidth, std::max(sa.height(), sb.height()), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, sa);
    p.drawImage(w + gap, 0, sb);
    p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1));
    p.drawRect(0, 0, sa.width() - 1, sa.height() - 1);
    p.drawRect(w + gap, 0, sb.width() - 1, sb.height() - 1);
    p.setRenderHint(QPainter::Antialiasing);
    const double y = out.height() / 2.0;
    p.setPen(QPen(markercolour, 3));
    p.drawLine(QPointF(w + 6, y), QPointF(w + gap - 10, y));
    QPainterPath head;
    head.moveTo(w + gap - 4, y);
    head.lineTo(w + gap - 12, y - 6);
    head.lineTo(w + gap - 12, y + 6);
    head.closeSubpath();
    p.fillPath(head, markercolour);
    return out;
}

// Writes a picture when TRELLANE_HELPPICTURES names a folder.
void keep(const QImage& img, const QString& name)
{
    const QString folder = qEnvironmentVariable("TRELLANE_HELPPICTURES");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    EXPECT_TRUE(img.save(folder + "/" + name + ".png", "PNG")) << name.toStdString();
}

struct Legend {
    const char* lang;
    QStringList lines;
    QString footnote;
};

}  // namespace

TEST(ProgramPictures, TheMainWindowWithItsControlsNumbered)
{
    Demo demo("dragon.DXF");
    ASSERT_EQ(demo.loadstatus, 0);
    ASSERT_GT(demo.d().linecount, 0);
    // The pointer over the drawing fills the position display.
    demo.w().Bild1_MouseMove(0, 300, 200);
    const QImage full = grab(&demo.w());
    ASSERT_TRUE(showssomething(full));

    const double k = static_cast<double>(pagewidth) / full.width();
    QImage top = full.scaledToWidth(pagewidth, Qt::SmoothTransformation);
    // Where the markers sit: at the left end of each control, in the order of
    // the legend.
    QMenuBar* bar = demo.w().menuBar();
    const QRect lastmenu = bar->actionGeometry(demo.w().findChild<QAction*>("democ"));
    // Beside the button column: on its frame's left border, level with the control.
    const int column = demo.rect("Frame2").left();
    auto atleft = [column](const QRect& r) { return QPointF(column, r.center().y()); };
    const std::vector<QPointF> at = {
        {lastmenu.right() + 14.0, lastmenu.center().y() + 0.0},
        {demo.rect("Bild1").bottomLeft() + QPoint(40, -70)},
        {demo.rect("elements").topRight() + QPoint(-12, 10)},
        {atleft(demo.rect("Command3"))},
        {atleft(demo.rect("Picture4"))},
        {atleft(demo.rect("Command8"))},
        {atleft(demo.rect("Command9"))},
        {atleft(demo.rect("undo"))},
        {atleft(demo.rect("Command4"))},
        {atleft(demo.rect("Frame11").adjusted(0, 16, 0, 0))},
        {atleft(demo.rect("Command5"))},
        {demo.rect("Picture9").topLeft() + QPoint(20, -6)},
        {demo.rect("Picture8").topLeft() + QPoint(20, -6)},
        {demo.rect("Frame3").topLeft() + QPoint(12, 30)},
        {demo.rect("Frame10").topRight() + QPoint(12, 16)},
    };
    {
        QPainter p(&top);
        for (size_t i = 0; i < at.size(); ++i) marker(p, at[i] * k, static_cast<int>(i) + 1);
    }
    const std::vector<Legend> legends = {
        {"en",
         {"Menus: Datei (open, save, print, exit, reload), Analyse, Hilfe, Demo-DXF ...",
          "Canvas: left click zooms in, right click zooms out, so does the wheel",
          "Size of the drawing in millimetres, number of lines and arcs",
          "Open a DXF file",
          "Correction \"Aufbereitung-Korrektur\": once per drawing, before 6 and 7",
          "Convert small lines to arcs within the tolerance T",
          "Smooth contours within the tolerances T and TL",
          "Undo the last conversion or smoothing (one step)",
          "Save the drawing as a DXF file of lines and arcs",
          "Settings profiles (.PRO): load and save",
          "Exit: saves the settings and ends the program",
          "View: fit all, redraw, zoom in, zoom out, overlay of the drawing as loaded",
          "Checks: end points, < 0.1 mm, open contours, hide markers, corners",
          "Result of the last check; the angle of the corner under the pointer",
          "Pointer position (x, y in mm); the status line shows progress"},
         {}},
        {"de",
         {"Menüs: Datei (Öffnen, Speichern, Drucken, Exit, neu laden), Analyse, Hilfe ...",
          "Zeichenfläche: Linksklick vergrößert, Rechtsklick verkleinert, ebenso das Mausrad",
          "Größe der Zeichnung in Millimetern, Zahl der Linien und Bögen",
          "Eine DXF-Datei öffnen",
          "\"Aufbereitung-Korrektur\": einmal je Zeichnung, vor 6 und 7",
          "Kleine Linien innerhalb der Toleranz T in Kreisbögen umwandeln",
          "Konturen innerhalb der Toleranzen T und TL glätten",
          "Letzte Konvertierung oder Glättung rückgängig machen (ein Schritt)",
          "Die Zeichnung als DXF-Datei aus Linien und Bögen speichern",
          "Einstellungs-Profile (.PRO): Laden und Speichern",
          "Exit: speichert die Einstellungen und beendet das Programm",
          "Ansicht: alles zeigen, neu zeichnen, vergrößern, verkleinern, Original überlagern",
          "Kontrolle: Endpunkte, < 0.1 mm, offene Konturen, ausblenden, Ecken",
          "Ergebnis der letzten Kontrolle; der Winkel der Ecke unter dem Mauszeiger",
          "Mausposition (x, y in mm); die Statuszeile zeigt den Fortschritt"},
         {}},
    };
    for (const Legend& l : legends) {
        ASSERT_EQ(l.lines.filter(QRegularExpression("^[^ ]")).size(), static_cast<qsizetype>(at.size()));
        const QImage out = withlegend(top, l.lines);
        EXPECT_TRUE(showssomething(out));
        keep(out, QString("overview-") + l.lang);
    }
}

TEST(ProgramPictures, TheDialogsOfTheConversionAndTheSmoothing)
{
    Demo demo("dragon.DXF");
    ASSERT_EQ(demo.loadstatus, 0);
    demo.correct();
    ASSERT_EQ(demo.d().corrdone, 1) << "the correction ran";
    const int32_t linesbefore = demo.d().linecount;

    QImage first, result;
    demo.convert([&](Form35& f) { first = grab(&f); }, [&](Form35& f) { result = grab(&f); });
    ASSERT_TRUE(showssomething(first));
    ASSERT_TRUE(showssomething(result));
    EXPECT_LT(demo.d().linecount, linesbefore) << "the conversion replaced lines by arcs";
    // The dialog as it opens and with the counts of the finished run.
    const int gap = 12;
    QImage both(first.width() + gap + result.width(), std::max(first.height(), result.height()),
                QImage::Format_RGB32);
    both.fill(Qt::white);
    {
        QPainter p(&both);
        p.drawImage(0, 0, first);
        p.drawImage(first.width() + gap, 0, result);
    }
    keep(both.width() > pagewidth ? both.scaledToWidth(pagewidth, Qt::SmoothTransformation) : both,
         "convert-dialog");

    QImage smoothing;
    const int32_t arcsbefore = demo.d().arccount;
    demo.smooth([&](Form36& f) { smoothing = grab(&f); });
    ASSERT_TRUE(showssomething(smoothing));
    EXPECT_NE(demo.d().arccount, arcsbefore) << "the smoothing changed the arcs";
    keep(smoothing, "smooth-dialog");
}

TEST(ProgramPictures, ADetailBeforeAndAfterTheConversionAndTheSmoothing)
{
    Demo demo("dragon.DXF");
    ASSERT_EQ(demo.loadstatus, 0);
    demo.correct();
    ASSERT_EQ(demo.d().corrdone, 1);
    // The dragon's head: a curved outline of short lines, with end-point markers.
    const double cx = 178, cy = 108, span = 48;
    const QImage lines = demo.detail(cx, cy, span, 1);
    demo.convert({}, {});
    const QImage arcs = demo.detail(cx, cy, span, 1);
    ASSERT_TRUE(showssomething(lines, 3, 500));
    ASSERT_TRUE(showssomething(arcs, 3, 500));
    EXPECT_NE(lines, arcs) << "the conversion changed the detail";
    keep(beforeafter(lines, arcs), "convert-sketch");

    // The smoothing changes little, so its detail is a close view of one of
    // the arcs it made, before and after.
    const Drawing converted = demo.d();
    demo.smooth({});
    const Drawing smoothed = demo.d();
    auto known = [&](int32_t i) {
        for (int32_t j = 0; j < converted.arccount; ++j) {
            if (std::abs(converted.arccx[j] - smoothed.arccx[i]) < 1e-6 &&
                std::abs(converted.arccy[j] - smoothed.arccy[i]) < 1e-6 &&
                std::abs(converted.arcr[j] - smoothed.arcr[i]) < 1e-6)
                return true;
        }
        return false;
    };
    auto sweep = [&](int32_t i) {
        const double a = smoothed.arca2[i] - smoothed.arca1[i];
        return a < 0 ? a + 360 : a;
    };
    // The new arc that turns furthest shows the change best.
    int32_t made = -1;
    for (int32_t i = 0; i < smoothed.arccount; ++i) {
        if (smoothed.arcr[i] > 0.2 && smoothed.arcr[i] < 5 && !known(i) && (made < 0 || sweep(i) > sweep(made)))
            made = i;
    }
    ASSERT_GE(made, 0) << "the smoothing made a new arc";
    double a1 = smoothed.arca1[made], a2 = smoothed.arca2[made];
    if (a2 < a1) a2 += 360;
    const double mid = (a1 + a2) / 2 * 0.0174532925199433;
    const double r = smoothed.arcr[made];
    const double mx = smoothed.arccx[made] + r * std::cos(mid), my = smoothed.arccy[made] + r * std::sin(mid);
    const double close = std::clamp(r * 5, 1.5, 12.0);
    const QImage after = demo.detail(mx, my, close, 1);
    demo.d() = converted;
    const QImage before = demo.detail(mx, my, close, 1);
    demo.d() = smoothed;
    EXPECT_NE(before, after) << "the smoothing changed the close view";
    const QImage smooth = after;
    const QImage& arcsclose = before;
    keep(beforeafter(arcsclose, smooth), "smooth-sketch");
}

TEST(ProgramPictures, TheCheckRowAndTheAnalysisDialog)
{
    Demo demo("dragon.DXF");
    ASSERT_EQ(demo.loadstatus, 0);
    demo.correct();
    ASSERT_EQ(demo.d().corrdone, 1);
    demo.convert({}, {});
    demo.w().Picture13_Click();
    settle();
    ASSERT_GT(demo.d().ptcount, 0) << "the corner scan marked corners";
    // The stop icon, shown only while a search runs, is shown for the picture.
    demo.child("Picture10")->show();
    const QImage full = grab(&demo.w());
    demo.child("Picture10")->hide();
    const QRect icons = demo.rect("Frame1");
    const QRect result = demo.rect("Frame3");
    const int x0 = demo.rect("Picture8").left() - 76;
    QImage strip = full.copy(QRect(QPoint(x0, icons.top()), QPoint(result.right() + 1, icons.bottom())));
    ASSERT_TRUE(showssomething(strip));
    const double k = std::min(1.0, static_cast<double>(pagewidth) / strip.width());
    strip = strip.scaledToWidth(static_cast<int>(strip.width() * k), Qt::SmoothTransformation);

    // The corner markers, before the analysis empties the point list.
    const QImage corners = demo.detail(178, 108, 48, 2);
    ASSERT_TRUE(showssomething(corners, 3, 500));

    // The analysis runs while the dialog loads (letting events run), so the
    // grab waits until the dialog is shown.
    QImage analysis;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* f = demo.w().findChild<Form400*>();
        if (!f || !f->isVisible()) return;
        analysis = grab(f);
        f->done(0);
    });
    poll.start(0);
    demo.w().pruefen_Click();
    poll.stop();
    settle();
    ASSERT_TRUE(showssomething(analysis)) << "the analysis dialog was shown";

    // The strip on top, markers over its icons; below it the analysis dialog
    // and a detail of the drawing with the corner markers.
    const int dialogw = std::min(analysis.width(), pagewidth / 2);
    const QImage dlg = analysis.scaledToWidth(dialogw, Qt::SmoothTransformation);
    const QImage det = corners.scaledToWidth(pagewidth - dialogw - 10, Qt::SmoothTransformation);
    QImage top(pagewidth, strip.height() + 18 + std::max(dlg.height(), det.height()), QImage::Format_RGB32);
    top.fill(Qt::white);
    {
        QPainter p(&top);
        p.drawImage(0, 12, strip);
        p.drawImage(0, strip.height() + 18, dlg);
        p.drawImage(dialogw + 10, strip.height() + 18, det);
        p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1));
        p.drawRect(dialogw + 10, strip.height() + 18, det.width() - 1, det.height() - 1);
        auto above = [&](const char* name) {
            const QRect r = demo.rect(name);
            return QPointF((r.center().x() - x0) * k, 8);
        };
        int n = 0;
        for (const char* name : {"Picture8", "Picture18", "Picture15", "Picture19", "Picture13", "Picture10"})
            marker(p, above(name), ++n);
        marker(p, QPointF((result.right() - x0) * k - 10, 8), ++n);
        marker(p, QPointF(dialogw - 12, strip.height() + 30), ++n);
    }
    const std::vector<Legend> legends = {
        {"en",
         {"End points: marks both ends of every line and arc",
          "Marks every line or arc shorter than 0.1 mm; the frame shows the count",
          "Open contours: marks ends that meet no other end",
          "Hides the markers",
          "Corners: marks where a contour changes direction by more than 0.1 degree;",
          "   the pointer over a marker shows its angle (180 = straight on)",
          "Stop: ends a running search (shown only while one runs)",
          "Frame \"Kontrolle\": the check shown and its result",
          "Menu \"Analyse\": smallest and largest radius, smallest arc and line,",
          "   open contours, elements shorter than 0.1 mm"},
         "Drawings of more than 10000 elements (corners: 5000) ask before a search."},
        {"de",
         {"Endpunkte: markiert beide Enden jeder Linie und jedes Bogens",
          "Markiert jede Linie und jeden Bogen unter 0.1 mm; der Rahmen zeigt die Zahl",
          "Offene Konturen: markiert Enden, die kein anderes Ende treffen",
          "Blendet die Markierungen aus",
          "Ecken: markiert, wo eine Kontur die Richtung um mehr als 0.1 Grad ändert;",
          "   der Mauszeiger über einer Markierung zeigt ihren Winkel (180 = gerade)",
          "Stopp: beendet eine laufende Suche (nur während der Suche sichtbar)",
          "Rahmen \"Kontrolle\": die gezeigte Kontrolle und ihr Ergebnis",
          "Menü \"Analyse\": kleinster und größter Radius, kleinster Bogen und Linie,",
          "   offene Konturen, Elemente unter 0.1 mm"},
         "Zeichnungen mit mehr als 10000 Elementen (Ecken: 5000) fragen vor der Suche."},
    };
    for (const Legend& l : legends) {
        const QImage out = withlegend(top, l.lines, l.footnote);
        EXPECT_TRUE(showssomething(out));
        keep(out, QString("control-") + l.lang);
    }
}

TEST(ProgramPictures, TheDemoClipLiesBesideThePrograms)
{
    // The build copies the recorded clip into the installation folder, where
    // the menu "Demo-Clip" looks for it.
    const fs::path clip = fs::path(TRELLANE_INSTALL_DIR) / "example.wmv";
    ASSERT_TRUE(fs::is_regular_file(clip));
    EXPECT_LT(fs::file_size(clip), 5u << 20) << "a few MB at most";
    // A Windows Media file starts with the ASF header object's GUID.
    std::ifstream in(clip, std::ios::binary);
    unsigned char head[16] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const unsigned char asf[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                   0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
    EXPECT_TRUE(std::equal(std::begin(asf), std::end(asf), head));

    fixture::TestWindow w(std::string(TRELLANE_INSTALL_DIR) + "/");
    std::vector<std::string> opened;
    w.openfile = [&](const std::string& f) {
        opened.push_back(f);
        return true;
    };
    w.democ_Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(fs::equivalent(opened[0], clip));
    EXPECT_TRUE(w.port.messages().empty());
}

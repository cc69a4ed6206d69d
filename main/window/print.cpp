// The page rendering of the print and the command "Drucken".
#include "print.h"

#include "mainwindow.h"
#include "store/store.h"

#include <QFont>
#include <QLineF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace trellane {

namespace {

// Measures the drawing, fits it to the page and paints it with a one-line footer. druck_Click has
// setupa4 choose the orientation, lets the user change it in the print dialog and only then calls
// printdrawing, which reads the page size from the device. Both take their box from extents, and
// extents and the painting share sweepof, so measured and drawn arcs agree. One scale serves both
// axes and is also the one named in the footer.
constexpr double margin = 10;      // page margin, mm
constexpr double footer = 8;       // height kept for the footer, mm
constexpr double penwidth = 0.25;  // mm

// Starts inside out, so the first add sets all four sides and a box without points still has xmin
// above xmax. With the running value as first argument, std::min and std::max keep it when a
// coordinate is NaN.
struct Box {
    double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
    void add(double x, double y)
    {
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
    bool empty() const { return xmin > xmax; }
};

// Start angle and sweep in degrees of an arc of the store; a sweep of 360 is
// a full circle.
void sweepof(const Drawing& d, int32_t i, double& start, double& sweep)
{
    start = fold360(d.arca1[i]);
    const double end = fold360(d.arca2[i]);
    // From 10 to 350 the sweep is 340; from 350 to 10 it passes angle 0 and is 360 - 350 + 10 =
    // 20. Equal angles give the literal 360, which printdrawing compares exactly.
    if (start == end) sweep = 360;
    else if (start < end) sweep = end - start;
    else sweep = 360 - start + end;
}

// The tight box of lines and arcs: an arc adds its end points and the
// quadrant points that its sweep passes.
Box extents(const Drawing& d)
{
    Box b;
    for (int32_t i = 0; i < d.linecount; ++i) {
        b.add(d.linex1[i], d.liney1[i]);
        b.add(d.linex2[i], d.liney2[i]);
    }
    constexpr double rad = 3.14159265358979323846 / 180;
    for (int32_t i = 0; i < d.arccount; ++i) {
        double start, sweep;
        sweepof(d, i, start, sweep);
        const double cx = d.arccx[i], cy = d.arccy[i], r = d.arcr[i];
        b.add(cx + r * std::cos(start * rad), cy + r * std::sin(start * rad));
        b.add(cx + r * std::cos((start + sweep) * rad), cy + r * std::sin((start + sweep) * rad));
        // start + sweep can pass 360, so the quadrants are tried over two turns, 0 to 630. An arc
        // from 350 with sweep 20 ends at 370 and meets its rightmost point at 360; one turn, 0 to
        // 270, would miss it.
        for (int q = 0; q < 8; ++q) {
            const double a = q * 90.0;
            if (a > start && a < start + sweep) b.add(cx + r * std::cos(a * rad), cy + r * std::sin(a * rad));
        }
    }
    return b;
}

// Two decimals without trailing zeros: 2.50 becomes 2.5 and 4.00 becomes 4. Values from 100 up
// have no decimals and return before the trimming, so 250 keeps its zero.
std::string plain(double v)
{
    char buf[64];
    if (v >= 100) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

std::string scaletext(double factor)
{
    // The negated test also catches NaN, which fails every comparison.
    if (!(factor > 0) || !std::isfinite(factor)) return "Maßstab -";
    // The larger side of the ratio is the one written out: factor 2.5 gives "2.5 : 1", factor
    // 0.2375 gives "1 : 4.21".
    if (factor >= 1) return "Maßstab " + plain(factor) + " : 1";
    return "Maßstab 1 : " + plain(1 / factor);
}

void setupa4(const Drawing& d, QPagedPaintDevice& dev)
{
    const Box b = extents(d);
    // A square or empty drawing stays in portrait; a single horizontal line counts as wide.
    const bool wide = !b.empty() && b.xmax - b.xmin > b.ymax - b.ymin;
    dev.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), wide ? QPageLayout::Landscape : QPageLayout::Portrait,
                                  QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter));
}

std::string printdrawing(const Drawing& d, QPagedPaintDevice& dev, const std::string& name)
{
    QPainter p;
    if (!p.begin(&dev)) return "Die Druckausgabe kann nicht geöffnet werden.";
    // At 600 dpi this is about 23.6 units per millimetre.
    const double dpmm = dev.logicalDpiX() / 25.4;  // device units per millimetre
    const double pagew = dev.width(), pageh = dev.height();
    // The lower bound keeps the scale above zero on a page shorter than the footer.
    const double areah = std::max(1.0, pageh - footer * dpmm);

    const Box b = extents(d);
    double factor = 1;  // page mm per drawing mm
    double ox = 0, oy = 0;
    if (!b.empty()) {
        const double w = b.xmax - b.xmin, h = b.ymax - b.ymin;
        // A drawing without width, such as one vertical line, sets no limit here, so the height
        // alone decides. For 400 x 200 mm on landscape A4, 277 x 182 mm are free: fx is 0.69, fy
        // is 0.91, and the smaller one fits both ways.
        const double fx = w > 0 ? pagew / (w * dpmm) : HUGE_VAL;
        const double fy = h > 0 ? areah / (h * dpmm) : HUGE_VAL;
        factor = std::min(fx, fy);
        // Without width and height both limits are infinite; such a drawing is printed at 1 : 1.
        if (!std::isfinite(factor)) factor = 1;
        // Centred in the area above the footer.
        ox = (pagew - w * factor * dpmm) / 2;
        oy = (areah - h * factor * dpmm) / 2;
    }
    const double s = factor * dpmm;
    // World y runs up, the page's y down.
    auto at = [&](double x, double y) { return QPointF(ox + (x - b.xmin) * s, oy + (b.ymax - y) * s); };

    QPen pen(Qt::black);
    // Taken from dpmm and not from s, so strokes keep their width on paper at any scale.
    pen.setWidthF(penwidth * dpmm);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing);

    QVector<QLineF> batch;
    // Lines go to the painter in blocks of 4096, which bounds the extra memory; the last, partly
    // filled block is drawn after the loop.
    batch.reserve(4096);
    for (int32_t i = 0; i < d.linecount; ++i) {
        batch.append(QLineF(at(d.linex1[i], d.liney1[i]), at(d.linex2[i], d.liney2[i])));
        if (batch.size() == 4096) {
            p.drawLines(batch);
            batch.clear();
        }
    }
    if (!batch.isEmpty()) p.drawLines(batch);
    for (int32_t i = 0; i < d.arccount; ++i) {
        double start, sweep;
        sweepof(d, i, start, sweep);
        const QPointF c = at(d.arccx[i], d.arccy[i]);
        const double r = d.arcr[i] * s;
        if (sweep == 360) {
            p.drawEllipse(c, r, r);
            continue;
        }
        // Qt's angles run counter-clockwise on the page, as the world's do
        // once y is turned down.
        const QRectF rect(c.x() - r, c.y() - r, 2 * r, 2 * r);
        QPainterPath path;
        // Without this move the path would begin at (0, 0), and arcTo would add a straight line
        // from there to the start of the arc.
        path.arcMoveTo(rect, start);
        path.arcTo(rect, start, sweep);
        p.drawPath(path);
    }

    // Footer: file name, counts, scale.
    QFont font("Arial");
    font.setPointSizeF(8);
    p.setFont(font);
    p.setPen(Qt::black);
    const std::string file = name.empty() ? std::string("(ohne Namen)") : name;
    const QString text = QString::fromStdString(file) + "      Linien: " + QString::number(d.linecount) +
                         "      Bögen: " + QString::number(d.arccount) + "      " +
                         QString::fromStdString(scaletext(factor));
    // The strip below areah, which the fitted drawing leaves free.
    p.drawText(QRectF(0, pageh - footer * dpmm, pagew, footer * dpmm), Qt::AlignLeft | Qt::AlignBottom, text);
    // Ended here and not by the destructor, so that a failure to finish the output can still be
    // returned.
    if (!p.end()) return "Die Druckausgabe konnte nicht abgeschlossen werden.";
    return {};
}

void MainWindow::druck_Click()
{
    if (d.linecount + d.arccount == 0) {
        port.message("Keine Grafik geladen !", "Info", Icon::information);
        return;
    }
    const std::string loaded = cutnul(d.dxfpath);
    const std::string name = loaded.empty() ? std::string() : std::filesystem::path(loaded).filename().string();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(name.empty() ? std::string("Trellane") : name));
    // Set before the dialog opens, so that it starts with the fitting orientation.
    setupa4(d, printer);
    QPrintDialog dlg(&printer, this);
    dlg.setWindowTitle("Drucken");
    // Cancelling is no error and ends without a message.
    if (dlg.exec() != QDialog::Accepted) return;
    const std::string err = printdrawing(d, printer, name);
    if (!err.empty()) port.message("Drucken fehlgeschlagen:\n" + err, "Error", Icon::critical);
}

}  // namespace trellane

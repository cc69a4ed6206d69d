// The repaint of the canvas and its drawing routines.
#include "render.h"

#include "geolib/geolib.h"
#include "store/store.h"

#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <exception>

namespace trellane {

namespace {

constexpr double twopi = 6.28318530717959;
constexpr double rad = 0.0174532925199433;

bool finite4(double a, double b, double c, double e)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(e);
}

// True when a segment lies wholly beyond one edge of the visible area.
bool beyond(double x1, double y1, double x2, double y2)
{
    return (x1 < 0 && x2 < 0) || (x1 > 640 && x2 > 640) || (y1 < 0 && y2 < 0) ||
           (y1 > 480 && y2 > 480);
}

// One polyline segment of an arc: culled, then a clipped copy drawn.
void arcsegment(Sink& s, double x1, double y1, double x2, double y2, int colour)
{
    if (beyond(x1, y1, x2, y2)) {
        return;
    }
    int32_t flag = 0;
    bilz(x1, y1, x2, y2, flag);
    if (flag == 0) {
        s.line(x1, y1, x2, y2, colour);
    }
}

// One piece of an arc polyline from u to v. The points run while t <= limit
// (v - step for a first piece, v for the piece after angle 0); the running
// angle is summed step by step. A step too small to move the angle ends the
// points there, so that a sweep near zero cannot hold the repaint forever.
void piece(Sink& s, double xm, double ym, double r, double u, double v, double step,
           double limit, int colour)
{
    double px = 0, py = 0;
    bool any = false;
    for (double t = u; t <= limit;) {
        double qx = 0, qy = 0;
        kdaten2(xm, ym, r, t, qx, qy);
        if (any) {
            arcsegment(s, px, py, qx, qy, colour);
        }
        px = qx;
        py = qy;
        any = true;
        const double next = t + step;
        if (!(next > t)) {
            break;
        }
        t = next;
    }
    if (!any) {
        kdaten2(xm, ym, r, u, px, py);
    }
    double ex = 0, ey = 0;
    kdaten2(xm, ym, r, v, ex, ey);
    arcsegment(s, px, py, ex, ey, colour);
}

bool viewdrawable(const Drawing& d)
{
    const double w = d.viewxmax - d.viewxmin;
    return !(w > 200000 || w < 0.01);
}

// An arc in world units (angles in degrees) with box culling against the view.
void worldarc(const Drawing& d, Sink& s, double cx, double cy, double r, double a1, double a2,
              int colour)
{
    if (!(cx + r >= d.viewxmin && cx - r <= d.viewxmax && cy + r >= d.viewymin &&
          cy - r <= d.viewymax)) {
        return;
    }
    double sx = 0, sy = 0, rx = 0, ry = 0;
    ersatz2(sx, sy, cx, cy, d.viewxmin, d.viewxmax, d.viewymin, d.viewymax);
    ersatz2(rx, ry, d.viewxmin + r, cy, d.viewxmin, d.viewxmax, d.viewymin, d.viewymax);
    kreis(s, sx, sy, rx, a1 * rad, a2 * rad, colour);
}

void marker(const Drawing& d, Sink& s, double wx, double wy)
{
    double sx = 0, sy = 0;
    ersatz2(sx, sy, wx, wy, d.viewxmin, d.viewxmax, d.viewymin, d.viewymax);
    if (sx >= 0 && sx <= 640 && sy >= 0 && sy <= 480) {
        s.box(sx - 3, sy - 3, sx + 3, sy + 3, colourmarker);
    }
}

}  // namespace

PainterSink::PainterSink(QPainter& p, int width, int height) : p_(p), width_(width), height_(height)
{
}

void PainterSink::clear()
{
    p_.save();
    p_.resetTransform();
    p_.fillRect(0, 0, width_, height_, Qt::white);
    p_.restore();
}

void PainterSink::line(double x1, double y1, double x2, double y2, int rgb)
{
    if (!finite4(x1, y1, x2, y2)) {
        return;
    }
    QPen pen{QColor::fromRgb(static_cast<QRgb>(rgb))};
    pen.setCosmetic(true);
    pen.setWidth(1);
    p_.setPen(pen);
    p_.drawLine(QLineF(x1, y1, x2, y2));
}

void PainterSink::box(double x1, double y1, double x2, double y2, int rgb)
{
    if (!finite4(x1, y1, x2, y2)) {
        return;
    }
    QPen pen{QColor::fromRgb(static_cast<QRgb>(rgb))};
    pen.setCosmetic(true);
    pen.setWidth(1);
    p_.setPen(pen);
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)));
}

void kreis(Sink& s, double xm, double ym, double r, double a, double b, int colour)
{
    if (a < b) {
        const double sweep = b - a;
        const double step = sweep > 1.5 ? sweep * 0.01 : sweep * 0.03;
        piece(s, xm, ym, r, a, b, step, b - step, colour);
    } else if (a > b) {
        const double sweep = twopi - a + b;
        const double step = sweep > 1.5 ? sweep * 0.01 : sweep * 0.03;
        piece(s, xm, ym, r, a, twopi, step, twopi - step, colour);
        piece(s, xm, ym, r, 0, b, step, b, colour);
    } else {
        const double step = twopi * 0.01;
        piece(s, xm, ym, r, a, a + twopi, step, a + twopi - step, colour);
    }
}

void drawline(const Drawing& d, Sink& s, double x1, double y1, double x2, double y2, int colour)
{
    double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    ersatz2(sx1, sy1, x1, y1, d.viewxmin, d.viewxmax, d.viewymin, d.viewymax);
    ersatz2(sx2, sy2, x2, y2, d.viewxmin, d.viewxmax, d.viewymin, d.viewymax);
    int32_t flag = 0;
    bilz(sx1, sy1, sx2, sy2, flag);
    if (flag == 1 || beyond(sx1, sy1, sx2, sy2)) {
        return;
    }
    s.line(sx1, sy1, sx2, sy2, colour);
}

void maledatei(const Drawing& d, Sink& s)
{
    if ((d.linecount == 0 && d.arccount == 0) || !viewdrawable(d)) {
        return;
    }
    LineReader in(apppath(d) + "work/tempd.dat");
    std::string line;
    double v[5];
    // Reads n numbers after the two integer lines; false at the end of the file.
    auto record = [&](int n) {
        if (!in.next(line) || !in.next(line)) {
            return false;
        }
        for (int k = 0; k < n; ++k) {
            if (!in.next(line)) {
                return false;
            }
            v[k] = leadnum(line);
        }
        return true;
    };
    while (in.next(line)) {
        if (line == "2") {
            if (!record(5)) {
                return;
            }
            worldarc(d, s, v[0] - d.originx, v[1] - d.originy, v[2], fold360(v[3]), fold360(v[4]),
                     colouroverlay);
        } else if (line == "1") {
            if (!record(4)) {
                return;
            }
            drawline(d, s, v[0] - d.originx, v[1] - d.originy, v[2] - d.originx, v[3] - d.originy,
                     colouroverlay);
        } else {
            return;
        }
    }
}

void paint(Drawing& d, Sink& s, bool overlay)
{
    try {
        if (d.linecount == 0 && d.arccount == 0) {
            return;
        }
        if (!viewdrawable(d)) {
            return;
        }
        s.clear();
        if (overlay) {
            maledatei(d, s);
        }
        // Drawn in element order, so later elements lie over earlier ones.
        for (int32_t k = 0; k <= d.linecount + d.arccount - 1; ++k) {
            const int32_t e = d.elemorder[k];
            if (e < arcref) {
                drawline(d, s, d.linex1[e], d.liney1[e], d.linex2[e], d.liney2[e], colourline);
                continue;
            }
            const int32_t i = e - arcref;
            if (d.arca1[i] > 360) d.arca1[i] = d.arca1[i] - 360;
            if (d.arca2[i] > 360) d.arca2[i] = d.arca2[i] - 360;
            worldarc(d, s, d.arccx[i], d.arccy[i], d.arcr[i], d.arca1[i], d.arca2[i], colourarc);
        }
        if (d.markmode == 1) {
            for (int32_t i = 0; i < d.linecount; ++i) {
                marker(d, s, d.linex1[i], d.liney1[i]);
                marker(d, s, d.linex2[i], d.liney2[i]);
            }
            for (int32_t i = 0; i < d.arccount; ++i) {
                const double a1 = d.arca1[i] * rad;
                const double a2 = d.arca2[i] * rad;
                marker(d, s, d.arccx[i] + d.arcr[i] * std::cos(a1), d.arccy[i] + d.arcr[i] * std::sin(a1));
                marker(d, s, d.arccx[i] + d.arcr[i] * std::cos(a2), d.arccy[i] + d.arcr[i] * std::sin(a2));
            }
        }
        if (d.markmode == 2) {
            for (int32_t i = 0; i < d.ptcount; ++i) {
                marker(d, s, d.ptx[i], d.pty[i]);
            }
        }
    } catch (const std::exception&) {
        // A repaint that fails keeps what it has drawn so far.
    }
}

}  // namespace trellane

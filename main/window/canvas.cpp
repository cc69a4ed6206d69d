// The canvas picture box.
#include "canvas.h"

#include "render.h"

#include <QMouseEvent>
#include <QPainter>

namespace trellane {

namespace {

// The drawing is rendered into the off-screen image pic_ by redraw; a paint event only copies that
// image and adds a grey frame. Both paths go through ensurepicture, which fits the image to the
// widget first. logical and widgetpos use the same border and scale as the painter in redraw, so a
// change to one must be made in all three.
constexpr int border = 1;

}  // namespace

Canvas::Canvas(QWidget* parent) : QWidget(parent)
{
    setObjectName("Bild1");
    setProperty("picturebox", true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends move events only while a button is held down, and mousemove would
    // stay silent on plain hovering.
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
}

void Canvas::ensurepicture()
{
    const qreal dpr = devicePixelRatioF();
    const QSize want((QSizeF(size()) * dpr).toSize());
    if (pic_.size() == want && pic_.devicePixelRatio() == dpr) {
        return;
    }
    // The image is sized in device pixels: a 200 x 100 widget at ratio 1.5 needs 300 x 150. The
    // old picture is copied to the top left corner, so an enlarged canvas shows white at the right
    // and below until the next redraw.
    QImage fresh(want, QImage::Format_RGB32);
    fresh.setDevicePixelRatio(dpr);
    fresh.fill(Qt::white);
    if (!pic_.isNull()) {
        QPainter p(&fresh);
        p.drawImage(QPointF(0, 0), pic_);
    }
    pic_ = fresh;
}

void Canvas::resizeEvent(QResizeEvent*)
{
    ensurepicture();
}

void Canvas::redraw(Drawing& d, bool overlay)
{
    ensurepicture();
    QPainter p(&pic_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(border, border);
    p.scale(unitx / 15.0, unity / 15.0);
    const qreal dpr = pic_.devicePixelRatio();
    PainterSink sink(p, static_cast<int>(pic_.width() / dpr), static_cast<int>(pic_.height() / dpr));
    paint(d, sink, overlay);
    p.end();
    update();
}

QPointF Canvas::logical(QPointF w) const
{
    // Widget x 101 becomes (101 - 1) * 15 / 18.66197, about 80.38 units.
    return {(w.x() - border) * 15.0 / unitx, (w.y() - border) * 15.0 / unity};
}

QPointF Canvas::widgetpos(double x, double y) const
{
    return {x * unitx / 15.0 + border, y * unity / 15.0 + border};
}

void Canvas::paintEvent(QPaintEvent*)
{
    ensurepicture();
    QPainter p(this);
    p.drawImage(QPointF(0, 0), pic_);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Canvas::mousePressEvent(QMouseEvent* e)
{
    int button = 0;
    switch (e->button()) {
    case Qt::LeftButton: button = 1; break;
    case Qt::RightButton: button = 2; break;
    case Qt::MiddleButton: button = 4; break;
    default: break;
    }
    const QPointF l = logical(e->position());
    if (mousedown) mousedown(button, l.x(), l.y());
}

void Canvas::mouseMoveEvent(QMouseEvent* e)
{
    const QPointF l = logical(e->position());
    if (mousemove) mousemove(l.x(), l.y());
}

}  // namespace trellane

// Pictures, picture boxes and wrapping buttons.
#include "icons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QSvgRenderer>

namespace trellane {

// Draws the program's pictures from SVG resources, addressed by bare name under :/icons/, and
// builds two widgets on Qt's painting. A PictureBox keeps one renderer, which setpicture reloads,
// and joins press and release through down_ into one call of clicked. A WrapButton lets the style
// draw an empty button and then lays the caption over it.
QIcon icon(const QString& name)
{
    return QIcon(":/icons/" + name + ".svg");
}

PictureBox::PictureBox(const QString& name, const QString& picture, const QString& tooltip,
                       QWidget* parent)
    : QWidget(parent), svg_(new QSvgRenderer(":/icons/" + picture + ".svg", this)), picture_(picture)
{
    setObjectName(name);
    setProperty("picturebox", true);
    if (!tooltip.isEmpty()) {
        setToolTip(tooltip);
    }
    setAutoFillBackground(true);
}

void PictureBox::setpicture(const QString& picture)
{
    picture_ = picture;
    svg_->load(":/icons/" + picture + ".svg");
    repaint();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect().adjusted(2, 2, -2, -2);
    svg_->render(&p, r);
    if (!isEnabled()) {
        // The half-transparent grey lies over the finished picture, so one SVG serves both states.
        p.fillRect(rect(), QColor(240, 240, 240, 150));
    }
    if (down_) {
        p.setPen(QColor(80, 80, 80));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureBox::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        down_ = true;
        update();
    }
}

// A click counts only if the press began here and the release falls inside; dragging off the box
// before letting go cancels it.
void PictureBox::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !down_) {
        return;
    }
    down_ = false;
    update();
    if (rect().contains(e->position().toPoint()) && clicked) {
        clicked();
    }
}

WrapButton::WrapButton(const QString& name, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
    setObjectName(name);
}

void WrapButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    // The caption is taken out of the option first, or the style would draw it on one line beneath
    // the wrapped one.
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap, caption);
}

}  // namespace trellane

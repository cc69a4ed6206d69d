// The canvas Bild1: a white picture box whose logical area of 640 x 480
// units keeps what was drawn last until the next repaint.
#pragma once

#include "store/state.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace trellane {

class Canvas : public QWidget {
public:
    // Twips per logical unit across and down.
    static constexpr double unitx = 18.66197;
    static constexpr double unity = 18.63257;

    explicit Canvas(QWidget* parent);

    // Clears and redraws the picture from the drawing (see paint in render.h).
    void redraw(Drawing& d, bool overlay);
    // The picture as it stands, in device pixels.
    const QImage& picture() const { return pic_; }
    // Widget position to logical units and back.
    QPointF logical(QPointF widgetpos) const;
    QPointF widgetpos(double x, double y) const;

    // Mouse handlers of the main window: button 1 left, 2 right, 4 middle.
    std::function<void(int button, double x, double y)> mousedown;
    std::function<void(double x, double y)> mousemove;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ensurepicture();
    QImage pic_;
};

}  // namespace trellane

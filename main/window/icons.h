// The window's own pictures and the small widgets built on them: picture
// boxes (icons that act on a click), buttons with wrapped captions, and the
// twips measure of the layout.
#pragma once

#include <QIcon>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QSvgRenderer;

namespace trellane {

// Twips to pixels at 15 per pixel.
constexpr int twips(int t)
{
    return (t + 7) / 15;
}

// One of the pictures compiled into the program ("zoomin", "stop", ...).
QIcon icon(const QString& name);

// A picture box: draws its picture scaled to its size, sharp at any device
// pixel ratio, and calls `clicked` on a left click. The wheel routing treats
// every widget with the property "picturebox" as one.
class PictureBox : public QWidget {
public:
    PictureBox(const QString& name, const QString& picture, const QString& tooltip, QWidget* parent);
    std::function<void()> clicked;
    // The picture shown, and a change of it (repainted at once).
    QString picture() const { return picture_; }
    void setpicture(const QString& picture);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QSvgRenderer* svg_;
    QString picture_;
    bool down_ = false;
};

// A push button whose caption wraps onto a second line when it is too wide.
class WrapButton : public QPushButton {
public:
    WrapButton(const QString& name, const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace trellane

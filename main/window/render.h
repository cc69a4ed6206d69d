// Drawing the store onto the canvas: the repaint, the arc polyline, the world
// segment, the overlay read from the loader's element file and the marker
// boxes. The routines draw through a Sink in logical canvas units (0..640 x
// 0..480), so they can be checked without a window.
#pragma once

#include "store/state.h"

#include <cstdint>

class QPainter;

namespace trellane {

// Colours of the canvas as 0xRRGGBB.
constexpr int colourline = 0x000000;
constexpr int colourarc = 0xFF0000;
constexpr int colouroverlay = 0x008000;
constexpr int colourmarker = 0x0000FF;

// Where the drawing routines put their strokes.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void clear() = 0;
    virtual void line(double x1, double y1, double x2, double y2, int rgb) = 0;
    // An unfilled rectangle with corners (x1, y1) and (x2, y2).
    virtual void box(double x1, double y1, double x2, double y2, int rgb) = 0;
};

// A sink that draws with a painter whose transform maps logical canvas units
// onto its device; strokes are one device pixel wide.
class PainterSink : public Sink {
public:
    PainterSink(QPainter& p, int width, int height);
    void clear() override;
    void line(double x1, double y1, double x2, double y2, int rgb) override;
    void box(double x1, double y1, double x2, double y2, int rgb) override;

private:
    QPainter& p_;
    int width_, height_;
};

// The arc polyline about canvas centre (xm, ym) with canvas radius r from
// angle a to angle b (radians, counter-clockwise; a = b is a full circle).
void kreis(Sink& s, double xm, double ym, double r, double a, double b, int colour);
// One world segment, mapped, clipped and drawn.
void drawline(const Drawing& d, Sink& s, double x1, double y1, double x2, double y2, int colour);
// The drawing as the loader delivered it ("work/tempd.dat"), in green.
void maledatei(const Drawing& d, Sink& s);
// Clears and redraws the canvas; overlay is the state of the check box Check8.
// An empty store, or a view narrower than 0.01 or wider than 200000, leaves
// the canvas untouched. Arc angles above 360 are stored back less 360.
void paint(Drawing& d, Sink& s, bool overlay);

}  // namespace trellane

// Printing the drawing on one A4 page: fitted with a margin, every element in
// black, arcs as true arcs, and a footer with the file name, the counts and
// the scale.
#pragma once

#include "store/state.h"

#include <string>

class QPagedPaintDevice;

namespace trellane {

// A4 with 10 mm margins, landscape when the drawing is wider than tall.
void setupa4(const Drawing& d, QPagedPaintDevice& dev);

// Paints the drawing on one page of `dev` as it is set up; `name` goes into
// the footer. Returns "" or, when the device cannot be painted on (a PDF file
// that cannot be written), the reason.
std::string printdrawing(const Drawing& d, QPagedPaintDevice& dev, const std::string& name);

// The scale of the print for `factor` page millimetres per drawing
// millimetre: "Maßstab 1 : 4.21", "Maßstab 2.5 : 1".
std::string scaletext(double factor);

}  // namespace trellane

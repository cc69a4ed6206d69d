// Writing the element store as a plain DXF drawing (R12, millimetres): LINE
// for every line, ARC for every arc and CIRCLE for every full circle.
#pragma once

#include "store/state.h"

#include <string>

namespace trellane {

// Writes the lines and arcs of the store to `path`, in element order when it
// is a complete order of the store and in index order (lines, then arcs)
// otherwise, with (offsetx, offsety) added to every coordinate (the main
// program passes the origin of its load shift, so that the drawing lands
// where it was). The file is written beside the target under a temporary name
// and renamed over it only when it is complete, so an existing file survives
// every failure. Returns "" on success, else the reason in the user's words.
std::string writedxf(const Drawing& d, const std::string& path, double offsetx = 0, double offsety = 0);

}  // namespace trellane

// The correction run "Aufbereitung-Korrektur".
#pragma once

#include "store/store.h"

namespace trellane {

// Turns tiny arcs into lines.
void smallarcstolines(Drawing& d);
// The grid pass and the remaining steps; its input is the undo copy.
void runcorrection(Drawing& d);

}  // namespace trellane

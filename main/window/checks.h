// The checks of the main window's "Kontrolle" row and the menu "Analyse":
// the handlers are MainWindow members defined in checks.cpp; this header
// holds what they share with the analysis dialog.
#pragma once

#include "store/state.h"

namespace trellane {

// Colours of the check labels as 0xRRGGBB.
constexpr int checkblack = 0x000000;
constexpr int checklightred = 0xFF0000;
constexpr int checkgreen = 0x008000;   // the analysis dialog's green
constexpr int checkred = 0xC00000;     // the analysis dialog's red
constexpr int statusgreen = 0x00C000;  // the status line while a scan runs

// Above this many elements the open-contour search and the analysis ask
// first; the corner scan asks above cornerasklimit.
constexpr int32_t longsearchlimit = 10000;
constexpr int32_t cornerasklimit = 5000;

// Asks the long-search question with `text`; false when the answer is "N".
bool asklongsearch(Drawing& d, const char* text);

}  // namespace trellane

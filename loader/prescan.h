// The check of a DXF file before dxflib reads it. dxflib trusts what the file
// says: the counts below size arrays that it then fills without a bound of
// its own, and a line longer than its buffer makes its reading loop run for
// ever. The pre-scan reads the group pairs exactly as dxflib pairs them and
// refuses a file that would drive one of these places out of bounds.
//
// What a value of the file drives in dxflib 3.26 (dl_dxf.cpp), and what this
// check does about it:
// - every line: read into a buffer of DL_DXF_MAXLINE (1024) with
//   istream::getline; a line of 1024 characters or more (CR included) sets
//   the fail bit, which is never cleared, so the reading never ends: refused.
// - LWPOLYLINE, group 90: new double[4 * n], zeroed by a loop over n, then
//   filled by the vertices and handed on by a loop over n;
// - SPLINE, group 72 (knots, new double[n]), 73 (control points,
//   new double[3 * n] and weights new double[n]), 74 (fit points,
//   new double[3 * n]), each filled with the index bounded by n - 1 (which
//   overflows for the smallest int) and handed on by loops over n;
// - LEADER, group 76: new double[3 * n], the same way.
//   The old array is freed before the new one is made, so a failed
//   allocation leaves a pointer that the destructor frees a second time.
//   Each of these counts is refused when it is negative, beyond the 32-bit
//   range (dxflib keeps the low 32 bits of strtol's long) or larger than the
//   rest of the file could hold (one group pair, at least 4 bytes, per item).
// - HATCH loops and edges (92, 93, 72 ...), the spline edges' counts (95, 96,
//   97), polyline boundary vertices, MTEXT chunks, linetype dashes (49),
//   XDATA, XRECORD and DICTIONARY entries: std::vector::push_back per group
//   read, so they are bounded by the file's own size; nothing to refuse.
// - group codes: strtol of the code line cast to int, as dxflib does, so that
//   the entity kind is followed exactly as dxflib follows it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trellane {

// Longest line, in bytes before its LF, that dxflib reads whole.
constexpr std::size_t dxfmaxline = 1023;

struct PrescanResult {
    bool ok = true;
    std::size_t line = 0;  // 1-based line of the file where the damage lies
    std::string what;      // the damage, in the user's words (German)
};

// Checks `data` from byte `from` (after a byte order mark) on.
PrescanResult prescan(std::string_view data, std::size_t from);

}  // namespace trellane

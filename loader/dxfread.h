// Reading an ASCII DXF drawing into the element store: every curve of the
// model space becomes lines and arcs in millimetres, inserts exploded.
#pragma once

#include "store/state.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace trellane {

enum class DxfStatus {
    ok,
    missing,     // no such file
    unreadable,  // exists but cannot be read
    binary,      // binary DXF
    notdxf,      // not a DXF file at all
    broken,      // a DXF that breaks off or whose structure is damaged
    toolarge,    // more than the store takes
    empty,       // no curves in the model space
    notafile,    // a folder, a device, a FIFO: not a regular file
    toomanylines,  // one curve would be flattened into more lines than the store takes
    outofrange,  // a coordinate or radius beyond what the element file carries back
    aborted      // the reading process crashed or ran out of memory or time
};

struct DxfInfo {
    DxfStatus status = DxfStatus::ok;
    // What went wrong, in the words shown to the user (empty when ok).
    std::string message;
    // $INSUNITS as read (0 when absent) and the factor to millimetres.
    int insunits = 0;
    double unitscale = 1;
    // Curve entities placed in the model space by kind ("LINE", "ARC",
    // "CIRCLE", "POLYLINE" for both polyline kinds, "SPLINE", "ELLIPSE"),
    // every insert exploded, so an entity of a block counts once per insert.
    std::map<std::string, long> curves;
    // Entities left out by kind ("TEXT", "HATCH", ...), as read from the file.
    std::map<std::string, long> skipped;
};

// Largest magnitude of a coordinate or radius that a drawing may hold: the
// element file's 15 digits carry it back as a finite number, and the sum or
// difference of two such values (the load shift, an arc's box) stays finite.
constexpr double maxmagnitude = 1e307;

// Bytes of the file handed to the reader so far, and the file's size.
using DxfProgress = std::function<void(std::size_t done, std::size_t total)>;

// Replaces the store with the model space of the DXF file at `path`, in file
// order (elemorder), not shifted. Arc angles are degrees counter-clockwise in
// 0..360; a full circle has equal angles. On any status but ok the store is
// empty and info.message says why. The file is only read.
DxfInfo readdxf(Drawing& d, const std::string& path, const DxfProgress& progress = {});

// The same for the file's contents in `data`; `path` only names the file in
// the messages.
DxfInfo readdxfdata(Drawing& d, std::string data, const std::string& path, const DxfProgress& progress = {});

// The user's message for a status (and the path it names).
std::string dxfmessage(DxfStatus status, const std::string& path, const std::string& detail = {});


// Millimetres per drawing unit for a $INSUNITS code (1 for unitless,
// millimetres and unknown codes).
double insunitscale(int code);

}  // namespace trellane

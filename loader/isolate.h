// Reading in a child process: the parse of a DXF file by dxflib and the
// flattening run in a process of their own (fork, no shell, no new program)
// with a memory limit and a time limit that grow with the file's size, so that
// no fault of the library, no runaway allocation and no endless loop can take
// the loader, and with it the user's drawing, down.
#pragma once

#include "dxfread.h"

#include <cstddef>
#include <functional>
#include <string>

namespace trellane {

struct ChildLimits {
    double seconds = 0;       // wall-clock time; the child is killed after it
    std::size_t memory = 0;   // bytes of address space beyond the child's start; 0 = no limit
};

// The limits for reading a file of `size` bytes: 30 s plus 4 s per MB, and
// 512 MB plus 48 bytes per byte of the file (a parse keeps a few times the
// file's size; the store itself takes at most about 60 MB).
ChildLimits readlimits(std::size_t size);

enum class ChildEnd { done, crashed, outofmemory, outoftime };

struct ChildOutcome {
    ChildEnd end = ChildEnd::crashed;
    std::string result;  // what the work returned (done only)
};

// Sends progress from inside the child to the parent.
using ChildProgress = std::function<void(std::size_t done, std::size_t total)>;

// Runs `work` in a child process under `limits` and hands back its result.
// `progress` runs in the parent for every report of the child.
ChildOutcome runinchild(const std::function<std::string(const ChildProgress&)>& work,
                        const ChildLimits& limits, const DxfProgress& progress = {});

// readdxf in a child process with readlimits of the file's size. A child
// that dies, runs out of memory or of time gives the status aborted with its
// message; otherwise the same result as readdxf.
DxfInfo readdxfisolated(Drawing& d, const std::string& path, const DxfProgress& progress = {});

}  // namespace trellane

// The steps that the developer tool can run, by name. Each area registers
// its routines in a file of its own (reg_*.cpp).
#pragma once

#include "store/store.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace trellane::steps {

// A step gets the drawing and the numbers after "=" (comma-separated).
using StepFn = std::function<void(Drawing&, const std::vector<double>& args)>;

struct Registry {
    std::map<std::string, StepFn> steps;
    void add(const std::string& name, StepFn fn) { steps[name] = std::move(fn); }
};

void register_junctions(Registry& r);   // reg_junctions.cpp
void register_cleanup(Registry& r);     // reg_cleanup.cpp
void register_checks(Registry& r);      // reg_checks.cpp
void register_correction(Registry& r);  // reg_correction.cpp
void register_conversion(Registry& r);  // reg_conversion.cpp
void register_smooth1(Registry& r);     // reg_smooth1.cpp
void register_smooth2(Registry& r);     // reg_smooth2.cpp

// What a run made in the temporary directory, removed on every way out: at
// the end of its scope, and from a signal handler on SIGINT, SIGTERM, SIGHUP,
// SIGQUIT and on the crash signals (SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL),
// which then end the program as they would have. The paths are removed in
// the reverse order of their registration (files before their folders).
class TempGuard {
public:
    // Registers `path` (a file or an empty folder once its files are gone).
    explicit TempGuard(const std::string& path);
    ~TempGuard();
    TempGuard(const TempGuard&) = delete;
    TempGuard& operator=(const TempGuard&) = delete;

private:
    int slot_ = -1;
};

// Turns a DXF file into an element file (reg_dxf.cpp). False with a reason
// when it cannot.
bool dxftoelemfile(const std::string& dxf, const std::string& elemfile, std::string& err);

}  // namespace trellane::steps

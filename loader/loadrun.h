// The loader's run from start to end, without windows: check the argument,
// read the hand-off, turn the DXF into the element file, start the main
// program again. The program `load` supplies the windows through LoadHooks.
#pragma once

#include "dxfread.h"

#include <cstddef>
#include <string>
#include <vector>

namespace trellane {

class LoadHooks {
public:
    virtual ~LoadHooks() = default;
    // One message box for the user.
    virtual void message(const std::string& text, const std::string& title) = 0;
    // Starts `program` with `args`, without a shell and without waiting.
    // False when it cannot be started.
    virtual bool start(const std::string& program, const std::vector<std::string>& args,
                       const std::string& folder) = 0;
    // Reading has begun (size of the file) and goes on (bytes read so far).
    virtual void beginread(const std::string& path, std::size_t size) { (void)path; (void)size; }
    virtual void progress(std::size_t done, std::size_t total) { (void)done; (void)total; }
    virtual void endread() {}
};

// The element file that the loader writes, below the installation folder.
constexpr const char* elemfilename = "work/tempd.dat";
// Title of the loader's messages.
constexpr const char* loadtitle = "DXF laden";

// The loader's whole run in the installation folder `folder` (with a trailing
// '/'), for the command-line arguments `args` (the program name left out).
// Returns the exit code: 0 when the drawing was handed over, 1 when the user
// was told why not (the element file then holds only its end line and the
// main program is started all the same, with loadfailedarg after its
// argument, so that it shows the drawing it kept), 2 for a wrong argument
// (nothing else is done). The DXF is read in a child process
// (readdxfisolated).
int runloader(const std::string& folder, const std::vector<std::string>& args, LoadHooks& hooks);

}  // namespace trellane

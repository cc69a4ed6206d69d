// steps IN OUT [STEP...]: reads IN (an element file or a DXF), runs the named
// routines in order, writes the store to OUT as an element file in the order
// of elemorder, prints "STEP linecount arccount seconds" per step and the text
// of every message box to standard error.
#include "registry.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include <unistd.h>

using namespace trellane;

namespace trellane::steps {

namespace {

// The registered paths, in fixed buffers so that the signal handler needs no
// allocation: unlink and rmdir are safe in a handler.
constexpr int maxtemps = 8;
char temps[maxtemps][4096];
// Nonzero while the slot of the same index holds a path. Static storage starts at zero, so the
// slots are free at first.
volatile std::sig_atomic_t tempused[maxtemps];

void removetemps()
{
    // Counting down takes the files before their folders: for the correction step without other
    // guards, slot 2 is the scratch file, slot 1 the work folder and slot 0 the top folder. unlink
    // fails on a folder, and rmdir then removes it only if it is empty.
    for (int i = maxtemps - 1; i >= 0; --i) {
        if (!tempused[i]) continue;
        if (::unlink(temps[i]) != 0) ::rmdir(temps[i]);
    }
}

void ontempsignal(int sig)
{
    removetemps();
    // With the default action back in place, raising the signal again ends the program by that
    // signal, so the parent sees SIGTERM and not an ordinary exit code.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

}  // namespace

TempGuard::TempGuard(const std::string& path)
{
    static bool handlers = false;
    if (!handlers) {
        handlers = true;
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
            std::signal(sig, ontempsignal);
        }
    }
    // Takes the lowest free slot. Guards in nested scopes therefore get rising slots, which the
    // reverse removal relies on. Without a free slot, or with a path too long for the buffer,
    // slot_ stays -1 and the destructor does nothing.
    for (int i = 0; i < maxtemps; ++i) {
        if (tempused[i] || path.size() >= sizeof temps[i]) continue;
        // The path with its end NUL must be complete before the flag is set, since a signal
        // between the two lines would otherwise act on half a path.
        std::memcpy(temps[i], path.c_str(), path.size() + 1);
        tempused[i] = 1;
        slot_ = i;
        return;
    }
}

TempGuard::~TempGuard()
{
    if (slot_ < 0) return;
    tempused[slot_] = 0;
    if (::unlink(temps[slot_]) != 0) ::rmdir(temps[slot_]);
}

}  // namespace trellane::steps

namespace {

// Messages go to standard error; yes/no questions are answered "J" so that
// whole commands run through.
class ConsolePort : public Port {
public:
    // The only sign of a failed load that main gets from extract.
    int messagecount = 0;
    void message(std::string_view text, std::string_view title, Icon) override
    {
        ++messagecount;
        std::cerr << title << ": " << text << "\n";
    }
    bool askyesno(std::string_view, std::string_view) override { return true; }
    // No events to let run.
    void repeatevents(int64_t, const int16_t&) override {}
};

bool endswithdxf(const std::string& s)
{
    if (s.size() < 4) return false;
    std::string t = s.substr(s.size() - 4);
    // toupper is undefined for negative char values, as bytes of UTF-8 names can be, hence the
    // cast.
    for (auto& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t == ".DXF";
}

// True when elemorder lists every element exactly once.
bool orderconsistent(const Drawing& d)
{
    std::vector<char> seenl(static_cast<std::size_t>(d.linecount), 0);
    std::vector<char> seena(static_cast<std::size_t>(d.arccount), 0);
    // There are as many positions as elements, so when each entry is valid and new, none can be
    // missing. With two lines and one arc, 0, arcref, 1 passes, while 0, 0, arcref fails at the
    // second position.
    for (int32_t p = 0; p < d.linecount + d.arccount; ++p) {
        const int32_t e = d.elemorder[p];
        if (e >= arcref && e - arcref < d.arccount && !seena[e - arcref]) {
            seena[e - arcref] = 1;
        } else if (e >= 0 && e < d.linecount && !seenl[e]) {
            seenl[e] = 1;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

// Returns 2 for a bad command line, 1 when the input cannot be loaded or the output cannot be
// written, and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: steps IN OUT [STEP[=ARG[,ARG...]]...]\n";
        return 2;
    }
    steps::Registry reg;
    steps::register_junctions(reg);
    steps::register_cleanup(reg);
    steps::register_checks(reg);
    steps::register_correction(reg);
    steps::register_conversion(reg);
    steps::register_smooth1(reg);
    steps::register_smooth2(reg);

    namespace fs = std::filesystem;
    std::string in = argv[1];
    const std::string out = argv[2];
    // Checks the names before any work, so that a typo in the last step does not cost a long run.
    // "smoothing=0.2,0.5" is looked up as "smoothing".
    for (int a = 3; a < argc; ++a) {
        std::string name = argv[a];
        name = name.substr(0, name.find('='));
        if (!reg.steps.count(name)) {
            std::cerr << "unknown step: " << name << "\nknown steps:";
            for (const auto& [k, v] : reg.steps) std::cerr << ' ' << k;
            std::cerr << "\n";
            return 2;
        }
    }

    ConsolePort port;
    Drawing d;
    d.ui = &port;
    std::error_code ec;
    // extract gets folder and file name apart. A bare "plan.dat" has an empty parent path, which
    // would turn the folder below into "/".
    fs::path inpath = fs::absolute(in, ec);
    fs::path scratch;
    std::unique_ptr<steps::TempGuard> scratchguard;
    if (endswithdxf(in)) {
        scratch = fs::temp_directory_path() / ("steps-" + std::to_string(::getpid()) + ".dat");
        // Registered before the conversion starts, so a failed or interrupted conversion leaves no
        // scratch file either.
        scratchguard = std::make_unique<steps::TempGuard>(scratch.string());
        std::string err;
        if (!steps::dxftoelemfile(inpath.string(), scratch.string(), err)) {
            std::cerr << err << "\n";
            return 1;
        }
        inpath = scratch;
    }
    d.installdir = inpath.parent_path().string() + "/";
    extract(d, inpath.filename().string());
    // The store is filled by now, so the scratch file can go before the steps run.
    scratchguard.reset();
    if (port.messagecount > 0) {
        return 1;
    }

    for (int a = 3; a < argc; ++a) {
        const std::string step = argv[a];
        const auto eq = step.find('=');
        const std::string name = step.substr(0, eq);
        std::vector<double> args;
        if (eq != std::string::npos) {
            std::string rest = step.substr(eq + 1);
            std::size_t start = 0;
            // The <= lets an empty last piece count as a number: "0.2," gives 0.2 and 0, and
            // "closegaps=" gives one 0 instead of that step's default 0.1.
            while (start <= rest.size()) {
                const auto comma = rest.find(',', start);
                args.push_back(leadnum(rest.substr(start, comma - start)));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        }
        const auto t0 = std::chrono::steady_clock::now();
        reg.steps[name](d, args);
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%s %d %d %.3f\n", step.c_str(), d.linecount, d.arccount, secs);
        // Output to a file or pipe is buffered; without the flush a crash in a later step would
        // lose the lines of the finished ones.
        std::fflush(stdout);
    }

    const bool inorder = orderconsistent(d);
    if (!inorder) {
        std::cerr << "steps: the element order is not consistent; writing lines, then arcs\n";
    }
    if (!writeelemfile(d, out, inorder)) {
        std::cerr << "steps: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}

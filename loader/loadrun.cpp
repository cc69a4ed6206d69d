// The loader's run: hand-off in, element file out, main program started.
#include "loadrun.h"

#include "isolate.h"
#include "store/store.h"

#include <filesystem>

namespace trellane {

// Checks the argument, takes the DXF name from par.dat, has the drawing read in a child process,
// writes it as the element file and starts the main program. The string `problem` carries the
// first failure through the run: once it is set, the remaining stages are skipped until one block
// empties the drawing, rewrites or removes the element file and tells the user. The main program
// is started after such a failure too; only a wrong argument ends the run before that.
int runloader(const std::string& folder, const std::vector<std::string>& args, LoadHooks& hooks)
{
    if (args.size() != 1 || args[0] != loaderkey) {
        hooks.message("Dieses Programm wird von Trellane gestartet, um eine DXF-Datei zu laden. "
                      "Bitte öffnen Sie die Zeichnung in Trellane.",
                      loadtitle);
        return 2;
    }

    std::string problem;
    std::string dxf;
    {
        LineReader par(folder + "par.dat");
        std::string line;
        if (!par.ok() || !par.next(line)) {
            problem = "Die Übergabedatei par.dat fehlt oder ist leer:\n" + folder + "par.dat";
        } else {
            dxf = cutnul(line);
            if (dxf.empty()) problem = "Die Übergabedatei par.dat nennt keine DXF-Datei.";
        }
    }

    Drawing d;
    if (problem.empty()) {
        // A failed size query is no error here: the hooks then get size 0, and the status of the
        // read below decides whether the file is usable.
        std::error_code ec;
        const auto size = std::filesystem::file_size(dxf, ec);
        hooks.beginread(dxf, ec ? 0 : static_cast<std::size_t>(size));
        const DxfInfo info = readdxfisolated(d, dxf, [&](std::size_t done, std::size_t total) {
            hooks.progress(done, total);
        });
        hooks.endread();
        if (info.status != DxfStatus::ok) problem = info.message;
    }

    const std::string elemfile = folder + elemfilename;
    if (problem.empty() && !writeelemfile(d, elemfile, true)) {
        problem = "Die Elementdatei kann nicht geschrieben werden:\n" + elemfile;
    }
    if (!problem.empty()) {
        // Never leave an earlier drawing behind for the main program: the end
        // line alone, or no file at all.
        d.linecount = 0;
        d.arccount = 0;
        if (!writeelemfile(d, elemfile, false)) {
            std::error_code ec;
            std::filesystem::remove(elemfile, ec);
        }
        hooks.message(problem, loadtitle);
    }

    const std::string main = folder + "ravelin";
    // After a failure the main program brings back the drawing it kept.
    const std::vector<std::string> restart = problem.empty() ? std::vector<std::string>{loaderkey}
                                                             : std::vector<std::string>{loaderkey, loadfailedarg};
    // Exit code 1 also covers a drawing that was written in full but whose main program did not
    // start.
    if (!hooks.start(main, restart, folder)) {
        hooks.message("Trellane kann nicht gestartet werden:\n" + main, loadtitle);
        return 1;
    }
    return problem.empty() ? 0 : 1;
}

}  // namespace trellane

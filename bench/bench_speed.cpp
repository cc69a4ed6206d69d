// Times the correction run, the conversion, the smoothing and the corner
// scan, and the routines inside them, on large drawings: the traced dragon
// of the shared samples tiled side by side to 10,000, 100,000, 300,000 and
// 999,000 elements, and random edge drawings of the tests' kind with 13 %
// arcs. The correction and the corner scan take the drawing as made, the
// conversion takes it corrected, the smoothing (T = 0.1) and its steps take
// it corrected and converted (T = 0.1). Beside each figure stands the
// time of the plain reference (the routine as first written, every element
// compared with every other: tests/prepare/literal_*.h and
// tests/convert/literal_smoothing.h) where its time,
// projected from the size before with the square of the size ratio, stays
// within the cap (a plain run is stopped at twice the cap); then the ratio and whether the two left the same drawing,
// point list and junction list (compared as files). The last lines give the
// growth of each routine from 100,000 elements to the largest size; the peak
// memory of the correction per element follows each size.
//
// bench_speed [CAP] [--only NAME,NAME...] [--sizes N,N...]
//   CAP       seconds a plain reference may take (default 60)
//   --only    the routines to time (default all)
//   --sizes   the dragon's sizes (default 10000,100000,300000,999000)
//
// A new routine is one more entry of the routine table, with its plain
// reference when there is one.
#include "edgedrawings.h"
#include "literal_corners.h"
#include "literal_duplicates.h"
#include "literal_gaps.h"
#include "literal_openends.h"
#include "literal_prepjoin.h"
#include "literal_small.h"
#include "literal_smoothing.h"
#include "literal_splitting.h"
#include "samples.h"
#include "tiled.h"

#include "convert/chain.h"
#include "convert/runsteps.h"
#include "prepare/prepare.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace trellane;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
using Step = std::function<void(Drawing&)>;

// The drawing a routine starts from: as made, after the correction, or
// after the correction and the conversion.
enum class Stage { made, corrected, converted };

struct Routine {
    std::string name;
    Step fast, plain;  // plain may be empty: no reference to run
    Stage from = Stage::made;
};

// The steps of the correction run as first written.
CorrectionSteps plainsteps()
{
    return {literal::prepjoin,       literal::schnittanalyse, literal::deleteduplicates, literal::joincollinear,
            literal::joinarcs,       literal::findjunctions,  literal::closegaps};
}

void cornersfast(Drawing& d)
{
    d.progressform = formmain;
    d.ptcount = 0;
    eck2(d);
    if (d.cancelflag != 1) eck3(d);
    if (d.cancelflag != 1) eck1(d);
}

void cornersplain(Drawing& d)
{
    d.progressform = formmain;
    d.ptcount = 0;
    literal::cornerscans(d);
}

// Runs `f` with the point list emptied first (the searches append to it).
Step fresh(void (*f)(Drawing&))
{
    return [f](Drawing& d) {
        d.ptcount = 0;
        d.junctcount = 0;
        f(d);
    };
}

// The smoothing's values as the dialog sets them for T = 0.1 (TL 0.15).
void smoothvalues(Drawing& d)
{
    setlimits(d);
    d.smootht = d.smootht2 = d.smoothtol = 0.1;
    d.smoothtl = 0.15;
    d.minkink = 0.11;
    d.maxkink = 179.9;
}

// The smoothing run with or without the line/line fillet, and its steps as
// they are or as first written.
Step smoothing(bool withtl, bool plain)
{
    return [withtl, plain](Drawing& d) {
        smoothvalues(d);
        if (plain) {
            runsmoothing(d, withtl, {plainsteps(), literal::smoothlinearc, literal::filletlinearc, literal::refitarcs,
                                     literal::filletarcarc, literal::filletlineline});
        } else {
            runsmoothing(d, withtl);
        }
    };
}

// One smoothing step alone on the converted drawing, with the junction list
// and the run's input as the run has them.
Step smoothstep(void (*step)(Drawing&, RunInput*))
{
    return [step](Drawing& d) {
        smoothvalues(d);
        d.progressform = formsmooth;
        findjunctions(d);
        RunInput input(d, 0.1);
        step(d, &input);
    };
}

std::vector<Routine> routines()
{
    const Stage corrected = Stage::corrected, converted = Stage::converted;
    return {
        {"correction", [](Drawing& d) { correction(d); }, [](Drawing& d) { correction(d, plainsteps()); }},
        {"corners", cornersfast, cornersplain},
        {"schnittanalyse",
         [](Drawing& d) {
             int16_t flag = 0;
             schnittanalyse(d, flag);
         },
         [](Drawing& d) {
             int16_t flag = 0;
             literal::schnittanalyse(d, flag);
         }},
        {"deleteduplicates", deleteduplicates, literal::deleteduplicates},
        {"joincollinear", joincollinear, literal::joincollinear},
        {"joinarcs", joinarcs, literal::joinarcs},
        {"findjunctions", fresh(findjunctions), fresh(literal::findjunctions)},
        {"findopenends", fresh(findopenends), fresh(literal::findopenends)},
        {"closegaps=0.11", [](Drawing& d) { closegaps(d, 0.11); }, [](Drawing& d) { literal::closegaps(d, 0.11); }},
        {"prepjoin (one cell)",
         [](Drawing& d) {
             prepjoin(d, 0.101);
             plainelemorder(d);
         },
         [](Drawing& d) {
             literal::prepjoin(d, 0.101);
             plainelemorder(d);
         }},
        {"eck2", fresh(eck2), fresh(literal::eck2)},
        {"eck3", fresh(eck3), fresh(literal::eck3)},
        {"eck1", fresh(eck1), fresh(literal::eck1)},
        {"conversion",
         [](Drawing& d) {
             d.convtol = 0.1;
             runconversion(d);
         },
         [](Drawing& d) {
             d.convtol = 0.1;
             runconversion(d, plainsteps());
         },
         corrected},
        {"chaincontours", chaincontours, {}, corrected},
        {"smoothing", smoothing(false, false), smoothing(false, true), converted},
        {"smoothing with TL", smoothing(true, false), smoothing(true, true), converted},
        {"smoothlinearc", smoothstep(smoothlinearc), smoothstep(literal::smoothlinearc), converted},
        {"filletlinearc", smoothstep(filletlinearc), smoothstep(literal::filletlinearc), converted},
        {"refitarcs", smoothstep(refitarcs), smoothstep(literal::refitarcs), converted},
        {"filletarcarc", smoothstep(filletarcarc), smoothstep(literal::filletarcarc), converted},
        {"filletlineline", smoothstep(filletlineline), smoothstep(literal::filletlineline), converted},
    };
}

// The drawing for a routine of the given stage, made from the drawing as
// made by the fast routines: the correction run, then the conversion.
std::unique_ptr<Drawing> staged(const Drawing& made, Stage stage, const bench::ScratchInstall& install)
{
    auto d = std::make_unique<Drawing>(made);
    d->ui = &nullport();
    d->installdir = install.installdir();
    if (stage == Stage::made) return d;
    correction(*d);
    d->corrdone = 1;
    if (stage == Stage::converted) {
        d->convtol = 0.1;
        runconversion(*d);
    }
    return d;
}

// Everything a routine leaves that the comparison looks at: the drawing as
// an element file in its element order, then the point list and the
// junction list, every number in full.
std::string result(const Drawing& d, const fs::path& file)
{
    writeelemfile(d, file.string(), true);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    char buf[128];
    for (int32_t p = 0; p < d.ptcount; ++p) {
        std::snprintf(buf, sizeof buf, "%.17g %.17g %.17g %d %d\n", d.ptx[p], d.pty[p], d.ptangle[p], d.ptelem[p],
                      static_cast<int>(d.ptend[p]));
        out << buf;
    }
    for (int32_t k = 0; k < d.junctcount; ++k) {
        std::snprintf(buf, sizeof buf, "%.17g %.17g\n", d.junctx[k], d.juncty[k]);
        out << buf;
    }
    return out.str();
}

double run(const Step& step, const Drawing& base, const bench::ScratchInstall& install, std::string& out)
{
    auto d = std::make_unique<Drawing>(base);
    d->ui = &nullport();
    d->installdir = install.installdir();
    const auto t0 = Clock::now();
    step(*d);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    out = result(*d, install.file("work/result.dat"));
    return s;
}

// run() in a process of its own that is stopped after `limit` seconds (the
// square of the size can underestimate a plain scan that starts again after
// every change). Returns the time, or a negative value when stopped.
double runlimited(const Step& step, const Drawing& base, const bench::ScratchInstall& install, double limit,
                  std::string& out)
{
    int fds[2];
    if (pipe(fds) != 0) return run(step, base, install, out);
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return run(step, base, install, out);
    }
    if (child == 0) {
        close(fds[0]);
        std::string result;
        const double s = run(step, base, install, result);
        const std::string message = std::to_string(s) + "\n" + result;
        for (std::size_t at = 0; at < message.size();) {
            const ssize_t w = write(fds[1], message.data() + at, message.size() - at);
            if (w <= 0) break;
            at += static_cast<std::size_t>(w);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string message;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit));
    char buf[1 << 16];
    bool stopped = false;
    for (;;) {
        const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (left <= 0) {
            stopped = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(std::min(left, 1.0) * 1000) + 1) <= 0) continue;
        const ssize_t r = read(fds[0], buf, sizeof buf);
        if (r <= 0) break;
        message.append(buf, static_cast<std::size_t>(r));
    }
    close(fds[0]);
    if (stopped) kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const auto eol = message.find('\n');
    if (stopped || eol == std::string::npos) return -1;
    out = message.substr(eol + 1);
    return std::atof(message.substr(0, eol).c_str());
}

struct Source {
    std::string name;
    std::function<bool(Drawing&, int32_t)> make;
    std::vector<int32_t> sizes;
};

std::vector<int32_t> numbers(const std::string& list)
{
    std::vector<int32_t> v;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) v.push_back(std::atoi(item.c_str()));
    return v;
}

std::unique_ptr<Drawing> dragon;

bool makedragon(Drawing& d, int32_t n)
{
#ifdef HAVE_DXFLOAD
    if (!dragon) {
        dragon = std::make_unique<Drawing>();
        const bench::ScratchInstall scratch("bench-speed-load-" + std::to_string(::getpid()));
        const fs::path file = bench::samplefolder() / "r14_traced-dragon_1186-splines__dxf2gcode_DRAAK.dxf";
        if (!bench::readsample(*dragon, file, scratch)) dragon->linecount = dragon->arccount = 0;
    }
    if (dragon->linecount + dragon->arccount == 0) return false;
    bench::tile(*dragon, d, n);
    return true;
#else
    (void)d;
    (void)n;
    return false;
#endif
}

bool makeedge(Drawing& d, int32_t n)
{
    edge::Maker m(2024);
    m.tiles(d, n, 40, 4, 13);
    return true;
}

std::map<std::string, std::function<bool(Drawing&, int32_t)>> makers()
{
    return {{"dragon", makedragon}, {"edge", makeedge}};
}

// The child run of the memory figure: the drawing made in place and the
// correction run on it; prints the peak memory in kilobytes.
int memoryrun(const std::string& source, int32_t n)
{
    auto d = std::make_unique<Drawing>();
    if (!makers()[source](*d, n)) return 1;
    dragon.reset();
    const bench::ScratchInstall install("bench-speed-memory-" + std::to_string(::getpid()));
    d->installdir = install.installdir();
    correction(*d);
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    std::printf("%ld\n", use.ru_maxrss);
    return 0;
}

// Peak memory of the correction of n elements, in a process of its own.
long peakmemory(const char* self, const std::string& source, int32_t n)
{
    const std::string command = std::string(self) + " --memory " + source + " " + std::to_string(n);
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    long kb = -1;
    if (std::fscanf(p, "%ld", &kb) != 1) kb = -1;
    pclose(p);
    return kb;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--memory") return memoryrun(argv[2], std::atoi(argv[3]));
    double cap = 60;
    std::string only;
    std::vector<int32_t> dragonsizes = {10000, 100000, 300000, 999000};
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--only" && a + 1 < argc) {
            only = "," + std::string(argv[++a]) + ",";
        } else if (arg == "--sizes" && a + 1 < argc) {
            dragonsizes = numbers(argv[++a]);
        } else {
            cap = std::atof(arg.c_str());
        }
    }
    const std::vector<Source> sources = {
        {"dragon", makedragon, dragonsizes},
        {"edge", makeedge, {10000, 100000}},
    };
    const bench::ScratchInstall install("bench-speed-" + std::to_string(::getpid()));
    std::printf("plain references: time cap %g s, projected with the square of the size\n", cap);
    for (const Source& src : sources) {
        std::printf("\n== %s\n", src.name == "dragon" ? "the traced dragon tiled side by side"
                                                       : "random edge drawings, 13 % arcs");
        std::printf("%9s  %-20s %9s %10s %9s  %s\n", "elements", "routine", "fast s", "plain s", "ratio", "output");
        std::map<std::string, std::pair<int32_t, double>> lastplain;  // size and time of the last plain run
        std::map<std::string, std::vector<std::pair<int32_t, double>>> fasttimes;
        for (const int32_t n : src.sizes) {
            auto made = std::make_unique<Drawing>();
            if (!src.make(*made, n)) {
                std::printf("%9d  (no drawing: the shared sample folder or the loader library is missing)\n", n);
                break;
            }
            std::map<Stage, std::unique_ptr<Drawing>> stages;
            for (const Routine& r : routines()) {
                if (!only.empty() && only.find("," + r.name + ",") == std::string::npos) continue;
                auto& at = stages[r.from];
                if (!at) {
                    at = staged(*made, r.from, install);
                    if (r.from != Stage::made) {
                        std::printf("%9d  (%s: %d lines, %d arcs)\n", n,
                                    r.from == Stage::corrected ? "corrected" : "corrected and converted", at->linecount,
                                    at->arccount);
                    }
                }
                const Drawing& base = *at;
                std::string mine, theirs;
                const double tf = run(r.fast, base, install, mine);
                fasttimes[r.name].push_back({n, tf});
                std::printf("%9d  %-20s %9.3f ", n, r.name.c_str(), tf);
                std::fflush(stdout);
                if (!r.plain) {
                    std::printf("%10s\n", "-");
                    continue;
                }
                const auto last = lastplain.find(r.name);
                if (last != lastplain.end()) {
                    const double f = static_cast<double>(n) / last->second.first;
                    const double projected = last->second.second * f * f;
                    if (projected > cap) {
                        std::printf("%10s %9s  plain skipped (about %.0f s)\n", "-", "-", projected);
                        continue;
                    }
                }
                const double tp = runlimited(r.plain, base, install, 2 * cap, theirs);
                if (tp < 0) {
                    std::printf("%10s %9s  plain stopped after %g s\n", "-", "-", 2 * cap);
                    lastplain[r.name] = {n, 2 * cap};
                    continue;
                }
                lastplain[r.name] = {n, tp};
                std::printf("%10.3f %8.1fx  %s\n", tp, tf > 0 ? tp / tf : 0.0,
                            mine == theirs ? "same" : "DIFFERENT");
                std::fflush(stdout);
            }
            if (only.empty() || only.find(",correction,") != std::string::npos) {
                const long kb = peakmemory(argv[0], src.name, n);
                if (kb > 0) {
                    std::printf("%9d  correction peak memory %.0f MB, %.0f bytes per element\n", n, kb / 1024.0,
                                kb * 1024.0 / n);
                }
            }
        }
        std::printf("growth of the fast routines from 100,000 elements (or the smallest size) to the largest "
                    "(time ~ n^x):\n");
        for (const auto& [name, times] : fasttimes) {
            if (times.size() < 2) continue;
            std::size_t from = 0;
            while (from + 2 < times.size() && times[from].first < 100000) ++from;
            const auto& [n1, t1] = times[from];
            const auto& [n2, t2] = times.back();
            if (t1 <= 0 || t2 <= 0) continue;
            const double nlogn = std::log((n2 * std::log(n2)) / (n1 * std::log(n1))) / std::log(double(n2) / n1);
            std::printf("  %-20s x = %.2f  (n log n: %.2f)\n", name.c_str(), std::log(t2 / t1) / std::log(double(n2) / n1),
                        nlogn);
        }
    }
    return 0;
}

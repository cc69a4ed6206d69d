// Hostile stores through the three runs: the correction, the lines-to-arcs
// conversion and the smoothing must end on any content the element file can
// carry (huge radii and coordinates, zero-length elements, everything in one
// point). Each row runs in a child process with a time limit, so that a hang
// fails the row instead of blocking the suite.
#include "convert/convert.h"
#include "prepare/correction.h"

#include "fakeport.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace trellane;
using fixture::addarc;
using fixture::addline;

namespace {

// Seconds a row may take in the child; every row ends in well under a
// second when the runs are sound.
constexpr int rowseconds = 10;

// Port that answers every question with "N" and counts nothing: the rows
// look at the end of the runs, not at their texts.
class QuietPort : public Port {};

bool finitestore(const Drawing& d)
{
    for (int32_t i = 0; i < d.linecount; ++i) {
        for (double v : {d.linex1[i], d.liney1[i], d.linex2[i], d.liney2[i]}) {
            if (!std::isfinite(v)) return false;
        }
    }
    for (int32_t i = 0; i < d.arccount; ++i) {
        for (double v : {d.arccx[i], d.arccy[i], d.arcr[i], d.arca1[i], d.arca2[i]}) {
            if (!std::isfinite(v)) return false;
        }
    }
    return true;
}

// Runs the three stages on the drawing that `fill` makes, in a child.
// Returns "" when every stage ended, else what went wrong, naming the stage.
std::string runrow(const std::function<void(Drawing&)>& fill)
{
    int fds[2];
    if (pipe(fds) != 0) return "pipe";
    const pid_t pid = fork();
    if (pid < 0) return "fork";
    if (pid == 0) {
        close(fds[0]);
        alarm(rowseconds);
        auto say = [&](const char* s) {
            const ssize_t n = write(fds[1], s, std::char_traits<char>::length(s));
            (void)n;
        };
        fixture::TempDir inst;
        auto d = std::make_unique<Drawing>();
        QuietPort port;
        d->ui = &port;
        d->installdir = inst.folder();
        fill(*d);
        try {
            say("correction;");
            correction(*d);
            if (!finitestore(*d)) say("correction made a value that is not finite;");
            say("conversion;");
            d->corrdone = 1;
            d->convtol = 0.1;
            runconversion(*d);
            if (!finitestore(*d)) say("conversion made a value that is not finite;");
            say("smoothing;");
            d->corrdone = 1;
            if (smoothingtols(*d, 0.1, true, 0.15)) runsmoothing(*d, true);
            if (!finitestore(*d)) say("smoothing made a value that is not finite;");
        } catch (const std::exception& e) {
            say("threw;");
        }
        say("end");
        _exit(0);
    }
    close(fds[1]);
    std::string said;
    char buf[256];
    for (;;) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        said.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const auto last = said.rfind(';');
    const std::string stage = last == std::string::npos ? said : said.substr(0, last);
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        return std::string(sig == SIGALRM ? "hang" : "signal " + std::to_string(sig)) + " after: " + stage;
    }
    if (said.size() < 3 || said.compare(said.size() - 3, 3, "end") != 0) return "no end: " + said;
    if (said.find("not finite") != std::string::npos || said.find("threw") != std::string::npos) return said;
    return "";
}

// A small closed contour of lines and arcs around (x, y) at scale s.
void contour(Drawing& d, double x, double y, double s)
{
    addline(d, x, y, x + 10 * s, y);
    addline(d, x + 10 * s, y, x + 10 * s, y + 10 * s);
    addarc(d, x + 5 * s, y + 10 * s, 5 * s, 0, 180);
    addline(d, x, y + 10 * s, x, y);
}

}  // namespace

TEST(HostileStores, EveryRunEndsOnAbsurdContent)
{
    constexpr double deg = 0.0174532925199433;
    struct Row {
        const char* name;
        std::function<void(Drawing&)> fill;
    };
    const Row rows[] = {
        {"arc of radius 1e10 with a line ending on it",
         [](Drawing& d) {
             addarc(d, 0, 0, 1e10, 10, 20);
             addline(d, 1e10 * std::cos(15 * deg), 1e10 * std::sin(15 * deg), 0, 0);
             contour(d, 0, 0, 1);
         }},
        {"line crossing an arc of radius 5e9",
         [](Drawing& d) {
             addarc(d, 0, -5e9, 5e9, 89.99, 90.01);
             addline(d, -100, 0, 100, 0);
             addline(d, 0, 0, 0, 50);
         }},
        {"full circle of radius 1e10",
         [](Drawing& d) {
             addarc(d, 0, 0, 1e10, 0, 0);
             contour(d, 1e10, 0, 1);
         }},
        {"coordinates of 1e15",
         [](Drawing& d) {
             contour(d, 1e15, 1e15, 1);
             contour(d, -1e15, 0, 1e12);
             addline(d, -1e15, -1e15, 1e15, 1e15);
         }},
        {"coordinates of 1e300 on both sides",
         [](Drawing& d) {
             addline(d, -1e300, -1e300, 1e300, 1e300);
             addline(d, 1e300, -1e300, -1e300, 1e300);
             addarc(d, 0, 0, 1e300, 0, 90);
             contour(d, 0, 0, 1);
         }},
        {"values near the largest double: extents past it",
         [](Drawing& d) {
             addline(d, -1.7e308, 0, 1.7e308, 1);
             addarc(d, 1e308, 1e308, 1.7e308, 0, 270);
             contour(d, 0, 0, 1);
         }},
        {"a line of 4.3e9 mm",
         [](Drawing& d) {
             addline(d, 0, 0, 4.3e9, 0);
             addline(d, 4.3e9, 0, 4.3e9, 10);
             addarc(d, 4.3e9 - 5, 10, 5, 0, 90);
         }},
        {"zero-length lines and arcs of radius 0",
         [](Drawing& d) {
             for (int i = 0; i < 50; ++i) addline(d, i, 0, i, 0);
             for (int i = 0; i < 50; ++i) addarc(d, i, 5, 0, 10, 10);
             addarc(d, 3, 3, 1e-300, 0, 180);
             contour(d, 0, 0, 1);
         }},
        {"every element in one point",
         [](Drawing& d) {
             for (int i = 0; i < 200; ++i) addline(d, 5, 5, 5, 5);
             for (int i = 0; i < 200; ++i) addarc(d, 5, 5, 0, i, i + 90);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(runrow(row.fill), "");
    }
}

// Line reduction: replaces each run of consecutive lines of one contour by
// the fewest chords a greedy walk finds within the tolerance, keeping every
// vertex at a junction point.
#include "chain.h"

#include "geolib/geokern.h"

#include <cmath>

namespace trellane {

namespace {

// Appends the chord A-B as a new line (contour number and order entry are
// temporary; the chaining after the reduction replaces them). A full store
// takes no more lines: nothing stored is ever overwritten.
void emitchord(Drawing& d, double ax, double ay, double bx, double by)
{
    if (d.linecount >= maxlines) {
        return;
    }
    const int32_t i = d.linecount;
    d.linex1[i] = ax;
    d.liney1[i] = ay;
    d.linex2[i] = bx;
    d.liney2[i] = by;
    d.linecontour[i] = 0;
    d.elemorder[d.linecount + d.arccount] = i;
    d.linecount += 1;
}

void mergewith(Drawing& d, int32_t first, int32_t last, const Coords& xs, const Coords& ys,
               const JunctionGrid& junctions)
{
    const double tol = d.convtol;
    int32_t i = first;
    while (i + 1 <= last) {
        const double ax = xs[i], ay = ys[i];
        bool found = false;
        int32_t bestend = i;
        // Grow the window one vertex at a time; the first failure ends it.
        for (int32_t f = 1; i + f <= last; ++f) {
            const double bx = xs[i + f], by = ys[i + f];
            bool fail = d.junctcount > 0 && junctions.near(bx, by);
            for (int32_t m = i; !fail && m <= i + f; ++m) {
                int16_t flag = 0;
                onsegment(ax, ay, bx, by, xs[m], ys[m], tol, flag);
                fail = flag == 0;
            }
            if (fail) {
                break;
            }
            found = true;
            bestend = i + f;
        }
        if (found) {
            emitchord(d, ax, ay, xs[bestend], ys[bestend]);
            i = bestend;
        } else {
            emitchord(d, ax, ay, xs[i + 1], ys[i + 1]);
            i = i + 1;
        }
    }
}

}  // namespace

void onsegment(double ax, double ay, double bx, double by, double px, double py, double tol,
               int16_t& flag)
{
    constexpr double e = 0.00001;
    flag = 0;
    if (!(px >= std::fmin(ax, bx) - e && px <= std::fmax(ax, bx) + e &&
          py >= std::fmin(ay, by) - e && py <= std::fmax(ay, by) + e)) {
        return;
    }
    const double ap = std::sqrt((px - ax) * (px - ax) + (py - ay) * (py - ay));
    const double ab = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
    if (!(ap <= ab + e)) {
        return;
    }
    // The point of the chord at P's distance from A, not the foot of the
    // perpendicular.
    double t = 0;
    winkelx(ax, ay, bx, by, t);
    const double qx = ax + ap * std::cos(t);
    const double qy = ay + ap * std::sin(t);
    if (std::sqrt((px - qx) * (px - qx) + (py - qy) * (py - qy)) < tol) {
        flag = 1;
    }
}

void mergerun(Drawing& d, int32_t first, int32_t last, const Coords& xs, const Coords& ys)
{
    const JunctionGrid junctions(d);
    mergewith(d, first, last, xs, ys, junctions);
}

// The runs are collected and their lines removed before any chord is
// appended: the chords of a run never outnumber its lines, so the store
// cannot overflow, and the result is the one of appending first and
// compacting after (untouched lines in index order, then the chords in run
// order).
void reducelines(Drawing& d)
{
    chaincontours(d);
    const int32_t lastpos = d.linecount + d.arccount - 1;
    std::vector<int32_t> runlines;      // line indices of all runs, run after run
    std::vector<int32_t> runstart{0};   // offsets into runlines
    std::vector<char> removed(static_cast<std::size_t>(d.linecount) + 1, 0);
    int32_t open = 0;  // lines in the run now open
    int32_t key = 0;
    auto closerun = [&] {
        if (open >= 2) {
            runstart.push_back(static_cast<int32_t>(runlines.size()));
        } else {
            runlines.resize(runlines.size() - static_cast<std::size_t>(open));
        }
        open = 0;
    };
    // A run is a maximal block of consecutive lines of one contour number.
    for (int32_t i = 0; i <= lastpos; ++i) {
        if (i % 1000 == 0) {
            d.ui->doevents();
            if (d.cancelflag == 1) {
                return;
            }
        }
        const int32_t e = d.elemorder[i];
        if (e >= arcref) {
            closerun();
            continue;
        }
        if (open > 0 && d.linecontour[e] != key) {
            closerun();
        }
        if (open == 0) {
            key = d.linecontour[e];
        }
        runlines.push_back(e);
        ++open;
    }
    closerun();

    // Vertices of every run: the start of each line, then the end of the last.
    const auto runs = runstart.size() - 1;
    std::vector<double> vx, vy;
    std::vector<std::size_t> vstart;
    int32_t nremoved = 0;
    for (std::size_t r = 0; r < runs; ++r) {
        vstart.push_back(vx.size());
        const auto a = static_cast<std::size_t>(runstart[r]);
        const auto b = static_cast<std::size_t>(runstart[r + 1]);
        for (std::size_t p = a; p < b; ++p) {
            const int32_t ln = runlines[p];
            vx.push_back(d.linex1[ln]);
            vy.push_back(d.liney1[ln]);
            removed[static_cast<std::size_t>(ln)] = 1;
            d.ptelem[nremoved++] = ln;
        }
        vx.push_back(d.linex2[runlines[b - 1]]);
        vy.push_back(d.liney2[runlines[b - 1]]);
    }
    vstart.push_back(vx.size());

    // Compaction into scratch arrays first, so that a cancel leaves the store
    // as it was.
    std::vector<double> t1, u1, t2, u2;
    for (int32_t j = 0; j < d.linecount; ++j) {
        if (j % 1000 == 0) {
            d.ui->doevents();
            if (d.cancelflag == 1) {
                return;
            }
        }
        if (!removed[static_cast<std::size_t>(j)]) {
            t1.push_back(d.linex1[j]);
            u1.push_back(d.liney1[j]);
            t2.push_back(d.linex2[j]);
            u2.push_back(d.liney2[j]);
        }
    }
    const auto kept = static_cast<int32_t>(t1.size());
    for (int32_t j = 0; j < kept; ++j) {
        d.linex1[j] = t1[static_cast<std::size_t>(j)];
        d.liney1[j] = u1[static_cast<std::size_t>(j)];
        d.linex2[j] = t2[static_cast<std::size_t>(j)];
        d.liney2[j] = u2[static_cast<std::size_t>(j)];
    }
    d.linecount = kept;

    const JunctionGrid junctions(d);
    for (std::size_t r = 0; r < runs; ++r) {
        const auto a = vstart[r];
        const auto n = static_cast<int32_t>(vstart[r + 1] - a) - 1;
        for (int32_t k = 0; k <= n; ++k) {
            d.ptx[k] = vx[a + static_cast<std::size_t>(k)];
            d.pty[k] = vy[a + static_cast<std::size_t>(k)];
        }
        mergewith(d, 0, n, d.ptx, d.pty, junctions);
    }
    chaincontours(d);
}

}  // namespace trellane

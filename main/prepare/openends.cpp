// The open-end search, the junction search and the junction proximity test.
#include "junctions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace trellane {

namespace {

// Degrees to radians as the end tables of the searches take it.
constexpr double tabledeg = 0.01745329251994;
// Largest point-list count the open-end search leaves behind.
constexpr int32_t ptlimit = 1100001;

// Start and end point of every element of one kind, taken once per search so
// that the inner loops read plain arrays and no arc end is computed twice.
struct EndTable {
    std::vector<double> sx, sy, ex, ey;
    int32_t count = 0;
};

void linetable(const Drawing& d, EndTable& t)
{
    t.count = d.linecount;
    const auto n = static_cast<std::size_t>(d.linecount);
    t.sx.resize(n);
    t.sy.resize(n);
    t.ex.resize(n);
    t.ey.resize(n);
    for (int32_t i = 0; i < d.linecount; ++i) {
        t.sx[i] = d.linex1[i];
        t.sy[i] = d.liney1[i];
        t.ex[i] = d.linex2[i];
        t.ey[i] = d.liney2[i];
    }
}

void arctable(const Drawing& d, EndTable& t)
{
    t.count = d.arccount;
    const auto n = static_cast<std::size_t>(d.arccount);
    t.sx.resize(n);
    t.sy.resize(n);
    t.ex.resize(n);
    t.ey.resize(n);
    for (int32_t i = 0; i < d.arccount; ++i) {
        const double cx = d.arccx[i], cy = d.arccy[i], r = d.arcr[i];
        t.sx[i] = cx + r * std::cos(d.arca1[i] * tabledeg);
        t.sy[i] = cy + r * std::sin(d.arca1[i] * tabledeg);
        t.ex[i] = cx + r * std::cos(d.arca2[i] * tabledeg);
        t.ey[i] = cy + r * std::sin(d.arca2[i] * tabledeg);
    }
}

// The square box around an end; both bounds belong to it.
struct Box {
    double xlo, xhi, ylo, yhi;
    Box(double x, double y, double h) : xlo(x - h), xhi(x + h), ylo(y - h), yhi(y + h) {}
    bool holds(double u, double v) const { return xlo <= u && u <= xhi && ylo <= v && v <= yhi; }
};

// A uniform grid over the drawing's extents, used only to find candidates:
// every point a scan could accept lies in a visited cell, and the candidates
// then go through the scan's own test. A cell index is a clamped floor of
// (u - x0) / size; rounding keeps that monotone in u, so a point between two
// bounds lies in a cell between theirs.
struct Cells {
    double x0 = 0, y0 = 0, size = 1;
    int64_t nx = 1, ny = 1;

    static int64_t index(double q, int64_t n)
    {
        if (!(q >= 0)) return 0;
        if (q >= static_cast<double>(n - 1)) return n - 1;
        return static_cast<int64_t>(q);
    }
    int64_t col(double u) const { return index((u - x0) / size, nx); }
    int64_t row(double v) const { return index((v - y0) / size, ny); }
    int64_t cell(double u, double v) const { return row(v) * nx + col(u); }
};

bool finite(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y);
}

// Extents of the finite points seen; `points` counts them.
struct Extents {
    double xlo = 0, xhi = 0, ylo = 0, yhi = 0;
    int64_t points = 0;
    void take(double x, double y)
    {
        if (!finite(x, y)) return;
        if (points == 0) {
            xlo = xhi = x;
            ylo = yhi = y;
        } else {
            xlo = std::min(xlo, x);
            xhi = std::max(xhi, x);
            ylo = std::min(ylo, y);
            yhi = std::max(yhi, y);
        }
        ++points;
    }
    void take(const EndTable& t)
    {
        for (int32_t j = 0; j < t.count; ++j) {
            take(t.sx[j], t.sy[j]);
            take(t.ex[j], t.ey[j]);
        }
    }
};

// About one cell per point and never more than three per point; cells are at
// least 0.004 wide, twice the box of an end.
Cells makecells(const Extents& e)
{
    Cells c;
    c.x0 = e.xlo;
    c.y0 = e.ylo;
    const double w = e.xhi - e.xlo, h = e.yhi - e.ylo;
    if (e.points == 0 || !std::isfinite(w) || !std::isfinite(h)) return c;
    const double n = static_cast<double>(e.points);
    c.size = std::max({std::sqrt(w * h / n), std::max(w, h) / n, 0.004});
    c.nx = static_cast<int64_t>(w / c.size) + 1;
    c.ny = static_cast<int64_t>(h / c.size) + 1;
    return c;
}

// Half width of the cell range visited around a point for a test of width h:
// wide enough that rounding in the test can never accept a point outside it.
double reach(double x, double h)
{
    return 2 * h + 1e-12 * std::abs(x);
}

// The ends of one table in grid cells (codes 2 j for a start, 2 j + 1 for an
// end); ends with a coordinate that is not finite are always candidates.
struct EndGrid {
    const EndTable* table = nullptr;
    std::vector<int32_t> start, code, loose;

    void build(const Cells& c, const EndTable& t)
    {
        table = &t;
        const auto cells = static_cast<std::size_t>(c.nx * c.ny);
        start.assign(cells + 1, 0);
        std::vector<int64_t> where(2 * static_cast<std::size_t>(t.count), -1);
        for (int32_t k = 0; k < 2 * t.count; ++k) {
            const double x = k % 2 == 0 ? t.sx[k / 2] : t.ex[k / 2];
            const double y = k % 2 == 0 ? t.sy[k / 2] : t.ey[k / 2];
            if (!finite(x, y)) {
                loose.push_back(k);
                continue;
            }
            where[k] = c.cell(x, y);
            start[where[k] + 1] += 1;
        }
        for (std::size_t q = 0; q < cells; ++q) start[q + 1] += start[q];
        code.assign(static_cast<std::size_t>(start[cells]), 0);
        std::vector<int32_t> fill(start.begin(), start.end() - 1);
        for (int32_t k = 0; k < 2 * t.count; ++k)
            if (where[k] >= 0) code[fill[where[k]]++] = k;
    }

    double xof(int32_t k) const { return k % 2 == 0 ? table->sx[k / 2] : table->ex[k / 2]; }
    double yof(int32_t k) const { return k % 2 == 0 ? table->sy[k / 2] : table->ey[k / 2]; }

    // Calls f(k) for every end that may lie within w of (x, y) on both axes
    // (each end once, in no particular order); all ends when x or y is not
    // finite.
    template <typename F>
    void visit(const Cells& c, double x, double y, double w, F f) const
    {
        if (!finite(x, y)) {
            for (int32_t k = 0; k < 2 * table->count; ++k) f(k);
            return;
        }
        for (const int32_t k : loose) f(k);
        const int64_t c0 = c.col(x - w), c1 = c.col(x + w);
        const int64_t r0 = c.row(y - w), r1 = c.row(y + w);
        for (int64_t r = r0; r <= r1; ++r)
            for (int64_t q = r * c.nx + c0; q <= r * c.nx + c1; ++q)
                for (int32_t m = start[q]; m < start[q + 1]; ++m) f(code[m]);
    }
};

// True when a start or end of the table (element `skip` left out) lies in
// the box.
bool anyinbox(const Cells& c, const EndGrid& g, int32_t skip, double x, double y, const Box& b)
{
    bool found = false;
    g.visit(c, x, y, reach(x, 0.001), [&](int32_t k) {
        if (!found && k / 2 != skip && b.holds(g.xof(k), g.yof(k))) found = true;
    });
    return found;
}

// Number of starts and ends of the table in the box (element `skip` left out).
int countinbox(const Cells& c, const EndGrid& g, int32_t skip, double x, double y, const Box& b)
{
    int count = 0;
    g.visit(c, x, y, reach(x, 0.001), [&](int32_t k) {
        if (k / 2 != skip) count += b.holds(g.xof(k), g.yof(k)) ? 1 : 0;
    });
    return count;
}

// The events of a paced scan over `count` entries with `skip` left out:
// events at every index divisible by 1000, and a cancelflag set by them ends
// the scan with false. The flag is read at every index of the scan; between
// two events it cannot change, so one read per stretch gives the same answer.
bool pacedevents(Drawing& d, int32_t count, int32_t skip)
{
    int32_t j = 0;
    while (j < count) {
        if (j == skip) {
            ++j;
            continue;
        }
        if (j % 1000 == 0) d.ui->doevents();
        if (d.cancelflag == 1) return false;
        j = (j / 1000 + 1) * 1000;
    }
    return true;
}

// The junction list in grid cells, growing with the list.
struct JunctGrid {
    std::vector<int32_t> head, next, loose;
    int32_t count = 0;

    void reset(const Cells& c) { head.assign(static_cast<std::size_t>(c.nx * c.ny), -1); }

    // Adds list entry `count` at (x, y).
    void add(const Cells& c, double x, double y)
    {
        next.push_back(-1);
        if (!finite(x, y)) {
            loose.push_back(count);
        } else {
            const auto q = static_cast<std::size_t>(c.cell(x, y));
            next[count] = head[q];
            head[q] = count;
        }
        ++count;
    }

    // True when f(k) holds for an entry that may lie within w of (x, y).
    template <typename F>
    bool any(const Cells& c, double x, double y, double w, F f) const
    {
        if (!finite(x, y)) {
            for (int32_t k = 0; k < count; ++k)
                if (f(k)) return true;
            return false;
        }
        for (const int32_t k : loose)
            if (f(k)) return true;
        const int64_t c0 = c.col(x - w), c1 = c.col(x + w);
        const int64_t r0 = c.row(y - w), r1 = c.row(y + w);
        for (int64_t r = r0; r <= r1; ++r)
            for (int64_t q = r * c.nx + c0; q <= r * c.nx + c1; ++q)
                for (int32_t k = head[q]; k >= 0; k = next[k])
                    if (f(k)) return true;
        return false;
    }
};

// True when the point lies within the exemption square of a junction point.
bool nearlisted(const Drawing& d, double x, double y, double h, bool inclusive)
{
    for (int32_t k = 0; k < d.junctcount; ++k) {
        const double jx = d.junctx[k], jy = d.juncty[k];
        if (inclusive) {
            if (jx - h <= x && x <= jx + h && jy - h <= y && y <= jy + h) return true;
        } else if (std::abs(x - jx) < h && std::abs(y - jy) < h) {
            return true;
        }
    }
    return false;
}

// nearlisted through the grid of the first `g.count` list entries.
bool nearlisted(const Drawing& d, const Cells& c, const JunctGrid& g, double x, double y,
                double h, bool inclusive)
{
    return g.any(c, x, y, reach(x, h), [&](int32_t k) {
        const double jx = d.junctx[k], jy = d.juncty[k];
        if (inclusive) return jx - h <= x && x <= jx + h && jy - h <= y && y <= jy + h;
        return std::abs(x - jx) < h && std::abs(y - jy) < h;
    });
}

}  // namespace

void findopenends(Drawing& d)
{
    EndTable lines, arcs;
    linetable(d, lines);
    arctable(d, arcs);
    const Drawing& cd = d;
    Extents ext;
    ext.take(lines);
    ext.take(arcs);
    for (int32_t k = 0; k < cd.junctcount; ++k) ext.take(cd.junctx[k], cd.juncty[k]);
    const Cells cells = makecells(ext);
    EndGrid linegrid, arcgrid;
    linegrid.build(cells, lines);
    arcgrid.build(cells, arcs);
    JunctGrid junctgrid;
    junctgrid.reset(cells);
    for (int32_t k = 0; k < cd.junctcount; ++k) junctgrid.add(cells, cd.junctx[k], cd.juncty[k]);
    Port& ui = *d.ui;
    if (d.progressform == formconvert) {
        ui.settext(formconvert, "Label3", "Scanne Element....");
        ui.settext(formconvert, "Label4", "Element:");
    }
    // Passes: line starts, line ends, arc starts, arc ends; each by index.
    for (int pass = 1; pass <= 4; ++pass) {
        if (pass == 4) ui.doevents();
        const bool online = pass <= 2;
        const bool atstart = pass % 2 == 1;
        const EndTable& own = online ? lines : arcs;
        const char* longtext = online ? "Scanne Linien........" : "Scanne Bögen........";
        const char* shorttext = online ? "Scanne Linien...." : "Scanne Bögen....";
        for (int32_t i = 0; i < own.count; ++i) {
            if (i % 100 == 0) {
                if (d.progressform == formcorrect) {
                    ui.doevents();
                } else if (d.progressform == formconvert) {
                    ui.settext(formconvert, "Label5", numtext(i));
                    ui.doevents();
                } else if (d.progressform == formmain) {
                    if (i % 200 == 0) {
                        ui.settext(formmain, "Label20", longtext);
                    } else if (i % 300 == 0) {
                        ui.settext(formmain, "Label20", shorttext);
                    }
                    ui.doevents();
                    if (d.cancelflag == 1) {
                        d.ptcount = 0;
                        return;
                    }
                }
            }
            const double x = atstart ? own.sx[i] : own.ex[i];
            const double y = atstart ? own.sy[i] : own.ey[i];
            const Box box(x, y, 0.001);
            bool connected = false;
            if (!online) {
                // An arc whose ends meet closes on itself.
                const double ox = atstart ? arcs.ex[i] : arcs.sx[i];
                const double oy = atstart ? arcs.ey[i] : arcs.sy[i];
                connected = std::abs(ox - x) < 0.001 && std::abs(oy - y) < 0.001;
            }
            if (!connected) {
                connected = anyinbox(cells, linegrid, online ? i : -1, x, y, box) ||
                            anyinbox(cells, arcgrid, online ? -1 : i, x, y, box);
            }
            if (!connected && cd.junctcount > 0) {
                connected = nearlisted(cd, cells, junctgrid, x, y, 0.02, true);
            }
            if (!connected) {
                const int32_t p = d.ptcount;
                d.ptelem[p] = online ? i : arcref + i;
                d.ptend[p] = atstart ? 1 : 2;
                d.ptx[p] = x;
                d.pty[p] = y;
                // The list is full: the entry just written is not counted.
                if (p >= ptlimit) return;
                d.ptcount = p + 1;
            }
        }
    }
    if (d.progressform == formconvert) {
        ui.settext(formconvert, "Label3", "Aufbereiten....");
    }
}

void findjunctions(Drawing& d)
{
    EndTable lines, arcs;
    linetable(d, lines);
    arctable(d, arcs);
    const Drawing& cd = d;
    Port& ui = *d.ui;
    d.junctcount = 0;
    Extents ext;
    ext.take(lines);
    ext.take(arcs);
    const Cells cells = makecells(ext);
    EndGrid linegrid, arcgrid;
    linegrid.build(cells, lines);
    arcgrid.build(cells, arcs);
    // Holds the listed entries; every new entry enters it at once.
    JunctGrid junctgrid;
    junctgrid.reset(cells);
    const int16_t pf = d.progressform;
    if (pf == formconvert || pf == formsmooth) {
        ui.settext(pf, "Label5", "");
    }
    // Passes in the order of the open-end search; the first end found at a
    // point is the one listed.
    for (int pass = 1; pass <= 4; ++pass) {
        const bool online = pass <= 2;
        const bool atstart = pass % 2 == 1;
        const EndTable& own = online ? lines : arcs;
        for (int32_t i = 0; i < own.count; ++i) {
            if (pf == formconvert || pf == formsmooth) {
                if (i % 300 == 0) {
                    ui.settext(pf, "Label4", "Suche Schnittpunkte... ");
                    ui.doevents();
                } else if (i % 100 == 0) {
                    ui.settext(pf, "Label4", "Suche Schnittpunkte.......");
                    ui.doevents();
                }
            } else if (pf == formcorrect && i % 1000 == 0) {
                ui.doevents();
            }
            if (d.cancelflag == 1) return;
            const double x = atstart ? own.sx[i] : own.ex[i];
            const double y = atstart ? own.sy[i] : own.ey[i];
            if (nearlisted(cd, cells, junctgrid, x, y, 0.001, false)) continue;
            const Box box(x, y, 0.001);
            // The first pass runs the events of a full scan of both tables.
            if (pass == 1) {
                if (!pacedevents(d, lines.count, online ? i : -1)) return;
                if (!pacedevents(d, arcs.count, online ? -1 : i)) return;
            }
            const int count = countinbox(cells, linegrid, online ? i : -1, x, y, box) +
                              countinbox(cells, arcgrid, online ? -1 : i, x, y, box);
            if (count >= 2) {
                // Written before the limit test: the list has a spare slot.
                d.junctx[d.junctcount] = x;
                d.juncty[d.junctcount] = y;
                if (d.junctcount < maxjunctions) {
                    d.junctcount += 1;
                    junctgrid.add(cells, cd.junctx[d.junctcount - 1], cd.juncty[d.junctcount - 1]);
                }
            }
        }
    }
}

void nearjunction(const Drawing& d, double x, double y, int16_t& flag)
{
    flag = nearlisted(d, x, y, 0.05, false) ? 1 : 0;
}

}  // namespace trellane

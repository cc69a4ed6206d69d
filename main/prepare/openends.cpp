// The open-end search, the junction search and the junction proximity test.
#include "junctions.h"
#include "pairtests.h"

#include "geolib/spatialindex.h"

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
// Half width of the box of an end, and of the exemption square of a
// junction point.
constexpr double endtol = 0.001;
constexpr double junctiontol = 0.02;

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

using Box = pairtest::EndBox;

// Both ends of every element of a table in a grid index, with the codes
// 2 j for the start and 2 j + 1 for the end of element j.
void indexends(const EndTable& t, SpatialIndex& ix)
{
    ix.reserve(2 * static_cast<std::size_t>(t.count));
    for (int32_t j = 0; j < t.count; ++j) {
        ix.add(2 * j, t.sx[j], t.sy[j]);
        ix.add(2 * j + 1, t.ex[j], t.ey[j]);
    }
    ix.build(2 * SpatialIndex::reach(0, endtol));
}

double xof(const EndTable& t, int32_t k) { return k % 2 == 0 ? t.sx[k / 2] : t.ex[k / 2]; }
double yof(const EndTable& t, int32_t k) { return k % 2 == 0 ? t.sy[k / 2] : t.ey[k / 2]; }

// True when a start or end of the table (element `skip` left out) lies in
// the box.
bool anyinbox(const EndTable& t, const SpatialIndex& ix, int32_t skip, double x, double y, const Box& b)
{
    bool found = false;
    ix.near(x, y, endtol, [&](int32_t k) {
        if (!found && k / 2 != skip && b.holds(xof(t, k), yof(t, k))) found = true;
    });
    return found;
}

// Number of starts and ends of the table in the box (element `skip` left out).
int countinbox(const EndTable& t, const SpatialIndex& ix, int32_t skip, double x, double y, const Box& b)
{
    int count = 0;
    ix.near(x, y, endtol, [&](int32_t k) {
        if (k / 2 != skip) count += b.holds(xof(t, k), yof(t, k)) ? 1 : 0;
    });
    return count;
}

// The events of a paced scan over `count` entries with `skip` left out:
// events at every index divisible by 1000, and a cancelflag set by them ends
// the scan with false. The flag is read at every index of the scan; between
// two events it cannot change, so reading it after each event gives the
// same answer, and the events come one after the other with nothing between
// them.
bool pacedevents(Drawing& d, int32_t count, int32_t skip)
{
    if (count <= 0) return true;
    int64_t times = (static_cast<int64_t>(count) - 1) / 1000 + 1;
    if (skip >= 0 && skip < count && skip % 1000 == 0) times -= 1;
    d.ui->repeatevents(times, d.cancelflag);
    return d.cancelflag != 1;
}

// True when the point lies within the exemption square of a junction point.
bool nearlisted(const Drawing& d, double x, double y, double h, bool inclusive)
{
    for (int32_t k = 0; k < d.junctcount; ++k) {
        if (pairtest::nearpoint(x, y, d.junctx[k], d.juncty[k], h, inclusive)) return true;
    }
    return false;
}

// nearlisted through the index of the listed junction points (codes are
// list positions).
bool nearlisted(const Drawing& d, const SpatialIndex& ix, double x, double y, double h, bool inclusive)
{
    bool found = false;
    ix.near(x, y, h, [&](int32_t k) {
        found = found || pairtest::nearpoint(x, y, d.junctx[k], d.juncty[k], h, inclusive);
    });
    return found;
}

}  // namespace

void findopenends(Drawing& d)
{
    EndTable lines, arcs;
    linetable(d, lines);
    arctable(d, arcs);
    const Drawing& cd = d;
    SpatialIndex linegrid, arcgrid, junctgrid;
    indexends(lines, linegrid);
    indexends(arcs, arcgrid);
    for (int32_t k = 0; k < cd.junctcount; ++k) junctgrid.add(k, cd.junctx[k], cd.juncty[k]);
    junctgrid.build(2 * SpatialIndex::reach(0, junctiontol));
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
                connected = pairtest::closes(ox, oy, x, y);
            }
            if (!connected) {
                connected = anyinbox(lines, linegrid, online ? i : -1, x, y, box) ||
                            anyinbox(arcs, arcgrid, online ? -1 : i, x, y, box);
            }
            if (!connected && cd.junctcount > 0) {
                connected = nearlisted(cd, junctgrid, x, y, junctiontol, true);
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
    SpatialIndex linegrid, arcgrid;
    indexends(lines, linegrid);
    indexends(arcs, arcgrid);
    // Holds the listed entries; every new entry enters it at once.
    SpatialIndex junctgrid;
    junctgrid.build(2 * SpatialIndex::reach(0, endtol));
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
            if (nearlisted(cd, junctgrid, x, y, endtol, false)) continue;
            const Box box(x, y, 0.001);
            // The first pass runs the events of a full scan of both tables.
            if (pass == 1) {
                if (!pacedevents(d, lines.count, online ? i : -1)) return;
                if (!pacedevents(d, arcs.count, online ? -1 : i)) return;
            }
            const int count = countinbox(lines, linegrid, online ? i : -1, x, y, box) +
                              countinbox(arcs, arcgrid, online ? -1 : i, x, y, box);
            if (count >= 2) {
                // Written before the limit test: the list has a spare slot.
                d.junctx[d.junctcount] = x;
                d.juncty[d.junctcount] = y;
                if (d.junctcount < maxjunctions) {
                    d.junctcount += 1;
                    junctgrid.add(d.junctcount - 1, cd.junctx[d.junctcount - 1], cd.juncty[d.junctcount - 1]);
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

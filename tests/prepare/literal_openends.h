// The open-end search, the junction search and the junction proximity test
// as first written (one scan of every element per end), kept verbatim as the
// reference the faster searches are compared against.
#pragma once

#include "prepare/junctions.h"
#include "prepare/pairtests.h"

#include <cmath>
#include <string>
#include <vector>

namespace trellane::literal {

namespace detail {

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

inline void linetable(const Drawing& d, EndTable& t)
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

inline void arctable(const Drawing& d, EndTable& t)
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

// True when a start or end of the table (element `skip` left out) lies in
// the box; the scan runs in index order and stops at the first such point.
inline bool anyinbox(const EndTable& t, int32_t skip, const Box& b)
{
    for (int32_t j = 0; j < t.count; ++j) {
        if (j == skip) continue;
        if (b.holds(t.sx[j], t.sy[j]) || b.holds(t.ex[j], t.ey[j])) return true;
    }
    return false;
}

// Number of starts and ends of the table in the box (element `skip` left
// out). When paced, events run at every index divisible by 1000 and a set
// cancelflag ends the scan with false; otherwise it always gives true.
inline bool countinbox(Drawing& d, const EndTable& t, int32_t skip, const Box& b, bool paced, int& count)
{
    for (int32_t j = 0; j < t.count; ++j) {
        if (j == skip) continue;
        if (paced) {
            if (j % 1000 == 0) d.ui->doevents();
            if (d.cancelflag == 1) return false;
        }
        count += b.holds(t.sx[j], t.sy[j]) ? 1 : 0;
        count += b.holds(t.ex[j], t.ey[j]) ? 1 : 0;
    }
    return true;
}

// True when the point lies within the exemption square of a junction point.
inline bool nearlisted(const Drawing& d, double x, double y, double h, bool inclusive)
{
    for (int32_t k = 0; k < d.junctcount; ++k) {
        if (pairtest::nearpoint(x, y, d.junctx[k], d.juncty[k], h, inclusive)) return true;
    }
    return false;
}

}  // namespace detail
using namespace detail;

inline void findopenends(Drawing& d)
{
    EndTable lines, arcs;
    linetable(d, lines);
    arctable(d, arcs);
    const Drawing& cd = d;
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
                connected = anyinbox(lines, online ? i : -1, box) ||
                            anyinbox(arcs, online ? -1 : i, box);
            }
            if (!connected && cd.junctcount > 0) {
                connected = nearlisted(cd, x, y, 0.02, true);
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

inline void findjunctions(Drawing& d)
{
    EndTable lines, arcs;
    linetable(d, lines);
    arctable(d, arcs);
    const Drawing& cd = d;
    Port& ui = *d.ui;
    d.junctcount = 0;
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
            if (nearlisted(cd, x, y, 0.001, false)) continue;
            const Box box(x, y, 0.001);
            int count = 0;
            const bool paced = pass == 1;
            if (!countinbox(d, lines, online ? i : -1, box, paced, count)) return;
            if (!countinbox(d, arcs, online ? -1 : i, box, paced, count)) return;
            if (count >= 2) {
                // Written before the limit test: the list has a spare slot.
                d.junctx[d.junctcount] = x;
                d.juncty[d.junctcount] = y;
                if (d.junctcount < maxjunctions) d.junctcount += 1;
            }
        }
    }
}

inline void nearjunction(const Drawing& d, double x, double y, int16_t& flag)
{
    flag = nearlisted(d, x, y, 0.05, false) ? 1 : 0;
}

}  // namespace trellane::literal

// The parts of the corner scan around its pair test: plain copies of what
// the scans read, the directions at an element end, the point list and the
// progress. The scans and their plain reference share them.
#pragma once

#include "pairtests.h"

#include "geolib/geokern.h"
#include "store/store.h"

#include <cmath>
#include <vector>

namespace trellane::cornerscan {

constexpr double torad = 0.0174532925199433;
constexpr double todeg = 57.2957795130823;
// How far into an arc its inside point lies, in radians.
constexpr double inside = 9e-6;
// A direction change must be greater than this to make a corner.
constexpr double threshold = 0.12 * 3.14159265358979 / 180;
// Arc/arc corners flatter than this many degrees (turned back) are not kept.
constexpr double minarcangle = 0.1;

// Plain copies of what the scans read, so that the pair loops read arrays.
struct Lines {
    std::vector<double> x1, y1, x2, y2;
    std::vector<int32_t> contour;
    int32_t count = 0;
};

struct Arcs {
    std::vector<double> cx, cy, r, a1, a2;   // angles in radians
    std::vector<double> sx, sy, ex, ey;      // start and end points
    std::vector<int32_t> contour;
    int32_t count = 0;
};

inline Lines takelines(const Drawing& d)
{
    Lines t;
    t.count = d.linecount;
    const auto n = static_cast<std::size_t>(d.linecount);
    t.x1.resize(n);
    t.y1.resize(n);
    t.x2.resize(n);
    t.y2.resize(n);
    t.contour.resize(n);
    for (int32_t i = 0; i < d.linecount; ++i) {
        t.x1[i] = d.linex1[i];
        t.y1[i] = d.liney1[i];
        t.x2[i] = d.linex2[i];
        t.y2[i] = d.liney2[i];
        t.contour[i] = d.linecontour[i];
    }
    return t;
}

inline Arcs takearcs(const Drawing& d)
{
    Arcs t;
    t.count = d.arccount;
    const auto n = static_cast<std::size_t>(d.arccount);
    for (auto* v : {&t.cx, &t.cy, &t.r, &t.a1, &t.a2, &t.sx, &t.sy, &t.ex, &t.ey}) v->resize(n);
    t.contour.resize(n);
    for (int32_t i = 0; i < d.arccount; ++i) {
        t.cx[i] = d.arccx[i];
        t.cy[i] = d.arccy[i];
        t.r[i] = d.arcr[i];
        t.a1[i] = d.arca1[i] * torad;
        t.a2[i] = d.arca2[i] * torad;
        t.sx[i] = t.cx[i] + t.r[i] * std::cos(t.a1[i]);
        t.sy[i] = t.cy[i] + t.r[i] * std::sin(t.a1[i]);
        t.ex[i] = t.cx[i] + t.r[i] * std::cos(t.a2[i]);
        t.ey[i] = t.cy[i] + t.r[i] * std::sin(t.a2[i]);
        t.contour[i] = d.arccontour[i];
    }
    return t;
}

using pairtest::Point;

inline Point lineend(const Lines& t, int32_t i, bool atstart)
{
    return atstart ? Point{t.x1[i], t.y1[i]} : Point{t.x2[i], t.y2[i]};
}

inline Point arcend(const Arcs& t, int32_t i, bool atstart)
{
    return atstart ? Point{t.sx[i], t.sy[i]} : Point{t.ex[i], t.ey[i]};
}

// The point 9e-6 rad into the arc from the named end.
inline Point arcinside(const Arcs& t, int32_t i, bool atstart)
{
    const double a = atstart ? t.a1[i] + inside : t.a2[i] - inside;
    return {t.cx[i] + t.r[i] * std::cos(a), t.cy[i] + t.r[i] * std::sin(a)};
}

inline double direction(Point from, Point to)
{
    double a = 0;
    winkelx(from.x, from.y, to.x, to.y, a);
    return a;
}

// Outward: out of the element through the end; inward: the reverse.
inline double lineout(const Lines& t, int32_t i, bool atstart)
{
    return direction(lineend(t, i, !atstart), lineend(t, i, atstart));
}

inline double linein(const Lines& t, int32_t i, bool atstart)
{
    return direction(lineend(t, i, atstart), lineend(t, i, !atstart));
}

inline double arcout(const Arcs& t, int32_t i, bool atstart)
{
    return direction(arcinside(t, i, atstart), arcend(t, i, atstart));
}

inline double arcin(const Arcs& t, int32_t i, bool atstart)
{
    return direction(arcend(t, i, atstart), arcinside(t, i, atstart));
}

// Appends a corner point. False when the list is full: the point is not
// kept and the running scan ends.
inline bool keep(Drawing& d, Point p, double angle)
{
    if (d.ptcount >= maxpoints) return false;
    d.ptangle[d.ptcount] = angle;
    d.ptx[d.ptcount] = p.x;
    d.pty[d.ptcount] = p.y;
    d.ptcount += 1;
    return true;
}

// Progress and the stop at every 100th first element of a pass while the
// main window runs the scan. False when stopped: the list is then empty.
inline bool poll(Drawing& d, int32_t i, const char* longtext, const char* shorttext)
{
    if (d.progressform != formmain || i % 100 != 0) return true;
    if (i % 200 == 0) {
        d.ui->settext(formmain, "Label20", longtext);
    } else if (i % 300 == 0) {
        d.ui->settext(formmain, "Label20", shorttext);
    }
    d.ui->doevents();
    if (d.cancelflag == 1) {
        d.ptcount = 0;
        return false;
    }
    return true;
}


}  // namespace trellane::cornerscan

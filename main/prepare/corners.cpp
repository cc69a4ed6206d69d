// The corner scan of the main window: arc/line, line/line and arc/arc pairs
// of one contour whose touching ends change the direction by more than 0.12
// degree.
#include "corners.h"

#include "geolib/geokern.h"

#include <cmath>
#include <vector>

namespace trellane {

namespace {

constexpr double torad = 0.0174532925199433;
constexpr double todeg = 57.2957795130823;
constexpr double pi = 3.14159265358979;
constexpr double twopi = 6.28318530717959;
// How far into an arc its inside point lies, in radians.
constexpr double inside = 9e-6;
// A direction change must be greater than this to make a corner.
constexpr double threshold = 0.12 * pi / 180;
// Ends closer than this touch (strict).
constexpr double touchtol = 0.001;
// Arc/arc corners flatter than this many degrees (turned back) are not kept.
constexpr double minarcangle = 0.1;
// Widening of an arc's box for the arc/arc pre-test.
constexpr double boxmargin = 0.1;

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

Lines takelines(const Drawing& d)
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

Arcs takearcs(const Drawing& d)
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

struct Point {
    double x, y;
};

Point lineend(const Lines& t, int32_t i, bool atstart)
{
    return atstart ? Point{t.x1[i], t.y1[i]} : Point{t.x2[i], t.y2[i]};
}

Point arcend(const Arcs& t, int32_t i, bool atstart)
{
    return atstart ? Point{t.sx[i], t.sy[i]} : Point{t.ex[i], t.ey[i]};
}

// The point 9e-6 rad into the arc from the named end.
Point arcinside(const Arcs& t, int32_t i, bool atstart)
{
    const double a = atstart ? t.a1[i] + inside : t.a2[i] - inside;
    return {t.cx[i] + t.r[i] * std::cos(a), t.cy[i] + t.r[i] * std::sin(a)};
}

double direction(Point from, Point to)
{
    double a = 0;
    winkelx(from.x, from.y, to.x, to.y, a);
    return a;
}

// Outward: out of the element through the end; inward: the reverse.
double lineout(const Lines& t, int32_t i, bool atstart)
{
    return direction(lineend(t, i, !atstart), lineend(t, i, atstart));
}

double linein(const Lines& t, int32_t i, bool atstart)
{
    return direction(lineend(t, i, atstart), lineend(t, i, !atstart));
}

double arcout(const Arcs& t, int32_t i, bool atstart)
{
    return direction(arcinside(t, i, atstart), arcend(t, i, atstart));
}

double arcin(const Arcs& t, int32_t i, bool atstart)
{
    return direction(arcend(t, i, atstart), arcinside(t, i, atstart));
}

bool boxtouch(Point p, Point q)
{
    return std::fabs(p.x - q.x) < touchtol && std::fabs(p.y - q.y) < touchtol;
}

// Distance below the tolerance; the box pre-test only saves the root.
bool neartouch(Point p, Point q)
{
    const double dx = p.x - q.x, dy = p.y - q.y;
    return std::fabs(dx) < touchtol && std::fabs(dy) < touchtol && std::sqrt(dx * dx + dy * dy) < touchtol;
}

// The direction change between arriving along a and leaving along b, in
// 0..pi; 0 is straight on.
double change(double a, double b)
{
    if (a > b) swapdouble(a, b);
    double dd = b - a;
    if (dd > pi) dd = twopi - dd;
    return dd;
}

// Appends a corner point. False when the list is full: the point is not
// kept and the running scan ends.
bool keep(Drawing& d, Point p, double angle)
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
bool poll(Drawing& d, int32_t i, const char* longtext, const char* shorttext)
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

}  // namespace

void eck2(Drawing& d)
{
    const Arcs arcs = takearcs(d);
    const Lines lines = takelines(d);
    // Passes: arc start/line start, arc end/line start, arc start/line end,
    // arc end/line end; arcs and lines each in index order.
    for (int pass = 1; pass <= 4; ++pass) {
        const bool arcstart = pass % 2 == 1;
        const bool linestart = pass <= 2;
        for (int32_t i = 0; i < arcs.count; ++i) {
            if (!poll(d, i, "Scanne Bogen <> Linie........", "Scanne Bogen <> Linie....")) return;
            const Point p = arcend(arcs, i, arcstart);
            const int32_t c = arcs.contour[i];
            for (int32_t j = 0; j < lines.count; ++j) {
                if (lines.contour[j] != c || !neartouch(p, lineend(lines, j, linestart))) continue;
                const double dd = change(arcout(arcs, i, arcstart), linein(lines, j, linestart));
                if (dd > threshold && !keep(d, p, 180 - dd * todeg)) return;
            }
        }
    }
}

void eck3(Drawing& d)
{
    const Lines lines = takelines(d);
    // Passes: start i/start j, start i/end j, end i/start j, end i/end j;
    // i in index order, its partners j > i in index order.
    for (int pass = 1; pass <= 4; ++pass) {
        const bool istart = pass <= 2;
        const bool jstart = pass % 2 == 1;
        for (int32_t i = 0; i < lines.count; ++i) {
            if (!poll(d, i, "Scanne Linie <> Linie........", "Scanne Linie <> Linie....")) return;
            const Point p = lineend(lines, i, istart);
            const int32_t c = lines.contour[i];
            for (int32_t j = i + 1; j < lines.count; ++j) {
                if (lines.contour[j] != c || !boxtouch(p, lineend(lines, j, jstart))) continue;
                const double dd = change(lineout(lines, i, istart), linein(lines, j, jstart));
                if (dd > threshold && !keep(d, p, 180 - dd * todeg)) return;
            }
        }
    }
}

void eck1(Drawing& d)
{
    const Arcs arcs = takearcs(d);
    auto apart = [&arcs](int32_t i, int32_t j) {
        const double ri = arcs.r[i] + boxmargin, rj = arcs.r[j] + boxmargin;
        return arcs.cx[i] - ri > arcs.cx[j] + rj || arcs.cx[j] - rj > arcs.cx[i] + ri ||
               arcs.cy[i] - ri > arcs.cy[j] + rj || arcs.cy[j] - rj > arcs.cy[i] + ri;
    };
    // Passes as in eck3; for each arc and pass the first touching partner
    // in index order is the only one tested.
    for (int pass = 1; pass <= 4; ++pass) {
        const bool istart = pass <= 2;
        const bool jstart = pass % 2 == 1;
        for (int32_t i = 0; i < arcs.count; ++i) {
            if (!poll(d, i, "Scanne Bogen <> Bogen........", "Scanne Bogen <> Bogen....")) return;
            const Point p = arcend(arcs, i, istart);
            const int32_t c = arcs.contour[i];
            for (int32_t j = i + 1; j < arcs.count; ++j) {
                if (arcs.contour[j] != c || apart(i, j) || !neartouch(p, arcend(arcs, j, jstart))) continue;
                const double dd = change(arcout(arcs, i, istart), arcin(arcs, j, jstart));
                const double angle = 180 - dd * todeg;
                if (dd > threshold && angle >= minarcangle && !keep(d, p, angle)) return;
                break;
            }
        }
    }
}

void scancorners(Drawing& d)
{
    eck2(d);
    if (d.cancelflag != 1) eck3(d);
    if (d.cancelflag != 1) eck1(d);
}

}  // namespace trellane

// The acceptance tests of the pair searches: does this element repeat that
// one, continue it, cut it, touch it. Each is written once here; the fast
// routines, which find their candidates through the grid index, and the
// plain scans of every element that the tests keep as references both call
// them, so the two can differ only in which pairs they look at.
#pragma once

#include "geolib/geokern.h"
#include "store/store.h"

#include <cmath>

namespace trellane::pairtest {

// --- duplicate deletion ----------------------------------------------------------

struct Line {
    double x1, y1, x2, y2;
    void reverse()
    {
        swapdouble(x1, x2);
        swapdouble(y1, y2);
    }
};

inline bool near3(double a, double b)
{
    return std::fabs(a - b) < 0.001;
}

enum class Repeat { no, same, reversed };

// Does line b repeat line a within 0.001, in a's direction or reversed? The
// box of a grown by 0.05 rejects most pairs first. Ends with a NaN repeat
// nothing; a repeat has an end within 0.001 of a's start.
inline Repeat linerepeats(const Line& a, const Line& b)
{
    const double bx1 = std::fmin(a.x1, a.x2) - 0.05, bx2 = std::fmax(a.x1, a.x2) + 0.05;
    const double by1 = std::fmin(a.y1, a.y2) - 0.05, by2 = std::fmax(a.y1, a.y2) + 0.05;
    if ((b.x1 < bx1 && b.x2 < bx1) || (b.x1 > bx2 && b.x2 > bx2) || (b.y1 < by1 && b.y2 < by1) ||
        (b.y1 > by2 && b.y2 > by2)) {
        return Repeat::no;
    }
    if (near3(a.x1, b.x1) && near3(a.y1, b.y1) && near3(a.x2, b.x2) && near3(a.y2, b.y2)) return Repeat::same;
    if (near3(a.x1, b.x2) && near3(a.y1, b.y2) && near3(a.x2, b.x1) && near3(a.y2, b.y1)) return Repeat::reversed;
    return Repeat::no;
}

// An arc as the duplicate test reads it: the store's values (angles in
// degrees) and its end points from the arc end table.
struct Arc {
    double cx, cy, r, a1, a2;
    double sx, sy, ex, ey;
};

// Degrees to radians as the arc end table of the duplicate test takes it.
constexpr double endtabledeg = 0.01745329251994;

inline Arc arcof(const Drawing& d, int32_t k)
{
    Arc a{d.arccx[k], d.arccy[k], d.arcr[k], d.arca1[k], d.arca2[k], 0, 0, 0, 0};
    a.sx = a.cx + a.r * std::cos(a.a1 * endtabledeg);
    a.sy = a.cy + a.r * std::sin(a.a1 * endtabledeg);
    a.ex = a.cx + a.r * std::cos(a.a2 * endtabledeg);
    a.ey = a.cy + a.r * std::sin(a.a2 * endtabledeg);
    return a;
}

// Does arc b repeat arc a? Their ends agree within 0.001 in their own
// direction, and 21 points along a lie within 0.001 of b's circle. A repeat
// has its start within 0.001 of a's start.
inline bool arcrepeats(const Arc& a, const Arc& b)
{
    if (!(near3(a.sx, b.sx) && near3(a.sy, b.sy) && near3(a.ex, b.ex) && near3(a.ey, b.ey))) return false;
    const double a1 = a.a1 * 0.0174532925199433;
    const double a2 = a.a2 * 0.0174532925199433;
    const double sweep = a1 < a2 ? a2 - a1 : (a1 > a2 ? 6.28318530717959 - a1 + a2 : 6.28318530717959);
    for (int k = 0; k <= 20; ++k) {
        const double t = a1 + k * sweep / 20;
        const double px = a.cx + a.r * std::cos(t);
        const double py = a.cy + a.r * std::sin(t);
        double u = 0;
        winkelx(b.cx, b.cy, px, py, u);
        if (!(std::fabs(px - (b.cx + b.r * std::cos(u))) <= 0.001 &&
              std::fabs(py - (b.cy + b.r * std::sin(u))) <= 0.001)) {
            return false;
        }
    }
    return true;
}

// --- merging ------------------------------------------------------------------------

inline bool touch(double ax, double ay, double bx, double by)
{
    return std::fabs(ax - bx) < 0.001 && std::fabs(ay - by) < 0.001;
}

enum class Join { apart, touching, merge };

// Does line b continue line a, the line being merged? a's box grown by 0.05
// rejects most pairs; then the copies are turned so that a ends where b
// starts (a stays turned for the partners that follow), and they merge when
// they run on within 0.002 rad (0.08 rad when one of them is shorter than
// 0.1). la is a's squared length. Only a b with an end within 0.001 of an
// end of a can touch.
inline Join collinear(Line& a, double la, Line& b)
{
    const double bx1 = std::fmin(a.x1, a.x2) - 0.05, bx2 = std::fmax(a.x1, a.x2) + 0.05;
    const double by1 = std::fmin(a.y1, a.y2) - 0.05, by2 = std::fmax(a.y1, a.y2) + 0.05;
    if ((b.x1 > bx2 && b.x2 > bx2) || (b.x1 < bx1 && b.x2 < bx1) || (b.y1 > by2 && b.y2 > by2) ||
        (b.y1 < by1 && b.y2 < by1)) {
        return Join::apart;
    }
    if (touch(a.x1, a.y1, b.x1, b.y1)) {
        a.reverse();
    } else if (touch(a.x2, a.y2, b.x1, b.y1)) {
    } else if (touch(a.x1, a.y1, b.x2, b.y2)) {
        a.reverse();
        b.reverse();
    } else if (touch(a.x2, a.y2, b.x2, b.y2)) {
        b.reverse();
    } else {
        return Join::apart;
    }
    double wa = 0, wb = 0, dd = 0;
    winkelx(a.x1, a.y1, a.x2, a.y2, wa);
    winkelx(b.x1, b.y1, b.x2, b.y2, wb);
    anglediff(wa, wb, dd);
    const double lb = (b.x2 - b.x1) * (b.x2 - b.x1) + (b.y2 - b.y1) * (b.y2 - b.y1);
    if ((la < 0.01 || lb < 0.01) && dd < 0.08) dd = 0;
    return dd <= 0.002 ? Join::merge : Join::touching;
}

// An arc of the merge: centre, radius and angles in degrees.
struct Circle {
    double cx, cy, r, a1, a2;
};

// Sweep in degrees of the counter-clockwise arc a1 -> a2; equal angles are a
// full turn.
inline double sweepdeg(double a1, double a2)
{
    if (a1 < a2) return a2 - a1;
    if (a1 > a2) return 360.0 - a1 + a2;
    return 360.0;
}

// Does arc b continue arc a: the same circle within 0.001, and b starts
// within 0.01 degree of where a ends (or a ends at 360 and b starts at 0)?
// Arcs whose centre or radius is not finite continue nothing; b's centre
// lies within 0.001 of a's.
inline bool arccontinues(const Circle& a, const Circle& b)
{
    if (!(std::fabs(a.r - b.r) < 0.001 && std::fabs(a.cx - b.cx) < 0.001 && std::fabs(a.cy - b.cy) < 0.001)) {
        return false;
    }
    return std::fabs(a.a2 - b.a1) < 0.01 || (std::fabs(360 - a.a2) < 0.001 && std::fabs(b.a1) < 0.001);
}

// a takes b's end (a full circle 0..360 when the two close it or would pass
// a full turn).
inline void mergearcs(Circle& a, const Circle& b)
{
    if (sweepdeg(a.a1, a.a2) + sweepdeg(b.a1, b.a2) >= 360.0) {
        // Taking B's end alone would drop most of a turn.
        a.a1 = 0;
        a.a2 = 360;
        return;
    }
    a.a2 = b.a2;
    const double s = a.a1 * 0.01745329251994;
    const double e = a.a2 * 0.01745329251994;
    if (std::fabs((a.cx + a.r * std::cos(s)) - (a.cx + a.r * std::cos(e))) < 0.001 &&
        std::fabs((a.cy + a.r * std::sin(s)) - (a.cy + a.r * std::sin(e))) < 0.001) {
        a.a1 = 0;
        a.a2 = 360;
    }
}

// --- the join step of the correction run ------------------------------------------------

// Strictly within b on both axes.
inline bool within(double ax, double ay, double bx, double by, double b)
{
    return std::fabs(ax - bx) < b && std::fabs(ay - by) < b;
}

// Within b on both axes, the bound itself included.
inline bool inbox(double ax, double ay, double bx, double by, double b)
{
    return std::fabs(ax - bx) <= b && std::fabs(ay - by) <= b;
}

// A line marked removed (all four coordinates exactly 0).
inline bool removed(const Line& l)
{
    return l.x1 == 0 && l.y1 == 0 && l.x2 == 0 && l.y2 == 0;
}

// Does line b repeat line a within 0.0001, in either direction? a's box grown
// by 0.05 first; a removed b repeats nothing. A repeat has an end within
// 0.0001 of a's start.
inline bool repeatsline(const Line& a, const Line& b)
{
    const double bx1 = std::fmin(a.x1, a.x2) - 0.05, bx2 = std::fmax(a.x1, a.x2) + 0.05;
    const double by1 = std::fmin(a.y1, a.y2) - 0.05, by2 = std::fmax(a.y1, a.y2) + 0.05;
    if ((b.x1 < bx1 && b.x2 < bx1) || (b.x1 > bx2 && b.x2 > bx2)) return false;
    if (removed(b)) return false;
    if ((b.y1 < by1 && b.y2 < by1) || (b.y1 > by2 && b.y2 > by2)) return false;
    return (within(b.x1, b.y1, a.x1, a.y1, 0.0001) && within(b.x2, b.y2, a.x2, a.y2, 0.0001)) ||
           (within(b.x1, b.y1, a.x2, a.y2, 0.0001) && within(b.x2, b.y2, a.x1, a.y1, 0.0001));
}

// How line b may follow line g in a chain (0: it does not): 1 b starts where
// g ends, 2 b ends there (b is turned), 3 b starts where g starts (g is
// turned), 4 b ends where g starts (both are turned); tested in this order,
// within 0.0001 with the bound. A follower has an end within 0.0001 of one
// of g's ends.
inline int follows(const Line& g, const Line& b)
{
    if (inbox(b.x1, b.y1, g.x2, g.y2, 0.0001)) return 1;
    if (inbox(b.x2, b.y2, g.x2, g.y2, 0.0001)) return 2;
    if (inbox(b.x1, b.y1, g.x1, g.y1, 0.0001)) return 3;
    if (inbox(b.x2, b.y2, g.x1, g.y1, 0.0001)) return 4;
    return 0;
}

inline double sqlength(const Line& l)
{
    const double dx = l.x2 - l.x1;
    const double dy = l.y2 - l.y1;
    return dx * dx + dy * dy;
}

// Joining h with n (its neighbour in the chain) keeps all of both only when
// they do not run against each other and the merged line is at least as
// long as each of them; otherwise the merge would drop the part that runs
// back.
inline bool keepsall(const Line& h, const Line& n, double lh2, double ln2)
{
    const double dot = (h.x2 - h.x1) * (n.x2 - n.x1) + (h.y2 - h.y1) * (n.y2 - n.y1);
    const double mx = n.x2 - h.x1;
    const double my = n.y2 - h.y1;
    const double m2 = mx * mx + my * my;
    return dot >= 0 && m2 >= lh2 && m2 >= ln2;
}

enum class Neighbours { apart, join, closegap };

// What the join pass does with line h and its neighbour n, pass 1 (gap
// tolerance 0.0001) or 2 (0.1); limit2 is the squared short-line bound.
inline Neighbours neighbours(const Line& h, const Line& n, int pass, double limit2)
{
    const double tol = pass == 1 ? 0.0001 : 0.1;
    const double bx = h.x2, by = h.y2;
    const double cx = n.x1, cy = n.y1;
    if (!within(bx, by, cx, cy, tol)) return Neighbours::apart;
    const double lh2 = sqlength(h);
    const double ln2 = sqlength(n);
    const double gap = std::sqrt((bx - cx) * (bx - cx) + (by - cy) * (by - cy));
    const bool hshort = lh2 < limit2;
    const bool nshort = ln2 < limit2;
    if (pass == 1) return hshort && nshort && keepsall(h, n, lh2, ln2) ? Neighbours::join : Neighbours::apart;
    if (hshort || nshort) return keepsall(h, n, lh2, ln2) ? Neighbours::join : Neighbours::apart;
    if (0.001 < gap && gap < 0.1) {
        // Two long lines across a real gap merge only when they run on in
        // one direction; at a corner the gap is closed instead.
        double wh = 0, wn = 0, dd = 0;
        winkelx(h.x1, h.y1, bx, by, wh);
        winkelx(cx, cy, n.x2, n.y2, wn);
        anglediff(wh, wn, dd);
        return dd <= 0.002 ? Neighbours::join : Neighbours::closegap;
    }
    return Neighbours::apart;
}

// --- the corner scan ------------------------------------------------------------------------

struct Point {
    double x, y;
};

// Ends closer than this touch (strict).
constexpr double touchtol = 0.001;

// Line ends: a square box, strict.
inline bool boxtouch(Point p, Point q)
{
    return std::fabs(p.x - q.x) < touchtol && std::fabs(p.y - q.y) < touchtol;
}

// Arc ends: a distance below the tolerance; the box test only saves the root.
inline bool neartouch(Point p, Point q)
{
    const double dx = p.x - q.x, dy = p.y - q.y;
    return std::fabs(dx) < touchtol && std::fabs(dy) < touchtol && std::sqrt(dx * dx + dy * dy) < touchtol;
}

// The direction change between arriving along a and leaving along b, in
// 0..pi; 0 is straight on.
inline double change(double a, double b)
{
    if (a > b) swapdouble(a, b);
    double dd = b - a;
    if (dd > 3.14159265358979) dd = 6.28318530717959 - dd;
    return dd;
}

// The arc/arc scan's pre-test: the squares around the two whole circles,
// widened by 0.1, lie apart.
inline bool circlesapart(double cxi, double cyi, double ri, double cxj, double cyj, double rj)
{
    ri += 0.1;
    rj += 0.1;
    return cxi - ri > cxj + rj || cxj - rj > cxi + ri || cyi - ri > cyj + rj || cyj - rj > cyi + ri;
}

// --- junction analysis -------------------------------------------------------------------------

// Degrees to radians as the analysis takes it.
constexpr double splitdeg = 0.01745329251994;

// Does P cut the line (x1, y1)-(x2, y2), other than the splitter? P must lie
// on it at least 0.001 from both ends; the box test comes first in the
// scan. q is P's distance along the line.
inline bool cutsline(double px, double py, double x1, double y1, double x2, double y2)
{
    if ((std::fabs(px - x1) < 0.0001 && std::fabs(py - y1) < 0.0001) ||
        (std::fabs(px - x2) < 0.0001 && std::fabs(py - y2) < 0.0001)) {
        return false;
    }
    const double l2 = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
    const double d1 = (px - x1) * (px - x1) + (py - y1) * (py - y1);
    const double d2 = (px - x2) * (px - x2) + (py - y2) * (py - y2);
    if (!(d1 <= l2 && d1 >= 0.000001 && d2 >= 0.000001)) return false;
    double a = 0;
    winkelx(x1, y1, x2, y2, a);
    const double along = std::sqrt(d1);
    const double qx = x1 + along * std::cos(a), qy = y1 + along * std::sin(a);
    return std::fabs(qx - px) < 0.001 && std::fabs(qy - py) < 0.001;
}

// Does P cut the arc (angles in radians as the analysis takes them, and in
// degrees as the store keeps them)? It lies within 0.001 of the circle,
// strictly inside the span and not within 0.001 of an end, and its angle is
// not an end's stored angle. t is P's angle seen from the centre.
inline bool cutsarc(double px, double py, double cx, double cy, double r, double a1, double a2,
                    double a1deg, double a2deg, double& t)
{
    const double sx = cx + r * std::cos(a1), sy = cy + r * std::sin(a1);
    const double ex = cx + r * std::cos(a2), ey = cy + r * std::sin(a2);
    if ((std::fabs(px - sx) < 0.001 && std::fabs(py - sy) < 0.001) ||
        (std::fabs(px - ex) < 0.001 && std::fabs(py - ey) < 0.001)) {
        return false;
    }
    if (!(std::fabs(std::sqrt((cx - px) * (cx - px) + (cy - py) * (cy - py)) - r) <= 0.001)) return false;
    winkelx(cx, cy, px, py, t);
    const bool inside = (a1 < a2 && a1 < t && t < a2) || (a1 > a2 && (t > a1 || t < a2));
    // A cut whose stored angle equals an end's would leave a piece of no
    // sweep (a full circle by the angle rule); on huge radii the degree and
    // radian factors disagree by more than the end test's 0.001, and the
    // same point would cut the new piece again and again.
    const double td = t * 57.2957795130823;
    return inside && td != a1deg && td != a2deg;
}

// --- tiny arcs ---------------------------------------------------------------------------------

// Does the arc (angles in degrees) become a line from its start to its end?
// When its length is at most 0.1, or its chord below 0.105 and its length
// below 0.15. (sx, sy) and (ex, ey) are its ends.
inline bool becomesline(double cx, double cy, double r, double a1deg, double a2deg, double& sx, double& sy,
                        double& ex, double& ey)
{
    const double a1 = a1deg * 0.0174532925199433;
    const double a2 = a2deg * 0.0174532925199433;
    sx = cx + r * std::cos(a1);
    sy = cy + r * std::sin(a1);
    ex = cx + r * std::cos(a2);
    ey = cy + r * std::sin(a2);
    const double chord = std::sqrt((sx - ex) * (sx - ex) + (sy - ey) * (sy - ey));
    double len = 0;
    arclength(r, a1, a2, len);
    return len <= 0.1 || (chord < 0.105 && len < 0.15);
}

// --- open ends and junction points -----------------------------------------------------------

// The square box around an end; both bounds belong to it. An end that lies
// in it lies within 0.001 of the box's centre.
struct EndBox {
    double xlo, xhi, ylo, yhi;
    EndBox(double x, double y, double h) : xlo(x - h), xhi(x + h), ylo(y - h), yhi(y + h) {}
    bool holds(double u, double v) const { return xlo <= u && u <= xhi && ylo <= v && v <= yhi; }
};

// An arc whose other end lies within 0.001 of this one closes on itself.
inline bool closes(double ox, double oy, double x, double y)
{
    return std::fabs(ox - x) < 0.001 && std::fabs(oy - y) < 0.001;
}

// Does the point lie in the square of half width h around the junction
// point J, its bounds included or not?
inline bool nearpoint(double x, double y, double jx, double jy, double h, bool inclusive)
{
    if (inclusive) return jx - h <= x && x <= jx + h && jy - h <= y && y <= jy + h;
    return std::fabs(x - jx) < h && std::fabs(y - jy) < h;
}

}  // namespace trellane::pairtest

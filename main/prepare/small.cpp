// Elements below the minimum length (marking and bulk deletion) and the
// merging of collinear lines and of arcs that continue each other.
#include "cleanup.h"

#include "geolib/geokern.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace trellane {

namespace {

constexpr double torad = 0.0174532925199433;
constexpr double twopi = 6.28318530717959;

// Sweep in radians of the counter-clockwise arc a1 -> a2 (degrees); equal
// angles are a full turn.
double sweeprad(double a1deg, double a2deg)
{
    // Converting before the comparison keeps the order of the angles, so the wrap case works as in
    // degrees: 350 to 10 gives twopi - 6.109 + 0.175, about 0.349 rad or 20 degrees.
    const double a1 = a1deg * torad;
    const double a2 = a2deg * torad;
    if (a1 < a2) return a2 - a1;
    if (a1 > a2) return twopi - a1 + a2;
    return twopi;
}

// The same in degrees, for the merge of arcs.
double sweepdeg(double a1, double a2)
{
    if (a1 < a2) return a2 - a1;
    if (a1 > a2) return 360.0 - a1 + a2;
    return 360.0;
}

// A line held by value; reversing it swaps the ends of this copy and leaves the drawing alone.
struct Seg {
    double x1, y1, x2, y2;
    void reverse()
    {
        swapdouble(x1, x2);
        swapdouble(y1, y2);
    }
};

Seg lineof(Drawing& d, int32_t i)
{
    return {d.linex1[i], d.liney1[i], d.linex2[i], d.liney2[i]};
}

// Both axes are tested on their own, so points up to about 0.0014 apart on a diagonal still meet.
// An undefined coordinate meets nothing.
bool touch(double ax, double ay, double bx, double by)
{
    return std::fabs(ax - bx) < 0.001 && std::fabs(ay - by) < 0.001;
}

}  // namespace

// Appends a marker at the middle of each short element, starting at the current ptcount; points
// already in the list stay.
void marksmall(Drawing& d)
{
    const int32_t n = d.linecount + d.arccount;
    // Visited in the element order, so the points follow the drawing's order.
    for (int32_t k = 0; k <= n - 1; ++k) {
        const int32_t e = d.elemorder[k];
        double px = 0, py = 0;
        // Entries below arcref are line indices; the others are arcref plus the arc index.
        if (e < arcref) {
            const double x1 = d.linex1[e], y1 = d.liney1[e];
            const double x2 = d.linex2[e], y2 = d.liney2[e];
            const double len = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
            // The small addend puts the limit just under 0.1, so a line of nominal length 0.1 is
            // not marked through rounding. The negated form also skips an undefined length.
            if (!(len + 0.00001 < 0.1)) continue;
            double w = 0;
            winkelx(x1, y1, x2, y2, w);
            px = x1 + len / 2 * std::cos(w);
            py = y1 + len / 2 * std::sin(w);
        } else {
            const int32_t a = e - arcref;
            const double r = d.arcr[a];
            const double sweep = sweeprad(d.arca1[a], d.arca2[a]);
            if (!(r * sweep + 0.00001 < 0.1)) continue;
            // Half the sweep is added to the start instead of averaging the angles, which would
            // fail across zero: 350 to 10 gives 360, not 180.
            const double t = d.arca1[a] * torad + sweep / 2;
            px = d.arccx[a] + r * std::cos(t);
            py = d.arccy[a] + r * std::sin(t);
        }
        d.ptx[d.ptcount] = px;
        d.pty[d.ptcount] = py;
        d.ptelem[d.ptcount] = e;
        // The slot was filled before this test; at the limit the count stays put, so that last
        // point is not counted.
        if (d.ptcount >= maxpoints) {
            return;
        }
        d.ptcount += 1;
    }
}

// Survivors are collected first and written back to the front in their old order, so their indices
// may change. A cancel during the line scan leaves the lines as they were; one during the arc scan
// comes after the lines were already compacted.
void delsmall(Drawing& d)
{
    std::vector<double> kx1, ky1, kx2, ky2;
    for (int32_t i = 0; i <= d.linecount - 1; ++i) {
        if (i % 1000 == 0) {
            d.ui->doevents();
            if (d.cancelflag == 1) return;
        }
        const double x1 = d.linex1[i], y1 = d.liney1[i];
        const double x2 = d.linex2[i], y2 = d.liney2[i];
        // Squared lengths are compared, 0.01 being 0.1 squared: a line spanning 0.06 by 0.07 gives
        // 0.0085 and is dropped.
        if ((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) >= 0.01) {
            kx1.push_back(x1);
            ky1.push_back(y1);
            kx2.push_back(x2);
            ky2.push_back(y2);
        }
    }
    const auto nl = static_cast<int32_t>(kx1.size());
    for (int32_t i = 0; i < nl; ++i) {
        d.linex1[i] = kx1[i];
        d.liney1[i] = ky1[i];
        d.linex2[i] = kx2[i];
        d.liney2[i] = ky2[i];
    }
    d.linecount = nl;

    std::vector<double> cx, cy, r, a1, a2;
    for (int32_t i = 0; i <= d.arccount - 1; ++i) {
        if (i % 1000 == 0) {
            d.ui->doevents();
            if (d.cancelflag == 1) return;
        }
        // Arc length is radius times sweep. A full circle of radius 0.01 measures about 0.063 and
        // goes; one of radius 0.02 measures about 0.126 and stays.
        if (d.arcr[i] * sweeprad(d.arca1[i], d.arca2[i]) > 0.1) {
            cx.push_back(d.arccx[i]);
            cy.push_back(d.arccy[i]);
            r.push_back(d.arcr[i]);
            a1.push_back(d.arca1[i]);
            a2.push_back(d.arca2[i]);
        }
    }
    const auto na = static_cast<int32_t>(cx.size());
    for (int32_t i = 0; i < na; ++i) {
        d.arccx[i] = cx[i];
        d.arccy[i] = cy[i];
        d.arcr[i] = r[i];
        d.arca1[i] = a1[i];
        d.arca2[i] = a2[i];
    }
    d.arccount = na;
}

// Each merge extends line i, removes line j and restarts the scan, until a pass finds no pair. A
// cancel keeps the merges made so far.
void joincollinear(Drawing& d)
{
    // A plain copy of the lines for the pair scan, kept equal to the store
    // across merges (reading the store's slots checks every index).
    std::vector<Seg> copy;
    for (int32_t k = 0; k < d.linecount; ++k) copy.push_back(lineof(d, k));
    int32_t start = 0;
    bool merged = true;
    while (merged) {
        merged = false;
        for (int32_t i = start; i <= d.linecount - 2 && !merged; ++i) {
            if (i % 100 == 0) {
                d.ui->doevents();
                if (d.cancelflag == 1) return;
            }
            Seg a{};
            double la = 0, bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
            try {
                a = copy.at(static_cast<std::size_t>(i));
                la = (a.x2 - a.x1) * (a.x2 - a.x1) + (a.y2 - a.y1) * (a.y2 - a.y1);
                // The margin of 0.05 is far wider than the 0.001 of touch, so the box test below
                // cannot discard a line that shares an end with this one.
                bx1 = std::fmin(a.x1, a.x2) - 0.05;
                bx2 = std::fmax(a.x1, a.x2) + 0.05;
                by1 = std::fmin(a.y1, a.y2) - 0.05;
                by2 = std::fmax(a.y1, a.y2) + 0.05;
            } catch (const std::exception&) {
                continue;  // errors are ignored: skip this line
            }
            // The lowest later index that continues line i wins.
            for (int32_t j = i + 1; j <= d.linecount - 1; ++j) {
                try {
                    Seg b = copy.at(static_cast<std::size_t>(j));
                    if ((b.x1 > bx2 && b.x2 > bx2) || (b.x1 < bx1 && b.x2 < bx1) ||
                        (b.y1 > by2 && b.y2 > by2) || (b.y1 < by1 && b.y2 < by1)) {
                        continue;
                    }
                    // A keeps its orientation for the following j.
                    if (touch(a.x1, a.y1, b.x1, b.y1)) {
                        // The four cases turn the lines so that A's second end meets B's first.
                        // With A (0,0)-(5,0) and B (0,0)-(-3,0), A becomes (5,0)-(0,0) and the
                        // merged line runs (5,0)-(-3,0). The box and la do not depend on A's
                        // direction, so they stay valid.
                        a.reverse();
                    } else if (touch(a.x2, a.y2, b.x1, b.y1)) {
                    } else if (touch(a.x1, a.y1, b.x2, b.y2)) {
                        a.reverse();
                        b.reverse();
                    } else if (touch(a.x2, a.y2, b.x2, b.y2)) {
                        b.reverse();
                    } else {
                        continue;
                    }
                    double wa = 0, wb = 0, dd = 0;
                    // Laid head to tail, a true continuation has the same direction in both lines,
                    // while a line folding back over the other differs by half a turn and is not
                    // merged.
                    winkelx(a.x1, a.y1, a.x2, a.y2, wa);
                    winkelx(b.x1, b.y1, b.x2, b.y2, wb);
                    anglediff(wa, wb, dd);
                    const double lb = (b.x2 - b.x1) * (b.x2 - b.x1) + (b.y2 - b.y1) * (b.y2 - b.y1);
                    // The direction of a line shorter than 0.1 is unreliable: an end shifted by
                    // 0.001 turns a line of 0.05 by 0.02 rad. Such pairs may therefore differ by
                    // up to 0.08 rad instead of 0.002.
                    if ((la < 0.01 || lb < 0.01) && dd < 0.08) {
                        dd = 0;
                    }
                    if (dd <= 0.002) {
                        d.linex1[i] = a.x1;
                        d.liney1[i] = a.y1;
                        d.linex2[i] = b.x2;
                        d.liney2[i] = b.y2;
                        deleteline(d, j);
                        // The copy must change exactly as the store does. Erasing j moves the
                        // later entries down by one, so this relies on deleteline closing the gap
                        // in the same order.
                        copy[static_cast<std::size_t>(i)] = {a.x1, a.y1, b.x2, b.y2};
                        copy.erase(copy.begin() + j);
                        // The longer line i may now continue another line, including one already
                        // passed over, so the next pass begins at i again.
                        start = i;
                        merged = true;
                        break;
                    }
                } catch (const std::exception&) {
                    // errors are ignored: skip this pair
                }
            }
        }
    }
}

// After each merge the scan restarts at arc 0, so a chain of arcs is gathered piece by piece into
// one.
void joinarcs(Drawing& d)
{
    bool merged = true;
    while (merged) {
        merged = false;
        for (int32_t i = 0; i <= d.arccount - 2 && !merged; ++i) {
            if (i % 100 == 0) {
                d.ui->doevents();
                if (d.cancelflag == 1) return;
            }
            const double cxa = d.arccx[i], cya = d.arccy[i], ra = d.arcr[i];
            const double a1a = d.arca1[i], a2a = d.arca2[i];
            // The first later arc that continues arc i is merged into it.
            for (int32_t j = i + 1; j <= d.arccount - 1; ++j) {
                if (!(std::fabs(ra - d.arcr[j]) < 0.001 && std::fabs(cxa - d.arccx[j]) < 0.001 &&
                      std::fabs(cya - d.arccy[j]) < 0.001)) {
                    continue;
                }
                const double a1b = d.arca1[j];
                // The second test joins an arc ending at 360 to one starting at 0, the same
                // direction written as two numbers.
                const bool goeson = std::fabs(a2a - a1b) < 0.01 ||
                                    (std::fabs(360 - a2a) < 0.001 && std::fabs(a1b) < 0.001);
                if (!goeson) continue;
                // For example 0 to 270 followed by 270 to 90 sweeps 270 + 180 = 450, so the result
                // is a full circle rather than 0 to 90.
                if (sweepdeg(a1a, a2a) + sweepdeg(a1b, d.arca2[j]) >= 360.0) {
                    // Taking B's end alone would drop most of a turn.
                    d.arca1[i] = 0;
                    d.arca2[i] = 360;
                } else {
                    d.arca2[i] = d.arca2[j];
                    const double s = d.arca1[i] * 0.01745329251994;
                    const double e = d.arca2[i] * 0.01745329251994;
                    // A sum just under a full turn can still close: 0 to 180 and 180 to 359.99 at
                    // radius 1 leave a gap of about 0.00017, so the arc is stored as 0 to 360.
                    if (std::fabs((cxa + ra * std::cos(s)) - (cxa + ra * std::cos(e))) < 0.001 &&
                        std::fabs((cya + ra * std::sin(s)) - (cya + ra * std::sin(e))) < 0.001) {
                        d.arca1[i] = 0;
                        d.arca2[i] = 360;
                    }
                }
                // Arc j is removed only after its end angle has been taken over; since j is
                // greater than i, the merged arc lies before the removed one.
                deletearc(d, j);
                merged = true;
                break;
            }
        }
    }
}

}  // namespace trellane

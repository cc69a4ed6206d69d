// Elements below the minimum length (marking and bulk deletion) and the
// merging of collinear lines and of arcs that continue each other.
#include "cleanup.h"

#include "deletions.h"
#include "pairtests.h"

#include "geolib/geokern.h"
#include "geolib/spatialindex.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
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

pairtest::Line lineof(Drawing& d, int32_t i)
{
    return {d.linex1[i], d.liney1[i], d.linex2[i], d.liney2[i]};
}

// Ends that touch lie within this of each other; so do the centres of arcs
// of one circle.
constexpr double touchtol = 0.001;
constexpr double circletol = 0.001;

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

// The candidates of the merges are the later lines with an end near an end
// of line i (only those can touch it), taken in index order with the same
// test, so line i turns and merges as in the scan of every later line. The
// deletions reach the store together at the end, as single deletions would
// leave it; the merged lines are written in place before.
void joincollinear(Drawing& d)
{
    using pairtest::Line;
    const int32_t count0 = d.linecount;
    std::vector<Line> lines(static_cast<std::size_t>(count0));
    SpatialIndex ix;
    ix.reserve(2 * lines.size());
    for (int32_t k = 0; k < count0; ++k) {
        const Line l = lineof(d, k);
        lines[static_cast<std::size_t>(k)] = l;
        addpoint(ix, k, l.x1, l.y1);
        addpoint(ix, k, l.x2, l.y2);
    }
    ix.build(2 * SpatialIndex::reach(0, touchtol));
    Ranks ranks(count0);
    std::vector<char> changed(lines.size(), 0);
    std::vector<int32_t> gone, found;
    int32_t count = count0;
    // i: the line as numbered at the start, at the position pos now. After
    // a merge the merged line is compared again with every later line.
    for (int32_t i = 0, pos = 0; i < count0;) {
        if (!ranks.alive(i)) {
            ++i;
            continue;
        }
        if (pos > count - 2) break;
        if (pos % 100 == 0) {
            d.ui->doevents();
            if (d.cancelflag == 1) break;
        }
        Line a = lines[static_cast<std::size_t>(i)];
        const double la = (a.x2 - a.x1) * (a.x2 - a.x1) + (a.y2 - a.y1) * (a.y2 - a.y1);
        found.clear();
        ix.near(a.x1, a.y1, touchtol, [&](int32_t k) { found.push_back(k); });
        ix.near(a.x2, a.y2, touchtol, [&](int32_t k) { found.push_back(k); });
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        bool merged = false;
        for (const int32_t j : found) {
            if (j <= i || !ranks.alive(j)) continue;
            Line b = lines[static_cast<std::size_t>(j)];
            // A keeps its orientation for the following j.
            if (pairtest::collinear(a, la, b) != pairtest::Join::merge) continue;
            lines[static_cast<std::size_t>(i)] = {a.x1, a.y1, b.x2, b.y2};
            changed[static_cast<std::size_t>(i)] = 1;
            addpoint(ix, i, b.x2, b.y2);
            ranks.remove(j);
            gone.push_back(j);
            count -= 1;
            merged = true;
            break;
        }
        if (!merged) {
            ++i;
            ++pos;
        }
    }
    for (int32_t k = 0; k < count0; ++k) {
        if (!changed[static_cast<std::size_t>(k)] || !ranks.alive(k)) continue;
        const Line& l = lines[static_cast<std::size_t>(k)];
        d.linex1[k] = l.x1;
        d.liney1[k] = l.y1;
        d.linex2[k] = l.x2;
        d.liney2[k] = l.y2;
    }
    deletelines(d, gone);
}

// The plain scan starts again at the first arc after every merge and merges
// the first arc, in index order, that some later arc continues. Here the
// arcs that cannot be that arc are known: an arc found without a partner
// keeps none, since a merge only deletes an arc, gives the merged arc a new
// end and, when it closes the circle, a new start 0. So only the merged arc
// itself and, after a new start, the earlier arcs of its circle need another
// look; the search picks the lowest of those and of the arcs not looked at
// yet. Each new scan lets the events of the stretch up to that arc run, as
// the scan from the first arc does. The candidates are the later arcs with
// a centre near the arc's centre.
void joinarcs(Drawing& d)
{
    using pairtest::Circle;
    const int32_t count0 = d.arccount;
    std::vector<Circle> arcs(static_cast<std::size_t>(count0));
    SpatialIndex ix;
    ix.reserve(arcs.size());
    for (int32_t k = 0; k < count0; ++k) {
        const Circle c{d.arccx[k], d.arccy[k], d.arcr[k], d.arca1[k], d.arca2[k]};
        arcs[static_cast<std::size_t>(k)] = c;
        // Only arcs with a finite centre and radius continue each other.
        if (std::isfinite(c.cx) && std::isfinite(c.cy) && std::isfinite(c.r)) ix.add(k, c.cx, c.cy);
    }
    ix.build(2 * SpatialIndex::reach(0, circletol));
    Ranks ranks(count0);
    std::vector<char> open(arcs.size(), 1), changed(arcs.size(), 0);  // open: may have a partner
    std::priority_queue<int32_t, std::vector<int32_t>, std::greater<>> again;  // open arcs behind the cursor
    int32_t cursor = 0;  // every arc from here on is open or deleted
    std::vector<int32_t> gone, found, near;
    int32_t count = count0;
    // The candidates of the arc looked at last stay at hand: after a merge
    // it is looked at again, with the same centre.
    int32_t nearof = -1;
    auto partner = [&](int32_t i) {
        const Circle& a = arcs[static_cast<std::size_t>(i)];
        if (!(std::isfinite(a.cx) && std::isfinite(a.cy) && std::isfinite(a.r))) return -1;
        if (nearof != i) {
            ix.nearcandidates(a.cx, a.cy, circletol, near);
            nearof = i;
        }
        for (const int32_t j : near) {
            if (j > i && ranks.alive(j) && pairtest::arccontinues(a, arcs[static_cast<std::size_t>(j)])) return j;
        }
        return -1;
    };
    for (;;) {
        // The arc the scan merges, if any, and its position.
        int32_t i = -1, j = -1, pos = 0;
        for (;;) {
            while (!again.empty() && (!ranks.alive(again.top()) || !open[static_cast<std::size_t>(again.top())])) {
                again.pop();
            }
            while (cursor < count0 && !ranks.alive(cursor)) ++cursor;
            int32_t next = -1;
            if (!again.empty() && (cursor >= count0 || again.top() < cursor)) {
                next = again.top();
                again.pop();
            } else if (cursor < count0) {
                next = cursor++;
            } else {
                break;
            }
            pos = ranks.position(next);
            if (pos > count - 2) break;  // the scan ends before it
            j = partner(next);
            if (j >= 0) {
                i = next;
                break;
            }
            open[static_cast<std::size_t>(next)] = 0;
        }
        // The events of the scan from the first arc up to there, each
        // followed by the cancel test.
        const int32_t last = i >= 0 ? pos : count - 2;
        if (last >= 0) d.ui->repeatevents(last / 100 + 1, d.cancelflag);
        if (d.cancelflag == 1 || i < 0) break;
        Circle& a = arcs[static_cast<std::size_t>(i)];
        const double before = a.a1;
        pairtest::mergearcs(a, arcs[static_cast<std::size_t>(j)]);
        changed[static_cast<std::size_t>(i)] = 1;
        ranks.remove(j);
        gone.push_back(j);
        count -= 1;
        again.push(i);
        if (!(a.a1 == before)) {
            // A new start: an earlier arc of the circle may now end where
            // this one starts.
            ix.nearcandidates(a.cx, a.cy, circletol, found);
            for (const int32_t k : found) {
                if (k < i && ranks.alive(k) && !open[static_cast<std::size_t>(k)]) {
                    open[static_cast<std::size_t>(k)] = 1;
                    again.push(k);
                }
            }
        }
    }
    for (int32_t k = 0; k < count0; ++k) {
        if (!changed[static_cast<std::size_t>(k)] || !ranks.alive(k)) continue;
        d.arca1[k] = arcs[static_cast<std::size_t>(k)].a1;
        d.arca2[k] = arcs[static_cast<std::size_t>(k)].a2;
    }
    deletearcs(d, gone);
}

}  // namespace trellane

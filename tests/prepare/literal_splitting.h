// The junction analysis as first written (a scan of every element for every
// end point), kept as the reference that the faster search must match.
#pragma once

#include "prepare/junctions.h"
#include "prepare/pairtests.h"

#include "geolib/geokern.h"

#include <cmath>
#include <vector>

namespace trellane::literal {

namespace {

constexpr double todeg = 57.2957795130823;
// Degrees to radians as the analysis takes it.
constexpr double torad = pairtest::splitdeg;

// Progress at a multiple of 100 of the passes. False when the run is to stop.
bool progress(Drawing& d, int32_t counter)
{
    if (d.progressform == formcorrect) {
        d.ui->doevents();
        if (d.cancelflag == 1) return false;
    } else if (d.progressform == formconvert || d.progressform == formsmooth) {
        d.ui->settext(d.progressform, "Label5", numtext(counter));
        d.ui->doevents();
    }
    return true;
}

// Copies of the coordinates that the box tests read, kept in step with the
// store by every split, so that the scans run over plain arrays. The store
// stays the truth; the copies only hold the same numbers.
struct SplitCache {
    std::vector<double> x1, y1, x2, y2;  // lines
    std::vector<double> cx, cy, r;       // arcs: the circle's box
};

void fillcache(const Drawing& d, SplitCache& c)
{
    const auto n = static_cast<std::size_t>(d.linecount);
    c.x1.resize(n);
    c.y1.resize(n);
    c.x2.resize(n);
    c.y2.resize(n);
    for (int32_t i = 0; i < d.linecount; ++i) {
        c.x1[i] = d.linex1[i];
        c.y1[i] = d.liney1[i];
        c.x2[i] = d.linex2[i];
        c.y2[i] = d.liney2[i];
    }
    const auto m = static_cast<std::size_t>(d.arccount);
    c.cx.resize(m);
    c.cy.resize(m);
    c.r.resize(m);
    for (int32_t k = 0; k < d.arccount; ++k) {
        c.cx[k] = d.arccx[k];
        c.cy[k] = d.arccy[k];
        c.r[k] = d.arcr[k];
    }
}

void splitcore(Drawing& d, SplitCache& c, double px, double py, int32_t index, int16_t kind,
               int16_t& limitflag);

}  // namespace

inline void schnittanalyse(Drawing& d, int16_t& limitflag)
{
    limitflag = 0;
    const int16_t pf = d.progressform;
    if (pf == formconvert || pf == formsmooth) {
        d.ui->settext(pf, "Label3", "Schnittpunkt Analyse");
        d.ui->settext(pf, "Label4", "Element:");
        d.ui->settext(pf, "Label5", numtext(d.linecount));
        d.ui->doevents();
        if (d.cancelflag == 1) return;
    }
    SplitCache cache;
    fillcache(d, cache);
    // Lines appended by the splits are not visited as splitters.
    const int32_t n = d.linecount;
    for (int32_t i = 0; i < n; ++i) {
        if (i % 100 == 0 && !progress(d, i)) return;
        if (d.cancelflag == 1) return;
        const double sx = d.linex1[i], sy = d.liney1[i];
        const double ex = d.linex2[i], ey = d.liney2[i];
        if (std::abs(sx - ex) <= 0.01 && std::abs(sy - ey) <= 0.01) continue;
        splitcore(d, cache, sx, sy, i, 1, limitflag);
        if (limitflag == 1) return;
        splitcore(d, cache, ex, ey, i, 1, limitflag);
        if (limitflag == 1) return;
    }
    const int32_t m = d.arccount;
    for (int32_t i = 0; i < m; ++i) {
        if (i % 100 == 0 && !progress(d, d.linecount + i)) return;
        if (d.cancelflag == 1) return;
        const double a1 = d.arca1[i] * torad, a2 = d.arca2[i] * torad;
        const double cx = d.arccx[i], cy = d.arccy[i], r = d.arcr[i];
        const double sx = cx + r * std::cos(a1), sy = cy + r * std::sin(a1);
        const double ex = cx + r * std::cos(a2), ey = cy + r * std::sin(a2);
        if (std::abs(sx - ex) <= 0.01 && std::abs(sy - ey) <= 0.01) continue;
        splitcore(d, cache, sx, sy, i, 2, limitflag);
        if (limitflag == 1) return;
        splitcore(d, cache, ex, ey, i, 2, limitflag);
        if (limitflag == 1) return;
    }
}

inline void splitat(Drawing& d, double px, double py, int32_t index, int16_t kind, int16_t& limitflag)
{
    SplitCache cache;
    fillcache(d, cache);
    splitcore(d, cache, px, py, index, kind, limitflag);
}

namespace {

void splitcore(Drawing& d, SplitCache& c, double px, double py, int32_t index, int16_t kind,
               int16_t& limitflag)
{
    limitflag = 0;
    const Drawing& cd = d;  // reads that never grow the arrays
    const double xlo = px - 0.01, xhi = px + 0.01, ylo = py - 0.01, yhi = py + 0.01;
    // In index order; the bound is read again after every split, and a cut
    // element is looked at once more (its first piece now ends at P).
    for (int32_t i = 0; i < d.linecount;) {
        // Box test: skip ahead to the next line that touches the box. The
        // comparisons run without short cuts; their outcome is hard to
        // predict, and plain comparisons are cheaper than mispredicted jumps.
        const int32_t count = d.linecount;  // the copies hold as many
        while (i < count && (((c.x1[i] < xlo) & (c.x2[i] < xlo)) | ((c.x1[i] > xhi) & (c.x2[i] > xhi)) |
                         ((c.y1[i] < ylo) & (c.y2[i] < ylo)) | ((c.y1[i] > yhi) & (c.y2[i] > yhi)))) {
            ++i;
        }
        if (i >= count) break;
        if (kind == 1 && i == index) {
            ++i;
            continue;
        }
        const double x1 = c.x1[i], y1 = c.y1[i];
        const double x2 = c.x2[i], y2 = c.y2[i];
        if (!pairtest::cutsline(px, py, x1, y1, x2, y2)) {
            ++i;
            continue;
        }
        if (d.linecount >= maxlines) {
            d.ui->message("Zu viele Linien !", "Error", Icon::critical);
            limitflag = 1;
            return;
        }
        const int32_t n = d.linecount;
        d.linex1[n] = px;
        d.liney1[n] = py;
        d.linex2[n] = x2;
        d.liney2[n] = y2;
        d.linex2[i] = px;
        d.liney2[i] = py;
        c.x2[i] = px;
        c.y2[i] = py;
        c.x1.push_back(px);
        c.y1.push_back(py);
        c.x2.push_back(x2);
        c.y2.push_back(y2);
        d.linecontour[n] = d.linecontour[i];
        d.elemorder[d.arccount + n] = n;
        d.linecount = n + 1;
    }
    for (int32_t k = 0; k < d.arccount;) {
        if (kind == 2 && k == index) {
            ++k;
            continue;
        }
        const double cx = c.cx[k], cy = c.cy[k], r = c.r[k];
        const bool touches =
            (cx + r >= xlo) & (cx - r <= xhi) & (cy + r >= ylo) & (cy - r <= yhi);
        if (!touches) {
            ++k;
            continue;
        }
        const double a1 = cd.arca1[k] * torad, a2 = cd.arca2[k] * torad;
        double t = 0;
        if (!pairtest::cutsarc(px, py, cx, cy, r, a1, a2, cd.arca1[k], cd.arca2[k], t)) {
            ++k;
            continue;
        }
        if (d.arccount >= maxarcs) {
            d.ui->message("Zu viele Bögen !", "Error", Icon::critical);
            limitflag = 1;
            return;
        }
        const int32_t m = d.arccount;
        d.arca2[k] = t * todeg;
        d.arccx[m] = cx;
        d.arccy[m] = cy;
        d.arcr[m] = r;
        d.arca1[m] = t * todeg;
        d.arca2[m] = a2 * todeg;
        c.cx.push_back(cx);
        c.cy.push_back(cy);
        c.r.push_back(r);
        d.arccontour[m] = d.arccontour[k];
        d.elemorder[d.linecount + m] = arcref + m;
        d.arccount = m + 1;
    }
}

}  // namespace

}  // namespace trellane::literal

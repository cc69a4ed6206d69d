// Junction analysis: elements cut at the end points of other elements.
#include "junctions.h"
#include "pairtests.h"

#include "geolib/geokern.h"
#include "geolib/spatialindex.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace trellane {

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
// stays the truth; the copies only hold the same numbers. The indexes hold
// the boxes of the copies (a line's ends, an arc's whole circle), and every
// appended piece enters them at once. A box only ever shrinks (a cut line
// keeps its start and now ends inside its old box), so a stale entry may
// name too much but never too little.
struct SplitCache {
    std::vector<double> x1, y1, x2, y2;  // lines
    std::vector<double> cx, cy, r;       // arcs: centre and radius
    SpatialIndex lines, arcs;
    std::vector<int32_t> found;  // scratch for the candidates of one search
};

// Half width of the search box around a split point.
constexpr double searchhalf = 0.01;

// An arc enters the index with the box of the points that can cut it: a
// point cuts an arc only at an angle t (0 to 2 pi) inside its span and
// within 0.001 of the point of its circle at t, so it lies within 0.001 of
// the arc itself, and the box of the arc's points at those angles, widened by
// twice that and a share of the numbers for rounding, holds it. That box is
// small for a short arc of a huge circle, where the box of the whole circle
// (the scan's box test) would take in the whole drawing. Arcs with equal
// angles are never cut and stay out; a radius below 0 or numbers that are
// not finite fall back to the box of the circle.
void addarc(SplitCache& c, const Drawing& d, int32_t k)
{
    const double cx = c.cx[static_cast<std::size_t>(k)], cy = c.cy[static_cast<std::size_t>(k)];
    const double r = c.r[static_cast<std::size_t>(k)];
    const double a1 = d.arca1[k] * torad, a2 = d.arca2[k] * torad;
    if (!(r >= 0) || !std::isfinite(r) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(a1) ||
        !std::isfinite(a2)) {
        c.arcs.add(k, cx - r, cy - r, cx + r, cy + r);
        return;
    }
    if (a1 == a2) return;
    constexpr double twopi = 6.283185307179586;
    // The angles in 0 .. 2 pi inside the span, as at most two stretches.
    double from[2], to[2];
    int stretches = 0;
    auto stretch = [&](double u, double v) {
        if (u <= v) {
            from[stretches] = u;
            to[stretches] = v;
            ++stretches;
        }
    };
    if (a1 < a2) {
        stretch(std::max(a1, 0.0), std::min(a2, twopi));
    } else {
        stretch(std::max(a1, 0.0), twopi);
        stretch(0.0, std::min(a2, twopi));
    }
    double xlo = 0, xhi = 0, ylo = 0, yhi = 0;
    bool any = false;
    auto take = [&](double t) {
        const double x = cx + r * std::cos(t), y = cy + r * std::sin(t);
        if (!any) {
            xlo = xhi = x;
            ylo = yhi = y;
            any = true;
        }
        xlo = std::min(xlo, x);
        xhi = std::max(xhi, x);
        ylo = std::min(ylo, y);
        yhi = std::max(yhi, y);
    };
    for (int s = 0; s < stretches; ++s) {
        take(from[s]);
        take(to[s]);
        for (int q = 0; q <= 4; ++q) {
            const double t = q * (twopi / 4);
            if (from[s] <= t && t <= to[s]) take(t);
        }
    }
    if (!any) return;  // no angle of 0 .. 2 pi lies inside the span
    const double margin = 0.002 + 1e-9 * (std::fabs(cx) + std::fabs(cy) + r);
    c.arcs.add(k, xlo - margin, ylo - margin, xhi + margin, yhi + margin);
}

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
    // Cells at least as wide as the search box of a split point.
    c.lines.reserve(n);
    for (int32_t i = 0; i < d.linecount; ++i) c.lines.add(i, c.x1[i], c.y1[i], c.x2[i], c.y2[i]);
    c.lines.build(2 * searchhalf);
    c.arcs.reserve(m);
    for (int32_t k = 0; k < d.arccount; ++k) addarc(c, d, k);
    c.arcs.build(2 * searchhalf);
}

void splitcore(Drawing& d, SplitCache& c, double px, double py, int32_t index, int16_t kind,
               int16_t& limitflag);

}  // namespace

void schnittanalyse(Drawing& d, int16_t& limitflag)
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

void splitat(Drawing& d, double px, double py, int32_t index, int16_t kind, int16_t& limitflag)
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
    const double xlo = px - searchhalf, xhi = px + searchhalf, ylo = py - searchhalf, yhi = py + searchhalf;
    std::vector<int32_t>& found = c.found;
    // The candidates in index order: every line whose box can meet the
    // search box (all of them when P is not a number). A cut line is looked
    // at once more (its first piece now ends at P), and the piece appended by
    // a cut joins the end of the candidates.
    c.lines.candidates(xlo, ylo, xhi, yhi, found);
    for (std::size_t j = 0; j < found.size();) {
        const int32_t i = found[j];
        // Box test, strict: a line that touches the box stays a candidate.
        if (((c.x1[i] < xlo) & (c.x2[i] < xlo)) | ((c.x1[i] > xhi) & (c.x2[i] > xhi)) |
            ((c.y1[i] < ylo) & (c.y2[i] < ylo)) | ((c.y1[i] > yhi) & (c.y2[i] > yhi))) {
            ++j;
            continue;
        }
        if (kind == 1 && i == index) {
            ++j;
            continue;
        }
        const double x1 = c.x1[i], y1 = c.y1[i];
        const double x2 = c.x2[i], y2 = c.y2[i];
        if (!pairtest::cutsline(px, py, x1, y1, x2, y2)) {
            ++j;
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
        c.lines.add(n, px, py, x2, y2);
        found.push_back(n);
        d.linecontour[n] = d.linecontour[i];
        d.elemorder[d.arccount + n] = n;
        d.linecount = n + 1;
    }
    c.arcs.candidates(xlo, ylo, xhi, yhi, found);
    // The same over the arcs.
    for (std::size_t j = 0; j < found.size();) {
        const int32_t k = found[j];
        if (kind == 2 && k == index) {
            ++j;
            continue;
        }
        const double cx = c.cx[k], cy = c.cy[k], r = c.r[k];
        const bool touches =
            (cx + r >= xlo) & (cx - r <= xhi) & (cy + r >= ylo) & (cy - r <= yhi);
        if (!touches) {
            ++j;
            continue;
        }
        const double a1 = cd.arca1[k] * torad, a2 = cd.arca2[k] * torad;
        double t = 0;
        if (!pairtest::cutsarc(px, py, cx, cy, r, a1, a2, cd.arca1[k], cd.arca2[k], t)) {
            ++j;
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
        addarc(c, cd, m);
        found.push_back(m);
        d.arccontour[m] = d.arccontour[k];
        d.elemorder[d.linecount + m] = arcref + m;
        d.arccount = m + 1;
    }
}

}  // namespace

}  // namespace trellane

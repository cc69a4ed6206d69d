// Junction analysis: elements cut at the end points of other elements.
#include "junctions.h"

#include "geolib/geokern.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace trellane {

namespace {

constexpr double todeg = 57.2957795130823;
// Degrees to radians as the analysis takes it.
constexpr double torad = 0.01745329251994;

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

// A uniform grid over the boxes of the elements, for finding the elements
// whose box can touch a search box. It only narrows the scan: the elements it
// names are put through the same tests as before, in index order, and it names
// every element whose box touches the search box (and some more). That holds
// because the cell of a coordinate grows with it (subtraction, division and
// truncation never reverse an order), so an element box that touches the
// search box on an axis has a cell range that meets the search box's range.
// Boxes with an undefined number, or too wide for a few cells, are kept in a
// list that every search takes whole. A box only ever shrinks (a cut line
// keeps its start and now ends inside its old box), so stale entries may
// name too much but never too little.
class SplitGrid {
public:
    // Sized from the extents of the finite numbers and the element count.
    void build(const std::vector<double>& xs, const std::vector<double>& ys, int64_t count)
    {
        double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
        bool any = false;
        for (std::size_t j = 0; j < xs.size(); ++j) {
            if (!std::isfinite(xs[j]) || !std::isfinite(ys[j])) continue;
            if (!any) {
                xmin = xmax = xs[j];
                ymin = ymax = ys[j];
                any = true;
            }
            xmin = std::min(xmin, xs[j]);
            xmax = std::max(xmax, xs[j]);
            ymin = std::min(ymin, ys[j]);
            ymax = std::max(ymax, ys[j]);
        }
        x0_ = xmin;
        y0_ = ymin;
        const double w = xmax - xmin, h = ymax - ymin;
        const double n = static_cast<double>(std::max<int64_t>(count, 1));
        // About one cell per element; a drawing along one axis gets a row.
        double cell = std::max(std::sqrt(w * h / n), std::max(w, h) / n);
        if (!(cell > 0)) cell = 1;
        if (!std::isfinite(cell)) cell = std::numeric_limits<double>::max();
        cell_ = cell;
        const double cap = 4 * n + 64;
        nx_ = cellcount(w / cell, cap);
        ny_ = cellcount(h / cell, cap / static_cast<double>(nx_));
        lines_.assign(static_cast<std::size_t>(nx_ * ny_), {});
        arcs_.assign(static_cast<std::size_t>(nx_ * ny_), {});
        widelines_.clear();
        widearcs_.clear();
    }

    void addline(int32_t i, double x1, double y1, double x2, double y2)
    {
        if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)) {
            widelines_.push_back(i);
            return;
        }
        add(lines_, widelines_, i, std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2));
    }

    // The box of the whole circle, as the box test computes it.
    void addarc(int32_t k, double cx, double cy, double r)
    {
        const double lx = cx - r, hx = cx + r, ly = cy - r, hy = cy + r;
        if (std::isnan(lx) || std::isnan(hx) || std::isnan(ly) || std::isnan(hy)) {
            widearcs_.push_back(k);
            return;
        }
        add(arcs_, widearcs_, k, std::min(lx, hx), std::max(lx, hx), std::min(ly, hy), std::max(ly, hy));
    }

    // The lines (arcs) that may touch the box, ascending, without repeats.
    // False when the box holds an undefined number: then every element is one.
    bool lines(double xlo, double xhi, double ylo, double yhi, std::vector<int32_t>& out) const
    {
        return find(lines_, widelines_, xlo, xhi, ylo, yhi, out);
    }
    bool arcs(double xlo, double xhi, double ylo, double yhi, std::vector<int32_t>& out) const
    {
        return find(arcs_, widearcs_, xlo, xhi, ylo, yhi, out);
    }

private:
    // Boxes over more cells than this go to the wide list.
    static constexpr int64_t widecells = 64;

    static int64_t cellcount(double span, double cap)
    {
        const double most = std::max(1.0, std::floor(cap));
        return span + 1 < most ? static_cast<int64_t>(span) + 1 : static_cast<int64_t>(most);
    }
    static int64_t cellof(double v, double origin, double cell, int64_t count)
    {
        const double t = (v - origin) / cell;
        if (!(t >= 0)) return 0;
        if (t >= static_cast<double>(count)) return count - 1;
        return static_cast<int64_t>(t);
    }

    void add(std::vector<std::vector<int32_t>>& cells, std::vector<int32_t>& wide, int32_t e, double xlo,
             double xhi, double ylo, double yhi)
    {
        const int64_t ax = cellof(xlo, x0_, cell_, nx_), bx = cellof(xhi, x0_, cell_, nx_);
        const int64_t ay = cellof(ylo, y0_, cell_, ny_), by = cellof(yhi, y0_, cell_, ny_);
        if ((bx - ax + 1) * (by - ay + 1) > widecells) {
            wide.push_back(e);
            return;
        }
        for (int64_t gy = ay; gy <= by; ++gy) {
            for (int64_t gx = ax; gx <= bx; ++gx) cells[static_cast<std::size_t>(gy * nx_ + gx)].push_back(e);
        }
    }

    bool find(const std::vector<std::vector<int32_t>>& cells, const std::vector<int32_t>& wide, double xlo,
              double xhi, double ylo, double yhi, std::vector<int32_t>& out) const
    {
        out.clear();
        if (std::isnan(xlo) || std::isnan(xhi) || std::isnan(ylo) || std::isnan(yhi)) return false;
        const int64_t ax = cellof(xlo, x0_, cell_, nx_), bx = cellof(xhi, x0_, cell_, nx_);
        const int64_t ay = cellof(ylo, y0_, cell_, ny_), by = cellof(yhi, y0_, cell_, ny_);
        for (int64_t gy = ay; gy <= by; ++gy) {
            for (int64_t gx = ax; gx <= bx; ++gx) {
                const auto& cell = cells[static_cast<std::size_t>(gy * nx_ + gx)];
                out.insert(out.end(), cell.begin(), cell.end());
            }
        }
        out.insert(out.end(), wide.begin(), wide.end());
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return true;
    }

    double x0_ = 0, y0_ = 0, cell_ = 1;
    int64_t nx_ = 1, ny_ = 1;
    std::vector<std::vector<int32_t>> lines_, arcs_;
    std::vector<int32_t> widelines_, widearcs_;
};

// Copies of the coordinates that the box tests read, kept in step with the
// store by every split, so that the scans run over plain arrays. The store
// stays the truth; the copies only hold the same numbers. The grid holds the
// boxes of the copies; every appended piece enters it at once.
struct SplitCache {
    std::vector<double> x1, y1, x2, y2;  // lines
    std::vector<double> cx, cy, r;       // arcs: the circle's box
    SplitGrid grid;
    std::vector<int32_t> found;  // scratch for the candidates of one search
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
    // Extents from the line ends and the circles' corners.
    std::vector<double> xs, ys;
    xs.reserve(2 * n + 2 * m);
    ys.reserve(2 * n + 2 * m);
    for (std::size_t i = 0; i < n; ++i) {
        xs.push_back(c.x1[i]);
        ys.push_back(c.y1[i]);
        xs.push_back(c.x2[i]);
        ys.push_back(c.y2[i]);
    }
    for (std::size_t k = 0; k < m; ++k) {
        xs.push_back(c.cx[k] - c.r[k]);
        ys.push_back(c.cy[k] - c.r[k]);
        xs.push_back(c.cx[k] + c.r[k]);
        ys.push_back(c.cy[k] + c.r[k]);
    }
    c.grid.build(xs, ys, static_cast<int64_t>(n + m));
    for (int32_t i = 0; i < d.linecount; ++i) c.grid.addline(i, c.x1[i], c.y1[i], c.x2[i], c.y2[i]);
    for (int32_t k = 0; k < d.arccount; ++k) c.grid.addarc(k, c.cx[k], c.cy[k], c.r[k]);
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
    const double xlo = px - 0.01, xhi = px + 0.01, ylo = py - 0.01, yhi = py + 0.01;
    std::vector<int32_t>& found = c.found;
    // The candidates in index order; without a grid answer, every line. A
    // cut line is looked at once more (its first piece now ends at P), and
    // the piece appended by a cut joins the end of the candidates.
    const bool narrowed = c.grid.lines(xlo, xhi, ylo, yhi, found);
    if (!narrowed) {
        for (int32_t i = 0; i < d.linecount; ++i) found.push_back(i);
    }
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
        if ((std::abs(px - x1) < 0.0001 && std::abs(py - y1) < 0.0001) ||
            (std::abs(px - x2) < 0.0001 && std::abs(py - y2) < 0.0001)) {
            ++j;
            continue;
        }
        const double l2 = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
        const double d1 = (px - x1) * (px - x1) + (py - y1) * (py - y1);
        const double d2 = (px - x2) * (px - x2) + (py - y2) * (py - y2);
        if (!(d1 <= l2 && d1 >= 0.000001 && d2 >= 0.000001)) {
            ++j;
            continue;
        }
        double a = 0;
        winkelx(x1, y1, x2, y2, a);
        const double along = std::sqrt(d1);
        const double qx = x1 + along * std::cos(a), qy = y1 + along * std::sin(a);
        if (!(std::abs(qx - px) < 0.001 && std::abs(qy - py) < 0.001)) {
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
        c.grid.addline(n, px, py, x2, y2);
        found.push_back(n);
        d.linecontour[n] = d.linecontour[i];
        d.elemorder[d.arccount + n] = n;
        d.linecount = n + 1;
    }
    if (!c.grid.arcs(xlo, xhi, ylo, yhi, found)) {
        for (int32_t k = 0; k < d.arccount; ++k) found.push_back(k);
    }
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
        const double sx = cx + r * std::cos(a1), sy = cy + r * std::sin(a1);
        const double ex = cx + r * std::cos(a2), ey = cy + r * std::sin(a2);
        if ((std::abs(px - sx) < 0.001 && std::abs(py - sy) < 0.001) ||
            (std::abs(px - ex) < 0.001 && std::abs(py - ey) < 0.001)) {
            ++j;
            continue;
        }
        if (!(std::abs(std::sqrt((cx - px) * (cx - px) + (cy - py) * (cy - py)) - r) <= 0.001)) {
            ++j;
            continue;
        }
        double t = 0;
        winkelx(cx, cy, px, py, t);
        const bool inside = (a1 < a2 && a1 < t && t < a2) || (a1 > a2 && (t > a1 || t < a2));
        // A cut whose stored angle equals an end's would leave a piece of no
        // sweep (a full circle by the angle rule); on huge radii the degree and
        // radian factors disagree by more than the end test's 0.001, and the
        // same point would cut the new piece again and again.
        const double td = t * todeg;
        if (!inside || td == cd.arca1[k] || td == cd.arca2[k]) {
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
        c.grid.addarc(m, cx, cy, r);
        found.push_back(m);
        d.arccontour[m] = d.arccontour[k];
        d.elemorder[d.linecount + m] = arcref + m;
        d.arccount = m + 1;
    }
}

}  // namespace

}  // namespace trellane

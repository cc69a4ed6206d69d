// Lines to arcs: the arc fitting over the runs of lines of each contour piece
// and the whole conversion run behind the dialog's Start button.
#include "chain.h"
#include "runsteps.h"

#include "geolib/deviation.h"
#include "geolib/geokern.h"
#include "prepare/cleanup.h"
#include "prepare/junctions.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace trellane {

namespace {

constexpr double todeg = 57.2957795130823;
constexpr double twopi = 6.283185307;

double sweepof(double sa, double ea)
{
    return sa > ea ? twopi - sa + ea : ea - sa;
}

bool radiusok(const Drawing& d, double r)
{
    return d.minradius <= r && r <= d.maxradius;
}

// A new arc behind the stored ones (angles given in radians, kept as they
// come, not folded into 0..360).
void appendarc(Drawing& d, double cx, double cy, double r, double sa, double ea, int32_t key,
               bool& full)
{
    if (d.arccount >= maxarcs) {
        full = true;
        return;
    }
    const int32_t i = d.arccount;
    d.arccx[i] = cx;
    d.arccy[i] = cy;
    d.arcr[i] = r;
    d.arca1[i] = sa * todeg;
    d.arca2[i] = ea * todeg;
    d.arccontour[i] = key;
    d.elemorder[d.linecount + d.arccount] = arcref + i;
    d.arccount += 1;
}

void appendline(Drawing& d, double x1, double y1, double x2, double y2, int32_t key, bool& full)
{
    if (d.linecount >= maxlines) {
        full = true;
        return;
    }
    const int32_t i = d.linecount;
    d.linex1[i] = x1;
    d.liney1[i] = y1;
    d.linex2[i] = x2;
    d.liney2[i] = y2;
    d.linecontour[i] = key;
    d.elemorder[d.linecount + d.arccount] = i;
    d.linecount += 1;
}

// Largest distance of the segment from the circle: the distance from the
// centre is convex along the segment, so it lies at an end or at the point
// nearest the centre.
double segmentfromcircle(double x1, double y1, double x2, double y2, double cx, double cy,
                         double r)
{
    const double near = pointdistance(cx, cy, Span::line(x1, y1, x2, y2));
    return std::max({std::fabs(std::hypot(x1 - cx, y1 - cy) - r),
                     std::fabs(std::hypot(x2 - cx, y2 - cy) - r), r - near});
}

// The tolerance checks of a window from vertex i to vertex e, after the
// limits and the segment samples: every vertex within tol of the arc, and no
// segment farther than tol from its circle. The samples alone leave a vertex
// between them up to about 1.8 tol off the arc.
bool windowwithin(const Coords& xs, const Coords& ys, int32_t i, int32_t e, double cx, double cy,
                  double r, double sa, double ea, double tol)
{
    const Span arc = Span::arc(cx, cy, r, sa, ea);
    for (int32_t k = i; k <= e; ++k) {
        if (!(pointdistance(xs[k], ys[k], arc) <= tol)) return false;
    }
    for (int32_t k = i; k < e; ++k) {
        if (!(segmentfromcircle(xs[k], ys[k], xs[k + 1], ys[k + 1], cx, cy, r) <= tol)) return false;
    }
    return true;
}

// How far an arc of radius r and the given sweep strays from its chord: its
// sagitta, for a sweep of at most pi; more than any tolerance beyond, and for
// a sweep of 0, which the store keeps as a full circle.
double arcfromchord(double r, double sweep)
{
    if (!(sweep > 0 && sweep <= 3.14159265358979)) return std::numeric_limits<double>::infinity();
    const double s = std::sin(sweep * 0.25);
    return 2 * r * s * s;
}

// The segment from vertex i to vertex i + 1 on its own: an arc of the circle
// through it and the vertex before it when that arc is short, within the
// limits and within tol of the segment, else a line.
void singlesegment(Drawing& d, int32_t first, int32_t i, const Coords& xs, const Coords& ys,
                   int32_t key, double tol, bool& full)
{
    const double sx = xs[i], sy = ys[i], ex = xs[i + 1], ey = ys[i + 1];
    if (i == first) {
        appendline(d, sx, sy, ex, ey, key, full);
        return;
    }
    const double px = xs[i - 1], py = ys[i - 1];
    double cx = 0, cy = 0, sa = 0, ea = 0, r = 0;
    rech(px, py, ex, ey, cx, cy, sa, ea, r, sx, sy);
    const double sweep = sweepof(sa, ea);
    const double length = r * sweep;
    double s = 0;
    winkelx(cx, cy, sx, sy, s);
    bool found = false;
    // The arc runs from E through S to P, or from P through S to E; keep the
    // part from S to E. Only one of the two may apply: for a segment shorter
    // than the box both ends would match and the arc would close into a
    // full circle.
    if (std::fabs(cx + r * std::cos(sa) - ex) < 0.001 &&
        std::fabs(cy + r * std::sin(sa) - ey) < 0.001) {
        ea = s;
        found = true;
    } else if (std::fabs(cx + r * std::cos(ea) - ex) < 0.001 &&
               std::fabs(cy + r * std::sin(ea) - ey) < 0.001) {
        sa = s;
        found = true;
    }
    const double chord = std::sqrt((ex - sx) * (ex - sx) + (ey - sy) * (ey - sy));
    if (found && radiusok(d, r) && sweep <= 1.0 && sweep != 0 && length >= d.minlength &&
        chord <= 0.25 && arcfromchord(r, sweepof(sa, ea)) <= tol) {
        appendarc(d, cx, cy, r, sa, ea, key, full);
    } else {
        appendline(d, sx, sy, ex, ey, key, full);
    }
}

// One run found in the element order: its vertices and the running total of
// lines up to and including it (the progress counter).
struct Run {
    std::size_t vfirst = 0;  // first vertex in the shared vertex arrays
    int32_t segments = 0;
    int32_t key = 0;
    int32_t total = 0;
};

}  // namespace

void segonarc(double x1, double y1, double x2, double y2, double cx, double cy, double r,
              double sa, double ea, int16_t& flag, double tol)
{
    flag = 1;
    const double len = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    if (len == 0) {
        flag = 0;
        return;
    }
    double t0 = 0;
    winkelx(x1, y1, x2, y2, t0);
    const double h = len * 0.2;
    // The interior points at one to four fifths of the segment (a multiple of
    // h rather than a running sum, which may lose the fourth to rounding).
    for (int k = 1; k <= 4; ++k) {
        const double qx = x1 + k * h * std::cos(t0);
        const double qy = y1 + k * h * std::sin(t0);
        const double cq = std::sqrt((qx - cx) * (qx - cx) + (qy - cy) * (qy - cy));
        if (!(std::fabs(r - cq) <= tol)) {
            flag = 0;
            return;
        }
        double a = 0;
        winkelx(cx, cy, qx, qy, a);
        const bool inside = sa > ea ? (a >= sa || a <= ea) : (sa < ea ? sa <= a && a <= ea : true);
        if (!inside) {
            flag = 0;
            return;
        }
    }
}

void fitarcs(Drawing& d, int32_t first, int32_t last, const Coords& xs, const Coords& ys,
             int32_t key)
{
    bool full = false;
    fitarcs(d, first, last, xs, ys, key, full);
}

void fitarcs(Drawing& d, int32_t first, int32_t last, const Coords& xs, const Coords& ys,
             int32_t key, bool& full)
{
    const double tol = d.convtol;
    int32_t i = first;
    int32_t e = last;
    // From each start vertex the windows are tried from the longest down to
    // two segments; the first accepted one wins.
    while (true) {
        while (e - i >= 2) {
            const auto m = static_cast<int32_t>(std::nearbyint(i + (e - i) / 2.0));
            double cx = 0, cy = 0, sa = 0, ea = 0, r = 0;
            rech(xs[i], ys[i], xs[e], ys[e], cx, cy, sa, ea, r, xs[m], ys[m]);
            const double sweep = sweepof(sa, ea);
            bool ok = radiusok(d, r) && sweep <= 1.0 && sweep != 0 && r * sweep >= d.minlength;
            for (int32_t k = i; ok && k < e; ++k) {
                int16_t flag = 0;
                segonarc(xs[k], ys[k], xs[k + 1], ys[k + 1], cx, cy, r, sa, ea, flag, tol);
                ok = flag == 1;
            }
            ok = ok && windowwithin(xs, ys, i, e, cx, cy, r, sa, ea, tol);
            if (ok) {
                appendarc(d, cx, cy, r, sa, ea, key, full);
                i = e;
                e = last;
            } else {
                e = e - 1;
            }
        }
        if (i + 1 <= last) {
            singlesegment(d, first, i, xs, ys, key, tol, full);
            i = i + 1;
            e = last;
            if (e - i >= 2) {
                continue;
            }
        }
        if (e - i == 1) {
            singlesegment(d, first, i, xs, ys, key, tol, full);
            i = i + 1;
        }
        break;
    }
    d.ui->doevents();
}

// The runs' lines are removed before their arcs and lines are appended, so a
// run never needs more room than its own lines gave back; the result equals
// appending first and compacting after (untouched lines in index order, then
// the new lines in run order). Only the arcs can outgrow their store: then
// the run stops with a message and cancelflag, so that the caller rolls back.
void convertlines(Drawing& d)
{
    sortcontours(d);
    if (d.cancelflag == 1) {
        return;
    }
    const int32_t lastpos = d.linecount + d.arccount - 1;
    std::vector<double> vx, vy;
    std::vector<Run> runs;
    std::vector<char> removed(static_cast<std::size_t>(d.linecount) + 1, 0);
    std::vector<int32_t> open;
    int32_t total = 0;
    auto closerun = [&] {
        total += static_cast<int32_t>(open.size());
        if (open.size() >= 2) {
            Run run;
            run.vfirst = vx.size();
            run.segments = static_cast<int32_t>(open.size());
            run.key = d.linecontour[open.front()];
            run.total = total;
            for (const int32_t ln : open) {
                vx.push_back(d.linex1[ln]);
                vy.push_back(d.liney1[ln]);
                removed[static_cast<std::size_t>(ln)] = 1;
            }
            vx.push_back(d.linex2[open.back()]);
            vy.push_back(d.liney2[open.back()]);
            runs.push_back(run);
        }
        open.clear();
    };
    // A run is a maximal block of consecutive lines of one contour number.
    for (int32_t i = 0; i <= lastpos; ++i) {
        if (i % 1000 == 0) {
            d.ui->doevents();
            if (d.cancelflag == 1) {
                return;
            }
        }
        const int32_t e = d.elemorder[i];
        if (e >= arcref) {
            closerun();
            continue;
        }
        if (!open.empty() && d.linecontour[e] != d.linecontour[open.front()]) {
            closerun();
        }
        open.push_back(e);
    }
    closerun();

    // Compaction into scratch arrays first, so that a cancel leaves the store
    // as it was.
    std::vector<double> t1, u1, t2, u2;
    int32_t nremoved = 0;
    for (int32_t j = 0; j < d.linecount; ++j) {
        if (j % 1000 == 0) {
            d.ui->doevents();
            if (d.cancelflag == 1) {
                return;
            }
        }
        if (removed[static_cast<std::size_t>(j)]) {
            d.ptelem[nremoved++] = j;
        } else {
            t1.push_back(d.linex1[j]);
            u1.push_back(d.liney1[j]);
            t2.push_back(d.linex2[j]);
            u2.push_back(d.liney2[j]);
        }
    }
    const auto kept = static_cast<int32_t>(t1.size());
    for (int32_t j = 0; j < kept; ++j) {
        const auto u = static_cast<std::size_t>(j);
        d.linex1[j] = t1[u];
        d.liney1[j] = u1[u];
        d.linex2[j] = t2[u];
        d.liney2[j] = u2[u];
    }
    d.linecount = kept;

    for (const Run& run : runs) {
        if (d.progressform == formconvert) {
            d.ui->settext(formconvert, "Label3", "Konvertiere...");
            d.ui->settext(formconvert, "Label4", "Linien in Bögen....");
            d.ui->settext(formconvert, "Label5", numtext(run.total));
            d.ui->doevents();
        }
        for (int32_t k = 0; k <= run.segments; ++k) {
            d.ptx[k] = vx[run.vfirst + static_cast<std::size_t>(k)];
            d.pty[k] = vy[run.vfirst + static_cast<std::size_t>(k)];
        }
        bool full = false;
        fitarcs(d, 0, run.segments, d.ptx, d.pty, run.key, full);
        if (full) {
            d.ui->message("Zu viele Bögen: der Speicher ist voll ! Die Konvertierung wird abgebrochen.",
                          "Abbruch", Icon::critical);
            d.cancelflag = 1;
            return;
        }
        if (d.cancelflag == 1) {
            return;
        }
    }
}

bool convtolok(Drawing& d, double t)
{
    if (t >= 0.01 && t <= 2) {
        return true;
    }
    d.ui->message("T außerhalb Wertbereich (0.01 bis 2)", "Abbruch", Icon::critical);
    return false;
}

bool runconversion(Drawing& d)
{
    return runconversion(d, correctionsteps());
}

bool runconversion(Drawing& d, const CorrectionSteps& steps)
{
    setlimits(d);
    d.progressform = formconvert;
    d.junctcount = 0;
    // Whether the merges run is decided once, after the line reduction.
    bool merges = false;
    Runplan plan;
    plan.steps = {
        {[&d, &steps] {
             int16_t limitflag = 0;
             steps.schnittanalyse(d, limitflag);
         }},
        {[&d, &steps] {
             d.junctcount = 0;
             steps.findjunctions(d);
         }},
        {[&d] { convertlines(d); }},
        {[&d, &merges] {
             reducelines(d);
             merges = d.junctcount > 0;
         }},
        {[&d, &steps] { steps.joincollinear(d); }, true, [&merges] { return merges; }},
        {[&d, &steps] { steps.joinarcs(d); }, true, [&merges] { return merges; }},
        {[&d] { delsmall(d); }},
        {[&d, &steps] { steps.closegaps(d, 0.1); }},
        {[&d] { delsmall(d); }, false},
        {[&d, &steps] { steps.closegaps(d, 0.1); }},
        // After the last test: a cancel meanwhile comes too late.
        {[&d] {
             d.progressform = 0;
             chaincontours(d);
         },
         false},
    };
    plan.rollback = [&d] { undorun(d, false); };
    // A fault inside a step must not leave a half-converted drawing.
    plan.report = [&d](const char* what) {
        d.ui->message(what ? std::string("Fehler bei der Konvertierung: ") + what : "Fehler bei der Konvertierung !",
                      "Abbruch", Icon::critical);
    };
    plan.reportfirst = true;
    if (runcommand(d, plan) != Runend::done) {
        return false;
    }
    double w = 0, h = 0;
    getmima(d, w, h);
    d.ui->settext(formmain, "wert1", numtext(d.linecount));
    d.ui->settext(formmain, "wert2", numtext(d.arccount));
    d.markmode = 0;
    d.junctcount = 0;
    d.ui->settext(formmain, "Label3", "");
    Picture1_Click(d);
    d.cancelflag = 0;
    return true;
}

}  // namespace trellane

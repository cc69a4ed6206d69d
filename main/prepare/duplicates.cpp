// Deletion of lines and arcs that repeat an earlier one within 0.001.
#include "cleanup.h"

#include "geolib/geokern.h"

#include <cmath>
#include <vector>

namespace trellane {

// Deletes lines, then arcs, that repeat an earlier element, keeping the one with the lower index.
// Both searches compare pairs and start a new scan after a deletion because the indices have
// moved: the line search resumes where it was, the arc search begins again with fresh end points.
// A cancel seen in the line search skips the arcs. Counting and event handling run only while the
// correction form shows progress.
double raisecounter(Drawing& d, int form, std::string_view control)
{
    // The control's text is the counter's storage, so callers naming the same label add to one
    // running count.
    const double v = leadnum(d.ui->text(form, control)) + 1;
    d.ui->settext(form, control, numtext(v));
    return v;
}

namespace {

bool near3(double a, double b)
{
    // The bound is strict, and a NaN coordinate compares false, so it never counts as equal.
    return std::fabs(a - b) < 0.001;
}

// A plain copy of the line coordinates for the pair scans, kept equal to
// the store across deletions (reading the store's slots checks every index).
struct LineCopy {
    std::vector<double> x1, y1, x2, y2;
    explicit LineCopy(Drawing& d)
    {
        for (int32_t i = 0; i < d.linecount; ++i) {
            x1.push_back(d.linex1[i]);
            y1.push_back(d.liney1[i]);
            x2.push_back(d.linex2[i]);
            y2.push_back(d.liney2[i]);
        }
    }
    // Goes with deleteline on the same index, because the scans address copy and store by one
    // index.
    void erase(int32_t i)
    {
        x1.erase(x1.begin() + i);
        y1.erase(y1.begin() + i);
        x2.erase(x2.begin() + i);
        y2.erase(y2.begin() + i);
    }
};

// The line part. False when a cancel ends the whole routine.
bool duplicatelines(Drawing& d)
{
    LineCopy c(d);
    const bool shown = d.progressform == formcorrect;
    // Each scan start spends one unit; every scan after the first follows a
    // deletion, so n units never end the search early.
    int32_t budget = d.linecount;
    // Kept across scans: lines below i were already compared with every later line, and a deletion
    // creates no new pair.
    int32_t i = 0;
    for (;;) {
        budget -= 1;
        if (budget <= 0) return true;
        const int32_t last = d.linecount - 2;
        bool rescan = false;
        for (; i <= last && !rescan; ++i) {
            if (shown && i % 100 == 0) {
                d.ui->doevents();
                if (d.cancelflag == 1) return false;
            }
            const double x1 = c.x1[i], y1 = c.y1[i], x2 = c.x2[i], y2 = c.y2[i];
            // The 0.05 margin exceeds the 0.001 tolerance, so the quick reject cannot drop a
            // match. A line from (0, 0) to (10, 0) gets y bounds -0.05 and 0.05; one with both
            // ends at y = 1 is skipped.
            const double bx1 = std::fmin(x1, x2) - 0.05, bx2 = std::fmax(x1, x2) + 0.05;
            const double by1 = std::fmin(y1, y2) - 0.05, by2 = std::fmax(y1, y2) + 0.05;
            const int32_t jlast = d.linecount - 1;
            for (int32_t j = i + 1; j <= jlast; ++j) {
                const double u1 = c.x1[j], v1 = c.y1[j], u2 = c.x2[j], v2 = c.y2[j];
                if ((u1 < bx1 && u2 < bx1) || (u1 > bx2 && u2 > bx2) ||
                    (v1 < by1 && v2 < by1) || (v1 > by2 && v2 > by2)) {
                    continue;
                }
                const bool same = near3(x1, u1) && near3(y1, v1) && near3(x2, u2) && near3(y2, v2);
                const bool reversed =
                    !same && near3(x1, u2) && near3(y1, v2) && near3(x2, u1) && near3(y2, v1);
                if (!same && !reversed) continue;
                if (shown) {
                    raisecounter(d, formcorrect, "Label17");
                    d.ui->doevents();
                }
                // The copy goes before a cancel is honoured, so the counter
                // never counts a line that is still there.
                deleteline(d, j);
                c.erase(j);
                if (shown && reversed && d.cancelflag == 1) return false;
                rescan = true;
                break;
            }
            if (rescan) break;  // the new scan starts at the same i
        }
        if (!rescan) return true;
    }
}

// Arcs match when their starts and their ends agree, in that order, and the earlier arc runs along
// the later one's circle.
void duplicatearcs(Drawing& d)
{
    const bool shown = d.progressform == formcorrect;
    int32_t budget = d.arccount;
    std::vector<double> sx, sy, ex, ey;
    for (;;) {
        const int32_t n = d.arccount;
        sx.assign(static_cast<std::size_t>(n), 0.0);
        sy.assign(sx.size(), 0.0);
        ex.assign(sx.size(), 0.0);
        ey.assign(sx.size(), 0.0);
        for (int32_t k = 0; k < n; ++k) {
            const double a = d.arca1[k] * 0.01745329251994;
            const double b = d.arca2[k] * 0.01745329251994;
            sx[k] = d.arccx[k] + d.arcr[k] * std::cos(a);
            sy[k] = d.arccy[k] + d.arcr[k] * std::sin(a);
            ex[k] = d.arccx[k] + d.arcr[k] * std::cos(b);
            ey[k] = d.arccy[k] + d.arcr[k] * std::sin(b);
        }
        // n arcs allow at most n - 1 deletions: of three equal arcs, two scans delete one each and
        // the third round returns here.
        budget -= 1;
        if (budget <= 0) return;
        bool deleted = false;
        for (int32_t i = 0; i <= n - 2 && !deleted; ++i) {
            if (shown && i % 100 == 0) {
                d.ui->doevents();  // the caller tests cancelflag afterwards
            }
            const double cx = d.arccx[i], cy = d.arccy[i], r = d.arcr[i];
            const double a1 = d.arca1[i] * 0.0174532925199433;
            const double a2 = d.arca2[i] * 0.0174532925199433;
            // Sweep from start to end in rising angle; equal angles mean a full turn. From 350 to
            // 10 degrees it is 360 - 350 + 10 = 20 degrees.
            const double sweep = a1 < a2 ? a2 - a1 : (a1 > a2 ? 6.28318530717959 - a1 + a2 : 6.28318530717959);
            for (int32_t j = i + 1; j <= n - 1; ++j) {
                if (!(near3(sx[i], sx[j]) && near3(sy[i], sy[j]) && near3(ex[i], ex[j]) &&
                      near3(ey[i], ey[j]))) {
                    continue;
                }
                const double qx = d.arccx[j], qy = d.arccy[j], qr = d.arcr[j];
                bool oncircle = true;
                // Equal ends also fit arcs of another radius, so 21 points are tested, 4.5 degrees
                // apart on a quarter circle. Each is compared with the point on circle j in the
                // same direction from j's centre.
                for (int k = 0; k <= 20 && oncircle; ++k) {
                    const double t = a1 + k * sweep / 20;
                    const double px = cx + r * std::cos(t);
                    const double py = cy + r * std::sin(t);
                    double u = 0;
                    winkelx(qx, qy, px, py, u);
                    oncircle = std::fabs(px - (qx + qr * std::cos(u))) <= 0.001 &&
                               std::fabs(py - (qy + qr * std::sin(u))) <= 0.001;
                }
                if (!oncircle) continue;
                if (shown) {
                    raisecounter(d, formcorrect, "Label17");
                    d.ui->doevents();
                }
                deletearc(d, j);
                // The end tables still include the deleted arc, so both loops stop and the next
                // round rebuilds them.
                deleted = true;
                break;
            }
        }
        if (!deleted) return;
    }
}

}  // namespace

void deleteduplicates(Drawing& d)
{
    if (!duplicatelines(d)) return;
    duplicatearcs(d);
}

}  // namespace trellane

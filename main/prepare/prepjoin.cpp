// The join step of the correction run for the lines of one grid cell:
// duplicates marked and dropped, lines chained head to tail, neighbours
// merged in two passes.
#include "cleanup.h"

#include "geolib/geokern.h"

#include <cmath>
#include <vector>

namespace trellane {

namespace {

// The lines of the cell as plain arrays while the step works on them
// (reading the store's slots checks every index); written back at the end
// and at every early return.
struct Lines {
    std::vector<double> linex1, liney1, linex2, liney2;
    int32_t linecount = 0;
    explicit Lines(Drawing& d) : linecount(d.linecount)
    {
        for (int32_t i = 0; i < d.linecount; ++i) {
            linex1.push_back(d.linex1[i]);
            liney1.push_back(d.liney1[i]);
            linex2.push_back(d.linex2[i]);
            liney2.push_back(d.liney2[i]);
        }
    }
    void store(Drawing& d) const
    {
        for (int32_t i = 0; i < linecount; ++i) {
            d.linex1[i] = linex1[i];
            d.liney1[i] = liney1[i];
            d.linex2[i] = linex2[i];
            d.liney2[i] = liney2[i];
        }
        d.linecount = linecount;
    }
};

bool removed(const Lines& l, int32_t i)
{
    return l.linex1[i] == 0 && l.liney1[i] == 0 && l.linex2[i] == 0 && l.liney2[i] == 0;
}

// Strictly within b on both axes.
bool within(double ax, double ay, double bx, double by, double b)
{
    return std::fabs(ax - bx) < b && std::fabs(ay - by) < b;
}

// Within b on both axes, the bound itself included.
bool inbox(double ax, double ay, double bx, double by, double b)
{
    return std::fabs(ax - bx) <= b && std::fabs(ay - by) <= b;
}

void reverseline(Lines& l, int32_t i)
{
    swapdouble(l.linex1[i], l.linex2[i]);
    swapdouble(l.liney1[i], l.liney2[i]);
}

void swaplines(Lines& l, int32_t a, int32_t b)
{
    swapdouble(l.linex1[a], l.linex1[b]);
    swapdouble(l.liney1[a], l.liney1[b]);
    swapdouble(l.linex2[a], l.linex2[b]);
    swapdouble(l.liney2[a], l.liney2[b]);
}

// Removes line i; the later lines move down by one.
void dropline(Lines& l, int32_t i)
{
    for (int32_t k = i; k <= l.linecount - 2; ++k) {
        l.linex1[k] = l.linex1[k + 1];
        l.liney1[k] = l.liney1[k + 1];
        l.linex2[k] = l.linex2[k + 1];
        l.liney2[k] = l.liney2[k + 1];
    }
    l.linecount -= 1;
}

// Label19 shows the running index; events and the cancel test every 1000.
// False on a cancel.
bool pace(Drawing& d, int32_t k)
{
    if (d.progressform != formcorrect || k % 100 != 0) return true;
    d.ui->settext(formcorrect, "Label19", numtext(k));
    if (k % 1000 == 0) {
        d.ui->doevents();
        if (d.cancelflag == 1) return false;
    }
    return true;
}

// Step 1: of two copies (within 0.0001, either direction) the earlier one is
// marked removed by zeroing it.
bool markduplicates(Drawing& d, Lines& l)
{
    const int32_t last = l.linecount - 2;
    for (int32_t k = 0; k <= last; ++k) {
        if (d.progressform == formcorrect && k % 1000 == 0) {
            d.ui->doevents();
            if (d.cancelflag == 1) return false;
        }
        if (removed(l, k)) continue;
        const double x1 = l.linex1[k], y1 = l.liney1[k], x2 = l.linex2[k], y2 = l.liney2[k];
        const double bx1 = std::fmin(x1, x2) - 0.05, bx2 = std::fmax(x1, x2) + 0.05;
        const double by1 = std::fmin(y1, y2) - 0.05, by2 = std::fmax(y1, y2) + 0.05;
        for (int32_t i = k + 1; i <= l.linecount - 1; ++i) {
            const double u1 = l.linex1[i], v1 = l.liney1[i], u2 = l.linex2[i], v2 = l.liney2[i];
            if ((u1 < bx1 && u2 < bx1) || (u1 > bx2 && u2 > bx2)) continue;
            if (removed(l, i)) continue;
            if ((v1 < by1 && v2 < by1) || (v1 > by2 && v2 > by2)) continue;
            const bool repeats =
                (within(u1, v1, x1, y1, 0.0001) && within(u2, v2, x2, y2, 0.0001)) ||
                (within(u1, v1, x2, y2, 0.0001) && within(u2, v2, x1, y1, 0.0001));
            if (!repeats) continue;
            if (d.progressform == formcorrect) {
                raisecounter(d, formcorrect, "Label17");
            }
            l.linex1[k] = 0;
            l.liney1[k] = 0;
            l.linex2[k] = 0;
            l.liney2[k] = 0;
            break;
        }
    }
    return true;
}

// Step 2: the lines not marked, in their order, to the front.
void compact(Lines& l)
{
    const auto room = static_cast<std::size_t>(l.linecount) + 1;
    std::vector<double> tx1, ty1, tx2, ty2;
    tx1.reserve(room);
    ty1.reserve(room);
    tx2.reserve(room);
    ty2.reserve(room);
    for (int32_t i = 0; i <= l.linecount - 1; ++i) {
        if (removed(l, i)) continue;
        tx1.push_back(l.linex1[i]);
        ty1.push_back(l.liney1[i]);
        tx2.push_back(l.linex2[i]);
        ty2.push_back(l.liney2[i]);
    }
    const auto n = static_cast<int32_t>(tx1.size());
    for (int32_t i = 0; i < n; ++i) {
        l.linex1[i] = tx1[i];
        l.liney1[i] = ty1[i];
        l.linex2[i] = tx2[i];
        l.liney2[i] = ty2[i];
    }
    l.linecount = n;
}

// Step 3: behind each line the lowest-indexed line that touches one of its
// ends, turned so that it starts where line g ends.
bool chain(Drawing& d, Lines& l)
{
    const int32_t last = l.linecount - 2;
    for (int32_t g = 0; g <= last; ++g) {
        if (!pace(d, g)) return false;
        const double ex = l.linex2[g], ey = l.liney2[g];
        const double sx = l.linex1[g], sy = l.liney1[g];
        int32_t found = -1;
        for (int32_t i = g + 1; i <= l.linecount - 1 && found < 0; ++i) {
            if (inbox(l.linex1[i], l.liney1[i], ex, ey, 0.0001)) {
                found = i;
            } else if (inbox(l.linex2[i], l.liney2[i], ex, ey, 0.0001)) {
                reverseline(l, i);
                found = i;
            } else if (inbox(l.linex1[i], l.liney1[i], sx, sy, 0.0001)) {
                reverseline(l, g);
                found = i;
            } else if (inbox(l.linex2[i], l.liney2[i], sx, sy, 0.0001)) {
                reverseline(l, g);
                reverseline(l, i);
                found = i;
            }
        }
        if (found >= 0 && found != g + 1) {
            swaplines(l, found, g + 1);
        }
    }
    return true;
}

double sqlength(Lines& l, int32_t i)
{
    const double dx = l.linex2[i] - l.linex1[i];
    const double dy = l.liney2[i] - l.liney1[i];
    return dx * dx + dy * dy;
}

// Joining h with h + 1 keeps all of both only when they do not run against
// each other and the merged line is at least as long as each of them;
// otherwise the merge would drop the part that runs back.
bool keepsall(Lines& l, int32_t h, double lh2, double ln2)
{
    const double dot = (l.linex2[h] - l.linex1[h]) * (l.linex2[h + 1] - l.linex1[h + 1]) +
                       (l.liney2[h] - l.liney1[h]) * (l.liney2[h + 1] - l.liney1[h + 1]);
    const double mx = l.linex2[h + 1] - l.linex1[h];
    const double my = l.liney2[h + 1] - l.liney1[h];
    const double m2 = mx * mx + my * my;
    return dot >= 0 && m2 >= lh2 && m2 >= ln2;
}

// Step 4, one pass: gap tolerance 0.0001 (pass 1) or 0.1 (pass 2).
bool joinpass(Drawing& d, Lines& l, int pass, double limit2)
{
    const double tol = pass == 1 ? 0.0001 : 0.1;
    int32_t h = 0;
    while (h <= l.linecount - 2) {
        if (!pace(d, h)) return false;
        const double bx = l.linex2[h], by = l.liney2[h];
        const double cx = l.linex1[h + 1], cy = l.liney1[h + 1];
        if (!within(bx, by, cx, cy, tol)) {
            h += 1;
            continue;
        }
        const double lh2 = sqlength(l, h);
        const double ln2 = sqlength(l, h + 1);
        const double gap = std::sqrt((bx - cx) * (bx - cx) + (by - cy) * (by - cy));
        const bool hshort = lh2 < limit2;
        const bool nshort = ln2 < limit2;
        bool join = false;
        bool closegap = false;
        if (pass == 1) {
            join = hshort && nshort && keepsall(l, h, lh2, ln2);
        } else if (hshort || nshort) {
            join = keepsall(l, h, lh2, ln2);
        } else if (0.001 < gap && gap < 0.1) {
            // Two long lines across a real gap merge only when they run on
            // in one direction; at a corner the gap is closed instead.
            double wh = 0, wn = 0, dd = 0;
            winkelx(l.linex1[h], l.liney1[h], bx, by, wh);
            winkelx(cx, cy, l.linex2[h + 1], l.liney2[h + 1], wn);
            anglediff(wh, wn, dd);
            join = dd <= 0.002;
            closegap = !join;
        }
        if (!join && !closegap) {
            h += 1;
            continue;
        }
        if (join) {
            l.linex2[h] = l.linex2[h + 1];
            l.liney2[h] = l.liney2[h + 1];
            dropline(l, h + 1);
        } else {
            l.linex2[h] = cx;
            l.liney2[h] = cy;
        }
        if (d.progressform == formcorrect) {
            const double v = raisecounter(d, formcorrect, "Label17");
            if (std::fmod(v, 500.0) == 0) {
                d.ui->doevents();
                if (d.cancelflag == 1) return false;
            }
        }
        if (closegap) {
            h += 1;  // the pair now touches and stays two lines
        }
    }
    return true;
}

}  // namespace

void prepjoin(Drawing& d, double limit)
{
    const double limit2 = limit * limit;
    Lines l(d);
    // Each step hands back false on a cancel; the lines go back as they are.
    [&] {
        if (!markduplicates(d, l)) return;
        compact(l);
        if (!chain(d, l)) return;
        if (d.progressform == formcorrect) {
            d.ui->settext(formcorrect, "Label18", "Erstelle Elemente:");
            d.ui->doevents();
            if (d.cancelflag == 1) return;
        }
        if (!joinpass(d, l, 1, limit2)) return;
        joinpass(d, l, 2, limit2);
    }();
    l.store(d);
}

}  // namespace trellane

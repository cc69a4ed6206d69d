// The correction run: tiny arcs to lines, the grid pass of the join step over
// the undo copy, the re-read through the scratch file and the remaining
// clean-up steps with their progress bar.
#include "correction.h"

#include "cleanup.h"
#include "deletions.h"
#include "junctions.h"
#include "pairtests.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace trellane {

namespace {

constexpr int black = 0x000000;

// Rounds to the nearest integer, a half to the even neighbour.
double roundeven(double v)
{
    return rounddec(v, 0);
}


// One axis of the grid: n bands from lo to hi, band c (1..n) from
// lo + (c - 1) * step to lo + c * step, bounds included. The last band ends
// at hi itself, so that rounding in n * step never leaves the far edge out.
struct Bands {
    double lo = 0, step = 1, hi = 0;
    int32_t n = 1;
    double low(int32_t c) const { return lo + (c - 1) * step; }
    double high(int32_t c) const { return c == n ? hi : lo + c * step; }
    // The first band that holds v, or 0 when none does (also for NaN). A
    // value on a border lies in two bands; the lower one comes first.
    int32_t first(double v) const
    {
        if (!(v >= lo && v <= hi)) return 0;
        const double guess = std::floor((v - lo) / step) + 1;
        // Only a guess inside 1 .. n is converted (a NaN, from bounds that
        // are not numbers, starts at 1).
        int32_t c = !(guess >= 1) ? 1 : !(guess <= n) ? n : static_cast<int32_t>(guess);
        while (c > 1 && low(c) > v) --c;
        while (c < n && high(c) < v) ++c;
        while (c > 1 && high(c - 1) >= v) --c;
        return low(c) <= v && v <= high(c) ? c : 0;
    }
};

// Cell number in visiting order (rows from the bottom up, columns from left
// to right, starting at 1) of the first cell that holds the point, or 0.
int32_t firstcell(const Bands& cols, const Bands& rows, double x, double y)
{
    const int32_t c = cols.first(x);
    const int32_t r = rows.first(y);
    if (c == 0 || r == 0) return 0;
    return (r - 1) * cols.n + c;
}

void putline(std::string& buf, double x1, double y1, double x2, double y2)
{
    buf += "1\r\n 0\r\n 0\r\n";
    for (double v : {x1, y1, x2, y2}) {
        buf += numtext(v);
        buf += "\r\n";
    }
}

void putarc(std::string& buf, double cx, double cy, double r, double a1, double a2)
{
    buf += "2\r\n 0\r\n 0\r\n";
    for (double v : {cx, cy, r, a1, a2}) {
        buf += numtext(v);
        buf += "\r\n";
    }
}

void flush(std::ofstream& out, std::string& buf)
{
    out << buf;
    buf.clear();
    if (!out) throw std::runtime_error("scratch file write");
}

void setlabel(Drawing& d, const char* control, const char* text)
{
    d.ui->settext(formcorrect, control, text);
}

}  // namespace

void corrgrid(int32_t lines, int32_t& k, int32_t& n)
{
    k = lines < 1000 ? 1 : static_cast<int32_t>(roundeven(lines / 1000.0));
    n = static_cast<int32_t>(roundeven(std::sqrt(static_cast<double>(k)) + 1));
}

std::string corrbar(int p)
{
    std::string s(static_cast<std::size_t>(p < 0 ? 0 : p), '-');
    s += p % 2 == 0 ? 'o' : 'O';
    if (p < 59) s.append(static_cast<std::size_t>(59 - p), '-');
    return s;
}

void corrbarmove(Drawing& d, int p)
{
    d.ui->settext(formcorrect, "Label1", corrbar(p));
    d.ui->doevents();
}


void smallarcstolines(Drawing& d)
{
    try {
        if (d.arccount == 0) return;
        for (int32_t i = 0; i < d.arccount; ++i) {
            const double a1 = d.arca1[i];
            const double a2 = d.arca2[i];
            const double f1 = fold360(a1);
            const double f2 = fold360(a2);
            if (f1 != a1) d.arca1[i] = f1;
            if (f2 != a2) d.arca2[i] = f2;
        }
        // From the last arc down: a deletion shifts only arcs already looked at.
        // Whether an arc becomes a line depends on the arc alone, and each new
        // line goes behind the lines and at the end of the element order,
        // where no later deletion of an arc looks (it only moves the entries
        // behind the arc's one place up), so the deletions can be made
        // together, as single deletions leave the store, and the lines
        // appended after them in the same order.
        std::vector<int32_t> gone;
        struct Piece {
            double sx, sy, ex, ey;
            int32_t contour;
        };
        std::vector<Piece> pieces;
        for (int32_t i = d.arccount - 1; i >= 0; --i) {
            double sx = 0, sy = 0, ex = 0, ey = 0;
            if (!pairtest::becomesline(d.arccx[i], d.arccy[i], d.arcr[i], d.arca1[i], d.arca2[i], sx, sy, ex, ey)) {
                continue;
            }
            // A full store has no free line: the arc stays rather than
            // overwrite the line behind the last one.
            if (d.linecount + static_cast<int32_t>(pieces.size()) >= maxlines) continue;
            gone.push_back(i);
            pieces.push_back({sx, sy, ex, ey, d.arccontour[i]});
        }
        deletearcs(d, gone);
        for (const Piece& p : pieces) {
            const int32_t j = d.linecount;
            d.linex1[j] = p.sx;
            d.liney1[j] = p.sy;
            d.linex2[j] = p.ex;
            d.liney2[j] = p.ey;
            d.linecontour[j] = p.contour;
            d.elemorder[d.linecount + d.arccount] = j;
            d.linecount += 1;
        }
    } catch (const std::exception&) {
    }
}

namespace {

// The drawing of before the run, from the undo copy, with the origin of the
// first load.
void putback(Drawing& d, double originx, double originy)
{
    putbackundo(d);
    d.originx = originx;
    d.originy = originy;
}

// The grid pass over the undo copy and the re-read through the scratch file.
// False when the steps after it are not to run: cancelled in a cell (the
// scratch file closed), or the re-read failed (the drawing put back).
bool gridpass(Drawing& d, const CorrectionSteps& steps)
{
    const std::string scratch = apppath(d) + "work/tempx.dat";
    const double keptx = d.originx, kepty = d.originy;
    std::ofstream out;
    std::error_code ec;
    // Cell of each line of the undo copy; it stands for the taken flag.
    std::vector<int32_t> cellof(static_cast<std::size_t>(d.undolinecount), 0);
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    getextents(d, xmin, ymin, xmax, ymax, 1);
    int32_t k = 1, n = 2;
    corrgrid(d.linecount, k, n);
    xmin -= 1;
    ymin -= 1;
    xmax += 1;
    ymax += 1;
    const Bands cols{xmin, (xmax - xmin) / n, xmax, n};
    const Bands rows{ymin, (ymax - ymin) / n, ymax, n};

    {
        std::ofstream empty(scratch, std::ios::binary | std::ios::trunc);
        if (!empty) throw std::runtime_error("scratch file create");
    }
    std::filesystem::remove(scratch, ec);
    out.open(scratch, std::ios::binary | std::ios::app);
    if (!out) throw std::runtime_error("scratch file open");

    // Each line goes to the first cell, in visiting order, that holds one
    // of its ends; within a cell the lines keep their index order. The
    // cells are found per line instead of by scanning all lines per cell.
    const int32_t cells = n * n;
    std::vector<int32_t> start(static_cast<std::size_t>(cells) + 2, 0);
    for (int32_t j = 0; j < d.undolinecount; ++j) {
        const int32_t a = firstcell(cols, rows, d.undolinex1[j], d.undoliney1[j]);
        const int32_t b = firstcell(cols, rows, d.undolinex2[j], d.undoliney2[j]);
        const int32_t c = a == 0 ? b : b == 0 ? a : std::min(a, b);
        cellof[j] = c;
        if (c > 0) start[c + 1] += 1;
    }
    for (int32_t c = 1; c <= cells; ++c) start[c + 1] += start[c];
    std::vector<int32_t> members(static_cast<std::size_t>(start[cells + 1]));
    {
        std::vector<int32_t> fill(start.begin(), start.end());
        for (int32_t j = 0; j < d.undolinecount; ++j) {
            if (cellof[j] > 0) members[fill[cellof[j]]++] = j;
        }
    }

    std::string buf;
    for (int32_t r = 1; r <= n; ++r) {
        corrbarmove(d, static_cast<int>(roundeven(30.0 / n * r)));
        for (int32_t c = 1; c <= n; ++c) {
            const int32_t cell = (r - 1) * n + c;
            d.linecount = 0;
            for (int32_t m = start[cell]; m < start[cell + 1]; ++m) {
                const int32_t j = members[m];
                const int32_t i = d.linecount;
                d.linex1[i] = d.undolinex1[j];
                d.liney1[i] = d.undoliney1[j];
                d.linex2[i] = d.undolinex2[j];
                d.liney2[i] = d.undoliney2[j];
                d.linecount += 1;
            }
            steps.prepjoin(d, 0.101);
            if (d.cancelflag == 1) {
                out.close();
                return false;
            }
            for (int32_t i = 0; i < d.linecount; ++i) {
                putline(buf, d.linex1[i], d.liney1[i], d.linex2[i], d.liney2[i]);
            }
            flush(out, buf);
            d.linecount = 0;
        }
    }
    for (int32_t i = 0; i < d.undoarccount; ++i) {
        putarc(buf, d.undoarccx[i], d.undoarccy[i], d.undoarcr[i], d.undoarca1[i], d.undoarca2[i]);
        if (buf.size() > (1u << 20)) flush(out, buf);
    }
    buf += "e\r\n";
    flush(out, buf);
    out.close();
    if (!out) throw std::runtime_error("scratch file close");

    extract(d, "work/tempx.dat");
    std::filesystem::remove(scratch, ec);
    if (d.linecount == 0 && d.arccount == 0) {
        // extract has reported the failed read; the drawing comes back
        // from the undo copy rather than staying empty.
        putback(d, keptx, kepty);
        return false;
    }
    // extract moved the re-read drawing by its minimum; the origin of
    // the first load is kept and that shift added to it.
    d.originx = keptx + d.originx;
    d.originy = kepty + d.originy;
    d.ui->settext(formcorrect, "Label19", numtext(d.linecount + d.undoarccount));
    return true;
}

// One step of the clean-up after the grid pass: the progress bar to `bar`
// (none below 0), the function label `done` black, the step text `text`,
// then the work.
Runstep cleanstep(Drawing& d, int bar, const char* done, const char* text, std::function<void()> work,
                  bool test)
{
    return {[&d, bar, done, text, work] {
                if (bar >= 0) corrbarmove(d, bar);
                if (done) d.ui->setcolor(formcorrect, done, black);
                if (text) setlabel(d, "Label7", text);
                if (work) work();
            },
            test};
}

}  // namespace

CorrectionSteps correctionsteps()
{
    return {prepjoin, schnittanalyse, deleteduplicates, joincollinear, joinarcs, findjunctions, closegaps};
}

void runcorrection(Drawing& d)
{
    runcorrection(d, correctionsteps());
}

void runcorrection(Drawing& d, const CorrectionSteps& steps)
{
    if (d.undolinecount == 0 && d.undoarccount == 0) return;
    if (!gridpass(d, steps)) return;
    const char* search = "Search duplicate elements...";
    const char* remove = "Delete duplicate.....";
    auto split = [&d, &steps] {
        int16_t limitflag = 0;
        steps.schnittanalyse(d, limitflag);
    };
    auto duplicates = [&d, &steps] { steps.deleteduplicates(d); };
    // The steps with their bar positions; test: cancelflag is tested after it.
    runsteps(d, {
        cleanstep(d, 33, "Label3", search, split, true),
        cleanstep(d, 36, nullptr, remove, duplicates, true),
        cleanstep(d, -1, nullptr, search, split, true),
        cleanstep(d, 39, nullptr, remove, duplicates, true),
        cleanstep(d, 42, "Label4", nullptr, [&d, &steps] { steps.joincollinear(d); }, false),
        cleanstep(d, 45, nullptr, nullptr, [&d, &steps] { steps.joinarcs(d); }, false),
        cleanstep(d, 48, nullptr, "Search open contours ........", [&d] { d.junctcount = 0; }, false),
        cleanstep(d, 51, nullptr, nullptr, [&d, &steps] { steps.findjunctions(d); }, true),
        cleanstep(d, 54, nullptr, nullptr, {}, false),
        cleanstep(d, 57, nullptr, nullptr, [&d] { plainelemorder(d); }, false),
        cleanstep(d, 60, nullptr, nullptr, [&d, &steps] { steps.closegaps(d, 0.11); }, true),
        cleanstep(d, -1, nullptr, nullptr,
                  [&d, &steps] {
                      plainelemorder(d);
                      steps.closegaps(d, 0.11);
                  },
                  true),
        cleanstep(d, 63, "Label5", nullptr, {}, false),
    });
}

bool correction(Drawing& d)
{
    return correction(d, correctionsteps());
}

bool correction(Drawing& d, const CorrectionSteps& steps)
{
    d.cancelflag = 0;
    d.progressform = formcorrect;
    smallarcstolines(d);
    const double keptx = d.originx, kepty = d.originy;
    Runplan plan;
    plan.steps = {
        {[&d] {
             d.ui->settext(formcorrect, "Label7", "Erstelle Kontur....");
             d.ui->setvisible(formcorrect, "Label7", true);
             d.ui->doevents();
         },
         false},
        {[&d, &steps] { runcorrection(d, steps); }},
    };
    // A cancel may stop the grid pass with one cell's lines in the store;
    // after an error whatever the run had reached gives way to the drawing
    // as it was, and the run counts as completed.
    plan.rollback = [&d, keptx, kepty] { putback(d, keptx, kepty); };
    plan.report = [&d](const char*) { d.ui->message("File access error !", "Error", Icon::critical); };
    plan.reportfirst = true;
    if (runcommand(d, plan) == Runend::cancelled) {
        return false;
    }
    d.ui->setcolor(formcorrect, "Label5", black);
    plainelemorder(d);
    d.ui->settext(formmain, "wert1", numtext(d.linecount));
    d.ui->settext(formmain, "wert2", numtext(d.arccount));
    d.progressform = 0;
    d.cancelflag = 0;
    d.junctcount = 0;
    double w = 0, h = 0;
    getmima(d, w, h);
    Picture9_Click(d);
    d.undoenabled = false;
    d.ui->setenabled(formmain, "undo", false);
    d.corrdone = 1;
    return true;
}

}  // namespace trellane

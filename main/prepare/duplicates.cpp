// Deletion of lines and arcs that repeat an earlier one within 0.001.
#include "cleanup.h"

#include "deletions.h"
#include "pairtests.h"

#include "geolib/spatialindex.h"

#include <algorithm>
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

// Ends within this of each other may repeat.
constexpr double repeattol = 0.001;

// The line part. False when a cancel ends the whole routine.
//
// The plain scan compares line i with every later line and, after each
// deletion, starts a new scan at the same i. Nothing that decides a pair
// changes by a deletion but the deleted line itself, so the new scan finds
// the same lines up to the deleted one as before: the search goes on behind
// it instead, with the events and tests that the new scan makes. The
// candidates are the later lines with an end near line i's start (every
// repeat has one), taken in index order; the deletions reach the store
// together at the end, as single deletions would leave it.
bool duplicatelines(Drawing& d)
{
    const int32_t count0 = d.linecount;
    std::vector<pairtest::Line> lines(static_cast<std::size_t>(count0));
    SpatialIndex ix;
    ix.reserve(2 * lines.size());
    for (int32_t k = 0; k < count0; ++k) {
        const pairtest::Line l{d.linex1[k], d.liney1[k], d.linex2[k], d.liney2[k]};
        lines[static_cast<std::size_t>(k)] = l;
        addpoint(ix, k, l.x1, l.y1);
        addpoint(ix, k, l.x2, l.y2);
    }
    ix.build(2 * SpatialIndex::reach(0, repeattol));
    Ranks ranks(count0);
    std::vector<int32_t> gone, found;
    int32_t count = count0;
    const bool shown = d.progressform == formcorrect;
    // The scan's stop at a line: past the last one, or a cancel at its
    // events (result false).
    bool result = true;
    auto stopsat = [&](int32_t pos) {
        if (pos > count - 2) return true;
        if (shown && pos % 100 == 0) {
            d.ui->doevents();
            if (d.cancelflag == 1) {
                result = false;
                return true;
            }
        }
        return false;
    };
    [&] {
        // Each scan start spends one unit; every scan after the first
        // follows a deletion, so n units never end the search early.
        int32_t budget = count0;
        budget -= 1;
        if (budget <= 0) return;
        // i: the line as numbered at the start, at the position pos now.
        for (int32_t i = 0, pos = 0; i < count0; ++i) {
            if (!ranks.alive(i)) continue;
            if (stopsat(pos)) return;
            const pairtest::Line& a = lines[static_cast<std::size_t>(i)];
            pointsnear(ix, a.x1, a.y1, repeattol, found);
            for (const int32_t j : found) {
                if (j <= i || !ranks.alive(j)) continue;
                const pairtest::Repeat rep = pairtest::linerepeats(a, lines[static_cast<std::size_t>(j)]);
                if (rep == pairtest::Repeat::no) continue;
                if (shown) {
                    raisecounter(d, formcorrect, "Label17");
                    d.ui->doevents();
                }
                ranks.remove(j);
                gone.push_back(j);
                count -= 1;
                if (shown && rep == pairtest::Repeat::reversed && d.cancelflag == 1) {
                    result = false;
                    return;
                }
                // The new scan at the same line.
                budget -= 1;
                if (budget <= 0 || stopsat(pos)) return;
            }
            ++pos;
        }
    }();
    deletelines(d, gone);
    return result;
}

// The arc part. The plain scan starts again at the first arc after every
// deletion; the arcs before the one whose repeat it deleted have none (the
// scan went past them, and a deletion gives no arc a repeat), so the new
// scan only lets the events of its first stretch run, then goes on at that
// arc, behind the deleted one.
void duplicatearcs(Drawing& d)
{
    const int32_t count0 = d.arccount;
    std::vector<pairtest::Arc> arcs(static_cast<std::size_t>(count0));
    SpatialIndex ix;
    ix.reserve(arcs.size());
    for (int32_t k = 0; k < count0; ++k) {
        arcs[static_cast<std::size_t>(k)] = pairtest::arcof(d, k);
        addpoint(ix, k, arcs[static_cast<std::size_t>(k)].sx, arcs[static_cast<std::size_t>(k)].sy);
    }
    ix.build(2 * SpatialIndex::reach(0, repeattol));
    Ranks ranks(count0);
    std::vector<int32_t> gone, found;
    int32_t count = count0;
    const bool shown = d.progressform == formcorrect;
    int32_t budget = count0;
    // Where the scan goes on: the arc (numbered as at the start), its
    // position now, and how far its candidates have been tried.
    int32_t i = 0, pos = 0;
    std::size_t tried = 0;
    bool resume = false;
    for (;;) {
        budget -= 1;
        if (budget <= 0) break;
        const int32_t n = count;
        // The events of the stretch the new scan passes without a repeat
        // (they test no cancel).
        if (shown) {
            const int32_t upto = std::min(pos - 1, n - 2);
            const int16_t never = 0;
            if (upto >= 0) d.ui->repeatevents(upto / 100 + 1, never);
        }
        bool deleted = false;
        for (; i < count0 && !deleted; ++i) {
            if (!ranks.alive(i)) continue;
            if (pos > n - 2) break;
            if (shown && pos % 100 == 0) {
                d.ui->doevents();  // the caller tests cancelflag afterwards
            }
            const pairtest::Arc& a = arcs[static_cast<std::size_t>(i)];
            if (!resume) {
                tried = 0;
                pointsnear(ix, a.sx, a.sy, repeattol, found);
            }
            resume = false;
            for (; tried < found.size(); ++tried) {
                const int32_t j = found[tried];
                if (j <= i || !ranks.alive(j)) continue;
                if (!pairtest::arcrepeats(a, arcs[static_cast<std::size_t>(j)])) continue;
                if (shown) {
                    raisecounter(d, formcorrect, "Label17");
                    d.ui->doevents();
                }
                ranks.remove(j);
                gone.push_back(j);
                count -= 1;
                deleted = true;
                break;
            }
            // The new scan goes on at this arc, behind the deleted one.
            if (deleted) {
                resume = true;
                break;
            }
            ++pos;
        }
        if (!deleted) break;
    }
    deletearcs(d, gone);
}

}  // namespace

void deleteduplicates(Drawing& d)
{
    if (!duplicatelines(d)) return;
    duplicatearcs(d);
}

}  // namespace trellane

// The join step of the correction run for the lines of one grid cell:
// duplicates marked and dropped, lines chained head to tail, neighbours
// merged in two passes.
#include "cleanup.h"

#include "pairtests.h"

#include "geolib/spatialindex.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace trellane {

namespace {

using pairtest::Line;

// Ends within this of each other repeat or chain (the chaining counts the
// bound).
constexpr double jointol = 0.0001;

// The lines of the cell while the step works on them.
struct Lines {
    std::vector<Line> at;
    int32_t linecount = 0;
    explicit Lines(Drawing& d) : linecount(d.linecount)
    {
        at.reserve(static_cast<std::size_t>(d.linecount));
        for (int32_t i = 0; i < d.linecount; ++i) at.push_back({d.linex1[i], d.liney1[i], d.linex2[i], d.liney2[i]});
    }
    Line& operator[](int32_t i) { return at[static_cast<std::size_t>(i)]; }
    void store(Drawing& d) const
    {
        for (int32_t i = 0; i < linecount; ++i) {
            const Line& l = at[static_cast<std::size_t>(i)];
            d.linex1[i] = l.x1;
            d.liney1[i] = l.y1;
            d.linex2[i] = l.x2;
            d.liney2[i] = l.y2;
        }
        d.linecount = linecount;
    }
};

// Both ends of every line in an index, with the line's number as the code;
// an end with a NaN coordinate is near nothing.
void indexends(Lines& l, SpatialIndex& ix)
{
    ix.reserve(2 * static_cast<std::size_t>(l.linecount));
    for (int32_t i = 0; i < l.linecount; ++i) {
        const Line& a = l[i];
        addpoint(ix, i, a.x1, a.y1);
        addpoint(ix, i, a.x2, a.y2);
    }
    ix.build(2 * SpatialIndex::reach(0, jointol));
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
// marked removed by zeroing it. A later copy has an end near line k's start;
// whether one exists decides, so the candidates' order does not matter.
bool markduplicates(Drawing& d, Lines& l)
{
    SpatialIndex ix;
    indexends(l, ix);
    std::vector<int32_t> found;
    const int32_t last = l.linecount - 2;
    for (int32_t k = 0; k <= last; ++k) {
        if (d.progressform == formcorrect && k % 1000 == 0) {
            d.ui->doevents();
            if (d.cancelflag == 1) return false;
        }
        const Line a = l[k];
        if (pairtest::removed(a) || std::isnan(a.x1) || std::isnan(a.y1)) continue;
        bool repeats = false;
        ix.near(a.x1, a.y1, jointol, [&](int32_t i) {
            repeats = repeats || (i > k && pairtest::repeatsline(a, l[i]));
        });
        if (!repeats) continue;
        if (d.progressform == formcorrect) {
            raisecounter(d, formcorrect, "Label17");
        }
        l[k] = {0, 0, 0, 0};
    }
    return true;
}

// Step 2: the lines not marked, in their order, to the front.
void compact(Lines& l)
{
    int32_t n = 0;
    for (int32_t i = 0; i <= l.linecount - 1; ++i) {
        if (pairtest::removed(l[i])) continue;
        l[n++] = l[i];
    }
    l.linecount = n;
}

// Step 3: behind each line the lowest-indexed line that touches one of its
// ends, turned so that it starts where line g ends. The candidates are the
// lines behind g with an end near one of g's ends, in the order they stand;
// lines move by the swaps, so the index holds their numbers of identity and
// where each stands is kept beside.
bool chain(Drawing& d, Lines& l)
{
    SpatialIndex ix;
    indexends(l, ix);
    std::vector<int32_t> who(static_cast<std::size_t>(l.linecount)), where(who.size());
    for (std::size_t i = 0; i < who.size(); ++i) who[i] = where[i] = static_cast<int32_t>(i);
    std::vector<int32_t> found;
    auto take = [&](int32_t id) { found.push_back(where[static_cast<std::size_t>(id)]); };
    const int32_t last = l.linecount - 2;
    for (int32_t g = 0; g <= last; ++g) {
        if (!pace(d, g)) return false;
        found.clear();
        // An end with a NaN coordinate is near nothing.
        if (!std::isnan(l[g].x2) && !std::isnan(l[g].y2)) ix.near(l[g].x2, l[g].y2, jointol, take);
        if (!std::isnan(l[g].x1) && !std::isnan(l[g].y1)) ix.near(l[g].x1, l[g].y1, jointol, take);
        std::sort(found.begin(), found.end());
        int32_t at = -1;
        for (const int32_t i : found) {
            if (i <= g) continue;
            const int how = pairtest::follows(l[g], l[i]);
            if (how == 0) continue;
            if (how == 2 || how == 4) l[i].reverse();
            if (how == 3 || how == 4) l[g].reverse();
            at = i;
            break;
        }
        if (at >= 0 && at != g + 1) {
            std::swap(l[at], l[g + 1]);
            const int32_t a = who[static_cast<std::size_t>(at)], b = who[static_cast<std::size_t>(g + 1)];
            std::swap(who[static_cast<std::size_t>(at)], who[static_cast<std::size_t>(g + 1)]);
            where[static_cast<std::size_t>(a)] = g + 1;
            where[static_cast<std::size_t>(b)] = at;
        }
    }
    return true;
}

// Step 4, one pass: gap tolerance 0.0001 (pass 1) or 0.1 (pass 2). A join
// removes the neighbour; instead of moving every later line down at once,
// the lines behind h stand `gap` places further back until h passes them,
// and close up when the pass ends.
bool joinpass(Drawing& d, Lines& l, int pass, double limit2)
{
    const int32_t n = l.linecount;
    int32_t h = 0, gap = 0;
    auto next = [&]() -> Line& { return l[h + 1 + gap]; };
    bool done = true;
    while (h <= n - gap - 2) {
        if (!pace(d, h)) {
            done = false;
            break;
        }
        const pairtest::Neighbours what = pairtest::neighbours(l[h], next(), pass, limit2);
        if (what == pairtest::Neighbours::apart) {
            h += 1;
            if (gap > 0) l[h] = l[h + gap];
            continue;
        }
        if (what == pairtest::Neighbours::join) {
            l[h].x2 = next().x2;
            l[h].y2 = next().y2;
            gap += 1;
        } else {
            l[h].x2 = next().x1;
            l[h].y2 = next().y1;
        }
        if (d.progressform == formcorrect) {
            const double v = raisecounter(d, formcorrect, "Label17");
            if (std::fmod(v, 500.0) == 0) {
                d.ui->doevents();
                if (d.cancelflag == 1) {
                    done = false;
                    break;
                }
            }
        }
        if (what == pairtest::Neighbours::closegap) {
            h += 1;  // the pair now touches and stays two lines
            if (gap > 0) l[h] = l[h + gap];
        }
    }
    if (gap > 0) {
        for (int32_t q = h + 1; q < n - gap; ++q) l[q] = l[q + gap];
    }
    l.linecount = n - gap;
    return done;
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

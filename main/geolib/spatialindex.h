// A grid index of boxes (a point is a box of no size) for finding the entries
// that may lie near a place without scanning them all. Every search of the
// program that looks for elements near an end, a point or a box finds its
// candidates here and then puts them through its own test, so the index only
// has to name too much, never too little.
//
// The one rule for numbers, whatever the search:
// - A coordinate is cut into cells of the index's width, counted from 0;
//   cell numbers are clamped to +-2^60, so huge and infinite coordinates share
//   the outermost cells but are never lost.
// - An entry with a NaN coordinate lies in no cell and is named by every
//   search, since no comparison can rule it out.
// - A search box with a NaN bound names every entry.
//
// Why it never names too little: the cell of a coordinate never decreases as
// the coordinate grows (a product with the positive inverse of the width, a
// floor and a clamp all keep the order), so an entry box that meets the search box on an axis
// has a cell range that meets the search box's cell range there. Boxes wider
// than a cell go to a coarser level, with cells twice as wide per level, where
// they cover at most two cells on each axis; a search looks at every level
// that holds entries.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace trellane {

class SpatialIndex {
public:
    SpatialIndex() = default;

    // Adds an entry with its box (bounds in any order). Before build() the
    // entries are only collected; afterwards each joins the index at once.
    void add(int32_t code, double xlo, double ylo, double xhi, double yhi);
    void add(int32_t code, double x, double y) { add(code, x, y, x, y); }
    // Room for that many entries before build().
    void reserve(std::size_t n) { pending_.reserve(n); }

    // Lays the cells out: their width is the largest of mincell, the size of
    // nine boxes in ten among the entries (so that few boxes go to coarser
    // levels) and the spacing of the entries where most of them lie (about
    // one entry per cell), or 1 when that is not a positive finite number.
    // Call once, after the first adds.
    void build(double mincell);
    std::size_t size() const { return entries_; }

    // Calls f(code) once for every entry whose box may meet the closed box
    // xlo..xhi, ylo..yhi: for every entry whose box does meet it, and for some
    // more. The order is that of no index; callers that need one sort.
    template <typename F>
    void visit(double xlo, double ylo, double xhi, double yhi, F&& f) const;

    // visit for a test of tolerance tol around (x, y): the box reaches far
    // enough that no rounding in a test of the form |u - x| < tol (or a bound
    // x - tol <= u, or a distance below tol) can accept a coordinate outside
    // it. At an infinite coordinate only entries at that infinity can pass
    // such a test, and the box shrinks to it.
    template <typename F>
    void near(double x, double y, double tol, F&& f) const
    {
        double xlo = x, xhi = x, ylo = y, yhi = y;
        widen(x, tol, xlo, xhi);
        widen(y, tol, ylo, yhi);
        visit(xlo, ylo, xhi, yhi, f);
    }

    // The codes that visit (near) names, ascending and each once.
    void candidates(double xlo, double ylo, double xhi, double yhi, std::vector<int32_t>& out) const;
    void nearcandidates(double x, double y, double tol, std::vector<int32_t>& out) const;

    // Half width of the box around v that near() visits for tolerance tol.
    static double reach(double v, double tol) { return 2 * tol + 1e-15 * std::fabs(v); }

private:
    static constexpr int64_t limit = int64_t{1} << 60;

    static void widen(double v, double tol, double& lo, double& hi)
    {
        if (std::isinf(v)) return;  // lo = hi = v
        const double r = reach(v, tol);
        lo = v - r;
        hi = v + r;
    }

    // The cell number of a coordinate: a product with a positive factor and
    // a floor, both of which keep the order, clamped.
    int64_t cellof(double v) const
    {
        const double t = v * percell_;
        if (!(t > -static_cast<double>(limit))) return -limit;
        if (!(t < static_cast<double>(limit))) return limit;
        const auto i = static_cast<int64_t>(t);
        return static_cast<double>(i) > t ? i - 1 : i;
    }

    // The level of a box and its cells there.
    struct Span {
        int level;
        int64_t ax, bx, ay, by;
    };
    Span spanof(double xlo, double ylo, double xhi, double yhi) const;

    // An entry in a cell: spill bit 1, the entry also lies in the cell to
    // the left; bit 2, in the cell below.
    struct Later {
        int32_t code, next;
        uint8_t spill;
    };
    struct Pending {
        int32_t code;
        double xlo, ylo, xhi, yhi;
    };
    // A cell of a level kept in the hash table: its packed entries
    // [begin, end) and the head of the entries added after build().
    struct Cell {
        int64_t cx, cy;
        int32_t begin = 0, end = 0, head = -1;
        int8_t level = 0;
    };
    // The cells of one level. Where they lie close together (as they do in
    // a drawing) they are slots of a table over their range: slot s holds
    // the packed entries [start[s], start[s + 1]) and the later ones from
    // head[s]. Otherwise they are cells in the hash table. A later entry
    // outside the table's range moves the level to the hash table.
    struct Level {
        bool table = false;
        int64_t x0 = 0, y0 = 0, nx = 0, ny = 0;
        std::vector<int32_t> start, head;
        std::vector<int32_t> cells;
    };

    int32_t findcell(int level, int64_t cx, int64_t cy) const;
    int32_t makecell(int level, int64_t cx, int64_t cy);
    void slotin(std::size_t id);
    void hashinsert(int32_t id);
    void rehash(std::size_t slots);
    void tohash(int level);
    void addlater(int32_t code, const Span& sp);
    static uint64_t hash(int level, int64_t cx, int64_t cy);

    // Calls f for the entries of a cell that a search has not met in an
    // earlier cell: an entry over two cells on an axis is named in the first
    // of them that the search covers (firstx: the cell is the first column
    // the search covers, firsty: its first row).
    template <typename F>
    void visitcell(int32_t begin, int32_t end, int32_t head, bool firstx, bool firsty, F& f) const
    {
        for (int32_t k = begin; k < end; ++k) {
            const uint8_t s = spill_[static_cast<std::size_t>(k)];
            if (((s & 1) == 0 || firstx) && ((s & 2) == 0 || firsty)) f(code_[static_cast<std::size_t>(k)]);
        }
        for (int32_t k = head; k >= 0; k = later_[static_cast<std::size_t>(k)].next) {
            const Later& e = later_[static_cast<std::size_t>(k)];
            if (((e.spill & 1) == 0 || firstx) && ((e.spill & 2) == 0 || firsty)) f(e.code);
        }
    }
    template <typename F>
    void visitslot(const Level& lv, int64_t cx, int64_t cy, bool firstx, bool firsty, F& f) const
    {
        const auto s = static_cast<std::size_t>((cy - lv.y0) * lv.nx + (cx - lv.x0));
        visitcell(lv.start[s], lv.start[s + 1], lv.head.empty() ? -1 : lv.head[s], firstx, firsty, f);
    }

    double cell_ = 1, percell_ = 1;
    bool built_ = false;
    std::size_t entries_ = 0;
    std::vector<Pending> pending_;
    std::vector<Level> bylevel_;
    uint64_t levels_ = 0;  // bit l: level l holds entries
    std::vector<Cell> cells_;
    // Hash table: the upper half of a slot holds 32 bits of the cell's hash,
    // the lower half its number plus one; 0 is an empty slot.
    std::vector<uint64_t> slots_;
    std::size_t hashed_ = 0;
    std::vector<int32_t> code_;  // packed entries: tables first, then cells
    std::vector<uint8_t> spill_;
    std::vector<Later> later_;
    std::vector<int32_t> loose_;  // entries with a NaN coordinate
};

template <typename F>
void SpatialIndex::visit(double xlo, double ylo, double xhi, double yhi, F&& f) const
{
    for (const Pending& p : pending_) f(p.code);
    for (const int32_t code : loose_) f(code);
    if (std::isnan(xlo) || std::isnan(ylo) || std::isnan(xhi) || std::isnan(yhi)) {
        // Every entry once: in the first of its cells.
        for (const Level& lv : bylevel_) {
            if (!lv.table) continue;
            for (int64_t cy = lv.y0; cy < lv.y0 + lv.ny; ++cy)
                for (int64_t cx = lv.x0; cx < lv.x0 + lv.nx; ++cx) visitslot(lv, cx, cy, false, false, f);
        }
        for (const Cell& c : cells_) visitcell(c.begin, c.end, c.head, false, false, f);
        return;
    }
    if (xlo > xhi) std::swap(xlo, xhi);
    if (ylo > yhi) std::swap(ylo, yhi);
    const int64_t x0 = cellof(xlo), x1 = cellof(xhi), y0 = cellof(ylo), y1 = cellof(yhi);
    for (uint64_t left = levels_; left != 0; left &= left - 1) {
        const int level = std::countr_zero(left);
        const int64_t ax = x0 >> level, bx = x1 >> level, ay = y0 >> level, by = y1 >> level;
        const Level& lv = bylevel_[static_cast<std::size_t>(level)];
        if (lv.table) {
            const int64_t cx0 = std::max(ax, lv.x0), cx1 = std::min(bx, lv.x0 + lv.nx - 1);
            const int64_t cy0 = std::max(ay, lv.y0), cy1 = std::min(by, lv.y0 + lv.ny - 1);
            for (int64_t cy = cy0; cy <= cy1; ++cy)
                for (int64_t cx = cx0; cx <= cx1; ++cx) visitslot(lv, cx, cy, cx == ax, cy == ay, f);
            continue;
        }
        // A search box over more cells than the level holds looks at the
        // level's cells instead of at every cell number in it.
        const double span = (static_cast<double>(bx - ax) + 1) * (static_cast<double>(by - ay) + 1);
        if (span > static_cast<double>(lv.cells.size())) {
            for (const int32_t id : lv.cells) {
                const Cell& c = cells_[static_cast<std::size_t>(id)];
                if (c.cx >= ax && c.cx <= bx && c.cy >= ay && c.cy <= by)
                    visitcell(c.begin, c.end, c.head, c.cx == ax, c.cy == ay, f);
            }
            continue;
        }
        for (int64_t cy = ay; cy <= by; ++cy) {
            for (int64_t cx = ax; cx <= bx; ++cx) {
                const int32_t id = findcell(level, cx, cy);
                if (id >= 0) {
                    const Cell& c = cells_[static_cast<std::size_t>(id)];
                    visitcell(c.begin, c.end, c.head, cx == ax, cy == ay, f);
                }
            }
        }
    }
}

// For the searches whose tests no point with a NaN coordinate can pass: such
// a point stays out of the index (where every search would name it), and a
// search around one names nothing (out is left empty).
inline void addpoint(SpatialIndex& ix, int32_t code, double x, double y)
{
    if (!std::isnan(x) && !std::isnan(y)) ix.add(code, x, y);
}

inline void pointsnear(const SpatialIndex& ix, double x, double y, double tol, std::vector<int32_t>& out)
{
    out.clear();
    if (!std::isnan(x) && !std::isnan(y)) ix.nearcandidates(x, y, tol, out);
}

}  // namespace trellane

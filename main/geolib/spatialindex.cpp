// The grid index of boxes: the cells of each level in a table over their
// range, or in a hash table by level and cell numbers.
#include "spatialindex.h"

namespace trellane {

namespace {

// The codes ascending, each once.
void ascendingonce(std::vector<int32_t>& out)
{
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// A slot: the upper 32 bits of the hash (never all zero), then the cell
// number plus one.
uint64_t slotof(uint64_t h, std::size_t id)
{
    // The forced top bit keeps a used slot from ever being 0, the mark of an empty one. The lower
    // half holds id + 1, so cell 0 is stored as 1.
    return ((h >> 32) | (uint64_t{1} << 31)) << 32 | (static_cast<uint64_t>(id) + 1);
}

}  // namespace

// The shifts fold the high bits down around the last product because findcell and slotin take the
// starting slot from the low bits and the tag from the upper 32; both must depend on all three
// inputs.
uint64_t SpatialIndex::hash(int level, int64_t cx, int64_t cy)
{
    uint64_t h = static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(cy) * 0xC2B2AE3D27D4EB4Full;
    h ^= static_cast<uint64_t>(level) * 0x165667B19E3779F9ull;
    h ^= h >> 31;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return h;
}

SpatialIndex::Span SpatialIndex::spanof(double xlo, double ylo, double xhi, double yhi) const
{
    if (xlo > xhi) std::swap(xlo, xhi);
    if (ylo > yhi) std::swap(ylo, yhi);
    const int64_t x0 = cellof(xlo), x1 = cellof(xhi), y0 = cellof(ylo), y1 = cellof(yhi);
    int level = 0;
    while (level < 63 && (((x1 >> level) - (x0 >> level)) > 1 || ((y1 >> level) - (y0 >> level)) > 1)) {
        ++level;
    }
    return {level, x0 >> level, x1 >> level, y0 >> level, y1 >> level};
}

// Returns the cell's index in cells_, or -1. Probing runs on from the hashed slot to the first
// empty one, which exists because hashinsert keeps the table at most half full.
int32_t SpatialIndex::findcell(int level, int64_t cx, int64_t cy) const
{
    if (slots_.empty()) return -1;
    const std::size_t mask = slots_.size() - 1;
    const uint64_t h = hash(level, cx, cy);
    const uint64_t tag = slotof(h, 0) >> 32;
    for (std::size_t s = h & mask;; s = (s + 1) & mask) {
        const uint64_t slot = slots_[s];
        if (slot == 0) return -1;
        if ((slot >> 32) != tag) continue;
        const auto id = static_cast<int32_t>((slot & 0xffffffffu) - 1);
        const Cell& c = cells_[static_cast<std::size_t>(id)];
        // Different cells can share a tag, so only the full key decides; the tag merely spares
        // most look-ups in cells_.
        if (c.cx == cx && c.cy == cy && c.level == level) return id;
    }
}

// Enters cell id into the first free slot from its hash on.
void SpatialIndex::slotin(std::size_t id)
{
    const Cell& c = cells_[id];
    const std::size_t mask = slots_.size() - 1;
    const uint64_t h = hash(c.level, c.cx, c.cy);
    std::size_t s = h & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = slotof(h, id);
}

// The slot count must be a power of two, since the probes wrap with size - 1 as a mask. Slots are
// rebuilt from cells_ alone.
void SpatialIndex::rehash(std::size_t slots)
{
    slots_.assign(slots, 0);
    for (std::size_t id = 0; id < cells_.size(); ++id) slotin(id);
}

// Enters the last cell made into the hash table.
void SpatialIndex::hashinsert(int32_t id)
{
    // The cell is already in cells_ here and counts towards the load. With 64 slots the 33rd cell
    // gives 66 > 64 and doubles the table to 128.
    if (2 * cells_.size() > slots_.size()) {
        std::size_t size = std::max<std::size_t>(64, slots_.size());
        while (2 * cells_.size() > size) size *= 2;
        rehash(size);  // enters this cell too
        return;
    }
    slotin(static_cast<std::size_t>(id));
}

// Finds or creates the cell. A new one may reallocate cells_, so references and pointers into it
// do not outlive the next call.
int32_t SpatialIndex::makecell(int level, int64_t cx, int64_t cy)
{
    const int32_t found = findcell(level, cx, cy);
    if (found >= 0) return found;
    const auto id = static_cast<int32_t>(cells_.size());
    Cell c;
    c.cx = cx;
    c.cy = cy;
    c.level = static_cast<int8_t>(level);
    cells_.push_back(c);
    bylevel_[static_cast<std::size_t>(level)].cells.push_back(id);
    levels_ |= uint64_t{1} << level;
    hashinsert(id);
    return id;
}

// A level's table becomes cells of the hash table, each with its entries.
void SpatialIndex::tohash(int level)
{
    Level& lv = bylevel_[static_cast<std::size_t>(level)];
    lv.table = false;
    for (int64_t cy = 0; cy < lv.ny; ++cy) {
        for (int64_t cx = 0; cx < lv.nx; ++cx) {
            const auto s = static_cast<std::size_t>(cy * lv.nx + cx);
            const int32_t head = lv.head.empty() ? -1 : lv.head[s];
            // Slots with neither packed nor later entries get no cell.
            if (lv.start[s] == lv.start[s + 1] && head < 0) continue;
            Cell& c = cells_[static_cast<std::size_t>(makecell(level, lv.x0 + cx, lv.y0 + cy))];
            // The entries themselves stay in code_, spill_ and later_; the cell only takes over
            // the slot's range and list head.
            c.begin = lv.start[s];
            c.end = lv.start[s + 1];
            c.head = head;
        }
    }
    std::vector<int32_t>().swap(lv.start);
    std::vector<int32_t>().swap(lv.head);
}

// Links the entry at the front of the later list of each cell it covers, one, two or four in all.
// The packed arrays stay untouched, as their ranges leave no gaps.
void SpatialIndex::addlater(int32_t code, const Span& sp)
{
    Level& lv = bylevel_[static_cast<std::size_t>(sp.level)];
    if (lv.table && !(sp.ax >= lv.x0 && sp.bx - lv.x0 < lv.nx && sp.ay >= lv.y0 && sp.by - lv.y0 < lv.ny)) {
        tohash(sp.level);
    }
    for (int64_t cy = sp.ay; cy <= sp.by; ++cy) {
        for (int64_t cx = sp.ax; cx <= sp.bx; ++cx) {
            // A box over two by two cells gets the marks 0, 1, 2 and 3. visitcell uses them to
            // name it in just one of the cells a search covers.
            const auto spill = static_cast<uint8_t>((cx > sp.ax ? 1 : 0) | (cy > sp.ay ? 2 : 0));
            int32_t* head = nullptr;
            if (lv.table) {
                if (lv.head.empty()) lv.head.assign(static_cast<std::size_t>(lv.nx * lv.ny), -1);
                head = &lv.head[static_cast<std::size_t>((cy - lv.y0) * lv.nx + (cx - lv.x0))];
            } else {
                head = &cells_[static_cast<std::size_t>(makecell(sp.level, cx, cy))].head;
            }
            // The old head becomes the new record's next before the head moves on. The head lies
            // in lv.head or cells_, so growth of later_ does not invalidate the pointer.
            later_.push_back({code, *head, spill});
            *head = static_cast<int32_t>(later_.size() - 1);
        }
    }
    levels_ |= uint64_t{1} << sp.level;
}

void SpatialIndex::add(int32_t code, double xlo, double ylo, double xhi, double yhi)
{
    ++entries_;
    if (std::isnan(xlo) || std::isnan(ylo) || std::isnan(xhi) || std::isnan(yhi)) {
        loose_.push_back(code);
        return;
    }
    if (!built_) {
        pending_.push_back({code, xlo, ylo, xhi, yhi});
        return;
    }
    addlater(code, spanof(xlo, ylo, xhi, yhi));
}

// Fixes the cell width, chooses table or hash cells for each level, then packs the pending entries
// in two passes. The width must stand before the first spanof, and it cannot change afterwards
// because every stored cell number depends on it.
void SpatialIndex::build(double mincell)
{
    if (built_) return;
    built_ = true;
    bylevel_.assign(64, {});
    // The cell: about one entry per cell over where most entries lie (the
    // middle nine tenths on each axis, so that a few far entries do not
    // spread the cells), and no smaller than nine boxes in ten; estimated
    // from at most about 100,000 of the entries, evenly spread.
    {
        std::vector<double> sizes, xs, ys;
        // 250,000 entries give a stride of 3 and 83,334 samples.
        const std::size_t stride = pending_.size() / 100000 + 1;
        for (std::size_t k = 0; k < pending_.size(); k += stride) {
            const Pending& p = pending_[k];
            const double s = std::max(std::fabs(p.xhi - p.xlo), std::fabs(p.yhi - p.ylo));
            if (std::isfinite(s)) sizes.push_back(s);
            // Halving before adding keeps the midpoint of two huge coordinates from overflowing.
            const double x = p.xlo * 0.5 + p.xhi * 0.5, y = p.ylo * 0.5 + p.yhi * 0.5;
            if (std::isfinite(x) && std::isfinite(y)) {
                xs.push_back(x);
                ys.push_back(y);
            }
        }
        // The value at the given share of the sorted order, found by partial sorting: for 11
        // values and 0.9, index 9. It reorders v, which must not be empty.
        auto share = [](std::vector<double>& v, double part) {
            auto at = v.begin() + static_cast<std::ptrdiff_t>(static_cast<double>(v.size() - 1) * part);
            std::nth_element(v.begin(), at, v.end());
            return *at;
        };
        double typical = 0, spread = 0;
        if (!sizes.empty()) typical = share(sizes, 0.9);
        if (xs.size() > 1) {
            const double w = share(xs, 0.95) - share(xs, 0.05);
            const double h = share(ys, 0.95) - share(ys, 0.05);
            const double n = 0.9 * static_cast<double>(xs.size() * stride);
            // The first term is the side of a square holding one entry, the second the spacing
            // along a line. With n = 900, w = 90 and h = 0 the first is 0 and the second gives
            // 0.1.
            spread = std::max(std::sqrt(w * h / n), std::max(w, h) / n);
        }
        cell_ = std::max({mincell, typical, spread});
        if (!(cell_ > 0) || !std::isfinite(cell_)) cell_ = 1;
        percell_ = 1 / cell_;
        // A tiny width can have an infinite inverse, so both values fall back to 1 together.
        if (!(percell_ > 0) || !std::isfinite(percell_)) {
            cell_ = 1;
            percell_ = 1;
        }
    }

    // Each level's range of cells; a table where the tables of all levels
    // together cost a few slots per placement at most.
    struct Range {
        int64_t x0 = limit, x1 = -limit, y0 = limit, y1 = -limit;
        double placements = 0;
    };
    std::vector<Range> ranges(64);
    double total = 0;
    for (const Pending& p : pending_) {
        const Span sp = spanof(p.xlo, p.ylo, p.xhi, p.yhi);
        Range& r = ranges[static_cast<std::size_t>(sp.level)];
        r.x0 = std::min(r.x0, sp.ax);
        r.x1 = std::max(r.x1, sp.bx);
        r.y0 = std::min(r.y0, sp.ay);
        r.y1 = std::max(r.y1, sp.by);
        const double n = (static_cast<double>(sp.bx - sp.ax) + 1) * (static_cast<double>(sp.by - sp.ay) + 1);
        r.placements += n;
        total += n;
    }
    // 1000 points allow 8096 slots in all. A level ranging over 100 by 100 cells would need 10,000
    // and goes to the hash table. Finer levels draw on the budget first.
    double budget = 4 * total + 4096;
    for (std::size_t level = 0; level < 64; ++level) {
        const Range& r = ranges[level];
        if (r.placements == 0) continue;
        levels_ |= uint64_t{1} << level;
        // Computed in double because the product of two clamped ranges can exceed 64 bits.
        const double area = (static_cast<double>(r.x1 - r.x0) + 1) * (static_cast<double>(r.y1 - r.y0) + 1);
        if (area > budget) continue;
        budget -= area;
        Level& lv = bylevel_[level];
        lv.table = true;
        lv.x0 = r.x0;
        lv.y0 = r.y0;
        lv.nx = r.x1 - r.x0 + 1;
        lv.ny = r.y1 - r.y0 + 1;
        // One element more than there are slots, so that start[s + 1] also exists for the last
        // slot.
        lv.start.assign(static_cast<std::size_t>(lv.nx * lv.ny) + 1, 0);
    }

    // Count the entries of every slot and cell, lay the packed entries out
    // (the tables' slots in order, then the cells) and fill them from the
    // back, so that each cell keeps its entries in the order they came.
    std::vector<int32_t> cellcount;
    // Both passes go through this one walk, so the counts match the placements exactly.
    auto each = [&](auto&& put) {
        for (std::size_t k = pending_.size(); k-- > 0;) {
            const Pending& p = pending_[k];
            const Span sp = spanof(p.xlo, p.ylo, p.xhi, p.yhi);
            Level& lv = bylevel_[static_cast<std::size_t>(sp.level)];
            for (int64_t cy = sp.ay; cy <= sp.by; ++cy) {
                for (int64_t cx = sp.ax; cx <= sp.bx; ++cx) {
                    const auto spill = static_cast<uint8_t>((cx > sp.ax ? 1 : 0) | (cy > sp.ay ? 2 : 0));
                    put(lv, sp.level, cx, cy, p.code, spill);
                }
            }
        }
    };
    each([&](Level& lv, int level, int64_t cx, int64_t cy, int32_t, uint8_t) {
        if (lv.table) {
            lv.start[static_cast<std::size_t>((cy - lv.y0) * lv.nx + (cx - lv.x0))] += 1;
        } else {
            // The counting pass creates every hash cell, so findcell in the filling pass always
            // succeeds.
            const auto id = static_cast<std::size_t>(makecell(level, cx, cy));
            if (cellcount.size() <= id) cellcount.resize(id + 1, 0);
            cellcount[id] += 1;
        }
    });
    int32_t at = 0;
    for (Level& lv : bylevel_) {
        if (!lv.table) continue;
        // Counts 2, 0, 3 and the extra 0 become ends 2, 2, 5, 5. Filling lowers them to 0, 2, 2,
        // 5, where each slot's end is the next one's start.
        for (int32_t& v : lv.start) {
            at += v;
            v = at;  // the end of the slot until filled
        }
    }
    for (std::size_t id = 0; id < cells_.size(); ++id) {
        at += cellcount[id];
        // Filling lowers begin only; end stays.
        cells_[id].begin = cells_[id].end = at;
    }
    code_.assign(static_cast<std::size_t>(at), 0);
    spill_.assign(static_cast<std::size_t>(at), 0);
    each([&](Level& lv, int level, int64_t cx, int64_t cy, int32_t code, uint8_t spill) {
        int32_t pos = 0;
        if (lv.table) {
            pos = --lv.start[static_cast<std::size_t>((cy - lv.y0) * lv.nx + (cx - lv.x0))];
        } else {
            pos = --cells_[static_cast<std::size_t>(findcell(level, cx, cy))].begin;
        }
        code_[static_cast<std::size_t>(pos)] = code;
        spill_[static_cast<std::size_t>(pos)] = spill;
    });
    // visit names everything in pending_ without a test, so it must be emptied once the entries
    // are packed; the swap also releases its memory.
    std::vector<Pending>().swap(pending_);
}

// Replaces the contents of out. Sorting also merges a code that was added with several boxes,
// which visit would name once per entry.
void SpatialIndex::candidates(double xlo, double ylo, double xhi, double yhi, std::vector<int32_t>& out) const
{
    out.clear();
    visit(xlo, ylo, xhi, yhi, [&out](int32_t code) { out.push_back(code); });
    ascendingonce(out);
}

void SpatialIndex::nearcandidates(double x, double y, double tol, std::vector<int32_t>& out) const
{
    out.clear();
    near(x, y, tol, [&out](int32_t code) { out.push_back(code); });
    ascendingonce(out);
}

}  // namespace trellane

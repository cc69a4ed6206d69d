// The grid index of boxes: cells in a hash table by level and cell numbers.
#include "spatialindex.h"

#include <algorithm>

namespace trellane {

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

namespace {

// A slot: the upper 32 bits of the hash (never all zero), then the cell
// number plus one.
uint64_t slotof(uint64_t h, std::size_t id)
{
    return ((h >> 32) | (uint64_t{1} << 31)) << 32 | (static_cast<uint64_t>(id) + 1);
}

}  // namespace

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
        if (c.cx == cx && c.cy == cy && c.level == level) return id;
    }
}

void SpatialIndex::rehash(std::size_t slots)
{
    slots_.assign(slots, 0);
    const std::size_t mask = slots - 1;
    for (std::size_t id = 0; id < cells_.size(); ++id) {
        const Cell& c = cells_[id];
        const uint64_t h = hash(c.level, c.cx, c.cy);
        std::size_t s = h & mask;
        while (slots_[s] != 0) s = (s + 1) & mask;
        slots_[s] = slotof(h, id);
    }
}

int32_t SpatialIndex::makecell(int level, int64_t cx, int64_t cy)
{
    const int32_t found = findcell(level, cx, cy);
    if (found >= 0) return found;
    if (2 * (cells_.size() + 1) > slots_.size()) rehash(std::max<std::size_t>(64, 2 * slots_.size()));
    const auto id = static_cast<int32_t>(cells_.size());
    Cell c;
    c.cx = cx;
    c.cy = cy;
    c.level = static_cast<int8_t>(level);
    cells_.push_back(c);
    const std::size_t mask = slots_.size() - 1;
    const uint64_t h = hash(level, cx, cy);
    std::size_t s = h & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = slotof(h, static_cast<std::size_t>(id));
    levels_ |= uint64_t{1} << level;
    Level& lv = bylevel_[static_cast<std::size_t>(level)];
    lv.cells.push_back(id);
    if (!lv.table.empty()) {
        if (cx >= lv.x0 && cx < lv.x0 + lv.nx && cy >= lv.y0 && cy < lv.y0 + lv.ny) {
            lv.table[static_cast<std::size_t>((cy - lv.y0) * lv.nx + (cx - lv.x0))] = id;
        } else {
            std::vector<int32_t>().swap(lv.table);
        }
    }
    return id;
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
    place(code, xlo, ylo, xhi, yhi, nullptr);
}

// Puts an entry into its cells: at the heads of their later lists, or, for
// build(), into the list of placements that it sorts into the cells.
void SpatialIndex::place(int32_t code, double xlo, double ylo, double xhi, double yhi,
                         std::vector<Placed>* packed)
{
    if (xlo > xhi) std::swap(xlo, xhi);
    if (ylo > yhi) std::swap(ylo, yhi);
    const int64_t x0 = cellof(xlo), x1 = cellof(xhi), y0 = cellof(ylo), y1 = cellof(yhi);
    int level = 0;
    while (level < 63 && (((x1 >> level) - (x0 >> level)) > 1 || ((y1 >> level) - (y0 >> level)) > 1)) {
        ++level;
    }
    const int64_t ax = x0 >> level, bx = x1 >> level, ay = y0 >> level, by = y1 >> level;
    for (int64_t cy = ay; cy <= by; ++cy) {
        for (int64_t cx = ax; cx <= bx; ++cx) {
            const int32_t id = makecell(level, cx, cy);
            const auto spill = static_cast<uint8_t>((cx > ax ? 1 : 0) | (cy > ay ? 2 : 0));
            if (packed) {
                packed->push_back({id, code, spill});
            } else {
                Cell& c = cells_[static_cast<std::size_t>(id)];
                later_.push_back({code, c.head, spill});
                c.head = static_cast<int32_t>(later_.size() - 1);
            }
        }
    }
}

void SpatialIndex::build(double mincell)
{
    if (built_) return;
    built_ = true;
    std::vector<double> sizes;
    sizes.reserve(pending_.size());
    for (const Pending& p : pending_) {
        const double s = std::max(std::fabs(p.xhi - p.xlo), std::fabs(p.yhi - p.ylo));
        if (std::isfinite(s)) sizes.push_back(s);
    }
    double typical = 0;
    if (!sizes.empty()) {
        auto at = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() * 9 / 10);
        std::nth_element(sizes.begin(), at, sizes.end());
        typical = *at;
    }
    cell_ = std::max(mincell, typical);
    if (!(cell_ > 0) || !std::isfinite(cell_)) cell_ = 1;
    bylevel_.assign(64, {});

    // Place everything, then sort the placements into their cells, each
    // cell's entries in the order they were added.
    std::vector<Placed> placed;
    placed.reserve(pending_.size());
    for (const Pending& p : pending_) place(p.code, p.xlo, p.ylo, p.xhi, p.yhi, &placed);
    std::vector<Pending>().swap(pending_);
    std::vector<int32_t> count(cells_.size() + 1, 0);
    for (const Placed& p : placed) count[static_cast<std::size_t>(p.cell) + 1] += 1;
    for (std::size_t c = 0; c < cells_.size(); ++c) {
        count[c + 1] += count[c];
        cells_[c].begin = count[c];
        cells_[c].end = count[c];
    }
    maketables();
    code_.assign(placed.size(), 0);
    spill_.assign(placed.size(), 0);
    for (const Placed& p : placed) {
        Cell& c = cells_[static_cast<std::size_t>(p.cell)];
        code_[static_cast<std::size_t>(c.end)] = p.code;
        spill_[static_cast<std::size_t>(c.end)] = p.spill;
        c.end += 1;
    }
}

void SpatialIndex::maketables()
{
    // Tables over all levels eight times as large as the cells at most.
    double budget = 8 * static_cast<double>(cells_.size()) + 4096;
    for (Level& lv : bylevel_) {
        if (lv.cells.empty()) continue;
        int64_t x0 = limit, x1 = -limit, y0 = limit, y1 = -limit;
        for (const int32_t id : lv.cells) {
            const Cell& c = cells_[static_cast<std::size_t>(id)];
            x0 = std::min(x0, c.cx);
            x1 = std::max(x1, c.cx);
            y0 = std::min(y0, c.cy);
            y1 = std::max(y1, c.cy);
        }
        const double area = (static_cast<double>(x1 - x0) + 1) * (static_cast<double>(y1 - y0) + 1);
        if (area > budget) continue;
        budget -= area;
        lv.x0 = x0;
        lv.y0 = y0;
        lv.nx = x1 - x0 + 1;
        lv.ny = y1 - y0 + 1;
        lv.table.assign(static_cast<std::size_t>(lv.nx * lv.ny), -1);
        for (const int32_t id : lv.cells) {
            const Cell& c = cells_[static_cast<std::size_t>(id)];
            lv.table[static_cast<std::size_t>((c.cy - y0) * lv.nx + (c.cx - x0))] = id;
        }
    }
}

void SpatialIndex::candidates(double xlo, double ylo, double xhi, double yhi, std::vector<int32_t>& out) const
{
    out.clear();
    visit(xlo, ylo, xhi, yhi, [&out](int32_t code) { out.push_back(code); });
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void SpatialIndex::nearcandidates(double x, double y, double tol, std::vector<int32_t>& out) const
{
    out.clear();
    near(x, y, tol, [&out](int32_t code) { out.push_back(code); });
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace trellane

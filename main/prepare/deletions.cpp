// Many single deletions at once.
#include "deletions.h"

namespace trellane {

Ranks::Ranks(int32_t n) : tree_(static_cast<std::size_t>(n) + 1, 0), alive_(static_cast<std::size_t>(n), 1)
{
    // Every entry there: node k counts the entries k - lowbit(k) + 1 .. k.
    for (int32_t k = 1; k <= n; ++k) tree_[static_cast<std::size_t>(k)] = k & -k;
}

void Ranks::remove(int32_t id)
{
    if (!alive(id)) return;
    alive_[static_cast<std::size_t>(id)] = 0;
    for (auto k = static_cast<std::size_t>(id) + 1; k < tree_.size(); k += k & (~k + 1)) tree_[k] -= 1;
}

int32_t Ranks::position(int32_t id) const
{
    int32_t sum = 0;
    for (auto k = static_cast<std::size_t>(id); k > 0; k &= k - 1) sum += tree_[k];
    return sum;
}

namespace {

// True when positions 0 .. n - 1 of the element order name every line and
// arc exactly once.
bool ordercomplete(const Drawing& d)
{
    const int32_t n = d.linecount + d.arccount;
    std::vector<char> seen(static_cast<std::size_t>(n), 0);
    for (int32_t p = 0; p < n; ++p) {
        const int32_t e = d.elemorder[p];
        int64_t k = -1;
        if (e >= 0 && e < d.linecount) k = e;
        if (e >= arcref && e - arcref < d.arccount) k = static_cast<int64_t>(d.linecount) + (e - arcref);
        if (k < 0 || seen[static_cast<std::size_t>(k)]) return false;
        seen[static_cast<std::size_t>(k)] = 1;
    }
    return true;
}

// Drops the marked slots of one array, keeping the order; the last `gone`
// slots below `count` then hold what slot `count` holds, as the shifts of
// single deletions leave them.
template <typename Array>
void compact(Array& a, int32_t count, const std::vector<char>& mark, int32_t gone)
{
    const auto stale = a[count];
    int32_t w = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (mark[static_cast<std::size_t>(i)]) continue;
        if (w != i) a[w] = a[i];
        ++w;
    }
    for (int32_t i = count - gone; i < count; ++i) a[i] = stale;
}

// The element order without the references of the deleted elements, the
// others renumbered: every reference of the kind from `first` on drops by
// the number of deleted elements of that kind below it.
void reorder(Drawing& d, int32_t first, int32_t count, const std::vector<char>& mark, int32_t gone)
{
    std::vector<int32_t> below(static_cast<std::size_t>(count) + 1, 0);
    for (int32_t i = 0; i < count; ++i) below[i + 1] = below[i] + (mark[static_cast<std::size_t>(i)] ? 1 : 0);
    const int32_t n = d.linecount + d.arccount;
    const int32_t stale = d.elemorder[n];
    int32_t w = 0;
    for (int32_t p = 0; p < n; ++p) {
        const int32_t e = d.elemorder[p];
        const int32_t k = e - first;
        if (k >= 0 && k < count) {
            if (mark[static_cast<std::size_t>(k)]) continue;
            d.elemorder[w] = e - below[static_cast<std::size_t>(k)];
        } else {
            d.elemorder[w] = e;
        }
        ++w;
    }
    for (int32_t p = n - gone; p < n; ++p) d.elemorder[p] = stale;
}

// The deletions of one kind: the arrays of its elements, its count, the
// first reference of the kind and the single deletion.
template <typename... Arrays>
void deletemany(Drawing& d, const std::vector<int32_t>& gone, int32_t& count, int32_t first,
                void (*single)(Drawing&, int32_t), Arrays&... arrays)
{
    if (gone.empty()) return;
    const int32_t n = count;
    const auto dropped = static_cast<int32_t>(gone.size());
    if (!ordercomplete(d)) {
        Ranks ranks(n);
        for (const int32_t id : gone) {
            single(d, ranks.position(id));
            ranks.remove(id);
        }
        return;
    }
    std::vector<char> mark(static_cast<std::size_t>(n), 0);
    for (const int32_t id : gone) mark[static_cast<std::size_t>(id)] = 1;
    (compact(arrays, n, mark, dropped), ...);
    reorder(d, first, n, mark, dropped);
    count = n - dropped;
}

}  // namespace

void deletelines(Drawing& d, const std::vector<int32_t>& gone)
{
    deletemany(d, gone, d.linecount, 0, deleteline, d.linecontour, d.linex1, d.liney1, d.linex2, d.liney2);
}

void deletearcs(Drawing& d, const std::vector<int32_t>& gone)
{
    deletemany(d, gone, d.arccount, arcref, deletearc, d.arccontour, d.arccx, d.arccy, d.arcr, d.arca1,
               d.arca2);
}

}  // namespace trellane

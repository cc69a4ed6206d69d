// Many single deletions at once, for the searches that delete elements one
// by one while they scan: each deletion shifts the later elements down, so
// doing them as they come costs a pass over the store each.
#pragma once

#include "store/store.h"

#include <cstdint>
#include <vector>

namespace trellane {

// Positions in a list from which entries are taken out one by one: the
// position of an entry is the number of entries before it still there. A
// Fenwick tree, so that each step takes a time of log n.
class Ranks {
public:
    explicit Ranks(int32_t n);
    void remove(int32_t id);
    bool alive(int32_t id) const { return alive_[static_cast<std::size_t>(id)] != 0; }
    int32_t position(int32_t id) const;

private:
    std::vector<int32_t> tree_;
    std::vector<char> alive_;
};

// The store after deleteline(d, i) (deletearc) for each line (arc) of gone,
// in that order, numbered as they were before the first of them: the same
// elements, contour numbers, element order and even slots behind the counts
// as those calls leave. One pass when the element order lists every element
// once, as it does after every command; otherwise the calls themselves.
void deletelines(Drawing& d, const std::vector<int32_t>& gone);
void deletearcs(Drawing& d, const std::vector<int32_t>& gone);

}  // namespace trellane

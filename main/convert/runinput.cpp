// What each element of the store descends from during a smoothing run, and
// the last check of every smoothing step (see smooth1.h).
#include "smooth1.h"

#include "spans.h"

#include <algorithm>
#include <cmath>

namespace trellane {

namespace {

struct Box {
    double x0, y0, x1, y1;
};

Box boxof(const Span& e)
{
    Box b{};
    spanbox(e, b.x0, b.y0, b.x1, b.y1);
    return b;
}

// True when the boxes come within reach of each other on both axes, as they
// do whenever a point of the one lies within reach of a point of the other.
bool boxesnear(const Box& a, const Box& b, double reach)
{
    return a.x0 - b.x1 <= reach && b.x0 - a.x1 <= reach && a.y0 - b.y1 <= reach &&
           b.y0 - a.y1 <= reach;
}

bool exists(const Drawing& d, int32_t ref)
{
    return ref < arcref ? ref >= 0 && ref < d.linecount : ref - arcref < d.arccount;
}

Span storespan(const Drawing& d, int32_t ref)
{
    return ref < arcref ? linespan(d, ref) : arcspan(d, ref - arcref);
}

bool contains(const std::vector<int32_t>& v, int32_t x)
{
    return std::find(v.begin(), v.end(), x) != v.end();
}

}  // namespace

RunInput::RunInput(const Drawing& d, double reach)
    : lines_(d.linecount), arcs_(d.arccount), reach_(reach)
{
}

bool RunInput::inputborn(int32_t ref) const
{
    return ref < arcref ? ref >= 0 && ref < lines_ : ref - arcref < arcs_;
}

const std::vector<int32_t>& RunInput::originsof(int32_t ref) const
{
    const auto it = origins_.find(ref);
    if (it != origins_.end()) return it->second;
    self_.clear();
    if (inputborn(ref)) self_.push_back(ref);
    return self_;
}

Span RunInput::inputspan(const Drawing& d, int32_t x) const
{
    // An input element whose own store element no change has written yet
    // still stands in the store as the run found it.
    const auto it = inputspans_.find(x);
    return it != inputspans_.end() ? it->second : storespan(d, x);
}

void RunInput::descendantsof(int32_t x, std::vector<int32_t>& out) const
{
    const auto it = descendants_.find(x);
    if (it != descendants_.end()) {
        out = it->second;
    } else {
        out.assign(1, x);
    }
}

bool RunInput::holds(const Drawing& d, const int32_t* refs, const Span* now, std::size_t n,
                     double tol)
{
    Pending& p = pending_;
    p.valid = false;
    p.refs.assign(refs, refs + n);
    p.input.clear();
    for (std::size_t k = 0; k < n; ++k) {
        if (!exists(d, refs[k])) continue;
        const std::vector<int32_t>& o = originsof(refs[k]);
        p.input.insert(p.input.end(), o.begin(), o.end());
    }
    std::sort(p.input.begin(), p.input.end());
    p.input.erase(std::unique(p.input.begin(), p.input.end()), p.input.end());
    const std::size_t m = p.input.size();
    p.inputspans.resize(m);
    std::vector<Box> boxes(m);
    for (std::size_t q = 0; q < m; ++q) {
        p.inputspans[q] = inputspan(d, p.input[q]);
        boxes[q] = boxof(p.inputspans[q]);
    }

    // (a) Each element of the change descends from the input elements of the
    // overwritten ones that come within reach of it, and lies within tol of
    // them.
    p.origins.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const Box b = boxof(now[k]);
        p.origins[k].clear();
        near_.clear();
        for (std::size_t q = 0; q < m; ++q) {
            if (!boxesnear(b, boxes[q], reach_)) continue;
            p.origins[k].push_back(p.input[q]);
            near_.push_back(p.inputspans[q]);
        }
        if (!within(now[k], near_, tol)) return false;
    }

    // (b) Each of those input elements lies within tol of what descends from
    // it after the change: its descendants that the change leaves alone and
    // the elements of the change that descend from it.
    p.descendants.resize(m);
    for (std::size_t q = 0; q < m; ++q) {
        const int32_t x = p.input[q];
        std::vector<int32_t>& after = p.descendants[q];
        descendantsof(x, after);
        after.erase(std::remove_if(after.begin(), after.end(),
                                   [&](int32_t c) { return std::find(refs, refs + n, c) != refs + n; }),
                    after.end());
        near_.clear();
        for (int32_t c : after) near_.push_back(storespan(d, c));
        for (std::size_t k = 0; k < n; ++k) {
            if (!contains(p.origins[k], x)) continue;
            after.push_back(refs[k]);
            near_.push_back(now[k]);
        }
        if (!within(p.inputspans[q], near_, tol)) return false;
    }
    p.valid = true;
    return true;
}

void RunInput::commit()
{
    Pending& p = pending_;
    if (!p.valid) return;
    for (std::size_t q = 0; q < p.input.size(); ++q) {
        inputspans_.emplace(p.input[q], p.inputspans[q]);
        descendants_[p.input[q]] = p.descendants[q];
    }
    for (std::size_t k = 0; k < p.refs.size(); ++k) origins_[p.refs[k]] = p.origins[k];
    p.valid = false;
}

bool keptwithin(const Drawing& d, std::initializer_list<int32_t> refs,
                std::initializer_list<Span> now, std::initializer_list<Span> before, double tol,
                RunInput* input)
{
    for (const Span& e : now) {
        if (!within(e, before.begin(), before.size(), tol)) return false;
    }
    // And the other way: no part of the old elements, such as the corner
    // that a fillet cuts off, lies farther than tol from the new ones.
    for (const Span& e : before) {
        if (!within(e, now.begin(), now.size(), tol)) return false;
    }
    if (input == nullptr) return true;
    if (refs.size() != now.size()) return false;
    return input->holds(d, refs.begin(), now.begin(), now.size(), tol);
}

}  // namespace trellane

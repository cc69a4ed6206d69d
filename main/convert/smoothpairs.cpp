// The pair searches of the smoothing steps: the pairs whose ends may meet,
// found through an index of the element ends and treated in the old order.
#include "smoothpairs.h"

#include "geolib/auxmath1.h"

#include <cmath>
#include <cstring>
#include <exception>

namespace trellane {

namespace {

constexpr double endtol = 0.001;        // ends meet within it on both axes
constexpr double torad = 0.0174532925199433;  // the line/arc steps' degrees

}  // namespace

void PairEnds::add(int32_t code, double x, double y)
{
    if (!std::isnan(x) && !std::isnan(y)) ix_.add(code, x, y);
}

void PairEnds::addends(int32_t code, const double e[4])
{
    add(code, e[0], e[1]);
    add(code, e[2], e[3]);
}

void PairEnds::build()
{
    ix_.build(2 * SpatialIndex::reach(0, endtol));
}

void PairEnds::near(double x, double y, std::vector<int32_t>& out) const
{
    if (std::isnan(x) || std::isnan(y)) return;
    ix_.near(x, y, endtol, [&out](int32_t code) { out.push_back(code); });
}

void PairEnds::nearends(const double e[4], std::vector<int32_t>& out) const
{
    near(e[0], e[1], out);
    near(e[2], e[3], out);
}

void lineends(const Drawing& d, int32_t i, double e[4])
{
    e[0] = d.linex1[i];
    e[1] = d.liney1[i];
    e[2] = d.linex2[i];
    e[3] = d.liney2[i];
}

// As getkl2 takes them: the store's degrees times torad, the points as
// linearcjoint computes them.
void linearcends(const Drawing& d, int32_t j, double e[4])
{
    const double cx = d.arccx[j], cy = d.arccy[j], r = d.arcr[j];
    const double a1 = d.arca1[j] * torad, a2 = d.arca2[j] * torad;
    e[0] = cx + r * std::cos(a1);
    e[1] = cy + r * std::sin(a1);
    e[2] = cx + r * std::cos(a2);
    e[3] = cy + r * std::sin(a2);
}

// As the arc/arc steps load an arc and gettyp2 folds its angles before it
// compares the ends.
void arcarcends(const Drawing& d, int32_t j, double e[4])
{
    const ArcRad a = loadarc(d, j);
    const double sa = foldangle(a.sa), ea = foldangle(a.ea);
    e[0] = a.cx + a.r * std::cos(sa);
    e[1] = a.cy + a.r * std::sin(sa);
    e[2] = a.cx + a.r * std::cos(ea);
    e[3] = a.cy + a.r * std::sin(ea);
}

LineCopy::LineCopy(const Drawing& d, int32_t i)
{
    lineends(d, i, v);
}

bool LineCopy::same(const Drawing& d, int32_t i) const
{
    double now[4];
    lineends(d, i, now);
    return std::memcmp(now, v, sizeof v) == 0;
}

ArcCopy::ArcCopy(const Drawing& d, int32_t j)
    : v{d.arccx[j], d.arccy[j], d.arcr[j], d.arca1[j], d.arca2[j]}
{
}

bool ArcCopy::same(const Drawing& d, int32_t j) const
{
    const double now[5] = {d.arccx[j], d.arccy[j], d.arcr[j], d.arca1[j], d.arca2[j]};
    return std::memcmp(now, v, sizeof v) == 0;
}

// Line by line; for each line the arcs below the arc count at that line
// whose ends may meet its ends, in index order. A pair changes at most the
// line, its arc and appends arcs (beyond the bound of this line): a changed
// arc is indexed again, so are the appended ones, which later lines meet;
// a changed line is looked up again for the arcs after the one it met.
void linearcpass(Drawing& d, PairStep s, PairRoutine pair)
{
    if (!linearcbegin(d)) return;
    const JunctionGrid junctions(d);
    s.junctions = &junctions;
    const Drawing& cd = d;
    PairEnds arcs;
    double e[4];
    auto index = [&](int32_t j) {
        linearcends(cd, j, e);
        arcs.addends(j, e);
    };
    for (int32_t j = 0; j < cd.arccount; ++j) index(j);
    arcs.build();
    std::vector<int32_t> partners;
    auto find = [&](int32_t i, int32_t after, int32_t below) {
        partners.clear();
        lineends(cd, i, e);
        arcs.nearends(e, partners);
        pairsof(partners, after, below, cd.arccontour, cd.linecontour[i]);
    };
    const int32_t lines = cd.linecount;
    for (int32_t i = 0; i < lines; ++i) {
        if (!linearcline(d, i)) return;
        const int32_t below = cd.arccount;
        find(i, -1, below);
        for (std::size_t p = 0; p < partners.size(); ++p) {
            const int32_t j = partners[p];
            const LineCopy line(cd, i);
            const ArcCopy arc(cd, j);
            const int32_t count = cd.arccount;
            try {
                pair(d, i, j, s);
            } catch (const std::exception&) {
            }
            if (!arc.same(cd, j)) index(j);
            for (int32_t k = count; k < cd.arccount; ++k) index(k);
            if (!line.same(cd, i)) {
                find(i, j, below);
                p = static_cast<std::size_t>(-1);  // the loop's ++ starts the new list
            }
        }
    }
}

// Arc by arc below the count at the start; for each arc the later ones
// whose ends may meet its ends, in index order. A pair changes at most its
// two arcs (and appends arcs beyond the bound): a changed second arc is
// indexed again, and a changed first arc is looked up again for the arcs
// after the one it met (it is no later arc's partner, so its new ends need
// no entry).
bool arcarcpass(Drawing& d, PairStep s, PairRoutine pair, bool (*at)(Drawing&, int32_t))
{
    const JunctionGrid junctions(d);
    s.junctions = &junctions;
    const Drawing& cd = d;
    const int32_t n = cd.arccount;
    PairEnds arcs;
    double e[4];
    auto index = [&](int32_t j) {
        arcarcends(cd, j, e);
        arcs.addends(j, e);
    };
    for (int32_t j = 0; j < n; ++j) index(j);
    arcs.build();
    std::vector<int32_t> partners;
    auto find = [&](int32_t i, int32_t after) {
        partners.clear();
        arcarcends(cd, i, e);
        arcs.nearends(e, partners);
        pairsof(partners, after, n, cd.arccontour, cd.arccontour[i]);
    };
    for (int32_t i = 0; i < n; ++i) {
        if (!at(d, i)) return false;
        find(i, i);
        for (std::size_t p = 0; p < partners.size(); ++p) {
            const int32_t j = partners[p];
            const ArcCopy first(cd, i), second(cd, j);
            pair(d, i, j, s);
            if (!second.same(cd, j)) index(j);
            if (!first.same(cd, i)) {
                find(i, j);
                p = static_cast<std::size_t>(-1);
            }
        }
    }
    return true;
}

// Pass 1 pairs start with start, 2 start with end, 3 end with start, 4 end
// with end; the pass's end of line i is the corner P. Each pass: line by
// line, the later lines whose pass end Q may meet P, in index order. A pair changes at most its two lines; P stays as read, so only
// the partner's new end needs indexing (the first line is no later line's
// partner in this pass).
void linelinepasses(Drawing& d, PairStep s)
{
    const JunctionGrid junctions(d);
    s.junctions = &junctions;
    const Drawing& cd = d;
    std::vector<int32_t> partners;
    for (int p = 1; p <= 4; ++p) {
        const LinePass pass{p <= 2, p == 1 || p == 3};
        const int32_t n = cd.linecount;
        PairEnds ends;
        auto index = [&](int32_t k) {
            if (pass.qstart) {
                ends.add(k, cd.linex1[k], cd.liney1[k]);
            } else {
                ends.add(k, cd.linex2[k], cd.liney2[k]);
            }
        };
        for (int32_t k = 0; k < n; ++k) index(k);
        ends.build();
        for (int32_t i = 0; i < n; ++i) {
            double px = 0, py = 0;
            const LineAt at = linelineat(d, i, pass, s, px, py);
            if (at == LineAt::stop) return;
            if (at == LineAt::skip) continue;
            partners.clear();
            ends.near(px, py, partners);
            pairsof(partners, i, n, cd.linecontour, cd.linecontour[i]);
            for (const int32_t k : partners) {
                const LineCopy line(cd, k);
                linelinepair(d, i, k, pass, px, py, s);
                if (!line.same(cd, k)) index(k);
            }
        }
    }
}

}  // namespace trellane

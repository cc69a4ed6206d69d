// Random drawings made to sit on the edges of the pair tests' tolerances:
// ends on and beside each other by every tolerance, lines repeated (reversed,
// nudged) and continued straight on, arcs repeated and continued on their
// circle, arcs across 0 and full circles, now and then a number that is not
// finite or is huge. The differential tests of the fast searches use them,
// and so does the benchmark.
#pragma once

#include "store/store.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace trellane::edge {

class Maker {
public:
    explicit Maker(uint64_t seed) : rng_(seed) {}

    int pick(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }
    bool chance(int percent) { return pick(100) < percent; }

    // v, or v moved by one of the tolerances of the searches, just under,
    // at or just over it.
    double beside(double v)
    {
        static const double steps[] = {0.001, 0.0001, 0.01, 0.02, 0.05, 0.0005, 0.002, 0.1, 0.11};
        const double s = steps[pick(9)];
        switch (pick(9)) {
        case 0:
        case 1:
        case 2: return v;
        case 3: return v - s;
        case 4: return v + s;
        case 5: return std::nextafter(v - s, chance(50) ? inf() : -inf());
        case 6: return std::nextafter(v + s, chance(50) ? inf() : -inf());
        case 7: return v + (static_cast<double>(pick(2001)) - 1000) * 1e-6;
        default: return std::nextafter(v, chance(50) ? inf() : -inf());
        }
    }

    // A drawing of n elements over a square of the given side from (base,
    // base); arcs: the share of arcs in percent.
    void drawing(Drawing& d, int n, double side, double base, int arcs)
    {
        side_ = side;
        basex_ = basey_ = base;
        for (int k = 0; k < n; ++k) {
            if (chance(arcs)) {
                arc(d);
            } else {
                line(d);
            }
        }
        for (int32_t i = 0; i < d.linecount; ++i) d.linecontour[i] = pick(3);
        for (int32_t i = 0; i < d.arccount; ++i) d.arccontour[i] = pick(3);
    }

    // A small drawing as the differential tests take it: up to 40 elements
    // on a square of side 1 to 4 (sides 0.5 to 3 when it has no arcs), now
    // and then far from 0, now and then with a number that is not finite.
    void small(Drawing& d, int arcs)
    {
        const double base = chance(5) ? (chance(50) ? 1e9 : -3e5) : 0;
        const int n = 1 + pick(40);
        const double side = arcs > 0 ? 1 + pick(4) : 0.5 + 0.5 * pick(6);
        drawing(d, n, side, base, arcs);
        if (chance(20)) oddities(d);
    }

    // A large drawing of n elements as small drawings of `per` elements on
    // squares of the given side, laid side by side in rows, so that each
    // element meets its neighbours as in a small one.
    void tiles(Drawing& d, int32_t n, int per, double side, int arcs)
    {
        const auto row = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(n) / per)));
        side_ = side;
        for (int32_t t = 0, made = 0; made < n; ++t) {
            basex_ = side * (t % row);
            basey_ = side * (t / row);
            pool_.clear();
            firstline_ = d.linecount;
            firstarc_ = d.arccount;
            const int k = static_cast<int>(std::min<int32_t>(per, n - made));
            for (int e = 0; e < k; ++e) {
                if (chance(arcs)) {
                    arc(d);
                } else {
                    line(d);
                }
            }
            made += k;
        }
        for (int32_t i = 0; i < d.linecount; ++i) d.linecontour[i] = pick(3);
        for (int32_t i = 0; i < d.arccount; ++i) d.arccontour[i] = pick(3);
    }

    // Contours of n elements in all for the smoothing steps: lines and arcs
    // (either way round) joined end to end, each turning from the last by a
    // kink on or beside the bounds of the joint tests (the tangent window
    // 1.74E-05 .. 0.4 rad, the corner window 0.11 .. 179.9 degrees, the
    // refit's 0.01 degree and the arc fillet's 0.00174 rad) or by any angle,
    // each joint exact or beside the end by a tolerance (0.001, 0.01, 0.05
    // ...), now and then closed, or branching off an earlier joint (three
    // ends at a junction point). Over a square of the given side from base;
    // angles across 0, below 0 and above 360 degrees. Elements stand in the
    // order they were made, or mixed up.
    void contours(Drawing& d, int n, double side, double base)
    {
        static const double kinks[] = {0,      1.74e-5, 1.7e-5, 1.8e-5, 1.745e-4, 1.7e-4, 0.00174,
                                       0.0017, 0.0018,  0.0019198621771937625, 0.0019, 0.002,
                                       0.01,   0.1,     0.4,    0.39999,       0.40001, 0.6,
                                       1.2,    2.0,     3.139847324337526,   3.1398, 3.1399,
                                       3.14159265358979};
        static const double lengths[] = {0.1, 0.0999, 0.1001, 0.05, 0.3, 0.6, 1, 2, 3};
        static const double radii[] = {0.15, 0.1499, 0.2, 0.5, 1, 2.5, 6, 20};
        constexpr double pi = 3.14159265358979;
        const int32_t firstline = d.linecount, firstarc = d.arccount;
        std::vector<std::pair<double, double>> joints;
        int made = 0;
        while (made < n) {
            double x = base + side * 0.001 * pick(1001), y = base + side * 0.001 * pick(1001);
            if (!joints.empty() && chance(15)) {
                const auto p = joints[static_cast<std::size_t>(pick(static_cast<int>(joints.size())))];
                x = p.first;
                y = p.second;
            }
            const double x0 = x, y0 = y;
            double h = 2 * pi * 0.001 * pick(1000);
            const int m = 1 + pick(12);
            for (int e = 0; e < m && made < n; ++e, ++made) {
                joints.push_back({x, y});
                if (e > 0) {
                    const double k = chance(85) ? kinks[pick(24)] : 0.001 * pick(3142);
                    h += chance(50) ? k : -k;
                }
                if (e > 0 && chance(25)) {
                    x = beside(x);
                    y = beside(y);
                }
                const bool closing = e == m - 1 && m > 2 && chance(30);
                if (chance(45)) {
                    const double len = lengths[pick(9)];
                    double ex = x + len * std::cos(h), ey = y + len * std::sin(h);
                    if (closing) {
                        ex = x0;
                        ey = y0;
                    }
                    if (chance(50)) {
                        addline(d, x, y, ex, ey);
                    } else {
                        addline(d, ex, ey, x, y);
                    }
                    x = ex;
                    y = ey;
                    continue;
                }
                // An arc leaving (x, y) along h, turning left or right.
                const double r = radii[pick(8)];
                const double sweep = chance(20) ? 0.005 * (1 + pick(10)) : 0.1 * (1 + pick(25));
                const double turn = chance(50) ? 1 : -1;
                const double cx = x - turn * r * std::sin(h), cy = y + turn * r * std::cos(h);
                const double u0 = std::atan2(y - cy, x - cx), u1 = u0 + turn * sweep;
                double a1 = (turn > 0 ? u0 : u1) * 180 / pi, a2 = (turn > 0 ? u1 : u0) * 180 / pi;
                switch (pick(6)) {
                case 0: a1 += 360, a2 += 360; break;
                case 1: if (a1 < 0) a1 += 360; if (a2 < 0) a2 += 360; break;
                case 2: a1 -= 360, a2 -= 360; break;
                default: break;
                }
                addarc(d, cx, cy, r, a1, a2);
                x = cx + r * std::cos(u1);
                y = cy + r * std::sin(u1);
                h += turn * sweep;
            }
        }
        if (chance(50)) mixup(d, firstline, firstarc);
    }

    // Now and then an end that is not a number or not finite, or a far one.
    void oddities(Drawing& d)
    {
        const double odd[] = {nan(), inf(), -inf(), 1e300, -1e300, 1.7e308};
        if (chance(30) && d.linecount > 0) {
            const int32_t l = pick(d.linecount);
            switch (pick(4)) {
            case 0: d.linex1[l] = odd[pick(6)]; break;
            case 1: d.liney1[l] = odd[pick(6)]; break;
            case 2: d.linex2[l] = odd[pick(6)]; break;
            default: d.liney2[l] = odd[pick(6)]; break;
            }
        }
        if (chance(20) && d.arccount > 0) {
            const int32_t k = pick(d.arccount);
            switch (pick(4)) {
            case 0: d.arcr[k] = odd[pick(6)]; break;
            case 1: d.arccx[k] = odd[pick(6)]; break;
            case 2: d.arca1[k] = odd[pick(6)]; break;
            default: d.arca2[k] = odd[pick(3)]; break;
            }
        }
    }

    static double inf() { return std::numeric_limits<double>::infinity(); }
    static double nan() { return std::numeric_limits<double>::quiet_NaN(); }

private:
    static constexpr double deg = 0.0174532925199433;

    // The lines and the arcs from the given ones on in random orders.
    void mixup(Drawing& d, int32_t firstline, int32_t firstarc)
    {
        shuffle(firstline, d.linecount, d.linex1, d.liney1, d.linex2, d.liney2);
        shuffle(firstarc, d.arccount, d.arccx, d.arccy, d.arcr, d.arca1, d.arca2);
    }

    // Slots first .. end - 1 of the given arrays in one random order.
    template <typename... S>
    void shuffle(int32_t first, int32_t end, S&... slots)
    {
        for (int32_t i = end - 1; i > first; --i) {
            const int32_t k = first + pick(i - first + 1);
            (std::swap(slots[i], slots[k]), ...);
        }
    }

    std::pair<double, double> point()
    {
        if (!pool_.empty() && chance(75)) {
            const auto p = pool_[static_cast<std::size_t>(pick(static_cast<int>(pool_.size())))];
            return {beside(p.first), beside(p.second)};
        }
        const int steps = static_cast<int>(2 * side_) + 1;
        return {basex_ + 0.5 * pick(steps), basey_ + 0.5 * pick(steps)};
    }

    void addline(Drawing& d, double x1, double y1, double x2, double y2)
    {
        const int32_t i = d.linecount;
        if (i >= maxlines) return;
        d.linex1[i] = x1;
        d.liney1[i] = y1;
        d.linex2[i] = x2;
        d.liney2[i] = y2;
        d.elemorder[d.linecount + d.arccount] = i;
        d.linecount += 1;
        remember(x1, y1);
        remember(x2, y2);
    }

    void addarc(Drawing& d, double cx, double cy, double r, double a1, double a2)
    {
        const int32_t i = d.arccount;
        if (i >= maxarcs) return;
        d.arccx[i] = cx;
        d.arccy[i] = cy;
        d.arcr[i] = r;
        d.arca1[i] = a1;
        d.arca2[i] = a2;
        d.elemorder[d.linecount + d.arccount] = arcref + i;
        d.arccount += 1;
        remember(cx + r * std::cos(a1 * deg), cy + r * std::sin(a1 * deg));
        remember(cx + r * std::cos(a2 * deg), cy + r * std::sin(a2 * deg));
    }

    // Keeps the pool of recent ends small, so that a large drawing still
    // has its ends near each other.
    void remember(double x, double y)
    {
        if (pool_.size() < 64) {
            pool_.push_back({x, y});
        } else {
            pool_[static_cast<std::size_t>(pick(64))] = {x, y};
        }
    }

    void line(Drawing& d)
    {
        const int32_t last = d.linecount - 1;
        if (last >= firstline_ && chance(12)) {
            // A repeat of the last line, maybe reversed, maybe nudged.
            double x1 = d.linex1[last], y1 = d.liney1[last], x2 = d.linex2[last], y2 = d.liney2[last];
            if (chance(50)) {
                std::swap(x1, x2);
                std::swap(y1, y2);
            }
            if (chance(50)) {
                x1 = beside(x1);
                y2 = beside(y2);
            }
            addline(d, x1, y1, x2, y2);
            return;
        }
        if (last >= firstline_ && chance(15)) {
            // Straight on from the last line, by its length or a bit of it,
            // maybe turned by a hair.
            const double x = d.linex2[last], y = d.liney2[last];
            const double f = chance(50) ? 1 : 0.01 * (1 + pick(30));
            const double t = chance(50) ? 0 : 0.001 * pick(5);
            const double dx = x - d.linex1[last], dy = y - d.liney1[last];
            const double ux = f * (dx * std::cos(t) - dy * std::sin(t)), uy = f * (dx * std::sin(t) + dy * std::cos(t));
            if (chance(50)) {
                addline(d, x, y, x + ux, y + uy);
            } else {
                addline(d, x + ux, y + uy, beside(x), beside(y));
            }
            return;
        }
        const auto a = point();
        const auto b = chance(8) ? a : point();
        addline(d, a.first, a.second, b.first, b.second);
    }

    void arc(Drawing& d)
    {
        static const double starts[] = {0, 90, 180, 270, 350, 359.9999, 45.5, 360, -10, 370};
        const int32_t last = d.arccount - 1;
        if (last >= firstarc_ && chance(25)) {
            // Continue the last arc on its circle, or repeat it.
            const double cx = d.arccx[last], cy = d.arccy[last], r = d.arcr[last];
            const double a2 = d.arca2[last];
            if (chance(30)) {
                addarc(d, beside(cx), cy, r, d.arca1[last], a2);
            } else {
                const double from = chance(20) ? 0 : a2 + (chance(50) ? 0 : 0.001 * (pick(21) - 10));
                double to = from + 10 * (1 + pick(20));
                if (to > 360 && chance(70)) to -= 360;
                addarc(d, chance(80) ? cx : beside(cx), cy, chance(80) ? r : r + 0.0005 * pick(4), from, to);
            }
            return;
        }
        const auto c = point();
        const double r = 0.25 * (1 + pick(8));
        const double a1 = chance(70) ? starts[pick(10)] : 0.1 * pick(3600);
        double a2 = 0;
        switch (pick(5)) {
        case 0: a2 = a1; break;                                           // full circle
        case 1: a2 = a1 >= 340 ? a1 - 340 : a1 + 20; break;                // across 0
        case 2: a2 = a1 + 360 - 0.001 / (r * deg) * (0.5 + 0.5 * pick(3)); break;
        default: a2 = 0.1 * pick(3600);
        }
        addarc(d, c.first, c.second, r, a1, a2);
    }

    std::mt19937_64 rng_;
    std::vector<std::pair<double, double>> pool_;
    double side_ = 4, basex_ = 0, basey_ = 0;
    // The first elements of the small drawing being made: the repeats and
    // continuations stay within it.
    int32_t firstline_ = 0, firstarc_ = 0;
};

}  // namespace trellane::edge

// Flattening of splines and elliptical arcs into runs of short lines.
#include "curves.h"

#include <algorithm>
#include <cmath>

namespace trellane::curves {

// Turns parametric curves into vertex lists by testing sample points against chords and halving
// where the gap is too big. The spline and ellipse routines each build a point function, store the
// curve's first vertex themselves and then hand one parameter range after another to a shared
// subdivider, which appends only end points. That subdivider measures the gap with the segment
// distance and throws once the line limit is passed. NURBS input is repaired before evaluation,
// because the point routine relies on consistent knots and weights.
double segdist(P2 p, P2 a, P2 b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // With a and b equal, t stays 0 and the result is the distance to a, so a part whose ends
    // coincide can still be measured and split.
    double t = 0;
    if (len2 > 0) {
        t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
        t = std::clamp(t, 0.0, 1.0);
    }
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

namespace {

// Splits [t0, t1] into `pieces` equal parts and halves each part until the
// curve's points at a quarter, half and three quarters of it lie within tol
// of its chord. The three probes catch S-shaped parts whose middle lies on the
// chord. Appends the end point of every accepted part to out.
template <class F>
void adaptive(const F& f, double t0, double t1, int pieces, double tol, std::vector<P2>& out,
              std::size_t maxlines)
{
    // A parameter range with its end points already evaluated; halves inherit them, so
    // neighbouring parts share identical vertices.
    struct Part {
        double a, b;
        P2 pa, pb;
        int depth;
    };
    std::vector<Part> stack;
    P2 prev = f(t0);
    for (int i = 0; i < pieces; ++i) {
        const double a = t0 + (t1 - t0) * i / pieces;
        // The last piece takes t1 itself, so rounding cannot move the curve's end.
        const double b = i + 1 == pieces ? t1 : t0 + (t1 - t0) * (i + 1) / pieces;
        stack.push_back({a, b, prev, f(b), 0});
        prev = stack.back().pb;
        // Left halves are taken first, so vertices come out in curve order.
        while (!stack.empty()) {
            const Part p = stack.back();
            stack.pop_back();
            const double m = 0.5 * (p.a + p.b);
            const P2 pm = f(m);
            double err = segdist(pm, p.pa, p.pb);
            if (err <= tol) {
                err = std::max(segdist(f(0.5 * (p.a + m)), p.pa, p.pb),
                               segdist(f(0.5 * (m + p.b)), p.pa, p.pb));
            }
            // The depth limit ends the halving at kinks or where tol is below rounding. A NaN
            // error fails both comparisons, so such a part is accepted instead of split.
            if (err > tol && p.depth < 30) {
                stack.push_back({m, p.b, pm, p.pb, p.depth + 1});
                stack.push_back({p.a, m, p.pa, pm, p.depth + 1});
            } else {
                // out holds one vertex more than the lines it makes.
                if (out.size() > maxlines) throw TooManyLines{};
                out.push_back(p.pb);
            }
        }
    }
}

bool same(P2 a, P2 b) { return a.x == b.x && a.y == b.y; }

}  // namespace

P2 nurbspoint(int degree, const std::vector<double>& knots, const std::vector<P2>& ctrl,
              const std::vector<double>& weights, double u)
{
    const int n = static_cast<int>(ctrl.size());
    const int p = degree;
    // The span k with knots[k] <= u < knots[k + 1], kept inside p .. n - 1.
    int k = static_cast<int>(std::upper_bound(knots.begin() + p, knots.begin() + n, u) - knots.begin()) - 1;
    // At the curve's end the search yields n - 1, the last span, as no knot before index n exceeds
    // u. With p = 2 and knots 0 0 0 1 2 2 2 (n = 4), u = 0.5 gives k = 2 and u = 2 gives k = 3.
    // The clamp catches u below knots[p].
    k = std::clamp(k, p, n - 1);
    // Room for p + 1 homogeneous values, so the degree must not exceed 31; flattennurbs lowers it
    // to that.
    double hx[32], hy[32], hw[32];
    for (int j = 0; j <= p; ++j) {
        const int i = k - p + j;
        const double w = weights[static_cast<std::size_t>(i)];
        hx[j] = ctrl[static_cast<std::size_t>(i)].x * w;
        hy[j] = ctrl[static_cast<std::size_t>(i)].y * w;
        hw[j] = w;
    }
    for (int r = 1; r <= p; ++r) {
        // Runs downwards because entry j needs entry j - 1 from the previous round.
        for (int j = p; j >= r; --j) {
            const int i = k - p + j;
            const double den = knots[static_cast<std::size_t>(i + p - r + 1)] - knots[static_cast<std::size_t>(i)];
            const double a = den > 0 ? (u - knots[static_cast<std::size_t>(i)]) / den : 0.0;
            hx[j] = (1 - a) * hx[j - 1] + a * hx[j];
            hy[j] = (1 - a) * hy[j - 1] + a * hy[j];
            hw[j] = (1 - a) * hw[j - 1] + a * hw[j];
        }
    }
    if (hw[p] == 0) {
        return ctrl[static_cast<std::size_t>(k)];
    }
    return {hx[p] / hw[p], hy[p] / hw[p]};
}

std::vector<P2> flattennurbs(int degree, std::vector<double> knots, const std::vector<P2>& ctrl,
                             std::vector<double> weights, double tol, std::size_t maxlines)
{
    const int n = static_cast<int>(ctrl.size());
    if (n < 2 || degree < 1) {
        return ctrl;
    }
    // Three control points with degree 5 give p = 2. The knot count is then checked against the
    // lowered degree, so the 9 knots that fit degree 5 are replaced by 6 new ones.
    const int p = std::min({degree, n - 1, 31});
    bool knotsok = static_cast<int>(knots.size()) == n + p + 1;
    for (std::size_t i = 1; knotsok && i < knots.size(); ++i) {
        knotsok = std::isfinite(knots[i]) && knots[i] >= knots[i - 1];
    }
    // Knots p to n bound the curve's parameter range; if they are equal, no span would be left to
    // flatten.
    if (knotsok) {
        knotsok = knots[static_cast<std::size_t>(n)] > knots[static_cast<std::size_t>(p)];
    }
    if (!knotsok) {
        // Clamped and uniform: p + 1 zeros, the inner knots, p + 1 ones.
        knots.assign(static_cast<std::size_t>(n + p + 1), 0.0);
        for (int i = 0; i <= n + p; ++i) {
            // For n = 4 and p = 2 this gives 0 0 0 1 2 2 2, so each inner span has length 1.
            knots[static_cast<std::size_t>(i)] = std::clamp(static_cast<double>(i - p), 0.0, static_cast<double>(n - p));
        }
    }
    if (static_cast<int>(weights.size()) != n) {
        weights.assign(static_cast<std::size_t>(n), 1.0);
    }
    for (auto& w : weights) {
        // Written as a negated comparison so that NaN is replaced too.
        if (!(w > 0) || !std::isfinite(w)) w = 1.0;
    }
    std::vector<P2> out;
    auto f = [&](double u) { return nurbspoint(p, knots, ctrl, weights, u); };
    out.push_back(f(knots[static_cast<std::size_t>(p)]));
    // Span by span, so that no span is skipped by an early probe.
    for (int k = p; k < n; ++k) {
        const double a = knots[static_cast<std::size_t>(k)];
        const double b = knots[static_cast<std::size_t>(k + 1)];
        // Repeated knots make spans of zero length, which add no vertices.
        if (b > a) {
            adaptive(f, a, b, p + 1, tol, out, maxlines);
        }
    }
    return out;
}

std::vector<P2> flattenfit(std::vector<P2> fit, bool closed, double tol, std::size_t maxlines)
{
    std::vector<P2> pts;
    for (const P2& q : fit) {
        // Equal neighbours would give a zero chord length, by which the spline formulas below
        // divide.
        if (pts.empty() || !same(pts.back(), q)) pts.push_back(q);
    }
    // Closing only repeats the first point; the ends stay natural, so the tangents need not agree
    // at the join.
    if (closed && pts.size() > 2 && !same(pts.front(), pts.back())) {
        pts.push_back(pts.front());
    }
    const std::size_t n = pts.size();
    if (n < 3) {
        return pts;
    }
    std::vector<double> t(n, 0.0);
    for (std::size_t i = 1; i < n; ++i) {
        t[i] = t[i - 1] + std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    }
    // Natural cubic spline per coordinate: second derivatives from the
    // tridiagonal system (Thomas algorithm), zero at both ends.
    auto seconds = [&](auto coord) {
        std::vector<double> m(n, 0.0), c(n, 0.0), r(n, 0.0);
        for (std::size_t i = 1; i + 1 < n; ++i) {
            const double h0 = t[i] - t[i - 1];
            const double h1 = t[i + 1] - t[i];
            const double rhs = 6 * ((coord(i + 1) - coord(i)) / h1 - (coord(i) - coord(i - 1)) / h0);
            const double diag = 2 * (h0 + h1) - h0 * c[i - 1];
            c[i] = h1 / diag;
            r[i] = (rhs - h0 * r[i - 1]) / diag;
        }
        // n is at least 3 here, so the unsigned index starts at 1 or more and stops at 0 without
        // wrapping.
        for (std::size_t i = n - 2; i >= 1; --i) {
            m[i] = r[i] - c[i] * m[i + 1];
        }
        return m;
    };
    const auto mx = seconds([&](std::size_t i) { return pts[i].x; });
    const auto my = seconds([&](std::size_t i) { return pts[i].y; });
    std::vector<P2> out{pts.front()};
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double h = t[i + 1] - t[i];
        auto f = [&](double s) {
            const double a = (t[i + 1] - s) / h;
            const double b = (s - t[i]) / h;
            auto val = [&](double y0, double y1, double m0, double m1) {
                return a * y0 + b * y1 + ((a * a * a - a) * m0 + (b * b * b - b) * m1) * h * h / 6;
            };
            return P2{val(pts[i].x, pts[i + 1].x, mx[i], mx[i + 1]),
                      val(pts[i].y, pts[i + 1].y, my[i], my[i + 1])};
        };
        adaptive(f, t[i], t[i + 1], 2, tol, out, maxlines);
        // Replaces the evaluated end with the exact fit point, so rounding in the spline formula
        // does not shift it.
        out.back() = pts[i + 1];
    }
    return out;
}

double ellipselines(P2 u, P2 v, double t0, double t1, double tol)
{
    // For a full circle of radius 100 and tol 0.005, bend is about 141.4 and the estimate about
    // 374 lines.
    const double bend = std::hypot(std::hypot(u.x, u.y), std::hypot(v.x, v.y));
    const double n = (t1 - t0) * std::sqrt(bend / (8 * tol));
    // NaN also becomes infinity, so a caller comparing the estimate with its remaining room
    // refuses the arc before flattening it.
    return std::isfinite(n) ? n : std::numeric_limits<double>::infinity();
}

std::vector<P2> flattenellipse(P2 c, P2 u, P2 v, double t0, double t1, double tol, std::size_t maxlines)
{
    auto f = [&](double t) {
        const double ct = std::cos(t);
        const double st = std::sin(t);
        return P2{c.x + ct * u.x + st * v.x, c.y + ct * u.y + st * v.y};
    };
    std::vector<P2> out{f(t0)};
    // Starting parts span at most about an eighth of pi, so the probes begin on gently curved
    // pieces. An arc of 1 radian works out at 3 pieces and is raised to 4.
    const int pieces = std::max(4, static_cast<int>(std::ceil((t1 - t0) / (3.14159265358979 / 8))));
    adaptive(f, t0, t1, pieces, tol, out, maxlines);
    return out;
}

}  // namespace trellane::curves

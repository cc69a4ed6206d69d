// The largest distance of an element from a set of elements, by splitting the
// element until Lipschitz and convexity bounds settle it (see deviation.h).
#include "deviation.h"

#include "spatialindex.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <utility>

namespace trellane {

namespace {

constexpr double twopi = 6.283185307179586;
constexpr double inf = std::numeric_limits<double>::infinity();
// Work bound of one question: past it the answer is taken from the bounds
// as they stand (still an upper bound), and within() refuses.
constexpr std::size_t maxevals = 2000000;

// Sweep of an arc in (0, 2 pi]; equal angles give the full circle.
double sweepof(double a1, double a2)
{
    double s = std::fmod(a2 - a1, twopi);
    if (s < 0) s += twopi;
    if (s == 0) s = twopi;
    return s;
}

double hyp(double dx, double dy)
{
    return std::hypot(dx, dy);
}

double segdistance(double px, double py, double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double ll = dx * dx + dy * dy;
    if (ll == 0) return hyp(px - x1, py - y1);
    double t = ((px - x1) * dx + (py - y1) * dy) / ll;
    t = std::clamp(t, 0.0, 1.0);
    return hyp(px - (x1 + t * dx), py - (y1 + t * dy));
}

double arcdistance(double px, double py, const Span& e)
{
    const double dx = px - e.cx, dy = py - e.cy;
    const double rho = hyp(dx, dy);
    const double sweep = sweepof(e.a1, e.a2);
    if (sweep >= twopi) return std::fabs(rho - e.r);
    double d = std::fmod(std::atan2(dy, dx) - e.a1, twopi);
    if (d < 0) d += twopi;
    if (d <= sweep) return std::fabs(rho - e.r);
    const double sx = e.cx + e.r * std::cos(e.a1), sy = e.cy + e.r * std::sin(e.a1);
    const double ex = e.cx + e.r * std::cos(e.a2), ey = e.cy + e.r * std::sin(e.a2);
    return std::min(hyp(px - sx, py - sy), hyp(px - ex, py - ey));
}

// Largest magnitude among the values that decide the geometry: sets the
// scale below which doubles cannot tell distances apart.
double scaleof(const Span& e)
{
    if (e.isarc) {
        return std::max({std::fabs(e.cx), std::fabs(e.cy), std::fabs(e.r)}) + e.r;
    }
    return std::max({std::fabs(e.x1), std::fabs(e.y1), std::fabs(e.x2), std::fabs(e.y2)});
}

// What a point knows of one element of the set: its distance, the distances
// from the element's two ends, and where it stands in the element's main
// regime (for an arc the distance from the centre and the angle past a1, for
// a segment the signed distance from its line and the foot along it).
struct Near {
    double dist = 0;
    double ds = 0, de = 0;
    double main = 0, pos = 0;
};

// True when the angle a lies on the counter-clockwise way from t0 through w.
bool onturn(double a, double t0, double w)
{
    double d = std::fmod(a - t0, twopi);
    if (d < 0) d += twopi;
    return d <= w;
}

// A fixed point G seen from the searched element, when that is an arc: the
// direction of the ray that matters and the distance from G of the arc's
// point on it, taken when a piece of the arc passes that ray.
struct Toward {
    bool any = false;  // false for a line, a radius of 0 or G at the centre
    double angle = 0, value = 0;
};

// The search over one element: the points evaluated so far, each with what
// it knows of every element of the set, and the bound of an interval.
class Search {
public:
    Search(const Span& e, const Span* from, std::size_t n) : e_(e), from_(from), n_(n)
    {
        length_ = e.length();
        double scale = scaleof(e);
        for (std::size_t j = 0; j < n; ++j) scale = std::max(scale, scaleof(from[j]));
        // Below this, lengths along the element are lost in rounding.
        floorlen_ = std::max(scale, 1.0) * 4e-16;
        // What depends on the element and one element of the set alone is
        // worked out once here, not at every point and every bound.
        fixed_.resize(n);
        for (std::size_t j = 0; j < n; ++j) fixed_[j] = fixedof(from[j]);
    }

    double length() const { return length_; }
    double floorlen() const { return floorlen_; }
    std::size_t evals() const { return evals_; }

    // Evaluates the point at s; returns its index.
    std::size_t eval(double s)
    {
        ++evals_;
        double px = 0, py = 0;
        e_.at(s, px, py);
        const std::size_t k = f_.size();
        double best = inf;
        for (std::size_t j = 0; j < n_; ++j) {
            near_.push_back(nearof(px, py, from_[j], fixed_[j]));
            best = std::min(best, near_.back().dist);
        }
        f_.push_back(best);
        s_.push_back(s);
        return k;
    }

    double f(std::size_t k) const { return f_[k]; }
    double s(std::size_t k) const { return s_[k]; }

    // An upper bound of the distance on the interval between points a and b:
    // the largest distance never exceeds the smallest bound of any one
    // element of the set, nor the Lipschitz bound of the nearest distance.
    double bound(std::size_t a, std::size_t b) const
    {
        const double sa = s_[a], sb = s_[b];
        // The piece of an arc as angles: from t0 through w.
        const bool turns = e_.isarc && e_.r > 0;
        const double t0 = turns ? e_.a1 + sa / e_.r : 0, w = turns ? (sb - sa) / e_.r : 0;
        double u = (f_[a] + f_[b] + (sb - sa)) * 0.5;
        for (std::size_t j = 0; j < n_; ++j) {
            const Near& na = near_[a * n_ + j];
            const Near& nb = near_[b * n_ + j];
            u = std::min(u, elementbound(j, na, nb, sa, sb, t0, w));
        }
        return std::max({u, f_[a], f_[b]});
    }

private:
    // Of one element of the set: an arc's ends as its circle gives them (for
    // the distances), its sweep or a segment's length, and where the bounds
    // of the searched element turn against it.
    struct Fixed {
        double csx = 0, csy = 0, cex = 0, cey = 0;
        double sweep = 0, len = 0;
        Toward fromstart, fromend, fromcentre, tocentre;
        double nu = 0, nuback = 0, plus = 0, minus = 0;
    };

    // The farthest point of the searched arc from G lies on the ray from G
    // through the centre.
    Toward farfrom(double gx, double gy) const
    {
        Toward t;
        if (e_.isarc && e_.r > 0) {
            const double dx = e_.cx - gx, dy = e_.cy - gy;
            t.any = dx != 0 || dy != 0;
            if (t.any) {
                t.angle = std::atan2(dy, dx);
                t.value = std::hypot(dx, dy) + e_.r;
            }
        }
        return t;
    }

    // The nearest on the ray from the centre towards G.
    Toward nearto(double gx, double gy) const
    {
        Toward t;
        if (e_.isarc && e_.r > 0) {
            const double dx = gx - e_.cx, dy = gy - e_.cy;
            t.any = dx != 0 || dy != 0;
            if (t.any) {
                t.angle = std::atan2(dy, dx);
                t.value = std::fabs(std::hypot(dx, dy) - e_.r);
            }
        }
        return t;
    }

    Fixed fixedof(const Span& g) const
    {
        Fixed c;
        // The ends as the element's own walk gives them.
        double sx = 0, sy = 0, ex = 0, ey = 0;
        g.at(0, sx, sy);
        g.at(g.length(), ex, ey);
        c.fromstart = farfrom(sx, sy);
        c.fromend = farfrom(ex, ey);
        if (g.isarc) {
            c.csx = g.cx + g.r * std::cos(g.a1);
            c.csy = g.cy + g.r * std::sin(g.a1);
            c.cex = g.cx + g.r * std::cos(g.a2);
            c.cey = g.cy + g.r * std::sin(g.a2);
            c.sweep = sweepof(g.a1, g.a2);
            c.fromcentre = farfrom(g.cx, g.cy);
            c.tocentre = nearto(g.cx, g.cy);
            return c;
        }
        c.len = hyp(g.x2 - g.x1, g.y2 - g.y1);
        if (c.len > 0 && e_.isarc && e_.r > 0) {
            const double nx = -(g.y2 - g.y1) / c.len, ny = (g.x2 - g.x1) / c.len;
            const double base = nx * (e_.cx - g.x1) + ny * (e_.cy - g.y1);
            c.nu = std::atan2(ny, nx);
            c.nuback = c.nu + twopi / 2;
            c.plus = std::fabs(base + e_.r);
            c.minus = std::fabs(base - e_.r);
        }
        return c;
    }

    // The distance of P from g (pointdistance) and what goes with it.
    static Near nearof(double px, double py, const Span& g, const Fixed& c)
    {
        Near n;
        if (g.isarc) {
            const double dx = px - g.cx, dy = py - g.cy;
            n.main = hyp(dx, dy);
            n.pos = std::fmod(std::atan2(dy, dx) - g.a1, twopi);
            if (n.pos < 0) n.pos += twopi;
            n.ds = hyp(px - c.csx, py - c.csy);
            n.de = hyp(px - c.cex, py - c.cey);
            // Inside the span the distance from the circle, else from the
            // nearer end.
            n.dist = c.sweep >= twopi || n.pos <= c.sweep ? std::fabs(n.main - g.r) : std::min(n.ds, n.de);
            return n;
        }
        const double dx = g.x2 - g.x1, dy = g.y2 - g.y1;
        n.ds = hyp(px - g.x1, py - g.y1);
        n.de = hyp(px - g.x2, py - g.y2);
        if (c.len > 0) {
            n.pos = ((px - g.x1) * dx + (py - g.y1) * dy) / c.len;
            n.main = ((py - g.y1) * dx - (px - g.x1) * dy) / c.len;
        }
        n.dist = segdistance(px, py, g.x1, g.y1, g.x2, g.y2);
        return n;
    }

    // The largest distance from the point G of the element's points between
    // sa and sb, da and db being the distances there. Along a line the
    // distance is convex; along an arc it is largest at the arc's point on
    // the ray from G through the centre, where the piece passes it.
    static double farthest(const Toward& g, double t0, double w, double da, double db)
    {
        double hi = std::max(da, db);
        if (g.any && onturn(g.angle, t0, w)) hi = std::max(hi, g.value);
        return hi;
    }

    // The smallest: along a line at the foot of G on the piece; along an arc
    // at the arc's point on the ray from the centre towards G.
    double nearest(double gx, double gy, const Toward& g, double sa, double sb, double t0, double w,
                   double da, double db) const
    {
        double lo = std::min(da, db);
        if (!e_.isarc) {
            double ax = 0, ay = 0, bx = 0, by = 0;
            e_.at(sa, ax, ay);
            e_.at(sb, bx, by);
            return std::min(lo, segdistance(gx, gy, ax, ay, bx, by));
        }
        if (g.any && onturn(g.angle, t0, w)) lo = std::min(lo, g.value);
        return lo;
    }

    // Each bound is the exact largest value on the piece of one distance
    // that the distance to element j never exceeds there: from either end of
    // j, and, where the piece stays within j's span (or beside j's segment),
    // from j's circle (or j's line).
    double elementbound(std::size_t j, const Near& na, const Near& nb, double sa, double sb, double t0,
                        double w) const
    {
        const Span& g = from_[j];
        const Fixed& c = fixed_[j];
        const double h = sb - sa;
        double u = std::min(farthest(c.fromstart, t0, w, na.ds, nb.ds), farthest(c.fromend, t0, w, na.de, nb.de));
        if (g.isarc) {
            // Inside the span the distance is |rho - r|, rho the distance from
            // the centre; the angle moves by at most h / rho on the way.
            const double lo = std::min(na.main, nb.main) - h * 0.5;
            if (lo > 0) {
                const double margin = h / lo;
                const bool inside = c.sweep >= twopi || (na.pos >= margin && na.pos <= c.sweep - margin);
                if (inside) {
                    const double hi = farthest(c.fromcentre, t0, w, na.main, nb.main);
                    const double low = nearest(g.cx, g.cy, c.tocentre, sa, sb, t0, w, na.main, nb.main);
                    u = std::min(u, std::max(hi - g.r, g.r - low));
                }
            }
        } else if (!e_.isarc) {
            // Along a line the distance to a segment is convex.
            u = std::min(u, std::max(na.dist, nb.dist));
        } else {
            // With the foot inside the segment the distance is that from its
            // line, n . (P - P1), which along the arc is extreme where the
            // arc's direction from its centre is n or -n.
            const double lo = std::min(na.pos, nb.pos) - h * 0.5;
            const double hi = std::max(na.pos, nb.pos) + h * 0.5;
            if (c.len > 0 && lo >= 0 && hi <= c.len && e_.r > 0) {
                double m = std::max(std::fabs(na.main), std::fabs(nb.main));
                if (onturn(c.nu, t0, w)) m = std::max(m, c.plus);
                if (onturn(c.nuback, t0, w)) m = std::max(m, c.minus);
                u = std::min(u, m);
            }
        }
        return u;
    }

    const Span& e_;
    const Span* from_;
    std::size_t n_;
    double length_ = 0;
    double floorlen_ = 0;
    std::vector<Fixed> fixed_;
    std::size_t evals_ = 0;
    std::vector<double> f_, s_;
    std::vector<Near> near_;
};

struct Piece {
    std::size_t a, b;
    double bound;
    bool operator<(const Piece& o) const { return bound < o.bound; }
};

bool allfinite(const Span& e, const Span* from, std::size_t n)
{
    if (!e.finite()) return false;
    for (std::size_t j = 0; j < n; ++j) {
        if (!from[j].finite()) return false;
    }
    return true;
}

}  // namespace

Span Span::line(double x1, double y1, double x2, double y2)
{
    Span e;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
    return e;
}

Span Span::arc(double cx, double cy, double r, double a1, double a2)
{
    Span e;
    e.isarc = true;
    e.cx = cx;
    e.cy = cy;
    e.r = r;
    e.a1 = a1;
    e.a2 = a2;
    if (r < 0) {
        // The same points, walked with a positive radius.
        e.r = -r;
        e.a1 = a1 + twopi / 2;
        e.a2 = a2 + twopi / 2;
    }
    return e;
}

Span Span::arcdeg(double cx, double cy, double r, double a1deg, double a2deg)
{
    constexpr double torad = 0.0174532925199433;
    const double a1 = a1deg * torad;
    // The store closes a circle as 0 to 360 degrees; in radians that turn
    // would round to a sliver past the start, so it is kept a whole turn.
    if (a2deg != a1deg && std::fmod(a2deg - a1deg, 360.0) == 0) return arc(cx, cy, r, a1, a1 + twopi);
    return arc(cx, cy, r, a1, a2deg * torad);
}

double Span::length() const
{
    if (isarc) return r * sweepof(a1, a2);
    return hyp(x2 - x1, y2 - y1);
}

void Span::at(double s, double& px, double& py) const
{
    const double len = length();
    s = std::clamp(s, 0.0, len);
    if (isarc) {
        const double t = r > 0 ? a1 + s / r : a1;
        px = cx + r * std::cos(t);
        py = cy + r * std::sin(t);
        return;
    }
    if (len == 0) {
        px = x1;
        py = y1;
        return;
    }
    const double t = s / len;
    px = x1 + t * (x2 - x1);
    py = y1 + t * (y2 - y1);
}

bool Span::finite() const
{
    if (isarc) {
        return std::isfinite(cx) && std::isfinite(cy) && std::isfinite(r) && std::isfinite(a1) &&
               std::isfinite(a2) && std::isfinite(length());
    }
    return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2) &&
           std::isfinite(length());
}

double pointdistance(double px, double py, const Span& e)
{
    if (e.isarc) return arcdistance(px, py, e);
    return segdistance(px, py, e.x1, e.y1, e.x2, e.y2);
}

double pointdistance(double px, double py, const Span* from, std::size_t n)
{
    double best = inf;
    for (std::size_t j = 0; j < n; ++j) best = std::min(best, pointdistance(px, py, from[j]));
    return best;
}

double deviation(const Span& e, const Span* from, std::size_t n, double eps)
{
    if (n == 0 || !allfinite(e, from, n)) return inf;
    Search sr(e, from, n);
    if (!(eps > 0)) eps = 0;
    eps = std::max(eps, sr.floorlen());
    const std::size_t a = sr.eval(0);
    const std::size_t b = sr.eval(sr.length());
    double lower = std::max(sr.f(a), sr.f(b));
    std::priority_queue<Piece> open;
    open.push({a, b, sr.bound(a, b)});
    while (true) {
        const Piece p = open.top();
        // The largest bound still open is an upper bound of the answer.
        if (p.bound <= lower + eps || sr.evals() >= maxevals) return p.bound;
        const double sa = sr.s(p.a), sb = sr.s(p.b);
        if (sb - sa <= sr.floorlen()) return p.bound;
        open.pop();
        const std::size_t m = sr.eval(sa + (sb - sa) * 0.5);
        lower = std::max(lower, sr.f(m));
        open.push({p.a, m, sr.bound(p.a, m)});
        open.push({m, p.b, sr.bound(m, p.b)});
    }
}

double deviation(const Span& e, const std::vector<Span>& from, double eps)
{
    return deviation(e, from.data(), from.size(), eps);
}

bool within(const Span& e, const Span* from, std::size_t n, double tol)
{
    if (n == 0 || !allfinite(e, from, n) || !(tol >= 0)) return false;
    Search sr(e, from, n);
    const std::size_t a = sr.eval(0);
    const std::size_t b = sr.eval(sr.length());
    if (!(sr.f(a) <= tol) || !(sr.f(b) <= tol)) return false;
    // Depth first, so a point beyond tol is found without settling the rest.
    std::vector<Piece> stack{{a, b, sr.bound(a, b)}};
    while (!stack.empty()) {
        const Piece p = stack.back();
        stack.pop_back();
        if (p.bound <= tol) continue;
        const double sa = sr.s(p.a), sb = sr.s(p.b);
        if (sb - sa <= sr.floorlen() || sr.evals() >= maxevals) return false;
        const std::size_t m = sr.eval(sa + (sb - sa) * 0.5);
        if (!(sr.f(m) <= tol)) return false;
        stack.push_back({m, p.b, sr.bound(m, p.b)});
        stack.push_back({p.a, m, sr.bound(p.a, m)});
    }
    return true;
}

bool within(const Span& e, const std::vector<Span>& from, double tol)
{
    return within(e, from.data(), from.size(), tol);
}

}  // namespace trellane

namespace trellane {

void spanbox(const Span& e, double& xmin, double& ymin, double& xmax, double& ymax)
{
    if (!e.isarc) {
        xmin = std::min(e.x1, e.x2);
        xmax = std::max(e.x1, e.x2);
        ymin = std::min(e.y1, e.y2);
        ymax = std::max(e.y1, e.y2);
        return;
    }
    double px = 0, py = 0;
    e.at(0, px, py);
    xmin = xmax = px;
    ymin = ymax = py;
    e.at(e.length(), px, py);
    xmin = std::min(xmin, px);
    xmax = std::max(xmax, px);
    ymin = std::min(ymin, py);
    ymax = std::max(ymax, py);
    // The quadrant points that the span passes.
    const double sweep = sweepof(e.a1, e.a2);
    for (int q = 0; q < 4; ++q) {
        double d = std::fmod(q * twopi / 4 - e.a1, twopi);
        if (d < 0) d += twopi;
        if (d <= sweep) {
            const double qx = e.cx + (q == 0 ? e.r : q == 2 ? -e.r : 0);
            const double qy = e.cy + (q == 1 ? e.r : q == 3 ? -e.r : 0);
            xmin = std::min(xmin, qx);
            xmax = std::max(xmax, qx);
            ymin = std::min(ymin, qy);
            ymax = std::max(ymax, qy);
        }
    }
}

SpanGrid::SpanGrid(std::vector<Span> spans, double reach) : spans_(std::move(spans))
{
    // Elements that are not finite are never near anything.
    boxes_.resize(spans_.size());
    index_.reserve(spans_.size());
    for (std::size_t j = 0; j < spans_.size(); ++j) {
        Box& b = boxes_[j];
        spanbox(spans_[j], b.x0, b.y0, b.x1, b.y1);
        if (!spans_[j].finite() || !std::isfinite(b.x0) || !std::isfinite(b.y0) ||
            !std::isfinite(b.x1) || !std::isfinite(b.y1)) {
            b = {inf, inf, -inf, -inf};
            continue;
        }
        index_.add(static_cast<int32_t>(j), b.x0, b.y0, b.x1, b.y1);
    }
    index_.build(reach);
}

void SpanGrid::near(const Span& e, double reach, std::vector<Span>& out) const
{
    out.clear();
    if (index_.size() == 0 || !e.finite()) return;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    spanbox(e, x0, y0, x1, y1);
    if (!(reach >= 0)) reach = 0;
    x0 -= reach;
    y0 -= reach;
    x1 += reach;
    y1 += reach;
    if (!(x0 <= x1 && y0 <= y1)) return;
    index_.candidates(x0, y0, x1, y1, found_);
    for (const int32_t j : found_) {
        const Box& b = boxes_[static_cast<std::size_t>(j)];
        if (b.x0 <= x1 && x0 <= b.x1 && b.y0 <= y1 && y0 <= b.y1) {
            out.push_back(spans_[static_cast<std::size_t>(j)]);
        }
    }
}

std::vector<double> deviations(const std::vector<Span>& now, const std::vector<Span>& before,
                               double eps, double reach)
{
    std::vector<double> out(now.size(), inf);
    if (before.empty() || now.empty()) return out;
    const SpanGrid grid(before, reach);
    std::vector<Span> cand;
    for (std::size_t k = 0; k < now.size(); ++k) {
        grid.near(now[k], reach, cand);
        if (!cand.empty()) out[k] = deviation(now[k], cand, eps);
    }
    return out;
}

}  // namespace trellane

// Store operations, the undo copy, extents, arc helpers and the folder of
// the installation.
#include "store.h"

#include <cmath>
#include <filesystem>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace trellane {

namespace {

// Lets no events run: a batch of them is nothing at all.
class QuietPort final : public Port {
public:
    void repeatevents(int64_t, const int16_t&) override {}
};

}  // namespace

Port& nullport()
{
    // Built on the first call, so a Drawing made during static initialization can already point to
    // it. Drawings without a window share this one object, which holds no state.
    static QuietPort quiet;
    return quiet;
}

void deleteline(Drawing& d, int32_t i)
{
    for (int32_t j = i; j <= d.linecount - 1; ++j) {
        d.linecontour[j] = d.linecontour[j + 1];
        d.linex1[j] = d.linex1[j + 1];
        d.liney1[j] = d.liney1[j + 1];
        d.linex2[j] = d.linex2[j + 1];
        d.liney2[j] = d.liney2[j + 1];
    }
    // Counted before linecount drops, so that the passes over elemorder still cover the entry
    // being removed.
    const int32_t n = d.linecount + d.arccount;
    int32_t remove = 0;
    for (int32_t p = 0; p <= n - 1; ++p) {
        const int32_t e = d.elemorder[p];
        if (e == i) {
            remove = p;
        } else if (e > i && e < arcref) {
            d.elemorder[p] = e - 1;
        }
    }
    for (int32_t p = remove; p <= n - 1; ++p) {
        d.elemorder[p] = d.elemorder[p + 1];
    }
    d.linecount -= 1;
}

void deletearc(Drawing& d, int32_t i)
{
    for (int32_t j = i; j <= d.arccount - 1; ++j) {
        d.arccontour[j] = d.arccontour[j + 1];
        d.arccx[j] = d.arccx[j + 1];
        d.arccy[j] = d.arccy[j + 1];
        d.arcr[j] = d.arcr[j + 1];
        d.arca1[j] = d.arca1[j + 1];
        d.arca2[j] = d.arca2[j + 1];
    }
    const int32_t n = d.linecount + d.arccount;
    const int32_t ref = arcref + i;
    int32_t remove = 0;
    for (int32_t p = 0; p <= n - 1; ++p) {
        const int32_t e = d.elemorder[p];
        if (e == ref) {
            // No upper bound is needed below: arc references are the highest values in elemorder,
            // and line references lie below arcref, so they stay as they are.
            remove = p;
        } else if (e > ref) {
            d.elemorder[p] = e - 1;
        }
    }
    for (int32_t p = remove; p <= n - 1; ++p) {
        d.elemorder[p] = d.elemorder[p + 1];
    }
    d.arccount -= 1;
}

namespace {

// Runs "while a > stop: a -= period" for a finite a > stop (stop is 0 or the
// period) and gives the loop's result, rounding of every step included, in
// a few steps per binary order of magnitude: within one binade every step
// after the first subtracts the same rounded amount, so runs of them are
// taken at once (all exact), keeping two steps clear of the binade's floor.
// Where a step no longer changes a (about 1E+19 for 360) the loop would never
// end; the exact remainder is given then.
double descend(double a, double period, double stop)
{
    // For a = 100000 and period 360 the binade's floor is 65536. One plain step gives 99640, the
    // next would subtract exactly 360, and n = floor(34104 / 360) - 2 = 92 steps are taken at
    // once, down to 66520. Plain steps then cross the floor, where the rounding may change.
    while (a > stop) {
        int e = 0;
        std::frexp(a, &e);
        const double floor2 = std::ldexp(0.5, e);  // a lies in [floor2, 2 floor2)
        const double b = a - period;
        if (!(b < a)) {
            const double r = std::fmod(a, period);
            if (stop > 0) {
                // The loop with stop = period ends above 0 and at most at period, so a whole
                // multiple gives period and not 0.
                return r == 0 ? period : r;
            }
            return r == 0 ? 0 : r - period;  // mirrored: the caller's a is then period - r
        }
        a = b;
        if (floor2 > period && a >= floor2) {
            const double c = a - period;
            if (c >= floor2) {
                const double step = a - c;
                const double n = std::floor((a - floor2) / step) - 2;
                if (n > 0) {
                    a -= n * step;
                }
            }
        }
    }
    return a;
}

}  // namespace

// Both ends of the range can come out: 360 stays 360 and 720 becomes 360, while -360 becomes 0. An
// angle of -30 goes through descend as 30, which gives -330, and returns as 330. NaN and infinity
// come back unchanged.
double foldperiod(double a, double period)
{
    if (!std::isfinite(a)) {
        return a;
    }
    if (a > period) {
        a = descend(a, period, period);
    }
    if (a < 0) {
        // The additions mirror the subtractions, rounding included.
        a = -descend(-a, period, 0);
        a += 0.0;  // -0 becomes +0, as an addition of the loop would give
    }
    return a;
}

double fold360(double a)
{
    return foldperiod(a, 360.0);
}

void getextents(Drawing& d, double& xmin, double& ymin, double& xmax, double& ymax, int16_t mode)
{
    if (d.linecount == 0 && d.arccount == 0) {
        return;
    }
    // Start values beyond any usual coordinate, so the first point passed to fold replaces all
    // four.
    xmin = 1E+50;
    ymin = 1E+50;
    xmax = -1E+50;
    ymax = -1E+50;
    auto fold = [&](double x, double y) {
        if (x > xmax) xmax = x;
        if (x < xmin) xmin = x;
        if (y > ymax) ymax = y;
        if (y < ymin) ymin = y;
    };
    for (int32_t j = 0; j <= d.arccount - 1; ++j) {
        // The four loops of the folding, in their order; each one alone.
        double a1 = d.arca1[j];
        double a2 = d.arca2[j];
        if (a1 > 360) a1 = fold360(a1);
        if (a2 > 360) a2 = fold360(a2);
        if (a1 < 0) a1 = fold360(a1);
        if (a2 < 0) a2 = fold360(a2);
        // The folded angles are kept in the store, so even a plain query for extents can alter
        // arcs. arcbounds relies on angles within one turn.
        d.arca1[j] = a1;
        d.arca2[j] = a2;
        double bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
        arcbounds(d.arccx[j], d.arccy[j], d.arcr[j], a1 * 0.0174532925199433, a2 * 0.0174532925199433,
                  bx1, by1, bx2, by2);
        fold(bx1, by1);
        fold(bx2, by2);
    }
    for (int32_t j = 0; j <= d.linecount - 1; ++j) {
        fold(d.linex1[j], d.liney1[j]);
        fold(d.linex2[j], d.liney2[j]);
    }
    if (mode == 1) {
        return;
    }
    // A drawing that is a single point has no size to fit, so it gets a window of 640 by 480
    // around it before the steps below.
    if (xmin == xmax && ymin == ymax) {
        const double px = xmin;
        const double py = ymin;
        xmin = px - 320;
        xmax = px + 320;
        ymin = py - 240;
        ymax = py + 240;
    }
    // A drawing from (0, 0) to (100, 50) first becomes a square with y from -25 to 75. The margin
    // of 10 on each side gives x -10 to 110 and y -35 to 85, and the widening brings x to about
    // -30 to 130, a 4:3 window.
    const double w = xmax - xmin;
    const double h = ymax - ymin;
    if (w > h) {
        const double dd = (w - h) * 0.5;
        ymin -= dd;
        ymax += dd;
    } else {
        const double dd = (h - w) * 0.5;
        xmin -= dd;
        xmax += dd;
    }
    const double m = (xmax - xmin) * 0.1;
    xmin -= m;
    ymin -= m;
    xmax += m;
    ymax += m;
    const double ww = xmax - xmin;
    const double dd = (ww * 1.333333333 - ww) * 0.5;
    xmin -= dd;
    xmax += dd;
}

void arcbounds(double cx, double cy, double r, double a1, double a2,
               double& xmin, double& ymin, double& xmax, double& ymax)
{
    const double P = 3.14159265359;
    const double xs = cx + r * std::cos(a1);
    const double ys = cy + r * std::sin(a1);
    const double xe = cx + r * std::cos(a2);
    const double ye = cy + r * std::sin(a2);
    // The box starts with the two end points. span then only has to add the extremes strictly
    // inside the sweep, because one that falls on an end point is already covered.
    xmin = xs < xe ? xs : xe;
    xmax = xs < xe ? xe : xs;
    ymin = ys < ye ? ys : ye;
    ymax = ys < ye ? ye : ys;
    auto span = [&](double A, double B) {
        if (A < P / 2 && P / 2 < B && cy + r > ymax) ymax = cy + r;
        if (A < P && P < B && cx - r < xmin) xmin = cx - r;
        if (A < 1.5 * P && 1.5 * P < B && cy - r < ymin) ymin = cy - r;
        // The rightmost point lies at angle 0 or 2 pi, which is never strictly inside a span, so
        // it is found by an end at 2 pi. The tolerance absorbs the rounded values of pi.
        if (std::fabs(B - 2 * P) < 0.001 && cx + r > xmax) xmax = cx + r;
    };
    // An arc that passes angle 0 is split there. From 300 to 60 degrees, the part up to 2 pi adds
    // cx + r, which neither end point reaches. Equal angles also come here and cover the full
    // circle.
    if (a1 < a2) {
        span(a1, a2);
    } else {
        span(0, a2);
        span(a1, 2 * P);
    }
}

void swapdouble(double& a, double& b)
{
    const double t = a;
    a = b;
    b = t;
}

void arclength(double r, double a1, double a2, double& length)
{
    // An arc that passes angle 0 has a1 above a2: from 350 to 10 degrees the sweep is 360 - 350 +
    // 10 = 20 degrees.
    const double sweep = a1 < a2 ? a2 - a1 : 6.28318530717959 - a1 + a2;
    length = sweep * r;
}

void anglediff(double a, double b, double& diff)
{
    const double lo = a < b ? a : b;
    const double hi = a < b ? b : a;
    const double dd = hi - lo;
    // The way round through angle 0. For 350 and 10 degrees the direct difference is 340 and this
    // one 20, so 20 is the result.
    const double wrap = 6.28318530717959 - hi + lo;
    diff = dd < wrap ? dd : wrap;
}

void nearcircles(double px, double py, double c1x, double c1y, double r1, int16_t& flag,
                 double c2x, double c2y, double r2, double tol)
{
    flag = 1;
    // The distance is measured to the circle's rim, so a point at the centre counts as near only
    // when the radius itself is within tol.
    if (std::fabs(std::sqrt((c1x - px) * (c1x - px) + (c1y - py) * (c1y - py)) - r1) <= tol) {
        return;
    }
    if (std::fabs(std::sqrt((c2x - px) * (c2x - px) + (c2y - py) * (c2y - py)) - r2) <= tol) {
        return;
    }
    flag = 0;
}

void saveundo(Drawing& d)
{
    d.undoenabled = true;
    d.ui->setenabled(formmain, "undo", true);
    // One element more than needed, so the vectors are never empty even for a drawing without
    // lines or arcs.
    const auto nl = static_cast<std::size_t>(d.linecount) + 1;
    const auto na = static_cast<std::size_t>(d.arccount) + 1;
    d.undolinex1.assign(nl, 0.0);
    d.undoliney1.assign(nl, 0.0);
    d.undolinex2.assign(nl, 0.0);
    d.undoliney2.assign(nl, 0.0);
    d.undoarccx.assign(na, 0.0);
    d.undoarccy.assign(na, 0.0);
    d.undoarcr.assign(na, 0.0);
    d.undoarca1.assign(na, 0.0);
    d.undoarca2.assign(na, 0.0);
    d.undolinecount = d.linecount;
    d.undoarccount = d.arccount;
    // Only the geometry is copied. Order and contour numbers are not part of it, which is why
    // putbackundo sets a plain order.
    for (int32_t i = 0; i < d.linecount; ++i) {
        d.undolinex1[i] = d.linex1[i];
        d.undoliney1[i] = d.liney1[i];
        d.undolinex2[i] = d.linex2[i];
        d.undoliney2[i] = d.liney2[i];
    }
    for (int32_t i = 0; i < d.arccount; ++i) {
        d.undoarccx[i] = d.arccx[i];
        d.undoarccy[i] = d.arccy[i];
        d.undoarcr[i] = d.arcr[i];
        d.undoarca1[i] = d.arca1[i];
        d.undoarca2[i] = d.arca2[i];
    }
}

void restoreundo(Drawing& d)
{
    // A run being cancelled may restore even when the button is disabled; otherwise the button's
    // state decides.
    if (d.cancelflag == 0 && !d.undoenabled) {
        return;
    }
    d.undoenabled = false;
    d.ui->setenabled(formmain, "undo", false);
    // Two zero counts mean that no copy is held, and the store is left alone. The counts are
    // zeroed after a restore, so a second call ends here.
    if (d.undolinecount == 0 && d.undoarccount == 0) {
        return;
    }
    putbackundo(d);
    for (auto* v : {&d.undolinex1, &d.undoliney1, &d.undolinex2, &d.undoliney2, &d.undoarccx,
                    &d.undoarccy, &d.undoarcr, &d.undoarca1, &d.undoarca2}) {
        v->assign(1, 0.0);
    }
    d.undolinecount = 0;
    d.undoarccount = 0;
    // The junction and point lists were built from the drawing just replaced, so they are emptied
    // through their counts.
    d.junctcount = 0;
    d.ptcount = 0;
    d.cancelflag = 0;
}

void putbackundo(Drawing& d)
{
    d.linecount = d.undolinecount;
    d.arccount = d.undoarccount;
    for (int32_t i = 0; i < d.linecount; ++i) {
        d.linex1[i] = d.undolinex1[i];
        d.liney1[i] = d.undoliney1[i];
        d.linex2[i] = d.undolinex2[i];
        d.liney2[i] = d.undoliney2[i];
    }
    for (int32_t i = 0; i < d.arccount; ++i) {
        d.arccx[i] = d.undoarccx[i];
        d.arccy[i] = d.undoarccy[i];
        d.arcr[i] = d.undoarcr[i];
        d.arca1[i] = d.undoarca1[i];
        d.arca2[i] = d.undoarca2[i];
    }
    // Comes after the counts are set, since the order is built from them: two lines and one arc
    // give 0, 1, 1000000.
    plainelemorder(d);
}

void plainelemorder(Drawing& d)
{
    for (int32_t i = 0; i < d.linecount; ++i) {
        d.elemorder[i] = i;
    }
    for (int32_t j = 0; j < d.arccount; ++j) {
        d.elemorder[d.linecount + j] = arcref + j;
    }
}

std::string programfolder()
{
    std::error_code ec;
#if defined(__linux__)
    // The link names the running executable wherever it was started from. The error_code form
    // reports a failed read without throwing, and the working folder, then "./", takes its place.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        return exe.parent_path().string() + "/";
    }
#endif
    auto cwd = std::filesystem::current_path(ec);
    return ec ? std::string("./") : cwd.string() + "/";
}

void apppath(const Drawing& d, std::string& folder)
{
    folder = d.installdir.empty() ? programfolder() : d.installdir;
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
}

std::string apppath(const Drawing& d)
{
    std::string folder;
    apppath(d, folder);
    return folder;
}

void askyesno(Drawing& d)
{
    d.askanswer.assign(1, d.ui->askyesno(d.asktitle, d.asktext) ? 'J' : 'N');
}

void Picture1_Click(Drawing& d)
{
    d.ui->paint();
}

void Picture9_Click(Drawing& d)
{
    // getextents writes nothing for an empty store, so the view then takes these zeros.
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    getextents(d, xmin, ymin, xmax, ymax, 0);
    d.viewxmin = xmin;
    d.viewymin = ymin;
    d.viewxmax = xmax;
    d.viewymax = ymax;
    d.ui->paint();
}

}  // namespace trellane

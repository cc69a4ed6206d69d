// The limits of the runs and the figures of the analysis dialog.
#include "store.h"

#include <cmath>
#include <limits>

namespace trellane {

void setlimits(Drawing& d)
{
    d.maxradius = 10000;
    d.minradius = 0.15;
    d.minlength = 0.1;
}

Analysis analyse(const Drawing& d)
{
    constexpr double torad = 0.0174532925199433;
    // Started at infinity rather than at a million, so that a drawing whose
    // every line is longer than that still shows its true smallest value.
    constexpr double inf = std::numeric_limits<double>::infinity();
    Analysis a;
    a.lines = d.linecount > 0;
    a.arcs = d.arccount > 0;
    double rmin = inf, rmax = -inf, arcmin = inf, linemin = inf;
    // Index order, strict comparisons: the first of equal values counts.
    for (int32_t i = 0; i < d.arccount; ++i) {
        const double r = d.arcr[i];
        if (r > rmax) rmax = r;
        if (r < rmin) rmin = r;
        double len = 0;
        arclength(r, d.arca1[i] * torad, d.arca2[i] * torad, len);
        if (len < arcmin) arcmin = len;
    }
    for (int32_t i = 0; i < d.linecount; ++i) {
        const double dx = d.linex2[i] - d.linex1[i], dy = d.liney2[i] - d.liney1[i];
        const double len = std::sqrt(dx * dx + dy * dy);
        if (len < linemin) linemin = len;
    }
    a.minradius = rounddec(rmin, 4);
    a.maxradius = rounddec(rmax, 4);
    a.minarc = rounddec(arcmin, 4);
    a.minline = rounddec(linemin, 4);
    a.shortfound = !(a.minarc >= d.minlength && a.minline >= d.minlength);
    return a;
}

}  // namespace trellane

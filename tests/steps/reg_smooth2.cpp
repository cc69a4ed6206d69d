// Steps of the arc/arc refit, the arc/arc and line/line fillets and the whole
// smoothing run.
#include "registry.h"

#include "convert/smooth2.h"

#include <iostream>

namespace trellane::steps {

namespace {

// The corner window that the smoothing run sets before each fillet step.
void filletwindow(Drawing& d)
{
    d.minkink = 0.11;
    d.maxkink = 179.9;
}

}  // namespace

void register_smooth2(Registry& r)
{
    // refitarcs[=T]
    r.add("refitarcs", [](Drawing& d, const std::vector<double>& args) {
        d.smoothtol = args.empty() ? d.smootht : args[0];
        refitarcs(d);
    });
    // filletarcarc[=T]
    r.add("filletarcarc", [](Drawing& d, const std::vector<double>& args) {
        d.smoothtol = args.empty() ? d.smootht : args[0];
        filletwindow(d);
        filletarcarc(d);
    });
    // filletlineline[=TL]
    r.add("filletlineline", [](Drawing& d, const std::vector<double>& args) {
        d.smoothtol = args.empty() ? d.smoothtl : args[0];
        filletwindow(d);
        filletlineline(d);
    });
    // smoothing[=T[,TL]]: the Start button's run; a TL ticks the line/line
    // option.
    r.add("smoothing", [](Drawing& d, const std::vector<double>& args) {
        const double t = args.empty() ? d.smootht : args[0];
        const bool withtl = args.size() > 1;
        const double tl = withtl ? args[1] : d.smoothtl;
        if (!smoothingtols(d, t, withtl, tl)) return;
        const SmoothResult res = runsmoothing(d, withtl);
        if (res != SmoothResult::done) {
            std::cerr << "smoothing: " << (res == SmoothResult::cancelled ? "cancelled" : "failed")
                      << "\n";
        }
    });
}

}  // namespace trellane::steps

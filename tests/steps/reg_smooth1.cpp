#include "registry.h"

#include "convert/smooth1.h"

namespace trellane::steps {

namespace {

// What the smoothing dialog sets before its two line/arc steps: the run's
// limits, T (the argument, else the stored T) in both copies and as the
// step's tolerance, and the corner window of the fillet steps.
void setlinearc(Drawing& d, const std::vector<double>& args)
{
    const double t = args.empty() ? d.smootht : args[0];
    d.maxradius = 10000;
    d.minradius = 0.15;
    d.minlength = 0.1;
    d.smootht = t;
    d.smootht2 = t;
    d.smoothtol = d.smootht2;
    d.minkink = 0.11;
    d.maxkink = 179.9;
}

}  // namespace

void register_smooth1(Registry& r)
{
    r.add("smoothlinearc", [](Drawing& d, const std::vector<double>& args) {
        setlinearc(d, args);
        smoothlinearc(d);
    });
    r.add("filletlinearc", [](Drawing& d, const std::vector<double>& args) {
        setlinearc(d, args);
        filletlinearc(d);
    });
}

}  // namespace trellane::steps

// Steps of the lines-to-arcs conversion: the chaining, the tracing, the line
// reduction and the whole conversion run.
#include "registry.h"

#include "convert/chain.h"
#include "prepare/junctions.h"

#include <iostream>

namespace trellane::steps {

void register_conversion(Registry& r)
{
    r.add("chaincontours", [](Drawing& d, const std::vector<double>&) { chaincontours(d); });
    // The tracing uses the junction list as it stands; run findjunctions first
    // to break the pieces at junction points.
    r.add("sortcontours", [](Drawing& d, const std::vector<double>&) { sortcontours(d); });
    // reducelines=T (the current tolerance, 0.1 at start, when not given).
    r.add("reducelines", [](Drawing& d, const std::vector<double>& args) {
        if (!args.empty()) d.convtol = args[0];
        reducelines(d);
    });
    // conversion=T: the run of the dialog's Start button, with the same check
    // of T (0.01 to 2).
    r.add("conversion", [](Drawing& d, const std::vector<double>& args) {
        const double t = args.empty() ? d.convtol : args[0];
        if (!(t >= 0.01 && t <= 2)) {
            std::cerr << "conversion: T out of range (0.01 to 2)\n";
            return;
        }
        d.convtol = t;
        if (!runconversion(d)) std::cerr << "conversion: cancelled\n";
    });
}

}  // namespace trellane::steps

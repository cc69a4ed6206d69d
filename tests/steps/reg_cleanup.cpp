// Steps of the clean-up routines: short elements, merges, duplicates and the
// join step of the correction run.
#include "registry.h"

#include "prepare/cleanup.h"

#include <iostream>

namespace trellane::steps {

void register_cleanup(Registry& r)
{
    r.add("marksmall", [](Drawing& d, const std::vector<double>&) {
        d.ptcount = 0;
        marksmall(d);
        std::cerr << "marksmall: " << d.ptcount << " short elements\n";
    });
    r.add("delsmall", [](Drawing& d, const std::vector<double>&) {
        delsmall(d);
        plainelemorder(d);
    });
    r.add("joincollinear", [](Drawing& d, const std::vector<double>&) { joincollinear(d); });
    r.add("joinarcs", [](Drawing& d, const std::vector<double>&) { joinarcs(d); });
    r.add("deleteduplicates", [](Drawing& d, const std::vector<double>&) { deleteduplicates(d); });
    // prepjoin[=LIMIT]: the lines of the whole store as one cell (limit 0.101).
    r.add("prepjoin", [](Drawing& d, const std::vector<double>& args) {
        prepjoin(d, args.empty() ? 0.101 : args[0]);
        plainelemorder(d);
    });
}

}  // namespace trellane::steps

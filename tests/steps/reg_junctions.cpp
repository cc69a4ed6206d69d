// Steps of the junction analysis, the open-end and junction searches and
// gap closing. The searches print what they found to standard error.
#include "registry.h"

#include "prepare/junctions.h"

#include <iostream>

namespace trellane::steps {

void register_junctions(Registry& r)
{
    r.add("schnittanalyse", [](Drawing& d, const std::vector<double>&) {
        int16_t limitflag = 0;
        schnittanalyse(d, limitflag);
        if (limitflag == 1) std::cerr << "schnittanalyse: store full\n";
    });
    r.add("findopenends", [](Drawing& d, const std::vector<double>&) {
        d.ptcount = 0;
        findopenends(d);
        std::cerr << "findopenends: " << d.ptcount << " open ends\n";
    });
    r.add("findjunctions", [](Drawing& d, const std::vector<double>&) {
        findjunctions(d);
        std::cerr << "findjunctions: " << d.junctcount << " junction points\n";
    });
    // closegaps=MAXGAP (0.1 when not given).
    r.add("closegaps", [](Drawing& d, const std::vector<double>& args) {
        closegaps(d, args.empty() ? 0.1 : args[0]);
    });
}

}  // namespace trellane::steps

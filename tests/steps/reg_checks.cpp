// Steps of the main window's checks: the corner scan. (The short-element
// marking is registered with the clean-up routines.)
#include "registry.h"

#include "prepare/corners.h"

#include <iostream>

namespace trellane::steps {

void register_checks(Registry& r)
{
    // corners[=1]: the corner scan of the whole drawing; =1 also prints
    // every corner point as "x y angle".
    r.add("corners", [](Drawing& d, const std::vector<double>& args) {
        d.ptcount = 0;
        scancorners(d);
        std::cerr << "corners: " << d.ptcount << " corner points\n";
        if (!args.empty() && args[0] == 1) {
            for (int32_t i = 0; i < d.ptcount; ++i)
                std::cerr << d.ptx[i] << ' ' << d.pty[i] << ' ' << d.ptangle[i] << '\n';
        }
    });
}

}  // namespace trellane::steps

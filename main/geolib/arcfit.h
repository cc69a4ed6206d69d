// Arc/arc refits: two replacement arcs that meet tangentially and keep the
// outer end points. One calling form for all six; err = 0 on success.
#pragma once

#include <cstdint>

namespace trellane {

#define TRELLANE_REFIT(name)                                                                       \
    void name(double& cx1, double& cy1, double& r1, double& sa1, double& ea1, double& cx2,        \
              double& cy2, double& r2, double& sa2, double& ea2, int16_t& err, int16_t& type)

TRELLANE_REFIT(runde1b);
TRELLANE_REFIT(runde2b);
TRELLANE_REFIT(runde3b);
TRELLANE_REFIT(runde3bc);
TRELLANE_REFIT(runde4b);
TRELLANE_REFIT(runde4bc);

#undef TRELLANE_REFIT

}  // namespace trellane

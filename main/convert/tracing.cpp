// Contour tracing for the conversion: the chaining walk with a new contour
// number at every junction point, so that no run of lines passes one.
#include "chain.h"

namespace trellane {

// Pieces between two junction points come first, each with a number of its
// own; then traces from the junction points and the open ends, then from the
// leftover elements. A new number starts after every element whose free end
// lies within 0.05 of a junction point, the first element of a trace included
// (else a run could pass through the junction and be fitted across it).
void sortcontours(Drawing& d)
{
    walkcontours(d, true, walkstepcap);
}

}  // namespace trellane

// The stored elements as spans of the deviation measure, so that a step can
// tell how far its new elements stray from the ones they replace.
#pragma once

#include "geolib/deviation.h"
#include "store/state.h"

#include <vector>

namespace trellane {

// Line i of the store.
Span linespan(const Drawing& d, int32_t i);
// Arc i of the store (its angles in degrees; equal angles, a full circle).
Span arcspan(const Drawing& d, int32_t i);
// Every line in index order, then every arc.
std::vector<Span> drawingspans(const Drawing& d);

}  // namespace trellane

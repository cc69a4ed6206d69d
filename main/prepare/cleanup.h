// Small elements and merging, duplicate deletion, the preparation join step.
#pragma once

#include "store/store.h"

#include <string_view>

namespace trellane {

// Appends the midpoints of elements shorter than 0.1 to the point list.
void marksmall(Drawing& d);
// Removes short lines and arcs (bulk compaction; the order is left stale).
void delsmall(Drawing& d);
// Merges chained collinear lines.
void joincollinear(Drawing& d);
// Merges consecutive arcs of one circle.
void joinarcs(Drawing& d);
// Deletes later copies of lines and arcs.
void deleteduplicates(Drawing& d);
// Deduplicates, chains and partly merges the lines (limit: short-line bound).
void prepjoin(Drawing& d, double limit);

// Raises the counter kept in a label by one: the label's text is read back
// as a leading number, raised and written again with a leading blank. Returns
// the new value.
double raisecounter(Drawing& d, int form, std::string_view control);

}  // namespace trellane

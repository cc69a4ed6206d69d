// The stored elements as spans (see spans.h).
#include "spans.h"

namespace trellane {

Span linespan(const Drawing& d, int32_t i)
{
    return Span::line(d.linex1[i], d.liney1[i], d.linex2[i], d.liney2[i]);
}

Span arcspan(const Drawing& d, int32_t i)
{
    // Degrees go in unconverted: arcdeg keeps a stored 0 to 360 a whole turn, which plain
    // conversion to radians could round to a sliver.
    return Span::arcdeg(d.arccx[i], d.arccy[i], d.arcr[i], d.arca1[i], d.arca2[i]);
}

std::vector<Span> drawingspans(const Drawing& d)
{
    std::vector<Span> out;
    out.reserve(static_cast<std::size_t>(d.linecount) + static_cast<std::size_t>(d.arccount));
    for (int32_t i = 0; i < d.linecount; ++i) out.push_back(linespan(d, i));
    // Arc i lands at index linecount + i: with 3 lines, arc 0 is out[3].
    for (int32_t i = 0; i < d.arccount; ++i) out.push_back(arcspan(d, i));
    return out;
}

}  // namespace trellane

// Gap closing as first written (every open end compared with every later
// one, each move a scan of every element), kept as the reference the faster
// routine is compared against. The moves are moveendpoint's plain scans.
#pragma once

#include "literal_openends.h"

#include "prepare/junctions.h"

#include <cmath>

namespace trellane::literal {

namespace gapsdetail {

// Both coordinates of a point-list entry set to this mark it as done.
constexpr double consumed = -10000;

inline bool isconsumed(const Drawing& d, int32_t p)
{
    return d.ptx[p] == consumed && d.pty[p] == consumed;
}

inline void consume(Drawing& d, int32_t p)
{
    d.ptx[p] = consumed;
    d.pty[p] = consumed;
}

}  // namespace gapsdetail

inline void closegaps(Drawing& d, double maxgap)
{
    using namespace gapsdetail;
    d.ptcount = 0;
    d.anglehover = 0;
    literal::findopenends(d);
    if (d.ptcount == 0 || d.cancelflag == 1) return;
    const Drawing& cd = d;
    // Each entry in list order takes the nearest free partner behind it; of
    // equal distances the earlier partner stays.
    for (int32_t i = 0; i <= d.ptcount - 2; ++i) {
        if (isconsumed(cd, i)) continue;
        double best = 1000000;
        int32_t partner = -1;
        const double px = cd.ptx[i], py = cd.pty[i];
        const int32_t elem = cd.ptelem[i];
        for (int32_t j = i + 1; j <= d.ptcount - 1; ++j) {
            if (isconsumed(cd, j) || cd.ptelem[j] == elem) continue;
            const double dx = px - cd.ptx[j], dy = py - cd.pty[j];
            const double dist = std::sqrt(dx * dx + dy * dy);
            if (dist < maxgap && dist < best) {
                partner = j;
                best = dist;
            }
        }
        if (partner < 0) {
            consume(d, i);
            continue;
        }
        const double qx = cd.ptx[partner], qy = cd.pty[partner];
        int16_t flag = 1;
        moveendpoint(d, px, py, qx, qy, flag);
        if (flag == 1) moveendpoint(d, qx, qy, px, py, flag);
        consume(d, i);
        if (flag == 0) consume(d, partner);
    }
    d.ui->settext(formmain, "Label20", "Info");
    d.ptcount = 0;
}

}  // namespace trellane::literal

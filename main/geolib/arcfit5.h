// Line/arc joints: the joint test with its kink angle, and the fillet of a
// line and an arc.
//
// Arcs are given by centre (cx, cy), radius r and start and end angle a1, a2
// in radians; they run counter-clockwise from a1 to a2. S = C + r (cos a1,
// sin a1) is the arc's start, E = C + r (cos a2, sin a2) its end. Two points
// meet when both coordinate differences are below 0.001.
//
// The outgoing direction of an element at one of its ends points from that
// end into the element: for the line from the end towards the other end, for
// the arc a1 + pi/2 at S and a2 - pi/2 at E. At a joint the kink angle is
// pi minus the angle between the two outgoing directions (0 .. pi): 0 when
// the line runs on along the arc's tangent, pi when it folds back onto it.
#pragma once

#include <cstdint>

namespace trellane {

// Which ends of a line and an arc meet. arcend: 0 none, 1 S, 2 E; lineend:
// 0 none, 1 (x1, y1), 2 (x2, y2). The cases are tested in the order S-(x1,
// y1), S-(x2, y2), E-(x1, y1), E-(x2, y2); a later meeting pair replaces an
// earlier one (so a line that closes an arc joins it at E).
void linearcjoint(double cx, double cy, double r, double a1, double a2, double x1, double y1,
                  double x2, double y2, int16_t& arcend, int16_t& lineend);

// ok = 1 when the line and the arc (radians) form a joint, an end of the one
// meeting an end of the other (chosen as linearcjoint does); ang is the kink
// angle there, 0 when tangent. ok = 0 and ang = 0 when they do not meet, or
// for a line of length 0, a radius of 0 or less or a value that is not
// finite. The first nine arguments are never changed.
void getkl2(double cx, double cy, double r, double a1, double a2, double x1, double y1, double x2,
            double y2, int16_t& ok, double& ang);

// Fillet of radius rf between an arc and a line meeting at a corner (the
// joint of linearcjoint; the line's end there is taken as the corner P).
//
// Construction: the fillet lies in the wedge between the two outgoing
// directions at P. Its centre Q is on the parallel to the line at distance
// rf, on the side towards which the arc leaves P, and at distance r + rf from
// the arc's centre when the line leaves P away from the arc's centre (the
// fillet outside the arc's circle), r - rf when it leaves P towards it
// (inside). Of the places on that parallel the one nearest to P whose
// tangent points lie on both elements is taken. The line's corner end moves
// to the foot of Q on the line, the arc's corner end to the point of its
// circle on the ray from its centre through Q.
//
// err = 0: arc and line come back trimmed (angles in 0 .. 2 pi), the fillet
// runs counter-clockwise from fa1 to fa2 about (fcx, fcy) with radius rf,
// and arc, fillet and line follow each other with tangent joints. err = 1: no
// fillet of this radius (a tangent point would lie at or beyond the line's far end
// or outside the arc, or an inside fillet would be at least as large as the
// arc). err = 2: no corner to round (no joint, a line of length 0, a radius
// of 0 or less, a tangent or folded-back joint, a value that is not finite).
// On an error nothing is changed; err is set on every call.
void klrund(double& cx, double& cy, double& r, double& a1, double& a2, double& x1, double& y1,
            double& x2, double& y2, double& fcx, double& fcy, double& rf, double& fa1, double& fa2,
            int16_t& err);

}  // namespace trellane

// Arc/arc joints: the joint type with its kink angle, and the fillet of two
// arcs.
//
// An arc is five doubles: centre x, centre y, radius, start and end angle in
// radians; it runs counter-clockwise from its start to its end angle.
//
// Joint types. Two arcs A and B form a joint when an end point of A and an
// end point of B coincide (both coordinate differences below 0.001). The
// magnitude of the type says which ends meet, and so how the contour runs
// through the joint:
//   1  A's end meets B's start: along A forwards, then along B forwards;
//   2  A's start meets B's end: along B forwards, then along A forwards;
//   3  A's start meets B's start: along A backwards into its start, then
//      along B forwards;
//   4  A's end meets B's end: along A forwards into its end, then along B
//      backwards.
// So types 1 and 2 are the joints where the two arcs run the same way (start
// to end), 3 and 4 those where they run against each other. When several
// pairings coincide (two arcs that close a contour) the first of this list
// counts. The sign is the turning sense of the contour through the joint:
// + when it turns left (counter-clockwise) or runs straight on, - when it
// turns right. The kink is the angle between the incoming and the outgoing
// direction at the joint: 0 for a tangent joint, up to pi for a reversal.
#pragma once

#include <cstdint>

namespace trellane {

// Classifies the joint of arcs A and B. type 0 (and kink 0): no ends
// coincide, or an arc is unusable (radius not above 0, equal angles, a value
// that is not finite). Brings the four angles into 0 .. 2 pi in place (a
// stored arc of -10 .. 80 degrees comes back as 350 .. 80); centres and radii
// are left as they are.
void gettyp2(double& cx1, double& cy1, double& r1, double& sa1, double& ea1, double& cx2,
             double& cy2, double& r2, double& sa2, double& ea2, int16_t& type, double& kink);

// Fillet of radius rf at the joint of arcs A and B; res comes in as the joint
// type of gettyp2. The fillet is the circle of radius rf tangent to both arc
// circles on the inner side of the turn (left of the contour for a + type,
// right for a - type); of the two such circles the one that trims least is
// taken. res = 0: A and B come back trimmed back from the joint to the
// tangent points (their far ends unchanged) and (fcx, fcy, rf, fsa -> fea,
// counter-clockwise) is the fillet, which runs from the first arc of the
// contour to the second for a + type and the other way for a - type; all
// angles within 0 .. 2 pi. res = 1: no fillet of this radius (a tangent point
// would lie beyond the far end of an arc, or the circles give no centre).
// res = 2: the type is no joint of these arcs, or rf is not above 0. Only on
// res = 0 are the arcs and the fillet written; rf is never changed.
void sround2(double& cx1, double& cy1, double& r1, double& sa1, double& ea1, double& cx2,
             double& cy2, double& r2, double& sa2, double& ea2, double& fcx, double& fcy,
             double& rf, double& fsa, double& fea, int16_t& res);

// --- helpers shared with the refit functions -----------------------------------

// An arc as the contour runs along it: from the point at angle u0 about the
// centre through the signed sweep (above 0 counter-clockwise, below 0
// clockwise).
struct ArcRun {
    double cx = 0, cy = 0, r = 0;
    double u0 = 0;
    double sweep = 0;
};

// The runs of a joint of the given type: first runs into the joint, second
// runs out of it; firstisa tells whether first is arc A. False when the type
// is not plus or minus 1 .. 4, an arc is unusable, or the ends that the type
// names do not coincide within 0.001.
bool jointruns(const double a[5], const double b[5], int type, ArcRun& first, ArcRun& second,
               bool& firstisa);
// The counter-clockwise arc that a run covers, angles within 0 .. 2 pi.
void runarc(const ArcRun& run, double arc[5]);
// The point at the run's start (at 0) or end (at 1), and the run's direction
// of travel there as a unit vector.
void runpoint(const ArcRun& run, int at, double& x, double& y);
void runtangent(const ArcRun& run, int at, double& tx, double& ty);
// The run starting at (x, y) with direction (tx, ty) (a unit vector) that
// reaches (qx, qy). False when the chord is 0 or runs straight on.
bool runthrough(double x, double y, double tx, double ty, double qx, double qy, ArcRun& run);
// The same run travelled the other way.
ArcRun reversed(const ArcRun& run);
// An angle brought into 0 .. 2 pi.
double foldangle(double a);

}  // namespace trellane

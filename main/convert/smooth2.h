// Smoothing of arc/arc joints and of line/line corners, and the smoothing
// run that the smoothing dialog starts.
#pragma once

#include "smooth1.h"

namespace trellane {

// Refits pairs of arcs of one contour that meet at a kink of at least 0.01
// degree by two arcs that meet tangentially (geolib/arcfit.h), keeping only
// refits that pass its checks against the old arcs within smoothtol.
void refitarcs(Drawing& d, RunInput* input = nullptr);
// flag 1 when the direction from the centre to P lies outside the span a1
// counter-clockwise to a2 (radians), 0 inside or on a border. r is unused.
void outsidespan(double cx, double cy, double r, double a1, double a2, double px, double py,
                 int16_t& flag);
// Rounds corners between arcs of one contour within minkink .. maxkink with a
// fillet arc (geolib/auxmath1.h sround2), trial radii falling from three
// times the larger radius; appends the fillets.
void filletarcarc(Drawing& d, RunInput* input = nullptr);
// m = 2 when the arcs meet start to end, 1 start to start or end to end, 0
// not at all (ends within 0.01 on both axes; a later pairing overwrites).
void arcendmatch(double cx1, double cy1, double r1, double sa1, double ea1, double cx2, double cy2,
                 double r2, double sa2, double ea2, int16_t& m);
// Rounds corners between lines of one contour with a fillet arc (geokern
// roundl), trial radii from 10 down; appends the fillets.
void filletlineline(Drawing& d, RunInput* input = nullptr);
// flag 1 when P lies within tol of line A, or failing that of line B (each
// measured at P's distance from the line's first point).
void nearlines(double px, double py, double ax1, double ay1, double ax2, double ay2, int16_t& flag,
               double tol, double bx1, double by1, double bx2, double by2);

// --- helpers of the two arc/arc steps -------------------------------------------

// An arc of the store in radians (pi = 3.14159265358979).
struct ArcRad {
    double cx = 0, cy = 0, r = 0, sa = 0, ea = 0;
};
ArcRad loadarc(const Drawing& d, int32_t i);
inline Span spanof(const ArcRad& a)
{
    return Span::arc(a.cx, a.cy, a.r, a.sa, a.ea);
}
void storearc(Drawing& d, int32_t i, const ArcRad& a);
// True when an end of A coincides with an end of B (within 0.001) at a point
// within 0.05 of a junction point (the step's junction test, smoothpairs.h);
// never when the junction list is empty.
struct PairStep;
bool pairatjunction(const Drawing& d, const PairStep& s, const ArcRad& a, const ArcRad& b);
// True when every sample of the arc s -> e (eleven per turn part, see the
// walk in smoothing.cpp) lies within tol of the circle of o1 or of o2.
bool samplesnear(double cx, double cy, double r, double s, double e, const ArcRad& o1,
                 const ArcRad& o2, double tol);

// --- the smoothing run --------------------------------------------------------------

enum class SmoothResult { done, cancelled, failed };

// The checks of the Start button on the values read: sets the run limits,
// stores t in smootht (and smootht2), tl in smoothtl and tloption from
// tlticked. False, after a message, when T lies outside 0.01 .. 2 or, with
// tlticked, TL outside 0.1 .. 2 (the values given stay stored); a value that
// is no number lies outside.
bool smoothingtols(Drawing& d, double t, bool tlticked, double tl);

// The run behind Start, after smoothingtols accepted: takes the undo copy,
// sets progressform to 36 and runs the junction analysis, the smoothing steps
// and the clean-up in their fixed order (the line/line fillet only when
// withtl), testing cancelflag after every step. done: the contours are
// rebuilt and the junction list is emptied. cancelled: the undo copy is back, the counts are shown and the
// view is refitted. failed: a step threw; the same as cancelled, and the
// user is told. cancelflag is 0 afterwards in every case.
SmoothResult runsmoothing(Drawing& d, bool withtl);

}  // namespace trellane

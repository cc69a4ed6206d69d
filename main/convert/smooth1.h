// Smoothing of line/arc joints: tangent adjustment and fillets.
#pragma once

#include "geolib/deviation.h"
#include "store/store.h"

#include <cstddef>
#include <initializer_list>
#include <unordered_map>
#include <vector>

namespace trellane {

class RunInput;

// Makes lines and arcs of one contour that meet with a kink of at most 0.4
// rad tangent, where the result stays within smoothtol of the old pair.
// Inside the smoothing run, input holds every change to the input elements it
// descends from and records the accepted ones (see RunInput); so for the
// other smoothing steps.
void smoothlinearc(Drawing& d, RunInput* input = nullptr);
// flag 0: the arc (radians) is acceptable, 1: it is not.
void arcok(const Drawing& d, double r, double a1, double a2, int16_t& flag);
// flag 1 when P lies within tol of the reference arc's whole circle (cx, cy,
// r) or of the reference line (x1, y1)-(x2, y2), measured to the point of the
// line at P's distance from (x1, y1); a line of length 0 is near nothing.
void nearpair(double px, double py, double cx, double cy, double r, int16_t& flag, double tol,
              double x1, double y1, double x2, double y2);
// Rounds line/arc corners within minkink .. maxkink with a fillet arc.
void filletlinearc(Drawing& d, RunInput* input = nullptr);
// As arcok, without the test of the angles' signs.
void arcok2(const Drawing& d, double r, double a1, double a2, int16_t& flag);

// The reference pair of a sample walk: an arc's circle and a line.
struct RefPair {
    double cx, cy, r, x1, y1, x2, y2;
};

// The arc sample walk: true when every sample of the counter-clockwise arc
// a1 -> a2 (radians) passes nearpair against ref with tolerance tol. The
// angles are first brought into 0 .. 2 pi; each part of the walk takes at
// most eleven samples, and a part of sweep 0 takes its first angle only, so
// the walk always ends. Angles that are not finite fail.
bool arcsamplesnear(double cx, double cy, double r, double a1, double a2, const RefPair& ref,
                    double tol);
// The line sample walk: true when every sample, every 0.1 from (x1, y1)
// towards (x2, y2) up to the line's length (the position grown by repeated
// addition of 0.1), passes nearpair against ref with tolerance tol. A length
// that is not finite fails, and so does a line long enough for the addition
// to stop moving the position (about 1.1E+15). The answer is reached without
// visiting every sample (smoothlinearc.cpp gives the argument); it is that of
// the literal walk below, except that a line whose samples run within
// rounding of a threshold for more than two million samples is refused.
bool linesamplesnear(double x1, double y1, double x2, double y2, const RefPair& ref, double tol);
// The same walk, sample by sample.
bool linesamplesnearwalk(double x1, double y1, double x2, double y2, const RefPair& ref,
                         double tol);

// The drawing as a smoothing run found it, and for every element of the
// store the input elements it descends from: an element that no change has
// touched descends from itself; the elements that a change writes (the ones
// it overwrites and the ones it appends) descend from the input elements of
// the elements it overwrites, as far as they come within the run's reach of
// them. A change is kept only when it holds both ways against that descent,
// so that changes made on changed elements never carry the drawing farther
// than the step's tolerance from what the run started with, however near
// another contour may lie.
//
// The run takes it after the junction analysis and the junction search (they
// only split elements and find junctions), so its input elements are the
// store's elements with the same references. The smoothing steps only
// overwrite elements in place and append arcs; the contour chaining turns
// lines head to tail, which leaves their geometry as it is.
class RunInput {
public:
    // reach: the largest tolerance of the run's steps.
    RunInput(const Drawing& d, double reach);

    // A change that writes now[k] as the store element refs[k] (an elemref;
    // an appended arc as the reference it will get): true when (a) each
    // element of now lies within tol of the input elements it descends from,
    // and (b) each input element that the overwritten elements descend from
    // lies within tol of the elements that descend from it once the change
    // is made. An accepted change is kept for commit.
    bool holds(const Drawing& d, const int32_t* refs, const Span* now, std::size_t n, double tol);
    // Records the change that holds accepted last; the step writes it into
    // the store.
    void commit();

private:
    bool inputborn(int32_t ref) const;
    const std::vector<int32_t>& originsof(int32_t ref) const;
    Span inputspan(const Drawing& d, int32_t x) const;
    void descendantsof(int32_t x, std::vector<int32_t>& out) const;

    int32_t lines_ = 0, arcs_ = 0;
    double reach_ = 0;
    // Only what changes have made differs from "each element itself".
    std::unordered_map<int32_t, std::vector<int32_t>> origins_;      // store element -> input
    std::unordered_map<int32_t, std::vector<int32_t>> descendants_;  // input -> store elements
    std::unordered_map<int32_t, Span> inputspans_;  // input elements whose own changed

    // The change that holds accepted last.
    struct Pending {
        bool valid = false;
        std::vector<int32_t> refs;
        std::vector<std::vector<int32_t>> origins;  // per element of the change
        std::vector<int32_t> input;                 // the input elements it descends from
        std::vector<Span> inputspans;
        std::vector<std::vector<int32_t>> descendants;  // per input element, after the change
    } pending_;
    // Scratch of holds.
    std::vector<Span> near_;
    mutable std::vector<int32_t> self_;
};

// The last check of every smoothing step: true when each new or changed
// element lies within tol of the elements as they stood before the change
// (their line segments and arc spans, not the arcs' circles) and each old
// element within tol of the new ones (so a fillet cuts a corner off by at
// most tol); with an input, the change must also hold against the input
// elements it descends from (RunInput::holds, refs naming the store elements
// that now writes, in the same order), and the step then commits it as it
// writes it. Never true for an element that strays farther than tol (see
// geolib/deviation.h).
bool keptwithin(const Drawing& d, std::initializer_list<int32_t> refs,
                std::initializer_list<Span> now, std::initializer_list<Span> before, double tol,
                RunInput* input);

// The line/arc pass of the smoothing steps. Begin: false when the store has
// no line or no arc; else chains the contours (errors ignored) and shows the
// pass's headline on the smoothing dialog.
bool linearcbegin(Drawing& d);
// Before line i: shows every 100th line on the smoothing dialog and lets
// events in; false when the run is cancelled.
bool linearcline(Drawing& d, int32_t i);

}  // namespace trellane

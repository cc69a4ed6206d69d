// Contour chaining: links touching lines and arcs into chains, rebuilding the
// element order, the contour numbers and the direction of the lines. The same
// walk, with junction breaks, progress and cancel, traces the contours for
// the conversion.
#include "chain.h"

#include "geolib/geokern.h"
#include "prepare/junctions.h"
#include "prepare/pairtests.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace trellane {

namespace {

// Puts touching lines and arcs one after another into elemorder, gives them contour numbers and
// turns lines so that they run in the direction of the walk. A Walk indexes the element ends, then
// repeatedly picks a start, from the point list first and from leftover elements after that, and
// lets chainsteps append one successor after another until the chain closes or nothing touches its
// end. A contour number of -1 marks an element as not yet placed, and every search relies on it.
// The current end, its heading and the next contour number pass between the steps as members.
constexpr double tabledeg = 0.01745329251994;   // arc end table
// Differs from tabledeg by about 3.3e-15 per degree. At 360 degrees and a radius of 1000 that
// moves an arc end by about 1e-9, far below endtol.
constexpr double fulldeg = 0.0174532925199433;  // headings, findelement
// Written and compared as the same constant, so the exact test for equality holds.
constexpr double usedmark = -1.111;
constexpr double nowhere = 1000000;             // start of a chain that never closes
constexpr double endtol = 0.001;                // ends coincide within it
constexpr double junctiontol = 0.05;            // nearjunction

// Tested per axis and strictly below endtol: offsets of 0.0009 in both x and y coincide, although
// the distance is about 0.0013.
bool coincide(double ax, double ay, double bx, double by)
{
    return std::fabs(ax - bx) < endtol && std::fabs(ay - by) < endtol;
}

// An end with a NaN coordinate coincides with nothing, so the index of the
// ends leaves it out.
void addend(SpatialIndex& ix, int32_t code, double x, double y)
{
    if (!std::isnan(x) && !std::isnan(y)) ix.add(code, x, y);
}

// Exit heading of an arc walked counter-clockwise from its start (a2 = 270
// gives 2 pi, not 0).
double exitatstart(double a2)
{
    // The tangent at the far end a2, for example a2 = 300 gives 30 degrees.
    return (a2 > 270 ? a2 + 90 - 360 : a2 + 90) * fulldeg;
}

// Exit heading of an arc walked clockwise from its end.
double exitatend(double a1)
{
    // The reverse tangent at a1, for example a1 = 0 gives 270 degrees and a1 = 90 gives 0.
    return (a1 >= 90 ? a1 - 90 : a1 + 270) * fulldeg;
}

// Good for one run: the counters and cursors start at 0 here and run() does not reset them.
class Walk {
public:
    Walk(Drawing& d, bool tracing, int32_t cap) : d_(d), tracing_(tracing), cap_(cap) {}
    void run();

private:
    void buildtables();
    void junctionpieces();
    bool startatpoint();
    bool startleftover();
    // False when the walk must stop (cap or cancel).
    bool chainsteps();
    void successor(bool& found, int32_t& cand, double& fx, double& fy);
    bool findnear(double px, double py, int16_t& kind, int32_t& index, int16_t& end,
                  double& ox, double& oy);
    void place(int32_t ref);
    void placerest();
    bool atjunction(double x, double y) const
    {
        return tracing_ && d_.junctcount > 0 && junctions_->near(x, y);
    }

    Drawing& d_;
    bool tracing_;
    int32_t cap_;
    // Arc ends by arc index. The walk turns lines but never changes an arc, so the tables stay
    // valid to the end.
    std::vector<double> asx_, asy_, aex_, aey_;
    // Both ends of an element are filed under one code: the index for a line, arcref plus the
    // index for an arc. Turning a line swaps its ends but leaves the same two points, so the index
    // need not be rebuilt.
    SpatialIndex ends_;
    // Set only when tracing; atjunction tests tracing_ before it uses the pointer.
    std::unique_ptr<JunctionGrid> junctions_;
    // Scratch list shared by successor and findnear; each call overwrites it.
    std::vector<int32_t> near_;
    // C is the open end of the chain, S the point where it closes, h_ the heading with which the
    // walk leaves the last element.
    double cx_ = 0, cy_ = 0, sx_ = 0, sy_ = 0, h_ = 0;
    // j_ is the next free slot of elemorder, k_ the contour number for the next element.
    int32_t j_ = 0, k_ = 0;
    int64_t n_ = 0;
    // These only move forward, which is enough because a placed element is never released.
    int32_t cursor_ = 0, nextarc_ = 0, nextline_ = 0;
    bool flip_ = false;
};

void Walk::buildtables()
{
    const auto na = static_cast<std::size_t>(d_.arccount) + 1;
    asx_.assign(na, 0.0);
    asy_.assign(na, 0.0);
    aex_.assign(na, 0.0);
    aey_.assign(na, 0.0);
    ends_.reserve(2 * (static_cast<std::size_t>(d_.arccount) + static_cast<std::size_t>(d_.linecount)));
    for (int32_t i = 0; i < d_.arccount; ++i) {
        const double cx = d_.arccx[i], cy = d_.arccy[i], r = d_.arcr[i];
        asx_[i] = cx + r * std::cos(d_.arca1[i] * tabledeg);
        asy_[i] = cy + r * std::sin(d_.arca1[i] * tabledeg);
        aex_[i] = cx + r * std::cos(d_.arca2[i] * tabledeg);
        aey_[i] = cy + r * std::sin(d_.arca2[i] * tabledeg);
        addend(ends_, arcref + i, asx_[i], asy_[i]);
        addend(ends_, arcref + i, aex_[i], aey_[i]);
    }
    for (int32_t i = 0; i < d_.linecount; ++i) {
        addend(ends_, i, d_.linex1[i], d_.liney1[i]);
        addend(ends_, i, d_.linex2[i], d_.liney2[i]);
    }
    ends_.build(2 * SpatialIndex::reach(0, endtol));
}

void Walk::run()
{
    if (d_.linecount == 0 && d_.arccount == 0) {
        return;
    }
    // Must come before junctionpieces, which reads the arc end tables.
    buildtables();
    // Only the slots in use: the walk reads no contour number beyond the
    // counts, and a small drawing keeps its small store.
    for (int32_t i = 0; i < d_.linecount; ++i) {
        d_.linecontour[i] = -1;
    }
    for (int32_t i = 0; i < d_.arccount; ++i) {
        d_.arccontour[i] = -1;
    }
    if (tracing_) {
        junctions_ = std::make_unique<JunctionGrid>(d_);
        if (d_.junctcount > 0) {
            junctionpieces();
        }
    }
    d_.ptcount = 0;
    d_.anglehover = 0;
    if (tracing_) {
        for (int32_t i = 0; i < d_.junctcount; ++i) {
            // startatpoint overwrites the entries it has used. It works on this copy, because the
            // junction grid still reads junctx and juncty during the walk.
            d_.ptx[i] = d_.junctx[i];
            d_.pty[i] = d_.juncty[i];
        }
        d_.ptcount = d_.junctcount;
        if (d_.progressform == formconvert) {
            d_.ui->settext(formconvert, "Label3", "Bitte warten..");
            d_.ui->doevents();
        }
    }
    findopenends(d_);
    // Chains start at the point list first, in list order; entries before the
    // cursor are all used, so resuming there equals starting again at entry 0.
    while (startatpoint() || startleftover()) {
        // After the cap the order is complete, since placerest has run; after a cancel the
        // elements not yet reached still have contour number -1 and are missing from elemorder.
        if (!chainsteps()) {
            return;
        }
    }
}

// Lines, then arcs, whose two ends both lie near junction points: each is a
// piece of its own, ahead of everything traced.
void Walk::junctionpieces()
{
    for (int32_t i = 0; i < d_.linecount; ++i) {
        if (junctions_->near(d_.linex1[i], d_.liney1[i]) &&
            junctions_->near(d_.linex2[i], d_.liney2[i])) {
            d_.linecontour[i] = k_;
            d_.elemorder[j_] = i;
            ++j_;
            ++k_;
        }
    }
    for (int32_t i = 0; i < d_.arccount; ++i) {
        if (junctions_->near(asx_[i], asy_[i]) && junctions_->near(aex_[i], aey_[i])) {
            d_.arccontour[i] = k_;
            d_.elemorder[j_] = arcref + i;
            ++j_;
            ++k_;
        }
    }
}

bool Walk::startatpoint()
{
    while (cursor_ < d_.ptcount) {
        const int32_t i = cursor_++;
        const double px = d_.ptx[i], py = d_.pty[i];
        if (px == usedmark && py == usedmark) {
            continue;
        }
        int16_t kind = 0, end = 0;
        int32_t index = 0;
        double ox = 0, oy = 0;
        findnear(px, py, kind, index, end, ox, oy);
        // The entry is used up whether or not an element was found, so one point starts at most
        // one chain.
        d_.ptx[i] = usedmark;
        d_.pty[i] = usedmark;
        if (kind == 0) {
            continue;
        }
        // A chain from the point list is not meant to close on its start; it runs on until no
        // successor is left.
        sx_ = nowhere;
        sy_ = nowhere;
        if (kind == 1) {
            // The point lies on the line's second end, so the line is turned to lead away from it.
            // With P = (10, 0), a line (0, 0)-(10, 0) becomes (10, 0)-(0, 0) and the walk goes on
            // from ox, oy = (0, 0). The heading is taken after the swap for this reason.
            if (end == 2) {
                swapdouble(d_.linex1[index], d_.linex2[index]);
                swapdouble(d_.liney1[index], d_.liney2[index]);
            }
            winkelx(d_.linex1[index], d_.liney1[index], d_.linex2[index], d_.liney2[index], h_);
            place(index);
        } else {
            // An arc is stored unturned; the direction in which it is walked shows only in the
            // heading and in the end that becomes C.
            h_ = end == 1 ? exitatstart(d_.arca2[index]) : exitatend(d_.arca1[index]);
            place(arcref + index);
        }
        cx_ = ox;
        cy_ = oy;
        // The next element gets a new number although the walk goes on. Numbers can be skipped
        // this way: an element with number 4 ends at a junction, k_ becomes 5, chainsteps finds no
        // successor and makes it 6, and 5 is never given out.
        if (atjunction(cx_, cy_)) {
            ++k_;
        }
        return true;
    }
    return false;
}

// Takes the first unplaced arc, or the first unplaced line once no arc is left, in its stored
// direction. Its start becomes S, so these chains can close. False means that everything is
// placed.
bool Walk::startleftover()
{
    while (nextarc_ < d_.arccount && d_.arccontour[nextarc_] != -1) {
        ++nextarc_;
    }
    if (nextarc_ < d_.arccount) {
        const int32_t i = nextarc_;
        place(arcref + i);
        sx_ = asx_[i];
        sy_ = asy_[i];
        cx_ = aex_[i];
        cy_ = aey_[i];
        h_ = exitatstart(d_.arca2[i]);
    } else {
        while (nextline_ < d_.linecount && d_.linecontour[nextline_] != -1) {
            ++nextline_;
        }
        if (nextline_ >= d_.linecount) {
            return false;
        }
        const int32_t i = nextline_;
        place(i);
        sx_ = d_.linex1[i];
        sy_ = d_.liney1[i];
        cx_ = d_.linex2[i];
        cy_ = d_.liney2[i];
        winkelx(sx_, sy_, cx_, cy_, h_);
    }
    if (atjunction(cx_, cy_)) {
        ++k_;
    }
    return true;
}

// Leaves k_ alone: the callers raise it where a contour ends.
void Walk::place(int32_t ref)
{
    if (ref >= arcref) {
        d_.arccontour[ref - arcref] = k_;
    } else {
        d_.linecontour[ref] = k_;
    }
    d_.elemorder[j_] = ref;
    ++j_;
}

bool Walk::chainsteps()
{
    const bool progress = tracing_ && d_.progressform == formconvert;
    while (true) {
        if (progress && n_ % 200 == 0) {
            d_.ui->settext(formconvert, "Label4",
                           flip_ ? "<Sortiere> Elemente:" : ">Sortiere< Elemente:");
            flip_ = !flip_;
            d_.ui->settext(formconvert, "Label5", numtext(j_));
            d_.ui->doevents();
        }
        ++n_;
        // n_ counts the steps of the whole run, not those of one chain.
        if (n_ > cap_) {
            placerest();
            return false;
        }
        if (tracing_) {
            // Handling events here gives the user's cancel a chance to reach cancelflag, even
            // without the progress labels.
            if (n_ % 1000 == 0) {
                d_.ui->doevents();
            }
            if (d_.cancelflag == 1) {
                return false;
            }
        }
        bool found = false;
        int32_t cand = 0;
        double fx = 0, fy = 0;
        successor(found, cand, fx, fy);
        if (!found) {
            ++k_;
            return true;
        }
        if (cand < arcref && !coincide(d_.linex1[cand], d_.liney1[cand], cx_, cy_) &&
            coincide(d_.linex2[cand], d_.liney2[cand], cx_, cy_)) {
            swapdouble(d_.linex1[cand], d_.linex2[cand]);
            swapdouble(d_.liney1[cand], d_.liney2[cand]);
        }
        place(cand);
        cx_ = fx;
        cy_ = fy;
        // Tested before the junction, so that a chain closing at a junction raises k_ only once.
        if (coincide(cx_, cy_, sx_, sy_)) {
            ++k_;
            return true;
        }
        // A junction ends the contour but not the chain: the following elements stay next in
        // elemorder under a new number.
        if (atjunction(cx_, cy_)) {
            ++k_;
        }
    }
}

// Every unplaced element with an end at C, lines before arcs, lower indices
// first, for one element its start before its end: a later one replaces the
// candidate only when it turns less against the candidate's exit heading.
void Walk::successor(bool& found, int32_t& cand, double& fx, double& fy)
{
    // Far above any difference of two headings in radians, so the first element that touches C
    // becomes the candidate.
    double best = 1000;
    ends_.nearcandidates(cx_, cy_, endtol, near_);
    for (const int32_t ref : near_) {
        double dir = 0;
        if (ref < arcref) {
            const int32_t i = ref;
            if (d_.linecontour[i] != -1) {
                continue;
            }
            if (coincide(d_.linex1[i], d_.liney1[i], cx_, cy_)) {
                winkelx(d_.linex1[i], d_.liney1[i], d_.linex2[i], d_.liney2[i], dir);
                // h_ is both the reference and the result, and each accepted candidate replaces
                // it. With h_ = 0 and headings 1.5, 1.0 and 0.1 in this order, 1.5 is taken, then
                // 1.0 (difference 0.5), while 0.1 is refused because 0.9 is not below 0.5. On a
                // tie the earlier candidate stays.
                if (std::fabs(h_ - dir) < best) {
                    best = std::fabs(h_ - dir);
                    h_ = dir;
                    cand = i;
                    fx = d_.linex2[i];
                    fy = d_.liney2[i];
                    found = true;
                }
            }
            if (coincide(d_.linex2[i], d_.liney2[i], cx_, cy_)) {
                winkelx(d_.linex2[i], d_.liney2[i], d_.linex1[i], d_.liney1[i], dir);
                if (std::fabs(h_ - dir) < best) {
                    best = std::fabs(h_ - dir);
                    h_ = dir;
                    cand = i;
                    // Turned as soon as it becomes the candidate, so that its second end is the
                    // far one. If a later element wins, the line stays turned but unplaced.
                    swapdouble(d_.linex1[i], d_.linex2[i]);
                    swapdouble(d_.liney1[i], d_.liney2[i]);
                    fx = d_.linex2[i];
                    fy = d_.liney2[i];
                    found = true;
                }
            }
        } else {
            const int32_t i = ref - arcref;
            if (d_.arccontour[i] != -1) {
                continue;
            }
            if (coincide(asx_[i], asy_[i], cx_, cy_)) {
                // For an arc the comparison uses the heading at its far end, not the tangent at C.
                dir = exitatstart(d_.arca2[i]);
                if (std::fabs(h_ - dir) < best) {
                    best = std::fabs(h_ - dir);
                    h_ = dir;
                    cand = ref;
                    fx = aex_[i];
                    fy = aey_[i];
                    found = true;
                }
            }
            if (coincide(aex_[i], aey_[i], cx_, cy_)) {
                dir = exitatend(d_.arca1[i]);
                if (std::fabs(h_ - dir) < best) {
                    best = std::fabs(h_ - dir);
                    h_ = dir;
                    cand = ref;
                    fx = asx_[i];
                    fy = asy_[i];
                    found = true;
                }
            }
        }
    }
}

// findelement over the cells around P: the same answer as the full scan.
bool Walk::findnear(double px, double py, int16_t& kind, int32_t& index, int16_t& end,
                    double& ox, double& oy)
{
    kind = 0;
    end = 0;
    ends_.nearcandidates(px, py, endtol, near_);
    // Arcs before lines, each in index order.
    auto firstarc = std::lower_bound(near_.begin(), near_.end(), arcref);
    // The split needs near_ in ascending order: all line codes lie below arcref, so the arcs form
    // the tail of the list, and they are tried first.
    for (auto it = firstarc; it != near_.end(); ++it) {
        const int32_t i = *it - arcref;
        if (d_.arccontour[i] != -1) {
            continue;
        }
        const double cx = d_.arccx[i], cy = d_.arccy[i], r = d_.arcr[i];
        // Calculated with fulldeg as in findelement rather than taken from the tables, so that
        // both give the same ox and oy. A change to one of the two functions has to be made in the
        // other as well.
        const double x1 = cx + r * std::cos(d_.arca1[i] * fulldeg);
        const double y1 = cy + r * std::sin(d_.arca1[i] * fulldeg);
        const double x2 = cx + r * std::cos(d_.arca2[i] * fulldeg);
        const double y2 = cy + r * std::sin(d_.arca2[i] * fulldeg);
        if (coincide(x1, y1, px, py)) {
            kind = 2, index = i, end = 1, ox = x2, oy = y2;
            return true;
        }
        if (coincide(x2, y2, px, py)) {
            kind = 2, index = i, end = 2, ox = x1, oy = y1;
            return true;
        }
    }
    for (auto it = near_.begin(); it != firstarc; ++it) {
        const int32_t i = *it;
        if (d_.linecontour[i] != -1) {
            continue;
        }
        if (coincide(d_.linex1[i], d_.liney1[i], px, py)) {
            kind = 1, index = i, end = 1, ox = d_.linex2[i], oy = d_.liney2[i];
            return true;
        }
        if (coincide(d_.linex2[i], d_.liney2[i], px, py)) {
            kind = 1, index = i, end = 2, ox = d_.linex1[i], oy = d_.liney1[i];
            return true;
        }
    }
    // kind is still 0, which startatpoint tests instead of the return value; index, ox and oy are
    // untouched.
    return false;
}

void Walk::placerest()
{
    ++k_;  // the chain under way ends here
    for (int32_t i = 0; i < d_.linecount; ++i) {
        if (d_.linecontour[i] == -1) {
            place(i);
            ++k_;
        }
    }
    for (int32_t i = 0; i < d_.arccount; ++i) {
        if (d_.arccontour[i] == -1) {
            place(arcref + i);
            ++k_;
        }
    }
}

}  // namespace

// Keeps a reference to the drawing, and near reads the points through it. The drawing must outlive
// the grid, and the junction list must not change while the grid is in use.
JunctionGrid::JunctionGrid(const Drawing& d) : d_(d)
{
    for (int32_t k = 0; k < d.junctcount; ++k) {
        grid_.add(k, d.junctx[k], d.juncty[k]);
    }
    grid_.build(2 * SpatialIndex::reach(0, junctiontol));
}

bool JunctionGrid::near(double x, double y) const
{
    bool found = false;
    grid_.near(x, y, junctiontol, [&](int32_t k) {
        // The grid only narrows the choice; nearpoint decides, and after the first hit it is not
        // called again.
        found = found || pairtest::nearpoint(x, y, d_.junctx[k], d_.juncty[k], junctiontol, false);
    });
    return found;
}

void walkcontours(Drawing& d, bool tracing, int32_t stepcap)
{
    Walk(d, tracing, stepcap).run();
}

void chaincontours(Drawing& d)
{
    // Without tracing there are no junction breaks, no progress labels and no test of cancelflag.
    walkcontours(d, false, walkstepcap);
}

// Scans every element and returns at the first hit, which makes the index order part of the
// result. Placed elements are passed over, so the contour numbers must be set before the call.
// Without a hit kind is 0 and ox, oy and index keep their old values.
void findelement(Drawing& d, double px, double py, double& ox, double& oy, int16_t& kind,
                 int32_t& index, int16_t& end)
{
    kind = 0;
    end = 0;
    for (int32_t i = 0; i < d.arccount; ++i) {
        if (d.arccontour[i] != -1) {
            continue;
        }
        const double cx = d.arccx[i], cy = d.arccy[i], r = d.arcr[i];
        const double x1 = cx + r * std::cos(d.arca1[i] * fulldeg);
        const double y1 = cy + r * std::sin(d.arca1[i] * fulldeg);
        const double x2 = cx + r * std::cos(d.arca2[i] * fulldeg);
        const double y2 = cy + r * std::sin(d.arca2[i] * fulldeg);
        if (coincide(x1, y1, px, py)) {
            kind = 2, index = i, end = 1, ox = x2, oy = y2;
            return;
        }
        if (coincide(x2, y2, px, py)) {
            kind = 2, index = i, end = 2, ox = x1, oy = y1;
            return;
        }
    }
    for (int32_t i = 0; i < d.linecount; ++i) {
        if (d.linecontour[i] != -1) {
            continue;
        }
        if (coincide(d.linex1[i], d.liney1[i], px, py)) {
            kind = 1, index = i, end = 1, ox = d.linex2[i], oy = d.liney2[i];
            return;
        }
        if (coincide(d.linex2[i], d.liney2[i], px, py)) {
            kind = 1, index = i, end = 2, ox = d.linex1[i], oy = d.liney1[i];
            return;
        }
    }
}

}  // namespace trellane

// The drawing store and the routines every subsystem shares: single
// deletions, the undo copy, extents and the fitted view, arc helpers, the
// installation folder, the plain number form of the text files, the element
// file, the settings file and the loader hand-off.
#pragma once

#include "port.h"
#include "state.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trellane {

// The fixed three-character argument with which the main program starts the
// loader (the loader checks it).
constexpr const char* loaderkey = "trl";

// --- store operations ---------------------------------------------------------

// Removes line i; later lines move down, elemorder loses line i's entry and
// later line references drop by one.
void deleteline(Drawing& d, int32_t i);
// Removes arc i in the same way.
void deletearc(Drawing& d, int32_t i);
// Mode 1: extents of all lines and arcs. Other modes: the fitted view window
// (square, 10 % margin, widened by 1.333333333). Folds arc angles into 0..360
// in place. An empty store changes nothing at all.
void getextents(Drawing& d, double& xmin, double& ymin, double& xmax, double& ymax, int16_t mode);
// Bounding box of the counter-clockwise arc a1 -> a2 (radians, 0..2 pi).
void arcbounds(double cx, double cy, double r, double a1, double a2,
               double& xmin, double& ymin, double& xmax, double& ymax);
void swapdouble(double& a, double& b);
// Radius times sweep; equal angles are a full circle.
void arclength(double r, double a1, double a2, double& length);
// The smaller angle between two directions in 0..2 pi.
void anglediff(double a, double b, double& diff);
// flag = 1 when P lies within tol of circle 1 or of circle 2.
void nearcircles(double px, double py, double c1x, double c1y, double r1, int16_t& flag,
                 double c2x, double c2y, double r2, double tol);
// Takes the undo copy and enables the "Undo" button.
void saveundo(Drawing& d);
// Restores the undo copy once (when allowed and present) and empties it.
void restoreundo(Drawing& d);
// Copies the undo copy into the store and sets the plain order; the copy
// itself stays as it is.
void putbackundo(Drawing& d);
// elemorder as lines 0.., then arcs 1,000,000 + 0..
void plainelemorder(Drawing& d);

// Brings an angle in degrees into 0..360 exactly as the loops "while a > 360
// subtract 360, while a < 0 add 360" would, but in bounded time for any
// finite angle (the loops never end on huge values).
double fold360(double a);
// The same with a subtracting bound of `top` (for example 2 pi) for radians:
// while a > top subtract period, while a < 0 add period.
double foldperiod(double a, double period);

// The installation folder with a trailing '/'.
void apppath(const Drawing& d, std::string& folder);
std::string apppath(const Drawing& d);
// The folder of the running program, for Drawing::installdir at start.
std::string programfolder();

// The yes/no dialog: asks d.asktext under d.asktitle, answer in d.askanswer.
void askyesno(Drawing& d);

// Repaint, and fitted view then repaint (the canvas's public operations).
void Picture1_Click(Drawing& d);
void Picture9_Click(Drawing& d);

// --- the limits and the analysis ------------------------------------------------

// maxradius = 10000, minradius = 0.15, minlength = 0.1: the bounds of every
// arc and line that the conversion and the smoothing make, and the analysis
// dialog's threshold.
void setlimits(Drawing& d);

// The figures of the analysis dialog: the smallest and largest radius and the
// smallest arc and line length, each rounded to 4 decimals (and infinite for
// a kind the drawing lacks), and whether a rounded length lies below
// minlength.
struct Analysis {
    bool lines = false, arcs = false;
    double minradius = 0, maxradius = 0, minarc = 0, minline = 0;
    bool shortfound = false;
};
Analysis analyse(const Drawing& d);

// --- the run driver ---------------------------------------------------------------

// One step of a run: its work, whether cancelflag is tested after it, and
// when it runs (always, unless `when` is given and says no: then neither the
// step nor its test runs).
struct Runstep {
    std::function<void()> work;
    bool test = true;
    std::function<bool()> when = {};
};

// Runs the steps in their order, testing cancelflag after each that asks for
// it; false as soon as a test finds it set. An error in a step is passed on.
bool runsteps(Drawing& d, const std::vector<Runstep>& steps);

enum class Runend { done, cancelled, failed };

// A command's run: its steps and how it ends when it does not complete.
struct Runplan {
    std::vector<Runstep> steps;
    // Brings back the drawing of before the run.
    std::function<void()> rollback;
    // Tells the user of a step that failed; `what` is the error's text, or
    // null for an error without one.
    std::function<void(const char* what)> report;
    // The report comes before the roll-back (else after it).
    bool reportfirst = false;
};

// Takes the undo copy and runs the plan's steps: a cancel rolls back
// (cancelled); an error in a step is reported and rolled back (failed).
Runend runcommand(Drawing& d, const Runplan& plan);

// The roll-back of the conversion and the smoothing: the undo copy back, the
// line and arc counts and the drawing's size shown (the counts first when
// countsfirst, the smoothing's order; else the size first, the conversion's),
// the junction list and cancelflag emptied, the view refitted.
void undorun(Drawing& d, bool countsfirst);

// --- the plain number form -------------------------------------------------------

// Leading blank for values >= 0, "." as decimal point, no zero before the
// point, up to 15 significant digits, whole numbers without a point, exponent
// form for very small or large magnitudes: " .5", "-.25", " 30", " 1E-05".
std::string numtext(double v);
// The leading-number parse: blanks, tabs and line feeds ignored wherever they
// stand, the longest numeric beginning taken, else 0. Overflow gives infinity.
double leadnum(std::string_view s);
// An integer field: leading-number parse, rounded half to even, range-checked
// against a signed field of `bits` (16 or 32) bits. False on a read error.
bool readint(std::string_view s, int bits, int32_t& value);
// Rounds to `decimals` places, halves to even.
double rounddec(double v, int decimals);

// --- text files -------------------------------------------------------------------

// Reads a regular file whole into `data`: false for anything else (a FIFO,
// a device, a folder), without ever blocking on it; `regular` tells which.
bool readregularfile(const std::string& path, std::string& data, bool& regular);

// Reads a text file as lines ended by CR or CR LF (a lone LF stays in the
// line). Only a regular file is read; anything else reads as missing.
class LineReader {
public:
    explicit LineReader(const std::string& path);
    bool ok() const { return ok_; }
    // False at the end of the file.
    bool next(std::string& line);
    // Bytes consumed so far, and the file's size.
    std::size_t position() const { return pos_; }
    std::size_t size() const { return data_.size(); }

private:
    std::string data_;
    std::size_t pos_ = 0;
    bool ok_ = false;
};

// Replaces the store with the element file `name` (relative to the
// installation folder), shifts its minimum to (0, 0), sets the origin and the
// fitted view. Reports its own failures through the port.
void extract(Drawing& d, const std::string& name);

// Reads an element file at a full path into the store without the shift, the
// view or any message (the developer tool and tests). False on a read error
// or the size limit; the store is then empty. err gets the reason.
bool readelemfile(Drawing& d, const std::string& path, std::string& err);

// Writes the store as an element file ("1"/"2" records, then "e"), in the
// order of elemorder when inorder, else lines then arcs. False on failure.
bool writeelemfile(const Drawing& d, const std::string& path, bool inorder);

// Settings file: eleven lines. loaddats with move = 1 also moves the window.
void loaddats(Drawing& d, const std::string& path, int16_t move);
void savedats(Drawing& d, const std::string& path);
// Reads "par.dat" into dxfpath and the caption; er = 1 on failure.
void getname(Drawing& d, int16_t& er);
// Cuts a text at its first NUL character.
std::string cutnul(std::string_view s);

// Width and height of the drawing into the size boxes Text2 and Text3.
void getmima(Drawing& d, double& width, double& height);
// Rounds both size boxes to two decimals.
void trunder(Drawing& d);

// --- the drawing kept across a hand-off to the loader ------------------------------

// The argument with which the loader, after a failed open, starts the main
// program besides loaderkey: the drawing kept before the hand-off comes back.
constexpr const char* loadfailedarg = "failed";
// The kept drawing, below the installation folder.
constexpr const char* keptfilename = "work/kept.dat";

// Keeps the drawing and its state before the hand-off to the loader: the
// store with its order and contour numbers, the undo copy, corrdone, the
// origin and view, the loaded file's path and caption, and the files
// "par.dat" and "work/tempd.dat" as they are now. False when it cannot be
// written (nothing is kept then).
bool keepdrawing(const Drawing& d);
// After a failed open: puts back what keepdrawing kept, the two files
// included, and removes the kept file. False (and nothing changed) when
// nothing whole was kept.
bool restorekept(Drawing& d);
// Removes the kept drawing (after a successful open, or when the loader did
// not start).
void dropkept(const Drawing& d);

// Writes a text file whose lines end with CR LF. False on failure.
bool writelines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace trellane

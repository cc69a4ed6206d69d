// The drawing state of the main program: the element store, its order and
// contour numbers, the point and junction lists, the undo copy, the limits,
// the tolerances, the view window and the run flags. One plain struct that the
// routines take by reference; nothing of it lives in globals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace trellane {

class Port;
Port& nullport();

// A fixed number of slots (0 .. N-1), zero until written. Storage grows on
// demand, so an empty drawing costs nothing; an index outside the slots throws
// std::out_of_range, the error that reaches the nearest caller with a handler.
template <typename T, std::size_t N>
class Slots {
public:
    static constexpr std::size_t capacity = N;

    T& operator[](std::ptrdiff_t i)
    {
        const auto u = static_cast<std::size_t>(i);
        if (i < 0 || u >= N) {
            throw std::out_of_range("slot index out of range");
        }
        if (u >= v_.size()) {
            grow(u);
        }
        return v_[u];
    }

    T operator[](std::ptrdiff_t i) const
    {
        const auto u = static_cast<std::size_t>(i);
        if (i < 0 || u >= N) {
            throw std::out_of_range("slot index out of range");
        }
        return u < v_.size() ? v_[u] : T{};
    }

    // Sets every slot back to zero (and gives the storage back).
    void clear()
    {
        std::vector<T>().swap(v_);
    }

    // Number of slots that hold storage now (for tests and benchmarks).
    std::size_t allocated() const { return v_.size(); }

private:
    void grow(std::size_t u)
    {
        std::size_t n = v_.size() < 1024 ? 1024 : v_.size() * 2;
        while (n <= u) {
            n *= 2;
        }
        if (n > N) {
            n = N;
        }
        v_.resize(n, T{});
    }

    std::vector<T> v_;
};

// Element reference: a line index i as i, an arc index i as arcref + i.
constexpr int32_t arcref = 1000000;

// Load limits of the store.
constexpr int32_t maxlines = 999999;
constexpr int32_t maxarcs = 149999;
// Capacity of the point list and of the junction list.
constexpr int32_t maxpoints = 2300002;
constexpr int32_t maxjunctions = 100000;

// Form numbers used by progressform and by the user-interface port.
constexpr int formmain = 16;
constexpr int formconvert = 35;
constexpr int formsmooth = 36;
constexpr int formyesno = 100;
constexpr int formcorrect = 133;
constexpr int formanalysis = 400;

struct Drawing {
    // --- element store --------------------------------------------------
    Slots<double, 1000001> linex1, liney1, linex2, liney2;
    int32_t linecount = 0;
    Slots<double, 150002> arccx, arccy, arcr, arca1, arca2;
    int32_t arccount = 0;
    // Contour numbers; -1 while chaining is under way. Wider than 16 bits so
    // that drawings with more than 32767 chains keep distinct numbers.
    Slots<int32_t, 1000001> linecontour;
    Slots<int32_t, 150002> arccontour;
    Slots<int32_t, 1150006> elemorder;

    // --- point list -----------------------------------------------------
    Slots<double, 2300003> ptx, pty, ptangle;
    Slots<int32_t, 2300003> ptelem;
    Slots<int16_t, 2300003> ptend;
    int32_t ptcount = 0;

    // --- junction list (100,000 points and one spare slot) ---------------
    Slots<double, 100001> junctx, juncty;
    int32_t junctcount = 0;

    // --- undo copy --------------------------------------------------------
    std::vector<double> undolinex1{0.0}, undoliney1{0.0}, undolinex2{0.0}, undoliney2{0.0};
    std::vector<double> undoarccx{0.0}, undoarccy{0.0}, undoarcr{0.0}, undoarca1{0.0}, undoarca2{0.0};
    int32_t undolinecount = 0;
    int32_t undoarccount = 0;
    // Enabled state of the main window's "Undo" button (restoreundo tests it).
    bool undoenabled = false;

    // --- limits and tolerances --------------------------------------------
    double maxradius = 10000;
    double minradius = 0.15;
    double minlength = 0.1;
    double convtol = 0.1;    // T of the conversion (settings line 9)
    double smootht = 0.1;    // T of the smoothing (settings line 6)
    double smootht2 = 0.1;   // second copy of T (settings line 7)
    double smoothtl = 0.15;  // TL of the smoothing (settings line 8)
    double smoothtol = 0.1;  // tolerance of the smoothing step that runs
    double minkink = 0.11;   // corner window for fillets, degrees
    double maxkink = 179.9;

    // --- settings -----------------------------------------------------------
    int16_t showoverlay = 0;
    int16_t setting3 = 0;
    int16_t tloption = 0;
    int16_t setting5 = 0;
    int32_t wintop = 200;
    int32_t winleft = 200;

    // --- view ----------------------------------------------------------------
    double viewxmin = 0, viewxmax = 639, viewymin = 0, viewymax = 479;
    double originx = 0, originy = 0;
    double mousex = 0, mousey = 0;

    // --- run control and flags ----------------------------------------------
    int16_t progressform = 0;
    int16_t cancelflag = 0;
    int16_t corrdone = 0;
    int16_t corrnewrun = 0;
    int16_t markmode = 0;
    int16_t anglehover = 0;
    int16_t checkquiet = 0;
    int16_t fromloader = 0;
    int16_t roundguard = 0;
    int16_t wheelhooked = 0;

    // --- texts -----------------------------------------------------------------
    std::string dxfpath;   // line 1 of the hand-off
    std::string lastdir;   // start folder of the open dialogs
    std::string savedir;   // start folder of the profile save dialog
    std::string caption = "Trellane";
    // The yes/no dialog's shared values.
    std::string asktitle, asktext, askanswer;

    // Installation folder with a trailing separator (see apppath).
    std::string installdir;

    // The windows, or a recording fake in tests. Never null.
    Port* ui = &nullport();
};

}  // namespace trellane

// The join step of the correction run as first written (every later line
// compared with each for the duplicates and the chaining, a removal shifting
// the later lines down), kept as the reference the faster step is compared
// against. It calls the same acceptance tests.
#pragma once

#include "prepare/cleanup.h"
#include "prepare/pairtests.h"

#include <cmath>
#include <vector>

namespace trellane::literal {

namespace prepjoindetail {

using pairtest::Line;

// The lines of the cell as plain arrays while the step works on them
// (reading the store's slots checks every index); written back at the end
// and at every early return.
struct Lines {
    std::vector<double> linex1, liney1, linex2, liney2;
    int32_t linecount = 0;
    explicit Lines(Drawing& d) : linecount(d.linecount)
    {
        for (int32_t i = 0; i < d.linecount; ++i) {
            linex1.push_back(d.linex1[i]);
            liney1.push_back(d.liney1[i]);
            linex2.push_back(d.linex2[i]);
            liney2.push_back(d.liney2[i]);
        }
    }
    void store(Drawing& d) const
    {
        for (int32_t i = 0; i < linecount; ++i) {
            d.linex1[i] = linex1[i];
            d.liney1[i] = liney1[i];
            d.linex2[i] = linex2[i];
            d.liney2[i] = liney2[i];
        }
        d.linecount = linecount;
    }
};

inline Line at(const Lines& l, int32_t i)
{
    return {l.linex1[i], l.liney1[i], l.linex2[i], l.liney2[i]};
}

inline bool removed(const Lines& l, int32_t i)
{
    return pairtest::removed(at(l, i));
}

inline void reverseline(Lines& l, int32_t i)
{
    swapdouble(l.linex1[i], l.linex2[i]);
    swapdouble(l.liney1[i], l.liney2[i]);
}

inline void swaplines(Lines& l, int32_t a, int32_t b)
{
    swapdouble(l.linex1[a], l.linex1[b]);
    swapdouble(l.liney1[a], l.liney1[b]);
    swapdouble(l.linex2[a], l.linex2[b]);
    swapdouble(l.liney2[a], l.liney2[b]);
}

// Removes line i; the later lines move down by one.
inline void dropline(Lines& l, int32_t i)
{
    for (int32_t k = i; k <= l.linecount - 2; ++k) {
        l.linex1[k] = l.linex1[k + 1];
        l.liney1[k] = l.liney1[k + 1];
        l.linex2[k] = l.linex2[k + 1];
        l.liney2[k] = l.liney2[k + 1];
    }
    l.linecount -= 1;
}

// Label19 shows the running index; events and the cancel test every 1000.
// False on a cancel.
inline bool pace(Drawing& d, int32_t k)
{
    if (d.progressform != formcorrect || k % 100 != 0) return true;
    d.ui->settext(formcorrect, "Label19", numtext(k));
    if (k % 1000 == 0) {
        d.ui->doevents();
        if (d.cancelflag == 1) return false;
    }
    return true;
}

// Step 1: of two copies (within 0.0001, either direction) the earlier one is
// marked removed by zeroing it.
inline bool markduplicates(Drawing& d, Lines& l)
{
    const int32_t last = l.linecount - 2;
    for (int32_t k = 0; k <= last; ++k) {
        if (d.progressform == formcorrect && k % 1000 == 0) {
            d.ui->doevents();
            if (d.cancelflag == 1) return false;
        }
        if (removed(l, k)) continue;
        for (int32_t i = k + 1; i <= l.linecount - 1; ++i) {
            if (!pairtest::repeatsline(at(l, k), at(l, i))) continue;
            if (d.progressform == formcorrect) {
                raisecounter(d, formcorrect, "Label17");
            }
            l.linex1[k] = 0;
            l.liney1[k] = 0;
            l.linex2[k] = 0;
            l.liney2[k] = 0;
            break;
        }
    }
    return true;
}

// Step 2: the lines not marked, in their order, to the front.
inline void compact(Lines& l)
{
    const auto room = static_cast<std::size_t>(l.linecount) + 1;
    std::vector<double> tx1, ty1, tx2, ty2;
    tx1.reserve(room);
    ty1.reserve(room);
    tx2.reserve(room);
    ty2.reserve(room);
    for (int32_t i = 0; i <= l.linecount - 1; ++i) {
        if (removed(l, i)) continue;
        tx1.push_back(l.linex1[i]);
        ty1.push_back(l.liney1[i]);
        tx2.push_back(l.linex2[i]);
        ty2.push_back(l.liney2[i]);
    }
    const auto n = static_cast<int32_t>(tx1.size());
    for (int32_t i = 0; i < n; ++i) {
        l.linex1[i] = tx1[i];
        l.liney1[i] = ty1[i];
        l.linex2[i] = tx2[i];
        l.liney2[i] = ty2[i];
    }
    l.linecount = n;
}

// Step 3: behind each line the lowest-indexed line that touches one of its
// ends, turned so that it starts where line g ends.
inline bool chain(Drawing& d, Lines& l)
{
    const int32_t last = l.linecount - 2;
    for (int32_t g = 0; g <= last; ++g) {
        if (!pace(d, g)) return false;
        int32_t found = -1;
        for (int32_t i = g + 1; i <= l.linecount - 1 && found < 0; ++i) {
            const int how = pairtest::follows(at(l, g), at(l, i));
            if (how == 0) continue;
            if (how == 2 || how == 4) reverseline(l, i);
            if (how == 3 || how == 4) reverseline(l, g);
            found = i;
        }
        if (found >= 0 && found != g + 1) {
            swaplines(l, found, g + 1);
        }
    }
    return true;
}

// Step 4, one pass: gap tolerance 0.0001 (pass 1) or 0.1 (pass 2).
inline bool joinpass(Drawing& d, Lines& l, int pass, double limit2)
{
    int32_t h = 0;
    while (h <= l.linecount - 2) {
        if (!pace(d, h)) return false;
        const pairtest::Neighbours what = pairtest::neighbours(at(l, h), at(l, h + 1), pass, limit2);
        const bool join = what == pairtest::Neighbours::join;
        const bool closegap = what == pairtest::Neighbours::closegap;
        if (!join && !closegap) {
            h += 1;
            continue;
        }
        if (join) {
            l.linex2[h] = l.linex2[h + 1];
            l.liney2[h] = l.liney2[h + 1];
            dropline(l, h + 1);
        } else {
            l.linex2[h] = l.linex1[h + 1];
            l.liney2[h] = l.liney1[h + 1];
        }
        if (d.progressform == formcorrect) {
            const double v = raisecounter(d, formcorrect, "Label17");
            if (std::fmod(v, 500.0) == 0) {
                d.ui->doevents();
                if (d.cancelflag == 1) return false;
            }
        }
        if (closegap) {
            h += 1;  // the pair now touches and stays two lines
        }
    }
    return true;
}

}  // namespace prepjoindetail

inline void prepjoin(Drawing& d, double limit)
{
    using namespace prepjoindetail;
    const double limit2 = limit * limit;
    Lines l(d);
    // Each step hands back false on a cancel; the lines go back as they are.
    [&] {
        if (!markduplicates(d, l)) return;
        compact(l);
        if (!chain(d, l)) return;
        if (d.progressform == formcorrect) {
            d.ui->settext(formcorrect, "Label18", "Erstelle Elemente:");
            d.ui->doevents();
            if (d.cancelflag == 1) return;
        }
        if (!joinpass(d, l, 1, limit2)) return;
        joinpass(d, l, 2, limit2);
    }();
    l.store(d);
}

}  // namespace trellane::literal

// The one way the headless core talks to the user: labels and controls of the
// forms named by number (16 main window, 35 conversion, 36 smoothing, 100 the
// yes/no dialog, 133 correction, 400 analysis), pending events, message boxes,
// the yes/no question and the repaint of the canvas. The Qt windows implement
// it; tests use a recording fake. Every member has a quiet default.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trellane {

enum class Icon { none, information, critical, exclamation, question };

class Port {
public:
    virtual ~Port() = default;

    // Set (and refresh) the caption or text of a control of a form.
    virtual void settext(int form, std::string_view control, std::string_view text)
    {
        (void)form; (void)control; (void)text;
    }
    // Read the caption or text of a control back (counters kept in labels).
    virtual std::string text(int form, std::string_view control)
    {
        (void)form; (void)control;
        return {};
    }
    virtual void setvisible(int form, std::string_view control, bool on)
    {
        (void)form; (void)control; (void)on;
    }
    virtual void setenabled(int form, std::string_view control, bool on)
    {
        (void)form; (void)control; (void)on;
    }
    // Foreground colour of a control as 0xRRGGBB.
    virtual void setcolor(int form, std::string_view control, int rgb)
    {
        (void)form; (void)control; (void)rgb;
    }
    // Let pending events run (a click on a cancel button may set cancelflag).
    virtual void doevents() {}
    // Lets pending events run `times` times in a row, as that many calls of
    // doevents() would, each followed by a look at stop (a click during the
    // events may set it to 1): the calls end once it is 1. Nothing happens
    // between the calls, so a window may let the events run once for them
    // all, and a port without events may skip them.
    virtual void repeatevents(int64_t times, const int16_t& stop)
    {
        for (int64_t k = 0; k < times; ++k) {
            doevents();
            if (stop == 1) return;
        }
    }
    // A modal message box.
    virtual void message(std::string_view text, std::string_view title, Icon icon)
    {
        (void)text; (void)title; (void)icon;
    }
    // The program's own yes/no dialog: true for "J", false for "N".
    virtual bool askyesno(std::string_view title, std::string_view text)
    {
        (void)title; (void)text;
        return false;
    }
    // Clear and redraw the canvas from the drawing state.
    virtual void paint() {}
    // Position of the main window's edges in twips.
    virtual void setwindowpos(int lefttwips, int toptwips)
    {
        (void)lefttwips; (void)toptwips;
    }
    // False when there is no main window to ask.
    virtual bool windowpos(int& lefttwips, int& toptwips)
    {
        (void)lefttwips; (void)toptwips;
        return false;
    }
};

}  // namespace trellane

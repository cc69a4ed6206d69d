// The user-interface port of the Qt windows: forms register under their
// number, and every call finds its control by object name on that form.
#pragma once

#include "store/port.h"
#include "store/state.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class QObject;
class QWidget;

namespace trellane {

class QtPort : public Port {
public:
    // Registers a form (a later registration of the same number replaces it).
    void addform(int form, QWidget* w);
    void removeform(int form, QWidget* w);
    QWidget* form(int number) const;
    // The control named `control` on the form, or null.
    QObject* find(int form, std::string_view control) const;

    void settext(int form, std::string_view control, std::string_view text) override;
    std::string text(int form, std::string_view control) override;
    void setvisible(int form, std::string_view control, bool on) override;
    void setenabled(int form, std::string_view control, bool on) override;
    void setcolor(int form, std::string_view control, int rgb) override;
    void doevents() override;
    void repeatevents(int64_t times, const int16_t& stop) override;
    void message(std::string_view text, std::string_view title, Icon icon) override;
    bool askyesno(std::string_view title, std::string_view text) override;
    void paint() override;
    void setwindowpos(int lefttwips, int toptwips) override;
    bool windowpos(int& lefttwips, int& toptwips) override;

    // The repaint of the canvas (set by the main window).
    std::function<void()> painter;
    // Puts the main window's frame, decorations included, at a place in
    // pixels (set by the main window; a plain move without it).
    std::function<void(int x, int y)> framemover;

private:
    std::map<int, QWidget*> forms_;
};

}  // namespace trellane

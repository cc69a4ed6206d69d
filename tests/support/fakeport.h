// A user-interface port that records every call in order, keeps the texts of
// the controls so that counters kept in labels can be read back, and answers
// the yes/no questions from a queue ("N" when it runs dry).
#pragma once

#include "store/port.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace trellane::fixture {

struct PortCall {
    std::string kind;     // settext, visible, enabled, color, events, message, ask, paint, winpos
    int form = 0;
    std::string control;  // control name, or the title of a message or question
    std::string text;     // text, or "1"/"0" for visible and enabled, or the colour
};

class RecordingPort : public Port {
public:
    std::vector<PortCall> calls;
    std::map<std::pair<int, std::string>, std::string> texts;
    std::map<std::pair<int, std::string>, bool> visible, enabled;
    std::map<std::pair<int, std::string>, int> colors;
    std::deque<bool> answers;      // answers for askyesno, front first
    std::function<void()> onevents;  // runs inside doevents (a click, for example)
    int eventcount = 0;
    int paintcount = 0;
    bool haswindow = false;
    int left = 0, top = 0;

    void settext(int form, std::string_view control, std::string_view text) override
    {
        texts[{form, std::string(control)}] = std::string(text);
        calls.push_back({"settext", form, std::string(control), std::string(text)});
    }
    std::string text(int form, std::string_view control) override
    {
        auto it = texts.find({form, std::string(control)});
        return it == texts.end() ? std::string() : it->second;
    }
    void setvisible(int form, std::string_view control, bool on) override
    {
        visible[{form, std::string(control)}] = on;
        calls.push_back({"visible", form, std::string(control), on ? "1" : "0"});
    }
    void setenabled(int form, std::string_view control, bool on) override
    {
        enabled[{form, std::string(control)}] = on;
        calls.push_back({"enabled", form, std::string(control), on ? "1" : "0"});
    }
    void setcolor(int form, std::string_view control, int rgb) override
    {
        colors[{form, std::string(control)}] = rgb;
        calls.push_back({"color", form, std::string(control), std::to_string(rgb)});
    }
    void doevents() override
    {
        ++eventcount;
        calls.push_back({"events", 0, "", ""});
        if (onevents) onevents();
    }
    void message(std::string_view text, std::string_view title, Icon icon) override
    {
        calls.push_back({"message", static_cast<int>(icon), std::string(title), std::string(text)});
    }
    bool askyesno(std::string_view title, std::string_view text) override
    {
        calls.push_back({"ask", 0, std::string(title), std::string(text)});
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void paint() override
    {
        ++paintcount;
        calls.push_back({"paint", 0, "", ""});
    }
    void setwindowpos(int l, int t) override
    {
        left = l;
        top = t;
        calls.push_back({"winpos", 0, std::to_string(l), std::to_string(t)});
    }
    bool windowpos(int& l, int& t) override
    {
        if (!haswindow) return false;
        l = left;
        t = top;
        return true;
    }

    // The texts of all message boxes, in order.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.kind == "message") out.push_back(c.text);
        return out;
    }
    // Every text written to one control, in order.
    std::vector<std::string> textsof(int form, const std::string& control) const
    {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.kind == "settext" && c.form == form && c.control == control) out.push_back(c.text);
        return out;
    }
};

}  // namespace trellane::fixture

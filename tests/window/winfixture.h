// A main window in a temporary installation folder with every outside
// service replaced: file dialogs answer from a queue, program starts and the
// end of the program are recorded, message boxes and questions are recorded
// by the window's port instead of being shown.
#pragma once

#include "testutil.h"
#include "window/mainwindow.h"

#include <QApplication>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace trellane::fixture {

// The port of the Qt windows with its message boxes and questions recorded
// in `shown` instead of shown, the questions answered from `answers` (front
// first, "Nein" when it runs dry).
class RecordingQtPort : public QtPort {
public:
    struct Shown {
        std::string kind;  // "message" or "ask"
        std::string title;
        std::string text;
        Icon icon = Icon::none;
    };
    std::vector<Shown> shown;
    std::deque<bool> answers;

    void message(std::string_view text, std::string_view title, Icon icon) override
    {
        shown.push_back({"message", std::string(title), std::string(text), icon});
    }
    bool askyesno(std::string_view title, std::string_view text) override
    {
        shown.push_back({"ask", std::string(title), std::string(text), Icon::question});
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    // The texts of the message boxes, in order.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> out;
        for (const auto& s : shown)
            if (s.kind == "message") out.push_back(s.text);
        return out;
    }
};

// Passes every call on to another port; a test overrides what it watches.
class ForwardingPort : public Port {
public:
    explicit ForwardingPort(Port& p) : p_(p) {}
    void settext(int form, std::string_view control, std::string_view text) override
    {
        p_.settext(form, control, text);
    }
    std::string text(int form, std::string_view control) override { return p_.text(form, control); }
    void setvisible(int form, std::string_view control, bool on) override { p_.setvisible(form, control, on); }
    void setenabled(int form, std::string_view control, bool on) override { p_.setenabled(form, control, on); }
    void setcolor(int form, std::string_view control, int rgb) override { p_.setcolor(form, control, rgb); }
    void doevents() override { p_.doevents(); }
    void message(std::string_view text, std::string_view title, Icon icon) override
    {
        p_.message(text, title, icon);
    }
    bool askyesno(std::string_view title, std::string_view text) override { return p_.askyesno(title, text); }
    void paint() override { p_.paint(); }
    void setwindowpos(int left, int top) override { p_.setwindowpos(left, top); }
    bool windowpos(int& left, int& top) override { return p_.windowpos(left, top); }

private:
    Port& p_;
};

// A main window whose port records (its `port` is the recording one).
class TestWindow : public MainWindow {
public:
    explicit TestWindow(const std::string& installdir, const QStringList& args = {})
        : MainWindow(std::make_unique<RecordingQtPort>(), installdir, args),
          port(static_cast<RecordingQtPort&>(MainWindow::port))
    {
    }
    RecordingQtPort& port;
};

struct Started {
    std::string program;
    std::vector<std::string> args;
    int wheelhooked = 0;  // the hook's state at the moment of the start
};

class WindowRig {
public:
    explicit WindowRig(const QStringList& args = {}) : w(dir.folder(), args)
    {
        w.filedialog = [this](const FileRequest& r) {
            requests.push_back(r);
            if (choices.empty()) return std::string();
            std::string c = choices.front();
            choices.pop_front();
            return c;
        };
        w.startprogram = [this](const std::string& p, const std::vector<std::string>& a) {
            started.push_back({p, a, w.d.wheelhooked});
            return startok;
        };
        w.endprogram = [this] { ++ends; };
        w.openfile = [this](const std::string& f) {
            opened.push_back(f);
            return openok;
        };
    }
    ~WindowRig() { w.endprogram = [] {}; }

    // The lines of a text file below the installation folder (CR LF ends).
    std::vector<std::string> lines(const std::string& name) const
    {
        std::vector<std::string> out;
        LineReader in(dir.file(name));
        std::string l;
        while (in.next(l)) out.push_back(l);
        return out;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir.file(name)); }

    TempDir dir;
    TestWindow w;
    std::deque<std::string> choices;
    std::vector<FileRequest> requests;
    std::vector<Started> started;
    std::vector<std::string> opened;
    bool startok = true;
    bool openok = true;
    int ends = 0;
};

}  // namespace trellane::fixture

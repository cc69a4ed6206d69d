// A main window in a temporary installation folder with every outside
// service replaced: file dialogs answer from a queue, program starts and the
// end of the program are recorded, message boxes and questions go through
// the port's test mode.
#pragma once

#include "testutil.h"
#include "window/mainwindow.h"

#include <QApplication>

#include <deque>
#include <string>
#include <vector>

namespace trellane::fixture {

struct Started {
    std::string program;
    std::vector<std::string> args;
    int wheelhooked = 0;  // the hook's state at the moment of the start
};

class WindowRig {
public:
    explicit WindowRig(const QStringList& args = {}) : w(dir.folder(), args)
    {
        w.port.testmode = true;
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
    MainWindow w;
    std::deque<std::string> choices;
    std::vector<FileRequest> requests;
    std::vector<Started> started;
    std::vector<std::string> opened;
    bool startok = true;
    bool openok = true;
    int ends = 0;
};

}  // namespace trellane::fixture

// Driving a run dialog from its main window button: the store as numbers for
// exact comparisons, the button pressed with a drive inside the dialog, the
// dialog's controls by name and the refusals of the button.
#pragma once

#include "winfixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace trellane::fixture {

// Counts and every coordinate of the store, for exact comparisons.
inline std::vector<double> snapshot(Drawing& d)
{
    return storevalues(d);
}

// Presses the main window's button `press` and runs `drive` inside the dialog
// once it is shown; a dialog still open afterwards is closed with Exit. True
// when the dialog was shown.
template <typename Form>
bool withdialog(WindowRig& rig, void (MainWindow::*press)(), const std::function<void(Form&)>& drive)
{
    bool shown = false;
    QTimer::singleShot(0, &rig.w, [&] {
        auto* f = rig.w.findChild<Form*>();
        if (!f) return;
        shown = true;
        drive(*f);
        if (f->isVisible()) f->Command2_Click();
    });
    (rig.w.*press)();
    QCoreApplication::processEvents();
    return shown;
}

template <typename T = QWidget>
T* on(QWidget& f, const char* name)
{
    return f.findChild<T*>(name);
}

// The text of a text box or, failing that, of a label.
inline std::string text(QWidget& f, const char* name)
{
    if (auto* e = on<QLineEdit>(f, name)) return e->text().toStdString();
    return on<QLabel>(f, name)->text().toStdString();
}

// A drawing for the button: a line and an arc or not, corrected or not, and
// the message the button answers with (nullptr: the dialog opens).
struct Refusal {
    const char* name;
    bool lines;
    bool arcs;
    int16_t corrdone;
    const char* message;
};

// Presses the button on each drawing and checks the dialog opens exactly
// when no message is shown, and the message when one is.
template <typename Form>
void expectrefusals(void (MainWindow::*press)(), const std::vector<Refusal>& cases)
{
    for (const auto& c : cases) {
        WindowRig rig;
        Drawing& d = rig.w.d;
        if (c.lines) addline(d, 0, 0, 10, 0);
        if (c.arcs) addarc(d, 5, 5, 2, 0, 90);
        d.corrdone = c.corrdone;
        const bool shown = withdialog<Form>(rig, press, [](Form&) {});
        EXPECT_EQ(shown, c.message == nullptr) << c.name;
        if (c.message) {
            ASSERT_EQ(rig.w.port.shown.size(), 1u) << c.name;
            EXPECT_EQ(rig.w.port.shown[0].text, c.message) << c.name;
            EXPECT_EQ(rig.w.port.shown[0].title, "Exit") << c.name;
            EXPECT_EQ(rig.w.port.shown[0].icon, Icon::information) << c.name;
        } else {
            EXPECT_TRUE(rig.w.port.shown.empty()) << c.name;
        }
    }
}

}  // namespace trellane::fixture

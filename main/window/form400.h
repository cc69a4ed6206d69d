// The analysis dialog "Analyse": smallest and largest radius, smallest arc
// and line length, and the verdicts on open contours and short elements.
#pragma once

#include <QDialog>

namespace trellane {

class MainWindow;

class Form400 : public QDialog {
public:
    // Registers the dialog with the main window's port while it lives.
    explicit Form400(MainWindow& main);
    ~Form400() override;

    // The analysis (Load): runs before the dialog is shown.
    void load();
    // Activate: after a stopped search the dialog closes at once.
    void activate();

protected:
    void showEvent(QShowEvent* e) override;

private:
    MainWindow& main_;
};

}  // namespace trellane

// The progress dialog of the correction run "Aufbereitung-Korrektur": its
// activation drives the whole run once per showing.
#pragma once

#include "rundialog.h"

#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;

namespace trellane {

class Form133 : public RunDialog {
public:
    explicit Form133(MainWindow* mainwindow);
    ~Form133() override;

    // Centres the dialog over the main window (with the designed height).
    void load();
    // Runs the correction, once per showing (every later activation of the
    // same showing returns at once).
    void activate();
    // Command1 (cancel) and Command2 (close) come from RunDialog.

    // 1 once an activation has started the run of the current showing; kept
    // across the dialog's unloading.
    static int16_t corrstarted;

    QLabel* control(const char* name) const;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QGroupBox* frame1_;
    QGroupBox* frame2_;
    QGroupBox* frame3_;
    QPushButton* command1_;
    QPushButton* command2_;
};

}  // namespace trellane

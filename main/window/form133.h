// The progress dialog of the correction run "Aufbereitung-Korrektur": its
// activation drives the whole run once per showing.
#pragma once

#include <QDialog>

#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;

namespace trellane {

class MainWindow;

class Form133 : public QDialog {
public:
    explicit Form133(MainWindow* mainwindow);
    ~Form133() override;

    // Centres the dialog over the main window (with the designed height).
    void load();
    // Runs the correction, once per showing (every later activation of the
    // same showing returns at once).
    void activate();
    // The cancel button: asks, and sets cancelflag on "J".
    void Command1_Click();
    // The close button.
    void Command2_Click();

    // 1 once an activation has started the run of the current showing; kept
    // across the dialog's unloading.
    static int16_t corrstarted;

    QLabel* control(const char* name) const;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Escape does not close the dialog; only its Exit button does.
    void reject() override {}

private:
    void setmainenabled(bool on);

    MainWindow* main_;
    QGroupBox* frame1_;
    QGroupBox* frame2_;
    QGroupBox* frame3_;
    QPushButton* command1_;
    QPushButton* command2_;
};

}  // namespace trellane

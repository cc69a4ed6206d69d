// The dialog "Kleine Linien zu Kreisbögen": the tolerance T as text and
// slider, Start (the conversion run), Abbruch, Exit and the result counts.
#pragma once

#include "mainwindow.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace trellane {

class Form35 : public QDialog {
public:
    // Registers the dialog with the main window's port as form 35 and loads it.
    explicit Form35(MainWindow& main);
    ~Form35() override;

    // The handlers of the dialog, callable directly.
    void Form_Load();
    void HScroll1_Change();
    void Command3_Click();  // Start
    void Command1_Click();  // Abbruch
    void Command2_Click();  // Exit

    // True while Start runs the conversion.
    bool running() const { return running_; }
    // True after a completed run (the dialog shows the result).
    bool finished() const { return finished_; }

    // The dialog has no control box: Escape and the window close do nothing;
    // only Exit, or a cancelled run, closes it.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void setheight(int twipsheight);
    void mainenabled(bool on);

    MainWindow& main_;
    QWidget* picture1_;
    QGroupBox* frame1_;
    QLineEdit* text1_;
    QScrollBar* hscroll1_;
    QPushButton* command1_;
    QPushButton* command2_;
    QPushButton* command3_;
    bool running_ = false;
    bool finished_ = false;
    bool closing_ = false;
};

}  // namespace trellane

// The dialog "Kleine Linien zu Kreisbögen": the tolerance T as text and
// slider, Start (the conversion run), Abbruch, Exit and the result counts.
#pragma once

#include "mainwindow.h"
#include "rundialog.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace trellane {

class Form35 : public RunDialog {
public:
    // Registers the dialog with the main window's port as form 35 and loads it.
    explicit Form35(MainWindow& main);
    ~Form35() override;

    // The handlers of the dialog, callable directly.
    void Form_Load();
    void HScroll1_Change();
    void Command3_Click();  // Start
    // Command1 (Abbruch) and Command2 (Exit) come from RunDialog; running()
    // is true while Start runs the conversion.

    // True after a completed run (the dialog shows the result).
    bool finished() const { return finished_; }

private:
    void setheight(int twipsheight);

    QWidget* picture1_;
    QGroupBox* frame1_;
    QLineEdit* text1_;
    QScrollBar* hscroll1_;
    QPushButton* command1_;
    QPushButton* command2_;
    QPushButton* command3_;
    bool finished_ = false;
};

}  // namespace trellane

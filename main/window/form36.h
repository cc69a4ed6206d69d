// The dialog "Konturen glätten": T and the optional line/line tolerance TL as
// text and slider, Start (the smoothing run), Abbruch and Exit.
#pragma once

#include "mainwindow.h"
#include "rundialog.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace trellane {

class Form36 : public RunDialog {
public:
    // Registers the dialog with the main window's port as form 36 and loads it.
    explicit Form36(MainWindow& main);
    ~Form36() override;

    // The handlers of the dialog, callable directly.
    void Form_Load();
    void HScroll1_Change();
    void HScroll3_Change();
    void Text1_LostFocus();
    void Text3_LostFocus();
    void Command3_Click();  // Start
    // Command1 (Abbruch) and Command2 (Exit) come from RunDialog; running()
    // is true while Start runs the smoothing.

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QGroupBox* frame1_;
    QLineEdit* text1_;
    QLineEdit* text3_;
    QScrollBar* hscroll1_;
    QScrollBar* hscroll3_;
    QCheckBox* check1_;
    QPushButton* command1_;
    QPushButton* command2_;
    QPushButton* command3_;
};

}  // namespace trellane

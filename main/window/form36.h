// The dialog "Konturen glätten": T and the optional line/line tolerance TL as
// text and slider, Start (the smoothing run), Abbruch and Exit.
#pragma once

#include "mainwindow.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace trellane {

class Form36 : public QDialog {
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
    void Command1_Click();  // Abbruch
    void Command2_Click();  // Exit

    // True while Start runs the smoothing.
    bool running() const { return running_; }

    // The dialog has no control box: Escape and the window close do nothing;
    // only Exit or the end of a run closes it.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void mainenabled(bool on);

    MainWindow& main_;
    QGroupBox* frame1_;
    QLineEdit* text1_;
    QLineEdit* text3_;
    QScrollBar* hscroll1_;
    QScrollBar* hscroll3_;
    QCheckBox* check1_;
    QPushButton* command1_;
    QPushButton* command2_;
    QPushButton* command3_;
    bool running_ = false;
    bool closing_ = false;
};

}  // namespace trellane

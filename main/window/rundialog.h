// The common ground of the dialogs that run a long step: no control box,
// a cancel button that asks first, and an Exit that waits for the run.
#pragma once

#include <QDialog>

class QCloseEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace trellane {

class MainWindow;

// Controls of the run dialogs, named and placed in twips.
QLabel* addlabel(const char* name, const QString& text, QWidget* parent, int x, int y, int w, int h);
QPushButton* addbutton(const char* name, const QString& text, QWidget* parent, int x, int y, int w, int h);
// A tolerance text box (900 x 330 twips).
QLineEdit* addtext(const char* name, const QString& text, QWidget* parent, int x, int y);

class RunDialog : public QDialog {
public:
    // The cancel button: asks "Vorgang abbrechen ?" and sets cancelflag on "J".
    void Command1_Click();
    // The Exit button: closes the dialog with the exit result, unless a run
    // is going on.
    void Command2_Click();

    // True while the dialog's run goes on.
    bool running() const { return running_; }

    // Escape does nothing: only Exit, or the end of a run, closes the dialog.
    void reject() override {}

protected:
    // A modal dialog over the main window, without a control box; Exit
    // closes it with exitresult.
    RunDialog(MainWindow& main, int exitresult);

    // Ignores the window close unless the dialog itself asked for it.
    void closeEvent(QCloseEvent* e) override;

    // Closes the dialog from its own code, with the result r.
    void closewith(int r);

    // While a run goes on, the main window's contents and menu are off (the
    // window itself stays enabled: the dialog is its child).
    void mainenabled(bool on);

    MainWindow& main_;
    bool running_ = false;

private:
    int exitresult_;
    bool closing_ = false;
};

}  // namespace trellane

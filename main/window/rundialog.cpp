// The cancel, Exit and close handling the run dialogs share.
#include "rundialog.h"

#include "icons.h"
#include "mainwindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace trellane {

// Creates the named controls of the run dialogs and controls when such a dialog may close.
// Controls belong to their parent widget. The cancel button only raises cancelflag in the main
// window's store, and the dialog stays open. Exit is ignored while running_ is set; otherwise
// closewith sets closing_, the mark closeEvent requires before it lets a close through.
QLabel* addlabel(const char* name, const QString& text, QWidget* parent, int x, int y, int w, int h)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(twips(x), twips(y), twips(w), twips(h));
    return l;
}

QPushButton* addbutton(const char* name, const QString& text, QWidget* parent, int x, int y, int w, int h)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(twips(x), twips(y), twips(w), twips(h));
    // Otherwise Enter in a text box could press this button.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* addtext(const char* name, const QString& text, QWidget* parent, int x, int y)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setGeometry(twips(x), twips(y), twips(900), twips(330));
    return e;
}


RunDialog::RunDialog(MainWindow& main, int exitresult)
    : QDialog(&main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), main_(main),
      exitresult_(exitresult)
{
    setModal(true);
}

void RunDialog::Command1_Click()
{
    Drawing& d = main_.d;
    d.asktitle = "Trellane";
    d.asktext = "Vorgang abbrechen ?";
    // Question and answer both travel through d; any answer but "J" leaves cancelflag as it was.
    askyesno(d);
    if (d.askanswer == "J") {
        d.cancelflag = 1;
    }
}

void RunDialog::Command2_Click()
{
    if (running_) return;
    closewith(exitresult_);
}

void RunDialog::closewith(int r)
{
    // Set before done, so that a close event it raises is not ignored.
    closing_ = true;
    done(r);
}

void RunDialog::closeEvent(QCloseEvent* e)
{
    if (running_ || !closing_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void RunDialog::mainenabled(bool on)
{
    if (QWidget* c = main_.centralWidget()) c->setEnabled(on);
    main_.menuBar()->setEnabled(on);
}

}  // namespace trellane

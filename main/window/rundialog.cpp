// The cancel, Exit and close handling the run dialogs share.
#include "rundialog.h"

#include "mainwindow.h"

#include <QCloseEvent>
#include <QMenuBar>

namespace trellane {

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

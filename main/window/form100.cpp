// The yes/no dialog.
#include "form100.h"

#include "icons.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace trellane {

// A fixed-size modal question whose buttons store the answer before they close it. ask presets the
// answer to no, lets load fill in the texts and the position, blocks in exec and returns what was
// stored, so closing with Escape counts as "Nein".
Form100::Form100(QWidget* mainwindow)
    : QDialog(mainwindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), main_(mainwindow)
{
    setObjectName("form100");
    setModal(true);
    setFixedSize(twips(4065), twips(1365));
    auto* pic = new QLabel(this);
    pic->setObjectName("Picture1");
    pic->setPixmap(icon("question").pixmap(32, 32));
    pic->setGeometry(twips(150), twips(150), 36, 36);
    label1_ = new QLabel(this);
    label1_->setObjectName("Label1");
    label1_->setWordWrap(true);
    label1_->setGeometry(twips(870), twips(120), twips(3045), twips(585));
    yes_ = new QPushButton("Ja", this);
    yes_->setObjectName("Command1");
    yes_->setGeometry(twips(1590), twips(780), twips(1140), twips(400));
    no_ = new QPushButton("Nein", this);
    no_->setObjectName("Command3");
    no_->setGeometry(twips(2790), twips(780), twips(1140), twips(400));
    connect(yes_, &QPushButton::clicked, this, [this] {
        answer_ = true;
        accept();
    });
    connect(no_, &QPushButton::clicked, this, [this] {
        answer_ = false;
        reject();
    });
}

void Form100::load(const QString& title, const QString& text)
{
    label1_->setText(text);
    setWindowTitle(title);
    // Centring uses the outer frame of the main window: with its left edge at 100, a width of 800
    // and a dialog 270 wide, x becomes 100 + 400 - 135 = 365. Without a main window the position
    // is left alone.
    if (main_) {
        const QRect m = main_->frameGeometry();
        move(m.left() + m.width() / 2 - width() / 2, m.top() + m.height() / 2 - height() / 2);
    }
}

bool Form100::ask(const QString& title, const QString& text)
{
    answer_ = false;
    load(title, text);
    exec();
    return answer_;
}

}  // namespace trellane

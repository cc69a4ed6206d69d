// The program's own yes/no dialog: a question, "Ja" and "Nein".
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace trellane {

class Form100 : public QDialog {
public:
    explicit Form100(QWidget* mainwindow);
    // Shows the dialog modally, centred over the main window; true for "Ja".
    bool ask(const QString& title, const QString& text);
    // Prepares the dialog without showing it (Load).
    void load(const QString& title, const QString& text);
    QLabel* label() const { return label1_; }
    QPushButton* yes() const { return yes_; }
    QPushButton* no() const { return no_; }
    bool answer() const { return answer_; }

private:
    QWidget* main_;
    QLabel* label1_;
    QPushButton* yes_;
    QPushButton* no_;
    bool answer_ = false;
};

}  // namespace trellane

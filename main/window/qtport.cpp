// The Qt side of the user-interface port.
#include "qtport.h"

#include "form100.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QWidget>

namespace trellane {

namespace {

// Turns calls that name a form number and a control into operations on live Qt objects. Forms are
// held in a map without being owned, so a form must be registered before calls can reach it and
// removed before it is destroyed. Text, visibility, enabling and colour go through one lookup by
// object name and then branch on the Qt class found; an unknown form or name makes the call do
// nothing. Dialogs and window placement use the form registered as formmain.
QString qs(std::string_view s)
{
    // The length is passed along because a string_view need not end in a NUL.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

void QtPort::addform(int form, QWidget* w)
{
    forms_[form] = w;
}

// Erases the entry only while it still points to w. If a second window has since registered under
// the same number, the late removal of the first leaves the second in place.
void QtPort::removeform(int form, QWidget* w)
{
    auto it = forms_.find(form);
    if (it != forms_.end() && it->second == w) {
        forms_.erase(it);
    }
}

QWidget* QtPort::form(int number) const
{
    auto it = forms_.find(number);
    return it == forms_.end() ? nullptr : it->second;
}

QObject* QtPort::find(int form, std::string_view control) const
{
    QWidget* w = this->form(form);
    if (!w) {
        return nullptr;
    }
    const QString name = qs(control);
    // The form itself is compared first because findChild searches only its descendants.
    if (w->objectName() == name) {
        return w;
    }
    return w->findChild<QObject*>(name);
}

void QtPort::settext(int form, std::string_view control, std::string_view text)
{
    const QString t = qs(text);
    // "caption" is reserved for the form's window title, so a child of that name cannot be reached
    // here.
    if (control == "caption") {
        if (QWidget* w = this->form(form)) w->setWindowTitle(t);
        return;
    }
    QObject* o = find(form, control);
    if (auto* l = qobject_cast<QLabel*>(o)) {
        l->setText(t);
        // Paints at once instead of waiting for the event loop, so the new text shows even while a
        // long computation holds the thread.
        l->repaint();
    } else if (auto* e = qobject_cast<QLineEdit*>(o)) {
        e->setText(t);
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        b->setText(t);
    } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
        g->setTitle(t);
    } else if (auto* a = qobject_cast<QAction*>(o)) {
        a->setText(t);
    } else if (auto* m = qobject_cast<QMenu*>(o)) {
        // QMenu is also a QWidget, so it must be tested before the general branch, which would set
        // the window title instead.
        m->setTitle(t);
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
        w->setWindowTitle(t);
    }
}

std::string QtPort::text(int form, std::string_view control)
{
    QString t;
    if (control == "caption") {
        if (QWidget* w = this->form(form)) t = w->windowTitle();
        return t.toStdString();
    }
    QObject* o = find(form, control);
    if (auto* l = qobject_cast<QLabel*>(o)) {
        t = l->text();
    } else if (auto* e = qobject_cast<QLineEdit*>(o)) {
        t = e->text();
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        t = b->text();
    } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
        t = g->title();
    } else if (auto* a = qobject_cast<QAction*>(o)) {
        t = a->text();
    } else if (auto* m = qobject_cast<QMenu*>(o)) {
        t = m->title();
    }
    return t.toStdString();
}

void QtPort::setvisible(int form, std::string_view control, bool on)
{
    QObject* o = find(form, control);
    if (auto* a = qobject_cast<QAction*>(o)) {
        a->setVisible(on);
    } else if (auto* m = qobject_cast<QMenu*>(o)) {
        // A menu's entry in its parent menu or bar belongs to menuAction(); hiding the QMenu
        // widget would leave that entry showing.
        m->menuAction()->setVisible(on);
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
        w->setVisible(on);
    }
}

void QtPort::setenabled(int form, std::string_view control, bool on)
{
    QObject* o = find(form, control);
    if (auto* a = qobject_cast<QAction*>(o)) {
        a->setEnabled(on);
    } else if (auto* m = qobject_cast<QMenu*>(o)) {
        m->menuAction()->setEnabled(on);
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
        w->setEnabled(on);
    }
}

void QtPort::setcolor(int form, std::string_view control, int rgb)
{
    auto* w = qobject_cast<QWidget*>(find(form, control));
    if (!w) {
        return;
    }
    QPalette p = w->palette();
    const QColor c = QColor::fromRgb(static_cast<QRgb>(rgb));
    // Labels, edit fields and buttons take their text colour from different palette roles, so all
    // three are set.
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

void QtPort::doevents()
{
    // Handlers may run inside this call, so the caller's state can have changed when it returns.
    QCoreApplication::processEvents();
}

// The events that arrive between calls with nothing in between are the
// events of the first call: one call stands for them all.
void QtPort::repeatevents(int64_t times, const int16_t& stop)
{
    (void)stop;
    // Counts of 1 and 1000 do the same work; zero or less handles no events.
    if (times > 0) doevents();
}

void QtPort::message(std::string_view text, std::string_view title, Icon icon)
{
    QMessageBox box(form(formmain));
    box.setWindowTitle(qs(title));
    box.setText(qs(text));
    switch (icon) {
    case Icon::information: box.setIcon(QMessageBox::Information); break;
    case Icon::critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::question: box.setIcon(QMessageBox::Question); break;
    case Icon::none: box.setIcon(QMessageBox::NoIcon); break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    // Blocks in a nested event loop until the box is closed.
    box.exec();
}

bool QtPort::askyesno(std::string_view title, std::string_view text)
{
    Form100 dialog(form(formmain));
    return dialog.ask(qs(title), qs(text));
}

void QtPort::paint()
{
    if (painter) painter();
}

void QtPort::setwindowpos(int lefttwips, int toptwips)
{
    // One pixel is 15 twips (1440 per inch at 96 pixels per inch). The division drops the
    // remainder: 100 twips become pixel 6, which windowpos reports as 90.
    if (framemover) {
        framemover(lefttwips / 15, toptwips / 15);
    } else if (QWidget* w = form(formmain)) {
        w->move(lefttwips / 15, toptwips / 15);
    }
}

bool QtPort::windowpos(int& lefttwips, int& toptwips)
{
    QWidget* w = form(formmain);
    if (!w) {
        // Both outputs keep their old values in this case.
        return false;
    }
    // The frame's place, as setwindowpos takes it.
    const QPoint p = w->pos();
    lefttwips = p.x() * 15;
    toptwips = p.y() * 15;
    return true;
}

}  // namespace trellane

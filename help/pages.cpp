// The page windows: headings, texts, pictures and the contents links.
#include "helpview.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

namespace trellane::help {

namespace {

// A label that runs a callback when clicked: the green links of the contents.
class Linklabel : public QLabel {
public:
    // The callback is moved in, so the label owns it and the caller may pass a temporary lambda.
    Linklabel(const QString& text, std::function<void()> onclick, QWidget* parent)
        : QLabel(text, parent), onclick_(std::move(onclick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Acts on release, so sliding off the label before letting go cancels the click. The callback
    // may hide the page that holds this label, as openlink does, but must not delete it while it
    // runs.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
            onclick_();
        } else {
            QLabel::mouseReleaseEvent(e);
        }
    }

private:
    std::function<void()> onclick_;
};

// Sets the text colour along with the background, so a dark desktop theme cannot leave light text
// on white.
void whiten(QWidget* w)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    w->setPalette(pal);
}

QLabel* headinglabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName("heading");
    QFont f = l->font();
    f.setBold(true);
    // Scales the inherited size: a 10 point font gives a 13 point heading.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    l->setFont(f);
    l->setWordWrap(true);
    return l;
}

// Width available to a picture: the page less its margins and a scroll bar.
constexpr int picturewidth = framewidth - 2 * 14 - 20;

QLabel* picturelabel(const QString& name, Lang lang, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName("picture:" + name);
    // The limit is 520 - 28 - 20 = 472 pixels, so a picture 944 pixels wide is halved and a narrow
    // one keeps its size. A missing picture leaves an empty label.
    l->setPixmap(picture(name, lang, picturewidth));
    l->setAlignment(Qt::AlignHCenter);
    return l;
}

}  // namespace

// Nests a scroll area in the page and a body column in that. The page comes back still hidden;
// showpage stores it in pages_ and shows it, and unloadpages deletes it with its children.
QWidget* MDIForm1::makepage(int number)
{
    auto* pg = new QWidget(client_);
    pg->setObjectName(pagename(number));
    pg->setProperty("pagenumber", number);
    whiten(pg);
    auto* outer = new QVBoxLayout(pg);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(pg);
    scroll->setFrameShape(QFrame::NoFrame);
    // Body follows the viewport's width, so word-wrapped labels break there instead of running off
    // the side.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    // Has no parent until setWidget below hands it to the scroll area, which then owns it.
    auto* body = new QWidget;
    whiten(body);
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(14, 10, 14, 10);
    col->setSpacing(8);

    if (number == 1) {
        col->addWidget(picturelabel(ed_.contentspicture, ed_.lang, body));
        col->addWidget(headinglabel(ed_.contentsheading, body));
        for (const Link& lk : ed_.links) {
            // The lambda copies the number, so it holds no reference to the loop variable.
            const int target = lk.page;
            auto* l = new Linklabel(lk.text, [this, target] { openlink(target); }, body);
            l->setObjectName(lk.name);
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, QColor(0, 128, 0));
            l->setPalette(pal);
            QFont f = l->font();
            f.setBold(true);
            f.setPointSizeF(f.pointSizeF() * 1.15);
            l->setFont(f);
            l->setContentsMargins(16, 2, 0, 2);
            col->addWidget(l);
        }
    } else {
        for (const Block& b : pagetext(ed_, number).blocks) {
            switch (b.kind) {
            case Block::heading:
                col->addWidget(headinglabel(b.value, body));
                break;
            case Block::picture:
                col->addWidget(picturelabel(b.value, ed_.lang, body));
                break;
            case Block::text: {
                auto* l = new QLabel(b.value, body);
                l->setObjectName("text");
                l->setTextFormat(Qt::RichText);
                l->setWordWrap(true);
                l->setTextInteractionFlags(Qt::TextSelectableByMouse);
                col->addWidget(l);
                break;
            }
            }
        }
    }
    // The stretch takes up the spare height and keeps a short page's content at the top.
    col->addStretch(1);
    scroll->setWidget(body);
    pg->setGeometry(0, 0, client_->width(), client_->height());
    return pg;
}

}  // namespace trellane::help

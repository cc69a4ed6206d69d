// The frame window MDIForm1: toolbar, fixed size, single instance, the ring.
#include "helpview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <algorithm>

namespace trellane::help {

int nextpage(int page)
{
    const auto it = std::find(pagering.begin(), pagering.end(), page);
    if (it == pagering.end()) {
        return pagering.front();
    }
    return it + 1 == pagering.end() ? pagering.front() : *(it + 1);
}

int previouspage(int page)
{
    const auto it = std::find(pagering.begin(), pagering.end(), page);
    if (it == pagering.end()) {
        return pagering.front();
    }
    return it == pagering.begin() ? pagering.back() : *(it - 1);
}

QString pagename(int number)
{
    // The small f of form7 and form40 is the pages' own spelling.
    return (number == 7 || number == 40 ? QStringLiteral("form") : QStringLiteral("Form")) +
           QString::number(number);
}

static QString defaultlockdir()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return dir.isEmpty() ? QDir::tempPath() : dir;
}

MDIForm1::MDIForm1(const Edition& ed, const QString& lockdir, QWidget* parent)
    : QWidget(parent), ed_(ed), lockdir_(lockdir.isEmpty() ? defaultlockdir() : lockdir)
{
    setObjectName("MDIForm1");
    setWindowTitle(ed_.designcaption);
    setWindowIcon(QIcon(picture("helpicon", ed_.lang)));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    toolbar_ = new QWidget(this);
    toolbar_->setObjectName("Picture1");
    toolbar_->setAutoFillBackground(true);
    QPalette tpal = toolbar_->palette();
    tpal.setColor(QPalette::Window, QColor(0xe8, 0xe8, 0xe8));
    toolbar_->setPalette(tpal);
    auto* row = new QHBoxLayout(toolbar_);
    row->setContentsMargins(4, 1, 4, 1);
    row->setSpacing(4);
    const struct {
        const char* name;
        const char* pic;
        const QString& tip;
        void (MDIForm1::*click)();
    } buttons[] = {
        {"Picture6", "tb-contents", ed_.tipcontents, &MDIForm1::Picture6_Click},
        {"Picture5", "tb-previous", ed_.tipprevious, &MDIForm1::Picture5_Click},
        {"Picture4", "tb-next", ed_.tipnext, &MDIForm1::Picture4_Click},
        {"Picture2", "tb-close", ed_.tipclose, &MDIForm1::Picture2_Click},
    };
    for (const auto& b : buttons) {
        if (QString(b.name) == "Picture2") {
            row->addStretch(1);
        }
        auto* tb = new QToolButton(toolbar_);
        tb->setObjectName(b.name);
        tb->setAutoRaise(true);
        tb->setIcon(QIcon(picture(b.pic, ed_.lang)));
        tb->setIconSize(QSize(toolbarheight - 8, toolbarheight - 8));
        tb->setFixedSize(toolbarheight - 2, toolbarheight - 2);
        tb->setToolTip(b.tip);
        const auto click = b.click;
        connect(tb, &QToolButton::clicked, this, [this, click] { (this->*click)(); });
        row->addWidget(tb);
    }
    toolbar_->setGeometry(0, 0, framewidth, toolbarheight);

    client_ = new QWidget(this);
    client_->setObjectName("client");
    client_->setGeometry(0, toolbarheight, framewidth, frameheight - toolbarheight);
    setFixedSize(framewidth, frameheight);
}

MDIForm1::~MDIForm1() = default;

bool MDIForm1::Form_Load()
{
    // One instance per edition. The lock holds the owner's process id, so a
    // lock left behind by a crashed viewer is found stale and taken over;
    // its age alone never makes it stale (the viewer may run for days).
    lock_ = std::make_unique<QLockFile>(QDir(lockdir_).filePath("trellane-" + ed_.program + ".lock"));
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        const bool othersrunning = lock_->error() == QLockFile::LockFailedError;
        lock_.reset();
        // A folder where no lock can be written must not keep the help away.
        if (othersrunning) {
            return false;
        }
    }
    resize(framewidth, frameheight);
    const QScreen* scr = QGuiApplication::primaryScreen();
    if (scr != nullptr) {
        const QRect g = scr->geometry();
        move(g.x() + std::max(0, (g.width() - framewidth) / 2),
             g.y() + std::max(0, (g.height() - frameheight) / 2));
    }
    show();
    showpage(1);
    return true;
}

QWidget* MDIForm1::page(int number) const
{
    return number >= 0 && number < int(pages_.size()) ? pages_[number] : nullptr;
}

std::vector<int> MDIForm1::visiblepages() const
{
    std::vector<int> out;
    for (int n : pagering) {
        if (pages_[n] != nullptr && !pages_[n]->isHidden()) {
            out.push_back(n);
        }
    }
    return out;
}

void MDIForm1::showpage(int number)
{
    if (std::find(pagering.begin(), pagering.end(), number) == pagering.end()) {
        return;
    }
    if (pages_[number] == nullptr) {
        pages_[number] = makepage(number);
    }
    pageopening(number);
    pages_[number]->show();
    pages_[number]->raise();
}

void MDIForm1::pageopening(int number)
{
    helppage_ = number;
    setWindowTitle(ed_.prefix + pagetext(ed_, number).caption);
    pages_[number]->setGeometry(0, 0, client_->width(), client_->height());
}

void MDIForm1::unloadpages()
{
    for (int n : unloadorder) {
        if (pages_[n] != nullptr) {
            delete pages_[n];
            pages_[n] = nullptr;
        }
    }
}

void MDIForm1::openlink(int number)
{
    if (pages_[1] != nullptr) {
        pages_[1]->hide();
    }
    showpage(number);
}

void MDIForm1::Picture6_Click()
{
    unloadpages();
    showpage(1);
}

void MDIForm1::Picture4_Click()
{
    const int next = nextpage(helppage_);
    unloadpages();
    showpage(next);
}

void MDIForm1::Picture5_Click()
{
    const int previous = previouspage(helppage_);
    unloadpages();
    showpage(previous);
}

void MDIForm1::Picture2_Click()
{
    close();
}

void MDIForm1::closeEvent(QCloseEvent* e)
{
    unloadpages();
    e->accept();
}

void MDIForm1::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) {
        Form_Resize();
    }
}

void MDIForm1::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

// A minimised frame stays so; any other state or size goes back to normal at
// 7800 x 8000 twips. Done after the window system's change has settled, so
// the two never fight inside one event.
void MDIForm1::Form_Resize()
{
    if (restoring_ || (windowState() & Qt::WindowMinimized)) {
        return;
    }
    const bool off = (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) ||
                     size() != QSize(framewidth, frameheight);
    if (!off) {
        return;
    }
    restoring_ = true;
    QTimer::singleShot(0, this, [this] {
        restoring_ = false;
        if (windowState() & Qt::WindowMinimized) {
            return;
        }
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        resize(framewidth, frameheight);
    });
}

int runviewer(Lang lang, int argc, char** argv)
{
    // The application name stays the program's file name: the lock records
    // it, and a lock whose process has another name counts as stale.
    QApplication app(argc, argv);
    // Qt's own texts in German for the German edition, where they are
    // installed (qtbase_de); the English edition keeps Qt's English.
    QTranslator qtgerman;
    if (lang == Lang::german &&
        qtgerman.load(QLocale(QLocale::German, QLocale::Germany), "qtbase", "_",
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(&qtgerman);
    }
    MDIForm1 frame(edition(lang));
    if (!frame.Form_Load()) {
        return 0;
    }
    return app.exec();
}

}  // namespace trellane::help

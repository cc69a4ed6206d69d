// The help viewer: the ring of pages, contents links, captions of both
// editions, the single instance, the fixed frame size and the page contents.
#include "helpview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

using namespace trellane::help;

namespace {

// The same names serve as suffixes of the parameterised tests, where only letters, digits and
// underscores are allowed, and as labels in failure messages and picture file names.
const char* langname(Lang l)
{
    return l == Lang::german ? "wegweis" : "help";
}

// A loaded frame with its own lock folder.
struct Viewer {
    // The result of Form_Load is kept in a member because an ASSERT returns from a void function
    // and cannot be used in a constructor. Each test therefore has to check loaded before it
    // touches a page.
    explicit Viewer(Lang lang) : frame(edition(lang), dir.path())
    {
        loaded = frame.Form_Load();
    }
    // Must be declared before frame: members are built in this order and destroyed in reverse, so
    // the folder exists when the frame receives its path and is removed only after the frame has
    // gone.
    QTemporaryDir dir;
    MDIForm1 frame;
    bool loaded = false;

    void click(const char* button)
    {
        // The button is looked up by object name, so renaming it in the frame breaks the tests at
        // run time, not when compiling. A failed ASSERT here leaves only this helper; the calling
        // test goes on.
        auto* b = frame.findChild<QToolButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void clicklink(const QString& label)
    {
        // The links are on page 1, so this works only while the contents page is loaded. The later
        // toolbar clicks can unload it.
        QWidget* contents = frame.page(1);
        ASSERT_NE(contents, nullptr);
        auto* l = contents->findChild<QLabel*>(label);
        ASSERT_NE(l, nullptr) << label.toStdString();
        QTest::mouseClick(l, Qt::LeftButton);
    }
    QString caption() const { return frame.windowTitle(); }
};

// Lets queued work (the frame's own size restore) run.
void settle()
{
    // Several rounds, because handling one event can queue another, such as a resize after a
    // change of window state. Together they take about 50 ms.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(10);
    }
}

class BothEditions : public ::testing::TestWithParam<Lang> {};

INSTANTIATE_TEST_SUITE_P(Help, BothEditions, ::testing::Values(Lang::german, Lang::english),
                         [](const auto& info) { return std::string(langname(info.param)); });

}  // namespace

TEST_P(BothEditions, StartsOnTheContentsPage)
{
    Viewer v(GetParam());
    ASSERT_TRUE(v.loaded);
    EXPECT_TRUE(v.frame.isVisible());
    EXPECT_EQ(v.frame.helppage(), 1);
    // The list of visible pages is compared as a whole, so a second page left showing would fail
    // as well.
    EXPECT_EQ(v.frame.visiblepages(), std::vector<int>{1});
    ASSERT_NE(v.frame.page(1), nullptr);
    EXPECT_EQ(v.frame.page(1)->objectName(), "Form1");
    EXPECT_EQ(v.frame.page(1)->pos(), QPoint(0, 0));
}

TEST_P(BothEditions, NextWalksTheRingAndWrapsFromTermsToContents)
{
    Viewer v(GetParam());
    ASSERT_TRUE(v.loaded);
    // Eight steps from page 1 come back to it, and the ninth shows that the ring goes on after the
    // wrap. The page numbers are not in ascending order, so the ring cannot be replaced by
    // counting up.
    for (int expected : {6, 2, 3, 7, 9, 4, 40, 1, 6}) {
        v.click("Picture4");
        EXPECT_EQ(v.frame.helppage(), expected);
        EXPECT_EQ(v.frame.visiblepages(), std::vector<int>{expected});
    }
}

TEST_P(BothEditions, PreviousWalksBackAndWrapsFromContentsToTerms)
{
    Viewer v(GetParam());
    ASSERT_TRUE(v.loaded);
    // The same ring read backwards. The first click already wraps, since the viewer starts on page
    // 1.
    for (int expected : {40, 4, 9, 7, 3, 2, 6, 1, 40}) {
        v.click("Picture5");
        EXPECT_EQ(v.frame.helppage(), expected);
        EXPECT_EQ(v.frame.visiblepages(), std::vector<int>{expected});
    }
}

TEST_P(BothEditions, ContentsButtonReturnsFromAnyPage)
{
    Viewer v(GetParam());
    ASSERT_TRUE(v.loaded);
    v.click("Picture5");   // the terms page
    ASSERT_EQ(v.frame.helppage(), 40);
    v.click("Picture6");
    EXPECT_EQ(v.frame.helppage(), 1);
    EXPECT_EQ(v.frame.visiblepages(), std::vector<int>{1});
    // A toolbar button unloads the page it leaves, so asking for that page gives null and not a
    // hidden widget.
    EXPECT_EQ(v.frame.page(40), nullptr);
}

TEST_P(BothEditions, LinkToConversionThenNextShowsSmoothing)
{
    Viewer v(GetParam());
    ASSERT_TRUE(v.loaded);
    // Kept to show below that the link leaves this very widget loaded and does not build a new
    // one. The toolbar click further down unloads the page, after which the pointer must not be
    // used.
    QWidget* contents = v.frame.page(1);
    v.clicklink("Label7");
    EXPECT_EQ(v.frame.helppage(), 3);
    // The link hides the contents page; it stays loaded until a toolbar button.
    EXPECT_EQ(v.frame.page(1), contents);
    EXPECT_TRUE(contents->isHidden());
    EXPECT_EQ(v.frame.visiblepages(), std::vector<int>{3});

    v.click("Picture4");
    EXPECT_EQ(v.frame.helppage(), 7);
    // One toolbar click clears both the contents page hidden by the link and the page that was
    // showing, so hidden pages do not pile up.
    EXPECT_EQ(v.frame.page(1), nullptr);
    EXPECT_EQ(v.frame.page(3), nullptr);
    EXPECT_EQ(v.frame.visiblepages(), std::vector<int>{7});
}

TEST_P(BothEditions, LinkToTermsThenPreviousShowsSystemRequirements)
{
    Viewer v(GetParam());
    ASSERT_TRUE(v.loaded);
    v.clicklink("Label4");
    // A link also sets the position in the ring: Previous goes on from page 40 to page 4, not from
    // the contents page that the user came from.
    EXPECT_EQ(v.frame.helppage(), 40);
    v.click("Picture5");
    EXPECT_EQ(v.frame.helppage(), 4);
}

TEST_P(BothEditions, CloseButtonEndsTheViewer)
{
    Viewer v(GetParam());
    ASSERT_TRUE(v.loaded);
    v.click("Picture2");
    EXPECT_FALSE(v.frame.isVisible());
    EXPECT_TRUE(v.frame.visiblepages().empty());
}

TEST(HelpLinks, LabelsTextsAndTargetsOfBothEditions)
{
    struct Case {
        Lang lang;
        const char* label;
        const char* text;
        int page;
    };
    const Case cases[] = {
        {Lang::german, "Label2", "Benutzung der Software", 6},
        {Lang::german, "Label6", "Datei - Einstellungen", 2},
        {Lang::german, "Label7", "Konvertierung: Linien zu Bögen", 3},
        {Lang::german, "Label8", "Konturen glätten", 7},
        {Lang::german, "Label5", "Kontrollfunktionen", 9},
        {Lang::german, "Label3", "Systemvoraussetzungen und Hinweise", 4},
        {Lang::german, "Label4", "Nutzungsbedingungen - Garantie", 40},
        {Lang::english, "Label2", "Overview", 6},
        {Lang::english, "Label6", "File and Profile", 2},
        {Lang::english, "Label7", "Convert small lines to arcs", 3},
        {Lang::english, "Label8", "Smooth contours", 7},
        {Lang::english, "Label5", "Control", 9},
        {Lang::english, "Label3", "System requirements - Hints !", 4},
        {Lang::english, "Label4", "Terms of Service - Warranty", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(langname(c.lang)) + " " + c.label);
        // Each row needs a viewer of its own, since following a link hides the contents page with
        // the remaining links.
        Viewer v(c.lang);
        ASSERT_TRUE(v.loaded);
        auto* l = v.frame.page(1)->findChild<QLabel*>(c.label);
        ASSERT_NE(l, nullptr);
        // The expected texts are UTF-8 literals, and the German ones hold umlauts, so they are
        // decoded explicitly before comparing.
        EXPECT_EQ(l->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        v.clicklink(c.label);
        EXPECT_EQ(v.frame.helppage(), c.page);
        EXPECT_EQ(v.frame.visiblepages(), std::vector<int>{c.page});
    }
}

TEST(HelpLinks, ContentsListsTheLinksTopToBottom)
{
    for (Lang lang : {Lang::german, Lang::english}) {
        Viewer v(lang);
        ASSERT_TRUE(v.loaded);
        int lasty = -1;
        // Listed by position on the page, not by number. The targets of these labels, 6, 2, 3, 7,
        // 9, 4 and 40, follow the same order as the Next button.
        for (const char* name : {"Label2", "Label6", "Label7", "Label8", "Label5", "Label3", "Label4"}) {
            auto* l = v.frame.page(1)->findChild<QLabel*>(name);
            ASSERT_NE(l, nullptr) << name;
            EXPECT_GT(l->y(), lasty) << langname(lang) << " " << name;
            lasty = l->y();
        }
    }
}

TEST(HelpCaptions, FrameCaptionOfEveryPage)
{
    struct Case {
        Lang lang;
        int page;
        const char* caption;
    };
    // Spellings and blanks as the pages have them: the German page 2 has no
    // caption of its own, the German terms page a leading blank, the English
    // page 2 a trailing one.
    const Case cases[] = {
        {Lang::german, 1, "Hilfe: Inhalt"},
        {Lang::german, 6, "Hilfe: Programmfunktionen"},
        {Lang::german, 2, "Hilfe: "},
        {Lang::german, 3, "Hilfe: Linien zu Bögen"},
        {Lang::german, 7, "Hilfe: Konturen glätten"},
        {Lang::german, 9, "Hilfe: Kontrollfunktionen"},
        {Lang::german, 4, "Hilfe: Systemvoraussetzungen und Hinweise"},
        {Lang::german, 40, "Hilfe:  Nutzungsbedingungen - Garantie"},
        {Lang::english, 1, "Help: Contents"},
        {Lang::english, 6, "Help: Overview"},
        {Lang::english, 2, "Help: File and Profile "},
        {Lang::english, 3, "Help: Convert: Small lines to arcs"},
        {Lang::english, 7, "Help: Smooth contours"},
        {Lang::english, 9, "Help: Control"},
        {Lang::english, 4, "Help: System requiements - Hints"},
        {Lang::english, 40, "Help: Terms of Service - Warranty"},
    };
    for (const Case& c : cases) {
        Viewer v(c.lang);
        ASSERT_TRUE(v.loaded);
        // Reach the page the way a user does: from the contents along the ring.
        while (v.frame.helppage() != c.page) {
            // For page 1 the loop body is not entered, as the viewer already starts there.
            v.click("Picture4");
            // Coming round to page 1 means that the whole ring has been walked without meeting the
            // page. Without this stop a wrong number in the table would loop for ever.
            ASSERT_NE(v.frame.helppage(), 1) << "page " << c.page << " is not in the ring";
        }
        EXPECT_EQ(v.caption(), QString::fromUtf8(c.caption)) << langname(c.lang) << " page " << c.page;
    }
}

TEST(HelpCaptions, DesignCaptionUntilTheFirstPageOpens)
{
    QTemporaryDir dir;
    MDIForm1 de(german(), dir.path());
    MDIForm1 en(english(), dir.path());
    // Constructing a frame opens no page, so its title is still the fixed one. It changes once
    // Form_Load shows the contents.
    EXPECT_EQ(de.windowTitle(), "Trellane-Hilfe");
    EXPECT_EQ(en.windowTitle(), "Help");
    ASSERT_TRUE(de.Form_Load());
    EXPECT_EQ(de.windowTitle(), "Hilfe: Inhalt");
}

TEST(HelpInstance, SecondStartOfTheSameEditionEndsAtOnce)
{
    QTemporaryDir dir;
    // Held by pointer so that the first viewer can be ended in the middle of the test while the
    // others live on.
    auto first = std::make_unique<MDIForm1>(german(), dir.path());
    ASSERT_TRUE(first->Form_Load());

    MDIForm1 second(german(), dir.path());
    // The refusal is reported by the return value alone: the second frame stays hidden and has no
    // pages, and the first one keeps its window and its page.
    EXPECT_FALSE(second.Form_Load());
    EXPECT_FALSE(second.isVisible());
    EXPECT_TRUE(second.visiblepages().empty());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->helppage(), 1);

    // The other edition has a lock of its own.
    MDIForm1 english_(english(), dir.path());
    EXPECT_TRUE(english_.Form_Load());

    // The lock goes with the first viewer.
    first.reset();
    MDIForm1 third(german(), dir.path());
    // The refused second frame still exists at this point, so the success also shows that it holds
    // no lock itself.
    EXPECT_TRUE(third.Form_Load());
}

TEST(HelpInstance, LockLeftByACrashedViewerIsTakenOver)
{
    QTemporaryDir dir;
    // The name has to match the one the viewer builds for its edition. With another name the
    // viewer would find no lock, and the test would pass without proving anything.
    const QString path = QDir(dir.path()).filePath("trellane-wegweis.lock");
    // A lock as a viewer writes it, but owned by a process that has ended
    // without removing it.
    QByteArray content;
    {
        QLockFile l(path);
        ASSERT_TRUE(l.tryLock(0));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Read while the lock is held, because unlocking deletes the file.
        content = f.readAll();
        l.unlock();
    }
    QProcess gone;
    gone.start("true", {});
    ASSERT_TRUE(gone.waitForStarted());
    // Has to be read before waitForFinished, as QProcess reports 0 once the process is no longer
    // running. Waiting for the end then makes sure that the number belongs to no live process.
    const qint64 deadpid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    ASSERT_GT(deadpid, 0);
    const int eol = content.indexOf('\n');
    ASSERT_GT(eol, 0);
    // QLockFile writes the process number on the first line. Only that is replaced; the lines
    // after it, such as the host name, stay as this machine wrote them, because a process number
    // can only be checked on its own host.
    content = QByteArray::number(deadpid) + content.mid(eol);
    {
        // The inner block closes the file, so the content is on disk before the viewer looks at
        // the lock.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    MDIForm1 v(german(), dir.path());
    EXPECT_TRUE(v.Form_Load());
    EXPECT_TRUE(v.isVisible());
}

TEST(HelpInstance, AFolderWithoutWriteAccessDoesNotKeepTheHelpAway)
{
    // Not even root can create a folder under /proc, so making the lock fails whoever runs the
    // test. That failure has to be told apart from a lock held by another viewer, which does
    // refuse the start.
    MDIForm1 v(english(), "/proc/trellane-no-such-folder");
    EXPECT_TRUE(v.Form_Load());
    EXPECT_TRUE(v.isVisible());
}

TEST(HelpFrame, SizeAndCentreAtStart)
{
    Viewer v(Lang::english);
    ASSERT_TRUE(v.loaded);
    // 7800 x 8000 twips at 15 twips to the pixel.
    EXPECT_EQ(v.frame.size(), QSize(520, 533));
    // The whole screen counts, not the area left free by panels. The screen's own origin is added
    // for desktops with several monitors; at 1920 x 1080 and origin 0 the frame stands at (700,
    // 273).
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(v.frame.pos(), QPoint(screen.x() + (screen.width() - 520) / 2,
                                    screen.y() + (screen.height() - 533) / 2));
    auto* toolbar = v.frame.findChild<QWidget*>("Picture1");
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->geometry(), QRect(0, 0, 520, 31));
    // The page fills the client area below the toolbar.
    EXPECT_EQ(v.frame.page(1)->mapTo(&v.frame, QPoint(0, 0)), QPoint(0, 31));
    // The height left is 502. The 533 of the frame comes from 8000 / 15 = 533.33, cut to whole
    // pixels.
    EXPECT_EQ(v.frame.page(1)->size(), QSize(520, 533 - 31));
}

TEST(HelpFrame, MaximisedOrFullScreenReturnsToNormal)
{
    struct Case {
        const char* name;
        // A pointer to the member function, so that both ways of enlarging the window run through
        // the same checks.
        void (QWidget::*show)();
    };
    const Case cases[] = {
        {"maximised", &QWidget::showMaximized},
        {"full screen", &QWidget::showFullScreen},
    };
    for (const Case& c : cases) {
        Viewer v(Lang::german);
        ASSERT_TRUE(v.loaded);
        (v.frame.*c.show)();
        // The frame restores its size through queued work, so the state straight after the call
        // would say nothing.
        settle();
        EXPECT_FALSE(v.frame.isMaximized()) << c.name;
        EXPECT_FALSE(v.frame.isFullScreen()) << c.name;
        EXPECT_EQ(v.frame.size(), QSize(520, 533)) << c.name;
        // Returning to the normal size must not reload or change the page.
        EXPECT_EQ(v.frame.helppage(), 1) << c.name;
    }
}

TEST(HelpFrame, MinimisingIsAllowed)
{
    Viewer v(Lang::german);
    ASSERT_TRUE(v.loaded);
    v.frame.showMinimized();
    // The same wait as for maximising, which gives a wrong restore the time to happen before the
    // state is checked.
    settle();
    EXPECT_TRUE(v.frame.isMinimized());
    v.frame.showNormal();
    settle();
    EXPECT_FALSE(v.frame.isMinimized());
    EXPECT_EQ(v.frame.size(), QSize(520, 533));
}

TEST(HelpPages, HeadingsOfBothEditions)
{
    struct Case {
        Lang lang;
        int page;
        std::vector<const char*> headings;
    };
    const Case cases[] = {
        {Lang::german, 1, {"Inhalt:"}},
        {Lang::german, 6, {"Programmfunktionen:"}},
        {Lang::german, 2, {"Datei:", "Einstellungen: Laden und Speichern"}},
        {Lang::german, 3, {"Konvertierung: Linien zu Bögen"}},
        {Lang::german, 4, {"Systemvoraussetzungen:", "Hinweise:"}},
        {Lang::english, 1, {"Contents:"}},
        {Lang::english, 6, {"Overview:"}},
        {Lang::english, 2, {"File:", "Profile: >Load and Save<"}},
        {Lang::english, 3, {"Convert small lines to arcs"}},
        {Lang::english, 4, {"System requirements:", "Hints:"}},
    };
    for (const Case& c : cases) {
        Viewer v(c.lang);
        ASSERT_TRUE(v.loaded);
        // Goes straight to the page without the toolbar, so these checks do not depend on the
        // order of the ring.
        v.frame.showpage(c.page);
        QStringList got;
        for (QLabel* l : v.frame.page(c.page)->findChildren<QLabel*>("heading")) {
            got << l->text();
        }
        QStringList want;
        for (const char* h : c.headings) {
            want << QString::fromUtf8(h);
        }
        // Comparing whole lists covers the number and the order of the headings too: an extra,
        // missing or swapped one fails.
        EXPECT_EQ(got, want) << langname(c.lang) << " page " << c.page;
    }
}

TEST(HelpPages, EveryPageHasItsPicturesAndTexts)
{
    // Pictures per page, as each page is laid out; both editions alike.
    struct Case {
        int page;
        int pictures;
        bool text;
    };
    const Case cases[] = {
        {1, 1, false}, {6, 1, false}, {2, 0, true}, {3, 2, true},
        {7, 2, true},  {9, 1, false}, {4, 0, true}, {40, 0, true},
    };
    for (Lang lang : {Lang::german, Lang::english}) {
        Viewer v(lang);
        ASSERT_TRUE(v.loaded);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(langname(lang)) + " page " + std::to_string(c.page));
            v.frame.showpage(c.page);
            QWidget* pg = v.frame.page(c.page);
            ASSERT_NE(pg, nullptr);
            EXPECT_EQ(pg->objectName(), pagename(c.page));
            int pictures = 0;
            for (QLabel* l : pg->findChildren<QLabel*>()) {
                // Pictures and texts are both labels; the object name tells them apart, with the
                // prefix for pictures and the plain name for text blocks.
                if (l->objectName().startsWith("picture:")) {
                    ++pictures;
                    // A picture whose file is not found gives a null pixmap, so the label would be
                    // there but empty. The count alone would not notice that.
                    EXPECT_FALSE(l->pixmap().isNull()) << l->objectName().toStdString();
                    EXPECT_GT(l->pixmap().width(), 100) << l->objectName().toStdString();
                    // The upper limit is the width of the frame, since a wider picture would be
                    // cut off.
                    EXPECT_LE(l->pixmap().width(), 520);
                }
            }
            EXPECT_EQ(pictures, c.pictures);
            qsizetype textlength = 0;
            for (QLabel* l : pg->findChildren<QLabel*>("text")) {
                textlength += l->text().size();
            }
            if (c.text) {
                // The sum over all text blocks of the page, so the way the text is split into
                // blocks does not matter.
                EXPECT_GT(textlength, 500);
            } else {
                EXPECT_EQ(textlength, 0);
            }
        }
    }
}

TEST(HelpPages, BothEditionsCarryTheSameBlocks)
{
    for (int page : pagering) {
        const auto& de = pagetext(german(), page).blocks;
        const auto& en = pagetext(english(), page).blocks;
        // Has to stop the test on a mismatch, because the loop below indexes the English blocks by
        // the German count.
        ASSERT_EQ(de.size(), en.size()) << "page " << page;
        for (size_t i = 0; i < de.size(); ++i) {
            EXPECT_EQ(de[i].kind, en[i].kind) << "page " << page << " block " << i;
            if (de[i].kind == Block::picture) {
                // Pictures are named alike in both editions; which file is shown is settled later
                // by picturepath. Texts differ by language, so only their kind is compared.
                EXPECT_EQ(de[i].value, en[i].value) << "page " << page;
            }
        }
    }
}

TEST(HelpPictures, EditionPictureBeforeTheCommonOne)
{
    // The edition's own file, marked -de or -en, wins. A picture without one, such as contents,
    // falls back to the common file with no suffix.
    EXPECT_TRUE(picturepath("overview", Lang::german).endsWith("/overview-de.png"));
    EXPECT_TRUE(picturepath("overview", Lang::english).endsWith("/overview-en.png"));
    EXPECT_TRUE(picturepath("contents", Lang::german).endsWith("/contents.svg"));
    EXPECT_EQ(picturepath("no-such-picture", Lang::german), QString());
    EXPECT_TRUE(picture("no-such-picture", Lang::german).isNull());
    // Scaled down to the width asked for, never up.
    EXPECT_EQ(picture("overview", Lang::english, 240).width(), 240);
    // This picture is 24 pixels wide by itself, so a limit of 240 leaves it alone.
    EXPECT_EQ(picture("tb-next", Lang::english, 240).width(), 24);
}

TEST(HelpPages, EveryPageIsDrawn)
{
    // Also leaves the pages as pictures in the build folder for review.
    const QString out = QStringLiteral(TRELLANE_BINARY_DIR) + "/help-pages";
    QDir().mkpath(out);
    for (Lang lang : {Lang::german, Lang::english}) {
        Viewer v(lang);
        ASSERT_TRUE(v.loaded);
        for (int page : pagering) {
            v.frame.showpage(page);
            // Gives the new page time to be laid out before it is grabbed.
            settle();
            const QImage img = v.frame.grab().toImage();
            img.save(QString("%1/%2-%3.png").arg(out, langname(lang)).arg(page));
            // Ink below the toolbar: the page is not blank.
            int ink = 0;
            // Starts 5 pixels below the toolbar so that its edge is not counted, and samples every
            // third pixel in each direction, about a ninth of the area.
            for (int y = toolbarheight + 5; y < img.height(); y += 3) {
                for (int x = 0; x < img.width(); x += 3) {
                    // Adds 1 for each sample darker than mid grey. The green of the links, (0,
                    // 128, 0), has a grey value of 64 and counts too, which matters on the
                    // contents page.
                    ink += qGray(img.pixel(x, y)) < 128;
                }
            }
            EXPECT_GT(ink, 50) << langname(lang) << " page " << page;
        }
    }
}

// The real programs: a second start ends at once and leaves the first; a
// first one that was killed leaves a lock that the next start takes over.
TEST(HelpPrograms, SecondStartEndsAtOnceAndAKilledFirstFreesTheLock)
{
    for (const char* program : {"wegweis", "help"}) {
        SCOPED_TRACE(program);
        const QString exe = QStringLiteral(TRELLANE_INSTALL_DIR) + "/" + program;
        if (!QFile::exists(exe)) {
            // Skipping returns from the whole test, so a missing program also ends the run for the
            // one after it in the list.
            GTEST_SKIP() << exe.toStdString() << " is not built";
        }
        QTemporaryDir runtime;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // A private runtime folder keeps the locks of this test apart from those of a viewer the
        // user may have open. The offscreen platform lets the programs run without a display.
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        const QString lock = QDir(runtime.path()).filePath(QString("trellane-%1.lock").arg(program));

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(exe, {});
        ASSERT_TRUE(first.waitForStarted());
        // Waits up to 15 seconds for the lock file, the sign that the first viewer has claimed its
        // edition. Starting the second one earlier could let it win the race.
        for (int i = 0; i < 600 && !QFile::exists(lock); ++i) {
            QTest::qWait(25);
        }
        ASSERT_TRUE(QFile::exists(lock));

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(exe, {});
        ASSERT_TRUE(second.waitForFinished(10000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        // Finding another viewer running is a normal end, not an error, so the exit code is 0.
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(first.state(), QProcess::Running);

        // On Unix this sends SIGKILL, which the program cannot handle, so no destructor runs and
        // the lock file stays.
        first.kill();
        ASSERT_TRUE(first.waitForFinished(5000));
        ASSERT_TRUE(QFile::exists(lock));   // left behind, as after a crash

        QProcess third;
        third.setProcessEnvironment(env);
        third.start(exe, {});
        ASSERT_TRUE(third.waitForStarted());
        // False means that the 1.5 seconds ran out with the program still alive. Had it respected
        // the old lock, it would have ended at once like the second one.
        EXPECT_FALSE(third.waitForFinished(1500));   // it runs: the stale lock was taken over
        third.kill();
        third.waitForFinished(5000);
    }
}

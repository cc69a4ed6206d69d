// The help viewer: a fixed-size frame with a toolbar and a ring of eight
// help pages, built as a German edition (wegweis) and an English one (help)
// from the same code; only the texts and pictures of an edition differ.
#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QLockFile;

namespace trellane::help {

enum class Lang { german, english };

// Sizes in twips, 15 twips to the pixel.
constexpr int twips = 15;
constexpr int framewidthtw = 7800;
constexpr int frameheighttw = 8000;
constexpr int toolbarheighttw = 465;
constexpr int framewidth = framewidthtw / twips;     // 520 pixels
constexpr int frameheight = frameheighttw / twips;   // 533 pixels
constexpr int toolbarheight = toolbarheighttw / twips;

// The pages in the order of next and previous; from 40 forward to 1.
constexpr std::array<int, 8> pagering = {1, 6, 2, 3, 7, 9, 4, 40};
// unloadpages visits the pages in this order.
constexpr std::array<int, 8> unloadorder = {1, 40, 2, 3, 4, 6, 9, 7};

// The page after or before a page in the ring; a number outside the ring
// gives the contents page.
int nextpage(int page);
int previouspage(int page);

// One piece of a page's content, top to bottom.
struct Block {
    enum Kind { heading, text, picture };
    Kind kind;
    QString value;   // heading text, text (simple HTML), or a picture name
};

struct Pagetext {
    int number;
    QString caption;
    std::vector<Block> blocks;
};

// A green link label of the contents page.
struct Link {
    QString name;   // the label's object name, e.g. "Label2"
    QString text;
    int page;
};

struct Edition {
    Lang lang;
    QString program;        // "wegweis" or "help"
    QString prefix;         // of the frame caption: "Hilfe: " or "Help: "
    QString designcaption;  // the frame's caption until the first page opens
    QString contentsheading;
    QString contentspicture;
    std::vector<Link> links;
    std::vector<Pagetext> pages;   // pages 6, 2, 3, 7, 9, 4, 40 and 1 (caption only)
    QString tipcontents, tipprevious, tipnext, tipclose;
};

const Edition& edition(Lang lang);
const Edition& german();
const Edition& english();
// The texts of one page of an edition (every page of the ring exists).
const Pagetext& pagetext(const Edition& ed, int page);

// A picture by name, scaled down to at most maxwidth pixels. Looks for
// "<name>-de"/"<name>-en" before "<name>", and a .png before an .svg, in the
// resource folder :/help/pictures, so a screenshot dropped in beside the
// drawn picture replaces it. A missing picture gives a null pixmap.
QPixmap picture(const QString& name, Lang lang, int maxwidth = 0);
// The resource path that picture() would load, or "" when there is none.
QString picturepath(const QString& name, Lang lang);

// The frame window.
class MDIForm1 : public QWidget {
public:
    // lockdir: the folder of the single-instance lock; empty for the user's
    // runtime folder (or the temporary folder when there is none).
    explicit MDIForm1(const Edition& ed, const QString& lockdir = QString(),
                      QWidget* parent = nullptr);
    ~MDIForm1() override;

    // Frame Load: false when another instance of this edition runs (then
    // the frame stays hidden and the caller ends); otherwise sizes, centres
    // and shows the frame with the contents page.
    bool Form_Load();

    const Edition& texts() const { return ed_; }
    int helppage() const { return helppage_; }
    // The page widget with this number while it is loaded, else nullptr.
    QWidget* page(int number) const;
    // The numbers of the loaded pages that are visible.
    std::vector<int> visiblepages() const;

    // Shows a page, loading it when it is not loaded, and opens it.
    void showpage(int number);
    // Unloads every page (order: unloadorder).
    void unloadpages();
    // A contents link: hides the contents page and shows the linked one.
    void openlink(int number);

    void Picture6_Click();   // contents
    void Picture5_Click();   // previous page
    void Picture4_Click();   // next page
    void Picture2_Click();   // close

protected:
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Resize();
    void pageopening(int number);
    QWidget* makepage(int number);

    const Edition& ed_;
    QString lockdir_;
    std::unique_ptr<QLockFile> lock_;
    QWidget* toolbar_ = nullptr;
    QWidget* client_ = nullptr;
    std::array<QWidget*, 41> pages_{};
    int helppage_ = 0;
    bool restoring_ = false;
};

// The object name of a page's widget ("Form1", "form7", "form40" ...).
QString pagename(int number);

// The program: one instance per edition, the frame, the event loop.
int runviewer(Lang lang, int argc, char** argv);

}  // namespace trellane::help

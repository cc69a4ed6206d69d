// Saving the drawing as DXF from the main window and printing it: the save
// dialog, the extension, the place of the saved drawing, the reports of
// failures, and the printed page (one A4 page, not blank, arcs the right
// way round, the footer).
#include "winfixture.h"
#include "dxfread.h"
#include "window/print.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <unistd.h>

using namespace trellane;
using trellane::fixture::addarc;
using trellane::fixture::addline;
using trellane::fixture::WindowRig;

namespace {

std::string slurp(const std::string& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A small drawing as the load leaves it: shifted to (0, 0), with its origin.
void smalldrawing(Drawing& d)
{
    // The half circle of radius 20 about (20, 20) reaches up to y 40, so the whole drawing is 40
    // by 40; the print test relies on this for its portrait page.
    addline(d, 0, 0, 40, 0);
    addline(d, 40, 0, 40, 20);
    addarc(d, 20, 20, 20, 0, 180);
    addarc(d, 10, 10, 2, 0, 0);
    d.originx = 1000;
    d.originy = -250.5;
    // As the hand-off file gives it: with the open dialog's NUL.
    d.dxfpath = std::string("/data/plans/bracket.DXF") + '\0';
}

// Tries the name as a menu action first and then as a button, whose click slot is called by name.
// The call returns after the command is done, so the tests can check the outcome at once.
void click(WindowRig& rig, const char* name)
{
    if (auto* a = rig.w.findChild<QAction*>(name)) {
        a->trigger();
    } else {
        QMetaObject::invokeMethod(rig.w.findChild<QWidget*>(name), "click");
    }
}

// Output of a command, "" when it fails.
std::string run(const std::string& cmd)
{
    std::string out;
    FILE* f = ::popen(cmd.c_str(), "r");
    if (!f) return out;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    ::pclose(f);
    return out;
}

// The page of a PDF as a grey image at 50 dpi (pdftoppm), or a null image.
QImage renderpdf(const fixture::TempDir& dir, const std::string& pdf)
{
    const std::string stem = dir.file("page");
    if (std::system(("/usr/bin/pdftoppm -r 50 -gray -singlefile " + pdf + " " + stem + " 2>/dev/null").c_str()) != 0) {
        return {};
    }
    // With -singlefile the tool adds no page number, so the picture's name is the stem and ".pgm",
    // the ending it gives to grey output.
    return QImage(QString::fromStdString(stem + ".pgm"));
}

bool dark(const QImage& img, int x, int y)
{
    return qGray(img.pixel(x, y)) < 128;
}

// Dark pixels inside the rectangle (image coordinates, bounds included).
int darkin(const QImage& img, int x0, int y0, int x1, int y1)
{
    int n = 0;
    // The rectangle is cut to the image first, so callers may pass bounds beyond it; a rectangle
    // turned inside out counts 0.
    for (int y = std::max(0, y0); y <= std::min(img.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(img.width() - 1, x1); ++x) n += dark(img, x, y);
    return n;
}

struct Page {
    std::string info;  // pdfinfo's report
    QImage image;
};

// The value of a field of pdfinfo's report ("Pages:", "Page size:").
std::string field(const std::string& report, const std::string& name)
{
    // The added line break lets the first line match as well, and with it a name is found at the
    // start of a line and not inside another field's value.
    const std::string info = "\n" + report;
    const size_t at = info.find("\n" + name);
    if (at == std::string::npos) return {};
    // For "Pages:" in the first line the match is at 0, and the value starts at 1 + 6 = 7, before
    // the blanks are skipped. In a last line without a line break find gives npos, and substr then
    // takes all that remains.
    size_t from = at + 1 + name.size();
    while (from < info.size() && info[from] == ' ') ++from;
    return info.substr(from, info.find('\n', from) - from);
}

// Width and height in points from "595.276 x 841.89 pts (A4)".
std::pair<double, double> pagesize(const std::string& info)
{
    double w = 0, h = 0;
    std::sscanf(field(info, "Page size:").c_str(), "%lf x %lf", &w, &h);
    return {w, h};
}

Page printpdf(const fixture::TempDir& dir, const Drawing& d, const std::string& name)
{
    const std::string pdf = dir.file("print.pdf");
    {
        // The writer lives in a block of its own so that the PDF is finished and closed before the
        // two tools read it.
        QPdfWriter writer(QString::fromStdString(pdf));
        writer.setResolution(300);
        // The page is set up before printing begins, since a layout changed after the painter has
        // started would not apply to the current page.
        setupa4(d, writer);
        EXPECT_EQ(printdrawing(d, writer, name), "");
    }
    return {run("/usr/bin/pdfinfo " + pdf + " 2>/dev/null"), renderpdf(dir, pdf)};
}

bool havepoppler()
{
    return ::access("/usr/bin/pdftoppm", X_OK) == 0 && ::access("/usr/bin/pdfinfo", X_OK) == 0;
}

}  // namespace

// --- saving --------------------------------------------------------------------------

TEST(SaveDxf, ButtonAndMenuSaveTheDrawingWhereItWasBeforeTheLoad)
{
    for (const char* name : {"Command4", "savedxfm"}) {
        SCOPED_TRACE(name);
        WindowRig rig;
        smalldrawing(rig.w.d);
        const std::string target = rig.dir.file("saved.dxf");
        rig.choices = {target};
        click(rig, name);
        ASSERT_EQ(rig.requests.size(), 1u);
        EXPECT_TRUE(rig.requests[0].save);
        // The dialog opens in the folder of the loaded drawing, taken from dxfpath; neither the
        // file name nor the trailing NUL may slip in.
        EXPECT_EQ(rig.requests[0].folder, "/data/plans");
        ASSERT_EQ(rig.requests[0].filter.size(), 1u);
        EXPECT_EQ(rig.requests[0].filter[0].second, "*.DXF");
        EXPECT_TRUE(rig.w.port.shown.empty());

        auto back = std::make_unique<Drawing>();
        const DxfInfo info = readdxf(*back, target);
        ASSERT_EQ(info.status, DxfStatus::ok) << info.message;
        EXPECT_EQ(info.insunits, 4);
        ASSERT_EQ(back->linecount, 2);
        ASSERT_EQ(back->arccount, 2);
        // Saving adds the origin back: y 0 becomes -250.5, y 20 becomes 20 - 250.5 = -230.5, and x
        // 40 becomes 1040.
        EXPECT_NEAR(back->linex1[0], 1000, 1e-9);
        EXPECT_NEAR(back->liney1[0], -250.5, 1e-9);
        EXPECT_NEAR(back->linex2[1], 1040, 1e-9);
        EXPECT_NEAR(back->liney2[1], -230.5, 1e-9);
        EXPECT_NEAR(back->arccx[0], 1020, 1e-9);
        EXPECT_NEAR(back->arccy[0], -230.5, 1e-9);
        EXPECT_NEAR(back->arca2[0], 180, 1e-9);
        EXPECT_EQ(back->arca1[1], back->arca2[1]) << "the full circle stays one";
        // The store itself is not moved.
        EXPECT_EQ(rig.w.d.linex1[0], 0);
    }
}

TEST(SaveDxf, ANameWithoutTheExtensionGetsIt)
{
    struct Case {
        const char* name;
        std::string typed;
        std::string written;
    };
    // The last four characters decide, in upper or lower case. "plan.dx" is not completed and
    // "plan.txt" not changed; both get the whole ".DXF" behind them. A name that already fits
    // keeps its spelling.
    const Case cases[] = {
        {"no extension", "plan", "plan.DXF"},
        {"lower case", "plan.dxf", "plan.dxf"},
        {"mixed case", "plan.Dxf", "plan.Dxf"},
        {"three of four characters", "plan.dx", "plan.dx.DXF"},
        {"another extension", "plan.txt", "plan.txt.DXF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowRig rig;
        smalldrawing(rig.w.d);
        rig.choices = {rig.dir.file(c.typed)};
        click(rig, "Command4");
        EXPECT_TRUE(std::filesystem::exists(rig.dir.file(c.written)));
        EXPECT_TRUE(rig.w.port.shown.empty());
    }
}

TEST(SaveDxf, AnExistingFileUnderTheExtendedNameIsReplacedOnlyAfterAsking)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Ja" : "Nein");
        WindowRig rig;
        smalldrawing(rig.w.d);
        rig.dir.write("plan.DXF", "old content");
        // The dialog returns "plan", which does not exist, so a question about overwriting cannot
        // come from there. The name becomes plan.DXF only afterwards, and the program has to ask
        // for itself.
        rig.choices = {rig.dir.file("plan")};
        rig.w.port.answers = {yes};
        click(rig, "Command4");
        ASSERT_EQ(rig.w.port.shown.size(), 1u);
        EXPECT_EQ(rig.w.port.shown[0].kind, "ask");
        EXPECT_NE(rig.w.port.shown[0].text.find("plan.DXF"), std::string::npos);
        const std::string now = slurp(rig.dir.file("plan.DXF"));
        if (yes) EXPECT_NE(now.find("LINE"), std::string::npos);
        else EXPECT_EQ(now, "old content");
        EXPECT_FALSE(std::filesystem::exists(rig.dir.file("plan")));
    }
}

TEST(SaveDxf, ACancelledDialogWritesNothing)
{
    WindowRig rig;
    smalldrawing(rig.w.d);
    click(rig, "Command4");  // no choice queued: the dialog is cancelled
    EXPECT_EQ(rig.requests.size(), 1u);
    EXPECT_TRUE(rig.w.port.shown.empty());
    std::vector<std::string> files;
    // The listing would also show a temporary file or one under another name, not just the one
    // expected.
    for (const auto& e : std::filesystem::directory_iterator(rig.dir.path())) files.push_back(e.path().filename());
    EXPECT_EQ(files, std::vector<std::string>{"work"});
}

TEST(SaveDxf, AnEmptyStoreIsNotSaved)
{
    WindowRig rig;
    // A choice is waiting, yet the dialog is not asked for: the store is checked first.
    rig.choices = {rig.dir.file("empty.dxf")};
    click(rig, "Command4");
    EXPECT_TRUE(rig.requests.empty());
    EXPECT_EQ(rig.w.port.messages(), std::vector<std::string>{"Keine Grafik geladen !"});
    EXPECT_FALSE(std::filesystem::exists(rig.dir.file("empty.dxf")));
}

TEST(SaveDxf, AFailedSaveIsReportedAndTheOldFileKept)
{
    struct Case {
        const char* name;
        std::string target;  // below the installation folder
        std::string reason;
    };
    // In the second case the existing old.dxf stands where a folder is needed, so the same file is
    // both the obstacle and the one that must survive.
    const Case cases[] = {
        {"folder missing", "gone/out.dxf", "existiert nicht"},
        {"folder is a file", "old.dxf/out.dxf", "kein Ordner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowRig rig;
        smalldrawing(rig.w.d);
        rig.dir.write("old.dxf", "old content");
        rig.choices = {rig.dir.file(c.target)};
        click(rig, "Command4");
        ASSERT_EQ(rig.w.port.shown.size(), 1u);
        const auto& m = rig.w.port.shown[0];
        EXPECT_EQ(m.kind, "message");
        EXPECT_EQ(m.title, "Error");
        EXPECT_EQ(m.icon, Icon::critical);
        EXPECT_NE(m.text.find(rig.dir.file(c.target)), std::string::npos) << m.text;
        EXPECT_NE(m.text.find(c.reason), std::string::npos) << m.text;
        EXPECT_EQ(slurp(rig.dir.file("old.dxf")), "old content");
    }
}

TEST(SaveDxf, AFolderWithoutWritePermissionIsReportedAndTheOldFileKept)
{
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    WindowRig rig;
    smalldrawing(rig.w.d);
    std::filesystem::create_directories(rig.dir.path() / "locked");
    // The folder gets locked, but old.dxf itself keeps its normal rights. A save writing straight
    // into it would succeed, so the expected error shows that the save needs to create a file in
    // the folder.
    rig.dir.write("locked/old.dxf", "old content");
    ::chmod((rig.dir.path() / "locked").c_str(), 0555);
    rig.choices = {rig.dir.file("locked/old.dxf")};
    click(rig, "Command4");
    ::chmod((rig.dir.path() / "locked").c_str(), 0755);
    // The folder is unlocked before the first check, since a failed ASSERT leaves the test at once
    // and the temporary folder must be removable then too.
    ASSERT_EQ(rig.w.port.shown.size(), 1u);
    EXPECT_EQ(rig.w.port.shown[0].title, "Error");
    EXPECT_EQ(slurp(rig.dir.file("locked/old.dxf")), "old content");
}

// --- printing --------------------------------------------------------------------------

TEST(Print, ScaleText)
{
    struct Case {
        const char* name;
        double factor;
        std::string text;
    };
    // A factor below 1 is turned over: 1 / 0.999 is 1.001, which at two decimals is plain 1, and
    // 237.6 is rounded to 238. Zero has no reciprocal and gives a dash.
    const Case cases[] = {
        {"true size", 1, "Maßstab 1 : 1"},
        {"half", 0.5, "Maßstab 1 : 2"},
        {"a third", 1.0 / 3, "Maßstab 1 : 3"},
        {"two decimals", 1 / 4.2149, "Maßstab 1 : 4.21"},
        {"large reduction rounded to whole", 1 / 237.6, "Maßstab 1 : 238"},
        {"enlarged", 2.5, "Maßstab 2.5 : 1"},
        {"just under true size", 0.999, "Maßstab 1 : 1"},
        {"no scale", 0, "Maßstab -"},
    };
    for (const Case& c : cases) EXPECT_EQ(scaletext(c.factor), c.text) << c.name;
}

TEST(Print, OneA4PageThatIsNotBlank)
{
    if (!havepoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    // A4 is 595.276 x 841.89 points.
    struct Case {
        const char* name;
        bool wide;
        double width, height;
    };
    const Case cases[] = {
        {"taller than wide: portrait", false, 595.276, 841.89},
        {"wider than tall: landscape", true, 841.89, 595.276},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::TempDir dir;
        auto d = std::make_unique<Drawing>();
        addline(*d, 0, 0, c.wide ? 300 : 100, 0);
        addline(*d, 0, 0, 0, c.wide ? 100 : 300);
        // The circle spans 20 to 80 both ways and so stays inside either shape; the sides of 100
        // and 300 alone decide the orientation.
        addarc(*d, 50, 50, 30, 0, 0);
        const Page page = printpdf(dir, *d, "plan.DXF");
        EXPECT_EQ(field(page.info, "Pages:"), "1") << page.info;
        const auto [w, h] = pagesize(page.info);
        EXPECT_NEAR(w, c.width, 1) << page.info;
        EXPECT_NEAR(h, c.height, 1) << page.info;
        ASSERT_FALSE(page.image.isNull());
        // At 50 dpi the page has about 413 by 585 pixels, and 200 dark ones are well below one per
        // cent of them; a blank page has none.
        EXPECT_GT(darkin(page.image, 0, 0, page.image.width() - 1, page.image.height() - 1), 200);
    }
}

// The drawing's frame is found as the box of dark pixels above the footer;
// an arc inside it must darken the quadrants its sweep passes and no other.
TEST(Print, ArcsAreDrawnCounterClockwiseFromTheirStartAngle)
{
    if (!havepoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    struct Case {
        const char* name;
        double a1, a2;
        bool upperright, upperleft, lowerleft, lowerright;
    };
    // A clockwise sweep would fail the first case, as 0 to 90 would then darken the other three
    // quadrants. An end angle below the start passes through 0: 270 to 90 covers the right half,
    // and 100 to 80 leaves out just the 20 degrees around the top.
    const Case cases[] = {
        {"0 to 90", 0, 90, true, false, false, false},
        {"90 to 180", 90, 180, false, true, false, false},
        {"180 to 270", 180, 270, false, false, true, false},
        {"across 0: 270 to 90", 270, 90, true, false, false, true},
        {"across 0: 100 to 80, all but the top gap", 100, 80, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::TempDir dir;
        auto d = std::make_unique<Drawing>();
        // A square frame 0..100 with the arc about its centre.
        addline(*d, 0, 0, 100, 0);
        addline(*d, 100, 0, 100, 100);
        addline(*d, 100, 100, 0, 100);
        addline(*d, 0, 100, 0, 0);
        addarc(*d, 50, 50, 40, c.a1, c.a2);
        const Page page = printpdf(dir, *d, "");
        const QImage& img = page.image;
        ASSERT_FALSE(img.isNull());
        // The frame: leftmost, rightmost and topmost dark pixels, square.
        int left = img.width(), right = -1, top = img.height();
        // The search stops at three quarters of the height so that footer text is not taken for
        // the frame.
        for (int y = 0; y < img.height() * 3 / 4; ++y)
            for (int x = 0; x < img.width(); ++x)
                if (dark(img, x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                }
        ASSERT_GT(right - left, 50);
        // The lower edge is not searched for, as it follows from the square shape.
        const int side = right - left, bottom = top + side;
        const int cx = left + side / 2, cy = top + side / 2;
        // With a side of 340 pixels the inset is 17. It also cuts off the ends of the arc on the
        // axes, where a line's thickness would reach into the next quadrant; the arc at radius 136
        // still crosses its own one.
        const int inset = side / 20;  // keep clear of the frame and the axes
        EXPECT_EQ(darkin(img, cx + inset, top + inset, right - inset, cy - inset) > 0, c.upperright);
        EXPECT_EQ(darkin(img, left + inset, top + inset, cx - inset, cy - inset) > 0, c.upperleft);
        EXPECT_EQ(darkin(img, left + inset, cy + inset, cx - inset, bottom - inset) > 0, c.lowerleft);
        EXPECT_EQ(darkin(img, cx + inset, cy + inset, right - inset, bottom - inset) > 0, c.lowerright);
        // The drawing is fitted: the frame spans most of the page's width.
        EXPECT_GT(side, img.width() * 3 / 4);
    }
}

TEST(Print, TheFooterStandsBelowTheDrawing)
{
    if (!havepoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    fixture::TempDir dir;
    auto d = std::make_unique<Drawing>();
    // A wide drawing leaves the bottom of a landscape page to the footer.
    addline(*d, 0, 0, 300, 0);
    addline(*d, 0, 100, 300, 100);
    const Page page = printpdf(dir, *d, "bracket.DXF");
    const QImage& img = page.image;
    ASSERT_FALSE(img.isNull());
    int lowestline = -1;  // the lower drawing line: a dark run across most of the page
    // Both drawing lines pass this test and the later row wins, which gives the lower one. A row
    // counts when more than two thirds of its middle half are dark, which scattered letters do not
    // reach.
    for (int y = 0; y < img.height(); ++y)
        if (darkin(img, img.width() / 4, y, img.width() * 3 / 4, y) > img.width() / 3) lowestline = y;
    ASSERT_GT(lowestline, 0);
    // 10 mm margin at 50 dpi is about 20 pixels; the footer text lies
    // between the lower line and the bottom margin.
    EXPECT_GT(darkin(img, 0, lowestline + 3, img.width() - 1, img.height() - 15), 20);
}

TEST(Print, AnUnwritablePdfIsReported)
{
    fixture::TempDir dir;
    auto d = std::make_unique<Drawing>();
    addline(*d, 0, 0, 10, 10);
    // The folder "gone" does not exist, so the file cannot be opened and the print must return a
    // text instead of the empty string for success.
    QPdfWriter writer(QString::fromStdString(dir.file("gone/print.pdf")));
    setupa4(*d, writer);
    EXPECT_NE(printdrawing(*d, writer, "x"), "");
}

TEST(Print, CommandPrintsThroughTheDialogToAPdfFile)
{
    if (!havepoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    WindowRig rig;
    smalldrawing(rig.w.d);
    const std::string pdf = rig.dir.file("command.pdf");
    bool seen = false;
    // Queued before the click, because the dialog is modal and holds up the test inside the click.
    // Its own event loop runs this timer, which sets the printer up and closes the dialog.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dlg) return;
        seen = true;
        dlg->printer()->setOutputFormat(QPrinter::PdfFormat);
        dlg->printer()->setOutputFileName(QString::fromStdString(pdf));
        dlg->done(QDialog::Accepted);
    });
    click(rig, "druck");
    ASSERT_TRUE(seen);
    EXPECT_TRUE(rig.w.port.shown.empty());
    const std::string info = run("/usr/bin/pdfinfo " + pdf + " 2>/dev/null");
    EXPECT_EQ(field(info, "Pages:"), "1") << info;
    EXPECT_EQ(field(info, "Title:"), "bracket.DXF") << "the file name without folder and NUL";
    const auto [w, h] = pagesize(info);
    EXPECT_NEAR(w, 595.276, 1) << "the drawing is as tall as wide: portrait\n" << info;
    EXPECT_NEAR(h, 841.89, 1) << info;
    fixture::TempDir img;
    const QImage page = renderpdf(img, pdf);
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(darkin(page, 0, 0, page.width() - 1, page.height() - 1), 200);
}

TEST(Print, AnEmptyStoreIsNotPrinted)
{
    WindowRig rig;
    bool dialog = false;
    // Closes a dialog that should not have come, so that the test fails instead of waiting
    // forever.
    QTimer::singleShot(0, [&] {
        if (auto* dlg = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            dialog = true;
            dlg->reject();
        }
    });
    click(rig, "druck");
    // With no dialog no event loop has run, and the timer is still waiting. It must fire here,
    // while the variable it refers to exists.
    QApplication::processEvents();
    EXPECT_FALSE(dialog);
    EXPECT_EQ(rig.w.port.messages(), std::vector<std::string>{"Keine Grafik geladen !"});
}

// The "Kontrolle" icons (end points, short elements, open contours, hide,
// corners, stop) and the menu "Analyse".
#include "checks.h"

#include "form400.h"
#include "mainwindow.h"
#include "prepare/prepare.h"

namespace trellane {

// Starts the checks on the drawing and shows their outcome in Label3 and Label2. The handlers
// share markmode, ptcount and anglehover in the Drawing: a scan starts from ptcount 0, and the
// closing repaint follows the labels. The open-contour and corner scans also lock the main window
// and show Picture10, whose click sets cancelflag; they clear that flag before the scan and read
// it afterwards. Large drawings first pass through a yes/no question.
bool asklongsearch(Drawing& d, const char* text)
{
    d.asktitle = "Längere Berechnungszeit";
    d.asktext = text;
    askyesno(d);
    // Any answer other than "N" counts as consent, even an empty one; Command9_Click in form36.cpp
    // is stricter and goes on only with "J".
    return d.askanswer != "N";
}

namespace {

// The "Kontrolle" frame while a check starts: "Bitte warten !" above, the
// result line hidden and black.
void pleasewait(Port& ui)
{
    ui.setvisible(formmain, "Label3", true);
    ui.settext(formmain, "Label3", "Bitte warten !");
    ui.setvisible(formmain, "Label2", false);
    ui.setcolor(formmain, "Label2", checkblack);
}

}  // namespace

// Runs no scan of its own: it switches markmode to 1, leaves ptcount alone and repaints.
void MainWindow::Picture8_Click()
{
    Port& ui = *d.ui;
    ui.setcolor(formmain, "Label2", checkblack);
    d.markmode = 1;
    d.anglehover = 0;
    ui.settext(formmain, "Label3", "Endpunkte");
    ui.setvisible(formmain, "Label3", true);
    ui.setvisible(formmain, "Label2", true);
    ui.settext(formmain, "Label2", "");
    ui.paint();
}

void MainWindow::Picture18_Click()
{
    Port& ui = *d.ui;
    pleasewait(ui);
    d.markmode = 2;
    // marksmall reports through ptcount, which Label2 shows below, so a count left by an earlier
    // check has to go first.
    d.ptcount = 0;
    d.anglehover = 0;
    ui.doevents();
    marksmall(d);
    ui.settext(formmain, "Label3", "Länge < 0.1");
    ui.setvisible(formmain, "Label3", true);
    ui.setvisible(formmain, "Label2", true);
    ui.settext(formmain, "Label2", numtext(d.ptcount));
    ui.paint();
}

void MainWindow::Picture15_Click()
{
    // Exactly 10000 elements start without a question; 6000 lines and 4001 arcs make 10001 and
    // ask. A refusal returns before labels or marks have changed.
    if (d.linecount + d.arccount > longsearchlimit &&
        !asklongsearch(d, "Kontrolle fortsetzen ? Anzahl Elemente>10000")) {
        return;
    }
    Port& ui = *d.ui;
    ui.setcolor(formmain, "Label2", checkblack);
    d.ptcount = 0;
    d.anglehover = 0;
    ui.setvisible(formmain, "Label3", true);
    ui.settext(formmain, "Label3", "Bitte warten !");
    ui.setvisible(formmain, "Label2", false);
    d.markmode = 2;
    ui.doevents();

    d.progressform = formmain;
    // Cleared before the search, because a stop left over from an earlier run would make the test
    // below treat a full search as cancelled.
    d.cancelflag = 0;
    ui.setvisible(formmain, "Picture10", true);
    lockmain();
    // The junction list stays as the last junction search left it, so ends
    // near a known junction point count as connected.
    findopenends(d);
    unlockmain();
    ui.setvisible(formmain, "Picture10", false);
    ui.settext(formmain, "Label20", "Info");
    d.progressform = 0;

    if (d.cancelflag == 1) {
        ui.settext(formmain, "Label3", "");
        ui.settext(formmain, "Label2", "");
        ui.setcolor(formmain, "Label2", checklightred);
        return;
    }
    ui.settext(formmain, "Label3", "Offene Kontur:");
    ui.setvisible(formmain, "Label3", true);
    ui.setvisible(formmain, "Label2", true);
    if (d.ptcount != 0) {
        ui.settext(formmain, "Label2", "Gefunden !");
        ui.setcolor(formmain, "Label2", checklightred);
    } else {
        ui.settext(formmain, "Label2", "Keine !");
        ui.setcolor(formmain, "Label2", checkblack);
    }
    ui.paint();
}

// Drops the marks by resetting their state and repainting; the elements themselves are not
// touched.
void MainWindow::Picture19_Click()
{
    d.ptcount = 0;
    d.anglehover = 0;
    d.markmode = 0;
    d.ui->settext(formmain, "Label3", "");
    d.ui->setvisible(formmain, "Label2", false);
    d.ui->paint();
}

void MainWindow::Picture13_Click()
{
    if (d.linecount + d.arccount > cornerasklimit &&
        !asklongsearch(d, "Kontrolle fortsetzen ? Anzahl Elemente > 5000")) {
        return;
    }
    Port& ui = *d.ui;
    pleasewait(ui);
    d.markmode = 2;
    ui.doevents();

    d.progressform = formmain;
    d.ptcount = 0;
    d.anglehover = 0;
    d.cancelflag = 0;
    ui.setvisible(formmain, "Picture10", true);
    ui.setcolor(formmain, "Label20", statusgreen);
    lockmain();
    scancorners(d);
    unlockmain();
    ui.setcolor(formmain, "Label20", checkblack);
    ui.setvisible(formmain, "Picture10", false);
    ui.settext(formmain, "Label20", "Info");
    d.progressform = 0;

    if (d.cancelflag == 1) {
        // The corners found up to the stop are discarded, so a partial count is never shown as a
        // result.
        d.ptcount = 0;
        ui.settext(formmain, "Label3", "");
        ui.settext(formmain, "Label2", "");
        return;
    }
    // Set only when there is at least one corner; the other checks put it back to 0.
    if (d.ptcount > 0) d.anglehover = 1;
    ui.settext(formmain, "Label3", "Ecken:" + numtext(d.ptcount));
    ui.setvisible(formmain, "Label3", true);
    ui.settext(formmain, "Label2", "");
    ui.setvisible(formmain, "Label2", true);
    ui.paint();
}

// Only raises the flag. The handler that started the scan does the cleaning up once the scan has
// returned.
void MainWindow::Picture10_Click()
{
    d.cancelflag = 1;
}

void MainWindow::pruefen_Click()
{
    if (d.linecount == 0 && d.arccount == 0) {
        d.ui->message("Keine Elemente vorhanden !", "Exit", Icon::information);
        return;
    }
    if (d.linecount + d.arccount > longsearchlimit &&
        !asklongsearch(d, "Kontrolle fortsetzen ? Anzahl Elemente>10000")) {
        return;
    }
    {
        // The inner block destroys the dialog before the main window is refreshed.
        Form400 dialog(*this);
        dialog.load();
        dialog.exec();
    }
    d.ui->doevents();
    formrefresh();
}

}  // namespace trellane

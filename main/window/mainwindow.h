// The main window Form16: canvas, icon bar, button column, menus, and the
// commands of the shell, the view and the loader hand-off. It owns the
// drawing and the port through which the core talks to the windows.
#pragma once

#include "qtport.h"
#include "store/store.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace trellane {

class Canvas;
class PictureBox;

// What a file dialog is asked for; the test hook sees the same.
struct FileRequest {
    bool save = false;
    std::string title;
    std::string folder;
    std::string name;
    // Pairs of description and pattern.
    std::vector<std::pair<std::string, std::string>> filter;
};

class MainWindow : public QMainWindow {
    // The object behind `port`, made before it.
    std::unique_ptr<QtPort> ownport_;

public:
    // installdir "" means the running program's folder; args is the command
    // line without the program name.
    explicit MainWindow(const std::string& installdir = {}, const QStringList& args = {});
    ~MainWindow() override;

    Drawing d;
    QtPort& port;

    // --- replaceable services (tests set them) --------------------------
    // A file dialog: the chosen path, or "" when cancelled (no NUL).
    std::function<std::string(const FileRequest&)> filedialog;
    // Starts a program without a shell; false when it cannot be started.
    std::function<bool(const std::string& program, const std::vector<std::string>& args)> startprogram;
    // Ends the program.
    std::function<void()> endprogram;
    // Opens a file with the program registered for it; false on failure.
    std::function<bool(const std::string& file)> openfile;

    // --- start-up -----------------------------------------------------------
    void activate();
    void loadtemp();
    bool started() const { return firstdone_; }
    bool ended() const { return ending_; }

    // --- canvas and view ------------------------------------------------------
    void Picture1_Click();
    void Picture9_Click();
    void Picture17_Click();
    void Picture11_Click();
    void Picture2_Click();
    void getzoom();
    void getzoom2();
    void Bild1_MouseDown(int button, double x, double y);
    void Bild1_MouseMove(int button, double x, double y);
    void mausanr();
    void mausaus();
    // One wheel step at a screen position.
    void mausrad(int keys, int rotation, int xpos, int ypos);
    Canvas* canvas() const { return canvas_; }
    bool overlayticked() const;
    void setoverlay(bool on);

    // --- shell -------------------------------------------------------------------
    void lockmain();
    void unlockmain();
    void formrefresh();
    void breaks();
    void info_Click();  // menu "Exit" and the button "Exit"
    void undo_Click();
    void hilfe_Click();
    void democ_Click();
    void Command1_Click();  // profile load
    void Command2_Click();  // profile save
    std::string opendialog(const std::string& title, const std::string& folder, std::string& name,
                           const std::vector<std::pair<std::string, std::string>>& filter);
    std::string savedialog(const std::vector<std::pair<std::string, std::string>>& filter,
                           const std::string& title, const std::string& folder, std::string& name);

    // --- the loader hand-off ------------------------------------------------------
    void oefnen2_Click();  // menu "Öffnen" and the button "Öffne DXF-Datei"
    void reload_Click();
    void openexample(const std::string& name);

    // --- commands defined beside their dialogs and checks ---------------------------
    void Picture4_Click();   // correction run
    void Command8_Click();   // lines to arcs
    void Command9_Click();   // smoothing
    void Picture8_Click();   // end points
    void Picture18_Click();  // short elements
    void Picture15_Click();  // open contours
    void Picture19_Click();  // hide markers
    void Picture13_Click();  // corners
    void Picture10_Click();  // stop a search
    void pruefen_Click();    // analysis dialog
    void Command4_Click();   // save as DXF
    void savedxfm_Click();   // menu "Speichern"
    void druck_Click();      // print

    // The seven demo drawings: menu caption and file in "examples/".
    static const std::vector<std::pair<const char*, const char*>>& demos();

    // Puts the frame, decorations included, at p (pixels): the window's place
    // as the settings keep it.
    void moveframe(QPoint p);

protected:
    // A window that talks through a port of its own kind (a subclass of
    // QtPort that records instead of showing, say).
    MainWindow(std::unique_ptr<QtPort> port, const std::string& installdir, const QStringList& args);

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    class WheelHook;

    void build();
    void keepframe();
    void settleframe();
    void place();
    void shutdown();
    void startloader(bool stayonfailure);
    void showcounts();
    void showkept();
    // The overlay box, the size, the counts and the fitted view of a drawing
    // just read.
    void showloaded();

    QStringList args_;
    bool firstdone_ = false;
    bool placed_ = false;
    // A frame place asked for before the window manager had told the frame's
    // size; asked for again once it is known (settleframe).
    std::optional<QPoint> framewant_;
    int frametries_ = 0;
    QElapsedTimer framesettle_;
    bool ending_ = false;
    int wheelrest_ = 0;
    WheelHook* hook_ = nullptr;
    Canvas* canvas_ = nullptr;
    QCheckBox* check8_ = nullptr;
};

}  // namespace trellane

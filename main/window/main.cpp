// The main program ravelin.
#include "window/mainwindow.h"
#include "window/qtgerman.h"

#include <QApplication>

// Loads the German Qt texts, opens the main window with the arguments after the program name and
// runs the event loop.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    trellane::loadqtgerman(app);
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty()) args.removeFirst();
    trellane::MainWindow w(std::string(), args);
    w.show();
    return app.exec();
}

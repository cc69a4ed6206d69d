// The main program ravelin.
#include "window/mainwindow.h"

#include <QApplication>

// Hands the arguments after the program name to the main window and runs the event loop.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty()) args.removeFirst();
    trellane::MainWindow w(std::string(), args);
    w.show();
    return app.exec();
}

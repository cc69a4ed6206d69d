// The main program ravelin.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle("Trellane");
    w.resize(986, 724);
    w.show();
    return app.exec();
}

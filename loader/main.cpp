// load: started by the main program with its fixed argument; turns the DXF
// named in "par.dat" into "work/tempd.dat" and starts the main program again.
#include "loadrun.h"

#include "store/store.h"
#include "window/qtgerman.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace {

// Files from this size on get the progress window.
constexpr std::size_t largefile = 1 << 20;

// Shows the run in Qt windows. No event loop runs while the file is read, so beginread and
// progress call processEvents themselves to get the window painted. window_ and bar_ are set only
// between beginread and endread of a large file; at other times progress does nothing.
class QtHooks : public trellane::LoadHooks {
public:
    void message(const std::string& text, const std::string& title) override
    {
        // The progress window goes before the modal box opens. If runloader has already called
        // endread, there is nothing left to close.
        endread();
        QMessageBox::warning(nullptr, QString::fromStdString(title), QString::fromStdString(text));
    }

    bool start(const std::string& program, const std::vector<std::string>& args,
               const std::string& folder) override
    {
        QStringList list;
        for (const auto& a : args) list << QString::fromStdString(a);
        return QProcess::startDetached(QString::fromStdString(program), list, QString::fromStdString(folder));
    }

    void beginread(const std::string& path, std::size_t size) override
    {
        if (size < largefile) return;
        window_ = std::make_unique<QWidget>();
        window_->setWindowTitle(QString::fromUtf8(trellane::loadtitle));
        auto* layout = new QVBoxLayout(window_.get());
        auto* name = new QLabel(QFileInfo(QString::fromStdString(path)).fileName(), window_.get());
        bar_ = new QProgressBar(window_.get());
        bar_->setRange(0, 1000);
        bar_->setMinimumWidth(320);
        layout->addWidget(name);
        layout->addWidget(bar_);
        window_->show();
        QApplication::processEvents();
    }

    void progress(std::size_t done, std::size_t total) override
    {
        if (!bar_ || total == 0) return;
        // Thousandths of the file: 262144 of 1048576 bytes give 250. The bar is set only when this
        // whole number changes, however often progress is reported.
        const int v = static_cast<int>(1000.0 * static_cast<double>(done) / static_cast<double>(total));
        if (v != bar_->value()) {
            bar_->setValue(v);
            QApplication::processEvents();
        }
    }

    void endread() override
    {
        // The bar is a child widget that window_ deletes, so the bare pointer is cleared first.
        bar_ = nullptr;
        window_.reset();
    }

private:
    std::unique_ptr<QWidget> window_;
    QProgressBar* bar_ = nullptr;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    trellane::loadqtgerman(app);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    // Declared after app, so that a widget it still holds is destroyed before the QApplication.
    QtHooks hooks;
    trellane::Drawing d;
    d.installdir.clear();
    return trellane::runloader(trellane::apppath(d), args, hooks);
}

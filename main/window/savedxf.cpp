// The commands "Grafik (.DXF) speichern" and "Speichern": the drawing as a
// DXF file of lines, arcs and circles at the place it had before the load.
#include "mainwindow.h"

#include "dxfwrite.h"
#include "store/store.h"

#include <cctype>
#include <filesystem>

namespace trellane {

namespace {

bool enddxf(const std::string& path)
{
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".DXF";
}

}  // namespace

void MainWindow::Command4_Click()
{
    if (d.linecount + d.arccount == 0) {
        port.message("Keine Grafik geladen !", "Info", Icon::information);
        return;
    }
    // Start in the folder of the drawing that was loaded (the hand-off may
    // keep the dialog's NUL at the end of its path).
    const std::string loaded = cutnul(d.dxfpath);
    const std::string folder = loaded.empty() ? std::string() : std::filesystem::path(loaded).parent_path().string();
    std::string name;
    std::string path = savedialog({{"DXF-Datei (*.DXF)", "*.DXF"}}, "Grafik speichern...", folder, name);
    if (!path.empty() && path.back() == '\0') path.pop_back();
    if (path.empty()) return;
    if (!enddxf(path)) {
        // The dialog confirmed the name as typed; the name with the extension
        // added may be another, existing file.
        path += ".DXF";
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            d.asktitle = "Trellane";
            d.asktext = path + " existiert bereits. Ersetzen ?";
            askyesno(d);
            if (d.askanswer != "J") return;
        }
    }
    // The store holds the drawing shifted to (0, 0); the file gets the
    // coordinates the drawing had, so it fits wherever the original fitted.
    const std::string err = writedxf(d, path, d.originx, d.originy);
    if (!err.empty()) {
        port.message("DXF-Datei nicht gespeichert:\n" + path + "\n" + err, "Error", Icon::critical);
    }
}

void MainWindow::savedxfm_Click()
{
    Command4_Click();
}

}  // namespace trellane

// The DXF writer: dxflib's R12 writer into a temporary file beside the
// target, checked and synced, then renamed over the target.
#include "dxfwrite.h"

#include "store/store.h"

#include <dxflib/dl_dxf.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trellane {

namespace {

namespace fs = std::filesystem;

// Checks the drawing, builds the whole DXF under a temporary name in the target's folder and lets
// it take the target's place only after everything has succeeded. writedxf drives the steps:
// checkelements comes first, so that writeorder and writeentities can use the counts as array
// bounds without testing them again, then maketemp and writetemp. Failures travel upwards as
// user-readable strings, where an empty string means success; maketemp instead reports its reason
// through errno.
std::string syserror(int err)
{
    return std::strerror(err);
}

bool finite(double a, double b)
{
    return std::isfinite(a) && std::isfinite(b);
}

// The reason why an element cannot be written, or "" when all are sound.
std::string checkelements(const Drawing& d, double ox, double oy)
{
    // The counts bound the loops below and the indexing in writeorder, so they are tested before
    // any element is touched.
    if (d.linecount < 0 || d.linecount > maxlines || d.arccount < 0 || d.arccount > maxarcs) {
        return "Die Elementzahlen sind ungültig.";
    }
    for (int32_t i = 0; i < d.linecount; ++i) {
        // The shifted sum is tested, not just the stored value: 1e308 plus an offset of 1e308
        // overflows to infinity although both are finite. Messages count elements from 1.
        if (!finite(d.linex1[i] + ox, d.liney1[i] + oy) || !finite(d.linex2[i] + ox, d.liney2[i] + oy)) {
            return "Linie " + std::to_string(i + 1) + " hat keine gültigen Koordinaten.";
        }
    }
    for (int32_t i = 0; i < d.arccount; ++i) {
        const double r = d.arcr[i];
        if (!finite(d.arccx[i] + ox, d.arccy[i] + oy) || !std::isfinite(r) || !(r > 0) ||
            !finite(d.arca1[i], d.arca2[i])) {
            return "Bogen " + std::to_string(i + 1) + " hat keinen gültigen Mittelpunkt, Radius oder Winkel.";
        }
    }
    return {};
}

// The element order when it names every element exactly once, else the
// plain order of lines, then arcs.
std::vector<int32_t> writeorder(const Drawing& d)
{
    const int32_t n = d.linecount + d.arccount;
    std::vector<int32_t> order;
    order.reserve(n);
    std::vector<bool> seen(n, false);
    bool complete = true;
    for (int32_t k = 0; k < n && complete; ++k) {
        const int32_t e = d.elemorder[k];
        int32_t slot = -1;
        if (e >= 0 && e < d.linecount) slot = e;
        // Arcs are stored as arcref plus index and take the slots after the lines. With 3 lines
        // and 2 arcs, the entry arcref + 1 passes as 1 < 2 and gets slot 3 + 1 = 4.
        if (e >= arcref && e - arcref < d.arccount) slot = d.linecount + (e - arcref);
        // An entry out of range or seen before ends the loop. If all n entries pass, n different
        // slots of n are taken, so no element can be left out.
        if (slot < 0 || seen[slot]) complete = false;
        else {
            seen[slot] = true;
            order.push_back(e);
        }
    }
    if (complete) return order;
    // The loop may have stopped halfway with part of the order already pushed; without clearing,
    // those elements would be written twice.
    order.clear();
    for (int32_t i = 0; i < d.linecount; ++i) order.push_back(i);
    for (int32_t i = 0; i < d.arccount; ++i) order.push_back(arcref + i);
    return order;
}

void writeentities(const Drawing& d, DL_Dxf& dxf, DL_WriterA& dw, double ox, double oy)
{
    // Layer "0" with colour 256, which is "by layer" in DXF, and the line type BYLAYER: entities
    // take their look from the layer.
    const DL_Attributes attr("0", 256, -1, "BYLAYER", 1.0);
    for (const int32_t e : writeorder(d)) {
        if (e < arcref) {
            dxf.writeLine(dw, DL_LineData(d.linex1[e] + ox, d.liney1[e] + oy, 0, d.linex2[e] + ox, d.liney2[e] + oy, 0),
                          attr);
            continue;
        }
        const int32_t i = e - arcref;
        const double a1 = fold360(d.arca1[i]);
        const double a2 = fold360(d.arca2[i]);
        // The comparison is exact and made on the folded angles. Equal angles stand for a full
        // turn, which CIRCLE states without needing a start or an end.
        if (a1 == a2) {
            dxf.writeCircle(dw, DL_CircleData(d.arccx[i] + ox, d.arccy[i] + oy, 0, d.arcr[i]), attr);
        } else {
            dxf.writeArc(dw, DL_ArcData(d.arccx[i] + ox, d.arccy[i] + oy, 0, d.arcr[i], a1, a2), attr);
        }
    }
}

// True when the file ends with the end-of-file marker that the writer puts
// last: a file cut short by a full disk fails this test.
bool endswitheof(int fd)
{
    char tail[8] = {};
    const off_t size = lseek(fd, 0, SEEK_END);
    if (size < 4) return false;
    // Reads at most the last 8 bytes: a file of 100 bytes is read from 92, one of 5 bytes from 0.
    // Only the final 4 are compared. A failed lseek gives -1 and is caught by the size test above.
    const off_t from = size >= 8 ? size - 8 : 0;
    const ssize_t got = pread(fd, tail, static_cast<size_t>(size - from), from);
    if (got != size - from) return false;
    const std::string s(tail, static_cast<size_t>(got));
    return s.size() >= 4 && s.compare(s.size() - 4, 4, "EOF\n") == 0;
}

// Creates an empty file with a fresh name beside the target; "" when none can
// be made (errno says why).
std::string maketemp(const fs::path& folder, const std::string& name)
{
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path p = folder / ("." + name + "." + std::to_string(rd() % 1000000) + ".tmp");
        // O_EXCL makes the call fail when the name is taken, so a file that already exists is
        // never opened or truncated. The mode 0666 is still narrowed by the umask.
        const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return p.string();
        }
        // Only a name clash is worth another random number; a missing permission or a full disk
        // would fail the same way each time.
        if (errno != EEXIST) return {};
    }
    // The caller builds its message from errno, so it is set explicitly once all 100 attempts have
    // clashed.
    errno = EEXIST;
    return {};
}

// Writes and checks the temporary file; "" on success.
std::string writetemp(const Drawing& d, const std::string& temp, double ox, double oy)
{
    DL_Dxf dxf;
    std::unique_ptr<DL_WriterA> dw(dxf.out(temp.c_str(), DL_Codes::AC1009));
    if (!dw || dw->openFailed()) return "Die Datei kann nicht geschrieben werden.";
    dxf.writeHeader(*dw);
    // writeHeader leaves the header section open, so the variable has to go in before sectionEnd.
    // The value 4 is the DXF code for millimetres.
    dw->dxfString(9, "$INSUNITS");
    dw->dxfInt(70, 4);
    dw->sectionEnd();
    dw->sectionEntities();
    writeentities(d, dxf, *dw, ox, oy);
    dw->sectionEnd();
    dw->dxfEOF();
    // Closing hands the writer's buffered output to the system. The fsync below, on a descriptor
    // of its own, could not reach data still held in the process.
    dw->close();
    dw.reset();

    // Opened for reading too, since endswitheof reads the tail back through the same descriptor.
    const int fd = ::open(temp.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return "Schreiben fehlgeschlagen: " + syserror(errno);
    std::string err;
    if (::fsync(fd) != 0) err = "Schreiben fehlgeschlagen: " + syserror(errno);
    else if (!endswitheof(fd)) err = "Die Datei wurde nicht vollständig geschrieben (Datenträger voll?).";
    ::close(fd);
    return err;
}

}  // namespace

std::string writedxf(const Drawing& d, const std::string& path, double offsetx, double offsety)
{
    if (path.empty()) return "Kein Dateiname.";
    const std::string bad = checkelements(d, offsetx, offsety);
    if (!bad.empty()) return bad;

    std::error_code ec;
    fs::path target(path);
    // A link is replaced through: the file it names gets the drawing.
    if (fs::is_symlink(target, ec)) {
        // Renaming onto a link would replace the link itself. The folder is derived from the
        // resolved path, which puts the temporary file beside the real one, as rename cannot cross
        // file systems. If resolving fails, the path stays as given.
        const fs::path real = fs::weakly_canonical(target, ec);
        if (!ec) target = real;
    }
    if (fs::is_directory(target, ec)) return "\"" + target.string() + "\" ist ein Ordner.";
    fs::path folder = target.parent_path();
    // A bare name such as "plan.dxf" has no parent path and means the current folder.
    if (folder.empty()) folder = ".";
    const auto st = fs::status(folder, ec);
    if (!fs::exists(st)) return "Der Ordner \"" + folder.string() + "\" existiert nicht.";
    if (!fs::is_directory(st)) return "\"" + folder.string() + "\" ist kein Ordner.";

    const std::string temp = maketemp(folder, target.filename().string());
    if (temp.empty()) {
        return "Im Ordner \"" + folder.string() + "\" kann keine Datei angelegt werden: " + syserror(errno);
    }
    std::string err;
    try {
        err = writetemp(d, temp, offsetx, offsety);
    } catch (const std::exception& e) {
        // Exceptions become an ordinary error text so that control still reaches the unlink at the
        // end.
        err = std::string("Schreiben fehlgeschlagen: ") + e.what();
    }
    if (err.empty()) {
        // An existing file keeps its permissions.
        struct stat old {};
        // The mask drops the file type bits: 0100644 becomes 0644. Done before the rename, so the
        // file appears under its final name with these permissions set. For a new target stat
        // fails and the mode from maketemp stays.
        if (::stat(target.c_str(), &old) == 0) ::chmod(temp.c_str(), old.st_mode & 07777);
        if (std::rename(temp.c_str(), target.c_str()) != 0) {
            err = "Die Datei kann nicht ersetzt werden: " + syserror(errno);
        }
    }
    // After a successful rename the temporary name no longer exists, so only failures have
    // something to remove.
    if (!err.empty()) ::unlink(temp.c_str());
    return err;
}

}  // namespace trellane

// The pre-scan of a DXF file (see prescan.h for what it guards).
#include "prescan.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace trellane {

namespace {

// Walks the DXF text as pairs of a code line and a value line and stops at the first line or count
// that is out of bounds. Codes 0 and 9 set the current Kind, and countname then says which group
// codes of that kind hold a count to be tested against the bytes left. cstr and strip first reduce
// the lines to what dxflib sees of them, so that the Kind follows its reading.
enum class Kind { other, lwpolyline, spline, leader };

// A line as dxflib's getline gives it: up to the LF, cut at a NUL (dxflib
// copies it as a C string).
std::string cstr(std::string_view line)
{
    const auto z = line.find('\0');
    return std::string(z == std::string_view::npos ? line : line.substr(0, z));
}

// dxflib's stripWhiteSpace: trailing CR and LF always; with `spaces` also
// trailing and leading blanks and tabs.
std::string strip(std::string s, bool spaces)
{
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || (spaces && (s.back() == ' ' || s.back() == '\t')))) {
        s.pop_back();
    }
    if (spaces) {
        std::size_t i = 0;
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        s.erase(0, i);
    }
    return s;
}

// Null for a code that is no count in this kind: 72 is tested in a SPLINE and passed over in an
// LWPOLYLINE.
const char* countname(Kind k, int code)
{
    switch (k) {
    case Kind::lwpolyline:
        return code == 90 ? "Anzahl der Eckpunkte (Gruppe 90) einer LWPOLYLINE" : nullptr;
    case Kind::spline:
        if (code == 72) return "Anzahl der Knoten (Gruppe 72) eines SPLINE";
        if (code == 73) return "Anzahl der Kontrollpunkte (Gruppe 73) eines SPLINE";
        if (code == 74) return "Anzahl der Stützpunkte (Gruppe 74) eines SPLINE";
        return nullptr;
    case Kind::leader:
        return code == 76 ? "Anzahl der Eckpunkte (Gruppe 76) eines LEADER" : nullptr;
    case Kind::other:
        break;
    }
    return nullptr;
}

}  // namespace

PrescanResult prescan(std::string_view data, std::size_t from)
{
    PrescanResult r;
    std::size_t pos = from;
    std::size_t lineno = 0;
    // The next line [pos, LF) and its number; false at the end of the data.
    auto next = [&](std::string_view& line) {
        if (pos >= data.size()) return false;
        const std::size_t nl = data.find('\n', pos);
        const std::size_t end = nl == std::string_view::npos ? data.size() : nl;
        line = data.substr(pos, end - pos);
        pos = nl == std::string_view::npos ? data.size() : nl + 1;
        ++lineno;
        // The size includes a CR but not the LF: 1023 bytes pass, 1024 are refused. False then
        // ends the scan just as the end of the data does; only r.ok tells the two apart.
        if (line.size() > dxfmaxline) {
            r.ok = false;
            r.line = lineno;
            r.what = "Zeile " + std::to_string(lineno) + " ist länger als " + std::to_string(dxfmaxline) +
                     " Zeichen.";
            return false;
        }
        return true;
    };
    Kind kind = Kind::other;
    std::string_view codeline, valueline;
    while (next(codeline)) {
        if (!next(valueline)) break;
        const std::string codetext = strip(cstr(codeline), true);
        // A code line without a number gives 0 and so counts as the start of a new entity.
        const int code = static_cast<int>(std::strtol(codetext.c_str(), nullptr, 10));
        // Blanks stay in the value, so SPLINE followed by a blank does not set the kind.
        const std::string value = strip(cstr(valueline), false);
        if (code == 0 || code == 9) {
            if (value == "LWPOLYLINE") {
                kind = Kind::lwpolyline;
            } else if (value == "SPLINE") {
                kind = Kind::spline;
            } else if (value == "LEADER") {
                kind = Kind::leader;
            } else {
                kind = Kind::other;
            }
            continue;
        }
        const char* name = countname(kind, code);
        if (!name) continue;
        // strtol sets errno on overflow but never clears it.
        errno = 0;
        const long n = std::strtol(value.c_str(), nullptr, 10);
        const std::size_t rest = data.size() - pos;
        // pos is already past the count's own line. With 19 bytes left, 19 / 4 = 4, so a count of
        // 5 is refused and 4 passes. The sign is tested before the cast, which would turn -1 into
        // a huge number.
        const bool bad = errno == ERANGE || n < 0 || n > INT_MAX || static_cast<unsigned long>(n) > rest / 4;
        if (bad) {
            r.ok = false;
            r.line = lineno;
            r.what = std::string("Die ") + name + " in Zeile " + std::to_string(lineno) + " ist ungültig (" +
                     (value.size() > 40 ? value.substr(0, 40) + "..." : value) + ").";
            return r;
        }
    }
    return r;
}

}  // namespace trellane

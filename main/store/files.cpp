// The element file, the settings file and the loader hand-off.
#include "store.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trellane {

// Works on one open descriptor: open, fstat, then a read loop. The content is gathered apart and
// moved into data at the very end, so a failure leaves data empty rather than half filled. On
// failure, regular separates the cases: false for a missing path, a folder or a device, true for a
// regular file that could not be opened or read.
bool readregularfile(const std::string& path, std::string& data, bool& regular)
{
    data.clear();
    regular = false;
    // Non-blocking, so that a FIFO never holds the open; the type is then
    // taken from the open file itself, not from the name.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st {};
    if (fd < 0) {
        // A regular file that cannot be opened (no permission) is unreadable,
        // not something other than a file.
        regular = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        return false;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    regular = true;
    std::string out;
    // The size is just a hint that spares reallocations. The loop runs until read returns 0, so a
    // file that changes length meanwhile is still taken to its real end.
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal that arrives before a byte was read is not a failure; the same read is
            // simply tried again.
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    data = std::move(out);
    return true;
}

// The whole file is loaded here, so later changes on disk do not show. A failed load is kept in
// ok_, and next() then returns false from the first call on.
LineReader::LineReader(const std::string& path)
{
    bool regular = false;
    ok_ = readregularfile(path, data_, regular);
}

// A carriage return ends a line, and one line feed directly after it is swallowed. A lone line
// feed ends nothing and stays in the text. "1", CR LF, " 0", CR LF gives "1", then " 0", then
// false: the final line end adds no empty line.
bool LineReader::next(std::string& line)
{
    if (!ok_ || pos_ >= data_.size()) {
        return false;
    }
    const auto cr = data_.find('\r', pos_);
    // The last line may lack its line end; the rest of the data is then returned as a line.
    if (cr == std::string::npos) {
        line.assign(data_, pos_, std::string::npos);
        pos_ = data_.size();
        return true;
    }
    line.assign(data_, pos_, cr - pos_);
    pos_ = cr + 1;
    if (pos_ < data_.size() && data_[pos_] == '\n') {
        ++pos_;
    }
    return true;
}

bool writelines(const std::string& path, const std::vector<std::string>& lines)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    for (const auto& l : lines) {
        out << l << "\r\n";
    }
    // Closing writes out what is still buffered, so the stream state is tested after it. A full
    // disk may show up no earlier than here.
    out.close();
    return static_cast<bool>(out);
}

std::string cutnul(std::string_view s)
{
    const auto z = s.find('\0');
    return std::string(z == std::string_view::npos ? s : s.substr(0, z));
}

namespace {

// After readerror or limit the counts still cover the elements read so far, so both callers,
// extract and readelemfile, must empty the drawing themselves.
enum class ReadResult { ok, readerror, limit };

// Reads the records of an element file into an emptied store, in file order.
ReadResult readrecords(Drawing& d, const std::string& path)
{
    // Emptied before the file is opened, so that a file that cannot be read leaves no earlier
    // elements behind.
    d.linecount = 0;
    d.arccount = 0;
    LineReader in(path);
    if (!in.ok()) {
        return ReadResult::readerror;
    }
    int32_t k = 0;
    std::string line;
    double v[5];
    // Text without a leading number reads as 0 and passes; what fails is the end of the file or a
    // number too large for a double, which leadnum returns as infinity.
    auto number = [&](double& out) {
        if (!in.next(line)) {
            return false;
        }
        out = leadnum(line);
        return std::isfinite(out);
    };
    // The two integers after the tag must be present and fit 32 bits, but their values are not
    // stored. writeelemfile puts 0 in both places.
    auto integer = [&] {
        int32_t discard = 0;
        return in.next(line) && readint(line, 32, discard);
    };
    for (;;) {
        // The file must end with a closing line. Running out of lines where a tag is expected
        // counts as a read error, so a file cut off between two records is not taken for a
        // complete one.
        if (!in.next(line)) {
            return ReadResult::readerror;
        }
        if (line == "2") {
            if (!integer() || !integer()) {
                return ReadResult::readerror;
            }
            // All five values are read before the store is touched: centre x and y, radius, start
            // angle, end angle. A record that breaks off therefore leaves no half-written arc.
            for (double& x : v) {
                if (!number(x)) {
                    return ReadResult::readerror;
                }
            }
            // The arc is written to slot j before the limit is tested, so the arc arrays need a
            // slot at index maxarcs. With arccount equal to maxarcs that slot is filled, but not
            // counted, and the read ends with limit.
            const int32_t j = d.arccount;
            d.arccx[j] = v[0];
            d.arccy[j] = v[1];
            d.arcr[j] = v[2];
            d.arca1[j] = v[3];
            d.arca2[j] = v[4];
            // One order list serves both kinds: a line is entered as its index, an arc as arcref
            // plus its index. Arc 3 becomes arcref + 3, and writeelemfile subtracts arcref again.
            // Line indices must stay below arcref for this to hold.
            d.elemorder[k] = arcref + j;
            ++k;
            if (d.arccount >= maxarcs) {
                return ReadResult::limit;
            }
            d.arccount += 1;
        } else if (line == "1") {
            if (!integer() || !integer()) {
                return ReadResult::readerror;
            }
            for (int n = 0; n < 4; ++n) {
                if (!number(v[n])) {
                    return ReadResult::readerror;
                }
            }
            // Same scheme as for arcs: slot j is filled first, then the limit is tested, so the
            // line arrays need a slot at index maxlines.
            const int32_t j = d.linecount;
            d.linex1[j] = v[0];
            d.liney1[j] = v[1];
            d.linex2[j] = v[2];
            d.liney2[j] = v[3];
            d.elemorder[k] = j;
            ++k;
            if (d.linecount >= maxlines) {
                return ReadResult::limit;
            }
            d.linecount += 1;
        } else {
            // Whatever is not exactly "1" or "2" closes the list, even " 1" with a blank. What
            // follows in the file is not read.
            return ReadResult::ok;
        }
    }
}

// Checks just the coordinates that the shift in extract changes. Radii and angles were found
// finite when they were read and are not altered afterwards.
bool allfinite(const Drawing& d)
{
    for (int32_t i = 0; i < d.linecount; ++i) {
        if (!std::isfinite(d.linex1[i]) || !std::isfinite(d.liney1[i]) || !std::isfinite(d.linex2[i]) ||
            !std::isfinite(d.liney2[i])) {
            return false;
        }
    }
    for (int32_t i = 0; i < d.arccount; ++i) {
        if (!std::isfinite(d.arccx[i]) || !std::isfinite(d.arccy[i])) return false;
    }
    return true;
}

// A read error: the store emptied and the user told.
void readfailed(Drawing& d)
{
    d.linecount = 0;
    d.arccount = 0;
    d.ui->message("DXF konnte nicht geladen werden !", "Lesefehler !", Icon::information);
}

}  // namespace

// Loads an element file from the program folder into the drawing on screen. It resets marking and
// labels, reads the records, moves them so that the lower left corner of the extents lies at 0,0,
// and then sets origin and view. Failures are reported by message box, since there is no return
// value.
void extract(Drawing& d, const std::string& name)
{
    d.markmode = 0;
    d.ui->settext(formmain, "Label3", "");
    d.ui->setvisible(formmain, "Label2", false);
    Picture1_Click(d);
    // Emptied before doevents, so that events handled there do not meet the old elements while the
    // new ones are being loaded.
    d.linecount = 0;
    d.arccount = 0;
    d.ui->settext(formmain, "Label20", "Info");
    d.ui->doevents();
    switch (readrecords(d, apppath(d) + name)) {
    case ReadResult::readerror:
        readfailed(d);
        return;
    case ReadResult::limit:
        d.ui->message("Zeichnung zu groß ! Laden nicht möglich. Reduzieren Sie die Anzahl der Elemente. !",
                      "Error", Icon::critical);
        d.linecount = 0;
        d.arccount = 0;
        return;
    case ReadResult::ok:
        break;
    }
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    // The minimum found here is what gets subtracted. With xmin 100, a line from x 100 to 130 then
    // runs from 0 to 30, and originx keeps the 100 so that file coordinates can be regained.
    getextents(d, xmin, ymin, xmax, ymax, 1);
    for (int32_t i = 0; i < d.linecount; ++i) {
        d.linex1[i] = d.linex1[i] - xmin;
        d.linex2[i] = d.linex2[i] - xmin;
        d.liney1[i] = d.liney1[i] - ymin;
        d.liney2[i] = d.liney2[i] - ymin;
    }
    for (int32_t i = 0; i < d.arccount; ++i) {
        d.arccx[i] = d.arccx[i] - xmin;
        d.arccy[i] = d.arccy[i] - ymin;
    }
    // Values the shift has carried past the largest double (a file of
    // coordinates near it on both sides), arcs that reach past it, and a
    // drawing so wide that its fitted view passes it are a read error like a
    // value that reads as infinity; the origin and the view keep their
    // earlier values.
    double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    getextents(d, sx1, sy1, sx2, sy2, 1);
    double vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
    getextents(d, vx1, vy1, vx2, vy2, 0);
    const auto finite = [](std::initializer_list<double> v) {
        return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
    };
    // The widths are tested besides the ends, because two finite ends can lie too far apart: from
    // -1E+308 to 1E+308 the difference is 2E+308, which is infinity in a double.
    if (!allfinite(d) || !finite({sx1, sy1, sx2, sy2, sx2 - sx1, sy2 - sy1, vx1, vy1, vx2, vy2})) {
        readfailed(d);
        return;
    }
    // Set after the checks have passed, from values held in locals until now.
    d.originx = xmin;
    d.originy = ymin;
    d.viewxmin = vx1;
    d.viewymin = vy1;
    d.viewxmax = vx2;
    d.viewymax = vy2;
    // A file that begins with its closing line reads without error but holds no element; the user
    // gets the same message as for a read error.
    if (d.linecount == 0 && d.arccount == 0) {
        readfailed(d);
    }
}

// The counterpart of extract without user interface: same records and limits, but coordinates stay
// as they are in the file, origin and view are not touched, and the reason for a failure goes into
// err. The drawing is empty after a failure.
bool readelemfile(Drawing& d, const std::string& path, std::string& err)
{
    switch (readrecords(d, path)) {
    case ReadResult::ok:
        err.clear();
        return true;
    case ReadResult::limit:
        err = "more than 999,999 lines or 149,999 arcs";
        break;
    case ReadResult::readerror:
        err = "read error in element file " + path;
        break;
    }
    d.linecount = 0;
    d.arccount = 0;
    return false;
}

// Writes what readrecords reads: a tag, two zero integers, the values, and a closing "e". With
// inorder set, elements follow elemorder, which must then have a valid entry for each line and
// arc; otherwise lines come first, then arcs. Values pass through numtext and so keep 15
// significant digits.
bool writeelemfile(const Drawing& d, const std::string& path, bool inorder)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    std::string buf;
    // The carriage return is essential, as LineReader does not split at a line feed alone.
    auto put = [&](const std::string& s) {
        buf += s;
        buf += "\r\n";
    };
    auto line = [&](int32_t i) {
        put("1");
        put(" 0");
        put(" 0");
        put(numtext(d.linex1[i]));
        put(numtext(d.liney1[i]));
        put(numtext(d.linex2[i]));
        put(numtext(d.liney2[i]));
    };
    auto arc = [&](int32_t i) {
        put("2");
        put(" 0");
        put(" 0");
        put(numtext(d.arccx[i]));
        put(numtext(d.arccy[i]));
        put(numtext(d.arcr[i]));
        put(numtext(d.arca1[i]));
        put(numtext(d.arca2[i]));
    };
    auto flush = [&] {
        out << buf;
        buf.clear();
    };
    if (inorder) {
        for (int32_t p = 0; p < d.linecount + d.arccount; ++p) {
            const int32_t e = d.elemorder[p];
            if (e >= arcref) {
                arc(e - arcref);
            } else {
                line(e);
            }
            // Text is gathered and passed on in blocks of a little over 1 MiB, which bounds memory
            // for large drawings.
            if (buf.size() > (1u << 20)) flush();
        }
    } else {
        for (int32_t i = 0; i < d.linecount; ++i) {
            line(i);
            if (buf.size() > (1u << 20)) flush();
        }
        for (int32_t i = 0; i < d.arccount; ++i) {
            arc(i);
            if (buf.size() > (1u << 20)) flush();
        }
    }
    // Without this line readrecords would run into the end of the file and report a read error.
    put("e");
    flush();
    out.close();
    return static_cast<bool>(out);
}

// Reads eleven lines by position, in the order savedats writes them. The first bad line clears ok,
// and the readers after it then do nothing: settings before it are taken over, those after it keep
// their earlier values.
void loaddats(Drawing& d, const std::string& path, int16_t move)
{
    LineReader in(path);
    bool ok = in.ok();
    std::string line;
    // A null target still consumes and checks its line, which keeps the following lines in step.
    auto int16 = [&](int16_t* target) {
        int32_t v = 0;
        if (ok && in.next(line) && readint(line, 16, v)) {
            if (target) *target = static_cast<int16_t>(v);
        } else {
            ok = false;
        }
    };
    auto dbl = [&](double& target) {
        if (ok && in.next(line)) {
            const double v = leadnum(line);
            if (std::isfinite(v)) {
                target = v;
                return;
            }
        }
        ok = false;
    };
    auto int32 = [&](int32_t& target) {
        int32_t v = 0;
        if (ok && in.next(line) && readint(line, 32, v)) {
            target = v;
        } else {
            ok = false;
        }
    };
    int16(&d.showoverlay);
    // The second line belongs to no field; savedats writes 0 there.
    int16(nullptr);
    int16(&d.setting3);
    int16(&d.tloption);
    int16(&d.setting5);
    dbl(d.smootht);
    dbl(d.smootht2);
    dbl(d.smoothtl);
    dbl(d.convtol);
    int32(d.wintop);
    int32(d.winleft);
    // Whatever line failed, the window position falls back to 200,200, and the window is not moved
    // even if move is 1.
    if (!ok) {
        d.wintop = 200;
        d.winleft = 200;
        return;
    }
    if (move == 1) {
        d.ui->setwindowpos(d.winleft, d.wintop);
    }
}

// The order and number of lines must match loaddats, since the file holds no names. If the window
// position cannot be had, the stored one is written again.
void savedats(Drawing& d, const std::string& path)
{
    int left = 0, top = 0;
    if (d.ui->windowpos(left, top)) {
        d.wintop = top;
        d.winleft = left;
    }
    writelines(path, {numtext(d.showoverlay), numtext(0), numtext(d.setting3), numtext(d.tloption),
                      numtext(d.setting5), numtext(d.smootht), numtext(d.smootht2), numtext(d.smoothtl),
                      numtext(d.convtol), numtext(d.wintop), numtext(d.winleft)});
}

// par.dat holds the drawing path, an integer that is checked but not kept, and the caption. er is
// 1 if one of them is missing or the integer is bad. dxfpath is set as soon as the first line is
// read, so it may have changed even then; the caption changes on full success.
void getname(Drawing& d, int16_t& er)
{
    er = 0;
    LineReader in(apppath(d) + "par.dat");
    std::string line;
    if (!in.ok() || !in.next(line)) {
        er = 1;
        return;
    }
    d.dxfpath = line;
    int32_t discard = 0;
    if (!in.next(line) || !readint(line, 32, discard) || !in.next(line)) {
        er = 1;
        return;
    }
    d.caption = "Trellane: " + cutnul(line);
    d.ui->settext(formmain, "caption", d.caption);
}

// The caller gets the unrounded width and height; rounding affects the labels alone. They show
// five places, or two when roundguard is 1, because trunder then rounds them again.
void getmima(Drawing& d, double& width, double& height)
{
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    getextents(d, xmin, ymin, xmax, ymax, 1);
    width = xmax - xmin;
    height = ymax - ymin;
    d.ui->settext(formmain, "Text2", numtext(rounddec(width, 5)));
    if (d.roundguard == 1) {
        trunder(d);
    }
    // trunder rewrites both labels, so its first call may still see the old height. The second
    // call, after this line, brings the new height to two places.
    d.ui->settext(formmain, "Text3", numtext(rounddec(height, 5)));
    if (d.roundguard == 1) {
        trunder(d);
    }
}

// Rounds the label text, not the measured values: 12.34567 becomes 12.35. roundguard is 0 while
// the labels are written, so a getmima started in that time would not call trunder again, and it
// is back at 1 at the end.
void trunder(Drawing& d)
{
    d.roundguard = 0;
    d.ui->settext(formmain, "Text2", numtext(rounddec(leadnum(d.ui->text(formmain, "Text2")), 2)));
    d.ui->settext(formmain, "Text3", numtext(rounddec(leadnum(d.ui->text(formmain, "Text3")), 2)));
    d.roundguard = 1;
}

// --- the kept drawing ------------------------------------------------------------------

namespace {

// Kept file: a magic line, then fixed-width binary fields (the same program on
// the same machine writes and reads it, so the values come back bit for bit).
constexpr char keptmagic[8] = {'T', 'R', 'L', 'K', 'E', 'P', 'T', '1'};

// Appends values as their raw bytes with no padding or type marks, so KeptReader must ask for the
// same types in the same order.
class KeptWriter {
public:
    // The length is given because keptmagic has no closing NUL.
    std::string bytes{keptmagic, sizeof keptmagic};
    template <typename T>
    void put(T v)
    {
        bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void text(const std::string& s)
    {
        put<uint64_t>(s.size());
        bytes += s;
    }
};

// Errors stick: once a read runs past the end or the magic is wrong, ok() stays false and later
// reads return zero or empty text. Callers can thus read a run of fields and test once, but must
// test before using a count.
class KeptReader {
public:
    explicit KeptReader(std::string b) : bytes_(std::move(b))
    {
        ok_ = bytes_.size() >= sizeof keptmagic && std::memcmp(bytes_.data(), keptmagic, sizeof keptmagic) == 0;
        at_ = sizeof keptmagic;
    }
    bool ok() const { return ok_; }
    bool atend() const { return at_ == bytes_.size(); }
    template <typename T>
    T get()
    {
        T v{};
        // ok_ is tested first, because at_ may lie beyond the end of a file shorter than the
        // magic, and the unsigned subtraction would then wrap round.
        if (!ok_ || bytes_.size() - at_ < sizeof v) {
            ok_ = false;
            return v;
        }
        std::memcpy(&v, bytes_.data() + at_, sizeof v);
        at_ += sizeof v;
        return v;
    }
    std::string text()
    {
        const auto n = get<uint64_t>();
        // The stored length is compared with the bytes left before the copy, so a damaged length
        // ends in an error instead of a huge string.
        if (!ok_ || bytes_.size() - at_ < n) {
            ok_ = false;
            return {};
        }
        std::string s(bytes_, at_, n);
        at_ += n;
        return s;
    }

private:
    std::string bytes_;
    std::size_t at_ = 0;
    bool ok_ = false;
};

// The whole file, and whether it exists as a regular file.
bool slurp(const std::string& path, std::string& out)
{
    bool regular = false;
    return readregularfile(path, out, regular);
}

bool spill(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

// Saves elements, contours, order, undo state, view, names and two side files in one file for
// restorekept. A field added here needs its matching read there at the same place.
bool keepdrawing(const Drawing& d)
{
    const std::string folder = apppath(d);
    KeptWriter w;
    w.put<int32_t>(d.linecount);
    w.put<int32_t>(d.arccount);
    for (int32_t i = 0; i < d.linecount; ++i) {
        for (double v : {d.linex1[i], d.liney1[i], d.linex2[i], d.liney2[i]}) w.put(v);
        w.put<int32_t>(d.linecontour[i]);
    }
    for (int32_t i = 0; i < d.arccount; ++i) {
        for (double v : {d.arccx[i], d.arccy[i], d.arcr[i], d.arca1[i], d.arca2[i]}) w.put(v);
        w.put<int32_t>(d.arccontour[i]);
    }
    for (int32_t p = 0; p < d.linecount + d.arccount; ++p) w.put<int32_t>(d.elemorder[p]);
    const auto undolines = static_cast<std::size_t>(std::max(d.undolinecount, 0));
    const auto undoarcs = static_cast<std::size_t>(std::max(d.undoarccount, 0));
    // The undo vectors may be longer than their counts but not shorter, as the loops below index
    // up to the counts. This return comes before anything is written to disk.
    if (d.undolinex1.size() < undolines || d.undoarccx.size() < undoarcs) return false;
    w.put<int32_t>(d.undolinecount);
    w.put<int32_t>(d.undoarccount);
    for (std::size_t i = 0; i < undolines; ++i) {
        for (double v : {d.undolinex1[i], d.undoliney1[i], d.undolinex2[i], d.undoliney2[i]}) w.put(v);
    }
    for (std::size_t i = 0; i < undoarcs; ++i) {
        for (double v : {d.undoarccx[i], d.undoarccy[i], d.undoarcr[i], d.undoarca1[i], d.undoarca2[i]}) w.put(v);
    }
    w.put<uint8_t>(d.undoenabled ? 1 : 0);
    w.put<int16_t>(d.corrdone);
    w.put<int16_t>(d.fromloader);
    for (double v : {d.originx, d.originy, d.viewxmin, d.viewxmax, d.viewymin, d.viewymax}) w.put(v);
    w.text(d.dxfpath);
    w.text(d.caption);
    // The presence byte tells an empty file from a missing one, so that restorekept can decide
    // between writing the file and removing it.
    for (const char* name : {"par.dat", "work/tempd.dat"}) {
        std::string bytes;
        const bool present = slurp(folder + name, bytes);
        w.put<uint8_t>(present ? 1 : 0);
        w.text(present ? bytes : std::string());
    }
    const std::string target = folder + keptfilename;
    // Written under another name and then renamed, so that a failed write leaves an earlier kept
    // file as it was. Both names lie in the same folder, which lets the rename replace the target
    // in one step.
    const std::string part = target + ".part";
    if (!spill(part, w.bytes)) {
        std::error_code ec;
        std::filesystem::remove(part, ec);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(part, target, ec);
    return !ec;
}

bool restorekept(Drawing& d)
{
    const std::string folder = apppath(d);
    std::string bytes;
    if (!slurp(folder + keptfilename, bytes)) return false;
    KeptReader r(std::move(bytes));
    if (!r.ok()) return false;
    // Read into a drawing of its own first, so that a damaged file changes
    // nothing.
    auto k = std::make_unique<Drawing>();
    const auto lines = r.get<int32_t>();
    const auto arcs = r.get<int32_t>();
    // Both counts are checked before they serve as indices, and r.ok() comes first because a
    // failed read also returns 0.
    if (!r.ok() || lines < 0 || lines > maxlines || arcs < 0 || arcs > maxarcs) return false;
    for (int32_t i = 0; i < lines && r.ok(); ++i) {
        k->linex1[i] = r.get<double>();
        k->liney1[i] = r.get<double>();
        k->linex2[i] = r.get<double>();
        k->liney2[i] = r.get<double>();
        k->linecontour[i] = r.get<int32_t>();
    }
    for (int32_t i = 0; i < arcs && r.ok(); ++i) {
        k->arccx[i] = r.get<double>();
        k->arccy[i] = r.get<double>();
        k->arcr[i] = r.get<double>();
        k->arca1[i] = r.get<double>();
        k->arca2[i] = r.get<double>();
        k->arccontour[i] = r.get<int32_t>();
    }
    for (int32_t p = 0; p < lines + arcs && r.ok(); ++p) k->elemorder[p] = r.get<int32_t>();
    const auto undolines = r.get<int32_t>();
    const auto undoarcs = r.get<int32_t>();
    if (!r.ok() || undolines < 0 || undolines > maxlines || undoarcs < 0 || undoarcs > maxarcs) return false;
    std::vector<double> ul[4], ua[5];
    // One element more than the count, so the vectors are not empty even with nothing to undo.
    for (auto& v : ul) v.assign(static_cast<std::size_t>(undolines) + 1, 0.0);
    for (auto& v : ua) v.assign(static_cast<std::size_t>(undoarcs) + 1, 0.0);
    for (std::size_t i = 0; i < static_cast<std::size_t>(undolines) && r.ok(); ++i) {
        for (auto& v : ul) v[i] = r.get<double>();
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(undoarcs) && r.ok(); ++i) {
        for (auto& v : ua) v[i] = r.get<double>();
    }
    const bool undoenabled = r.get<uint8_t>() != 0;
    const auto corrdone = r.get<int16_t>();
    const auto fromloader = r.get<int16_t>();
    double view[6];
    for (double& v : view) v = r.get<double>();
    const std::string dxfpath = r.text();
    const std::string caption = r.text();
    bool present[2];
    std::string files[2];
    for (int f = 0; f < 2; ++f) {
        present[f] = r.get<uint8_t>() != 0;
        files[f] = r.text();
    }
    // Bytes left over are refused as well as missing ones, since either means that the layout does
    // not match. Up to here neither the drawing nor the side files have changed.
    if (!r.ok() || !r.atend()) return false;

    // The two files as they were before the hand-off.
    const char* names[2] = {"par.dat", "work/tempd.dat"};
    for (int f = 0; f < 2; ++f) {
        std::error_code ec;
        if (present[f]) {
            spill(folder + names[f], files[f]);
        } else {
            std::filesystem::remove(folder + names[f], ec);
        }
    }
    for (int32_t i = 0; i < lines; ++i) {
        d.linex1[i] = k->linex1[i];
        d.liney1[i] = k->liney1[i];
        d.linex2[i] = k->linex2[i];
        d.liney2[i] = k->liney2[i];
        d.linecontour[i] = k->linecontour[i];
    }
    for (int32_t i = 0; i < arcs; ++i) {
        d.arccx[i] = k->arccx[i];
        d.arccy[i] = k->arccy[i];
        d.arcr[i] = k->arcr[i];
        d.arca1[i] = k->arca1[i];
        d.arca2[i] = k->arca2[i];
        d.arccontour[i] = k->arccontour[i];
    }
    for (int32_t p = 0; p < lines + arcs; ++p) d.elemorder[p] = k->elemorder[p];
    d.linecount = lines;
    d.arccount = arcs;
    d.undolinex1 = std::move(ul[0]);
    d.undoliney1 = std::move(ul[1]);
    d.undolinex2 = std::move(ul[2]);
    d.undoliney2 = std::move(ul[3]);
    d.undoarccx = std::move(ua[0]);
    d.undoarccy = std::move(ua[1]);
    d.undoarcr = std::move(ua[2]);
    d.undoarca1 = std::move(ua[3]);
    d.undoarca2 = std::move(ua[4]);
    d.undolinecount = undolines;
    d.undoarccount = undoarcs;
    d.undoenabled = undoenabled;
    d.corrdone = corrdone;
    d.fromloader = fromloader;
    // The order is that of the write in keepdrawing: both x limits, then both y limits, unlike
    // getextents, which pairs x with y.
    d.originx = view[0];
    d.originy = view[1];
    d.viewxmin = view[2];
    d.viewxmax = view[3];
    d.viewymin = view[4];
    d.viewymax = view[5];
    d.dxfpath = dxfpath;
    d.caption = caption;
    d.ui->settext(formmain, "caption", d.caption);
    d.ui->setenabled(formmain, "undo", d.undoenabled);
    // A kept drawing is used up by its restore. The returns with false above leave the file in
    // place.
    dropkept(d);
    return true;
}

// The error code is taken but not looked at, so a file that does not exist causes neither an
// exception nor a message.
void dropkept(const Drawing& d)
{
    std::error_code ec;
    std::filesystem::remove(apppath(d) + keptfilename, ec);
}

}  // namespace trellane

// DXF to lines and arcs: dxflib reads the file into entity records of the
// model space and of each block; the records are then placed, inserts
// exploded, through one 3-D affine map per placement and projected onto the
// drawing plane.
#include "dxfread.h"

#include "curves.h"
#include "prescan.h"
#include "store/store.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <sstream>
#include <streambuf>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace trellane {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double deg = pi / 180;

// Placements of inserts nested deeper than this are dropped (a block that
// inserts itself would never end).
constexpr int maxdepth = 32;
// Upper bound of entity placements, so that huge insert arrays of blocks
// without curves end in bounded time.
constexpr long maxplacements = 50000000;

using V3 = std::array<double, 3>;

V3 cross(const V3& a, const V3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

V3 unit(const V3& a)
{
    const double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    if (!(l > 0) || !std::isfinite(l)) return {0, 0, 1};
    return {a[0] / l, a[1] / l, a[2] / l};
}

// p -> m p + t.
struct Xf {
    std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};
    V3 t{0, 0, 0};

    V3 operator()(const V3& p) const
    {
        return {m[0] * p[0] + m[1] * p[1] + m[2] * p[2] + t[0],
                m[3] * p[0] + m[4] * p[1] + m[5] * p[2] + t[1],
                m[6] * p[0] + m[7] * p[1] + m[8] * p[2] + t[2]};
    }
    // The image of a direction (no translation).
    V3 dir(const V3& v) const
    {
        return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
                m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
    }
    // This map after `inner`: p -> this(inner(p)).
    Xf after(const Xf& in) const
    {
        Xf r;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                r.m[i * 3 + j] = m[i * 3] * in.m[j] + m[i * 3 + 1] * in.m[3 + j] + m[i * 3 + 2] * in.m[6 + j];
            }
        }
        r.t = (*this)(in.t);
        return r;
    }
    static Xf shift(double x, double y, double z)
    {
        Xf r;
        r.t = {x, y, z};
        return r;
    }
    static Xf scale(double sx, double sy, double sz)
    {
        Xf r;
        r.m = {sx, 0, 0, 0, sy, 0, 0, 0, sz};
        return r;
    }
    static Xf rotz(double a)
    {
        Xf r;
        const double c = std::cos(a);
        const double s = std::sin(a);
        r.m = {c, -s, 0, s, c, 0, 0, 0, 1};
        return r;
    }
};

// The object coordinate system of an extrusion direction, by the arbitrary
// axis rule: its x axis is world y (or world z when the normal is close to
// the z axis) crossed with the normal.
Xf ocs(const V3& normal)
{
    const V3 n = unit(normal);
    if (n[0] == 0 && n[1] == 0 && n[2] == 1) {
        return {};
    }
    const double lim = 1.0 / 64;
    const V3 ax = unit(std::fabs(n[0]) < lim && std::fabs(n[1]) < lim ? cross({0, 1, 0}, n) : cross({0, 0, 1}, n));
    const V3 ay = unit(cross(n, ax));
    Xf r;
    r.m = {ax[0], ay[0], n[0], ax[1], ay[1], n[1], ax[2], ay[2], n[2]};
    return r;
}

enum class Kind { line, arc, circle, poly, spline, ellipse, insert };

// One entity as read. The meaning of the numbers in `a` depends on the kind:
// line x1 y1 z1 x2 y2 z2; arc/circle cx cy cz r a1 a2 (degrees); ellipse
// cx cy cz mx my mz ratio t1 t2; insert x y z sx sy sz angle colsp rowsp;
// polyline elevation in a[0]; spline degree in `flags2`.
struct Ent {
    Kind kind = Kind::line;
    int flags = 0;
    int flags2 = 0;
    int cols = 1;
    int rows = 1;
    V3 normal{0, 0, 1};
    std::array<double, 9> a{};
    std::vector<double> pts;    // polyline x y z bulge; spline control x y z w
    std::vector<double> knots;  // spline knots
    std::vector<double> fit;    // spline fit points x y z
    std::string name;           // insert: block name in upper case
};

struct Block {
    V3 base{0, 0, 0};
    std::vector<Ent> ents;
};

std::string upper(std::string s)
{
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Collects the entity records of the model space and of every block.
class Collector : public DL_CreationAdapter {
public:
    std::vector<Ent> model;
    std::unordered_map<std::string, Block> blocks;
    std::map<std::string, long> skipped;
    int insunits = 0;

    void addBlock(const DL_BlockData& b) override
    {
        finish();
        Block& blk = blocks[upper(b.name)];
        blk.base = {b.bpx, b.bpy, b.bpz};
        blk.ents.clear();
        target_ = &blk.ents;
        inblock_ = true;
    }
    void endBlock() override
    {
        finish();
        target_ = &model;
        inblock_ = false;
    }

    void addLine(const DL_LineData& l) override
    {
        Ent* e = start(Kind::line);
        if (e) e->a = {l.x1, l.y1, l.z1, l.x2, l.y2, l.z2, 0, 0, 0};
    }
    void addArc(const DL_ArcData& c) override
    {
        Ent* e = start(Kind::arc);
        if (e) e->a = {c.cx, c.cy, c.cz, c.radius, c.angle1, c.angle2, 0, 0, 0};
    }
    void addCircle(const DL_CircleData& c) override
    {
        Ent* e = start(Kind::circle);
        if (e) e->a = {c.cx, c.cy, c.cz, c.radius, 0, 0, 0, 0, 0};
    }
    void addEllipse(const DL_EllipseData& c) override
    {
        Ent* e = start(Kind::ellipse);
        if (e) e->a = {c.cx, c.cy, c.cz, c.mx, c.my, c.mz, c.ratio, c.angle1, c.angle2};
    }
    void addPolyline(const DL_PolylineData& p) override
    {
        // Meshes and polyface meshes are surfaces, not curves.
        if (p.flags & (16 | 64)) {
            finish();
            skipped["POLYLINE mesh"] += 1;
            return;
        }
        Ent* e = start(Kind::poly);
        if (!e) return;
        e->flags = p.flags;
        // The extrusion is reset before the vertices arrive: keep it now.
        e->a[0] = p.elevation != 0 ? p.elevation : getExtrusion()->getElevation();
        open_ = true;
    }
    void addVertex(const DL_VertexData& v) override
    {
        if (open_ && current_) {
            current_->pts.insert(current_->pts.end(), {v.x, v.y, v.z, v.bulge});
        }
    }
    void addSpline(const DL_SplineData& s) override
    {
        Ent* e = start(Kind::spline);
        if (!e) return;
        e->flags = s.flags;
        e->flags2 = static_cast<int>(s.degree);
        open_ = true;
    }
    void addControlPoint(const DL_ControlPointData& c) override
    {
        if (open_ && current_) current_->pts.insert(current_->pts.end(), {c.x, c.y, c.z, c.w});
    }
    void addKnot(const DL_KnotData& k) override
    {
        if (open_ && current_) current_->knots.push_back(k.k);
    }
    void addFitPoint(const DL_FitPointData& f) override
    {
        if (open_ && current_) current_->fit.insert(current_->fit.end(), {f.x, f.y, f.z});
    }
    void addInsert(const DL_InsertData& i) override
    {
        Ent* e = start(Kind::insert);
        if (!e) return;
        e->name = upper(i.name);
        e->a = {i.ipx, i.ipy, i.ipz, i.sx, i.sy, i.sz, i.angle, i.colSp, i.rowSp};
        e->cols = std::max(1, i.cols);
        e->rows = std::max(1, i.rows);
    }
    void endEntity() override { finish(); }
    void endSequence() override { finish(); }

    void setVariableInt(const std::string& key, int value, int) override
    {
        if (key == "$INSUNITS") insunits = value;
    }

    // Left out, only counted.
    void addPoint(const DL_PointData&) override { skip("POINT"); }
    void addXLine(const DL_XLineData&) override { skip("XLINE"); }
    void addRay(const DL_RayData&) override { skip("RAY"); }
    void addTrace(const DL_TraceData&) override { skip("TRACE"); }
    void add3dFace(const DL_3dFaceData&) override { skip("3DFACE"); }
    void addSolid(const DL_SolidData&) override { skip("SOLID"); }
    void addMText(const DL_MTextData&) override { skip("MTEXT"); }
    void addText(const DL_TextData&) override { skip("TEXT"); }
    void addArcAlignedText(const DL_ArcAlignedTextData&) override { skip("ARCALIGNEDTEXT"); }
    void addAttribute(const DL_AttributeData&) override { skip("ATTRIB"); }
    void addDimAlign(const DL_DimensionData&, const DL_DimAlignedData&) override { skip("DIMENSION"); }
    void addDimLinear(const DL_DimensionData&, const DL_DimLinearData&) override { skip("DIMENSION"); }
    void addDimRadial(const DL_DimensionData&, const DL_DimRadialData&) override { skip("DIMENSION"); }
    void addDimDiametric(const DL_DimensionData&, const DL_DimDiametricData&) override { skip("DIMENSION"); }
    void addDimAngular(const DL_DimensionData&, const DL_DimAngular2LData&) override { skip("DIMENSION"); }
    void addDimAngular3P(const DL_DimensionData&, const DL_DimAngular3PData&) override { skip("DIMENSION"); }
    void addDimOrdinate(const DL_DimensionData&, const DL_DimOrdinateData&) override { skip("DIMENSION"); }
    void addLeader(const DL_LeaderData&) override { skip("LEADER"); }
    void addHatch(const DL_HatchData&) override { skip("HATCH"); }
    void addImage(const DL_ImageData&) override { skip("IMAGE"); }

    // Ends a polyline or spline still collecting (a file may leave out the
    // end of its sequence).
    void finish()
    {
        open_ = false;
        current_ = nullptr;
    }

private:
    // A new record in the current container, or null for an entity of the
    // paper space.
    Ent* start(Kind k)
    {
        finish();
        if (!inblock_ && getAttributes().isInPaperSpace()) {
            skipped["paper space"] += 1;
            return nullptr;
        }
        target_->emplace_back();
        Ent* e = &target_->back();
        e->kind = k;
        const double* n = getExtrusion()->getDirection();
        e->normal = {n[0], n[1], n[2]};
        current_ = e;
        return e;
    }
    void skip(const char* what)
    {
        finish();
        skipped[what] += 1;
    }

    std::vector<Ent>* target_ = &model;
    Ent* current_ = nullptr;
    bool inblock_ = false;
    bool open_ = false;
};

// Hands an in-memory file to dxflib in pieces and reports the bytes handed
// over, so that a progress bar can follow the reading.
class ProgressBuf : public std::streambuf {
public:
    ProgressBuf(std::string& data, std::size_t from, const DxfProgress& progress)
        : data_(data), pos_(from), progress_(progress)
    {
        setg(data_.data() + pos_, data_.data() + pos_, data_.data() + pos_);
    }

protected:
    int_type underflow() override
    {
        if (pos_ >= data_.size()) return traits_type::eof();
        const std::size_t n = std::min<std::size_t>(chunk, data_.size() - pos_);
        char* b = data_.data() + pos_;
        setg(b, b, b + n);
        pos_ += n;
        if (progress_) progress_(pos_, data_.size());
        return traits_type::to_int_type(*b);
    }

private:
    static constexpr std::size_t chunk = 1 << 16;
    std::string& data_;
    std::size_t pos_;
    const DxfProgress& progress_;
};

// The structure of the file as group code / value pairs: a DXF begins with a
// SECTION and ends with EOF; every code line is an integer.
DxfStatus checkstructure(const std::string& data, std::size_t from)
{
    std::size_t pos = from;
    auto nextline = [&](std::string_view& line) {
        if (pos >= data.size()) return false;
        const char* base = data.data();
        const void* nl = std::memchr(base + pos, '\n', data.size() - pos);
        const std::size_t end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - base) : data.size();
        line = std::string_view(base + pos, end - pos);
        pos = nl ? end + 1 : data.size();
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        return true;
    };
    bool begun = false;
    std::string_view code;
    std::string_view value;
    while (nextline(code)) {
        if (!begun && code.empty() && pos < data.size()) {
            continue;  // blank lines before the first pair
        }
        std::size_t i = (!code.empty() && (code[0] == '-' || code[0] == '+')) ? 1 : 0;
        const bool digits = i < code.size() && code.size() - i <= 6 &&
                            std::all_of(code.begin() + static_cast<std::ptrdiff_t>(i), code.end(),
                                        [](char c) { return c >= '0' && c <= '9'; });
        if (!digits) {
            if (!begun) return DxfStatus::notdxf;
            // Blank lines after the last pair are harmless; text is damage.
            if (code.empty() && pos >= data.size()) break;
            return DxfStatus::broken;
        }
        if (!nextline(value)) {
            return begun ? DxfStatus::broken : DxfStatus::notdxf;
        }
        if (code == "0" || code == "+0" || code == "-0") {
            if (!begun) {
                if (value != "SECTION") return DxfStatus::notdxf;
                begun = true;
            } else if (value == "EOF") {
                return DxfStatus::ok;
            }
        } else if (!begun && code != "999") {
            return DxfStatus::notdxf;
        }
    }
    return begun ? DxfStatus::broken : DxfStatus::notdxf;
}

struct TooLarge {};
// One curve would be flattened into more lines than the store has room for.
struct TooManyLines {
    std::string kind;
};
// A coordinate or radius beyond maxmagnitude.
struct OutOfRange {};

// Places entity records in the store.
class Placer {
public:
    Placer(Drawing& d, const std::unordered_map<std::string, Block>& blocks, DxfInfo& info)
        : d_(d), blocks_(blocks), info_(info)
    {
        findcurves();
    }

    // Visits the records in file order, inserts depth first, so that the
    // element order follows the file.
    void place(const std::vector<Ent>& ents, const Xf& x, int depth)
    {
        for (const Ent& e : ents) {
            if (++placements_ > maxplacements) throw TooLarge{};
            kind_ = kindname(e.kind);
            switch (e.kind) {
            case Kind::line:
                line(x({e.a[0], e.a[1], e.a[2]}), x({e.a[3], e.a[4], e.a[5]}));
                count("LINE");
                break;
            case Kind::arc:
            case Kind::circle: {
                const Xf t = x.after(ocs(e.normal));
                const bool full = e.kind == Kind::circle;
                arc(t, {e.a[0], e.a[1], e.a[2]}, e.a[3], full ? 0 : e.a[4], full ? 0 : e.a[5], full);
                count(full ? "CIRCLE" : "ARC");
                break;
            }
            case Kind::poly:
                polyline(e, x);
                count("POLYLINE");
                break;
            case Kind::spline:
                spline(e, x);
                count("SPLINE");
                break;
            case Kind::ellipse:
                ellipse(e, x);
                count("ELLIPSE");
                break;
            case Kind::insert:
                insert(e, x, depth);
                break;
            }
        }
    }

private:
    void count(const char* kind) { info_.curves[kind] += 1; }

    static const char* kindname(Kind k)
    {
        switch (k) {
        case Kind::line: return "LINE";
        case Kind::arc: return "ARC";
        case Kind::circle: return "CIRCLE";
        case Kind::poly: return "POLYLINE";
        case Kind::spline: return "SPLINE";
        case Kind::ellipse: return "ELLIPSE";
        case Kind::insert: return "INSERT";
        }
        return "";
    }

    static void inrange(double v)
    {
        if (std::fabs(v) > maxmagnitude) throw OutOfRange{};
    }

    // Room left for lines in the store.
    std::size_t roomforlines() const { return static_cast<std::size_t>(maxlines - d_.linecount); }

    // The elliptical arc as a run of lines, refused before any work when its
    // estimated count passes the room left, and stopped when it does.
    void flatellipse(curves::P2 c, curves::P2 u, curves::P2 v, double t0, double t1)
    {
        if (!(curves::ellipselines(u, v, t0, t1) <= static_cast<double>(roomforlines()))) {
            throw TooManyLines{kind_};
        }
        flatten([&] { return curves::flattenellipse(c, u, v, t0, t1, curves::maxdeviation / 2, roomforlines()); });
    }

    static bool finite(const V3& p) { return std::isfinite(p[0]) && std::isfinite(p[1]); }

    void line(const V3& a, const V3& b)
    {
        if (!finite(a) || !finite(b)) return;
        for (double v : {a[0], a[1], b[0], b[1]}) inrange(v);
        if (d_.linecount >= maxlines) throw TooLarge{};
        const int32_t i = d_.linecount;
        d_.linex1[i] = a[0];
        d_.liney1[i] = a[1];
        d_.linex2[i] = b[0];
        d_.liney2[i] = b[1];
        d_.elemorder[d_.linecount + d_.arccount] = i;
        d_.linecount += 1;
    }

    // A run of lines through the vertices; repeated vertices give no line.
    void run(const std::vector<curves::P2>& v)
    {
        for (std::size_t i = 1; i < v.size(); ++i) {
            if (v[i].x == v[i - 1].x && v[i].y == v[i - 1].y) continue;
            line({v[i - 1].x, v[i - 1].y, 0}, {v[i].x, v[i].y, 0});
        }
    }

    static double fold(double a)
    {
        a = std::fmod(a, 360.0);
        if (a < 0) a += 360;
        return a >= 360 ? 0 : a;
    }

    void storearc(double cx, double cy, double r, double a1, double a2)
    {
        if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) || !std::isfinite(a1) ||
            !std::isfinite(a2)) {
            return;
        }
        for (double v : {cx, cy, r}) inrange(v);
        if (d_.arccount >= maxarcs) throw TooLarge{};
        const int32_t i = d_.arccount;
        d_.arccx[i] = cx;
        d_.arccy[i] = cy;
        d_.arcr[i] = r;
        d_.arca1[i] = fold(a1);
        d_.arca2[i] = fold(a2);
        d_.elemorder[d_.linecount + d_.arccount] = arcref + i;
        d_.arccount += 1;
    }

    // The counter-clockwise arc a1 -> a2 (degrees) of radius r about c in the
    // plane of t's object system. Stays an arc when t maps that plane onto
    // the drawing plane as a similarity; a mirroring map swaps and mirrors
    // the angles. Any other map makes it elliptical: a run of lines.
    void arc(const Xf& t, const V3& c, double r, double a1, double a2, bool full)
    {
        if (!(r > 0)) return;
        const V3 cc = t(c);
        const double ux = t.m[0], uy = t.m[3];  // image of the object x axis
        const double vx = t.m[1], vy = t.m[4];  // image of the object y axis
        const double su = std::hypot(ux, uy);
        const double sv = std::hypot(vx, vy);
        const double det = ux * vy - uy * vx;
        const double dot = ux * vx + uy * vy;
        const double eps = 1e-9 * std::max(su, sv);
        if (su > 0 && std::fabs(su - sv) <= eps && std::fabs(dot) <= eps * std::max(su, sv)) {
            const double rot = std::atan2(uy, ux) / deg;
            if (full) {
                storearc(cc[0], cc[1], r * su, rot, rot);
            } else if (det > 0) {
                storearc(cc[0], cc[1], r * su, a1 + rot, a2 + rot);
            } else {
                storearc(cc[0], cc[1], r * su, rot - a2, rot - a1);
            }
            return;
        }
        if (su == 0 && sv == 0) return;
        double t0 = full ? 0 : fold(a1) * deg;
        double t1 = full ? 2 * pi : fold(a2) * deg;
        if (t1 <= t0) t1 += 2 * pi;
        flatellipse({cc[0], cc[1]}, {r * ux, r * uy}, {r * vx, r * vy}, t0, t1);
    }

    // One polyline segment from p to q with the bulge b (the tangent of a
    // quarter of the included angle; positive turns counter-clockwise), in
    // the object system t.
    void bulgeseg(const Xf& t, const V3& p, const V3& q, double b)
    {
        const double dx = q[0] - p[0];
        const double dy = q[1] - p[1];
        const double c = std::hypot(dx, dy);
        if (c == 0) return;
        if (std::fabs(b) < 1e-12 || !std::isfinite(b)) {
            line(t(p), t(q));
            return;
        }
        const double theta = 4 * std::atan(b);
        const double r = c / (2 * std::fabs(std::sin(theta / 2)));
        // The centre lies on the chord's left normal at the signed distance
        // (c / 2) / tan(theta / 2) from its middle.
        const double off = (c / 2) / std::tan(theta / 2);
        const double mx = 0.5 * (p[0] + q[0]) - dy / c * off;
        const double my = 0.5 * (p[1] + q[1]) + dx / c * off;
        const double ap = std::atan2(p[1] - my, p[0] - mx) / deg;
        const double aq = std::atan2(q[1] - my, q[0] - mx) / deg;
        if (b > 0) {
            arc(t, {mx, my, p[2]}, r, ap, aq, false);
        } else {
            arc(t, {mx, my, p[2]}, r, aq, ap, false);
        }
    }

    void polyline(const Ent& e, const Xf& x)
    {
        const std::size_t n = e.pts.size() / 4;
        if (n < 2) return;
        const bool closed = (e.flags & 1) != 0;
        const bool threed = (e.flags & 8) != 0;
        auto vert = [&](std::size_t i) {
            const double* p = &e.pts[4 * i];
            return V3{p[0], p[1], threed ? p[2] : e.a[0]};
        };
        const std::size_t segs = closed ? n : n - 1;
        if (threed) {
            for (std::size_t i = 0; i < segs; ++i) {
                const V3 p = x(vert(i));
                const V3 q = x(vert((i + 1) % n));
                if (p[0] != q[0] || p[1] != q[1]) line(p, q);
            }
            return;
        }
        const Xf t = x.after(ocs(e.normal));
        for (std::size_t i = 0; i < segs; ++i) {
            bulgeseg(t, vert(i), vert((i + 1) % n), e.pts[4 * i + 3]);
        }
    }

    // A flattening bounded by the room left; passing it refuses the drawing
    // with the kind of the entity.
    template <class F>
    void flatten(const F& f)
    {
        try {
            run(f());
        } catch (const curves::TooManyLines&) {
            throw TooManyLines{kind_};
        }
    }

    void spline(const Ent& e, const Xf& x)
    {
        std::vector<curves::P2> pts;
        if (e.pts.size() >= 8) {
            std::vector<double> w;
            for (std::size_t i = 0; i + 3 < e.pts.size(); i += 4) {
                const V3 p = x({e.pts[i], e.pts[i + 1], e.pts[i + 2]});
                pts.push_back({p[0], p[1]});
                w.push_back(e.pts[i + 3]);
            }
            flatten([&] { return curves::flattennurbs(e.flags2, e.knots, pts, w, curves::maxdeviation / 2, roomforlines()); });
        } else if (e.fit.size() >= 6) {
            for (std::size_t i = 0; i + 2 < e.fit.size(); i += 3) {
                const V3 p = x({e.fit[i], e.fit[i + 1], e.fit[i + 2]});
                pts.push_back({p[0], p[1]});
            }
            flatten([&] { return curves::flattenfit(pts, (e.flags & 1) != 0, curves::maxdeviation / 2, roomforlines()); });
        }
    }

    void ellipse(const Ent& e, const Xf& x)
    {
        const V3 major{e.a[3], e.a[4], e.a[5]};
        const V3 minor = cross(unit(e.normal), major);
        const double ratio = e.a[6];
        if (!(ratio > 0) || !std::isfinite(ratio)) return;
        const V3 c = x({e.a[0], e.a[1], e.a[2]});
        const V3 u = x.dir(major);
        const V3 v = x.dir({minor[0] * ratio, minor[1] * ratio, minor[2] * ratio});
        double t0 = e.a[7];
        double t1 = e.a[8];
        if (!std::isfinite(t0) || !std::isfinite(t1)) return;
        t0 = std::fmod(t0, 2 * pi);
        t1 = std::fmod(t1, 2 * pi);
        if (t1 <= t0 + 1e-12) t1 += 2 * pi;
        flatellipse({c[0], c[1]}, {u[0], u[1]}, {v[0], v[1]}, t0, t1);
    }

    // Block placement: object system, insertion point, rotation, array
    // offset (in the rotated but unscaled frame), scale, minus the base point.
    void insert(const Ent& e, const Xf& x, int depth)
    {
        const auto it = blocks_.find(e.name);
        if (it == blocks_.end() || depth >= maxdepth || !withcurves_.count(it->first)) return;
        const Block& blk = it->second;
        const Xf outer = x.after(ocs(e.normal)).after(Xf::shift(e.a[0], e.a[1], e.a[2])).after(Xf::rotz(e.a[6] * deg));
        const Xf inner = Xf::scale(e.a[3], e.a[4], e.a[5]).after(Xf::shift(-blk.base[0], -blk.base[1], -blk.base[2]));
        // Rows, then the columns of each row.
        for (int r = 0; r < e.rows; ++r) {
            for (int c = 0; c < e.cols; ++c) {
                if (++placements_ > maxplacements) throw TooLarge{};
                const Xf at = outer.after(Xf::shift(c * e.a[7], r * e.a[8], 0)).after(inner);
                place(blk.ents, at, depth + 1);
            }
        }
    }

    // The blocks that hold a curve, themselves or through their inserts, so
    // that arrays of blocks of text alone cost nothing. Found from the blocks
    // with a curve of their own up through the blocks that insert them, without
    // recursion: a chain of blocks may be as deep as the file is long.
    void findcurves()
    {
        std::unordered_map<std::string, std::vector<std::string>> insertedby;
        std::vector<std::string> todo;
        for (const auto& [name, blk] : blocks_) {
            bool own = false;
            for (const Ent& e : blk.ents) {
                if (e.kind == Kind::insert) {
                    insertedby[e.name].push_back(name);
                } else {
                    own = true;
                }
            }
            if (own && withcurves_.insert(name).second) todo.push_back(name);
        }
        while (!todo.empty()) {
            const std::string name = todo.back();
            todo.pop_back();
            const auto up = insertedby.find(name);
            if (up == insertedby.end()) continue;
            for (const std::string& parent : up->second) {
                if (withcurves_.insert(parent).second) todo.push_back(parent);
            }
        }
    }

    Drawing& d_;
    const std::unordered_map<std::string, Block>& blocks_;
    DxfInfo& info_;
    std::unordered_set<std::string> withcurves_;
    long placements_ = 0;
    const char* kind_ = "";
};

void emptystore(Drawing& d)
{
    d.linecount = 0;
    d.arccount = 0;
}

DxfInfo fail(Drawing& d, DxfInfo info, DxfStatus status, const std::string& path, const std::string& detail = {})
{
    emptystore(d);
    info.status = status;
    info.message = dxfmessage(status, path, detail);
    return info;
}

}  // namespace

double insunitscale(int code)
{
    switch (code) {
    case 1: return 25.4;                 // inch
    case 2: return 304.8;                // foot
    case 3: return 1609344;              // mile
    case 5: return 10;                   // centimetre
    case 6: return 1000;                 // metre
    case 7: return 1e6;                  // kilometre
    case 8: return 25.4e-6;              // microinch
    case 9: return 0.0254;               // mil
    case 10: return 914.4;               // yard
    case 11: return 1e-7;                // angstrom
    case 12: return 1e-6;                // nanometre
    case 13: return 1e-3;                // micron
    case 14: return 100;                 // decimetre
    case 15: return 1e4;                 // decametre
    case 16: return 1e5;                 // hectometre
    case 17: return 1e12;                // gigametre
    case 18: return 1.495978707e14;      // astronomical unit
    case 19: return 9.4607304725808e18;  // light year
    case 20: return 3.0856775814913673e19;  // parsec
    case 21: return 1200.0 / 3937 * 1000;   // US survey foot
    case 22: return 1000.0 / 39.37;         // US survey inch
    case 23: return 3600.0 / 3937 * 1000;   // US survey yard
    case 24: return 6336000.0 / 3937 * 1000;  // US survey mile
    default: return 1;                   // unitless, millimetre, unknown
    }
}

std::string dxfmessage(DxfStatus status, const std::string& path, const std::string& detail)
{
    switch (status) {
    case DxfStatus::ok:
        return {};
    case DxfStatus::missing:
        return "DXF-Datei nicht gefunden:\n" + path;
    case DxfStatus::unreadable:
        return "DXF-Datei kann nicht gelesen werden:\n" + path;
    case DxfStatus::binary:
        return "Binäre DXF-Dateien werden nicht unterstützt. Bitte die Zeichnung als ASCII-DXF speichern:\n" + path;
    case DxfStatus::notdxf:
        return "Die Datei ist keine DXF-Datei:\n" + path;
    case DxfStatus::broken:
        return "Die DXF-Datei ist unvollständig oder beschädigt:\n" + path + (detail.empty() ? "" : "\n" + detail);
    case DxfStatus::toolarge:
        return "Die Zeichnung ist zu groß (mehr als 999999 Linien oder 149999 Bögen):\n" + path;
    case DxfStatus::empty:
        return "Die Zeichnung enthält im Modellbereich keine Linien, Bögen oder Kurven:\n" + path;
    case DxfStatus::notafile:
        return "DXF-Datei kann nicht gelesen werden: das ist keine gewöhnliche Datei:\n" + path;
    case DxfStatus::toomanylines:
        return "Die Zeichnung ist zu groß: ein Element " + detail +
               " ergäbe mehr Linien, als die Zeichnung aufnehmen kann (999999):\n" + path;
    case DxfStatus::outofrange:
        return "Die DXF-Datei enthält Koordinaten oder Radien außerhalb des Bereichs, den Trellane "
               "verarbeiten kann (Betrag über 1E+307):\n" + path;
    case DxfStatus::aborted:
        return "Die DXF-Datei ist beschädigt: das Lesen wurde abgebrochen (" + detail + "):\n" + path;
    }
    return {};
}

DxfInfo readdxf(Drawing& d, const std::string& path, const DxfProgress& progress)
{
    DxfInfo info;
    emptystore(d);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return fail(d, info, DxfStatus::missing, path);
    }
    std::string data;
    bool regular = false;
    if (!readregularfile(path, data, regular)) {
        return fail(d, info, regular ? DxfStatus::unreadable : DxfStatus::notafile, path);
    }
    return readdxfdata(d, std::move(data), path, progress);
}

DxfInfo readdxfdata(Drawing& d, std::string data, const std::string& path, const DxfProgress& progress)
{
    DxfInfo info;
    emptystore(d);
    static const char sentinel[] = "AutoCAD Binary DXF";
    if (data.compare(0, sizeof sentinel - 1, sentinel) == 0) {
        return fail(d, info, DxfStatus::binary, path);
    }
    const std::size_t from = data.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const DxfStatus shape = checkstructure(data, from);
    if (shape != DxfStatus::ok) {
        return fail(d, info, shape, path);
    }
    const PrescanResult scan = prescan(data, from);
    if (!scan.ok) {
        return fail(d, info, DxfStatus::broken, path, scan.what);
    }

    Collector col;
    {
        // dxflib frees an array before it makes the next one; should that
        // allocation fail, its destructor would free the old one again. After
        // a failure the reader is therefore left, not destroyed.
        auto dxf = std::make_unique<DL_Dxf>();
        try {
            ProgressBuf buf(data, from, progress);
            std::istream in(&buf);
            dxf->in(in, &col);
            col.finish();
        } catch (...) {
            (void)dxf.release();
            return fail(d, info, DxfStatus::broken, path);
        }
    }
    info.skipped = col.skipped;
    info.insunits = col.insunits;
    info.unitscale = insunitscale(col.insunits);

    Placer placer(d, col.blocks, info);
    try {
        placer.place(col.model, Xf::scale(info.unitscale, info.unitscale, info.unitscale), 0);
    } catch (const TooLarge&) {
        return fail(d, info, DxfStatus::toolarge, path);
    } catch (const TooManyLines& t) {
        return fail(d, info, DxfStatus::toomanylines, path, t.kind);
    } catch (const OutOfRange&) {
        return fail(d, info, DxfStatus::outofrange, path);
    } catch (const std::exception&) {
        return fail(d, info, DxfStatus::broken, path);
    }
    if (d.linecount + d.arccount == 0) {
        return fail(d, info, DxfStatus::empty, path);
    }
    return info;
}

}  // namespace trellane

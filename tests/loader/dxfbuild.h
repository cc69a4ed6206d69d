// Small DXF files written by the tests: group code / value pairs, a header
// with the version and the units, blocks and entities.
#pragma once

#include <cstdio>
#include <string>

namespace trellane::fixture {

// Builds DXF text by appending group code / value pairs to one string. Each call returns the
// object itself, so an entity is a chain that starts with code 0 and runs until the next code 0.
// The two free functions wrap such chains, one as a block definition and the other as a complete
// file, which the tests write to disk and read back.
class DxfText {
public:
    DxfText& g(int code, const std::string& value)
    {
        text_ += std::to_string(code) + "\n" + value + "\n";
        return *this;
    }
    DxfText& g(int code, double value)
    {
        char buf[64];
        // Seventeen significant digits bring a double back unchanged, so tests can compare
        // coordinates with tolerances near 1e-9.
        std::snprintf(buf, sizeof buf, "%.17g", value);
        return g(code, std::string(buf));
    }
    DxfText& g(int code, int value) { return g(code, std::to_string(value)); }
    // Point with codes 10 + k, 20 + k, 30 + k.
    DxfText& pt(int k, double x, double y, double z = 0)
    {
        return g(10 + k, x).g(20 + k, y).g(30 + k, z);
    }
    // Has no entity of its own: the codes go to the entity written last, so call it directly after
    // that entity.
    DxfText& normal(double x, double y, double z) { return g(210, x).g(220, y).g(230, z); }
    DxfText& line(double x1, double y1, double x2, double y2)
    {
        return g(0, "LINE").g(8, "0").pt(0, x1, y1).pt(1, x2, y2);
    }
    DxfText& arc(double cx, double cy, double r, double a1, double a2)
    {
        return g(0, "ARC").g(8, "0").pt(0, cx, cy).g(40, r).g(50, a1).g(51, a2);
    }
    DxfText& circle(double cx, double cy, double r)
    {
        return g(0, "CIRCLE").g(8, "0").pt(0, cx, cy).g(40, r);
    }
    DxfText& insert(const std::string& block, double x, double y, double sx = 1, double sy = 1,
                    double angle = 0)
    {
        return g(0, "INSERT").g(8, "0").g(2, block).pt(0, x, y).g(41, sx).g(42, sy).g(50, angle);
    }
    DxfText& add(const DxfText& more)
    {
        text_ += more.text_;
        return *this;
    }
    const std::string& str() const { return text_; }

private:
    std::string text_;
};

// A whole file: header (version, optional $INSUNITS), blocks, entities, EOF.
inline std::string dxffile(const DxfText& entities, const std::string& version = "AC1009",
                           const DxfText& blocks = {}, int insunits = -1)
{
    DxfText f;
    f.g(0, "SECTION").g(2, "HEADER").g(9, "$ACADVER").g(1, version);
    // A negative value leaves the variable out while 0 is written, so "no units given" and
    // "unitless" are separate inputs.
    if (insunits >= 0) f.g(9, "$INSUNITS").g(70, insunits);
    f.g(0, "ENDSEC");
    f.g(0, "SECTION").g(2, "BLOCKS").add(blocks).g(0, "ENDSEC");
    f.g(0, "SECTION").g(2, "ENTITIES").add(entities).g(0, "ENDSEC");
    f.g(0, "EOF");
    return f.str();
}

// One block definition with its base point.
inline DxfText dxfblock(const std::string& name, const DxfText& content, double bx = 0, double by = 0)
{
    DxfText b;
    // The content must stand between BLOCK and ENDBLK to belong to this block. Several blocks are
    // joined with add.
    b.g(0, "BLOCK").g(8, "0").g(2, name).g(70, 0).pt(0, bx, by).g(3, name).add(content).g(0, "ENDBLK").g(8, "0");
    return b;
}

}  // namespace trellane::fixture

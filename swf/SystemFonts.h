#pragma once
// Outlines, advances and metrics of installed fonts at em 1024 (FreeType), faces found
// by name through fontconfig.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Round half to even of a 16.16 fixed value.
int FixedToInt(int32_t fixed);

// The installed family that a stored face name (as the settings keep it) stands for.
std::string MapFaceName(const std::string& faceName);

// A font as the movie asks for it: face name and style, em height 1024.
struct TFontDescription {
    std::string FaceName;
    int Height = -1024;
    int Weight = 400;
    bool Italic = false;
    int Quality = 4;  // 3 without, 4 with antialiasing
    uint8_t CharSet = 0;
    std::string FilePath;  // the installed face it resolved to
    int FaceIndex = 0;
};

TFontDescription MakeFontDescription(const std::string& name, bool bold, bool italic, bool smallText, uint8_t charSet);

struct TFontMetrics {
    int Ascent = 0, Descent = 0, Leading = 0;
};

// One outline step in font units, y up.
struct TOutlineStep {
    enum TKind : uint8_t { Move, Line, Curve, Close } Kind;
    int X = 0, Y = 0;    // end point
    int CX = 0, CY = 0;  // control point of a curve
};

struct TGlyphOutline {
    std::vector<TOutlineStep> Steps;
    int Advance = 0;
};

// Splits a cubic Bezier (font units, y up) into quadratic pieces within tolerance.
void CubicToQuadratics(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
                       std::vector<TOutlineStep>& out, double tolerance = 0.5);

class TSystemFont {
public:
    explicit TSystemFont(const TFontDescription& description);
    ~TSystemFont();
    TSystemFont(const TSystemFont&) = delete;
    TSystemFont& operator=(const TSystemFont&) = delete;

    bool IsOpen() const;
    std::string FamilyName() const;
    TFontMetrics ReadFontMetrics() const;
    // The outline and advance of one character; an empty outline for a space or a missing glyph.
    TGlyphOutline LoadGlyph(uint32_t codePoint) const;
    int Advance(uint32_t codePoint) const;
    // Width (sum of advances) and height (ascent + descent) in font units.
    void TextExtent(const std::u32string& text, int& width, int& height) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string Utf8ToCodePoints(const std::string& text);
std::string CodePointsToUtf8(const std::u32string& text);

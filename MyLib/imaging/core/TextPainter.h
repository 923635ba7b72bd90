#pragma once
// Antialiased single-line text on core bitmaps: faces found by name through fontconfig,
// glyphs rendered by FreeType.
#include <cstdint>
#include <memory>
#include <string>

#include "base/core/Geometry.h"
#include "imaging/core/DibBitmap.h"

// The installed file (and face index) fontconfig gives for a family, weight, slant and language.
// The first match loads fontconfig's configuration and font list; PrepareInstalledFaces loads them
// beforehand (on a thread of its own, say, while nothing else asks fontconfig).
void PrepareInstalledFaces();
bool MatchInstalledFace(const std::string& family, int weight, bool italic, const char* lang, std::string& path,
                        int& index);

enum class THorzTextAlign { Left, Center, Right };

class TTextPainter {
public:
    // faceName as the settings store it; pixelHeight is the character (em) height in pixels,
    // the height a negative font height asks for.
    TTextPainter(const std::string& faceName, int pixelHeight, bool bold = false);
    ~TTextPainter();
    TTextPainter(const TTextPainter&) = delete;
    TTextPainter& operator=(const TTextPainter&) = delete;

    bool IsOpen() const;
    // The installed file the face resolved to.
    const std::string& FontFile() const;
    int Ascent() const;
    int Descent() const;
    // Ascent plus descent: the height of one line box.
    int LineHeight() const;
    // Sum of the advances of the UTF-8 text.
    int TextWidth(const std::string& text) const;

    // Draws the text with the top-left of its line box at (x, y), clipped to clip; colour 0x00BBGGRR.
    void DrawAt(TDibBitmap& bitmap, int x, int y, const std::string& text, uint32_t color, const TRect& clip) const;
    // One line aligned horizontally and centred vertically in r, clipped to r; the line box drawn.
    TRect DrawInRect(TDibBitmap& bitmap, const TRect& r, const std::string& text, uint32_t color,
                     THorzTextAlign align) const;
    // The same over a shadow drawn in shadowColor one pixel to the lower right.
    TRect DrawShadowInRect(TDibBitmap& bitmap, const TRect& r, const std::string& text, uint32_t color,
                           uint32_t shadowColor, THorzTextAlign align) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

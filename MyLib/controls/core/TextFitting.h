#pragma once
// Line fitting for labels that lay out their text line by line: how much of a text fits into a
// width, with the characters' advances, in a font measured at a height of 4096 units.
#include <cstdint>
#include <string>
#include <vector>

class ITextMetrics {
public:
    virtual ~ITextMetrics() = default;
    // Advance of the character less its overhang, at a font height of 4096.
    virtual int Advance(char32_t c) const = 0;
    // Kerning of the pair at the same height (only pairs of characters 33..127 are asked for).
    virtual int Kerning(char32_t first, char32_t second) const { return 0; }
};

struct TFittedLine {
    std::u32string Line;        // the characters of the line (trailing spaces dropped)
    std::u32string Rest;        // the text after the consumed part
    std::vector<int> Advances;  // pixels at the resolution, one per character of Line
    int Offset = 0;             // with flags 4 or 8
};

// Flags: 16 kerning, 1 spread the spare width over the break opportunities of a cut line,
// 2 spread it over all characters, 4 offset by the spare width, 8 by half of it.
// width and height in twips (1440 per inch).
TFittedLine FitTextLine(const std::u32string& text, const ITextMetrics& metrics, int dpi, uint8_t flags, double width,
                        double height);

// The lines a label of rectWidth x rectHeight pixels shows for the text, each line lineHeight
// pixels high, the shadow offsets taken off the room. Width and height are both measured at
// 1440 / dpi twips to the pixel.
std::vector<std::u32string> FitTextLines(const std::u32string& text, const ITextMetrics& metrics, int dpi,
                                         int rectWidth, int rectHeight, int lineHeight, int shadowX, int shadowY);

std::u32string Utf8ToUtf32(const std::string& text);
std::string Utf32ToUtf8(const std::u32string& text);

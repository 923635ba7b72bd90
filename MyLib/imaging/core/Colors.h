#pragma once
// Colours as the class library keeps them (red in the low byte, then green, then blue), the
// six-digit colour text and the font text of the settings files.
#include <cstdint>
#include <string>

#include "base/core/Errors.h"

using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clNone = 0x1FFFFFFF;

inline constexpr uint8_t GetRValue(TColor c) { return static_cast<uint8_t>(c & 0xFF); }
inline constexpr uint8_t GetGValue(TColor c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
inline constexpr uint8_t GetBValue(TColor c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }
// Each channel taken modulo 256.
inline constexpr TColor RGBToColor(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

void ColorToRGBBytes(TColor c, uint8_t& r, uint8_t& g, uint8_t& b);
// Pixel memory order: blue, green, red.
void ColorToPixel24(TColor c, uint8_t out[3]);
// The 32-bit value as stored: red, green, blue, high byte.
void StoreColorValue(TColor c, uint8_t out[4]);
TColor ClampRGBToColor(double r, double g, double b);
TColor InvertColor(TColor c);
// 0 equal; 1 every channel of b at least a's; 99 mixed; -1 every channel of b at most a's.
int CompareColorChannels(TColor a, TColor b);
TColor EnsureDistinctColor(TColor reference, TColor candidate);
// Six upper-case hexadecimal digits, red first, from the low three bytes.
std::string ColorToHex(TColor c);
// Red, green, blue from digit pairs 1-2, 3-4, 5-6 of a text longer than 5 characters; else black.
TColor HexToColor(const std::string& text);

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;  // set of TFontStyle bits

// A font as the core tier describes it (the widget layer maps it onto a real font).
struct TFontSpec {
    std::string Name;
    int Size = 0;
    TFontStyles Style = 0;
    TColor Color = clBlack;
};

extern const char* const DefaultFontFace;  // "ＭＳ Ｐゴシック"

int FontStyleToCode(TFontStyles style);
TFontStyles CodeToFontStyle(int code);
std::string FormatFontText(const std::string& face, int size, int styleCode, TColor color);
// Starts from the defaults (20, 0, white, the default face); raises EConvertError for a size or
// style piece that is not an integer.
void ParseFontText(const std::string& text, std::string& face, int& size, TColor& color, int& styleCode);
std::string FontToText(const TFontSpec& font);
void TextToFont(const std::string& text, TFontSpec& font);
std::string FontTextToCaption(const std::string& text);

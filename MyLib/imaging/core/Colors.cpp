/*
 * Converts colours between the packed integer, pixel bytes and hex text, compares and adjusts
 * them, and turns font descriptions into one line of text and back. The font text is size, style
 * code, colour and face separated by bars; ParseFontText does the splitting for both TextToFont
 * and FontTextToCaption.
 */
#include "imaging/core/Colors.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/core/IntParse.h"
#include "base/core/Numbers.h"

const char* const DefaultFontFace =
    "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";

void ColorToRGBBytes(TColor c, uint8_t& r, uint8_t& g, uint8_t& b) {
    r = GetRValue(c);
    g = GetGValue(c);
    b = GetBValue(c);
}

void ColorToPixel24(TColor c, uint8_t out[3]) {
    out[0] = GetBValue(c);
    out[1] = GetGValue(c);
    out[2] = GetRValue(c);
}

void StoreColorValue(TColor c, uint8_t out[4]) {
    // Shifting an unsigned value gives the same byte order on any host.
    uint32_t v = static_cast<uint32_t>(c);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

TColor ClampRGBToColor(double r, double g, double b) {
    auto ch = [](double v) {
        // The cap comes before the mask: 300 gives 255, whereas the mask alone would give 44.
        int64_t x = Round(v);
        return static_cast<int>((x > 255 ? 255 : x) & 0xFF);
    };
    return RGBToColor(ch(r), ch(g), ch(b));
}

TColor InvertColor(TColor c) { return RGBToColor(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)); }

int CompareColorChannels(TColor a, TColor b) {
    int da[3] = {GetRValue(a), GetGValue(a), GetBValue(a)}, db[3] = {GetRValue(b), GetGValue(b), GetBValue(b)};
    bool eq = true, ge = true, gt = false;
    for (int i = 0; i < 3; ++i) {
        eq &= da[i] == db[i];
        ge &= db[i] >= da[i];
        gt |= db[i] > da[i];
    }
    // Equality is tested first because equal channels also satisfy ge. With a = (10, 20, 30), b =
    // (10, 25, 30) gives 1 and b = (12, 15, 30) gives 99.
    if (eq) return 0;
    if (ge) return 1;
    return gt ? 99 : -1;
}

TColor EnsureDistinctColor(TColor reference, TColor candidate) {
    // All three channels must lie within 5 to count as close: (12, 8, 15) against a reference of
    // (10, 10, 10) is replaced by (245, 245, 245), while one channel 6 away keeps the candidate.
    bool close = std::abs(GetRValue(reference) - GetRValue(candidate)) <= 5 &&
        std::abs(GetGValue(reference) - GetGValue(candidate)) <= 5 &&
        std::abs(GetBValue(reference) - GetBValue(candidate)) <= 5;
    if (!close) return candidate;
    return reference == clWhite ? clSilver : InvertColor(reference);
}

std::string ColorToHex(TColor c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%.2X%.2X%.2X", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}

TColor HexToColor(const std::string& text) {
    // Six characters are needed to fill the three pairs; anything after the sixth is ignored.
    if (text.size() <= 5) return clBlack;
    return RGBToColor(HexToInt(text.substr(0, 2)), HexToInt(text.substr(2, 2)), HexToInt(text.substr(4, 2)));
}

int FontStyleToCode(TFontStyles s) {
    bool b = s.Contains(fsBold), i = s.Contains(fsItalic);
    return b && i ? 3 : b ? 1 : i ? 2 : 0;
}

TFontStyles CodeToFontStyle(int code) {
    switch (code) {
    case 1:
        return {fsBold};
    case 2:
        return {fsItalic};
    case 3:
        return {fsBold, fsItalic};
    default:
        return {};
    }
}

std::string FormatFontText(const std::string& face, int size, int styleCode, TColor color) {
    return std::to_string(size) + "|" + std::to_string(styleCode) + "|" + ColorToHex(color) + "|" + face;
}

void ParseFontText(const std::string& text, std::string& face, int& size, TColor& color, int& styleCode) {
    // The defaults go in first, so empty text or missing trailing pieces still leave every output
    // set.
    face = DefaultFontFace;
    size = 20;
    color = clWhite;
    styleCode = 0;
    if (text.empty()) return;
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t bar = text.find('|', start);
        pieces.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    // "20|1|FF0000|Arial" gives size 20, code 1, red and Arial. A fifth piece is ignored, so a
    // face name cannot hold a bar.
    if (pieces.size() > 0) size = StrToInt(pieces[0]);
    if (pieces.size() > 1) styleCode = StrToInt(pieces[1]);
    if (pieces.size() > 2) color = HexToColor(pieces[2]);
    if (pieces.size() > 3) face = pieces[3];
}

// Underline and strikeout have no style code, so they do not survive a round trip through
// TextToFont.
std::string FontToText(const TFontSpec& font) {
    return FormatFontText(font.Name, font.Size, FontStyleToCode(font.Style), font.Color);
}

void TextToFont(const std::string& text, TFontSpec& font) {
    std::string face;
    int size, code;
    TColor color;
    // Parsing into locals leaves font untouched when a number piece raises.
    ParseFontText(text, face, size, color, code);
    font.Name = face;
    font.Size = size;
    font.Style = CodeToFontStyle(code);
    font.Color = color;
}

std::string FontTextToCaption(const std::string& text) {
    std::string face;
    int size, code;
    TColor color;
    ParseFontText(text, face, size, color, code);
    std::string s = face + " Size=" + std::to_string(size) + " Color=#" + ColorToHex(color) + " ";
    // Code 0 adds nothing, so the caption then ends in the space after the colour.
    if (code == 1) s += "Bold";
    else if (code == 2) s += "Italic";
    else if (code == 3) s += "Bold,Italic";
    return s;
}

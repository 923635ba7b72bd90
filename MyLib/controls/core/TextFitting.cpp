/*
 * Breaks text into lines that fit a width and works out each character's advance in pixels.
 * FitTextLine expects width and height in twips, 1440 to the inch, and measures in units of 1/4096
 * of the height; it takes what fits and returns the remainder in Rest. FitTextLines converts from
 * pixels and feeds Rest back in until the text or the rectangle's height runs out. The UTF-8
 * functions convert to and from the strings of whole code points used here.
 */
#include "controls/core/TextFitting.h"

#include <cmath>

#include "base/core/Numbers.h"

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\u3000'; }

}  // namespace

// Flag 1 widens the gaps at the breaks of a cut line, 2 spreads all characters, 4 aligns right, 8
// centres and wins over 4, and 16 adds kerning.
TFittedLine FitTextLine(const std::u32string& text, const ITextMetrics& metrics, int dpi, uint8_t flags, double width,
                        double height) {
    TFittedLine out;
    const double absHeight = std::fabs(height);
    if (text.empty() || absHeight <= 0) {
        out.Rest = text;
        return out;
    }
    // A width of 2880 at height 240 gives 49152 units, which is 12 line heights.
    const double e = width * 4096.0 / absHeight;
    std::vector<double> adv;
    double total = 0;
    size_t consumed = text.size(), lineLength = text.size();
    int lastBreak = 0;  // counted from 1
    bool cut = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        double a = metrics.Advance(c);
        double kern = 0;
        if ((flags & 16) && i > 0 && text[i - 1] >= 33 && text[i - 1] <= 127 && c >= 33 && c <= 127)
            kern = metrics.Kerning(text[i - 1], c);
        // A space never causes the cut; it may run past the edge. The kerning is added only after
        // this test, so a character left out does not alter the one before it.
        if (total + a + kern > e && !IsSpace(c)) {
            cut = true;
            if (lastBreak > 0) {
                consumed = static_cast<size_t>(lastBreak);
                lineLength = consumed;
                while (lineLength > 0 && IsSpace(text[lineLength - 1])) --lineLength;
            } else {
                consumed = lineLength = i;
            }
            break;
        }
        if (i > 0) adv[i - 1] += kern, total += kern;
        // Counts the characters up to and including the break: in "ab cd" the space at i = 2 gives
        // 3, so a cut at the d yields the line "ab" and the rest "cd".
        if (i > 0 && (IsSpace(c) || c >= 256) && !IsSpace(text[i - 1])) lastBreak = static_cast<int>(i) + 1;
        adv.push_back(a);
        total += a;
    }
    if (consumed == 0) {
        // One character is taken anyway.
        consumed = lineLength = 1;
        // Taking one character is what keeps FitTextLines from repeating the same text forever
        // when nothing fits.
        adv.assign(1, 0.0);
    }
    adv.resize(lineLength);
    double used = 0;
    for (double a : adv) used += a;
    const double spare = e - used;
    if ((flags & 1) && cut) {
        std::vector<size_t> before;
        for (size_t i = 1; i < lineLength; ++i)
            if ((IsSpace(text[i]) || text[i] >= 256) && !IsSpace(text[i - 1])) before.push_back(i - 1);
        if (!before.empty())
            for (size_t i : before) adv[i] += spare / before.size();
    } else if ((flags & 2) && lineLength > 1) {
        for (size_t i = 0; i + 1 < lineLength; ++i) adv[i] += spare / (lineLength - 1);
    }
    double sum = 0;
    int64_t given = 0;
    for (double a : adv) {
        sum += a;
        // The running sum is rounded, not each advance, so errors do not pile up: three advances
        // of 10.4 pixels come out as 10, 11 and 10.
        const int64_t upTo = Round(absHeight * sum / 4096.0 * dpi / 1440.0);
        out.Advances.push_back(static_cast<int>(upTo - given));
        given = upTo;
    }
    if (flags & (4 | 8)) {
        double left = e;
        for (double a : adv) left -= a;
        int offset = static_cast<int>(Round(absHeight * left / 4096.0 * dpi / 1440.0));
        out.Offset = (flags & 8) ? offset / 2 : offset;
    }
    out.Line = text.substr(0, lineLength);
    out.Rest = text.substr(consumed);
    return out;
}

std::vector<std::u32string> FitTextLines(const std::u32string& text, const ITextMetrics& metrics, int dpi,
                                         int rectWidth, int rectHeight, int lineHeight, int shadowX, int shadowY) {
    std::vector<std::u32string> lines;
    if (dpi <= 0 || lineHeight <= 0) return lines;
    const double twipsPerPixel = 1440.0 / dpi;
    const double width = twipsPerPixel * (rectWidth - shadowX);
    const double height = twipsPerPixel * lineHeight;
    const int usable = rectHeight - shadowY;
    std::u32string rest = text;
    // The comparison is strict: 60 usable pixels at a line height of 20 give two lines, not three.
    // Text left over is dropped.
    for (int i = 0; !rest.empty() && lineHeight + lineHeight * i < usable; ++i) {
        TFittedLine line = FitTextLine(rest, metrics, dpi, 0, width, height);
        lines.push_back(line.Line);
        rest = line.Rest;
    }
    return lines;
}

std::u32string Utf8ToUtf32(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the length; a byte that fits no pattern becomes one
        // character of its own value. A sequence cut off by the end of the string is built from
        // the bytes present.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        char32_t v = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < n && i + k < s.size(); ++k) v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(v);
        i += static_cast<size_t>(n);
    }
    return out;
}

// The value picks the shortest form: U+3000 takes three bytes, E3 80 80.
std::string Utf32ToUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0x800) out += static_cast<char>(0xC0 | (c >> 6)), out += static_cast<char>(0x80 | (c & 0x3F));
        else if (c < 0x10000)
            out += static_cast<char>(0xE0 | (c >> 12)), out += static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                out += static_cast<char>(0x80 | (c & 0x3F));
        else
            out += static_cast<char>(0xF0 | (c >> 18)), out += static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F)), out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

/*
 * Chooses a title colour that stands out from the stage. ContrastRatio compares the luminances of
 * two colours, and ReadableTitleFont tries the standard colour, the theme's and finally black or
 * white, changing nothing but the colour of the standard font.
 */
#include "app/core/ReadableTitle.h"

#include <algorithm>
#include <cmath>

namespace {

double Channel(uint8_t v) {
    const double c = v / 255.0;
    // Undoes the sRGB curve, which is a straight line near black and a power above it; 0 stays 0
    // and 255 becomes 1.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(TColor c) {
    return 0.2126 * Channel(GetRValue(c)) + 0.7152 * Channel(GetGValue(c)) + 0.0722 * Channel(GetBValue(c));
}

}  // namespace

double ContrastRatio(TColor a, TColor b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The added 0.05 keeps the divisor above zero when the darker colour is black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string ReadableTitleFont(const std::string& standard, const std::string& theme, TColor stage) {
    TFontSpec font;
    TextToFont(standard, font);
    if (ContrastRatio(font.Color, stage) >= kReadableContrast) return standard;
    if (!theme.empty()) {
        TFontSpec wanted;
        TextToFont(theme, wanted);
        if (ContrastRatio(wanted.Color, stage) >= kReadableContrast) {
            font.Color = wanted.Color;
            return FontToText(font);
        }
    }
    // The ratios of black and white to one stage multiply to 21, so the better one is at least its
    // square root, about 4.6, and passes the limit of 3. A tie goes to black.
    font.Color = ContrastRatio(clBlack, stage) >= ContrastRatio(clWhite, stage) ? clBlack : clWhite;
    return FontToText(font);
}

/*
 * Converts colours between RGB and an integer HSB, and maps them to positions in a two-dimensional
 * field and a vertical bar. The mode names one component: the bar runs through it while the field
 * spans the other two. FieldColor and FieldPoint go opposite ways between pixels and colours, as
 * BarPressValue and BarMarkerRow do for the bar. The functions keep no state, and their integer
 * divisions truncate, so a round trip can come back slightly lower. Field and bar sizes must be
 * positive, since they serve as divisors.
 */
#include "controls/core/ColorPickerModel.h"

#include <algorithm>
#include <cctype>

#include "base/core/Format.h"
#include "base/core/IntParse.h"
#include "base/core/TextUtils.h"

namespace {
int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

// Walks the colour circle in six stretches of 128 steps; in each, one channel stays at 255, one at
// 0 and one moves by 2 a step, so h = 64 gives (255, 128, 0). Hues outside the range wrap: -1
// counts as 767.
void PureHue(int h, int& r, int& g, int& b) {
    h %= HueSteps;
    if (h < 0) h += HueSteps;
    if (h < 128) r = 255, g = 2 * h, b = 0;
    else if (h < 256) r = 510 - 2 * h, g = 255, b = 0;
    else if (h < 384) r = 0, g = 255, b = 2 * h - 512;
    else if (h < 512) r = 0, g = 1022 - 2 * h, b = 255;
    else if (h < 640) r = 2 * h - 1024, g = 0, b = 255;
    else r = 255, g = 0, b = 1534 - 2 * h;
}

// Blends the pure channel c towards white as saturation falls, then scales by brightness, with a
// single division by 255 * 255 and about half of that added for rounding. For v = 255, s = 128, c
// = 0 it is (255 * 32385 + 32640) / 65025 = 127.
int Shade(int v, int s, int c) { return (v * (65025 - 255 * s + s * c) + 32640) / 65025; }
}  // namespace

TColor HsbToRgb(const THsb& hsb) {
    int r, g, b;
    PureHue(hsb.H, r, g, b);
    return RGBToColor(Shade(hsb.B, hsb.S, r), Shade(hsb.B, hsb.S, g), Shade(hsb.B, hsb.S, b));
}

THsb RgbToHsb(TColor color) {
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
    THsb out;
    // A maximum of 0 could not serve as the divisor below; black therefore yields H 0, S 255, B 1.
    const int v = hi == 0 ? 1 : hi;
    out.B = v;
    out.S = 255 - (255 * lo) / v;
    // Stretching the largest channel to 255 and then taking away the smallest leaves at most two
    // nonzero channels, whose ratio places the hue between two primaries. For (255, 128, 0), G is
    // below R, so H = 128 * 128 / 255 = 64.
    const int rs = r * 255 / v, gs = g * 255 / v, bs = b * 255 / v;
    const int o = std::min({rs, gs, bs});
    const int R = rs - o, G = gs - o, B = bs - o;
    if (R > 0 && G > 0) out.H = G < R ? G * 128 / R : 256 - R * 128 / G;
    else if (G > 0 && B > 0) out.H = B < G ? B * 128 / G + 256 : 512 - G * 128 / B;
    else if (B > 0 && R > 0) out.H = R < B ? R * 128 / B + 512 : 768 - B * 128 / R;
    else if (R > 0) out.H = 0;
    else if (G > 0) out.H = 256;
    else if (B > 0) out.H = 512;
    else out.H = 0;
    return out;
}

// Dividing by 767, the highest hue, makes both ends meet: 767 shows as 360 and 360 reads back as
// 767. In between truncation can lose a step: hue 128 shows as 60, which reads back as 127.
int HueToDegrees(int hue) { return hue * 360 / 767; }
int PercentOf(int value) { return value * 100 / 255; }
int DegreesToHue(int degrees) { return Clamp(degrees, 0, 360) * 767 / 360; }
int PercentToValue(int percent) { return Clamp(percent, 0, 100) * 255 / 100; }
int ClampChannel(int value) { return Clamp(value, 0, 255); }

std::string ChannelText(int value, TColStrKind kind) {
    switch (kind) {
    case csHex:
        return DFormat("%.2x", value);
    case csSharpHex:
        return DFormat("#%.2x", value);
    default:
        return DFormat("%d", value);
    }
}

std::optional<int> ReadBoxNumber(const std::string& text, TColStrKind kind) {
    std::string t = text;
    // In the hex kinds both "#ff" and "ff" become "$ff" before parsing; a text that starts
    // otherwise, with a minus sign for instance, is parsed as typed.
    if (kind != csDecimal && !t.empty()) {
        if (t[0] == '#') t[0] = '$';
        else if (std::isxdigit(static_cast<unsigned char>(t[0]))) t.insert(t.begin(), '$');
    }
    int value = 0;
    if (!TryStrToInt(t, value)) return std::nullopt;
    return value;
}

THsb HsbFromBoxes(int degrees, int saturationPercent, int brightnessPercent) {
    return {DegreesToHue(degrees), PercentToValue(saturationPercent), PercentToValue(brightnessPercent)};
}

TColor ColorFromBoxes(int red, int green, int blue) {
    return RGBToColor(ClampChannel(red), ClampChannel(green), ClampChannel(blue));
}

THsb FieldHsb(TColorSwitch mode, int x, int y, int width, int height, const THsb& fixed) {
    // Rows count downwards while the component grows upwards, so the bottom row gives 0.
    const int yb = height - 1 - y;
    THsb v = fixed;
    switch (mode) {
    case csHue:
        v.S = x * 256 / width, v.B = yb * 256 / height;
        break;
    case csSaturation:
        v.H = x * HueSteps / width, v.B = yb * 256 / height;
        break;
    case csBrightness:
        v.H = x * HueSteps / width, v.S = yb * 256 / height;
        break;
    default:
        // The channel modes have no HSB mapping, so fixed comes back unchanged.
        break;
    }
    return v;
}

TColor FieldColor(TColorSwitch mode, int x, int y, int width, int height, TColor fixed) {
    const int yb = height - 1 - y;
    const int a = x * 256 / width, b = yb * 256 / height;
    int r = GetRValue(fixed), g = GetGValue(fixed), bl = GetBValue(fixed);
    switch (mode) {
    case csBlue:
        g = a, r = b;
        break;
    case csGreen:
        r = a, bl = b;
        break;
    case csRed:
        bl = a, g = b;
        break;
    default:
        return HsbToRgb(FieldHsb(mode, x, y, width, height, RgbToHsb(fixed)));
    }
    return RGBToColor(r, g, bl);
}

void FieldPoint(TColorSwitch mode, TColor color, int width, int height, int& x, int& y) {
    const THsb v = RgbToHsb(color);
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    int across = 0, up = 0;  // both 0..255, or a hue 0..767 across
    bool hueAcross = false;
    switch (mode) {
    case csHue:
        across = v.S, up = v.B;
        break;
    case csSaturation:
        across = v.H, up = v.B, hueAcross = true;
        break;
    case csBrightness:
        across = v.H, up = v.S, hueAcross = true;
        break;
    case csBlue:
        across = g, up = r;
        break;
    case csGreen:
        across = r, up = b;
        break;
    case csRed:
        across = b, up = g;
        break;
    }
    x = hueAcross ? across * width / HueSteps : across * width / 256;
    // Undoes the flip of FieldHsb: in a field 256 high, up = 255 gives row 0 and up = 0 gives row
    // 255.
    y = height - 1 - up * height / 256;
}

int ModeComponent(TColorSwitch mode, TColor color) {
    const THsb v = RgbToHsb(color);
    switch (mode) {
    case csHue:
        return v.H;
    case csSaturation:
        return v.S;
    case csBrightness:
        return v.B;
    case csBlue:
        return GetBValue(color);
    case csGreen:
        return GetGValue(color);
    default:
        return GetRValue(color);
    }
}

int BarRowValue(TColorSwitch mode, int row, int height) {
    return (height - 1 - row) * (mode == csHue ? 767 : 255) / height;
}

int BarPressValue(TColorSwitch mode, int row, int height) {
    // A row beyond either end counts as the end row, which keeps the result from going negative or
    // reaching the step count.
    row = Clamp(row, 0, height - 1);
    // The factor is the number of steps, not the highest value as in BarRowValue: at height 256,
    // row 0 gives 255 here but 254 there.
    return (height - 1 - row) * (mode == csHue ? HueSteps : 256) / height;
}

TColor BarRowColor(TColorSwitch mode, int row, int height, TColor current) {
    const int value = BarRowValue(mode, row, height);
    const THsb v = RgbToHsb(current);
    switch (mode) {
    case csHue:
        // The hue bar ignores the current saturation and brightness, so its colours stay the same
        // for every current colour.
        return HsbToRgb({value, 255, 255});
    case csSaturation:
        return HsbToRgb({v.H, value, v.B});
    case csBrightness:
        return HsbToRgb({v.H, v.S, value});
    case csBlue:
        // Red sits in the low byte, green in the next and blue in the third; the mask clears one
        // channel before the row's value goes in.
        return (current & 0x00FFFF) | value << 16;
    case csGreen:
        return (current & 0xFF00FF) | value << 8;
    default:
        return (current & 0xFFFF00) | value;
    }
}

int BarMarkerRow(TColorSwitch mode, int height, TColor current) {
    const int value = ModeComponent(mode, current);
    // Row values fall to 0 at the last row, so for a positive height the loop finds a row whatever
    // the component is.
    for (int row = 0; row < height; ++row)
        if (BarRowValue(mode, row, height) <= value) return row;
    return height - 1;
}

// White sums to 765, so the limit is about half: grey (128, 128, 128) sums to 384 and gets a black
// marker.
bool MarkerIsBlack(TColor under) { return GetRValue(under) + GetGValue(under) + GetBValue(under) > 383; }

TCustomColors DefaultCustomColors() {
    return {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0xFFFFFF, 0x000080, 0x008000, 0x800000,
            0x008080, 0x808000, 0x800080, 0x808080, 0xC0C0C0, 0x000000, 0,        0,        0,        0,
            0,        0,        0,        0,        0,        0,        0,        0};
}

int CellAt(int x, int y) {
    if (x < 0 || y < 0) return -1;
    // The cap keeps the last cell's extra edge pixel: x = 112 gives column 7, becomes 6, and
    // passes the test below because 112 < 6 * 16 + 17.
    const int j = std::min(x / 16, CellColumns - 1);
    const int i = std::min(y / 16, CellCount / CellColumns - 1);
    if (x >= j * 16 + 17 || y >= i * 16 + 17) return -1;
    return i * CellColumns + j;
}

int SelectCellFor(TCustomColors& cells, TColor color) {
    // The order matters for repeated colours: in the default set black selects cell 27, not cell
    // 15.
    for (int i = CellCount - 1; i >= 0; --i)
        if (cells[static_cast<size_t>(i)] == color) return i;
    cells[CellCount - 1] = color;
    return CellCount - 1;
}

std::string ColorStateText(TColorSwitch mode, TColor color) {
    std::string hex = ColorToHex(color);
    for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::to_string(static_cast<int>(mode)) + kListSeparator + hex;
}

bool ReadColorStateText(const std::string& text, TColorSwitch& mode, TColor& color) {
    const auto pieces = SplitToList(text, std::string(1, kListSeparator));
    // Neither output has been written at this point, so the caller's mode and colour survive a
    // failure.
    if (pieces.size() < 2) return false;
    int m = 0;
    // 0 and 5 are the first and last modes; the bounds keep the cast below inside the enum, and
    // the colour is still read after a bad mode.
    if (!TryStrToInt(pieces[0], m) || m < 0 || m > 5) m = 0;
    mode = static_cast<TColorSwitch>(m);
    color = HexToColor(pieces[1]);
    return true;
}

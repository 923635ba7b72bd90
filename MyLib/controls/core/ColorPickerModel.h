#pragma once
// The colour model of the colour picker: its own integer HSB (hue 0..767, 128
// steps for every 60 degrees), the numbers its boxes show and read, the mapping
// of the field and the bar in each mode, the custom-colour cells and the state
// text a swatch keeps.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "imaging/core/Colors.h"

enum TColorSwitch { csHue, csSaturation, csBrightness, csBlue, csGreen, csRed };
enum TColStrKind { csDecimal, csHex, csSharpHex };

struct THsb {
    int H = 0, S = 0, B = 0;
    bool operator==(const THsb&) const = default;
};

constexpr int HueSteps = 768;

TColor HsbToRgb(const THsb& hsb);
THsb RgbToHsb(TColor color);
// Packed as hue << 16 | saturation << 8 | brightness.
inline int32_t PackHsb(const THsb& v) { return v.H << 16 | v.S << 8 | v.B; }

// Numbers as the boxes show them (degrees, percent) and as they are typed back,
// each box clamped to its range (0..360 degrees, 0..100 percent, 0..255 a
// channel).
int HueToDegrees(int hue);
int PercentOf(int value);
int DegreesToHue(int degrees);
int PercentToValue(int percent);
int ClampChannel(int value);

// A channel's text in a box of the given kind, and the number a box's text
// reads as.
std::string ChannelText(int value, TColStrKind kind);
std::optional<int> ReadBoxNumber(const std::string& text, TColStrKind kind);
// Hue, saturation and brightness typed in degrees and percent, each clamped.
THsb HsbFromBoxes(int degrees, int saturationPercent, int brightnessPercent);
// Red, green and blue typed, each clamped.
TColor ColorFromBoxes(int red, int green, int blue);

// The colour of the field at (x, y) in a field of the given size for a mode;
// `fixed` is the current colour, whose mode component stays.
TColor FieldColor(TColorSwitch mode, int x, int y, int width, int height, TColor fixed);
THsb FieldHsb(TColorSwitch mode, int x, int y, int width, int height, const THsb& fixed);
// The point of the field that shows a colour in a mode (the inverse of the
// mapping above).
void FieldPoint(TColorSwitch mode, TColor color, int width, int height, int& x, int& y);
// Row value of the bar (the mode's component, top is its maximum) and the value
// a press on a row sets.
int BarRowValue(TColorSwitch mode, int row, int height);
int BarPressValue(TColorSwitch mode, int row, int height);
// The colour a bar row shows for the current colour.
TColor BarRowColor(TColorSwitch mode, int row, int height, TColor current);
// The marker row: the first from the top whose value is not above the current
// component.
int BarMarkerRow(TColorSwitch mode, int height, TColor current);
// The mode component of a colour (hue, saturation, brightness, or a channel).
int ModeComponent(TColorSwitch mode, TColor color);
// White or black marker, whichever shows on the colour.
bool MarkerIsBlack(TColor under);

// The custom colours: 28 cells of 17 pixels at a 16-pixel pitch, seven to a
// row.
constexpr int CellCount = 28;
constexpr int CellColumns = 7;
using TCustomColors = std::array<TColor, CellCount>;
TCustomColors DefaultCustomColors();
// The cell under a point (the later cell wins on a shared edge), -1 outside
// every cell.
int CellAt(int x, int y);
// The selected cell for a colour: the last cell holding it, else cell 27 takes
// it.
int SelectCellFor(TCustomColors& cells, TColor color);

// The state text: the mode's ordinal, 0x17, and the colour's hex text (lower
// case, red first).
std::string ColorStateText(TColorSwitch mode, TColor color);
// False when the text has fewer than two pieces; an unreadable mode gives
// csHue.
bool ReadColorStateText(const std::string& text, TColorSwitch& mode, TColor& color);

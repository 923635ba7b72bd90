/*
 * Pins the integer arithmetic of the colour picker: conversion between RGB and HSB, typed numbers,
 * the two-dimensional field, the bar beside it, the custom cells and the saved state text. Hue
 * runs from 0 to 767, saturation and brightness from 0 to 255. Rounding differs between these
 * paths, so the tables hold exact results and a conversion there and back need not return the same
 * colour.
 */
#include "controls/core/ColorPickerModel.h"

#include <gtest/gtest.h>

#include "base/core/TextUtils.h"

TEST(ColorPickerModel, RgbToHsbAndShownNumbers) {
    struct Case {
        TColor rgb;
        THsb hsb;
        int degrees, satPercent, briPercent;
    };
    // Sixty degrees are 128 hue steps, so 704 reads as 704 * 360 / 768 = 330. Black is a special
    // row: it reports full saturation and brightness 1, not zeros.
    const Case cases[] = {
        {0xFFFFFF, {0, 0, 255}, 0, 0, 100},
        {0x000000, {0, 255, 1}, 0, 100, 0},
        {RGBToColor(255, 255, 0), {128, 255, 255}, 60, 100, 100},
        {RGBToColor(255, 128, 0), {64, 255, 255}, 30, 100, 100},
        {RGBToColor(128, 128, 128), {0, 0, 128}, 0, 0, 50},
        {RGBToColor(0, 0, 255), {512, 255, 255}, 240, 100, 100},
        {RGBToColor(0, 255, 255), {384, 255, 255}, 180, 100, 100},
        {RGBToColor(255, 0, 128), {640 + 64, 255, 255}, 330, 100, 100},
        {RGBToColor(100, 50, 50), {0, 128, 100}, 0, 50, 39},
    };
    for (const Case& c : cases) {
        const THsb v = RgbToHsb(c.rgb);
        EXPECT_EQ(v, c.hsb) << std::hex << c.rgb;
        EXPECT_EQ(HueToDegrees(v.H), c.degrees);
        EXPECT_EQ(PercentOf(v.S), c.satPercent);
        EXPECT_EQ(PercentOf(v.B), c.briPercent);
    }
}

TEST(ColorPickerModel, HsbToRgbTable) {
    struct Case {
        THsb hsb;
        TColor rgb;
    };
    const Case cases[] = {
        {{128, 255, 255}, RGBToColor(254, 255, 0)},  // the model's own rounding
        {{384, 255, 255}, RGBToColor(0, 254, 255)},
        {{0, 0, 255}, 0xFFFFFF},
        {{0, 255, 255}, RGBToColor(255, 0, 0)},
        {{768 + 256, 255, 255}, RGBToColor(0, 255, 0)},  // hue taken modulo 768
        {{300, 0, 0}, 0},
        {{512, 128, 200}, RGBToColor(100, 100, 200)},
    };
    for (const Case& c : cases) EXPECT_EQ(HsbToRgb(c.hsb), c.rgb) << c.hsb.H << "," << c.hsb.S << "," << c.hsb.B;
}

TEST(ColorPickerModel, TypedNumbersAreClampedToTheirBoxes) {
    // Red 300 would spill into green when packed unchecked.
    EXPECT_EQ(ColorFromBoxes(300, 0, 0), RGBToColor(255, 0, 0));
    EXPECT_EQ(ColorFromBoxes(-4, 256, 1000), RGBToColor(0, 255, 255));
    EXPECT_EQ(HsbFromBoxes(400, 150, 101), (THsb{767, 255, 255}));
    // Typed values are cut, not rounded: 180 * 767 / 360 gives 383 and half of 255 gives 127,
    // whereas cyan converted from RGB has hue 384.
    EXPECT_EQ(HsbFromBoxes(180, 50, 0), (THsb{383, 127, 0}));
}

TEST(ColorPickerModel, BoxTextsByKind) {
    EXPECT_EQ(ChannelText(26, csDecimal), "26");
    EXPECT_EQ(ChannelText(26, csHex), "1A");
    EXPECT_EQ(ChannelText(5, csSharpHex), "#05");
    EXPECT_EQ(ReadBoxNumber("#1a", csSharpHex), 26);
    EXPECT_EQ(ReadBoxNumber("1a", csHex), 26);
    // The box kind decides the base, so the same digits mean 12 in a decimal box and 18 here. Text
    // that doesn't parse yields no value instead of zero.
    EXPECT_EQ(ReadBoxNumber("12", csHex), 18);
    EXPECT_EQ(ReadBoxNumber("1a", csDecimal), std::nullopt);
    EXPECT_EQ(ReadBoxNumber("200", csDecimal), 200);
    EXPECT_EQ(ReadBoxNumber("", csHex), std::nullopt);
}

TEST(ColorPickerModel, FieldMappingPerMode) {
    const TColor current = RGBToColor(10, 20, 30);
    // The mode's own channel is kept from the current colour while the point sets the other two.
    // The vertical axis is inverted, so y = 0 gives green 255.
    EXPECT_EQ(FieldColor(csBlue, 255, 0, 256, 256, current), RGBToColor(255, 255, 30));
    EXPECT_EQ(FieldColor(csGreen, 0, 255, 256, 256, current), RGBToColor(0, 20, 0));
    // Blue follows x = 100, green is 255 - 155 = 100, and red stays 10.
    EXPECT_EQ(FieldColor(csRed, 100, 155, 256, 256, current), RGBToColor(10, 100, 100));
    EXPECT_EQ(FieldHsb(csHue, 255, 0, 256, 256, {300, 0, 0}), (THsb{300, 255, 255}));
    // Hue takes three steps per pixel, 128 * 3 = 384; the bottom row gives brightness 0 and the
    // saturation 77 is kept.
    EXPECT_EQ(FieldHsb(csSaturation, 128, 255, 256, 256, {0, 77, 0}), (THsb{384, 77, 0}));
    EXPECT_EQ(FieldHsb(csBrightness, 64, 127, 256, 256, {0, 0, 9}), (THsb{192, 128, 9}));
    int x = 0, y = 0;
    // The inverse of FieldColor: blue 30 becomes x, green 20 becomes 255 - 20 = 235 for y.
    FieldPoint(csRed, current, 256, 256, x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 255 - 20);
    FieldPoint(csHue, 0xFFFFFF, 256, 256, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(ColorPickerModel, BarRowsAndMarker) {
    // The top row is drawn with hue 255 * 767 / 256 = 764, while a press on the same row yields
    // 765.
    EXPECT_EQ(BarRowValue(csHue, 0, 256), 255 * 767 / 256);
    EXPECT_EQ(BarRowValue(csRed, 255, 256), 0);
    EXPECT_EQ(BarPressValue(csHue, 0, 256), 765);
    EXPECT_EQ(BarPressValue(csGreen, 300, 256), 0);  // clamped to the bar
    EXPECT_EQ(BarRowColor(csHue, 255, 256, 0), RGBToColor(255, 0, 0));
    EXPECT_EQ(BarRowColor(csBlue, 0, 256, RGBToColor(1, 2, 3)), RGBToColor(1, 2, 255 * 255 / 256));
    // Row 0 of a channel bar reads 255 * 255 / 256 = 254, so full red has no exact row and still
    // gets the top one.
    EXPECT_EQ(BarMarkerRow(csRed, 256, RGBToColor(255, 0, 0)), 0);
    EXPECT_EQ(BarMarkerRow(csRed, 256, RGBToColor(0, 0, 0)),
              254);  // rows 254 and 255 both read 0
    // Mid grey is the boundary: one step less red already turns the marker from black to light.
    EXPECT_TRUE(MarkerIsBlack(RGBToColor(128, 128, 128)));
    EXPECT_FALSE(MarkerIsBlack(RGBToColor(127, 128, 128)));
}

TEST(ColorPickerModel, CellsAndTheirSelection) {
    struct Case {
        int x, y, cell;
    };
    // Cells are 16 pixels, seven to a row, so (16, 16) is 7 + 1 = 8. The closing border pixel at x
    // = 112 or y = 64 still belongs to the last column or row.
    for (Case c : {Case{0, 0, 0}, Case{16, 16, 8}, Case{15, 0, 0}, Case{112, 0, 6}, Case{113, 0, -1}, Case{0, 64, 21},
                   Case{0, 65, -1}, Case{-1, 0, -1}})
        EXPECT_EQ(CellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
    TCustomColors cells = DefaultCustomColors();
    EXPECT_EQ(cells[3], 0x00FFFF);
    cells[20] = 0x00FFFF;
    // The colour now sits in cells 3 and 20, and 20 is the one selected.
    EXPECT_EQ(SelectCellFor(cells, 0x00FFFF), 20);
    // A colour found in no cell is written into the last one, 27, which is then selected.
    EXPECT_EQ(SelectCellFor(cells, 0x123456), 27);
    EXPECT_EQ(cells[27], 0x123456);
}

TEST(ColorPickerModel, StateText) {
    // The text is the mode digit, the character 0x17 and rrggbb. The literal is split because a
    // hex escape would otherwise swallow the following f digits.
    EXPECT_EQ(ColorStateText(csBrightness, RGBToColor(255, 128, 0)),
              std::string("2\x17"
                          "ff8000"));
    TColorSwitch mode = csRed;
    TColor color = 0;
    // An unknown mode digit falls back to hue while the colour is still read; text without the
    // separator is refused.
    ASSERT_TRUE(ReadColorStateText(std::string("9\x17"
                                               "ff0000"),
                                   mode, color));
    EXPECT_EQ(mode, csHue);
    EXPECT_EQ(color, 0x0000FF);
    ASSERT_TRUE(ReadColorStateText(std::string("4\x17"
                                               "00ff00"),
                                   mode, color));
    EXPECT_EQ(mode, csGreen);
    EXPECT_FALSE(ReadColorStateText("4", mode, color));
}

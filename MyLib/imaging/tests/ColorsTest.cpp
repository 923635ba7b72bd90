/*
 * Checks the conversions between TColor, hex text, pixel bytes and font text. A TColor keeps red
 * in its low byte, while hex text starts with red and 24-bit pixels start with blue, so the order
 * turns round between them.
 */
#include <gtest/gtest.h>

#include "imaging/core/Colors.h"

TEST(Colors, ColourTextBothWays) {
    struct Case {
        TColor c;
        const char* hex;
    };
    for (Case k :
         {Case{0x0080FF, "FF8000"}, Case{0x000000, "000000"}, Case{0xFFFFFF, "FFFFFF"}, Case{0x123456, "563412"}})
        EXPECT_EQ(ColorToHex(k.c), k.hex);
    EXPECT_EQ(ColorToHex(static_cast<TColor>(0xFF0000FF)), "FF0000");  // system colours: low bytes only
    struct Back {
        const char* text;
        TColor c;
    };
    // Text under six characters gives 0 and characters past the sixth are ignored. A pair is read
    // up to its first bad digit: "FG" gives 0x0F, not 0xF0.
    for (Back k : {Back{"FF8000", 0x0080FF}, Back{"ff8000", 0x0080FF}, Back{"FF800", 0}, Back{"FF8000AB", 0x0080FF},
                   Back{"F08000", 0x0080F0}, Back{"FGx0zz", 0x00000F}, Back{"", 0}})
        EXPECT_EQ(HexToColor(k.text), k.c) << k.text;
}

TEST(Colors, ChannelRoutines) {
    EXPECT_EQ(RGBToColor(256 + 1, 2, 3), 0x030201);
    // Halves round to even: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(ClampRGBToColor(2.5, 300.0, 3.5), RGBToColor(2, 255, 4));
    EXPECT_EQ(InvertColor(0x0080FF), 0xFF7F00);
    uint8_t px[3];
    ColorToPixel24(0x112233, px);
    EXPECT_EQ(px[0], 0x11);
    EXPECT_EQ(px[2], 0x33);
    struct Cmp {
        TColor a, b;
        int r;
    };
    // 1 means no channel of b is lower, -1 none is higher, 99 a mix.
    for (Cmp k : {Cmp{0x0A0A0A, 0x0A0A0A, 0}, Cmp{0x0A0A0A, RGBToColor(20, 10, 10), 1},
                  Cmp{0x0A0A0A, RGBToColor(20, 5, 10), 99}, Cmp{0x0A0A0A, RGBToColor(5, 10, 10), -1}})
        EXPECT_EQ(CompareColorChannels(k.a, k.b), k.r);
    struct Dist {
        TColor ref, cand, out;
    };
    // A candidate too near the reference is swapped for a contrasting colour: 0x101010 gives its
    // inverse 0xEFEFEF, but white gives silver.
    for (Dist k : {Dist{0xFFFFFF, 0xFEFEFE, 0xC0C0C0}, Dist{0x000000, 0x030303, 0xFFFFFF},
                   Dist{0x000000, 0x0000FF, 0x0000FF}, Dist{0x101010, 0x151515, 0xEFEFEF}})
        EXPECT_EQ(EnsureDistinctColor(k.ref, k.cand), k.out);
}

TEST(Colors, FontText) {
    // Underline has no place in the style code, so it is lost on the way back.
    TFontSpec f{"Arial", 12, TFontStyles({fsBold, fsItalic, fsUnderline}), 0x0000FF};
    EXPECT_EQ(FontToText(f), "12|3|FF0000|Arial");
    TFontSpec back;
    TextToFont("12|3|FF0000|Arial", back);
    EXPECT_EQ(back.Name, "Arial");
    EXPECT_EQ(back.Size, 12);
    EXPECT_EQ(back.Style, TFontStyles({fsBold, fsItalic}));
    EXPECT_EQ(back.Color, 0x0000FF);

    std::string face;
    int size, code;
    TColor colour;
    ParseFontText("14|1", face, size, colour, code);
    EXPECT_EQ(size, 14);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(colour, clWhite);
    EXPECT_EQ(face, DefaultFontFace);
    ParseFontText("", face, size, colour, code);
    EXPECT_EQ(size, 20);
    EXPECT_THROW(ParseFontText("big|1", face, size, colour, code), EConvertError);
    EXPECT_EQ(FontTextToCaption("9|3|00FF00|Sans"), "Sans Size=9 Color=#00FF00 Bold,Italic");
    EXPECT_EQ(FontTextToCaption("9|0|00FF00|Sans"), "Sans Size=9 Color=#00FF00 ");
}

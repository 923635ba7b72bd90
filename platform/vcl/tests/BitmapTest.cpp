// TBitmap's rows are the core bitmap's rows at every depth: what the canvas draws, ScanLine and
// the core tier see, and what they write, the canvas sees and keeps.
#include <gtest/gtest.h>

#include "platform/vcl/Bitmap.h"

namespace {

// Palette index of a pixel, read straight from the row.
int IndexAt(TBitmap& b, int x, int y) {
    const uint8_t* row = b.ScanLine(y);
    switch (b.BitCount()) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    default:
        return row[x];
    }
}

void SetIndex(TBitmap& b, int x, int y, int index) {
    uint8_t* row = b.ScanLine(y);
    switch (b.BitCount()) {
    case 1: {
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = index ? row[x >> 3] | bit : row[x >> 3] & ~bit;
        break;
    }
    case 4:
        row[x >> 1] = (x & 1) ? static_cast<uint8_t>((row[x >> 1] & 0xF0) | index)
                              : static_cast<uint8_t>((row[x >> 1] & 0x0F) | (index << 4));
        break;
    default:
        row[x] = static_cast<uint8_t>(index);
    }
}

struct PaletteDepth {
    int Bits;
    int White;  // index of white in the default palette
};

class PaletteRows : public ::testing::TestWithParam<PaletteDepth> {};

TEST_P(PaletteRows, RowWritesSurviveLaterCanvasDrawing) {
    TBitmap b(16, 4, GetParam().Bits);
    b.Canvas().Brush().SetColor(clBlack);
    b.Canvas().FillRect(Rect(0, 0, 16, 4));
    EXPECT_EQ(IndexAt(b, 3, 0), 0);
    SetIndex(b, 3, 0, GetParam().White);
    // The canvas draws again elsewhere; the pixel written through the row stays.
    b.Canvas().Brush().SetColor(clWhite);
    b.Canvas().FillRect(Rect(10, 2, 12, 3));
    EXPECT_EQ(b.Canvas().Pixel(3, 0), clWhite);
    b.Dormant();
    EXPECT_EQ(IndexAt(b, 3, 0), GetParam().White);
    EXPECT_EQ(IndexAt(b, 10, 2), GetParam().White);
    EXPECT_EQ(IndexAt(b, 12, 2), 0);
    EXPECT_EQ(b.PixelColor(3, 0), 0xFFFFFFu);
}

TEST_P(PaletteRows, CoreWritesAreSeenByTheCanvas) {
    TBitmap b(16, 4, GetParam().Bits);
    b.Canvas().Brush().SetColor(clBlack);
    b.Canvas().FillRect(Rect(0, 0, 16, 4));
    EXPECT_EQ(b.Canvas().Pixel(5, 1), clBlack);
    b.Dormant();
    b.SetPixelColor(5, 1, 0xFFFFFF);
    EXPECT_EQ(b.Canvas().Pixel(5, 1), clWhite);
}

INSTANTIATE_TEST_SUITE_P(Depths, PaletteRows,
                         ::testing::Values(PaletteDepth{1, 1}, PaletteDepth{4, 15}, PaletteDepth{8, 255}),
                         [](const auto& info) { return std::to_string(info.param.Bits) + "bit"; });

// Two palette entries of one colour: drawing elsewhere leaves the index a pixel had.
TEST(BitmapRows, PaletteIndexOfUntouchedPixelsIsKept) {
    TBitmap b(8, 2, 4);
    b.Palette()[7] = b.Palette()[3];
    SetIndex(b, 1, 0, 7);
    b.Canvas().Brush().SetColor(clRed);
    b.Canvas().FillRect(Rect(4, 1, 6, 2));
    b.Dormant();
    EXPECT_EQ(IndexAt(b, 1, 0), 7);
    EXPECT_EQ(b.PixelColor(4, 1), 0x0000FFu);
}

TEST(BitmapRows, TrueColourCanvasDrawsOnTheRowsThemselves) {
    for (int bits : {24, 32}) {
        TBitmap b(6, 3, bits);
        b.Canvas().Brush().SetColor(RGB(10, 20, 30));
        b.Canvas().FillRect(Rect(0, 0, 6, 3));
        uint8_t* row = b.ScanLine(2);
        const int bpp = bits / 8;
        EXPECT_EQ(row[4 * bpp], 30);  // blue first
        EXPECT_EQ(row[4 * bpp + 2], 10);
        row[4 * bpp + 1] = 99;
        EXPECT_EQ(b.Canvas().Pixel(4, 2), RGB(10, 99, 30)) << bits;
    }
}

}  // namespace

/*
 * Checks colour reduction: the median cut with its colour cells, error diffusion to neighbouring
 * pixels, and the fixed palette of 210 colours. The median cut is tried first on its own, with
 * colours added by hand and then Build, and afterwards through MedianCutBitmap8 on whole pictures.
 * The diffusion filter gets hand-made row buffers and a quantiser with a constant answer, so the
 * error it spreads is known in advance.
 */
#include <gtest/gtest.h>

#include <array>

#include "imaging/core/ColorQuantize.h"
#include "imaging/core/MedianCut.h"
#include "TestPictures.h"

namespace {
// Quantises every colour to one fixed value.
class TFixedQuantize : public TQuantizeColor {
public:
    explicit TFixedQuantize(uint8_t v) : FV(v) {}
    void Quantize(uint32_t, uint8_t out[3]) const override { out[0] = out[1] = out[2] = FV; }

private:
    uint8_t FV;
};
}  // namespace

TEST(Quantize, CellIndex) {
    // The cell number holds six bits of red, six of green and five of blue: 255 shr 2 = 63, and 63
    // * 2048 = 129024. For 7 the shifts leave 1, 1 and 0.
    EXPECT_EQ(TMedianCut::CellOf(255, 0, 0), 129024u);
    EXPECT_EQ(TMedianCut::CellOf(0, 0, 255), 31u);
    EXPECT_EQ(TMedianCut::CellOf(7, 7, 7), 1u * 2048 + 1 * 32 + 0);
}

TEST(Quantize, DepthZeroGivesTheWeightedMean) {
    TMedianCut cut;
    for (int i = 0; i < 3; ++i) cut.AddColor(200, 40, 8);
    cut.AddColor(0, 0, 0);
    cut.Build(0, false);
    ASSERT_EQ(cut.Palette().size(), 1u);
    // (3 * 200 + 0) div 4 = 150, (3 * 40) div 4 = 30, (3 * 8) div 4 = 6.
    EXPECT_EQ(cut.Palette()[0].Red, 150);
    EXPECT_EQ(cut.Palette()[0].Green, 30);
    EXPECT_EQ(cut.Palette()[0].Blue, 6);
    // With a single box every colour maps to entry 0, even one that was never added.
    EXPECT_EQ(cut.IndexOf(1, 2, 3), 0);
}

// Truncation matters for small errors: -7 / 16 is 0 in C++, but an arithmetic shift right by 4
// would give -1 and darken the neighbours.
TEST(Quantize, FloydSteinbergTruncatesTowardZero) {
    // A 3 x 2 picture of value 100; quantised to 101 (e = 1) nothing spreads, to 84 (e = -16)
    // the neighbours gain 7, 3, 5 and 1.
    for (auto [q, right, belowLeft, below, belowRight] :
         {std::array<int, 5>{101, 100, 100, 100, 100}, std::array<int, 5>{84, 107, 103, 105, 101}}) {
        TDibBitmap src(3, 2, 24);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) src.SetPixelColor(x, y, 0x646464);
        TFixedQuantize fq(static_cast<uint8_t>(q));
        // The 15 bytes before the first pixel are room for five pixels of three bytes, so the
        // filter may look left of the picture without leaving the buffer.
        uint8_t b0[45] = {}, b1[45] = {};
        uint8_t* rows[11] = {};
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 3; ++c) b0[15 + 3 * x + c] = b1[15 + 3 * x + c] = 100;
        // Each of the 11 row pointers gets valid memory first; then entry 5 becomes the current
        // row and entry 6 the one below.
        for (auto& r : rows) r = b0 + 15;
        rows[5] = b0 + 15 + 3;  // pixel x = 1 of the current row
        rows[6] = b1 + 15 + 3;
        uint8_t out[3];
        FloydSteinbergFilter(1, 0, rows, out, &fq);
        EXPECT_EQ(out[0], q);
        EXPECT_EQ(b0[15 + 6], right);
        EXPECT_EQ(b1[15 + 0], belowLeft);
        EXPECT_EQ(b1[15 + 3], below);
        EXPECT_EQ(b1[15 + 6], belowRight);
    }
}

TEST(Quantize, FilterNeeds24Bits) {
    TDibBitmap b(4, 4, 32);
    TFixedQuantize fq(0);
    try {
        QuantizeBitmapDithered(b, fq);
        FAIL();
    } catch (const EImageError& e) {
        // The message is compared letter for letter, so its spelling is part of what this test
        // fixes.
        EXPECT_STREQ(e.what(), "BitmapFiletr accepts only 24Bit DIB");
    }
}

TEST(Quantize, OneColourPictureMapsToItsCellEntry) {
    TDibBitmap b(10, 6, 24);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) b.SetPixelColor(x, y, 0x2080C0);  // r C0, g 80, b 20
    std::unique_ptr<TDibBitmap> r = MedianCutBitmap8(b, 8);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->BitCount(), 8);
    // The palette position isn't prescribed; the test just asks that the whole picture shares one
    // index and that its entry holds the exact colour.
    uint8_t idx = r->ScanLine(0)[0];
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(r->ScanLine(y)[x], idx);
    const TRGBQuad& e = r->Palette()[idx];
    EXPECT_EQ(e.Red, 0xC0);
    EXPECT_EQ(e.Green, 0x80);
    EXPECT_EQ(e.Blue, 0x20);
    // A detailed picture gets at most 256 entries and stays close.
    auto p = PatternBitmap(64, 48);
    std::unique_ptr<TDibBitmap> q = MedianCutBitmap8(*p, 8);
    ASSERT_TRUE(q);
    // Back at 24 bits, both pictures have three bytes per pixel and can be compared byte by byte.
    // The limit applies to the mean difference per channel.
    q->SetBitCount(24);
    long err = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64 * 3; ++x) err += std::abs(q->ScanLine(y)[x] - p->ScanLine(y)[x]);
    EXPECT_LT(err / (64 * 48 * 3), 24);
}

// Levels round to the nearest step: 25 * 5 / 255 = 0.49 gives red 0, and 26 gives 0.51 and so 1.
// Green has seven levels and blue five, which makes white the last entry, 5 * 35 + 6 * 5 + 4 =
// 209.
TEST(Quantize, FixedPaletteLevels) {
    const TFixedPalette& f = FixedPalette210();
    EXPECT_EQ(f.RedLevel[25], 0);
    EXPECT_EQ(f.RedLevel[26], 1);
    EXPECT_EQ(f.GreenLevel[233], 5);
    EXPECT_EQ(f.GreenLevel[234], 6);
    EXPECT_EQ(f.BlueLevel[224], 4);
    const TRGBQuad& e = f.Entries[5 * 35 + 6 * 5 + 4];
    EXPECT_EQ(e.Red, 255);
    EXPECT_EQ(e.Green, 255);
    EXPECT_EQ(e.Blue, 255);
}

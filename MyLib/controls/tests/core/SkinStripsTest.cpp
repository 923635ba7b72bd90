/*
 * Feeds tiny bitmaps to the skin strip builders and pixel effects and compares chosen pixels with
 * values worked out by hand. The strip tests lay out a skin with an accent row and a base row,
 * build a strip from it and read it back at cell number times cell width plus a local offset. The
 * effect and icon tests work on scans directly, where a kind number picks the arithmetic and white
 * acts as the transparent colour. The expected values depend on truncating division, so reordering
 * the arithmetic in the tested code can shift them by one.
 */
#include "controls/core/SkinStrips.h"

#include <gtest/gtest.h>

#include "ScanFixtures.h"

namespace {

// A two-row skin: accent row 0 filled with `accent`, base row 1 with `base`, white corners.
std::unique_ptr<TDibBitmap> TwoRows(int w, int rowHeight, TPixel accent, TPixel base) {
    auto b = std::make_unique<TDibBitmap>(w, 2 * rowHeight, 24);
    for (int y = 0; y < 2 * rowHeight; ++y)
        for (int x = 0; x < w; ++x) Set(*b, x, y, y < rowHeight ? accent : base);
    // The corners must be set after the fill loop, which would otherwise paint over them. They
    // give each row one white pixel with which to check that white survives the effects.
    Set(*b, 0, 0, Grey(255));
    Set(*b, 0, rowHeight, Grey(255));
    return b;
}

}  // namespace

TEST(ButtonStrip, FourCellsWithTheDisabledCellLightened) {
    auto src = TwoRows(90, 21, {10, 20, 30}, Grey(100));
    auto strip = BuildButtonStrip(src.get(), 0, 1);
    ASSERT_TRUE(strip);
    // Four cells of 90 pixels. The x values below are 90 * cell + 5, so 5, 95, 185 and 275 fall in
    // cells 0 to 3, and 180 is the white corner of cell 2.
    EXPECT_EQ(strip->Width(), 360);
    EXPECT_EQ(strip->Height(), 21);
    EXPECT_EQ(At(*strip, 5, 5), Grey(100));               // base
    EXPECT_EQ(At(*strip, 95, 5), (TPixel{10, 20, 30}));   // accent
    EXPECT_EQ(At(*strip, 185, 5), Grey(160));             // 100 + 100 * 155 div 255
    EXPECT_EQ(At(*strip, 275, 5), (TPixel{10, 20, 30}));  // accent again
    EXPECT_EQ(At(*strip, 180, 0), Grey(255));             // white stays see-through
    EXPECT_FALSE(BuildButtonStrip(nullptr, 0, 1));
}

TEST(CheckStrip, GreyedCellsAndTheMark) {
    auto src = TwoRows(20, 20, {200, 180, 160}, {30, 60, 90});
    // The mark relies on a new bitmap being white: one pixel is coloured, and the cases expect the
    // accent to show through elsewhere.
    TDibBitmap mark(20, 20, 24);
    Set(mark, 10, 10, {0, 0, 200});
    auto strip = BuildCheckStrip(src.get(), &mark, 0, 1);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->Width(), 100);
    EXPECT_EQ(strip->Height(), 20);
    // Coordinates are local to a cell, and the loop adds 20 * cell. The grey of {30, 60, 90} is
    // 180 / 3 = 60, and lightening by 40 adds 40 * 195 div 255 = 30, which gives 90.
    struct Case {
        int cell, x, y;
        TPixel want;
    } cases[] = {
        {0, 5, 5, {30, 60, 90}},      {1, 5, 5, {200, 180, 160}},    // accent where the mark is white
        {1, 10, 10, {0, 0, 200}},                                    // the mark
        {2, 5, 5, Grey(90)},                                         // grey 60, lightened by 40
        {3, 10, 10, {127, 127, 227}},                                // mark channels (c + 255) div 2
        {3, 5, 5, Grey(90)},          {4, 10, 10, {200, 180, 160}},  // accent without the mark
        {2, 0, 0, Grey(255)},                                        // white in the source stays white
    };
    for (const auto& c : cases) EXPECT_EQ(At(*strip, 20 * c.cell + c.x, c.y), c.want) << c.cell;
}

TEST(TabStrip, ButtonCellsOfTheNarrowedSourceAndTheEdge) {
    auto src = TwoRows(42, 21, {1, 2, 3}, Grey(50));
    Set(*src, 41, 4, {7, 8, 9});
    auto strip = BuildTabStrip(src.get(), 0, 1);
    ASSERT_TRUE(strip);
    // The 42-pixel source is split into a 40-pixel button cell and a 2-pixel edge, so the strip is
    // 4 * 40 + 2 = 162 wide. Source column 41 therefore lands in column 161, and column 39 is the
    // last one of cell 0.
    EXPECT_EQ(strip->Width(), 162);
    EXPECT_EQ(At(*strip, 161, 4), (TPixel{7, 8, 9}));
    EXPECT_EQ(At(*strip, 39, 4), Grey(50));
}

TEST(KnobPair, AccentLeftBaseRight) {
    auto src = TwoRows(15, 13, {1, 2, 3}, Grey(50));
    auto pair = BuildKnobPair(src.get(), 0, 1);
    EXPECT_EQ(pair->Width(), 30);
    EXPECT_EQ(At(*pair, 5, 5), (TPixel{1, 2, 3}));
    EXPECT_EQ(At(*pair, 20, 5), Grey(50));
}

// The strength of an effect is scaled by the distance to white, 255 - grey. That is why kind 5 on
// 200 uses the factor 55, and why a white pixel gets a change of zero.
TEST(CellEffect, KindsOnOnePixel) {
    struct Case {
        uint8_t kind;
        TPixel in, want;
    } cases[] = {
        {0, {10, 20, 30}, {10, 20, 30}}, {1, Grey(100), Grey(160)},
        {2, {30, 60, 90}, Grey(30)},                                 // grey 60, then 60 - 40 * 195 div 255
        {3, {30, 60, 90}, Grey(90)},     {4, Grey(100), Grey(15)},   // 100 - 140 * 155 div 255
        {5, Grey(200), Grey(160)},                                   // 200 - 190 * 55 div 255
        {7, {100, 100, 100}, Grey(209)},                             // grey 100, 100 + 180 * 155 div 255
        {9, Grey(0), Grey(160)},         {3, Grey(255), Grey(255)},  // white stays white
    };
    for (const auto& c : cases) {
        TBmpScan src = MakeScan(1, 1, c.in), dst = MakeScan(1, 1, Grey(0));
        ApplyCellEffect(src, nullptr, dst, c.kind, TPoint{0, 0});
        EXPECT_EQ(At(dst, 0, 0), c.want) << int(c.kind);
    }
}

TEST(CellEffect, ReadsNoFurtherThanASmallerOverlay) {
    // The overlay covers just the top left quarter, so (1, 1) is its last pixel and (3, 3) lies
    // outside it. Indexing the overlay by source coordinates without a bounds check would read
    // past its rows.
    TBmpScan src = MakeScan(4, 4, Grey(100)), overlay = MakeScan(2, 2, {0, 0, 200}), dst = MakeScan(4, 4, Grey(0));
    ApplyCellEffect(src, &overlay, dst, 1, TPoint{0, 0});
    EXPECT_EQ(At(dst, 1, 1), (TPixel{0, 0, 200}));  // overlay restored for kind 1
    EXPECT_EQ(At(dst, 3, 3), Grey(160));            // past the overlay: the source, lightened
}

TEST(CellEffect, ClipsToTheDestination) {
    TBmpScan src = MakeScan(4, 4, Grey(100)), dst = MakeScan(3, 3, Grey(0));
    // Placed at (2, 2), the 4 x 4 source has a single pixel inside the 3 x 3 destination. The rest
    // must be dropped, and (1, 1) keeps its old value.
    ApplyCellEffect(src, nullptr, dst, 0, TPoint{2, 2});
    EXPECT_EQ(At(dst, 2, 2), Grey(100));
    EXPECT_EQ(At(dst, 1, 1), Grey(0));
}

TEST(IconState, WhiteKeyMaskDrawsExactlyTheNonWhitePixels) {
    TBmpScan icon = MakeScan(3, 1, Grey(255));
    Set(icon, 1, 0, {100, 200, 250});
    TBmpScan mask;
    // Mask value 255 keeps the target and 0 draws the icon. The icon is composed at x = 1, so its
    // three pixels meet target columns 1 to 3 and just the middle one changes.
    MakeWhiteKeyMask(&icon, mask);
    EXPECT_EQ(mask.Rows[0][0], 255);
    EXPECT_EQ(mask.Rows[0][1], 0);
    struct Case {
        uint8_t kind;
        TPixel want;
    } cases[] = {{0, {100, 200, 250}}, {1, {120, 240, 254}}, {6, {100, 200, 254}}};
    for (const auto& c : cases) {
        TBmpScan target = MakeScan(5, 1, Grey(7));
        ComposeIconState(icon, &mask, target, c.kind, TPoint{1, 0});
        EXPECT_EQ(At(target, 1, 0), Grey(7));
        EXPECT_EQ(At(target, 2, 0), c.want) << int(c.kind);
        EXPECT_EQ(At(target, 3, 0), Grey(7));
    }
}

TEST(IconState, WhiteIconPixelsShadeThroughTheMask) {
    TBmpScan icon = MakeScan(1, 1, Grey(255));
    TBmpScan mask;
    CreateScan(mask, 1, 1, 8);
    mask.Rows[0][0] = 128;
    TBmpScan target = MakeScan(1, 1, Grey(200));
    ComposeIconState(icon, &mask, target, 0, TPoint{0, 0});
    // The exact sum is 100.39 + 63.75 = 164.14. Truncating each quotient before adding would give
    // 163, so the rounding matters here. Without a mask the white pixel below leaves the target as
    // it was.
    EXPECT_EQ(At(target, 0, 0), Grey(164));  // 200 * 128 / 255 + 128 * 127 / 255
    TBmpScan plain = MakeScan(1, 1, Grey(200));
    ComposeIconState(icon, nullptr, plain, 0, TPoint{0, 0});
    EXPECT_EQ(At(plain, 0, 0), Grey(200));
}

TEST(IconState, DisabledLookIsGreyedAndDarkened) {
    TBmpScan icon = MakeScan(1, 1, {30, 60, 90});
    TBmpScan target = MakeScan(1, 1, Grey(0));
    ComposeIconState(icon, nullptr, target, 2, TPoint{0, 0});
    // Grey 60 less 40 * 195 div 255 = 30, the same result as kind 2 of the cell effect.
    EXPECT_EQ(At(target, 0, 0), Grey(30));
}

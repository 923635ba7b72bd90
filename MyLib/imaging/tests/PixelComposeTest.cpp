/*
 * Checks pixel blending, keyed copying, tinting, mask blending and rectangle clipping on pictures
 * of a few pixels, small enough to work out the results by hand. A test fills sources and
 * destination with distinct flat colours, changes single pixels where position matters, runs one
 * routine and compares chosen destination pixels with exact integers. The destination's starting
 * colour serves as a marker for pixels that must stay untouched. Expected values depend on
 * truncating division, and the divisor differs between routines (256 for the scan blends, 255 for
 * the keyed bitmap blends), so a changed rounding rule shows up as a difference of one.
 */
#include <gtest/gtest.h>

#include "ScanTestUtil.h"
#include "imaging/core/PixelCompose.h"

namespace {
// The key colour marks pixels to leave out. The test pictures use it in no other role, so a key
// pixel can't be confused with a blended result.
const TRgb kKey{255, 0, 255};
}

// The level weights A here, out of 256, and only its low eight bits count. 255 must copy A
// exactly: a plain blend of 200 over 100 would give (200 * 255 + 100) div 256 = 199, not 200.
TEST(PixelCompose, LevelBlendsTable) {
    struct TCase {
        const char* Name;
        int Level;
        TRgb A, B, Expect;
    };
    const TCase cases[] = {
        {"255 copies A", 255, {200, 10, 0}, {100, 90, 255}, {200, 10, 0}},
        {"128 mixes halves", 128, {200, 200, 200}, {100, 100, 100}, {150, 150, 150}},
        {"0 takes B", 0, {200, 10, 0}, {100, 90, 255}, {100, 90, 255}},
        {"1 weights B by 255/256", 1, {255, 255, 255}, {0, 0, 0}, {0, 0, 0}},
        {"511 counts as 255", 511, {7, 8, 9}, {1, 1, 1}, {7, 8, 9}},
    };
    for (const auto& c : cases) {
        TBmpScan a = MakeScan24(4, 3, c.A), b = MakeScan24(4, 3, c.B), d = MakeScan24(6, 5, {1, 2, 3});
        // Of the last two arguments, the first is B's rectangle and the second A's. A 4 x 3 block
        // at (2, 1) covers columns 2 to 5 and rows 1 to 3, so (2, 1) and (5, 3) are its opposite
        // corners.
        BlendScansAt(a, b, d, c.Level, 2, 1, TRect{0, 0, 4, 3}, TRect{0, 0, 4, 3});
        EXPECT_EQ(At(d, 2, 1), c.Expect) << c.Name;
        EXPECT_EQ(At(d, 5, 3), c.Expect) << c.Name;
        EXPECT_EQ(At(d, 1, 1), (TRgb{1, 2, 3})) << c.Name;  // outside the placed rectangle
        EXPECT_EQ(At(d, 2, 4), (TRgb{1, 2, 3})) << c.Name;
    }
}

// Clipping by the destination must shorten both source rectangles by the same amount. The narrowed
// work areas stay set in A and B after the call, so a caller that needs the old ones has to set
// them again.
TEST(PixelCompose, BlendScansAtClipsAndLeavesWorkAreas) {
    TBmpScan a = MakeScan24(4, 4, {9, 9, 9}), b = MakeScan24(4, 4, {0, 0, 0}), d = MakeScan24(5, 5, {1, 1, 1});
    // This single pixel proves the offset: it must land at (3, 3), because A is read from (1, 1)
    // on.
    Set(a, 1, 1, {200, 0, 0});
    // Placed at (3, 3): only 2 x 2 fits; A's rect starts at (1, 1).
    BlendScansAt(a, b, d, 255, 3, 3, TRect{0, 0, 4, 4}, TRect{1, 1, 4, 4});
    EXPECT_EQ(At(d, 3, 3), (TRgb{200, 0, 0}));
    EXPECT_EQ(At(d, 4, 4), (TRgb{9, 9, 9}));
    EXPECT_EQ(At(d, 2, 2), (TRgb{1, 1, 1}));
    EXPECT_EQ(a.X, 1);
    EXPECT_EQ(a.Width, 2);
    EXPECT_EQ(b.Width, 2);
}

// A key pixel in A leaves the destination as it was; B doesn't show through. The other pixels
// blend as usual: (100 * 128 + 0 * 128) div 256 = 50.
TEST(PixelCompose, ComposeScansKeyedSkipsKey) {
    TBmpScan a = MakeScan24(3, 1, {100, 100, 100}), b = MakeScan24(3, 1, {0, 0, 0}), d = MakeScan24(3, 1, {5, 6, 7});
    Set(a, 1, 0, kKey);
    ComposeScansKeyed(a, b, d, 128, ColorOf(kKey), 0, 0, TRect{0, 0, 3, 1}, TRect{0, 0, 3, 1});
    EXPECT_EQ(At(d, 0, 0), (TRgb{50, 50, 50}));
    EXPECT_EQ(At(d, 1, 0), (TRgb{5, 6, 7}));
}

// Each of the three pixels takes a different branch: blend by level, blend by a weight taken from
// the pixel itself, or skip for the key. One channel under the threshold is enough for the level
// branch, since green and blue of the first pixel are above 50.
TEST(PixelCompose, ComposeScansLumaMaskBranches) {
    TBmpScan a = MakeScan24(3, 1, {0, 0, 0}), b = MakeScan24(3, 1, {200, 200, 200}), d = MakeScan24(3, 1, {5, 5, 5});
    Set(a, 0, 0, {10, 90, 90});   // red below the threshold's 50: level blend
    Set(a, 1, 0, {60, 90, 120});  // all at or above: w = (90 + 240) div 3 = 110
    Set(a, 2, 0, kKey);
    ComposeScansLumaMask(a, b, d, 64, RGBToColor(50, 50, 50), ColorOf(kKey), 0, 0, TRect{0, 0, 3, 1},
                         TRect{0, 0, 3, 1});
    EXPECT_EQ(At(d, 0, 0),
              (TRgb{(64 * 10 + 192 * 200) / 256, (64 * 90 + 192 * 200) / 256, (64 * 90 + 192 * 200) / 256}));
    // The level 64 plays no part here. The weight 110 goes to B and 256 - 110 = 146 to A, so red
    // becomes (8760 + 22000) div 256 = 120.
    EXPECT_EQ(At(d, 1, 0),
              (TRgb{(146 * 60 + 110 * 200) / 256, (146 * 90 + 110 * 200) / 256, (146 * 120 + 110 * 200) / 256}));
    EXPECT_EQ(At(d, 2, 0), (TRgb{5, 5, 5}));
}

// In this family the level weighs B, the reverse of BlendScansAt. Swapping one routine for the
// other therefore needs the level or the sources turned round as well.
TEST(PixelCompose, RectBlendsTable) {
    // BlendScansToRect: level 0 copies A, 256 counts as 0; 64 weights B.
    for (int level : {0, 256, 64}) {
        TBmpScan a = MakeScan24(2, 2, {200, 0, 100}), b = MakeScan24(2, 2, {0, 200, 100}),
                 d = MakeScan24(4, 4, {1, 1, 1});
        BlendScansToRect(a, b, d, TRect{1, 1, 3, 3}, level);
        // Masking to eight bits turns 256 into 0. For 64, red is 200 * 192 div 256 = 150 and green
        // 200 * 64 div 256 = 50, while blue is 100 in both sources and stays 100.
        const int L = level & 255;
        TRgb expect{static_cast<uint8_t>(200 * (256 - L) / 256), static_cast<uint8_t>(200 * L / 256), 100};
        EXPECT_EQ(At(d, 1, 1), expect) << level;
        EXPECT_EQ(At(d, 2, 2), expect) << level;
        // Right and bottom are exclusive, so a rectangle ending at 3 doesn't touch pixel (3, 3).
        EXPECT_EQ(At(d, 3, 3), (TRgb{1, 1, 1})) << level;
    }
    // BlendScanIntoRect reads A from its own top-left, B at D's place.
    TBmpScan a = MakeScan24(2, 2, {0, 0, 0}), b = MakeScan24(4, 4, {100, 100, 100}), d = MakeScan24(4, 4, {1, 1, 1});
    Set(a, 0, 0, {255, 255, 255});
    Set(b, 1, 1, {0, 0, 0});
    // The 1 x 1 rectangle at (1, 1) must take A's pixel (0, 0), which is white. Reading A at the
    // destination's place would give its black pixel (1, 1) instead.
    BlendScanIntoRect(a, b, d, 0, TRect{1, 1, 2, 2});
    EXPECT_EQ(At(d, 1, 1), (TRgb{255, 255, 255}));
    BlendScanIntoRect(a, b, d, 128, TRect{0, 0, 2, 2});
    EXPECT_EQ(At(d, 0, 0), (TRgb{177, 177, 177}));  // (255 * 128 + 100 * 128) div 256
    EXPECT_EQ(At(d, 1, 1), (TRgb{0, 0, 0}));
    // BlendScansInRect: all three at the same place, clipped.
    TBmpScan e = MakeScan24(3, 3, {1, 1, 1});
    // The earlier destination d serves as the second source here. Its pixel (2, 2) was never
    // written and still holds 1, which the expected value relies on.
    BlendScansInRect(b, d, e, 128, TRect{-5, -5, 50, 50});
    EXPECT_EQ(At(e, 2, 2), (TRgb{50, 50, 50}));  // (100 * 128 + 1 * 128) div 256
}

// When the left or top is cut off, the start in A has to move by the same amount. For "off the
// left" the rectangle begins at -2, so destination pixel (0, 1) must show A's pixel (2, 0) with
// red 25, not A's corner with red 5.
TEST(PixelCompose, BlendScanIntoRectKeepsAAtTheRectsCornerWhenClipped) {
    // A's pixel (i, j) always lands at (rect.Left + i, rect.Top + j); the parts outside D, B or A's
    // own size are left alone.
    struct TCase {
        const char* Name;
        TRect Rect;
    };
    const TCase cases[] = {
        {"inside", TRect{1, 1, 4, 4}},
        {"off the left", TRect{-2, 1, 1, 4}},
        {"off the top", TRect{1, -2, 4, 1}},
        {"off the right", TRect{3, 1, 7, 4}},
        {"off the bottom", TRect{1, 3, 4, 8}},
        {"off the left and top", TRect{-2, -1, 1, 2}},
        {"off the right and bottom", TRect{3, 3, 6, 6}},
        {"past every edge", TRect{-1, -1, 7, 7}},
        {"larger than A", TRect{2, 0, 9, 9}},
        {"wholly left of D", TRect{-4, 0, -1, 3}},
        {"wholly below D", TRect{0, 5, 3, 8}},
        {"empty", TRect{2, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        TBmpScan a = MakeScan24(3, 3, {0, 0, 0}), b = MakeScan24(5, 5, {90, 90, 90}), d = MakeScan24(5, 5, {1, 1, 1});
        // Red encodes the position, so a shifted read can't pass unnoticed. The largest value is
        // 20 + 200 + 5 = 225, which still fits a byte; a larger A would need other factors.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) Set(a, i, j, {uint8_t(10 * i + 100 * j + 5), 0, 0});
        // Level 0 copies A unblended, so the destination shows the encoded positions directly.
        BlendScanIntoRect(a, b, d, 0, c.Rect);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                // This maps the destination pixel back into A. For "past every edge", pixel (0, 0)
                // gives i = 1 and j = 1, hence red 115.
                const int i = x - c.Rect.Left, j = y - c.Rect.Top;
                // Both limits matter: "larger than A" stops at A's own three columns, while "off
                // the left" stops at the rectangle's right edge. The loops stay within D, so D's
                // bounds need no test here.
                const bool inA = i >= 0 && j >= 0 && i < 3 && j < 3 && x < c.Rect.Right && y < c.Rect.Bottom;
                const TRgb want = inA ? TRgb{uint8_t(10 * i + 100 * j + 5), 0, 0} : TRgb{1, 1, 1};
                EXPECT_EQ(At(d, x, y), want) << c.Name << " at " << x << "," << y;
            }
    }
}

// A is 6 x 6, larger than the rectangles used, so B and D alone do the limiting. In "B smaller"
// just the pixels with x and y of 1 or 2 are written, although D has room for more.
TEST(PixelCompose, BlendScanIntoRectStaysInsideTheSmallerOfBAndD) {
    // B smaller than D, and D smaller than B: only the rect's part inside both is written, and B is
    // read where D is written.
    struct TCase {
        const char* Name;
        int BSize, DSize;
        TRect Rect;
    };
    const TCase cases[] = {
        {"B smaller", 3, 5, TRect{1, 1, 5, 5}},
        {"D smaller", 5, 3, TRect{1, 1, 5, 5}},
        {"both past the top left", 3, 3, TRect{-2, -2, 2, 2}},
    };
    for (const auto& c : cases) {
        TBmpScan a = MakeScan24(6, 6, {200, 200, 200}), b = MakeScan24(c.BSize, c.BSize, {0, 0, 0});
        TBmpScan d = MakeScan24(c.DSize, c.DSize, {1, 1, 1});
        // Red again encodes the position. In the 5 x 5 picture the sum can pass 255 and wrap, as
        // at (4, 4) with 320, but D is 3 x 3 there and the compared values end at 160.
        for (int y = 0; y < c.BSize; ++y)
            for (int x = 0; x < c.BSize; ++x) Set(b, x, y, {uint8_t(20 * x + 60 * y), 0, 0});
        BlendScanIntoRect(a, b, d, 128, c.Rect);
        for (int y = 0; y < c.DSize; ++y)
            for (int x = 0; x < c.DSize; ++x) {
                const bool in = x >= c.Rect.Left && y >= c.Rect.Top && x < c.Rect.Right && y < c.Rect.Bottom &&
                    x < c.BSize && y < c.BSize;
                // At (1, 1) B's red is 80, so the result is (200 * 128 + 80 * 128) div 256 = 140.
                // Green and blue are half of A's 200, as B has 0 there.
                const TRgb want =
                    in ? TRgb{uint8_t((200 * 128 + (20 * x + 60 * y) * 128) / 256), 100, 100} : TRgb{1, 1, 1};
                EXPECT_EQ(At(d, x, y), want) << c.Name << " at " << x << "," << y;
            }
    }
}

// The level is the share of the picture, not of the tint: 0 gives the pure tint and 255 leaves the
// picture unchanged. 256 wraps to 0. At 128, red is (200 * 128 + 10 * 128) div 256 = 105.
TEST(PixelCompose, TintScanRectTable) {
    struct TCase {
        int Level;
        TRgb Expect;
    };
    const TCase cases[] = {{255, {200, 100, 0}}, {0, {10, 20, 30}}, {256, {10, 20, 30}}, {128, {105, 60, 15}}};
    for (const auto& c : cases) {
        TBmpScan s = MakeScan24(3, 3, {200, 100, 0});
        TintScanRect(s, TRect{1, 1, 10, 10}, RGBToColor(10, 20, 30), c.Level);
        EXPECT_EQ(At(s, 2, 2), c.Expect) << c.Level;
        EXPECT_EQ(At(s, 0, 0), (TRgb{200, 100, 0})) << c.Level;
    }
}

// The rectangle is relative to the work area's origin when pixels are read, yet it is clipped to
// the 4 x 4 picture and not to the 2 x 2 work area.
TEST(PixelCompose, TintedRectBitmapReadsAtWorkAreaOrigin) {
    TBmpScan s = MakeScan24(4, 4, {0, 0, 0});
    Set(s, 3, 2, {200, 200, 200});
    SetScanArea(s, 2, 1, 2, 2);
    TRect clipped;
    auto b = TintedScanRectBitmap(s, TRect{1, 1, 9, 9}, RGBToColor(0, 0, 0), 128, clipped);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(clipped, (TRect{1, 1, 4, 4}));
    EXPECT_EQ(b->PixelColor(0, 0), RGBToColor(100, 100, 100));  // scan pixel (1 + 2, 1 + 1)
}

// The picture is black, so any brightness in the result comes from the white behind it. The ends
// of the mask range are exact: a plain formula for mask 0 would give 255 * 255 shr 8 = 254 instead
// of 255. With SkipFull set, pixels whose effective mask is 255 leave the destination alone.
TEST(PixelCompose, ApplyMaskOverWhiteTable) {
    struct TCase {
        uint8_t Mask;
        bool Positive, SkipFull;
        TRgb Expect;
    };
    const TRgb kept{9, 9, 9};
    const TCase cases[] = {
        {128, true, false, {126, 126, 126}},  // (0 * 128 + 255 * 127) shr 8
        {255, true, false, {0, 0, 0}},
        {0, true, false, {255, 255, 255}},
        {0, false, false, {0, 0, 0}},  // inverted: 255
        {255, true, true, kept},
        {0, false, true, kept},
    };
    for (const auto& c : cases) {
        TBmpScan p = MakeScan24(2, 2, {0, 0, 0}), m = MakeScan8(2, 2, c.Mask), d = MakeScan24(2, 2, kept);
        // A work area smaller than the picture is set on purpose, so that the checks after the
        // call can tell restored values from reset ones. BlendScansAt, by contrast, leaves its
        // narrowed areas behind.
        SetScanArea(p, 1, 1, 1, 1);
        ApplyMaskOverWhite(p, m, d, c.Positive, c.SkipFull, 0, 0, TRect{0, 0, 2, 2}, TRect{0, 0, 2, 2});
        EXPECT_EQ(At(d, 1, 1), c.Expect) << int(c.Mask) << c.Positive << c.SkipFull;
        EXPECT_EQ(p.X, 1);  // work areas restored
        EXPECT_EQ(p.Width, 1);
    }
}

// B is one pixel narrower than the rectangle, and the missing pixel counts as white. The 49 also
// fixes which side the mask weighs: the other way round, 128 * 100 shr 8 would be 50.
TEST(PixelCompose, BlendScansByMaskOutsideBIsWhite) {
    TBmpScan a = MakeScan24(3, 1, {0, 0, 0}), b = MakeScan24(2, 1, {100, 100, 100});
    TBmpScan m = MakeScan8(3, 1, 0), d = MakeScan24(3, 1, {7, 7, 7});
    m.Rows[0][0] = 128;
    BlendScansByMask(a, b, m, d, false, false, 0, 0, TRect{0, 0, 3, 1}, TRect{0, 0, 3, 1});
    EXPECT_EQ(At(d, 0, 0), (TRgb{49, 49, 49}));     // (128 * 0 + 127 * 100) shr 8
    EXPECT_EQ(At(d, 1, 0), (TRgb{100, 100, 100}));  // mask 0: B
    EXPECT_EQ(At(d, 2, 0), (TRgb{255, 255, 255}));  // past B's bitmap
}

// Unlike ComposeScansKeyed, these routines show B where A has the key. The copy returns 1 when
// something was placed and 0 when the position lies outside the destination.
TEST(PixelCompose, KeyedBitmapCopiesAndBlends) {
    TDibBitmap a(3, 1, 24), b(3, 1, 24), d(4, 2, 24);
    a.SetPixelColor(0, 0, RGBToColor(0, 0, 0));
    a.SetPixelColor(1, 0, RGBToColor(100, 100, 100));
    a.SetPixelColor(2, 0, ColorOf(kKey));
    for (int x = 0; x < 3; ++x) b.SetPixelColor(x, 0, RGBToColor(50, 60, 70));
    EXPECT_EQ(CopyBitmapRectKeyed(&a, &b, &d, 1, 1, TRect{0, 0, 3, 1}, TRect{0, 0, 3, 1}, ColorOf(kKey)), 1);
    EXPECT_EQ(d.PixelColor(2, 1), RGBToColor(100, 100, 100));
    EXPECT_EQ(d.PixelColor(3, 1), RGBToColor(50, 60, 70));  // key: B shows
    EXPECT_EQ(d.PixelColor(0, 1), clWhite);
    EXPECT_EQ(CopyBitmapRectKeyed(&a, &b, &d, 9, 9, TRect{0, 0, 3, 1}, TRect{0, 0, 3, 1}, ColorOf(kKey)), 0);

    // Level -64 lightens A by 64/255 towards white and ignores B.
    BlendBitmapRectKeyed(&a, &b, &d, 0, 0, TRect{0, 0, 3, 1}, TRect{0, 0, 3, 1}, -64, ColorOf(kKey));
    EXPECT_EQ(d.PixelColor(0, 0), RGBToColor(64, 64, 64));
    EXPECT_EQ(d.PixelColor(1, 0), RGBToColor(138, 138, 138));
    EXPECT_EQ(d.PixelColor(2, 0), RGBToColor(50, 60, 70));
    // Level 64: (64 a + 191 b) div 255.
    BlendBitmapRectKeyed(&a, &b, &d, 0, 0, TRect{0, 0, 3, 1}, TRect{0, 0, 3, 1}, 64, ColorOf(kKey));
    EXPECT_EQ(d.PixelColor(1, 0),
              RGBToColor((6400 + 191 * 50) / 255, (6400 + 191 * 60) / 255, (6400 + 191 * 70) / 255));
}

// The rectangles are passed in and shortened in place. The width is the smallest of 8 (A from
// column 2 on), 6 (B) and 4 (D right of column 4), the height the smallest of 8, 8 and 7, so each
// rectangle ends up 4 x 7.
TEST(PixelCompose, ClipComposeRectsTakesSmallerSizeAndDestExtent) {
    TDibBitmap a(10, 10, 24), b(6, 8, 24), d(8, 8, 24);
    TRect ra{2, 2, 12, 12}, rb{0, 0, 6, 8}, dest;
    ASSERT_TRUE(ClipComposeRects(a, b, d, 4, 1, rb, ra, dest));
    EXPECT_EQ(dest, (TRect{4, 1, 8, 8}));
    EXPECT_EQ(ra, (TRect{2, 2, 6, 9}));
    EXPECT_EQ(rb, (TRect{0, 0, 4, 7}));
    // This rectangle begins past A's 10 x 10 pixels, so nothing remains and the answer is false.
    TRect far{20, 20, 30, 30};
    EXPECT_FALSE(ClipComposeRects(a, b, d, 0, 0, rb, far, dest));
}

TEST(PixelCompose, KeyedDrawsAndMerges) {
    TDibBitmap overlay(3, 2, 24);
    overlay.SetPixelColor(0, 0, ColorOf(kKey));
    overlay.SetPixelColor(1, 0, RGBToColor(1, 2, 3));
    TBmpScan s = MakeScan24(3, 3, {9, 9, 9});
    DrawBitmapKeyedOnScan(&overlay, s, ColorOf(kKey), 1, 2);  // clipped at the bottom and right
    EXPECT_EQ(At(s, 1, 2), (TRgb{9, 9, 9}));
    EXPECT_EQ(At(s, 2, 2), (TRgb{1, 2, 3}));
    // One column is cut off at the left, so overlay pixel (1, 0) lands at (0, 0).
    DrawBitmapKeyedOnScan(&overlay, s, ColorOf(kKey), -1, 0);  // negative X is clipped, not read
    EXPECT_EQ(At(s, 0, 0), (TRgb{1, 2, 3}));

    TBmpScan o = MakeScan24(2, 2, {255, 0, 0}), bg = MakeScan24(4, 4, {7, 7, 7});
    Set(o, 1, 1, {254, 254, 254});
    // The result goes into the overlay o, not the background. The pure red pixel gives way to the
    // background pixel one further right and down, while the near-white 254 stays.
    MergeScanOverBackground(o, bg, TPoint{1, 1});
    EXPECT_EQ(At(o, 0, 0), (TRgb{7, 7, 7}));
    EXPECT_EQ(At(o, 1, 1), (TRgb{254, 254, 254}));

    TBmpScan frame = MakeScan24(2, 1, kKey), pict = MakeScan24(2, 1, {3, 3, 3}), dst = MakeScan24(3, 1, {0, 0, 0});
    Set(frame, 1, 0, {1, 1, 1});
    // The frame acts as a stencil: its key pixel lets the picture through into the destination,
    // and its other pixel writes nothing.
    FillKeyHolesFromScan(frame, pict, dst, ColorOf(kKey), 1, 0, TRect{0, 0, 2, 1}, TRect{0, 0, 2, 1});
    EXPECT_EQ(At(dst, 1, 0), (TRgb{3, 3, 3}));
    EXPECT_EQ(At(dst, 2, 0), (TRgb{0, 0, 0}));

    TBmpScan src = MakeScan24(2, 2, {5, 5, 5}), tgt = MakeScan24(2, 2, {0, 0, 0});
    Set(src, 0, 0, kKey);
    // Just source pixel (0, 0) falls inside the target, and it has the key colour, so the target
    // stays black. With the offset (-1, -1) pixel (1, 1) is the one that lands.
    CopyScanRectKeyed(src, tgt, TRect{0, 0, 2, 2}, ColorOf(kKey), TPoint{1, 1});  // partly outside: clipped
    EXPECT_EQ(At(tgt, 1, 1), (TRgb{0, 0, 0}));
    CopyScanRectKeyed(src, tgt, TRect{0, 0, 2, 2}, ColorOf(kKey), TPoint{-1, -1});
    EXPECT_EQ(At(tgt, 0, 0), (TRgb{5, 5, 5}));
}

// A and B limit the size of the rectangle, while the third scan limits its edges. The width is
// min(5, 8, 6 - 2) = 4 and the height min(9, 4, 6 - 1) = 4, which gives right 6 and bottom 5.
TEST(PixelCompose, ClipRectToScans) {
    TBmpScan a = MakeScan24(5, 9, {0, 0, 0}), b = MakeScan24(8, 4, {0, 0, 0}), t = MakeScan24(6, 6, {0, 0, 0});
    TRect r{2, 1, 20, 20};
    EXPECT_TRUE(ClipRectToScans(a, b, t, r));
    EXPECT_EQ(r, (TRect{2, 1, 6, 5}));
    TRect off{10, 10, 12, 12};
    EXPECT_FALSE(ClipRectToScans(a, b, t, off));
}

// Two source pixels stretched over four columns cover two each, so columns 1 and 2 are red and
// columns 3 and 4 keep the destination. Mixing neighbours while stretching would blur the key
// colour and spoil the comparison with it.
TEST(PixelCompose, StretchBlendBitmapRectKeysTheStretchedSource) {
    TDibBitmap src(2, 1, 24), dst(6, 2, 24);
    src.SetPixelColor(0, 0, RGBToColor(200, 0, 0));
    src.SetPixelColor(1, 0, ColorOf(kKey));
    for (int x = 0; x < 6; ++x) dst.SetPixelColor(x, 1, RGBToColor(0, 0, 100));
    StretchBlendBitmapRect(&src, &dst, TRect{0, 0, 2, 1}, 255, ColorOf(kKey), TRect{1, 1, 5, 2});
    EXPECT_EQ(dst.PixelColor(1, 1), RGBToColor(200, 0, 0));
    EXPECT_EQ(dst.PixelColor(2, 1), RGBToColor(200, 0, 0));
    EXPECT_EQ(dst.PixelColor(3, 1), RGBToColor(0, 0, 100));  // key: the destination stays
    EXPECT_EQ(dst.PixelColor(0, 1), RGBToColor(0, 0, 100));
    StretchBlendBitmapRect(&src, &dst, TRect{0, 0, 2, 1}, 128, ColorOf(kKey), TRect{1, 1, 5, 2});
    // The first call already left 200 here, so blending 200 with itself must give 200 back.
    // Dividing by 256 would lose one and give 199.
    EXPECT_EQ(dst.PixelColor(1, 1), RGBToColor((128 * 200 + 127 * 200) / 255, 0, 0));
}

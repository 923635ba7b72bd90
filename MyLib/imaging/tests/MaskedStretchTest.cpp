/*
 * Stretches, blends, masks and tiles small synthetic scans and compares chosen pixels or
 * rectangles with values worked out by hand. Uniform sources isolate the mixing arithmetic, a
 * two-column source shows which pixel a coordinate picks, and the gray mask test rebuilds its
 * reference through lower-level functions. The tile tests check the plan, the tiles cut from it,
 * and which tiles reach the draw callback.
 */
#include <gtest/gtest.h>

#include "ScanTestUtil.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/MaskedStretch.h"
#include "imaging/core/Resample.h"

TEST(MaskedStretch, MaskAndLevelTable) {
    struct TCase {
        const char* Name;
        uint8_t Mask;
        int Skip, Level;
        bool HasMask;
        TRgb Expect;
    };
    // With skip 10, a mask of 10 still leaves the destination and 245 (255 - 10) already writes
    // the full source. Level 128 gives 255 * 128 shr 8 = 127.
    const TCase cases[] = {
        {"no mask, level 255", 0, 0, 255, false, {255, 255, 255}},
        {"level 128 white over black", 0, 0, 128, false, {127, 127, 127}},
        {"mask = skip leaves dest", 0, 0, 255, true, {0, 0, 0}},
        {"mask = 255 - skip writes", 255, 0, 255, true, {255, 255, 255}},
        {"mask 128 mixes", 128, 0, 255, true, {126, 126, 126}},  // (255 * 127 + 0 * 128) shr 8
        {"skip 10", 10, 10, 255, true, {0, 0, 0}},
        {"skip 10 full at 245", 245, 10, 255, true, {255, 255, 255}},
    };
    for (const auto& c : cases) {
        TBmpScan s = MakeScan24(4, 4, {255, 255, 255}), d = MakeScan24(8, 8, {0, 0, 0});
        TBmpScan m = c.HasMask ? MakeScan8(4, 4, c.Mask) : TBmpScan();
        StretchScanMaskedRect(s, d, m, false, c.Skip, c.Level, TRect{0, 0, 8, 8}, TRect{0, 0, 4, 4});
        EXPECT_EQ(At(d, 3, 5), c.Expect) << c.Name;
    }
}

TEST(MaskedStretch, SmoothInterpolatesAndNearestPicks) {
    TBmpScan s = MakeScan24(2, 1, {0, 0, 0});
    Set(s, 1, 0, {200, 200, 200});
    TBmpScan d = MakeScan24(4, 1, {9, 9, 9});
    StretchScanMaskedRect(s, d, TBmpScan(), true, 0, 255, TRect{0, 0, 4, 1}, TRect{0, 0, 2, 1});
    // x = (a + 0.5) / 2 - 0.5: -0.25, 0.25, 0.75, 1.25 (limited to column 1)
    EXPECT_EQ(At(d, 1, 0).R, 50);
    // Position 0.75 weighs the two columns 1 to 3, so 200 * 0.75 = 150. At x = 3 the position
    // passes the last column and takes its value unmixed.
    EXPECT_EQ(At(d, 2, 0).R, 150);
    EXPECT_EQ(At(d, 3, 0).R, 200);
    // Nearest has no half-pixel shift: the position is x * 2 / 4, and a tie goes to the even
    // column.
    StretchScanMaskedRect(s, d, TBmpScan(), false, 0, 255, TRect{0, 0, 4, 1}, TRect{0, 0, 2, 1});
    EXPECT_EQ(At(d, 1, 0).R, 0);    // round(0.5) = 0
    EXPECT_EQ(At(d, 3, 0).R, 200);  // round(1.5) = 2, limited to 1
    // The whole source onto a frame; only the part is drawn.
    TBmpScan e = MakeScan24(8, 8, {9, 9, 9});
    StretchScanMasked(s, e, TBmpScan(), false, 255, TRect{4, 0, 8, 8}, TRect{0, 0, 8, 8});
    EXPECT_EQ(At(e, 3, 0), (TRgb{9, 9, 9}));
    // Column 5 maps to 5 * 2 / 8 = 1.25, so source column 1. Mapping the source onto the part
    // alone would give (5 - 4) * 2 / 4 = 0.5 and pick the black column 0.
    EXPECT_EQ(At(e, 5, 3).R, 200);
}

TEST(MaskedStretch, BlendNearest) {
    TBmpScan s = MakeScan24(2, 2, {200, 100, 0}), d = MakeScan24(4, 4, {0, 0, 100});
    StretchScanBlendNearest(s, d, TRect{0, 0, 2, 2}, 128, TRect{0, 0, 4, 4});
    EXPECT_EQ(At(d, 0, 0), (TRgb{100, 50, 50}));
    TBmpScan d2 = MakeScan24(4, 4, {0, 0, 100});
    // Source rows past the bounds are skipped.
    StretchScanBlendNearest(s, d2, TRect{0, 1, 2, 3}, 255, TRect{0, 0, 4, 4});
    EXPECT_EQ(At(d2, 0, 0), (TRgb{200, 100, 0}));
    // The source rectangle starts at row 1 of two, so the lower destination rows map to row 2 or
    // beyond and keep their old colour.
    EXPECT_EQ(At(d2, 0, 3), (TRgb{0, 0, 100}));
}

TEST(MaskedStretch, GrayMaskPathByGrowth) {
    TDibBitmap b(4, 2, 24);
    for (int x = 0; x < 4; ++x) b.SetPixelColor(x, 0, RGBToColor(x * 60, 0, 0));
    TBmpScan mask;
    // Smooth off: always the resampler.
    ScaleToGrayMask(&b, mask, 8, false, 4);
    auto ref = ResampleBitmap24(&b, 8, 4);
    TBmpScan refScan, refMask;
    AttachScanGraphic(refScan, ref.get());
    MakeGrayMaskScan(refScan, refMask);
    ASSERT_NE(mask.Bitmap, nullptr);
    EXPECT_EQ(mask.Bitmap->BitCount(), 8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(mask.Rows[y][x], refMask.Rows[y][x]) << x << "," << y;
    // Smooth and growing on both axes: the fixed-point enlarger.
    ScaleToGrayMask(&b, mask, 8, true, 4);
    TBmpScan src, big, bigMask;
    AttachScanGraphic(src, &b);
    CreateScan(big, 8, 4, 24);
    ResizeScanAreaBilinear(src, big);
    MakeGrayMaskScan(big, bigMask);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(mask.Rows[y][x], bigMask.Rows[y][x]) << x << "," << y;
    // The mask still holds the bitmap of the call before, so this shows that a null source clears
    // it.
    ScaleToGrayMask(nullptr, mask, 8, true, 4);
    EXPECT_EQ(mask.Bitmap, nullptr);
}

TEST(MaskedStretch, TilePlanForAPrintedPage) {
    TMySepDIB p = PlanSmoothTiles(1000, 800, 3000, 2400, false);
    EXPECT_EQ(p.FactorX, 2);
    EXPECT_EQ(p.FactorY, 2);
    // The work size is half the destination, so each source pixel becomes 1.5 work pixels: 250
    // columns need a buffer 375 wide, and the 268 rows of the last tile need 402.
    EXPECT_EQ(p.WorkWidth, 1500);
    EXPECT_EQ(p.WorkHeight, 1200);
    EXPECT_EQ(p.Columns, 4);
    EXPECT_EQ(p.TileWidth, 250);
    EXPECT_EQ(p.Rows, 3);
    EXPECT_EQ(p.TileHeight, 266);
    EXPECT_EQ(p.DestTileWidth, 750);
    EXPECT_EQ(p.DestTileHeight, 800);
    EXPECT_EQ(p.BufferWidth, 375);
    EXPECT_EQ(p.BufferHeight, 402);  // the last row holds 268 rows
    // Every source row and column is drawn: the last tiles take the rest (800 = 2 * 266 + 268).
    auto tiles = SmoothTiles(p, 1000, 800, TRect{0, 0, 3000, 2400});
    ASSERT_EQ(tiles.size(), 12u);
    EXPECT_EQ(tiles.back().Source, (TRect{750, 532, 1000, 800}));
    EXPECT_EQ(tiles.back().Dest, (TRect{2250, 1600, 3000, 2400}));
    EXPECT_EQ(tiles.back().Scaled, (TRect{0, 0, 375, 402}));
    TMySepDIB q = PlanSmoothTiles(1000, 800, 3000, 2400, true);
    EXPECT_EQ(q.FactorX, 1);
    EXPECT_EQ(q.WorkWidth, 3000);
}

TEST(MaskedStretch, WhiteTilesAreSkipped) {
    TBmpScan page = MakeScan24(2000, 100, {255, 255, 255});
    Set(page, 1500, 50, {0, 0, 0});
    std::vector<TRect> drawn;
    ASSERT_TRUE(DrawScanSmooth(page, TRect{0, 0, 2000, 100}, false, false, false,
                               [&](const TDibBitmap&, const TRect&, const TRect& dest) { drawn.push_back(dest); }));
    ASSERT_EQ(drawn.size(), 1u);
    // The ink at column 1500 lies in the right half, so the white left half never reaches the
    // callback.
    EXPECT_EQ(drawn[0], (TRect{1000, 0, 2000, 100}));
    TBmpScan white = MakeScan24(50, 50, {255, 255, 255});
    int calls = 0;
    DrawScanSmooth(white, TRect{0, 0, 50, 50}, false, false, true, [&](auto&, auto&, auto&) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(RectHasInk(white, TRect{0, 0, 50, 50}));
    // The rectangle runs 400 columns past the page's right edge and must still find the ink at
    // column 1500.
    EXPECT_TRUE(RectHasInk(page, TRect{1400, 0, 2400, 100}));
}

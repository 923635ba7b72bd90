#include <gtest/gtest.h>

#include "ScanTestUtil.h"
#include "imaging/core/SkinSlice.h"

namespace {
// 30 x 30 skin: each pixel (x, y) holds red x, green y, blue 7.
TBmpScan Skin() {
    TBmpScan s = MakeScan24(30, 30, {0, 0, 0});
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) Set(s, x, y, {uint8_t(x), uint8_t(y), 7});
    return s;
}

// Picture whose column x holds red x and blue `tag`.
TBmpScan Columns(int w, int h, uint8_t tag) {
    TBmpScan s = MakeScan24(w, h, {0, 0, 0});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Set(s, x, y, {uint8_t(x), 0, tag});
    return s;
}
}  // namespace

TEST(SkinSlice, NineSliceRectsTable) {
    TRect r[9];
    NineSliceRects(r, 100, 40, 10, 5, 20, 8);
    const TRect expect[9] = {{0, 0, 10, 5},   {10, 0, 80, 5},   {80, 0, 100, 5},  {0, 5, 10, 32},  {10, 5, 80, 32},
                             {80, 5, 100, 32}, {0, 32, 10, 40}, {10, 32, 80, 40}, {80, 32, 100, 40}};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(r[i], expect[i]) << i;
}

TEST(SkinSlice, CornersStayAndEdgesStretch) {
    TBmpScan skin = Skin();
    TBmpScan d = MakeScan24(110, 50, {255, 255, 255});
    DrawScanNineSlice(skin, d, TRect{5, 5, 105, 45}, true, TRect{10, 10, 10, 10});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            ASSERT_EQ(At(d, 5 + x, 5 + y), At(skin, x, y));                 // top-left
            ASSERT_EQ(At(d, 95 + x, 5 + y), At(skin, 20 + x, y));           // top-right
            ASSERT_EQ(At(d, 5 + x, 35 + y), At(skin, x, 20 + y));           // bottom-left
            ASSERT_EQ(At(d, 95 + x, 35 + y), At(skin, 20 + x, 20 + y));     // bottom-right
        }
    // The top edge: skin columns 10..19 over 80 destination columns, rows unchanged.
    EXPECT_EQ(At(d, 15, 5).R, 10);
    EXPECT_EQ(At(d, 86, 9), (TRgb{19, 4, 7}));  // column round(71 / 8) = 9 of the edge, row 4
    EXPECT_EQ(At(d, 4, 4), (TRgb{255, 255, 255}));
    EXPECT_EQ(At(d, 50, 25).B, 7);  // centre drawn

    TBmpScan keep = MakeScan24(100, 40, {1, 2, 3});
    DrawScanNineSlice(skin, keep, TRect{0, 0, 100, 40}, false, TRect{10, 10, 10, 10});
    EXPECT_EQ(At(keep, 50, 20), (TRgb{1, 2, 3}));
    EXPECT_EQ(At(keep, 50, 5).B, 7);
}

TEST(SkinSlice, BitmapVariantsAndThreeSlice) {
    TBmpScan skin = Skin();
    TDibBitmap dest(60, 10, 24);
    DrawBitmapThreeSliceH(skin.Bitmap, &dest, TRect{0, 0, 60, 10}, 5, 5);
    EXPECT_EQ(dest.PixelColor(0, 0), RGBToColor(0, 0, 7));
    EXPECT_EQ(dest.PixelColor(59, 9), RGBToColor(29, 27, 7));   // right cap 1:1 in x, rows stretched 30 -> 10
    EXPECT_EQ(dest.PixelColor(4, 0), RGBToColor(4, 0, 7));
    TDibBitmap nine(40, 40, 24);
    DrawBitmapNineSlice(skin.Bitmap, &nine, TRect{20, 20, 80, 80}, 10, 10, 10, 10);  // cut to (20, 20, 40, 40)
    EXPECT_EQ(nine.PixelColor(20, 20), RGBToColor(0, 0, 7));
    EXPECT_EQ(nine.PixelColor(39, 39), RGBToColor(29, 29, 7));
    EXPECT_EQ(nine.PixelColor(19, 19), clWhite);
    TBmpScan inner = MakeScan24(5, 5, {0, 0, 0});
    StretchScanInner(skin, inner, TRect{0, 0, 5, 5}, TRect{10, 10, 10, 10});
    EXPECT_EQ(At(inner, 0, 0), (TRgb{10, 10, 7}));
}

TEST(SkinSlice, TransitionsTable) {
    struct TCase { int Kind, W, Progress; int FirstB, BCount; };  // columns of B shown (slides)
    const TCase slides[] = {{3, 101, 0, 0, 0}, {3, 101, 100, 0, 101}, {3, 101, 50, 0, 50}, {4, 100, 25, 75, 25}};
    for (const auto& c : slides) {
        TBmpScan a = Columns(c.W, 3, 1), b = Columns(c.W, 3, 2), d = MakeScan24(c.W, 3, {0, 0, 0});
        DrawTransitionFrame(a, b, d, c.Kind, c.Progress, TRect{0, 0, c.W, 3});
        int count = 0;
        for (int x = 0; x < c.W; ++x) count += At(d, x, 1).B == 2;
        EXPECT_EQ(count, c.BCount) << c.Kind << "/" << c.Progress;
        if (c.BCount) {
            EXPECT_EQ(At(d, c.FirstB, 0).B, 2);
        }
    }
    // Kind 3 at 50 on 101: B's rightmost 50 columns at the left edge, A in place after them.
    TBmpScan a = Columns(101, 2, 1), b = Columns(101, 2, 2), d = MakeScan24(101, 2, {0, 0, 0});
    DrawTransitionFrame(a, b, d, 3, 50, TRect{0, 0, 101, 2});
    EXPECT_EQ(At(d, 0, 0), (TRgb{51, 0, 2}));
    EXPECT_EQ(At(d, 50, 0), (TRgb{50, 0, 1}));
}

TEST(SkinSlice, DoorsTable) {
    // Door kind 7 at 100 shows B only; kind 9 at 100 on an even width shows B complete.
    for (auto [kind, w] : {std::pair{7, 101}, std::pair{9, 100}, std::pair{7, 100}}) {
        TBmpScan a = Columns(w, 2, 1), b = Columns(w, 2, 2), d = MakeScan24(w, 2, {0, 0, 0});
        DrawTransitionFrame(a, b, d, kind, 100, TRect{0, 0, w, 2});
        for (int x = 0; x < w; ++x) ASSERT_EQ(At(d, x, 0), (TRgb{uint8_t(x), 0, 2})) << kind << " " << w << " " << x;
    }
    // Kind 9 at 100 on 101: the right leaf sits one column right of B's place; A's middle column stays.
    TBmpScan a = Columns(101, 2, 1), b = Columns(101, 2, 2), d = MakeScan24(101, 2, {0, 0, 0});
    DrawTransitionFrame(a, b, d, 9, 100, TRect{0, 0, 101, 2});
    EXPECT_EQ(At(d, 50, 0), (TRgb{50, 0, 1}));
    EXPECT_EQ(At(d, 51, 0), (TRgb{50, 0, 2}));
    EXPECT_EQ(At(d, 100, 0), (TRgb{99, 0, 2}));
    // Kind 7 at 50 on 100: e = 25; A's inner quarters at the edges, B in place between.
    TBmpScan d7 = MakeScan24(100, 2, {0, 0, 0});
    DrawTransitionFrame(a, b, d7, 7, 50, TRect{0, 0, 100, 2});
    EXPECT_EQ(At(d7, 0, 0), (TRgb{25, 0, 1}));
    EXPECT_EQ(At(d7, 75, 0), (TRgb{50, 0, 1}));
    EXPECT_EQ(At(d7, 40, 0), (TRgb{40, 0, 2}));
    // Rows: kind 10 at 100 on an even height shows B.
    TBmpScan ra = MakeScan24(2, 4, {0, 0, 1}), rb = MakeScan24(2, 4, {0, 0, 2}), rd = MakeScan24(2, 4, {0, 0, 0});
    DrawTransitionFrame(ra, rb, rd, 10, 100, TRect{0, 0, 2, 4});
    EXPECT_EQ(At(rd, 1, 3).B, 2);
    for (int kind : {2, 11}) {
        TBmpScan u = MakeScan24(4, 4, {9, 9, 9});
        DrawTransitionFrame(ra, rb, u, kind, 50, TRect{0, 0, 4, 4});
        EXPECT_EQ(At(u, 1, 1), (TRgb{9, 9, 9}));
    }
}

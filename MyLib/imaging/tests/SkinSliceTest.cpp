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
    const TRect expect[9] = {{0, 0, 10, 5},    {10, 0, 80, 5},  {80, 0, 100, 5},  {0, 5, 10, 32},   {10, 5, 80, 32},
                             {80, 5, 100, 32}, {0, 32, 10, 40}, {10, 32, 80, 40}, {80, 32, 100, 40}};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(r[i], expect[i]) << i;
}

TEST(SkinSlice, CornersStayAndEdgesStretch) {
    TBmpScan skin = Skin();
    TBmpScan d = MakeScan24(110, 50, {255, 255, 255});
    DrawScanNineSlice(skin, d, TRect{5, 5, 105, 45}, true, TRect{10, 10, 10, 10});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            ASSERT_EQ(At(d, 5 + x, 5 + y), At(skin, x, y));              // top-left
            ASSERT_EQ(At(d, 95 + x, 5 + y), At(skin, 20 + x, y));        // top-right
            ASSERT_EQ(At(d, 5 + x, 35 + y), At(skin, x, 20 + y));        // bottom-left
            ASSERT_EQ(At(d, 95 + x, 35 + y), At(skin, 20 + x, 20 + y));  // bottom-right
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
    EXPECT_EQ(dest.PixelColor(59, 9), RGBToColor(29, 27, 7));  // right cap 1:1 in x, rows stretched 30 -> 10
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
    struct TCase {
        int Kind, W, Progress;
        int FirstB, BCount;
    };  // columns of B shown (slides)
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

namespace {

// Picture whose pixel (x, y) holds red x, green y and blue `tag`.
TBmpScan Tagged(int w, int h, uint8_t tag) {
    TBmpScan s = MakeScan24(w, h, {0, 0, 0});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Set(s, x, y, {uint8_t(x), uint8_t(y), tag});
    return s;
}

// What the frame's pixel (x, y), relative to its rectangle, shows: the picture (1 = a, 2 = b) and
// the place read in it, written out from the kinds' definitions one pixel at a time.
struct TShown {
    int Pict, X, Y;
};

TShown ReferenceFrame(int kind, int p, int W, int H, int x, int y) {
    const bool rows = kind == 5 || kind == 6 || kind == 8 || kind == 10;
    const int n = rows ? H : W, t = rows ? y : x;
    auto at = [&](int pict, int along) { return rows ? TShown{pict, x, along} : TShown{pict, along, y}; };
    switch (kind) {
    case 3:
    case 5: {
        const int s = p * n / 100;
        return t < s ? at(2, t + n - s) : at(1, t);
    }
    case 4:
    case 6: {
        const int s = p * n / 100;
        return t >= n - s ? at(2, t - (n - s)) : at(1, t);
    }
    case 7:
    case 8:
    case 9:
    case 10: {
        const bool open = kind <= 8;
        const int e = open ? n / 2 - p * n / 200 : p * n / 200;
        const int leaf = open ? 1 : 2, mid = open ? 2 : 1;
        if (t < e) return at(leaf, n / 2 - e + t);
        if (t >= n - e) return at(leaf, n / 2 + t - (n - e));
        return at(mid, t);
    }
    default:
        return TShown{0, x, y};
    }
}

}  // namespace

TEST(SkinSlice, TransitionFramesMatchTheReference) {
    // Pictures larger than the frame's rectangle, which sits at (3, 2): every kind, odd and even
    // sizes, progress values whose divisions truncate.
    const TRect rect{3, 2, 3 + 11, 2 + 8};
    for (auto [W, H] : {std::pair{11, 8}, std::pair{10, 7}}) {
        const TRect r{rect.Left, rect.Top, rect.Left + W, rect.Top + H};
        for (int kind = 2; kind <= 11; ++kind)
            for (int p : {0, 1, 33, 50, 99, 100}) {
                TBmpScan a = Tagged(20, 14, 1), b = Tagged(20, 14, 2), d = MakeScan24(20, 14, {200, 200, 200});
                if (kind <= 6) SlideTransitionFrame(a, b, d, kind, p, r);
                else DoorTransitionFrame(a, b, d, kind, p, r);
                TBmpScan whole = MakeScan24(20, 14, {200, 200, 200});
                DrawTransitionFrame(a, b, whole, kind, p, r);
                for (int y = 0; y < 14; ++y)
                    for (int x = 0; x < 20; ++x) {
                        const bool inside = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
                        TRgb want{200, 200, 200};
                        // Kinds without a frame, and the other family of each routine, draw nothing.
                        const bool drawn = inside && kind >= 3 && kind <= 10;
                        if (drawn) {
                            const TShown s = ReferenceFrame(kind, p, W, H, x - r.Left, y - r.Top);
                            want = TRgb{uint8_t(s.X + r.Left), uint8_t(s.Y + r.Top), uint8_t(s.Pict)};
                        }
                        ASSERT_EQ(At(whole, x, y), want) << "kind " << kind << " p " << p << " at " << x << "," << y;
                        ASSERT_EQ(At(d, x, y), want) << "kind " << kind << " p " << p << " at " << x << "," << y;
                    }
            }
    }
    // Each routine leaves the other's kinds alone.
    TBmpScan a = Tagged(4, 4, 1), b = Tagged(4, 4, 2), d = MakeScan24(4, 4, {9, 9, 9});
    SlideTransitionFrame(a, b, d, 7, 50, TRect{0, 0, 4, 4});
    DoorTransitionFrame(a, b, d, 3, 50, TRect{0, 0, 4, 4});
    EXPECT_EQ(At(d, 0, 0), (TRgb{9, 9, 9}));
}

TEST(SkinSlice, KeyedCornersShowTheBackground) {
    const TColor key = RGBToColor(255, 0, 255);
    TDibBitmap skin(6, 6, 24), bg(20, 20, 24), target(10, 10, 24), work;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) skin.SetPixelColor(x, y, RGBToColor(10, 20, 30));
    skin.SetPixelColor(0, 0, key);  // a rounded corner
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) bg.SetPixelColor(x, y, RGBToColor(x, y, 99));
    DrawSkinNineSliceKeyed(&skin, &work, &target, false, 5, 7, &bg, key, 2, 2, 2, 2, TRect{0, 0, 10, 10});
    EXPECT_EQ(target.PixelColor(0, 0), RGBToColor(5, 7, 99));  // background under it, moved by the offset
    EXPECT_EQ(target.PixelColor(1, 0), RGBToColor(10, 20, 30));
    EXPECT_EQ(target.PixelColor(5, 5), RGBToColor(10, 20, 30));  // centre stretched
    TDibBitmap cornersOnly(10, 10, 24);
    DrawSkinNineSliceKeyed(&skin, &work, &cornersOnly, true, 0, 0, &bg, key, 2, 2, 2, 2, TRect{0, 0, 10, 10});
    EXPECT_EQ(cornersOnly.PixelColor(5, 5), clWhite);
    EXPECT_EQ(cornersOnly.PixelColor(9, 9), RGBToColor(10, 20, 30));
    // Without a background the skin rectangle is copied as it is, key and all.
    TDibBitmap plain(4, 4, 24);
    DrawSkinCornerKeyed(&skin, nullptr, &plain, 0, 0, nullptr, key, TRect{0, 0, 2, 2}, TRect{0, 0, 2, 2});
    EXPECT_EQ(plain.PixelColor(0, 0), key);
}

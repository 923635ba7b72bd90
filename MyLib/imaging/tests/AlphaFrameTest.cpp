/*
 * Checks how a frame picture with a transparency mask is measured, blended and combined with a
 * photo. The mask byte is the weight of what lies behind the frame: 0 shows the frame, 255 the
 * background. ComputeAlphaWindow turns the mask into the opening's rectangle, which
 * ComposeAlphaFrame then uses to place the photo, so it has to run once the mask is complete.
 * Small flat-coloured scans keep the expected values easy to work out by hand.
 */
#include <gtest/gtest.h>

#include "ScanTestUtil.h"
#include "imaging/core/AlphaFrame.h"

namespace {
// Has no colour plane, which is enough for ComputeAlphaWindow.
TAlphaScan MaskOnly(int w, int h) {
    TAlphaScan a;
    a.Alpha = MakeScan8(w, h, 0);
    return a;
}
}  // namespace

// Right and bottom lie one past the last non-zero pixel, so (5,7) alone gives (5,7)-(6,8). Four
// times -1 stands for no opening. In the case with the lower row further left, the left edge comes
// from a later row than the right one, so the scan cannot stop at the first row found.
TEST(AlphaFrame, WindowIsHalfOpen) {
    struct TCase {
        const char* Name;
        std::vector<TPoint> Set;
        TRect Expect;
    };
    const TCase cases[] = {
        {"all zero", {}, {-1, -1, -1, -1}},
        {"one pixel", {{5, 7}}, {5, 7, 6, 8}},
        {"corners", {{0, 0}, {9, 11}}, {0, 0, 10, 12}},
        {"lower row further left", {{8, 2}, {3, 4}}, {3, 2, 9, 5}},
        {"last column", {{9, 6}}, {9, 6, 10, 7}},
    };
    for (const auto& c : cases) {
        TAlphaScan a = MaskOnly(10, 12);
        for (auto p : c.Set) a.Alpha.Rows[p.Y][p.X] = 255;
        ComputeAlphaWindow(a);
        EXPECT_EQ(a.Window, c.Expect) << c.Name;
        EXPECT_EQ(AlphaWindowIsNonEmpty(a.Window), !c.Set.empty()) << c.Name;
    }
}

TEST(AlphaFrame, WindowNeverReadsRowPadding) {
    TAlphaScan a = MaskOnly(5, 3);  // rows of 5 bytes in a stride of 8
    // Makes sure there is padding to fill, or the test would prove nothing.
    ASSERT_GT(a.Alpha.Bitmap->Stride(), 5u);
    for (int y = 0; y < 3; ++y)
        for (size_t x = 5; x < a.Alpha.Bitmap->Stride(); ++x) a.Alpha.Rows[y][x] = 255;
    ComputeAlphaWindow(a);
    EXPECT_EQ(a.Window, (TRect{-1, -1, -1, -1}));
}

TEST(AlphaFrame, BlendingRule) {
    EXPECT_EQ(BlendAlphaChannel(128, 0, 255), 128);  // round(32640 / 255)
    EXPECT_EQ(BlendAlphaChannel(1, 255, 0), 254);    // round(64770 / 255)
    EXPECT_EQ(BlendAlphaChannel(0, 17, 99), 17);
    EXPECT_EQ(BlendAlphaChannel(255, 17, 99), 99);
    TAlphaScan a;
    a.Color = MakeScan24(2, 1, {0, 0, 0});
    a.Alpha = MakeScan8(2, 1, 128);
    a.AlphaKind = 2;
    TBmpScan d = MakeScan24(4, 2, {255, 255, 255});
    // 2 x 1 stretched to 4 x 2 at (0, 0), only inside the clip.
    BlendAlphaScanRect(a, d, TRect{0, 0, 2, 1}, TRect{0, 0, 4, 2}, TRect{0, 0, 3, 2});
    EXPECT_EQ(At(d, 0, 1), (TRgb{128, 128, 128}));
    // Column 3 is inside the target rectangle but outside the clip, so it keeps its white.
    EXPECT_EQ(At(d, 3, 0), (TRgb{255, 255, 255}));
}

TEST(AlphaFrame, DrawOverCheckerboard) {
    TAlphaScan a;
    a.Color = MakeScan24(16, 16, {0, 0, 0});
    a.Alpha = MakeScan8(16, 16, 255);  // fully transparent: the checkerboard shows
    a.AlphaKind = 2;
    TBmpScan d = MakeScan24(20, 20, {1, 1, 1});
    DrawAlphaFrameOrStretch(a, d, TRect{0, 0, 16, 16}, TRect{2, 2, 18, 18});
    // Squares are counted from the target's corner (2,2): (8,2) is 6 pixels on, in the next
    // square, and (9,9) is one square on in both directions, so grey again.
    EXPECT_EQ(At(d, 2, 2), (TRgb{200, 200, 200}));  // aligned to the target's origin
    EXPECT_EQ(At(d, 8, 2), (TRgb{255, 255, 255}));
    EXPECT_EQ(At(d, 9, 9), (TRgb{200, 200, 200}));
    EXPECT_EQ(At(d, 1, 1), (TRgb{1, 1, 1}));
    a.AlphaKind = 0;  // not valid: a plain stretch of the colour
    DrawAlphaFrameOrStretch(a, d, TRect{0, 0, 16, 16}, TRect{2, 2, 18, 18});
    EXPECT_EQ(At(d, 2, 2), (TRgb{0, 0, 0}));
}

namespace {
// 10 x 10 red frame whose mask opens (2, 3)-(7, 8) fully, with one half-transparent pixel.
TAlphaScan RedFrame() {
    TAlphaScan f;
    f.Color = MakeScan24(10, 10, {200, 0, 0});
    f.Alpha = MakeScan8(10, 10, 0);
    for (int y = 3; y < 8; ++y)
        for (int x = 2; x < 7; ++x) f.Alpha.Rows[y][x] = 255;
    // Still not zero, so this corner stays part of the window, (2,3)-(7,8).
    f.Alpha.Rows[3][2] = 128;
    f.AlphaKind = 2;
    f.TransColor = RGBToColor(0, 0, 90);
    ComputeAlphaWindow(f);
    return f;
}
}  // namespace

TEST(AlphaFrame, ComposeWithoutPhotoFillsWindowWithTransColor) {
    TAlphaScan f = RedFrame();
    ASSERT_EQ(f.Window, (TRect{2, 3, 7, 8}));
    TBmpScan d = MakeScan24(10, 10, {1, 1, 1});
    ComposeAlphaFrame(nullptr, d, TRect{0, 0, 10, 10}, f, false);
    EXPECT_EQ(At(d, 0, 0), (TRgb{200, 0, 0}));
    EXPECT_EQ(At(d, 4, 4), (TRgb{0, 0, 90}));
    EXPECT_EQ(At(d, 6, 7), (TRgb{0, 0, 90}));    // last column and row of the opening
    EXPECT_EQ(At(d, 2, 3), (TRgb{100, 0, 45}));  // round((127 * 200 + 128 * 0) / 255), round(128 * 90 / 255)
    EXPECT_EQ(f.PictSrcRect, f.Window);
}

TEST(AlphaFrame, ComposeFillWindowCoversTheWholeOpening) {
    TAlphaScan f = RedFrame();
    f.FillWindow = true;
    TBmpScan photo = MakeScan24(8, 4, {0, 150, 0});
    TBmpScan d = MakeScan24(10, 10, {1, 1, 1});
    // With an empty rectangle the frame lands as if the whole destination had been given. The
    // photo is scaled by the larger of 5 / 8 and 5 / 4. Pixel (2,3) is skipped because it mixes in
    // the frame's red.
    ComposeAlphaFrame(&photo, d, TRect{}, f, false);
    for (int y = 3; y < 8; ++y)
        for (int x = 2; x < 7; ++x)
            if (x != 2 || y != 3) {
                EXPECT_EQ(At(d, x, y), (TRgb{0, 150, 0})) << x << "," << y;
            }
    // The photo is wider than the opening, yet just past the corner the frame still shows.
    EXPECT_EQ(At(d, 7, 7), (TRgb{200, 0, 0}));
    EXPECT_EQ(f.PictDstRect.Height(), 5);  // 8 x 4 grown to cover 5 x 5: 10 x 5
    EXPECT_EQ(f.PictDstRect.Width(), 10);
}

TEST(AlphaFrame, ScaledStretchWritesOnlyInsideClip) {
    // One flat colour, so smooth and plain scaling must agree and only the clip decides which
    // pixels change.
    TBmpScan s = MakeScan24(4, 4, {10, 20, 30});
    for (bool smooth : {false, true}) {
        TBmpScan d = MakeScan24(8, 8, {0, 0, 0});
        StretchScanRectScaled(s, d, TRect{0, 0, 4, 4}, TRect{0, 0, 8, 8}, TRect{2, 2, 5, 5}, smooth);
        EXPECT_EQ(At(d, 2, 2), (TRgb{10, 20, 30})) << smooth;
        EXPECT_EQ(At(d, 4, 4), (TRgb{10, 20, 30})) << smooth;
        EXPECT_EQ(At(d, 5, 5), (TRgb{0, 0, 0})) << smooth;
        EXPECT_EQ(At(d, 1, 3), (TRgb{0, 0, 0})) << smooth;
    }
}

/*
 * Exercises a TBmpScan through creating, clipping, resizing, flipping, sharing, attaching and
 * freeing, then the colour passes that work on its pixels. The scan filled by CreateScan owns its
 * bitmap, while copies and flipped views borrow it. The area (X, Y, Width, Height) is cut to
 * Bounds, which clipping leaves alone.
 */
#include <gtest/gtest.h>

#include "imaging/core/BitmapConvert.h"
#include "imaging/core/BmpScan.h"

TEST(BmpScan, SetScanAreaClipsToBounds) {
    struct Case {
        int x, y, w, h;
        bool ok;
        int rx, ry, rw, rh;
    };
    const Case cases[] = {
        {-10, -10, 30, 30, true, 0, 0, 20, 20},
        {200, 0, 10, 10, false, 0, 0, 0, 0},
        {100, 0, 10, 10, true, 100, 0, 0, 10},  // touching the right edge counts
        {10, 20, 5, 6, true, 10, 20, 5, 6},
    };
    // One scan serves the cases because clipping goes against Bounds, not the area left by the
    // case before: after the refused case has zeroed the area, {10, 20, 5, 6} still fits.
    TBmpScan s;
    CreateScan(s, 100, 100, 24);
    for (const Case& c : cases) {
        EXPECT_EQ(SetScanArea(s, c.x, c.y, c.w, c.h), c.ok);
        EXPECT_EQ(s.X, c.rx);
        EXPECT_EQ(s.Y, c.ry);
        EXPECT_EQ(s.Width, c.rw);
        EXPECT_EQ(s.Height, c.rh);
        EXPECT_EQ(s.Bounds, (TRect{0, 0, 100, 100}));
    }
    TBmpScan none;
    EXPECT_FALSE(SetScanArea(none, 0, 0, 5, 5));
}

// The result tells whether a new bitmap was made. The same size keeps the old one with its pixels;
// a zero side frees it, answers false and still records the sizes given (0 and 3).
TEST(BmpScan, ResizeScanKeepsSameSizeAndFreesOnZero) {
    TBmpScan s;
    EXPECT_TRUE(ResizeScan(s, 4, 3, 24));
    s.Pixel24(1, 1)[0] = 7;
    TDibBitmap* before = s.Bitmap;
    EXPECT_FALSE(ResizeScan(s, 4, 3, 24));
    EXPECT_EQ(s.Bitmap, before);
    EXPECT_EQ(s.Pixel24(1, 1)[0], 7);
    EXPECT_FALSE(ResizeScan(s, 0, 3, 24));
    EXPECT_EQ(s.Bitmap, nullptr);
    EXPECT_EQ(s.Width, 0);
    EXPECT_EQ(s.Height, 3);
}

TEST(BmpScan, FlipScanViewSharesPixelsUpsideDown) {
    TBmpScan s, v;
    CreateScan(s, 3, 4, 24);
    FlipScanView(s, v);
    // With four rows, row y of the view is row 3 - y of the source, so row 0 lands in row 3.
    v.Pixel24(2, 0)[1] = 42;
    EXPECT_EQ(s.Pixel24(2, 3)[1], 42);
    EXPECT_EQ(v.Bitmap, s.Bitmap);
    EXPECT_FALSE(v.OwnsBitmap());
    DetachScan(v);
    EXPECT_TRUE(s.OwnsBitmap());
}

TEST(BmpScan, AttachWithoutBitmapEmptiesRowsOnly) {
    TBmpScan s;
    CreateScan(s, 5, 6, 24);
    std::unique_ptr<TDibBitmap> keep = s.ReleaseBitmap();
    AttachScanBitmap(s, nullptr);
    EXPECT_TRUE(s.Rows.empty());
    EXPECT_EQ(s.Width, 5);
    EXPECT_EQ(s.Height, 6);
    EXPECT_EQ(s.Bounds, (TRect{0, 0, 5, 6}));
}

TEST(BmpScan, CopiesAreViewsAndFreeingIsSafe) {
    TBmpScan s;
    CreateScan(s, 2, 2, 24);
    {
        TBmpScan copy = s;
        EXPECT_EQ(copy.Bitmap, s.Bitmap);
        EXPECT_FALSE(copy.OwnsBitmap());
        FreeScan(copy);  // forgets the borrowed bitmap only
    }
    ASSERT_TRUE(s.Bitmap);
    s.Pixel24(1, 1)[2] = 1;
    FreeScan(s);
    FreeScan(s);  // already empty
    EXPECT_EQ(s.Bitmap, nullptr);
    EXPECT_TRUE(s.Rows.empty());
}

TEST(BmpScan, AttachGraphicPointsRowsAtBitmapTopDown) {
    TDibBitmap b(3, 3, 24);
    TBmpScan s;
    s.X = 9;
    AttachScanGraphic(s, &b);
    ASSERT_EQ(s.Rows.size(), 3u);
    EXPECT_EQ(s.Rows[0], b.ScanLine(0));
    EXPECT_EQ(s.Rows[2], b.ScanLine(2));
    EXPECT_EQ(s.X, 0);
    EXPECT_EQ(s.Width, 3);
    DetachScan(s);
    EXPECT_EQ(s.Width, 0);
}

TEST(BmpScan, ShareAndCopyArea) {
    TBmpScan a, b, saved;
    CreateScan(a, 10, 10, 24);
    SetScanArea(a, 2, 3, 4, 5);
    ShareScan(a, b);
    EXPECT_EQ(b.Bitmap, a.Bitmap);
    EXPECT_EQ(b.X, 2);
    EXPECT_EQ(b.Height, 5);
    CopyScanArea(a, saved);
    SetScanArea(a, 0, 0, 1, 1);
    CopyScanArea(saved, a);
    EXPECT_EQ(a.X, 2);
    EXPECT_EQ(a.Width, 4);
}

TEST(BitmapConvert, ColourPasses) {
    TBmpScan s, m, t;
    CreateScan(s, 2, 1, 24);
    uint8_t* p = s.Pixel24(0, 0);
    p[0] = 10;
    p[1] = 20;
    p[2] = 31;
    ASSERT_TRUE(MakeGrayMaskScan(s, m));
    EXPECT_EQ(m.Bitmap->BitCount(), 8);
    // (10 + 20 + 31) / 3 = 20.33, cut to 20.
    EXPECT_EQ(m.Rows[0][0], 20);

    p[2] = 200;
    s.Pixel24(1, 0)[2] = 100;
    CreateScan(t, 2, 1, 24);
    CopyScanAreaColorScaled(s, t, 2.0, 1.0, 1.0);
    // Bytes run blue, green, red and the first factor is red's: 200 * 2 is held at 255, 100 * 2
    // gives 200, and blue stays 10.
    EXPECT_EQ(t.Pixel24(0, 0)[2], 255);
    EXPECT_EQ(t.Pixel24(1, 0)[2], 200);
    EXPECT_EQ(t.Pixel24(0, 0)[0], 10);
    CopyScanAreaColorScaled(s, t, 1.0, 1.0, 1.0);
    EXPECT_EQ(t.Pixel24(0, 0)[2], 200);
    // 0.5 * 5 = 2.5 rounds to even
    s.Pixel24(0, 0)[1] = 5;
    CopyScanAreaColorScaled(s, t, 1.0, 0.5, 1.0);
    EXPECT_EQ(t.Pixel24(0, 0)[1], 2);

    TBmpScan other;
    CreateScan(other, 3, 1, 24);
    // A new scan is white, so a replacement that ran would match its pixels and turn them black.
    ReplaceScanColor(s, other, RGBToColor(255, 255, 255), 0);
    EXPECT_EQ(other.Pixel24(0, 0)[0], 255);  // sizes differ: untouched
}

TEST(BitmapConvert, EmptyPictureGivesNil) {
    EXPECT_EQ(PictureToBitmap24(nullptr), nullptr);
    EXPECT_EQ(GraphicToBitmap24(nullptr), nullptr);
    TDibBitmap empty;
    // A bitmap without pixels differs from no graphic: the answer is an object of width 0, not
    // null.
    EXPECT_EQ(TryGraphicToBitmap24(&empty)->Width(), 0);
}

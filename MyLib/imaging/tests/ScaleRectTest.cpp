/*
 * Checks the bitmap scalers against slow references that compute one channel of one destination
 * pixel at a time from the geometry of the two rectangles. ExpectScaled runs a scaler on a pattern
 * picture and compares the whole destination: with the reference inside the clipped area, with a
 * fill value elsewhere. Tiny pictures worked out by hand pin the rounding, and the dispatch test
 * compares a stretch with a direct call of the scaler expected for its direction.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "base/core/Numbers.h"
#include "imaging/core/AlphaFrame.h"
#include "imaging/core/Resample.h"
#include "TestPictures.h"

namespace {

using TScaler = void (*)(const TBmpScan&, TBmpScan&, const TRect&, const TRect&, const TRect&);
using TRef = std::function<int(const TDibBitmap&, const TRect&, int, int, int, int, int)>;

// Coordinates are clamped to the bitmap, not to the source rectangle: a neighbour just outside the
// rectangle is read as it is, and one outside the picture repeats the edge pixel.
int Px(const TDibBitmap& s, int x, int y, int c) {
    x = std::clamp(x, 0, s.Width() - 1);
    y = std::clamp(y, 0, s.Height() - 1);
    return s.ScanLine(y)[3 * x + c];
}

// The three scalers written out literally: channel c of destination pixel (j, i) of a dw x dh
// rectangle that the source rectangle r is scaled into.
int RefAreaAverage(const TDibBitmap& s, const TRect& r, int dw, int dh, int j, int i, int c) {
    const int sw = r.Width(), sh = r.Height();
    const double ey = static_cast<double>(sh) / dh, ex = static_cast<double>(sw) / dw;
    // The divisor is the source area behind one destination pixel, narrowed to float: 15 x 12 to 7
    // x 5 gives 180 / 35, about 5.142857. Keeping it in double could tip a quotient near a half
    // the other way.
    const double D = static_cast<float>(static_cast<double>(sw * sh) / dw / dh);
    // The small step back keeps a range ending on a whole number from reaching the next pixel: 0
    // to 2 becomes 0 to 1.999999, so pixels 0 and 1 are visited.
    const double f = r.Top + ey * i, g = r.Top + ey * (i + 1) - 0.000001;
    const double a = r.Left + ex * j, m = r.Left + ex * (j + 1) - 0.000001;
    double sum = 0;
    for (int k = static_cast<int>(std::floor(f)); k <= static_cast<int>(std::floor(g)); ++k)
        for (int l = static_cast<int>(std::floor(a)); l <= static_cast<int>(std::floor(m)); ++l) {
            // The weight is the overlap of pixel l with the range, so pixels cut by its ends count
            // in part.
            const double wx = std::min(l + 1.0, m) - std::max(static_cast<double>(l), a);
            const double wy = std::min(k + 1.0, g) - std::max(static_cast<double>(k), f);
            sum += wx * wy * Px(s, l, k, c);
        }
    return static_cast<int>(Round(sum / D));
}

int RefAreaBilinear(const TDibBitmap& s, const TRect& r, int dw, int dh, int j, int i, int c) {
    const double sx = static_cast<double>(r.Width()) / dw, sy = static_cast<double>(r.Height()) / dh;
    const double D = static_cast<double>(r.Width()) * r.Height() / dw / dh;
    // Subtracting 0.5 moves to coordinates where whole numbers are pixel centres; cell l then lies
    // between the centres of pixels l and l + 1.
    const double x0 = j * sx + r.Left - 0.5, x1 = (j + 1) * sx + r.Left - 0.500001;
    const double y0 = i * sy + r.Top - 0.5, y1 = (i + 1) * sy + r.Top - 0.500001;
    double sum = 0;
    for (int k = static_cast<int>(std::floor(y0)); k <= static_cast<int>(std::floor(y1)); ++k)
        for (int l = static_cast<int>(std::floor(x0)); l <= static_cast<int>(std::floor(x1)); ++l) {
            const int p00 = Px(s, l, k, c), p10 = Px(s, l + 1, k, c), p01 = Px(s, l, k + 1, c),
                      p11 = Px(s, l + 1, k + 1, c);
            // These are the coefficients of the bilinear surface through the cell's four corner
            // pixels.
            const int a = p00, bx = p10 - p00, by = p01 - p00, bxy = p00 + p11 - p10 - p01;
            const double wx = std::min(l + 1.0, x1) - std::max(static_cast<double>(l), x0);
            // The surface is linear along each axis, so its integral over a rectangle is exactly
            // the area times the value at the midpoint; cx and cy are that midpoint within the
            // cell.
            const double cx = (std::max(static_cast<double>(l), x0) + std::min(l + 1.0, x1)) / 2 - l;
            const double wy = std::min(k + 1.0, y1) - std::max(static_cast<double>(k), y0);
            const double cy = (std::max(static_cast<double>(k), y0) + std::min(k + 1.0, y1)) / 2 - k;
            // For the middle pixel of 0, 8, 8 at scale 1, cell 0 gives half of 6 and cell 1 half
            // of 8, together 7.
            sum += wx * wy * (a + bx * cx + bxy * cx * cy + by * cy);
        }
    return static_cast<int>(Round(sum / D));
}

int RefBilinear(const TDibBitmap& s, const TRect& r, int dw, int dh, int j, int i, int c) {
    const double sx = static_cast<double>(r.Width()) / dw, sy = static_cast<double>(r.Height()) / dh;
    // The destination pixel's centre is mapped into the source, then shifted by 0.5 so that whole
    // numbers are pixel centres.
    const double y = (i + 0.5) * sy + r.Top - 0.5, x = (j + 0.5) * sx + r.Left - 0.5;
    // Floor is needed because positions can be negative: 2 columns grown to 32 start at x =
    // -0.46875, which must give cell -1 and fraction 0.53125. Truncating to 0 would leave a
    // negative fraction.
    const int iy = static_cast<int>(std::floor(y)), ix = static_cast<int>(std::floor(x));
    const double fy = y - iy, fx = x - ix;
    const int p00 = Px(s, ix, iy, c), p10 = Px(s, ix + 1, iy, c), p01 = Px(s, ix, iy + 1, c),
              p11 = Px(s, ix + 1, iy + 1, c);
    const int a = p00, bx = p10 - p00, by = p01 - p00, bxy = p00 + p11 - p10 - p01;
    return static_cast<int>(Round(a + bx * fx + bxy * fx * fy + by * fy));
}

// Bitmap owns the pixels that Scan refers to. Moving the struct leaves the bitmap at its heap
// address, and Scan, declared last, is destroyed first.
struct TScan24 {
    std::unique_ptr<TDibBitmap> Bitmap;
    TBmpScan Scan;
};

TScan24 Wrap(std::unique_ptr<TDibBitmap> b) {
    TScan24 s{std::move(b), {}};
    AttachScanGraphic(s.Scan, s.Bitmap.get());
    return s;
}

// Every destination pixel inside the bitmap, the rectangle and the clip equals the reference;
// every other one keeps its grey.
void ExpectScaled(const char* what, TScaler scaler, const TRef& ref, const TRect& sr, const TRect& dr,
                  const TRect& clip) {
    TScan24 src = Wrap(PatternBitmap(23, 17, 5));
    TScan24 dst = Wrap(std::make_unique<TDibBitmap>(30, 26, 24));
    // 90 bytes are the 30 pixels of a row at 3 bytes each.
    for (int y = 0; y < 26; ++y) std::memset(dst.Bitmap->ScanLine(y), 77, 90);
    scaler(src.Scan, dst.Scan, sr, dr, clip);
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 30; ++x)
            for (int c = 0; c < 3; ++c) {
                const bool in = x >= dr.Left && x < dr.Right && y >= dr.Top && y < dr.Bottom && x >= clip.Left &&
                    x < clip.Right && y >= clip.Top && y < clip.Bottom;
                // The position counts from the destination rectangle's own corner even when that
                // lies off the bitmap: with a left edge of -2, column 2 is j = 4. Clipping must
                // not shift the scale.
                const int want = in ? ref(*src.Bitmap, sr, dr.Width(), dr.Height(), x - dr.Left, y - dr.Top, c) : 77;
                // A failed assertion leaves this helper, not the calling test, so the remaining
                // cases still run.
                ASSERT_EQ(dst.Bitmap->ScanLine(y)[3 * x + c], want)
                    << what << " at " << x << "," << y << " channel " << c << " from " << sr.Width() << "x"
                    << sr.Height() << " to " << dr.Width() << "x" << dr.Height();
            }
}

}  // namespace

TEST(ScaleRect, ScalersMatchTheReference) {
    // A source rectangle inside the picture (its neighbours are read at the edges), destination
    // rectangles reaching past the destination bitmap, clips cutting them.
    struct TCase {
        TRect Src, Dst, Clip;
    };
    const TCase shrink[] = {
        {TRect{3, 2, 18, 14}, TRect{1, 1, 8, 6}, TRect{0, 0, 30, 26}},
        {TRect{0, 0, 23, 17}, TRect{-2, 4, 9, 11}, TRect{2, 5, 7, 30}},
        {TRect{5, 5, 9, 9}, TRect{20, 20, 22, 22}, TRect{0, 0, 40, 40}},
    };
    for (const TCase& c : shrink)
        ExpectScaled("area average", ScaleScanRectAreaAverage, RefAreaAverage, c.Src, c.Dst, c.Clip);
    const TCase mixed[] = {
        {TRect{3, 2, 13, 14}, TRect{1, 1, 21, 8}, TRect{0, 0, 30, 26}},   // wider, lower
        {TRect{4, 1, 12, 6}, TRect{-3, -2, 13, 3}, TRect{0, 0, 9, 26}},   // wider, same height
        {TRect{0, 0, 23, 17}, TRect{5, 4, 18, 24}, TRect{6, 6, 30, 20}},  // narrower, higher
        {TRect{7, 7, 10, 10}, TRect{2, 2, 5, 5}, TRect{0, 0, 30, 26}},    // same size: still the integral
    };
    for (const TCase& c : mixed)
        ExpectScaled("area bilinear", ScaleScanRectAreaBilinear, RefAreaBilinear, c.Src, c.Dst, c.Clip);
    const TCase grow[] = {
        {TRect{3, 2, 9, 7}, TRect{1, 1, 25, 21}, TRect{0, 0, 30, 26}},
        {TRect{0, 0, 2, 2}, TRect{-5, 10, 27, 30}, TRect{3, 0, 24, 23}},
        {TRect{20, 14, 23, 17}, TRect{0, 0, 7, 9}, TRect{0, 0, 30, 26}},  // at the picture's corner
    };
    for (const TCase& c : grow) ExpectScaled("bilinear", ScaleScanRectBilinear, RefBilinear, c.Src, c.Dst, c.Clip);
}

TEST(ScaleRect, TinyFixturesForTheRounding) {
    // Columns 1 and 2 (0 and 2) of 50, 0, 2, 90 grown to four: x = 0.75, 1.25, 1.75, 2.25 reads the
    // neighbours outside the rectangle too: round(12.5) = 12, round(0.5) = 0, round(1.5) = 2, 24.
    TScan24 src = Wrap(BlueBitmap(4, 1, {50, 0, 2, 90}));
    TScan24 dst = Wrap(std::make_unique<TDibBitmap>(4, 2, 24));
    ScaleScanRectBilinear(src.Scan, dst.Scan, TRect{1, 0, 3, 1}, TRect{0, 0, 4, 2}, TRect{0, 0, 4, 2});
    const int want[4] = {12, 0, 2, 24};
    // Row 1 is read although the source has one row: its y of 0.25 blends row 0 with the clamped
    // row below, which is row 0 again.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Blue(*dst.Bitmap, x, 1), want[x]) << x;
    // 4 x 4 to 2 x 2: each block's far pixel weighs 0.999999^2 against a divisor of 4, so 1, 1, 1, 5
    // sums to just under 8 / 4 = 2 and rounds to 2; the area integral of one pixel between 0 and 8
    // at scale 1 is 1/8 of each neighbour plus 3/4 of itself: 0 + 6 + 1 = 7.
    TScan24 four = Wrap(BlueBitmap(4, 4, {1, 1, 0, 0, 1, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    TScan24 two = Wrap(std::make_unique<TDibBitmap>(2, 2, 24));
    ScaleScanRectAreaAverage(four.Scan, two.Scan, TRect{0, 0, 4, 4}, TRect{0, 0, 2, 2}, TRect{0, 0, 2, 2});
    EXPECT_EQ(Blue(*two.Bitmap, 0, 0), 2);
    EXPECT_EQ(Blue(*two.Bitmap, 1, 1), 0);
    TScan24 row = Wrap(BlueBitmap(3, 1, {0, 8, 8}));
    TScan24 one = Wrap(std::make_unique<TDibBitmap>(1, 1, 24));
    ScaleScanRectAreaBilinear(row.Scan, one.Scan, TRect{1, 0, 2, 1}, TRect{0, 0, 1, 1}, TRect{0, 0, 1, 1});
    EXPECT_EQ(Blue(*one.Bitmap, 0, 0), 7);
    // An empty source rectangle draws nothing.
    TScan24 untouched = Wrap(std::make_unique<TDibBitmap>(2, 2, 24));
    for (TScaler f : {ScaleScanRectAreaAverage, ScaleScanRectAreaBilinear, ScaleScanRectBilinear})
        f(row.Scan, untouched.Scan, TRect{1, 0, 1, 1}, TRect{0, 0, 2, 2}, TRect{0, 0, 2, 2});
    // A new bitmap starts out white, so 255 shows that none of the three wrote here.
    EXPECT_EQ(Blue(*untouched.Bitmap, 0, 0), 255);
}

TEST(ScaleRect, StretchScaledPicksTheScalerByDirection) {
    struct TCase {
        int DW, DH;
        TScaler Want;
    };
    const TCase cases[] = {
        {200, 50, ScaleScanRectAreaBilinear},  // one axis grows
        {50, 50, ScaleScanRectAreaAverage},
        {200, 200, ScaleScanRectBilinear},
        {100, 100, ScaleScanRectBilinear},  // 1:1 is a copy
    };
    TScan24 src = Wrap(PatternBitmap(120, 110, 3));
    const TRect sr{10, 5, 110, 105};
    // The source is 100 x 100, so the destination size alone decides the direction. Both bitmaps
    // get the same clip, and the comparison also covers the pixels outside it.
    for (const TCase& c : cases) {
        TScan24 a = Wrap(std::make_unique<TDibBitmap>(c.DW, c.DH, 24)),
                b = Wrap(std::make_unique<TDibBitmap>(c.DW, c.DH, 24));
        const TRect dr{0, 0, c.DW, c.DH}, clip{3, 2, c.DW - 4, c.DH - 1};
        StretchScanRectScaled(src.Scan, a.Scan, sr, dr, clip, true);
        c.Want(src.Scan, b.Scan, sr, dr, clip);
        EXPECT_TRUE(SamePixels(*a.Bitmap, *b.Bitmap)) << c.DW << "x" << c.DH;
    }
    // The copy at 1:1 is the source rectangle itself.
    TScan24 same = Wrap(std::make_unique<TDibBitmap>(100, 100, 24));
    // At scale 1 the sample positions fall on whole numbers, so the fractions are 0 and no
    // neighbour is mixed in.
    StretchScanRectScaled(src.Scan, same.Scan, sr, TRect{0, 0, 100, 100}, TRect{0, 0, 100, 100}, true);
    EXPECT_EQ(same.Bitmap->PixelColor(0, 0), src.Bitmap->PixelColor(10, 5));
    EXPECT_EQ(same.Bitmap->PixelColor(99, 99), src.Bitmap->PixelColor(109, 104));
}

TEST(ScaleRect, DrawBitmapRectBilinearClipsTheSourceAndFillsTheDestination) {
    // The clipped source rectangle (1, 0)-(3, 1) fills the whole 4 x 1 destination rectangle with
    // the fixed-point steps: (2 - 1) * 32768 / 4 per column gives 20, 25, 30, 35.
    auto b = BlueBitmap(3, 1, {10, 20, 40});
    TScan24 dst = Wrap(std::make_unique<TDibBitmap>(6, 2, 24));
    // Steps start on the first source pixel itself rather than at pixel centres, so the last
    // column stops at three quarters of the way from 20 to 40.
    DrawBitmapRectBilinear(b.get(), dst.Scan, TRect{1, -3, 9, 1}, TRect{1, 1, 5, 2});
    const int want[6] = {255, 20, 25, 30, 35, 255};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(Blue(*dst.Bitmap, x, 1), want[x]) << x;
    EXPECT_EQ(Blue(*dst.Bitmap, 2, 0), 255);
    // A source rectangle outside the bitmap, or an empty destination, draws nothing.
    DrawBitmapRectBilinear(b.get(), dst.Scan, TRect{5, 0, 9, 1}, TRect{0, 0, 6, 2});
    DrawBitmapRectBilinear(b.get(), dst.Scan, TRect{0, 0, 3, 1}, TRect{0, 0, 0, 2});
    EXPECT_EQ(Blue(*dst.Bitmap, 0, 0), 255);
    // Other pixel formats are read as 24 bits.
    TDibBitmap b32(2, 1, 32);
    b32.SetPixelColor(0, 0, RGBToColor(0, 0, 100));
    b32.SetPixelColor(1, 0, RGBToColor(0, 0, 100));
    // Both source pixels hold 100, so the blend is 100 at whatever position is sampled.
    DrawBitmapRectBilinear(&b32, dst.Scan, TRect{0, 0, 2, 1}, TRect{0, 0, 3, 1});
    EXPECT_EQ(Blue(*dst.Bitmap, 2, 0), 100);
}

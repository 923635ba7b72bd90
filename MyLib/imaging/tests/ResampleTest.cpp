/*
 * Checks shrinking, enlarging, cropping and stretching of 24-bit pictures. Small cases use one row
 * or block of blue values with results worked out by hand, while larger ones are compared byte for
 * byte with a slow, literal area average. Further tests fix which method ResampleBitmap24 picks
 * for a given change of size, and that unusable input yields a null result. The scan variants
 * write through attached scans, so their results are read from the bitmap behind the destination.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/core/Numbers.h"
#include "imaging/core/Resample.h"
#include "TestPictures.h"

namespace {

// The area average written out literally, as a reference for the optimised one.
std::unique_ptr<TDibBitmap> ReferenceAreaAverage(const TDibBitmap& s, int W, int H) {
    int w = s.Width(), h = s.Height();
    double ey = static_cast<double>(h) / H, ex = static_cast<double>(w) / W;
    // This is the source area under one target pixel. The detour through float drops some digits,
    // and since results are compared exactly, a more precise divisor could round a few pixels
    // differently.
    double D = static_cast<float>(static_cast<double>(w * h) / W / H);
    auto out = std::make_unique<TDibBitmap>(W, H, 24);
    for (int i = 0; i < H; ++i) {
        // The small subtraction keeps the lower edge out of the next row. At a ratio of 2 the
        // first pixel ends at 1.999999, so the floor is 1; without it the last target row would
        // read one row past the source.
        double f = ey * i, g = ey * (i + 1) - 0.000001;
        for (int j = 0; j < W; ++j) {
            double r = ex * j, m = ex * (j + 1) - 0.000001;
            double sum[3] = {0, 0, 0};
            for (int k = static_cast<int>(std::floor(f)); k <= static_cast<int>(std::floor(g)); ++k)
                for (int l = static_cast<int>(std::floor(r)); l <= static_cast<int>(std::floor(m)); ++l) {
                    // The overlap of source pixel l with the covered span. From 37 to 10 columns
                    // the first span ends just below 3.7, so columns 0 to 2 count fully and column
                    // 3 by about 0.7.
                    double wx = std::min(l + 1.0, m) - std::max(static_cast<double>(l), r);
                    double wy = std::min(k + 1.0, g) - std::max(static_cast<double>(k), f);
                    for (int c = 0; c < 3; ++c) sum[c] += wx * wy * s.ScanLine(k)[3 * l + c];
                }
            for (int c = 0; c < 3; ++c) out->ScanLine(i)[3 * j + c] = static_cast<uint8_t>(Round(sum[c] / D));
        }
    }
    return out;
}

}  // namespace

// Both blocks hold a single 6, but in different corners. In the left block it counts slightly less
// than fully, so the mean falls just under 1.5 and rounds to 1, while the right block gives
// exactly 1.5.
TEST(Resample, AreaAverageWeightsAndHalfEven) {
    // Bottom-right of each block weighs 0.999999^2; top-left weighs 1 and 6/4 = 1.5 rounds to 2.
    auto b = BlueBitmap(4, 4, {0, 0, 6, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    auto r = ResizeBitmapAreaAverage(b.get(), 2, 2);
    ASSERT_TRUE(r);
    EXPECT_EQ(Blue(*r, 0, 0), 1);
    EXPECT_EQ(Blue(*r, 1, 0), 2);
    EXPECT_EQ(Blue(*r, 0, 1), 0);
}

TEST(Resample, AreaAverageMatchesReferenceIncludingThreadedSizes) {
    struct Case {
        int w, h, W, H;
    };
    for (Case c : {Case{37, 23, 10, 7}, Case{9, 9, 4, 2}, Case{1200, 900, 640, 480}}) {
        auto b = PatternBitmap(c.w, c.h, 7);
        auto fast = ResampleBitmap24(b.get(), c.W, c.H);
        auto ref = ReferenceAreaAverage(*b, c.W, c.H);
        ASSERT_TRUE(fast);
        // The match must be exact, so splitting the work differently can't be allowed to change
        // the order or precision of the sums in a visible way.
        EXPECT_TRUE(SamePixels(*fast, *ref)) << c.w << "x" << c.h << " -> " << c.W << "x" << c.H;
    }
}

// Pixel centres are aligned: x = (column + 0.5) * 2 / 4 - 0.5. Positions beyond the outer centres
// take the edge pixel.
TEST(Resample, BilinearEnlargeIsCentreAligned) {
    auto b = BlueBitmap(2, 1, {0, 2});
    auto r = ResizeBitmapBilinear(b.get(), 4, 2);
    ASSERT_TRUE(r);
    const int want[4] = {0, 0, 2, 2};  // x = -0.25, 0.25, 0.75, 1.25; round(0.5) = 0, round(1.5) = 2
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Blue(*r, x, 1), want[x]) << x;
}

TEST(Resample, DispatchByDirection) {
    // Wider at the same height takes the area-bilinear road: 2, 50, 98.
    auto b = BlueBitmap(2, 1, {0, 100});
    auto r = ResampleBitmap24(b.get(), 3, 1);
    ASSERT_TRUE(r);
    EXPECT_EQ(Blue(*r, 0, 0), 2);
    EXPECT_EQ(Blue(*r, 1, 0), 50);
    EXPECT_EQ(Blue(*r, 2, 0), 98);
    auto p = PatternBitmap(13, 11);
    // The road depends on both directions: growing in width alone uses the area-bilinear method,
    // growing in both the plain bilinear one, and an unchanged size returns the same pixels.
    EXPECT_TRUE(SamePixels(*ResampleBitmap24(p.get(), 20, 11), *ResizeBitmapAreaBilinear(p.get(), 20, 11)));
    EXPECT_TRUE(SamePixels(*ResampleBitmap24(p.get(), 20, 15), *ResizeBitmapBilinear(p.get(), 20, 15)));
    EXPECT_TRUE(SamePixels(*ResampleBitmap24(p.get(), 13, 11), *p));
}

// With a single source pixel there is no right or lower neighbour to mix in, so both methods must
// fall back on the pixel itself.
TEST(Resample, OnePixelEnlargesUniformly) {
    auto b = BlueBitmap(1, 1, {77});
    for (auto* f : {&ResizeBitmapBilinear, &ResizeBitmapAreaBilinear}) {
        auto r = f(b.get(), 5, 3);
        ASSERT_TRUE(r);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(Blue(*r, x, y), 77);
    }
}

TEST(Resample, EmptyOrMissingSourceIsNil) {
    TDibBitmap empty;
    EXPECT_FALSE(ResampleBitmap24(nullptr, 5, 5));
    EXPECT_FALSE(ResampleBitmap24(&empty, 5, 5));
    EXPECT_FALSE(SizeBitmapCropOrFit(&empty, 5, 5, true));
    auto b = PatternBitmap(4, 4);
    EXPECT_FALSE(ResampleBitmap24(b.get(), 0, 5));
    EXPECT_FALSE(FitBitmapToBox(nullptr, 5, 5, true));
    // A result that cannot be made is nil, not an exception.
    EXPECT_FALSE(ResampleBitmap24(b.get(), 200000, 10));
    EXPECT_FALSE(SizeBitmapCropOrFit(b.get(), 60000, 60000, true));
}

// Fitting uses the smaller ratio, 100 / 400, which gives 100 x 75; cropping fills the box
// completely. FitBitmapToBox also enlarges, here to 800 x 600, where SizeBitmapCropOrFit without
// cropping keeps 400.
TEST(Resample, CropOrFitSizes) {
    auto b = PatternBitmap(400, 300);
    auto fit = SizeBitmapCropOrFit(b.get(), 100, 100, false);
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->Width(), 100);
    EXPECT_EQ(fit->Height(), 75);
    auto crop = SizeBitmapCropOrFit(b.get(), 100, 100, true);
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->Width(), 100);
    EXPECT_EQ(crop->Height(), 100);
    // Never enlarged when fitting.
    auto small = SizeBitmapCropOrFit(b.get(), 800, 800, false);
    EXPECT_EQ(small->Width(), 400);
    auto grown = FitBitmapToBox(b.get(), 800, 800, false);
    EXPECT_EQ(grown->Width(), 800);
    EXPECT_EQ(grown->Height(), 600);
}

TEST(Resample, CropReadsTheCentredPart) {
    // Left and right thirds black, centre white: a square crop of a 300x100 picture is all white.
    auto b = std::make_unique<TDibBitmap>(300, 100, 24);
    // Only the black thirds are painted, because a new bitmap starts out white. The centred square
    // covers columns 100 to 199, so a shift to either side would bring in black.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x)
            if (x < 100 || x >= 200) b->SetPixelColor(x, y, 0);
    auto crop = SizeBitmapCropOrFit(b.get(), 10, 10, true);
    ASSERT_TRUE(crop);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(Blue(*crop, x, 5), 255) << x;
}

TEST(Resample, ScanAreaBilinearFixedPoint) {
    auto b = BlueBitmap(3, 1, {0, 100, 200});
    TDibBitmap out(4, 1, 24);
    TBmpScan s, d;
    AttachScanGraphic(s, b.get());
    AttachScanGraphic(d, &out);
    ResizeScanAreaBilinear(s, d);
    // The samples stand at source positions 0, 0.5, 1 and 1.5, so the last column ends at 150 and
    // never reaches 200. This differs from the centre-aligned method above.
    const int want[4] = {0, 50, 100, 150};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Blue(out, x, 0), want[x]) << x;

    // A source one column wide has no right neighbour to blend with, so the value 9 must simply
    // repeat.
    auto col = BlueBitmap(1, 2, {9, 9});
    TDibBitmap wide(5, 2, 24);
    AttachScanGraphic(s, col.get());
    AttachScanGraphic(d, &wide);
    ResizeScanAreaBilinear(s, d);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Blue(wide, x, 1), 9);
}

TEST(Resample, NearestStretchSkipsOutsideAndBilinearFallsBack) {
    auto b = BlueBitmap(2, 2, {10, 20, 30, 40});
    TDibBitmap out(4, 4, 24);
    TBmpScan s, d;
    AttachScanGraphic(s, b.get());
    AttachScanGraphic(d, &out);
    // Source rect reaches one column past the picture.
    StretchScanRectNearest(s, d, TRect{1, 0, 3, 2}, TRect{0, 0, 4, 4});
    // The source rectangle starts at column 1, so the first pixel is 20 and not 10.
    EXPECT_EQ(Blue(out, 0, 0), 20);
    EXPECT_EQ(Blue(out, 3, 0), 255);  // column 2 does not exist: untouched
    EXPECT_EQ(Blue(out, 0, 2), 40);   // row round(0.5 * 2) = 1
    EXPECT_EQ(Blue(out, 0, 3), 255);  // row round(1.5) = 2 lies outside
    // Unclipped rectangles outside the bitmaps: no crash, work areas restored.
    SetScanArea(s, 0, 0, 1, 1);
    StretchScanRectBilinear(s, d, TRect{-5, -5, 50, 50}, TRect{0, 0, 4, 4});
    EXPECT_EQ(s.Width, 1);
    StretchScanRectBilinear(s, d, TRect{0, 0, 2, 2}, TRect{0, 0, 4, 4});
    // The source rectangle now starts at column 0, so the corner changes from the earlier 20 to
    // 10.
    EXPECT_EQ(Blue(out, 0, 0), 10);
}

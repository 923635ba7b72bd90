/*
 * Compares the blur, unsharp, rotation, emboss and point filters byte for byte with a second way
 * of getting the same picture. That is a plain version from PlainFilters, the same filter on one
 * thread, or a formula written out in the test. Sources come from PatternScan, so both sides start
 * from the same pixels. Other tests pin what callers depend on: when the unsharp buffer is reused,
 * which progress positions are reported, and how the scaled blur treats extreme ratios.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "imaging/core/ParallelRows.h"
#include "pictureview/core/BlurEffects.h"
#include "pictureview/core/EdgeEffects.h"
#include "pictureview/core/FreeRotation.h"
#include "imaging/core/PointEffects.h"
#include "PlainFilters.h"
#include "TestScans.h"

TEST(Filters, GaussianMatchesTheTwoPassesWrittenOut) {
    // The negative sigma is there on purpose: it must not fail, and must match what the plain
    // version makes of it.
    for (double sigma : {0.5, 1.0, 2.5, -1.0}) {
        TBmpScan src = PatternScan(23, 17, 3);
        TBmpScan dst = NewScan(23, 17);
        GaussianBlurScanTo(src, dst, nullptr, sigma);
        EXPECT_TRUE(SameBytes(dst, PlainGaussian(src, sigma))) << "sigma " << sigma;
    }
}

TEST(Filters, GaussianRadiusPastThePictureGivesTheSamePicture) {
    // The radius is capped at the larger side; the oracle has no cap and must agree.
    TBmpScan src = PatternScan(9, 6, 5);
    TBmpScan big = NewScan(9, 6), huge = NewScan(9, 6);
    GaussianBlurScanTo(src, big, nullptr, 400);
    EXPECT_TRUE(SameBytes(big, PlainGaussian(src, 400)));
    // Far beyond any size: the same picture, and no kernel of that size is made.
    GaussianBlurScanTo(src, huge, nullptr, 1e300);
    EXPECT_TRUE(SameBytes(huge, big));
}

TEST(Filters, UnsharpMatchesWindowMeansSummedOneByOne) {
    struct Case {
        int Radius;
        long double Amount;
    };
    // Radius 40 is larger than the 19 by 13 picture, so every window is cut at the edges and its
    // mean is taken over fewer pixels. The amount may be negative.
    for (Case c : {Case{1, 0.8L}, Case{3, 2.0L}, Case{6, -0.5L}, Case{40, 1.0L}}) {
        TBmpScan src = PatternScan(19, 13, 11);
        TBmpScan dst = NewScan(19, 13);
        TUnSharpBuf buffer;
        UnsharpScanTo(src, dst, buffer, c.Radius, c.Amount, nullptr);
        EXPECT_TRUE(SameBytes(dst, PlainUnsharp(src, c.Radius, c.Amount))) << "radius " << c.Radius;
        // The buffer remembers the radius it was built for, which is what later decides whether
        // its blur can be used again.
        EXPECT_EQ(buffer.Radius, c.Radius);
    }
}

TEST(Filters, UnsharpKeepsItsBlurForANewAmountAndRebuildsForANewRadius) {
    TBmpScan src = PatternScan(12, 9, 2);
    TBmpScan dst = NewScan(12, 9);
    TUnSharpBuf buffer;
    UnsharpScanTo(src, dst, buffer, 2, 1.0L, nullptr);
    // Kept to tell reuse from rebuilding: an unchanged pointer after the next call, together with
    // the old picture's influence on the result, means that the blur was not made again.
    TDibBitmap* blur = buffer.Scan.Bitmap;
    // A changed source with the same radius still sharpens against the kept blur.
    TBmpScan other = PatternScan(12, 9, 9);
    // Only the radius is compared, not the source. A caller that changes the picture must
    // therefore change the radius or start with a new buffer, or the old picture's blur is used.
    UnsharpScanTo(other, dst, buffer, 2, 1.5L, nullptr);
    EXPECT_EQ(buffer.Scan.Bitmap, blur);
    EXPECT_FALSE(SameBytes(dst, PlainUnsharp(other, 2, 1.5L)));
    UnsharpScanTo(other, dst, buffer, 3, 1.5L, nullptr);
    EXPECT_TRUE(SameBytes(dst, PlainUnsharp(other, 3, 1.5L)));
    // Radius 0, amount 0 and a negative radius copy.
    for (int radius : {0, -2}) {
        TBmpScan copy = NewScan(12, 9, {0, 0, 0});
        UnsharpScanTo(src, copy, buffer, radius, 1.0L, nullptr);
        EXPECT_TRUE(SameBytes(copy, src)) << radius;
    }
}

TEST(Filters, ProgressRisesEvery30RowsAndEndsAtTheHeight) {
    TBmpScan src = PatternScan(40, 95, 4);
    TBmpScan dst = NewScan(40, 95);
    std::vector<int> positions;
    int shown = 0, hidden = 0, rangeMax = -1;
    TEffectProgress progress;
    progress.SetRange = [&](int, int max) { rangeMax = max; };
    progress.SetPosition = [&](int p) { positions.push_back(p); };
    progress.SetVisible = [&](bool v) { v ? ++shown : ++hidden; };
    // The range is the height, 95, and not the height times two. The bar is shown once and hidden
    // once but runs from 0 to 95 twice, and the last step is 5 rows instead of 30.
    GaussianBlurScanTo(src, dst, &progress, 1.5);
    EXPECT_EQ(rangeMax, 95);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
    // Each of the two passes: 0, 30, 60, 90, then the height.
    std::vector<int> pass = {0, 30, 60, 90, 95};
    std::vector<int> want = pass;
    want.insert(want.end(), pass.begin(), pass.end());
    EXPECT_EQ(positions, want);
    // Reporting progress must not change the picture.
    EXPECT_TRUE(SameBytes(dst, PlainGaussian(src, 1.5)));
}

// Every threaded filter against itself on one thread, on a picture big enough to be split.
TEST(Filters, ThreadedFiltersGiveTheBytesOfOneThread) {
    struct Case {
        const char* Name;
        std::function<void(const TBmpScan&, TBmpScan&)> Run;
    };
    const std::vector<Case> cases = {
        {"gaussian", [](const TBmpScan& s, TBmpScan& d) { GaussianBlurScanTo(s, d, nullptr, 2.2); }},
        {"gaussian with progress",
         [](const TBmpScan& s, TBmpScan& d) {
             TEffectProgress p;
             GaussianBlurScanTo(s, d, &p, 1.2);
         }},
        {"unsharp",
         [](const TBmpScan& s, TBmpScan& d) {
             // A new buffer for each run. A shared one would let the serial run reuse the threaded
             // run's blur, and the two would agree without being compared.
             TUnSharpBuf b;
             UnsharpScanTo(s, d, b, 4, 1.4L, nullptr);
         }},
        {"rotation", [](const TBmpScan& s, TBmpScan& d) { RotateScanBilinear(s, d, 300, 200, 17.5L); }},
        {"grey", GrayScaleScanTo},
        {"contrast", [](const TBmpScan& s, TBmpScan& d) { ContrastScanTo(s, d, 90); }},
        {"saturation", [](const TBmpScan& s, TBmpScan& d) { SaturationScanTo(s, d, 70); }},
        {"brightness", [](const TBmpScan& s, TBmpScan& d) { BrightnessScanTo(s, d, 13); }},
        {"solarize", [](const TBmpScan& s, TBmpScan& d) { SolarizeScanTo(s, d, 100); }},
        {"posterize", [](const TBmpScan& s, TBmpScan& d) { PosterizeScanTo(s, d, 40); }},
        {"emboss", EmbossScanTo},
    };
    TBmpScan src = PatternScan(640, 420, 21);
    for (const Case& c : cases) {
        TBmpScan threaded = NewScan(640, 420), serial = NewScan(640, 420);
        c.Run(src, threaded);
        {
            // Rows run on one thread while this object lives. The inner block ends it before the
            // next case, whose first run must be threaded again.
            TSerialRows one;
            c.Run(src, serial);
        }
        EXPECT_TRUE(SameBytes(threaded, serial)) << c.Name;
    }
}

TEST(Filters, EmbossKeepsTheLastRowAndColumns) {
    TBmpScan src = PatternScan(7, 4, 8);
    TBmpScan dst = NewScan(7, 4, {1, 2, 3});
    EmbossScanTo(src, dst);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x) {
            TPixel got = At(dst, x, y);
            // Each result needs the pixel three to the right and one below. With 7 columns that
            // exists up to x 3, and with 4 rows up to y 2, so the rest keeps the filler.
            if (y == 3 || x >= 4) {
                EXPECT_EQ(got, (TPixel{1, 2, 3})) << x << "," << y;
                continue;
            }
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(got[c], ((255 - src.Pixel24(x + 3, y + 1)[c]) + src.Pixel24(x, y)[c]) >> 1);
        }
    // In place reads each pixel before it is replaced: the same as through a copy.
    TBmpScan inPlace = CloneScan(src);
    EmbossScan(inPlace);
    // Starts as a copy of the source, because the pixels that emboss leaves alone hold the
    // source's values in the scan changed in place.
    TBmpScan expected = CloneScan(src);
    EmbossScanTo(src, expected);
    EXPECT_TRUE(SameBytes(inPlace, expected));
}

TEST(Filters, SplitBlurPassMatchesThePixelByPixelPass) {
    struct Case {
        int W, H, X, Y, AW, AH, D;
    };
    // Covers the whole picture, areas inside it that must leave their surroundings alone, and a
    // distance of 9 on a 9 by 9 picture, where no sample at that distance lies inside.
    for (Case c : {Case{20, 14, 0, 0, 20, 14, 1}, Case{20, 14, 0, 0, 20, 14, 3}, Case{20, 14, 3, 2, 12, 9, 2},
                   Case{7, 30, 1, 4, 5, 20, 4}, Case{9, 9, 0, 0, 9, 9, 9}}) {
        TBmpScan fast = PatternScan(c.W, c.H, 13);
        TBmpScan plain = CloneScan(fast);
        ASSERT_TRUE(SetScanArea(fast, c.X, c.Y, c.AW, c.AH));
        ASSERT_TRUE(SetScanArea(plain, c.X, c.Y, c.AW, c.AH));
        SplitBlurPass(fast, c.D);
        PlainSplitBlurPass(plain, c.D);
        EXPECT_TRUE(SameBytes(fast, plain)) << c.W << "x" << c.H << " d " << c.D;
    }
}

TEST(Filters, BlurScanScaledScalesTheDistance) {
    TBmpScan src = PatternScan(30, 20, 6);
    // Ratio 1/3 gives distance 1; the same as count + 1 passes at 1.
    TBmpScan scaled = CloneScan(src);
    // Source and target are the same scan here, so the blur works directly on it.
    BlurScanScaled(scaled, scaled, 2, 1.0L / 3);
    TBmpScan passes = CloneScan(src);
    SplitBlurScanBy(passes, 2, 1);
    EXPECT_TRUE(SameBytes(scaled, passes));
    // Count 0 only copies; a ratio past the picture leaves every sample on its own pixel.
    TBmpScan none = CloneScan(src);
    BlurScanScaled(none, none, 0, 1.0L);
    EXPECT_TRUE(SameBytes(none, src));
    TBmpScan far = CloneScan(src);
    // 1e30 is far more than an int can hold, so the distance has to be limited before it serves as
    // an offset.
    BlurScanScaled(far, far, 3, 1e30L);
    EXPECT_TRUE(SameBytes(far, src));
    // Into another picture the source is copied first.
    TBmpScan target = NewScan(30, 20, {0, 0, 0});
    BlurScanScaled(src, target, 2, 1.0L / 3);
    EXPECT_TRUE(SameBytes(target, passes));
}

/*
 * Turns scans of known colours with RotateIntoBoundingBox and looks at the size and a few pixels
 * of the new bitmap. Each result is wrapped in a scan through AttachScanGraphic so that At can
 * read it; the returned pointer keeps the bitmap and must outlive that scan. Sizes and blended
 * colours get a small tolerance, while the black corners and the zero turn are exact.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestScans.h"
#include "pictureview/core/FreeRotation.h"

namespace {
const TPixel kRed = {0, 0, 255}, kBlue = {255, 0, 0}, kBlack = {0, 0, 0};

// Left half red, right half blue.
TBmpScan Halves(int w, int h) {
    TBmpScan s = NewScan(w, h, kRed);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x) Put(s, x, y, kBlue);
    return s;
}

bool Near(TPixel a, TPixel b) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 8) return false;
    return true;
}
}  // namespace

TEST(RotateIntoBox, QuarterAngleSwapsTheSidesAndTheHalves) {
    TBmpScan src = Halves(40, 20);
    for (double angle : {90.0, -90.0}) {
        auto out = RotateIntoBoundingBox(src, angle);
        ASSERT_TRUE(out);
        EXPECT_NEAR(out->Width(), 20, 1) << angle;
        EXPECT_NEAR(out->Height(), 40, 1) << angle;
        TBmpScan r;
        AttachScanGraphic(r, out.get());
        const TPixel top = At(r, r.Width / 2, 5), bottom = At(r, r.Width / 2, r.Height - 6);
        // Either half may be on top here, so the direction isn't pinned; the check after the loop
        // only demands that 90 and -90 differ.
        EXPECT_TRUE((Near(top, kRed) && Near(bottom, kBlue)) || (Near(top, kBlue) && Near(bottom, kRed))) << angle;
    }
    auto right = RotateIntoBoundingBox(src, 90), left = RotateIntoBoundingBox(src, -90);
    TBmpScan a, b;
    AttachScanGraphic(a, right.get());
    AttachScanGraphic(b, left.get());
    EXPECT_FALSE(Near(At(a, a.Width / 2, 5), At(b, b.Width / 2, 5)));
}

TEST(RotateIntoBox, OddAngleGrowsTheBoxWithBlackCorners) {
    TBmpScan src = NewScan(100, 100, kBlue);
    auto out = RotateIntoBoundingBox(src, 45);
    ASSERT_TRUE(out);
    // The box of a square turned by 45 degrees is its diagonal: 100 * 1.414 = 141.
    EXPECT_NEAR(out->Width(), 141, 2);
    EXPECT_NEAR(out->Height(), 141, 2);
    TBmpScan r;
    AttachScanGraphic(r, out.get());
    EXPECT_EQ(At(r, 1, 1), kBlack);
    EXPECT_EQ(At(r, r.Width - 2, r.Height - 2), kBlack);
    EXPECT_TRUE(Near(At(r, r.Width / 2, r.Height / 2), kBlue));
    EXPECT_TRUE(Near(At(r, r.Width / 2, 4), kBlue));  // a turned corner reaches the top edge
}

TEST(RotateIntoBox, ZeroAngleKeepsThePictureAndNoSourceGivesNothing) {
    TBmpScan src = PatternScan(9, 7);
    auto out = RotateIntoBoundingBox(src, 0);
    ASSERT_TRUE(out);
    TBmpScan r;
    AttachScanGraphic(r, out.get());
    EXPECT_TRUE(SameBytes(r, src));
    // A default scan has no bitmap to turn.
    EXPECT_FALSE(RotateIntoBoundingBox(TBmpScan{}, 30));
}

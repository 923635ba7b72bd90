#include "controls/core/InnerShadow.h"

#include <gtest/gtest.h>

#include "ScanFixtures.h"
#include "controls/core/ShadowPainters.h"

TEST(InnerShadow, CornersAndEdgesComeFromTheMask) {
    TInnerShadowPaint shadow;
    ASSERT_TRUE(shadow.Mask().Bitmap);
    ASSERT_EQ(shadow.Mask().Bitmap->Width(), 32);
    TBmpScan target = MakeScan(60, 50, Grey(0));
    shadow.PaintWithColor(target, RGBToColor(200, 200, 200), TRect{0, 0, 60, 50}, clBlack);
    auto blend = [&](int mx, int my) {
        const int m = shadow.Mask().Pixel24(mx, my)[0];
        return Grey(static_cast<uint8_t>(m == 255 ? 200 : 200 * m / 255));
    };
    EXPECT_EQ(At(target, 0, 0), blend(0, 0));
    EXPECT_EQ(At(target, 59, 49), blend(31, 31));
    EXPECT_EQ(At(target, 0, 25), blend(0, 16));    // left edge from the middle rows
    EXPECT_EQ(At(target, 30, 49), blend(16, 31));  // bottom edge from the middle columns
    EXPECT_EQ(At(target, 30, 25), Grey(200));      // inside: the back colour
    EXPECT_LT(At(target, 0, 0).R, At(target, 11, 11).R);
}

// Paint uses the colour set last; PaintWithColor the one it is given, leaving the stored one alone.
TEST(InnerShadow, TheStoredShadowColourTintsTheEdges) {
    TInnerShadowPaint shadow;
    EXPECT_EQ(shadow.ShadowColor(), clBlack);
    const TColor back = RGBToColor(200, 200, 200), red = RGBToColor(255, 0, 0);
    TBmpScan stored = MakeScan(40, 40, Grey(0)), given = MakeScan(40, 40, Grey(0));
    shadow.SetShadowColor(red);
    shadow.Paint(stored, back, TRect{0, 0, 40, 40});
    const int m = shadow.Mask().Pixel24(0, 0)[0];
    ASSERT_LT(m, 255);
    EXPECT_EQ(At(stored, 0, 0).R, (200 * m + 255 * (255 - m)) / 255);
    EXPECT_EQ(At(stored, 0, 0).G, 200 * m / 255);
    shadow.PaintWithColor(given, back, TRect{0, 0, 40, 40}, clBlack);
    EXPECT_EQ(At(given, 0, 0).R, 200 * m / 255);
    EXPECT_EQ(shadow.ShadowColor(), red);
}

// The program's painters hold one of each shadow picture while they live.
TEST(InnerShadow, TheToolkitHoldsOneInnerAndOneOuterShadow) {
    EXPECT_EQ(TShadowToolkit::InnerShadow(), nullptr);
    {
        TShadowToolkit toolkit;
        ASSERT_TRUE(TShadowToolkit::InnerShadow());
        ASSERT_TRUE(TShadowToolkit::OutShadow());
        const TBmpScan& out = TShadowToolkit::OutShadow()->Scan();
        ASSERT_TRUE(out.Bitmap);
        EXPECT_EQ(out.Bitmap->Width(), 64);
        EXPECT_EQ(out.Bitmap->Height(), 64);
        EXPECT_EQ(out.Bitmap->BitCount(), 24);
    }
    EXPECT_EQ(TShadowToolkit::OutShadow(), nullptr);
}

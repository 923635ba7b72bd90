#include "controls/core/InnerShadow.h"

#include <gtest/gtest.h>

#include "ScanFixtures.h"

TEST(InnerShadow, CornersAndEdgesComeFromTheMask) {
    TInnerShadow shadow;
    ASSERT_TRUE(shadow.Mask().Bitmap);
    ASSERT_EQ(shadow.Mask().Bitmap->Width(), 32);
    TBmpScan target = MakeScan(60, 50, Grey(0));
    shadow.Paint(target, TRect{0, 0, 60, 50}, RGBToColor(200, 200, 200), clBlack);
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

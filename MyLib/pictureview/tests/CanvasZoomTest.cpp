// Where the canvas draws its picture, fitted and zoomed.
#include <gtest/gtest.h>

#include "pictureview/core/CanvasZoom.h"

TEST(CanvasLayout, FitsCentredAndNeverEnlarges) {
    const TRect area{0, 0, 730, 260};
    // The height limits the scale: 260 / 2000 = 0.13 makes the width 390, and (730 - 390) / 2 =
    // 170 is the left edge.
    EXPECT_EQ(LayoutPictureIn(3000, 2000, area, {}), (TRect{170, 0, 560, 260}));
    EXPECT_EQ(LayoutPictureIn(200, 100, area, {}), (TRect{265, 80, 465, 180}));
    // A left margin of 10 leaves 720, so the picture starts at 10 + 520 / 2 = 270.
    EXPECT_EQ(LayoutPictureIn(200, 100, area, {10, 0, 0, 0}), (TRect{270, 80, 470, 180}));
}

TEST(CanvasZoom, ZoomedPictureLargerThanTheAreaShowsAWindowAboutTheCentre) {
    TZoomState z;
    z.MagRatio = 2;
    z.ZoomCenter = {400, 300};
    ZoomLayout(z, 800, 600, {0, 0, 400, 300}, {});
    EXPECT_EQ(z.PictDest, (TRect{0, 0, 400, 300}));
    // At ratio 2 the 400 x 300 area shows 200 x 150 source pixels, half of them on either side of
    // the centre.
    EXPECT_EQ(z.ZoomSource, (TRect{300, 225, 500, 375}));
    EXPECT_EQ(z.ZoomWindow, (TRect{600, 450, 1000, 750}));
    EXPECT_EQ(z.ZoomSize, (TSize{1600, 1200}));
    EXPECT_FALSE(z.ZoomFits);
    EXPECT_DOUBLE_EQ(z.MagRatio, 2);
    EXPECT_EQ(z.ZoomCenter, (TPoint{400, 300}));
}

TEST(CanvasZoom, WindowStaysOnThePicture) {
    TZoomState z;
    z.MagRatio = 4;
    z.ZoomCenter = {790, 5};
    ZoomLayout(z, 800, 600, {0, 0, 400, 300}, {});
    // The source is 100 x 75. Centred on 790 it would reach 840, so it is pushed back to end at
    // 800, and the centre is rewritten to match.
    EXPECT_EQ(z.ZoomSource, (TRect{700, 0, 800, 75}));
    EXPECT_EQ(z.ZoomCenter, (TPoint{750, 37}));
}

TEST(CanvasZoom, FittingZoomAndFitMode) {
    TZoomState z;
    z.MagRatio = 1.5;
    ZoomLayout(z, 100, 50, {0, 0, 400, 300}, {});
    EXPECT_EQ(z.PictDest, (TRect{125, 112, 275, 187}));
    EXPECT_EQ(z.ZoomSource, (TRect{0, 0, 100, 50}));
    EXPECT_EQ(z.ZoomWindow, (TRect{0, 0, 150, 75}));
    EXPECT_FALSE(z.ZoomFits);

    z.MagRatio = -0.2;  // the wheel below nothing: the whole picture fitted
    ZoomLayout(z, 800, 600, {0, 0, 400, 300}, {});
    EXPECT_EQ(z.PictDest, (TRect{0, 0, 400, 300}));
    EXPECT_TRUE(z.ZoomFits);
    // The fitted ratio, 400 / 800, replaces the negative one, so the next wheel step starts from
    // what is shown.
    EXPECT_DOUBLE_EQ(z.MagRatio, 0.5);
}

/*
 * Checks the arithmetic of printing: completing paper measures, dividing a sheet into cells,
 * placing a picture on a screen preview and correcting the print position. One A4 sheet with known
 * device values is the base for these tests, and some alter a copy of it. Raw device pixels go in
 * first, then CompletePaperInfo derives millimetres, margins and rectangles, which the other
 * functions read. Expected values are computed from the same dpi and sizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/core/DateTime.h"
#include "pictureview/core/PaperInfo.h"

namespace {

// A4 portrait at 300 dpi with 5 mm margins.
TPaperInfo A4() {
    TPaperInfo info;
    info.DpiX = info.DpiY = 300;
    info.PhysWidth = 2480;
    info.PhysHeight = 3508;
    // 59 pixels at 300 dpi are 59 / 300 x 25.4 = 4.995 mm.
    info.OffsetX = info.OffsetY = 59;
    // Both margins are taken off, 2 x 59 = 118, which makes the derived right and bottom offsets
    // 59 as well.
    info.HorzRes = 2480 - 118;
    info.VertRes = 3508 - 118;
    // Has to come after the fields above, since the derived values are computed from them.
    CompletePaperInfo(info);
    return info;
}

TEST(PaperInfo, DerivedValues) {
    TPaperInfo info = A4();
    EXPECT_NEAR(info.PhysWidthMM, 209.97, 0.01);
    EXPECT_NEAR(info.HorzMM, 2362 / 300.0 * 25.4, 1e-9);
    EXPECT_EQ(info.RightOffset, 59);
    EXPECT_EQ(info.BottomOffset, 59);
    EXPECT_NEAR(info.LeftMM, 4.995, 0.001);
    EXPECT_NEAR(info.PxPerMMX * info.MMPerPxX, 1, 1e-12);
    EXPECT_EQ(info.PaperRect, (TRect{0, 0, 2480, 3508}));
    // The printable area starts at the offsets and ends at 59 + 2362 = 2421 and 59 + 3390 = 3449.
    EXPECT_EQ(info.PrintableRect, (TRect{59, 59, 2421, 3449}));
    EXPECT_TRUE(info.Portrait);
    EXPECT_FALSE(info.Borderless);
    EXPECT_DOUBLE_EQ(info.ScaledHorzMM, info.HorzMM);

    // Scale is a percentage, so 50 halves the scaled sizes. Changed raw fields take effect only
    // with the next CompletePaperInfo.
    info.Scale = 50;
    info.Orientation = 2;
    info.OffsetX = info.OffsetY = 0;
    info.HorzRes = 2480;
    info.VertRes = 3508;
    CompletePaperInfo(info);
    EXPECT_DOUBLE_EQ(info.ScaledPhysWidthMM, info.PhysWidthMM / 2);
    EXPECT_FALSE(info.Portrait);
    // With no offsets and a printable area as large as the sheet, the paper counts as borderless.
    EXPECT_TRUE(info.Borderless);
}

TEST(PaperDivision, OneColumnIsTheWholePrintableWidth) {
    const TPaperInfo info = A4();
    const std::vector<TRect> parts = DividePaper(info, 1, 1, 5, 5);
    ASSERT_EQ(parts.size(), 1u);
    // Gaps lie between cells only, so a single cell ignores the 5 mm passed for both directions.
    EXPECT_EQ(parts[0], info.PrintableRect);
}

TEST(PaperDivision, SparePixelsGoIntoTheGaps) {
    const TPaperInfo info = A4();
    const std::vector<TRect> parts = DividePaper(info, 3, 2, 5, 0);
    ASSERT_EQ(parts.size(), 6u);
    // Width Floor ((199.98 - 10) / 3 x 11.81) = 747, the 121 spare pixels as two
    // gaps of 60.
    const int w = static_cast<int>(std::floor((2362 * info.MMPerPxX - 10) / 3 * info.PxPerMMX));
    ASSERT_EQ(w, 747);
    // Without a vertical gap two rows share 3390 pixels, 1695 each.
    EXPECT_EQ(parts[0], (TRect{59, 59, 59 + 747, 59 + 1695}));
    EXPECT_EQ(parts[1].Left, 59 + 747 + 60);
    // The 121st spare pixel goes into neither gap; the third column ends at 2420, one short of the
    // printable edge.
    EXPECT_EQ(parts[2].Left, 59 + 2 * (747 + 60));
    // Cells run row by row, so index 3 is the first one of the second row.
    EXPECT_EQ(parts[3], (TRect{59, 59 + 1695, 59 + 747, 59 + 2 * 1695}));
    for (const TRect& r : parts) EXPECT_LE(r.Right, info.PrintableRect.Right);
}

// Zero and negative counts must neither divide by zero nor give an empty list.
TEST(PaperDivision, CountsBelowOneCountAsOne) { EXPECT_EQ(DividePaper(A4(), 0, -3, 5, 5).size(), 1u); }

TEST(PaperCanvas, PaperWithoutMarginsIsItsPrintableArea) {
    TPaperInfo info = A4();
    TCanvasPaper p = CanvasPaper(info, false);
    EXPECT_EQ(p.PaperRect, info.PaperRect);
    EXPECT_FALSE(p.BorderlessFit);
    EXPECT_FALSE(p.LandscapePaper);
    // Clears the derived margins directly. Calling CompletePaperInfo afterwards would compute them
    // again from the offsets of 59.
    info.LeftMM = info.TopMM = info.RightMM = 0;
    p = CanvasPaper(info, false);
    EXPECT_EQ(p.PaperRect, info.PrintableRect);
    EXPECT_TRUE(p.BorderlessFit);
    EXPECT_FALSE(CanvasPaper(info, true).BorderlessFit);
}

TEST(PaperCanvas, PictureTouchesThePrintableArea) {
    const TPaperInfo info = A4();
    const TCanvasPaper paper = CanvasPaper(info, false);
    const TPaperLayout l = LayoutOnPaper(3000, 2000, {0, 0, 600, 400}, paper);
    // The portrait sheet is limited by the height of the 600 x 400 area, so it is 400 high and
    // about 283 wide.
    EXPECT_EQ(l.PaperDest.Height(), 400);
    EXPECT_NEAR(l.PaperDest.Width(), 400 * 2480 / 3508.0, 1);
    EXPECT_EQ(l.PictDest.Left, l.ImageDest.Left);
    EXPECT_EQ(l.PictDest.Right, l.ImageDest.Right);
    // The 3:2 picture is wide for a portrait sheet. It fills the printable width, and its height
    // follows from its own shape.
    EXPECT_NEAR(l.PictDest.Height(), l.PictDest.Width() * 2 / 3.0, 1);
    // Back on the paper the picture spans the printable width, within a screen
    // pixel's worth.
    const double px = 3508 / 400.0;
    EXPECT_NEAR(l.PrintRect.Left, info.PrintableRect.Left, px);
    EXPECT_NEAR(l.PrintRect.Right, info.PrintableRect.Right, px);
    EXPECT_NEAR((l.PrintRect.Top + l.PrintRect.Bottom) / 2.0, 3508 / 2.0, px);
}

TEST(PrintTarget, MeasuredLengthsCorrectTheTarget) {
    const TPaperInfo info = A4();
    const TRect target{100, 200, 1100, 1200};
    struct TCase {
        TRectBias Bias;
        bool Changed;
    };
    // The measured lengths are in tenths of a millimetre, hence the factor 10. Values of 2.5, 0.4
    // or 0 times the expected length are too far off to be believed, and the target comes back
    // unchanged.
    const double horz10 = info.HorzMM * 10, vert10 = info.VertMM * 10;
    for (const TCase& c : std::vector<TCase>{{{0, 0, int(horz10 * 2.5), int(vert10)}, false},
                                             {{0, 0, int(horz10 * 0.4), int(vert10 * 0.3)}, false},
                                             {{0, 0, 0, 0}, false}})
        EXPECT_EQ(BiasedPrintRect(target, c.Bias, info), target);
    // Printed 5 % too wide: 1.05 x the target, moved by the measured left.
    const TRectBias wide{10, 0, 10 + int(std::lround(horz10 * 1.05)), int(std::lround(vert10))};
    const TRect r = BiasedPrintRect(target, wide, info);
    EXPECT_NEAR(r.Width(), 1050, 2);
    // The left edge is scaled to 100 x 1.05 = 105 and then moved by the measured 1 mm, also
    // scaled: 1.05 x 11.81 = 12.4 pixels.
    EXPECT_NEAR(r.Left, 105 + 1.05 * 10 * info.PxPerMMX / 10, 1);
    EXPECT_NEAR(r.Top, 200, 1);
}

TEST(PrintJob, TitleAndTurn) {
    // Whole days come from the date, and 7:13:05 is added as a fraction of a day.
    const TDateTime t = EncodeDate(2026, 12, 16) + (7 * 3600 + 13 * 60 + 5) / 86400.0;
    // The folder is dropped and the extension moves behind the time stamp.
    EXPECT_EQ(PrintJobTitle(0, "/photos/IMG_0001.JPG", t), "tvrl-IMG_0001at261216_071305.JPG");
    EXPECT_EQ(PrintJobTitle(2, "a.png", t), "tvrl-collage-aat261216_071305.png");
    EXPECT_EQ(PrintJobTitle(3, "a.png", t), "tvrl-index-aat261216_071305.png");
    // The turn needs a landscape picture, kind 0 and both flags; the calls below each take away
    // one of these.
    EXPECT_TRUE(PrintTurned(0, 3000, 2000, true, true));
    EXPECT_FALSE(PrintTurned(0, 3000, 2000, true, false));
    EXPECT_FALSE(PrintTurned(0, 2000, 3000, true, true));
    EXPECT_FALSE(PrintTurned(1, 3000, 2000, true, true));
}

TEST(PaperCanvas, BlankPictureHasThePaperShape) {
    // The longer side becomes 16, and the other is 16 x 2480 / 3508 = 11.3, so 11.
    EXPECT_EQ(PaperCanvasSize(A4()), (TSize{11, 16}));
    // An empty paper has no proportions to divide by and gives a square.
    EXPECT_EQ(PaperCanvasSize(TPaperInfo()), (TSize{16, 16}));
}

}  // namespace

/*
 * The tests drag inside an editor and then read the model behind it, such as its knots, curve
 * table, knot text or a converted scan. Tone positions are given in curve units and pass through
 * Plot to become widget positions, while the level handles are pressed at plain widget
 * coordinates.
 */
#include "EditorsFixture.h"

namespace {

QPoint Plot(int x, int y) {
    const TPoint p = TToneKnots::ToControl(x, y);
    return {p.X, p.Y};
}

TEST_F(EditorsTest, DraggingTheToneKnotLiftsTheCurve) {
    int toneChanges = 0;
    tone->Tone().OnToneChange = [&](void*) { ++toneChanges; };
    Drag(tone, Plot(127, 127), Plot(127, 200));
    EXPECT_EQ(tone->Tone().Knots()[1], (TPoint{127, 200}));
    EXPECT_EQ(tone->Tone().Curve()[127], 200);
    EXPECT_GT(tone->Tone().Curve()[64], 64);
    // In hex, 03 knots follow as x, y pairs: (00, 00), (7F, C8) = (127, 200) and (FF, FF).
    EXPECT_EQ(tone->Tone().KnotText(CTONE_RGB), "0300007FC8FFFF");
    // Drag sends two moves, yet the event comes once for the whole drag.
    EXPECT_EQ(toneChanges, 1);
}

TEST_F(EditorsTest, DraggingOnTheCurveAddsAKnot) {
    Drag(tone, Plot(192, 192), Plot(192, 160));
    // The press lands on the straight starting curve, so a fourth knot joins the three and sorts
    // in at index 2.
    ASSERT_EQ(tone->Tone().Knots().size(), 4u);
    EXPECT_EQ(tone->Tone().Knots()[2], (TPoint{192, 160}));
    EXPECT_EQ(tone->Tone().Curve()[192], 160);
    // Dragged past its neighbour the knot goes again.
    Drag(tone, Plot(192, 160), Plot(100, 160));
    EXPECT_EQ(tone->Tone().Knots().size(), 3u);
}

TEST_F(EditorsTest, ToneApplyUsesTheDraggedCurve) {
    Drag(tone, Plot(127, 127), Plot(127, 200));
    TBmpScan src = RowScan({{127, 127, 127}});
    TBmpScan dst = NewScan(1, 1);
    tone->Tone().ApplyToneCurve(src, dst);
    EXPECT_EQ(dst.Pixel24(0, 0)[0], 200);
}

TEST_F(EditorsTest, DraggingTheLevelHandles) {
    int changes = 0;
    level->Levels().OnLevelChange = [&](void*) { ++changes; };
    Drag(level, {5, 5}, {60, 5});         // input black
    Drag(level, {258, 180}, {200, 180});  // output white
    EXPECT_EQ(changes, 2);
    const TLevelSlider& in = level->Levels().Slider(TLevelKnots::lsInput);
    const TLevelSlider& out = level->Levels().Slider(TLevelKnots::lsOutput);
    EXPECT_EQ(in.Black, 60);
    EXPECT_EQ(in.White, 255);
    EXPECT_EQ(out.White, 200);
    // 3C is 60 in hex, the new input black.
    EXPECT_EQ(level->Levels().KnotText(CTONE_RGB).substr(0, 4), "3C00");
    const TToneCurve& c = level->Levels().Curve();
    EXPECT_LE(c[60], 1);  // the spline ends its first segment within rounding of 0
    EXPECT_EQ(c[255], 200);
    TBmpScan src = RowScan({{255, 255, 255}, {30, 30, 30}});
    TBmpScan dst = NewScan(2, 1);
    level->Levels().ApplyLevels(src, dst);
    // Input white 255 maps to output white 200; the next pixel, 30, lies below input black 60 and
    // falls to 0 or 1.
    EXPECT_EQ(dst.Pixel24(0, 0)[2], 200);
    EXPECT_LE(dst.Pixel24(1, 0)[2], 1);
}

TEST_F(EditorsTest, APressBesideTheHandlesMovesNothing) {
    Drag(level, {150, 5}, {30, 5});
    EXPECT_EQ(level->Levels().KnotText(CTONE_RGB), "");
}

}  // namespace

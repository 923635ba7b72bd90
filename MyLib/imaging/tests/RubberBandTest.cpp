/*
 * Checks the geometry of a selection rectangle dragged from an anchor point. Each move yields up
 * to two strips added to the selection and two removed from it, and the drag plan turns those
 * strips into restore, tint and outline operations. The band carries its last rectangle from call
 * to call, so every test starts it first and the order of moves decides the result.
 */
#include <gtest/gtest.h>

#include "ScanTestUtil.h"
#include "imaging/core/RubberBand.h"

TEST(RubberBand, StripsOfAMove) {
    TRubberBand band;
    // Starting gives an empty rectangle at the anchor: left equals right and top equals bottom.
    StartRubberBand(band, 10, 10, 0, 0, 0, 0);
    EXPECT_EQ(band.Rect, (TRect{10, 10, 10, 10}));
    MoveRubberBand(band, 50, 40, 0, 0);
    EXPECT_EQ(band.Rect, (TRect{10, 10, 50, 40}));
    MoveRubberBand(band, 30, 40, 0, 0);
    ASSERT_TRUE(band.RemovedUsed[0]);
    ASSERT_TRUE(band.AddedUsed[0]);
    EXPECT_FALSE(band.AddedUsed[1] || band.RemovedUsed[1]);
    EXPECT_EQ(band.Removed[0], (TRect{30, 10, 50, 40}));
    EXPECT_EQ(band.Added[0], (TRect{10, 39, 30, 40}));  // the row under the old outline
}

TEST(RubberBand, StripsTable) {
    struct TCase {
        const char* Name;
        TPoint From, To;
        bool A0, A1, R0, R1;
        TRect Added0, Added1, Removed0, Removed1;
    };
    // The anchor is (10, 10) throughout. Added strips begin one pixel inside the old edge to cover
    // the old outline: growing the right edge from 50 to 60 adds columns from 49, and moving the
    // left edge from 0 to -5 adds columns up to 1.
    const TCase cases[] = {
        {"grow both", {50, 40}, {60, 50}, true, true, false, false, {49, 10, 60, 50}, {10, 39, 50, 50}, {}, {}},
        {"shrink both", {50, 40}, {40, 30}, false, false, true, true, {}, {}, {40, 10, 50, 40}, {10, 30, 40, 40}},
        {"height shrinks", {50, 40}, {60, 30}, true, false, true, false, {49, 10, 60, 30}, {}, {10, 30, 50, 40}, {}},
        {"cross the anchor", {50, 40}, {0, 40}, true, false, true, false, {0, 10, 10, 40}, {}, {10, 10, 50, 40}, {}},
        {"mirrored grow", {0, 0}, {-5, -5}, true, true, false, false, {-5, -5, 1, 10}, {0, -5, 10, 1}, {}, {}},
    };
    for (const auto& c : cases) {
        TRubberBand band;
        StartRubberBand(band, 10, 10, 0, 0, 0, 0);
        MoveRubberBand(band, c.From.X, c.From.Y, 0, 0);
        MoveRubberBand(band, c.To.X, c.To.Y, 0, 0);
        EXPECT_EQ(band.AddedUsed[0], c.A0) << c.Name;
        EXPECT_EQ(band.AddedUsed[1], c.A1) << c.Name;
        EXPECT_EQ(band.RemovedUsed[0], c.R0) << c.Name;
        EXPECT_EQ(band.RemovedUsed[1], c.R1) << c.Name;
        // A strip's rectangle is compared where its flag is set; the table leaves the others
        // empty.
        if (c.A0) {
            EXPECT_EQ(band.Added[0], c.Added0) << c.Name;
        }
        if (c.A1) {
            EXPECT_EQ(band.Added[1], c.Added1) << c.Name;
        }
        if (c.R0) {
            EXPECT_EQ(band.Removed[0], c.Removed0) << c.Name;
        }
        if (c.R1) {
            EXPECT_EQ(band.Removed[1], c.Removed1) << c.Name;
        }
    }
}

TEST(RubberBand, ConstrainKeepsRatio) {
    TBmpScan s = MakeScan24(200, 200, {0, 0, 0});
    TRubberBand band;
    StartRubberBand(band, 0, 0, 0, 0, 0, 0);
    int x = 100, y = 0;
    ConstrainRubberBandPoint(s, band, x, y, 0, 0, 0.75);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 75);
    TBmpScan low = MakeScan24(200, 50, {0, 0, 0});
    x = 100;
    y = 0;
    // Width 100 asks for height 75, but the picture is 50 high, so y stops at 50 and x follows: 50
    // / 0.75 = 66.7, rounded to 67.
    ConstrainRubberBandPoint(low, band, x, y, 0, 0, 0.75);
    EXPECT_EQ(x, 67);
    EXPECT_EQ(y, 50);
    x = 300;
    y = 7;
    // Ratio 0 means no constraint, and the point is not pulled into the picture either.
    ConstrainRubberBandPoint(low, band, x, y, 0, 0, 0);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 7);
}

TEST(RubberBand, ClipRectToAspect) {
    TRect r2{20, 20, 30, 30};
    EXPECT_FALSE(ClipRectToAspect(TRect{0, 0, 10, 10}, r2, 0));
    EXPECT_EQ(r2, (TRect{0, 0, 0, 0}));
    TRect r3{5, 0, 100, 30};
    // The rectangle is first cut to {5, 0, 50, 30}; the ratio then sets the height from the
    // remaining width, with the half rounded to even.
    EXPECT_TRUE(ClipRectToAspect(TRect{0, 0, 50, 50}, r3, 0.5));
    EXPECT_EQ(r3, (TRect{5, 0, 50, 22}));  // 45 wide: round(22.5) = 22 high
}

TEST(RubberBand, DragPlanRepaintsOnlyTheStrips) {
    TBmpScan s = MakeScan24(100, 100, {0, 0, 0});
    TRubberBand band;
    StartRubberBand(band, 10, 10, 0, 0, 0, 0);
    // This plan is dropped; the call is needed to move the band to (50, 40).
    PlanDragRubberBand(s, band, 50, 40, 0, 0);
    auto ops = PlanDragRubberBand(s, band, 30, 40, 0, 0);
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].Kind, TRubberBandOp::Restore);
    EXPECT_EQ(ops[0].Source, (TRect{30, 10, 50, 40}));
    EXPECT_EQ(ops[1].Kind, TRubberBandOp::Tint);
    EXPECT_EQ(ops[1].Source, (TRect{10, 39, 30, 40}));
    EXPECT_EQ(ops[2].Kind, TRubberBandOp::Outline);
    EXPECT_EQ(ops[2].Source, (TRect{10, 10, 30, 40}));
    // A full repaint restores the four regions around the selection, then tints it.
    auto full = PlanPaintRubberBand(s, band, true, 30, 40, 0, 0);
    // The left and right regions take the full height, so those above and below span columns 10 to
    // 30 and no pixel is restored twice.
    ASSERT_EQ(full.size(), 6u);
    EXPECT_EQ(full[0].Source, (TRect{0, 0, 10, 100}));
    EXPECT_EQ(full[1].Source, (TRect{30, 0, 100, 100}));
    EXPECT_EQ(full[2].Source, (TRect{10, 0, 30, 10}));
    EXPECT_EQ(full[3].Source, (TRect{10, 40, 30, 100}));
    EXPECT_EQ(full[4].Kind, TRubberBandOp::Tint);
}

/*
 * Checks the pictures and arithmetic behind stretched buttons and progress bars. The strip tests
 * paint each source column with its own number, so a pixel in the result tells which column it
 * came from. The progress tests follow the plan from position to filled columns, then paint a
 * small pattern with a hand-made plan. Column limits are inclusive throughout, which is where most
 * expected values are easy to get wrong by one.
 */
#include <gtest/gtest.h>

#include "ScanFixtures.h"
#include "controls/core/ProgressFill.h"
#include "controls/core/StretchedButtonStrip.h"

namespace {

// A 4-cell strip of 30-pixel cells; each cell's columns carry their own number in blue.
std::unique_ptr<TDibBitmap> NumberedStrip(uint8_t tag) {
    auto b = std::make_unique<TDibBitmap>(120, 21, 24);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 120; ++x) Set(*b, x, y, {static_cast<uint8_t>(x), tag, 0});
    return b;
}

}  // namespace

TEST(StretchedStrip, CapsStayOneToOneAndTheMiddleStretches) {
    auto src = NumberedStrip(1);
    auto strip = BuildStretchedButtonStrip(src.get(), 100, 21);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->Width(), 400);
    EXPECT_EQ(strip->Height(), 21);
    for (int cell = 0; cell < 4; ++cell) {
        // Ten columns at either end are copied unscaled. For cell 2, columns 200 to 209 come from
        // source 60 to 69, and 290 to 299 from source 80 to 89.
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(At(*strip, cell * 100 + i, 3).B, cell * 30 + i);
            EXPECT_EQ(At(*strip, cell * 100 + 90 + i, 3).B, cell * 30 + 20 + i);
        }
        // The ten middle source columns spread over eighty, so only their range is checked, not
        // the exact rounding.
        const int mid = At(*strip, cell * 100 + 50, 3).B;
        EXPECT_GE(mid, cell * 30 + 10);
        EXPECT_LT(mid, cell * 30 + 20);
    }
    EXPECT_FALSE(BuildStretchedButtonStrip(nullptr, 100, 21));
}

TEST(StretchedStrip, CacheSharesOneStripPerPictureAndSize) {
    TButtonStripCache cache;
    auto skin = NumberedStrip(1);
    TBmpScan* a = cache.Get(skin.get(), 100, 21);
    TBmpScan* b = cache.Get(skin.get(), 100, 21);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->Bitmap->Width(), 400);
    EXPECT_EQ(cache.Count(), 1u);
    // The size is part of the key, so another width gives another strip; a width of zero gives no
    // strip at all.
    EXPECT_NE(cache.Get(skin.get(), 120, 21), a);
    EXPECT_EQ(cache.Get(skin.get(), 0, 21), nullptr);
}

TEST(StretchedStrip, ButtonsWithTheirOwnPictureGetTheirOwnStrip) {
    TButtonStripCache cache;
    auto shared = NumberedStrip(1), own = NumberedStrip(2);
    TBmpScan* a = cache.Get(shared.get(), 100, 21);
    TBmpScan* b = cache.Get(own.get(), 100, 21);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // Green carries the tag, proving that each strip was built from its own picture although both
    // sizes match.
    EXPECT_EQ(At(*b->Bitmap, 0, 0).G, 2);
    EXPECT_EQ(At(*a->Bitmap, 0, 0).G, 1);
}

TEST(ProgressFill, FillAndShift) {
    struct Case {
        int position, pmin, pmax;
        int last, shift;
    } cases[] = {
        {1, 0, 3, 33, 33},                     // 33 columns past the start: 0..33 filled
        {0, 0, 3, 0, 0},                       // nothing
        {3, 0, 3, 99, 99}, {9, 0, 3, 99, 99},  // clamped
        {-5, 0, 3, 0, 0},  {5, 5, 5, 0, 0},    // PMin = PMax: no fill
        {2, 0, 4, 50, 50},
    };
    for (const auto& c : cases) {
        // One step of three over 100 columns gives 100 / 3 = 33, used both as last column and as
        // shift.
        const TProgressFill f = PlanProgressFill(100, 0, c.position, c.pmin, c.pmax, false, 0);
        EXPECT_EQ(f.BarWidth, 100);
        EXPECT_EQ(f.LastColumn, c.last) << c.position << "/" << c.pmax;
        EXPECT_EQ(f.Shift, c.shift);
    }
    // A busy bar ignores the position, even with an empty range: all columns 0 to 99 are filled
    // and the phase 7 becomes the shift.
    const TProgressFill busy = PlanProgressFill(100, 0, 0, 0, 0, true, 7);
    EXPECT_EQ(busy.LastColumn, 99);
    EXPECT_EQ(busy.Shift, 7);
}

TEST(ProgressFill, TextOnlyWhereTheBarKeepsSixtyFourPixels) {
    // "50": a box of 14 pixels; shown only when 14 < width - 64.
    EXPECT_FALSE(PlanProgressFill(78, 2, 1, 0, 2, false, 0).TextShown);
    // Position 1 of 2 gives the two digits. At 79 wide, 14 < 15 holds and the bar keeps 79 - 14 =
    // 65; at 78, 14 < 14 fails.
    const TProgressFill f = PlanProgressFill(79, 2, 1, 0, 2, false, 0);
    EXPECT_TRUE(f.TextShown);
    EXPECT_EQ(f.BarStart, 14);
    EXPECT_EQ(f.BarWidth, 65);
}

TEST(ProgressFill, PatternTilesOverTheFilledColumnsInclusive) {
    TBmpScan work = MakeScan(10, 2, Grey(0));
    TBmpScan pattern = MakeScan(4, 3, Grey(0));
    for (int x = 0; x < 4; ++x) Set(pattern, x, 0, Grey(static_cast<uint8_t>(10 + x)));
    TProgressFill f;
    // LastColumn counts from BarStart, so columns 2 to 5 are painted. The pattern index uses the
    // absolute column, not the distance from BarStart.
    f.BarStart = 2, f.BarWidth = 8, f.LastColumn = 3, f.Shift = 1;
    PaintProgressPattern(work, pattern, f);
    EXPECT_EQ(At(work, 1, 0), Grey(0));
    EXPECT_EQ(At(work, 2, 0), Grey(13));  // (1 + 2) mod 4
    EXPECT_EQ(At(work, 5, 0), Grey(12));  // (1 + 5) mod 4, the last filled column
    EXPECT_EQ(At(work, 6, 0), Grey(0));
    // Zero means no fill here, not one column, matching the plan for position 0.
    f.LastColumn = 0;
    TBmpScan untouched = MakeScan(10, 2, Grey(0));
    PaintProgressPattern(untouched, pattern, f);
    EXPECT_EQ(At(untouched, 2, 0), Grey(0));
}

TEST(ProgressFill, BusyPhaseWraps) {
    // The phase restarts only when the step would go below zero, and the excess is dropped: 3 - 5
    // gives the start value, 3 - 3 stays 0.
    EXPECT_EQ(StepBusyPhase(3, 5), BusyPhaseStart);
    EXPECT_EQ(StepBusyPhase(3, 3), 0);
    EXPECT_EQ(StepBusyPhase(BusyPhaseStart, 1), BusyPhaseStart - 1);
}

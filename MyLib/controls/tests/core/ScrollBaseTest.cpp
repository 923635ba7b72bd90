/*
 * Checks the scroll bar's arithmetic and its painted picture without a window. A bar is set up in
 * a fixed order: options and skin first, then Layout with the length, then PlaceThumb, and Compose
 * last, since each step uses what the earlier ones left. The skin is reached through a slot, a
 * pointer to the owner's bitmap pointer. Painting is tested with skins whose pixels hold their own
 * coordinates, so a pixel of the bar tells which skin pixel it was taken from.
 */
#include "controls/core/ScrollBase.h"

#include <gtest/gtest.h>

#include <memory>

#include "ScanFixtures.h"

namespace {
// A bar of length 300 with separate arrows, range 0..100, page 10.
TMyScrollBase Bar300(int position = 0, bool arrowBind = false) {
    TMyScrollBase b;
    b.SetArrowBind(arrowBind);
    b.Layout(300);
    b.PlaceThumb(position);
    return b;
}

// A skin whose pixels say where they came from: blue = column, green = row.
std::unique_ptr<TDibBitmap> CoordinateSkin(int w, int h) {
    // Both sides must stay below 256, or the coordinates would wrap in their byte.
    auto s = std::make_unique<TDibBitmap>(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Set(*s, x, y, {uint8_t(x), uint8_t(y), 7});
    return s;
}

// A focused bar of the given length on the skin in `slot`, composed at the position.
void Compose(TMyScrollBase& b, TDibBitmap* const* slot, int length, int position) {
    b.SetSkinSlot(slot);
    b.SetFocusLevel(TMyScrollBase::FocusedLevel);
    b.Layout(length);
    b.PlaceThumb(position);
    b.Compose();
}
}  // namespace

TEST(ScrollBase, RangeClampsToTheGreatestPosition) {
    TMyScrollBase b;
    EXPECT_EQ(b.Range(), 101);
    // 101 positions less the page of 10 leaves 91 as the greatest position.
    EXPECT_EQ(b.Greatest(), 91);
    EXPECT_EQ(b.Clamp(200), 91);
    EXPECT_EQ(b.Clamp(-5), 0);
    // A page larger than the range leaves 0 to scroll, not a negative count.
    b.SetPageStep(200);
    EXPECT_EQ(b.Scrollable(), 0);
    // The later call wins: a maximum of 10 pulls the minimum of 50 down with it.
    b.SetMin(50);
    b.SetMax(10);
    EXPECT_EQ(b.Min(), 10);
}

TEST(ScrollBase, ThumbTable) {
    struct Case {
        int position;
        int start;
    };
    // The track is 300 - 2 * 22 = 256 and the thumb's middle 256 * 10 / 101 = 25, to which two
    // 6-pixel caps are added. The thumb overlaps each arrow by 7, so its start runs from 22 - 7 =
    // 15 to 248. Position 45 lies 45 * 233 / 91 = 115 pixels along that way, and 200 is clamped to
    // 91.
    for (Case c : {Case{0, 15}, Case{91, 248}, Case{45, 15 + 115}, Case{200, 248}}) {
        TMyScrollBase b = Bar300(c.position);
        EXPECT_EQ(b.TrackLength(), 256);
        EXPECT_EQ(b.ThumbLength(), 25);
        EXPECT_EQ(b.ThumbStart(), c.start) << c.position;
    }
    TMyScrollBase bound = Bar300(0, true);
    EXPECT_EQ(bound.FirstArrowWidth(), 13);
    EXPECT_EQ(bound.SecondArrowWidth(), 38);
    // 300 - 13 - 38 = 249; the thumb still overlaps the first end by 7.
    EXPECT_EQ(bound.TrackLength(), 249);
    EXPECT_EQ(bound.ThumbStart(), 13 - 7);
}

TEST(ScrollBase, ThumbIsAtLeastTenAndGoneWhenThePageHoldsAll) {
    TMyScrollBase b;
    b.SetMax(10000);
    b.Layout(300);
    b.PlaceThumb(0);
    // 256 * 10 / 10001 would round down to 0, so the lower limit of 10 applies.
    EXPECT_EQ(b.ThumbLength(), 10);
    b.SetPageStep(20000);
    b.PlaceThumb(0);
    EXPECT_EQ(b.ThumbLength(), 0);
}

TEST(ScrollBase, DragBackToTheThumbStartGivesThePosition) {
    for (int p : {0, 10, 45, 90, 91}) {
        TMyScrollBase b = Bar300(p);
        // The second argument is where inside the thumb it was grabbed. The 233 pixels of travel
        // serve 91 steps, about 2.5 pixels each, so every position has a start of its own and can
        // be found again.
        EXPECT_EQ(b.DragPosition(b.ThumbStart() + 5, 5), p);
    }
    EXPECT_EQ(Bar300().DragPosition(1000, 0), 91);
    EXPECT_EQ(Bar300().DragPosition(-1000, 0), 0);
}

TEST(ScrollBase, ThumbMiddleSourceWidths) {
    struct Case {
        int m, w;
    };
    // The pairs sit on both sides of each switch: up to 21 takes 22 columns, 22 takes 29, 29 takes
    // 44, 44 takes 63, and from 60 on the full 88 are used.
    for (Case c : {Case{10, 22}, Case{21, 22}, Case{22, 29}, Case{28, 29}, Case{29, 44}, Case{30, 44}, Case{43, 44},
                   Case{44, 63}, Case{59, 63}, Case{60, 88}, Case{200, 88}})
        EXPECT_EQ(TMyScrollBase::ThumbMiddleSource(c.m), c.w) << c.m;
}

TEST(ScrollBase, HitTestTable) {
    // Thumb 15..52 at position 0: it starts inside the first arrow's zone.
    TMyScrollBase b = Bar300();
    struct Case {
        int x, part;
    };
    // Columns 15..17 are covered by the thumb but still answer as the first arrow, so that arrow
    // stays reachable at position 0.
    for (Case c :
         {Case{0, 1}, Case{17, 1}, Case{18, 3}, Case{52, 3}, Case{53, 4}, Case{280, 4}, Case{281, 5}, Case{299, 5}})
        EXPECT_EQ(b.HitTest(c.x), c.part) << c.x;
    TMyScrollBase far = Bar300(91);  // thumb 248..285
    EXPECT_EQ(far.HitTest(100), TMyScrollBase::PartPageBack);
    // At the other end the thumb wins: 281..285 belong to the second arrow only while the thumb is
    // elsewhere.
    EXPECT_EQ(far.HitTest(285), TMyScrollBase::PartThumb);
    EXPECT_EQ(far.HitTest(286), TMyScrollBase::PartSecondArrow);
    TMyScrollBase bound = Bar300(45, true);
    // With bound arrows both sit at the right end, in the last 38 columns from 262 on, and the
    // first 9 columns answer 0, no part.
    for (Case c : {Case{8, 0}, Case{9, 2}, Case{262, 1}, Case{282, 1}, Case{285, 4}, Case{286, 5}})
        EXPECT_EQ(bound.HitTest(c.x), c.part) << c.x;
}

TEST(ScrollBase, RepeatWaitsMoreThan700Ms) {
    EXPECT_FALSE(TMyScrollBase::RepeatDue(1000, 1700));
    EXPECT_TRUE(TMyScrollBase::RepeatDue(1000, 1701));
    // 0x300 - 0xFFFFFF00 is 0x400 in unsigned arithmetic, so 1024 ms have passed.
    EXPECT_TRUE(TMyScrollBase::RepeatDue(0xFFFFFF00u, 0x300u));  // across the counter's wrap
}

TEST(ScrollBase, ComposedBarTakesCapsOneToOneAndStretchesTheMiddle) {
    auto skin = CoordinateSkin(100, 80);
    TDibBitmap* slot = skin.get();
    TMyScrollBase b;
    Compose(b, &slot, 300, 0);
    // The bar bitmap has three bands of 16 rows; the last, rows 32..47, is the finished picture.
    // Row 40 is thus row 8 of the bar, and where the thumb lies it comes from skin row 16 + 8 =
    // 24.
    const TDibBitmap& bar = *b.BarBitmap();
    ASSERT_EQ(bar.Width(), 300);
    ASSERT_EQ(bar.Height(), 48);
    EXPECT_EQ(At(bar, 21, 1), (TPixel{21, 1, 7}));    // first arrow 1:1 in band 0
    EXPECT_EQ(At(bar, 5, 33), (TPixel{5, 1, 7}));     // and in the finished band
    EXPECT_EQ(At(bar, 299, 33), (TPixel{99, 1, 7}));  // second arrow's last column
    EXPECT_EQ(At(bar, 278, 33), (TPixel{78, 1, 7}));
    EXPECT_EQ(At(bar, 15, 40), (TPixel{0, 24, 7}));   // thumb's left cap
    EXPECT_EQ(At(bar, 51, 40), (TPixel{99, 24, 7}));  // right cap
    // A 25-column middle is stretched from the first 29 columns of the skin's
    // middle (6..34).
    EXPECT_EQ(At(bar, 21, 40), (TPixel{6, 24, 7}));
    // Column 45 is the last of the 25 middle columns, so it must come from near skin column 34;
    // the range leaves room for the stretch's rounding.
    EXPECT_EQ(At(bar, 45, 40).G, 24);
    EXPECT_GE(At(bar, 45, 40).B, 30);
    EXPECT_LE(At(bar, 45, 40).B, 34);
    // The track middle between, stretched from skin columns 22..77.
    EXPECT_EQ(At(bar, 100, 40).G, 8);
    EXPECT_GT(At(bar, 100, 40).B, 22);
    EXPECT_LT(At(bar, 100, 40).B, 77);
}

TEST(ScrollBase, UnfocusedThumbIsLightened) {
    auto skin = std::make_unique<TDibBitmap>(100, 80, 24);
    // Skin rows 16..31 hold the thumb; painting them black makes the lightening readable as a
    // plain number.
    for (int y = 16; y < 32; ++y)
        for (int x = 0; x < 100; ++x) Set(*skin, x, y, Grey(0));
    TDibBitmap* slot = skin.get();
    TMyScrollBase b;
    b.SetSkinSlot(&slot);
    b.Layout(300);
    b.PlaceThumb(0);
    b.Compose();
    EXPECT_EQ(At(*b.BarBitmap(), 30, 40), Grey(60));
    // The new level shows only after another Compose, since the bar bitmap keeps the last composed
    // picture.
    b.SetFocusLevel(TMyScrollBase::FocusedLevel);
    b.Compose();
    EXPECT_EQ(At(*b.BarBitmap(), 30, 40), Grey(0));
}

TEST(ScrollBase, PageHoldingAllShowsOnlyTheTrackMiddle) {
    auto skin = CoordinateSkin(100, 80);
    TDibBitmap* slot = skin.get();
    TMyScrollBase b;
    b.SetSkinSlot(&slot);
    b.SetPageStep(500);
    b.Layout(200);
    b.PlaceThumb(0);
    b.Compose();
    // No arrows are drawn, so column 0 already shows skin column 22. The 56 track columns fill 200
    // pixels, which puts column 100 at 22 + 100 * 56 / 200 = 50.
    EXPECT_EQ(At(*b.BarBitmap(), 0, 32), (TPixel{22, 0, 7}));
    EXPECT_EQ(At(*b.BarBitmap(), 100, 32), (TPixel{50, 0, 7}));
}

TEST(ScrollBase, VerticalBarUsesTheTransposedSkin) {
    auto skin = CoordinateSkin(80, 100);  // x = band row, y = along
    TDibBitmap* slot = skin.get();
    TMyScrollBase b;
    b.SetHorizontal(false);
    Compose(b, &slot, 300, 91);
    ASSERT_EQ(b.BarBitmap()->Width(), 48);
    ASSERT_EQ(b.BarBitmap()->Height(), 300);
    EXPECT_EQ(b.FinishedRect(), (TRect{32, 0, 48, 300}));
    // Bands lie side by side here: x = 33 is row 1 of the finished band, and y = 299 is the skin's
    // last line, 99. In the thumb, x = 35 gives 16 + 3 = 19.
    EXPECT_EQ(At(*b.BarBitmap(), 33, 299), (TPixel{1, 99, 7}));
    EXPECT_EQ(At(*b.BarBitmap(), 35, 248), (TPixel{19, 0, 7}));  // thumb's top cap
}

// A skin slot rebuilt while a bar holds it: the bar follows the slot and never
// reads the freed picture.
TEST(ScrollBase, BarFollowsARebuiltSkinSlot) {
    auto first = CoordinateSkin(100, 80);
    TDibBitmap* slot = first.get();
    TMyScrollBase b;
    Compose(b, &slot, 300, 0);
    auto second = std::make_unique<TDibBitmap>(100, 80, 24);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) Set(*second, x, y, Grey(90));
    // The slot is redirected before the old picture is freed, so it never dangles. The bar is not
    // told; Compose has to read the slot again.
    slot = second.get();
    first.reset();
    b.Compose();
    EXPECT_EQ(b.Skin(), second.get());
    EXPECT_EQ(At(*b.BarBitmap(), 299, 33), Grey(90));
}

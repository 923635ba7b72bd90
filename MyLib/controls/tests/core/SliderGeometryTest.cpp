/*
 * Exercises the slider arithmetic without a widget: the limits and position, the mapping between
 * values and track pixels, the steps taken while dragging or paging, and the list of selected
 * ranges. The geometry tests set the limits and the track first, because the pixel mappings are
 * computed from both. The range tests use a separate object that keeps its ranges sorted and
 * merged and converts them to and from a text form.
 */
#include "controls/core/SliderGeometry.h"

#include <gtest/gtest.h>

TEST(SliderGeometry, BoundsPushEachOther) {
    TSliderGeometry g;
    // The position is clamped to the default maximum of 100. The return value tells whether it
    // changed, so setting 100 again yields false.
    EXPECT_TRUE(g.SetPosition(150));
    EXPECT_EQ(g.Position(), 100);
    EXPECT_FALSE(g.SetPosition(100));
    // The limits stay at least one apart. The limit being set wins and the other gives way:
    // minimum 100 pushes the maximum to 101, and maximum 50 pushes the minimum to 49 and pulls the
    // position down to 50.
    g.SetMin(100);
    EXPECT_EQ(g.Max(), 101);
    EXPECT_EQ(g.Position(), 100);
    g.SetMax(50);
    EXPECT_EQ(g.Min(), 49);
    EXPECT_EQ(g.Position(), 50);
}

TEST(SliderGeometry, ValuePixelTable) {
    TSliderGeometry g;
    g.SetTrack(60, 10, 10);  // 40 usable pixels for 0..100
    struct Case {
        int value, pixel;
    };
    // The pixel is truncated: value 99 gives 10 + 99 * 40 / 100 = 49.6, so 49.
    for (Case c : {Case{0, 10}, Case{50, 30}, Case{100, 50}, Case{1, 10}, Case{3, 11}, Case{99, 49}}) {
        EXPECT_EQ(g.ValueToPixel(c.value), c.pixel) << c.value;
    }
    // Pixels outside the margins are not clamped: pixel 0 gives (0 - 10) * 100 / 40 = -25. A
    // caller needing a valid value has to limit it afterwards.
    for (Case c : {Case{0, 10}, Case{50, 30}, Case{100, 50}, Case{5, 12}, Case{-25, 0}, Case{125, 60}})
        EXPECT_EQ(g.PixelToValue(c.pixel), c.value) << c.pixel;
    // No usable pixel is left, so the mapping must not divide by the usable width. It falls back
    // to value 0 and to the left margin.
    g.SetTrack(20, 10, 10);  // the margins take the whole track
    EXPECT_EQ(g.PixelToValue(15), 0);
    EXPECT_EQ(g.ValueToPixel(50), 10);
}

TEST(SliderGeometry, OneStepDragOnMoreValuesThanPixels) {
    TSliderGeometry g;
    g.SetMax(499);
    g.SetTrack(120, 10, 10);  // 100 pixels for 500 values
    ASSERT_TRUE(g.OneStep(true));
    EXPECT_FALSE(g.OneStep(false));
    g.SetPosition(200);
    const int p = g.ValueToPixel(200);
    // One pixel is worth about five values here, so plain mapping would jump to about 204. A move
    // of one pixel steps by one value, a move of two keeps the position, and from three on the
    // pointer's own value is taken.
    EXPECT_EQ(g.DragValue(p + 1, 1, true), 201);
    EXPECT_EQ(g.DragValue(p - 1, -1, true), 199);
    EXPECT_EQ(g.DragValue(p + 2, 2, true), 200);
    EXPECT_EQ(g.DragValue(p + 3, 3, true), g.PixelToValue(p + 3));
    EXPECT_EQ(g.DragValue(p + 1, 1, false), g.PixelToValue(p + 1));
}

TEST(SliderGeometry, PageStepTowardThePointer) {
    TSliderGeometry g;
    g.SetTrack(120, 10, 10);  // one value a pixel
    g.SetPosition(50);
    EXPECT_EQ(g.PageStepToward(g.ValueToPixel(53), 1), 51);
    EXPECT_EQ(g.PageStepToward(g.ValueToPixel(47), 1), 49);
    EXPECT_EQ(g.PageStepToward(g.ValueToPixel(53), 10),
              53);  // within the page: the value under the pointer
    EXPECT_EQ(g.PageStepToward(g.ValueToPixel(80), 10), 60);
}

TEST(SliderRanges, AddMergesOverlaps) {
    struct Case {
        std::pair<int, int> added;
        std::vector<std::pair<int, int>> result;
    };
    // Reversed ends are swapped, as {45, 41} shows. Ranges that merely adjoin, such as {30, 40}
    // and {41, 45}, stay separate.
    for (const Case& c : {Case{{5, 15}, {{5, 20}, {30, 40}}}, Case{{15, 35}, {{10, 40}}},
                          Case{{22, 28}, {{10, 20}, {22, 28}, {30, 40}}}, Case{{0, 50}, {{0, 50}}},
                          Case{{45, 41}, {{10, 20}, {30, 40}, {41, 45}}}}) {
        TSliderRanges r;
        r.Add(10, 20);
        r.Add(30, 40);
        r.Add(c.added.first, c.added.second);
        EXPECT_EQ(r.Ranges(), c.result) << c.added.first;
    }
}

TEST(SliderRanges, SelectStrRoundTrip) {
    TSliderRanges r;
    int min = 5, max = 7;
    // Numbers are hexadecimal, so 64 is 100 and 10,20 is 16 to 32. The first piece carries the
    // bounds and the later ones the ranges.
    r.ReadSelectStr("0,64|10,20|", min, max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 100);
    ASSERT_EQ(r.Ranges().size(), 1u);
    EXPECT_EQ(r.Ranges()[0], std::make_pair(16, 32));
    EXPECT_EQ(r.SelectStr(min, max), "0,64|10,20|");
    // An invalid first piece keeps the bounds; bad pieces are skipped.
    min = 1, max = 2;
    // The first piece is invalid because its bounds are reversed. Reading replaces the earlier
    // ranges, and A,B is kept as 10 to 11 although it lies outside the bounds 1 to 2.
    r.ReadSelectStr("64,0||zz,1|3|A,B|", min, max);
    EXPECT_EQ(min, 1);
    EXPECT_EQ(max, 2);
    ASSERT_EQ(r.Ranges().size(), 1u);
    EXPECT_EQ(r.Ranges()[0], std::make_pair(10, 11));
    EXPECT_TRUE(r.RemoveAt(10));
    EXPECT_FALSE(r.RemoveAt(10));
}

TEST(SliderRanges, ArrowsStepBetweenRangeStarts) {
    TSliderRanges r;
    r.Add(10, 20);
    r.Add(40, 50);
    r.Add(70, 80);
    struct Case {
        int position, step, result;
    } cases[] = {
        {0, 1, 10},   {10, 1, 40},  {15, 1, 40},  {70, 1, 70},  {90, 1, 90},  // nothing after the last start
        {90, -1, 70}, {70, -1, 40}, {45, -1, 40}, {10, -1, 10}, {5, -1, 5},   // nothing before the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.NeighbourStart(c.position, c.step), c.result) << c.position << " " << c.step;
}

TEST(SliderGeometry, RepeatWaitsMoreThan700Ms) {
    EXPECT_FALSE(TSliderGeometry::RepeatDue(0, 700));
    EXPECT_TRUE(TSliderGeometry::RepeatDue(0, 701));
}

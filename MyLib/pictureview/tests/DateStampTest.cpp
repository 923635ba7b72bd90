/*
 * Pins the sides at which the date's font grows and the smallest sides that take a date or an
 * inner shadow.
 */
#include <gtest/gtest.h>

#include "pictureview/core/DateStamp.h"

TEST(DateStamp, FontSizeStepsAtEachBound) {
    const std::pair<int, int> cases[] = {{201, 8},   {639, 8},   {640, 10},  {1023, 10}, {1024, 12}, {1199, 12},
                                         {1200, 16}, {1599, 16}, {1600, 20}, {1999, 20}, {2000, 24}, {9000, 24}};
    for (auto [side, size] : cases) EXPECT_EQ(DateStampFontSize(side), size) << side;
}

// One side of 200 is enough to refuse the date, whichever it is.
TEST(DateStamp, SidesNeededForTheDateAndTheShadow) {
    EXPECT_FALSE(DateStampFits(200, 300));
    EXPECT_FALSE(DateStampFits(300, 200));
    EXPECT_TRUE(DateStampFits(201, 201));
    EXPECT_FALSE(InnerShadowFits(79, 100));
    EXPECT_TRUE(InnerShadowFits(80, 80));
}

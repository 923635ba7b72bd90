/*
 * Checks where the date box lands on an area, how frame and tint values are derived, and where the
 * text line sits.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pictureview/core/DateBox.h"

namespace {

// The box is 110 by 36 and ends 18 before the area's right edge. It reaches below the bottom, by
// 18 for frame 1 and 3 for frames 2 and 5.
TEST(DateBox, SitsInTheBottomRightCorner) {
    struct TCase {
        TRect Area;
        int Frame;
        TRect Box;
    };
    for (const TCase& c : std::vector<TCase>{{{0, 0, 640, 480}, 1, {512, 462, 622, 498}},
                                             {{0, 0, 640, 480}, 2, {512, 447, 622, 483}},
                                             {{0, 0, 640, 480}, 5, {512, 447, 622, 483}},
                                             {{20, 10, 300, 200}, 1, {172, 182, 282, 218}},
                                             {{0, 0, 640, 480}, 0, {}}})
        EXPECT_EQ(DateBoxRect(c.Area, c.Frame), c.Box) << c.Frame;
}

TEST(DateBox, StoredValueAndTint) {
    EXPECT_EQ(DateFrameValue(5), 2);
    EXPECT_EQ(DateFrameValue(1), 1);
    EXPECT_FALSE(DateBoxTinted(50));
    EXPECT_TRUE(DateBoxTinted(51));
    EXPECT_EQ(DateBoxTintLevel(200), 55);
}

TEST(DateBox, TextLineInsideTheBox) { EXPECT_EQ(DateTextRect({512, 447, 622, 483}), (TRect{518, 457, 622, 473})); }

}  // namespace

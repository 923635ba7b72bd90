/*
 * Checks how lines are drawn, moved and reshaped on a picture with the mouse. Presses arrive in
 * control coordinates and lines are stored in picture coordinates, so each gesture passes through
 * the mapping set up for the fixture. A press picks the state, moves update the line, and the
 * release ends the gesture. The drawing callback is replaced by a recorder, which shows the order
 * of drawing and erasing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pictureview/core/LineHandles.h"

namespace {

// A 400 x 400 picture shown at half size at (10, 20) of the control.
struct TLineFixture : ::testing::Test {
    TLineHandles lines;
    // The lines as handed to the callback, in control coordinates: picture point (20, 40) appears
    // as (20, 40), but (300, 40) as (160, 40).
    std::vector<TRect> drawn;
    void SetUp() override {
        // Room for one line and handles of 5 screen pixels.
        lines.InitLines(1, 5, 1);
        // 400 picture pixels on 200 screen pixels give the scale of 0.5 that CX and CY repeat.
        lines.SetLineMapping(400, 400, {10, 20, 210, 220});
        lines.OnDrawInverted = [this](const TRect& l, int, int) { drawn.push_back(l); };
    }
    // Control point of a picture point.
    static int CX(int x) { return 10 + x / 2; }
    // The integer division drops the half of an odd coordinate, so the tests use even picture
    // points to get exact values back.
    static int CY(int y) { return 20 + y / 2; }
    // One complete gesture with a single move. It ends with the release, so the next press starts
    // from an idle state.
    void Drag(int x1, int y1, int x2, int y2) {
        lines.LineMouseDown(CX(x1), CY(y1));
        lines.LineMouseMove(CX(x2), CY(y2));
        lines.LineMouseUp();
    }
};

TEST_F(TLineFixture, MappingScales) {
    EXPECT_DOUBLE_EQ(lines.ScaleX(), 0.5);
    // A picture width of 0 would mean a division by zero, so the scale falls back to 1.
    lines.SetLineMapping(0, 100, {0, 0, 50, 50});
    EXPECT_DOUBLE_EQ(lines.ScaleX(), 1);
}

TEST_F(TLineFixture, DrawingANewLine) {
    // The press only anchors the line and returns false; the first move starts the drawing.
    EXPECT_FALSE(lines.LineMouseDown(CX(20), CY(40)));
    EXPECT_EQ(lines.State(), TLineHandles::lsAnchored);
    lines.LineMouseMove(CX(200), CY(40));
    EXPECT_EQ(lines.State(), TLineHandles::lsDrawing);
    lines.LineMouseMove(CX(300), CY(40));
    EXPECT_TRUE(lines.LineMouseUp());
    ASSERT_EQ(lines.Lines().size(), 1u);
    EXPECT_EQ(lines.Lines()[0], (TRect{20, 40, 300, 40}));
    // Drawn, then erased and drawn again at the new end.
    EXPECT_EQ(drawn, (std::vector<TRect>{{20, 40, 110, 40}, {20, 40, 110, 40}, {20, 40, 160, 40}}));
}

TEST_F(TLineFixture, PressAndReleaseLeavesAZeroLengthLine) {
    lines.LineMouseDown(CX(100), CY(100));
    // The line is kept although no move happened and nothing was drawn.
    EXPECT_TRUE(lines.LineMouseUp());
    EXPECT_EQ(lines.Lines()[0], (TRect{100, 100, 100, 100}));
    EXPECT_TRUE(drawn.empty());
}

TEST_F(TLineFixture, WithOneLineAPressAwayDoesNothingAndOnItMovesIt) {
    Drag(20, 40, 300, 40);
    drawn.clear();
    // The single place is taken and the point is far from the line, so no line is started and the
    // following move changes nothing.
    EXPECT_FALSE(lines.LineMouseDown(CX(150), CY(300)));
    lines.LineMouseMove(CX(180), CY(320));
    EXPECT_EQ(lines.Lines(), (std::vector<TRect>{{20, 40, 300, 40}}));
    EXPECT_TRUE(drawn.empty());

    EXPECT_TRUE(lines.LineMouseDown(CX(100), CY(44)));  // on the line, away from the handles
    EXPECT_EQ(lines.State(), TLineHandles::lsMoving);
    // The line shifts by the distance from the press point, 20 in both directions, and does not
    // jump to the pointer.
    lines.LineMouseMove(CX(120), CY(64));
    EXPECT_EQ(lines.Lines()[0], (TRect{40, 60, 320, 60}));
}

TEST_F(TLineFixture, HandlesMoveTheirEnd) {
    Drag(20, 40, 300, 40);
    // The handles are 5 screen pixels: 10 picture pixels at half size.
    EXPECT_EQ(lines.HandleAt(CX(28), CY(48)), 3);
    EXPECT_EQ(lines.HandleAt(CX(160), CY(32)), 4);
    // Exactly 10 picture pixels away still counts as a hit. The results 3, 4 and 5 stand for the
    // start, middle and end handle, and -1 for none.
    EXPECT_EQ(lines.HandleAt(CX(300), CY(50)), 5);
    EXPECT_EQ(lines.HandleAt(CX(300), CY(100)), -1);
    lines.LineMouseDown(CX(300), CY(40));
    EXPECT_EQ(lines.State(), TLineHandles::lsEndDrag);
    lines.LineMouseMove(CX(300), CY(200));
    // The line already has its new end during the drag, before the release.
    EXPECT_EQ(lines.Lines()[0], (TRect{20, 40, 300, 200}));
    lines.LineMouseUp();
    lines.LineMouseDown(CX(20), CY(40));
    EXPECT_EQ(lines.State(), TLineHandles::lsStartDrag);
    lines.LineMouseMove(CX(0), CY(0));
    EXPECT_EQ(lines.Lines()[0], (TRect{0, 0, 300, 200}));
}

TEST_F(TLineFixture, VerticalLineIsFoundOnlyByItsHandles) {
    Drag(100, 20, 100, 300);
    // The point is on the line but 60 from the middle handle. NearLine does not accept vertical
    // lines, so only the three handles respond.
    EXPECT_EQ(lines.HandleAt(CX(100), CY(100)), -1);
    EXPECT_EQ(lines.HandleAt(CX(100), CY(160)), 4);
    EXPECT_EQ(lines.HandleAt(CX(100), CY(300)), 5);
}

// With 10 passed in, a distance of 11 is near and 12 is not. The direction of the line makes no
// difference in the reversed case, but a point 5 past the end of a level line is already off it.
TEST(LineNearness, ToleranceOfTwelve) {
    struct TCase {
        TPoint P;
        TRect Line;
        bool Near;
    };
    for (const TCase& c : std::vector<TCase>{{{50, 11}, {0, 0, 100, 0}, true},
                                             {{50, 12}, {0, 0, 100, 0}, false},
                                             {{50, -11}, {100, 0, 0, 0}, true},
                                             {{50, 58}, {0, 0, 100, 100}, true},   // 5.7 away
                                             {{50, 68}, {0, 0, 100, 100}, false},  // 12.7 away
                                             {{105, 0}, {0, 0, 100, 0}, false},
                                             {{50, 50}, {50, 0, 50, 100}, false},
                                             // Beside the start column the whole height counts.
                                             {{-5, 50}, {0, 0, 100, 100}, true},
                                             {{-13, 50}, {0, 0, 100, 100}, false}})
        EXPECT_EQ(TLineHandles::NearLine(c.P, c.Line, 10), c.Near) << c.P.X << "," << c.P.Y;
}

TEST_F(TLineFixture, PaintDrawsTheCurrentLineLast) {
    // Raises the limit to two lines. The mapping from SetUp stays in force, as the coordinates
    // recorded below show.
    lines.InitLines(2, 5, 1);
    Drag(20, 40, 300, 40);
    Drag(20, 200, 300, 200);
    lines.LineMouseDown(CX(300), CY(40));  // makes the first line current
    // Drops what the drags recorded, so that only the painting is compared.
    drawn.clear();
    lines.PaintLines();
    // The second line comes first although it was added later, because the current line is painted
    // last.
    EXPECT_EQ(drawn, (std::vector<TRect>{{20, 120, 160, 120}, {20, 40, 160, 40}}));
    lines.ClearLines();
    EXPECT_EQ(lines.Current(), -1);
    EXPECT_TRUE(lines.Lines().empty());
}

}  // namespace

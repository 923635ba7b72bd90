/*
 * Tests the playback that moves a frame from one picture area to the next. The tests cover the
 * arithmetic in the order playback uses it: how many frames there are, how a tick advances the
 * frame number, which rectangle a frame number gives, how that is clipped, and when direct drawing
 * is chosen. FrameOf shortens the geometry tests by fixing the picture at 100 x 100 and the source
 * at 200 x 200, so area coordinates double in the expected frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pictureview/core/AreaPlayback.h"

namespace {

TEST(AreaPlayback, FrameCountIsMovesAndRestsBetweenAreas) {
    struct TCase {
        int Frames, Wait, Areas, Count;
    };
    // The count is (areas - 1) x (frames + wait): 4 areas with 10 and 5 give 3 x 15 = 45. One area
    // or none gives 0, not a negative number.
    for (const TCase& c :
         std::vector<TCase>{{100, 20, 2, 120}, {100, 0, 3, 200}, {10, 5, 4, 45}, {100, 20, 1, 0}, {100, 20, 0, 0}}) {
        TAreaPlayParams p;
        p.VideoFrameNumber = c.Frames;
        p.VideoWaitCount = c.Wait;
        EXPECT_EQ(AreaFrameCount(p, c.Areas), c.Count) << c.Frames << " " << c.Wait << " " << c.Areas;
    }
    TAreaPlayParams reverse;
    reverse.VideoPlayReverse = true;
    // Reverse playback starts at the far end, forward playback at 0.
    EXPECT_EQ(AreaFirstFrame(reverse, 3), 200);
    EXPECT_EQ(AreaFirstFrame(TAreaPlayParams(), 3), 0);
}

TEST(AreaPlayback, WithoutLoopRunsBackAndForth) {
    TAreaPlayParams p;
    int frame = 0;
    bool forward = true;
    std::vector<int> seen;
    for (int tick = 0; tick < 8; ++tick) {
        AreaPlaybackStep(p, 3, frame, forward);
        seen.push_back(frame);
    }
    // The direction turns at 3 and at 0, and each end is shown once before the way back.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 2, 1, 0, 1, 2}));
}

TEST(AreaPlayback, LoopRunsOnWithoutLimit) {
    TAreaPlayParams p;
    p.VideoLoop = true;
    int frame = 2;
    bool forward = true;
    for (int tick = 0; tick < 5; ++tick) AreaPlaybackStep(p, 3, frame, forward);
    // The frame number passes the limit of 3 and is not wrapped: 2 plus five ticks is 7.
    EXPECT_EQ(frame, 7);
    EXPECT_TRUE(forward);
}

// Two areas on a 100 x 100 picture shown from a 200 x 200 source.
const std::vector<TRect> kTwoAreas = {{0, 0, 50, 50}, {50, 50, 100, 100}};
const TRect kPict{0, 0, 100, 100};

TRect FrameOf(const TAreaPlayParams& p, const std::vector<TRect>& areas, int f) {
    TAreaFrame out;
    EXPECT_TRUE(AreaFrameGeometry(p, areas, f, 0, kPict, 200, 200, out));
    return out.Frame;
}

TEST(AreaPlayback, FramesMoveFromAreaToAreaThenRest) {
    TAreaPlayParams p;
    p.VideoFrameNumber = 100;
    p.VideoWaitCount = 20;
    EXPECT_EQ(FrameOf(p, kTwoAreas, 0), (TRect{0, 0, 100, 100}));
    // Left goes from 0 to 100 in 100 frames, so frame 50 is halfway, at 50.
    EXPECT_EQ(FrameOf(p, kTwoAreas, 50), (TRect{50, 50, 150, 150}));
    EXPECT_EQ(FrameOf(p, kTwoAreas, 33), (TRect{33, 33, 133, 133}));
    // Frames 100 to 119 are the rest after the move. Numbers from 120 on lie past the end and hold
    // the last area.
    for (int f : {100, 110, 119, 120, 500}) EXPECT_EQ(FrameOf(p, kTwoAreas, f), (TRect{100, 100, 200, 200})) << f;
}

TEST(AreaPlayback, SizeChangesWithTheMove) {
    TAreaPlayParams p;
    p.VideoFrameNumber = 10;
    const std::vector<TRect> areas = {{0, 0, 100, 100}, {40, 40, 60, 60}};
    // Width 200 to 40 in 10 frames: 16 pixels a frame; left 0 to 80: 8 a frame.
    EXPECT_EQ(FrameOf(p, areas, 5), (TRect{40, 40, 160, 160}));
    // Left 0 to 14: Floor (3 x 1.4) = 4; width 200 to 120: 3 x -8 = -24.
    const std::vector<TRect> odd = {{0, 0, 100, 100}, {7, 7, 67, 67}};
    // Right is 4 + 200 - 24 = 180.
    EXPECT_EQ(FrameOf(p, odd, 3), (TRect{4, 4, 180, 180}));
}

TEST(AreaPlayback, FewerThanThreeFramesCountAsThree) {
    TAreaPlayParams p;
    p.VideoFrameNumber = 1;
    TAreaFrame out;
    ASSERT_TRUE(AreaFrameGeometry(p, kTwoAreas, 1, 0, kPict, 200, 200, out));
    EXPECT_EQ(out.Step, 1);
    // The move is stretched to 3 frames, so step 1 is a third of the way: 100 / 3, cut to 33.
    EXPECT_EQ(out.Frame, (TRect{33, 33, 133, 133}));
    // A single area has nowhere to move to, so there is no geometry.
    EXPECT_FALSE(AreaFrameGeometry(p, {kPict}, 0, 0, kPict, 200, 200, out));
}

TEST(AreaPlayback, LoopMovesFromTheLastAreaBackToTheFirst) {
    TAreaPlayParams p;
    p.VideoFrameNumber = 10;
    p.VideoLoop = true;
    const std::vector<TRect> areas = {{0, 0, 50, 50}, {50, 0, 100, 50}, {50, 50, 100, 100}};
    TAreaFrame out;
    ASSERT_TRUE(AreaFrameGeometry(p, areas, 25, 0, kPict, 100, 100, out));
    // At 10 frames a move, frame 25 is step 5 of move 2, the one from the last area back to the
    // first. Halfway between 50 and 0 is 25.
    EXPECT_EQ(out.Index, 2);
    EXPECT_EQ(out.To, areas[0]);
    EXPECT_EQ(out.Frame, (TRect{25, 25, 75, 75}));
    // Without the loop the last move is held.
    p.VideoLoop = false;
    ASSERT_TRUE(AreaFrameGeometry(p, areas, 25, 0, kPict, 100, 100, out));
    EXPECT_EQ(out.Index, 1);
    EXPECT_EQ(out.Frame, areas[2]);
}

TEST(AreaPlayback, RatioReshapesBothAreas) {
    TAreaPlayParams p;
    p.VideoFrameNumber = 10;
    const std::vector<TRect> areas = {{0, 0, 80, 40}, {20, 20, 120, 120}};
    TAreaFrame out;
    ASSERT_TRUE(AreaFrameGeometry(p, areas, 0, 0.5, kPict, 100, 100, out));
    // The first area is 80 x 40 and has the ratio 0.5 already, so it stays as it is.
    EXPECT_EQ(out.From, (TRect{0, 0, 80, 40}));
    EXPECT_EQ(out.To, (TRect{20, 20, 100, 60}));  // clipped to the picture, then cut to height / width 0.5
}

TEST(AreaPlayback, FrameIsClippedToTheSource) {
    TRect inside{-10, 20, 50, 300};
    EXPECT_TRUE(ClipAreaFrame(inside, 100, 100));
    EXPECT_EQ(inside, (TRect{0, 20, 50, 100}));
    TRect outside{120, 0, 150, 50};
    EXPECT_FALSE(ClipAreaFrame(outside, 100, 100));
    // Right and bottom are exclusive: a left edge of 100 in a width of 100 is already outside.
    TRect edge{100, 0, 150, 50};
    EXPECT_FALSE(ClipAreaFrame(edge, 100, 100));
}

TEST(AreaPlayback, DirectDrawingOnlyForTheMiddleFrames) {
    struct TCase {
        int Mode;
        bool Smooth;
        int Frame, Expected;
    };
    // Of 100 frames, 2 to 98 count as the middle in mode 1, while 1 and 99 do not. Smooth drawing
    // turns mode 2 off, and modes 0 and 3 give 0 even at frame 50.
    for (const TCase& c : std::vector<TCase>{{0, false, 50, 0},
                                             {1, false, 1, 0},
                                             {1, false, 2, 1},
                                             {1, false, 98, 1},
                                             {1, false, 99, 0},
                                             {2, false, 50, 2},
                                             {2, false, 100, 0},
                                             {2, true, 50, 0},
                                             {3, false, 50, 0}})
        EXPECT_EQ(AreaDrawDirect(c.Mode, c.Smooth, c.Frame, 100), c.Expected) << c.Mode << " " << c.Frame;
}

}  // namespace

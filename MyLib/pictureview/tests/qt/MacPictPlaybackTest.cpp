// Area playback on the canvas: the frames on the timer, the view they show,
// the load effects, and ticks that run pending messages.
#include "CanvasFixture.h"
#include "base/core/MessageBoxes.h"
#include "pictureview/qt/MacPict.h"

namespace {

// Two areas of an 800 x 600 picture: (40, 40, 440, 340) and (500, 20, 700,
// 170), both 4:3.
constexpr const char* kTwoAreas = "320|258|28,28,1B8,154|1F4,14,2BC,AA";

class MacPictPlayback : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        clock = UseManualClock();
    }
    // The canvas with the two areas, ticks counted through OnZoomerExpired.
    TMacPict* Playable(int frames, int wait) {
        auto* c = LoadedCanvas(800, 600);
        c->SetBuiltInPathStr(kTwoAreas);
        c->VideoFrameNumber = frames;
        c->VideoWaitCount = wait;
        c->ProcessPending = nullptr;
        c->OnZoomerExpired = [this](TObject*, int frame) { expired.push_back(frame); };
        return c;
    }
    // The picture's point shown at the view's centre, read back from the
    // gradient (red grows to the right, green downwards).
    static TPoint PictPointAtCentre(TMacPict* c) {
        const uint32_t px = c->ViewBitmap()->PixelColor(200, 150);
        return {static_cast<int>((px & 0xFF) * 800 / 255), static_cast<int>(((px >> 8) & 0xFF) * 600 / 255)};
    }
    TManualTimeSource* clock = nullptr;
    std::vector<int> expired;
};

void ExpectNear(TPoint got, TPoint want, int tolerance) {
    EXPECT_NEAR(got.X, want.X, tolerance) << "x";
    EXPECT_NEAR(got.Y, want.Y, tolerance) << "y";
}

TEST_F(MacPictPlayback, FramesPanToTheNextAreaRestAndRunBack) {
    auto* c = Playable(10, 2);
    EXPECT_EQ(c->AreaFrameCount(), 12);
    c->PlayAreas(true);
    ASSERT_TRUE(c->Timer());
    clock->Advance(60);
    ASSERT_EQ(expired, std::vector<int>{1});
    // One step of ten from the first area's centre towards the second's.
    ExpectNear(PictPointAtCentre(c), {240 + 36, 190 - 9}, 8);
    clock->Advance(60 * 11);
    EXPECT_EQ(expired.back(), 12);
    // The rest frames show the second area.
    ExpectNear(PictPointAtCentre(c), {600, 95}, 8);
    clock->Advance(60 * 12);
    EXPECT_EQ(expired.back(), 0);
    ExpectNear(PictPointAtCentre(c), {240, 190}, 8);
    clock->Advance(60);
    EXPECT_EQ(expired.back(), 1);
    ASSERT_EQ(expired.size(), 25u);
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(expired[i], int(i) + 1);
    for (size_t i = 12; i < 24; ++i) EXPECT_EQ(expired[i], 23 - int(i));

    c->PlayAreas(false);
    EXPECT_FALSE(c->Playing());
    EXPECT_EQ(c->Timer(), nullptr);
}

TEST_F(MacPictPlayback, ReversePlayStartsAtTheEndAndLoopRunsOn) {
    auto* c = Playable(10, 0);
    c->VideoPlayReverse = true;
    c->PlayAreas(true);
    EXPECT_EQ(c->FrameNo(), 10);
    clock->Advance(60);
    EXPECT_EQ(expired, std::vector<int>{9});
    c->PlayAreas(false);

    expired.clear();
    c->VideoPlayReverse = false;
    c->VideoLoop = true;
    c->PlayAreas(true);
    clock->Advance(60 * 15);
    EXPECT_EQ(expired.back(), 15);
    // Frame 15 of a loop of two areas is half way back from the second to
    // the first.
    ExpectNear(PictPointAtCentre(c), {600 - 180, 95 + 47}, 10);
}

TEST_F(MacPictPlayback, FewFramesAreRaisedToThree) {
    auto* c = Playable(1, 0);
    c->ShowAreaFrame(0);
    EXPECT_EQ(c->VideoFrameNumber, 3);
}

TEST_F(MacPictPlayback, ViewTakesTheAreasShapeUnlessKept) {
    struct Case {
        bool keep;
        TRect dest;
    };
    for (const Case& k : {Case{false, {0, 50, 400, 250}}, Case{true, {50, 0, 350, 300}}}) {
        auto* c = LoadedCanvas(600, 600);
        ASSERT_EQ(c->PictDest(), (TRect{50, 0, 350, 300}));
        // Two areas twice as wide as high.
        c->SetBuiltInPathStr("258|258|0,0,12C,96|12C,12C,258,1C2");
        c->SetAreaRatio(0.5);
        c->NotAdjustVideoScreen = k.keep;
        c->ShowAreaFrame(0);
        EXPECT_EQ(c->PictDest(), k.dest) << k.keep;
        // The frame fills the place: its corners show the picture, not the
        // white around it.
        const TRect d = c->PictDest();
        EXPECT_NE(c->ViewBitmap()->PixelColor(d.Left + 2, d.Bottom - 3), uint32_t(clWhite)) << k.keep;
    }
}

TEST_F(MacPictPlayback, EmptyFrameStopsWithAMessage) {
    TRecordingMessageBoxes boxes;
    TMessageBoxesScope scope(&boxes);
    auto* c = Playable(3, 0);
    // The second area lies outside the picture; without a ratio nothing
    // clips it.
    c->SetBuiltInPathStr("320|258|28,28,1B8,154|3E8,3E8,578,4E2");
    c->SetAreaRatio(0);
    c->PlayAreas(true);
    clock->Advance(60 * 5);
    EXPECT_FALSE(c->Playing());
    EXPECT_EQ(c->Timer(), nullptr);
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].Text, "Error in MakeFrame!");
}

TEST_F(MacPictPlayback, TickThatRunsPendingMessagesIsNotEnteredAgain) {
    auto* c = Playable(10, 0);
    int pumps = 0;
    c->ProcessPending = [&] {
        // A timer message waiting in the queue runs the tick again.
        if (++pumps == 1) clock->Advance(60);
    };
    c->PlayAreas(true);
    clock->Advance(60);
    EXPECT_EQ(expired, std::vector<int>{1});
    EXPECT_EQ(pumps, 1);
    clock->Advance(120);
    EXPECT_EQ(expired, (std::vector<int>{1, 2}));
}

TEST_F(MacPictPlayback, CloseLoadOrStopDuringTheTickWaitsForItsEnd) {
    auto* c = Playable(10, 0);
    const std::string other = Picture(300, 200, "other.jpg");
    bool clearedInside = true;
    c->ProcessPending = [&] {
        c->ClearPicture(true);
        clearedInside = c->PictBitmap() == nullptr;
    };
    c->PlayAreas(true);
    clock->Advance(60);
    EXPECT_FALSE(clearedInside);
    EXPECT_EQ(c->PictBitmap(), nullptr);
    EXPECT_FALSE(c->Playing());
    EXPECT_EQ(c->Timer(), nullptr);

    c = Playable(10, 0);
    c->ProcessPending = [&] {
        TPictInfo* none = nullptr;
        EXPECT_EQ(c->LoadPicture(other, 0, none), 0);
    };
    c->PlayAreas(true);
    clock->Advance(60);
    ASSERT_TRUE(c->PictBitmap());
    EXPECT_EQ(c->PictBitmap()->Width(), 300);
    EXPECT_FALSE(c->Playing());

    c = Playable(10, 0);
    int ticks = 0;
    c->ProcessPending = [&] {
        ++ticks;
        c->PlayAreas(false);
        EXPECT_NE(c->Timer(), nullptr);  // still calling us
    };
    c->PlayAreas(true);
    clock->Advance(60 * 3);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(c->Timer(), nullptr);
}

TEST_F(MacPictPlayback, LoadEffectsOfATimerStartedFromOutside) {
    struct Case {
        bool zoomer, alpha;
        int ticksToEnd;
    };
    // The zoomer shows frames 0 .. 10 and stops on the next tick; the fade
    // passes 253 on its seventh step of 40, then the zoomer follows.
    for (const Case& k : {Case{true, false, 12}, Case{false, true, 7}, Case{true, true, 7 + 12}}) {
        auto* c = Playable(10, 0);
        c->ZoomerLoad = k.zoomer;
        c->AlphaLoad = k.alpha;
        int over = 0;
        c->OnEffectOver = [&](TObject*) { ++over; };
        c->StartTimer();
        clock->Advance(60 * (k.ticksToEnd - 1));
        EXPECT_EQ(over, 0) << k.zoomer << k.alpha;
        EXPECT_NE(c->Timer(), nullptr);
        clock->Advance(60);
        EXPECT_EQ(over, 1) << k.zoomer << k.alpha;
        EXPECT_EQ(c->Timer(), nullptr);
        EXPECT_TRUE(expired.empty());  // no playback frames
    }
    // Neither effect: the first tick stops the timer.
    auto* c = Playable(10, 0);
    c->StartTimer();
    clock->Advance(60);
    EXPECT_EQ(c->Timer(), nullptr);
}

}  // namespace

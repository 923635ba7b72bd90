/*
 * Checks the levels control, in which black, middle and white handles on an input and an output
 * slider shape tone curves. Handle positions are read from and written to a hex text, become curve
 * knots, and end in lookup tables through which pixels pass. Mouse drags, picked colours and texts
 * all change the same handles, so the tests follow a change from one of these entries to the curve
 * or the tables. They also count the change events each route raises.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestScans.h"
#include "pictureview/core/LevelKnots.h"

namespace {

// Only the three positions of a slider, so that a case can compare them at once; Keep and Ratio
// are left out.
struct THandles {
    int Black, Middle, White;
    bool operator==(const THandles&) const = default;
};
THandles Of(const TLevelSlider& s) { return {s.Black, s.Middle, s.White}; }

// Handles stay at least 10 apart and within 0 to 255. That is why black stops at 235, leaving room
// for 245 and 255, and white stops at 20. A moved handle pushes its neighbours, and a pushed
// middle can push the next one: black to 135 gives 145 and 155.
TEST(LevelHandles, MovesPushTheOthersTenApart) {
    struct TCase {
        const char* Name;
        THandles Start;
        TLevelKnots::THandle Handle;
        int To;
        bool Keep;
        THandles End;
    };
    const std::vector<TCase> cases = {
        {"black stops at 235, pushes middle", {0, 127, 255}, TLevelKnots::lhBlack, 240, true, {235, 245, 255}},
        {"black without keep", {0, 127, 255}, TLevelKnots::lhBlack, 100, false, {100, 127, 255}},
        {"black with keep", {0, 127, 255}, TLevelKnots::lhBlack, 100, true, {100, 178, 255}},
        {"black pushes middle and white", {0, 127, 140}, TLevelKnots::lhBlack, 135, false, {135, 145, 155}},
        {"white stops at 20", {0, 127, 255}, TLevelKnots::lhWhite, 0, true, {0, 10, 20}},
        {"white pushes middle and black", {100, 127, 255}, TLevelKnots::lhWhite, 120, false, {100, 110, 120}},
        {"white pushes black too", {110, 127, 255}, TLevelKnots::lhWhite, 125, false, {105, 115, 125}},
        {"middle at least 10", {0, 127, 255}, TLevelKnots::lhMiddle, 5, true, {0, 10, 255}},
        {"middle pushes white", {0, 127, 250}, TLevelKnots::lhMiddle, 245, true, {0, 245, 255}},
        {"middle pushes black", {50, 127, 255}, TLevelKnots::lhMiddle, 55, true, {45, 55, 255}},
    };
    for (const auto& c : cases) {
        // A new slider for each case, since moving the middle changes Ratio and would affect the
        // cases after it. With Ratio left at its default, black at 100 with Keep puts the middle
        // at 178, which fits 100 + 155 x 0.5.
        TLevelSlider s;
        s.Black = c.Start.Black, s.Middle = c.Start.Middle, s.White = c.Start.White;
        s.Keep = c.Keep;
        TLevelKnots::MoveHandle(s, c.Handle, c.To);
        EXPECT_EQ(Of(s), c.End) << c.Name;
    }
}

TEST(LevelHandles, MiddleMoveSetsTheRatio) {
    TLevelSlider s;
    // With black at 0 and white at 255, a middle of 51 is a ratio of 0.2. Keep is not set here,
    // and the middle still follows the next move, so it is on by default.
    TLevelKnots::MoveHandle(s, TLevelKnots::lhMiddle, 51);
    EXPECT_DOUBLE_EQ(s.Ratio, 51.0 / 255);
    TLevelKnots::MoveHandle(s, TLevelKnots::lhWhite, 155);
    EXPECT_EQ(s.Middle, 31);  // 155 x 0.2 kept
}

// The text is six pairs of hex digits, input before output for black, then middle, then white: 10
// 00 80 80 F0 FF gives input 16, 128, 240 and output 0, 128, 255. Input levels must rise strictly.
TEST(LevelText, ReadsHandlesAndMendsBadTexts) {
    struct TCase {
        const char* Name;
        std::string Text;
        THandles In, Out;
    };
    const std::vector<TCase> cases = {
        {"neutral", "00007F7FFFFF", {0, 127, 255}, {0, 127, 255}},
        {"set", "10008080F0FF", {16, 128, 240}, {0, 128, 255}},
        {"too short", "10008080F0F", {0, 127, 255}, {0, 127, 255}},
        {"non-hex digit", "10008G80F0FF", {0, 127, 255}, {0, 127, 255}},
        {"input falling", "8000408000FF", {0, 127, 255}, {0, 127, 255}},
        {"input equal", "80008080FFFF", {0, 127, 255}, {0, 127, 255}},
    };
    for (const auto& c : cases) {
        TLevelSlider in, out;
        // A bad text is replaced as a whole. In "80008080FFFF" the output levels are usable, yet
        // the output middle comes back as 127, not 128.
        TLevelKnots::ReadHandles(c.Text, in, out);
        EXPECT_EQ(Of(in), c.In) << c.Name;
        EXPECT_EQ(Of(out), c.Out) << c.Name;
    }
}

TEST(LevelText, FallingInputReadsAsNeutralCurve) {
    // Read as it stands, this text would give two knots at x 0 and divide by
    // zero.
    TLevelKnots levels;
    levels.SetKnotText(CTONE_RGB, "8000408000FF");
    // A neutral state reads back as an empty text, not as "00007F7FFFFF".
    EXPECT_EQ(levels.KnotText(CTONE_RGB), "");
    EXPECT_EQ(levels.Curve(), IdentityCurve());
    EXPECT_EQ(levels.Tables().Combined(), TLevelKnots().Tables().Combined());
}

TEST(LevelCurve, KnotsThroughTheHandlePairs) {
    TLevelSlider in, out;
    TLevelKnots::ReadHandles("10008080F0FF", in, out);
    // The input black is above 0 and the input white below 255, so (0, 0) and (255, 255) are added
    // around the three handle pairs. Without them the curve would not cover the full range.
    EXPECT_EQ(TLevelKnots::CurveKnots(in, out),
              (std::vector<TPoint>{{0, 0}, {16, 0}, {128, 128}, {240, 255}, {255, 255}}));
    TLevelKnots::ReadHandles("00207F7FFFE0", in, out);
    // The black pair replaces (0, 0); the white one ends the curve.
    EXPECT_EQ(TLevelKnots::CurveKnots(in, out), (std::vector<TPoint>{{0, 32}, {127, 127}, {255, 224}}));
}

TEST(LevelCurve, NeutralIsIdentityAndTextsShapeTheCurve) {
    TLevelKnots levels;
    EXPECT_EQ(levels.Curve(), IdentityCurve());
    for (const auto& t : levels.Tables().Channel) EXPECT_EQ(t, IdentityCurve());
    levels.SetKnotText(CTONE_RGB, "10008080F0FF");
    const TToneCurve& c = levels.Curve();
    EXPECT_EQ(c[0], 0);
    // From 0 to 16 the curve stays at 0, and from 240 on it stays at 255, as the knots at both
    // ends have equal outputs.
    EXPECT_EQ(c[16], 0);
    EXPECT_EQ(c[128], 128);
    EXPECT_EQ(c[240], 255);
    EXPECT_EQ(c[250], 255);
    // The CTONE_RGB text goes into the Composite tables, while the Channel tables hold the curves
    // of single colours.
    EXPECT_EQ(levels.Tables().Composite[2], c);
}

TEST(LevelKnotAll, ResetsThenSetsEachPart) {
    TLevelKnots levels;
    std::vector<int> colors;
    int changes = 0;
    levels.OnChangeColor = [&](void*, int c) { colors.push_back(c); };
    levels.OnLevelChange = [&](void*) { ++changes; };
    // Parts are separated by plus signs and empty ones stay neutral. The first belongs to
    // CTONE_RGB; the fourth is the blue one and ends up in Channel[2].
    levels.SetKnotAll("00207F7FFFE0+++10008080F0FF");
    EXPECT_EQ(colors, std::vector<int>{0});
    EXPECT_EQ(levels.LevelId(), CTONE_RGB);
    EXPECT_EQ(levels.KnotAll(), "00207F7FFFE0+++10008080F0FF");
    const TToneTables once = levels.Tables();
    EXPECT_EQ(once.Channel[2][240], 255);
    EXPECT_EQ(once.Channel[0], IdentityCurve());
    // Setting the same text again must give the same tables. If the old state were not reset
    // first, the curves could build on each other.
    levels.SetKnotAll("00207F7FFFE0+++10008080F0FF");
    EXPECT_EQ(levels.Tables().Channel, once.Channel);
    EXPECT_EQ(levels.Tables().Composite, once.Composite);

    colors.clear();
    levels.SetKnotAll("");
    // An empty text resets everything but reports no colour change, unlike the text with parts.
    EXPECT_TRUE(colors.empty());
    EXPECT_EQ(levels.KnotAll(), "");
    EXPECT_EQ(levels.Tables().Combined(), TLevelKnots().Tables().Combined());
    // Three calls of SetKnotAll raise three changes: one for each call, however many parts it
    // sets.
    EXPECT_EQ(changes, 3);
}

TEST(LevelApply, PixelsGoThroughBothTables) {
    TLevelKnots levels;
    // Only the fourth part is filled, so the blue byte goes from 240 to 255 and from 16 to 0 while
    // green and red pass unchanged.
    levels.SetKnotAll("+++10008080F0FF");
    TBmpScan src = RowScan({{240, 240, 240}, {16, 16, 16}});
    TBmpScan dst = NewScan(2, 1);
    levels.ApplyLevels(src, dst);
    // Bytes blue, green, red: only blue is stretched.
    EXPECT_EQ((TPixel{dst.Pixel24(0, 0)[0], dst.Pixel24(0, 0)[1], dst.Pixel24(0, 0)[2]}), (TPixel{255, 240, 240}));
    EXPECT_EQ((TPixel{dst.Pixel24(1, 0)[0], dst.Pixel24(1, 0)[1], dst.Pixel24(1, 0)[2]}), (TPixel{0, 16, 16}));
}

TEST(LevelMouse, DraggingTheBlackInputHandle) {
    TLevelKnots levels;
    int changes = 0;
    levels.OnLevelChange = [&](void*) { ++changes; };
    levels.MouseDown(5, 5);  // over the black handle of the input slider
    // The handle moves during the drag, but the change event waits for the release. A listener
    // therefore gets one event for a whole drag.
    EXPECT_TRUE(levels.MouseMove(100, 5, true));
    EXPECT_EQ(changes, 0);
    levels.MouseUp();
    EXPECT_EQ(changes, 1);
    // The neutral text puts the middle at 127 / 255 of the way.
    EXPECT_EQ(Of(levels.Slider(TLevelKnots::lsInput)), (THandles{100, 177, 255}));
    // The hex text of the new state: 64 is 100 and B1 is 177, from 100 + 155 x 127 / 255 = 177.2.
    EXPECT_EQ(levels.KnotText(CTONE_RGB), "6400B17FFFFF");
    EXPECT_EQ(levels.Curve()[100], 0);
    // A press between the sliders selects nothing.
    levels.MouseDown(100, 90);
    levels.MouseMove(30, 90, true);
    levels.MouseUp();
    // A release without a held handle raises no event, so the count stays at 1.
    EXPECT_EQ(changes, 1);
}

TEST(LevelMouse, OutputWhiteHandleLowersTheTop) {
    TLevelKnots levels;
    levels.MouseDown(258, 180);
    levels.MouseMove(200, 180, true);
    levels.MouseUp();
    // The middle keeps its share of the way: 200 x 127 / 255 = 99.6, rounded to 100.
    EXPECT_EQ(Of(levels.Slider(TLevelKnots::lsOutput)), (THandles{0, 100, 200}));
    EXPECT_EQ(levels.Curve()[255], 200);
}

TEST(LevelSpoit, MovesTheInputHandleToTheColour) {
    TLevelKnots levels;
    int changes = 0;
    levels.OnLevelChange = [&](void*) { ++changes; };
    // For CTONE_RGB the handle goes to the mean of the three colour bytes, here 30. The red 200
    // below gives 200 / 3, rounded to 67.
    levels.SetSpoitLow(0x1E1E1E);
    levels.SetSpoitHigh(0x0000C8);  // red 200: the mean is 67 for RGB
    EXPECT_EQ(levels.Slider(TLevelKnots::lsInput).Black, 30);
    EXPECT_EQ(levels.Slider(TLevelKnots::lsInput).White, 67);
    EXPECT_EQ(changes, 2);
    levels.SetLevelId(CTONE_RED);
    // With the red channel selected its byte counts alone, so the same colour now gives 200.
    levels.SetSpoitHigh(0x0000C8);
    EXPECT_EQ(levels.Slider(TLevelKnots::lsInput).White, 200);
}

TEST(LevelHistogram, ShowPictureCountsTheChannel) {
    TLevelKnots levels;
    levels.SetLevelId(CTONE_RED);
    TBmpScan pict = RowScan({{0, 0, 9}, {0, 0, 9}, {0, 0, 200}});
    // The level id is set before the picture is shown, and the histogram takes its kind from it.
    levels.ShowPicture(pict);
    ASSERT_NE(levels.Histogram(), nullptr);
    EXPECT_EQ(levels.Histogram()->Red[9], 2u);
    EXPECT_EQ(levels.Histogram()->Red[200], 1u);
    EXPECT_EQ(levels.Histogram()->Kind, CHT_RED);
    EXPECT_EQ(levels.Histogram()->Bitmap.Bounds, (TRect{0, 0, 255, 120}));
}

}  // namespace

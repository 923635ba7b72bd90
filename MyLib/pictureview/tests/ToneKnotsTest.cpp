/*
 * Checks TToneKnots from its text format to its mouse handling. Knots are points from 0 to 255;
 * ReadKnots and KnotsToText convert them, BuildCurve makes a 256-entry table through them, and
 * ApplyToneCurve sends pixels through the composite and channel tables. Each channel keeps its own
 * knots, while SetColorTone selects the one that Knots and the spoit value refer to. The mouse
 * tests press, move and release in that order and count the events raised.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestScans.h"
#include "pictureview/core/ToneKnots.h"

namespace {

using TKnots = std::vector<TPoint>;
const TKnots kNeutral = {{0, 0}, {127, 127}, {255, 255}};

struct TKnotTextCase {
    const char* Name;
    std::string Text;
    int MaxKnots;
    TKnots Knots;
};

TEST(ToneKnotText, ReadsKnotsAndMendsBadTexts) {
    // The text is a two-digit hex count followed by two digits each for x and y, so three knots
    // take 2 + 3 * 4 = 14 characters. Missing end knots are added, but a text that is too short,
    // has a bad digit or whose x doesn't strictly rise is replaced by the neutral knots as a
    // whole.
    const std::vector<TKnotTextCase> cases = {
        {"neutral", "0300007F7FFFFF", 16, kNeutral},
        {"lifted middle", "0300007FC8FFFF", 16, {{0, 0}, {127, 200}, {255, 255}}},
        {"ends added", "024040C0C0", 16, {{0, 0}, {64, 64}, {192, 192}, {255, 255}}},
        {"lower case digits", "0300007fc8ffff", 16, {{0, 0}, {127, 200}, {255, 255}}},
        {"cut at MaxKnotNum, end added",
         "060000282850507878A0A0FFFF",
         4,
         {{0, 0}, {40, 40}, {80, 80}, {120, 120}, {255, 255}}},
        {"shorter than 10", "0300007F", 16, kNeutral},
        {"shorter than its count", "05000080808090FF", 16, kNeutral},
        {"non-hex digit", "03000Z7F7FFFFF", 16, kNeutral},
        {"blank inside", "0300 07F7FFFFF", 16, kNeutral},
        {"x falling", "03000080804040", 16, kNeutral},
        {"equal x", "03000080808090", 16, kNeutral},
        {"empty", "", 16, kNeutral},
    };
    for (const auto& c : cases) EXPECT_EQ(TToneKnots::ReadKnots(c.Text, c.MaxKnots), c.Knots) << c.Name;
}

TEST(ToneKnotText, WritesCountThenPairs) {
    // Split up, the text reads 04, 0000, 400A, C0FA, FFFF.
    EXPECT_EQ(TToneKnots::KnotsToText({{0, 0}, {64, 10}, {192, 250}, {255, 255}}),
              "04000040"
              "0AC0FAFFFF");
    EXPECT_EQ(TToneKnots::KnotsToText(TToneKnots::ReadKnots("0300007FC8FFFF", 16)), "0300007FC8FFFF");
}

TEST(ToneCurve, NeutralKnotsGiveIdentity) {
    TInterpolate interp;
    interp.SetMethod(TMethod::CSpline);
    // Black stays black: a value of exactly 0 is 0, not 1.
    EXPECT_EQ(TToneKnots::BuildCurve(interp, kNeutral), IdentityCurve());
}

TEST(ToneCurve, LiftedMiddleRaisesMidTonesAndKeepsEnds) {
    TInterpolate interp;
    interp.SetMethod(TMethod::CSpline);
    const TToneCurve c = TToneKnots::BuildCurve(interp, {{0, 0}, {127, 200}, {255, 255}});
    EXPECT_EQ(c[0], 0);
    EXPECT_EQ(c[127], 200);
    EXPECT_EQ(c[255], 255);
    // The loop stops short of white because the two curves meet there: c[254] would have to be 255
    // to lie above 254.
    for (int i = 1; i < 250; ++i) EXPECT_GT(c[i], i) << i;
}

TEST(ToneCurve, TwoKnotsGiveStraightRamp) {
    TInterpolate interp;
    interp.SetMethod(TMethod::CSpline);
    const TToneCurve c = TToneKnots::BuildCurve(interp, {{0, 0}, {255, 128}});
    EXPECT_EQ(c[0], 0);
    EXPECT_EQ(c[1], 1);  // 0.50 lies between 0 and 1
    // The ramp gives 128 * 128 / 255 = 64.25, which rounds to 64.
    EXPECT_EQ(c[128], 64);
    EXPECT_EQ(c[255], 128);
}

TEST(ToneCurve, ValuesJustBelowWhiteStayAt254) {
    // In Tone mode a value strictly between 254 and 255 stays at 254, and one strictly between 0
    // and 1 becomes 1, so pure white and black are kept for values that really reach them. Levels
    // mode rounds 254.6 up to 255.
    EXPECT_EQ(ClampCurveValue(254.6, TCurveClamp::Tone), 254);
    EXPECT_EQ(ClampCurveValue(254.6, TCurveClamp::Levels), 255);
    EXPECT_EQ(ClampCurveValue(-3, TCurveClamp::Tone), 0);
    EXPECT_EQ(ClampCurveValue(0.2, TCurveClamp::Tone), 1);
    EXPECT_EQ(ClampCurveValue(300, TCurveClamp::Tone), 255);
}

TEST(ToneKnotAll, PartsGoToTheirChannels) {
    TToneKnots tone;
    std::vector<int> colors;
    int toneChanges = 0;
    tone.OnChangeColor = [&](void*, int c) { colors.push_back(c); };
    tone.OnToneChange = [&](void*) { ++toneChanges; };
    // The plus signs separate the parts, with the composite first and red second, so this text
    // sets red alone.
    const std::string all = "+0300007FC8FFFF++";
    tone.SetKnotAll(all);
    EXPECT_EQ(tone.ColorTone(), CTONE_RGB);
    EXPECT_EQ(tone.KnotText(CTONE_RGB), "");
    EXPECT_EQ(tone.KnotText(CTONE_RED), "0300007FC8FFFF");
    EXPECT_EQ(tone.KnotAll(), all);
    // Only the part with knots reports a colour, and the whole text raises one tone change. The
    // edited channel is the composite again afterwards.
    EXPECT_EQ(colors, std::vector<int>{1});
    EXPECT_EQ(toneChanges, 1);
    EXPECT_EQ(tone.Tables().Channel[0][127], 200);
    EXPECT_EQ(tone.Tables().Channel[1], IdentityCurve());
    EXPECT_EQ(tone.Tables().Composite[0], IdentityCurve());

    const TToneTables before = tone.Tables();
    // Setting the same text twice must rebuild the same tables, not stack the curve on top of the
    // earlier one.
    tone.SetKnotAll(all);
    EXPECT_EQ(tone.Tables().Channel, before.Channel);
    EXPECT_EQ(tone.Tables().Composite, before.Composite);
}

TEST(ToneKnotAll, EmptyPartsRaiseNoColorChange) {
    TToneKnots tone;
    int colorChanges = 0, toneChanges = 0;
    tone.OnChangeColor = [&](void*, int) { ++colorChanges; };
    tone.OnToneChange = [&](void*) { ++toneChanges; };
    tone.SetKnotAll("+++");
    // Neutral channels are written as nothing, and when all are neutral the separators go too.
    EXPECT_EQ(tone.KnotAll(), "");
    EXPECT_EQ(colorChanges, 0);
    EXPECT_EQ(toneChanges, 1);
}

TEST(ToneKnotAll, SwitchingChannelKeepsEditedKnots) {
    TToneKnots tone;
    tone.SetKnotText(CTONE_RGB, "024040C0C0");
    tone.SetColorTone(CTONE_GREEN);
    EXPECT_EQ(tone.Knots(), kNeutral);
    tone.SetColorTone(CTONE_RGB);
    // The two knots given come back as four because the ends were added on reading; switching to
    // green and back must not lose them.
    EXPECT_EQ(tone.KnotText(CTONE_RGB),
              "04000040"
              "40C0C0FFFF");
}

TEST(ToneApply, CompositeThenChannelTables) {
    TToneKnots tone;
    // The knots are in the first part, so all three colours go through the composite curve and 127
    // becomes 200 in each.
    tone.SetKnotAll("0300007FC8FFFF+++");
    TBmpScan src = RowScan({{127, 127, 127}, {0, 0, 0}});
    TBmpScan dst = NewScan(2, 1);
    tone.ApplyToneCurve(src, dst);
    EXPECT_EQ((TPixel{dst.Pixel24(0, 0)[0], dst.Pixel24(0, 0)[1], dst.Pixel24(0, 0)[2]}), (TPixel{200, 200, 200}));
    EXPECT_EQ(dst.Pixel24(1, 0)[2], 0);
}

struct TMouseLog {
    std::vector<std::vector<int>> Changes;
    std::vector<int> Deletes;
    int ToneChanges = 0;
    // The handlers hold this object's address, so the log must stay in place for as long as the
    // tone object can raise events.
    void Attach(TToneKnots& t) {
        t.OnKnotChange = [this](void*, int k, int x, int y) { Changes.push_back({k, x, y}); };
        t.OnKnotDelete = [this](void*, int k) { Deletes.push_back(k); };
        t.OnToneChange = [this](void*) { ++ToneChanges; };
    }
};

TEST(ToneMouse, DraggingTheMiddleKnotLiftsTheCurve) {
    TToneKnots tone;
    TMouseLog log;
    log.Attach(tone);
    // The mouse methods take control coordinates, so curve values are converted first.
    const TPoint at = TToneKnots::ToControl(127, 127), to = TToneKnots::ToControl(127, 200);
    tone.MouseDown(at.X + 2, at.Y - 3);  // within the knot's box
    EXPECT_EQ(tone.SelectedKnot(), 1);
    tone.MouseMove(to.X, to.Y, true);
    tone.MouseUp();
    EXPECT_EQ(tone.Knots()[1], (TPoint{127, 200}));
    EXPECT_EQ(tone.Curve()[127], 200);
    EXPECT_EQ(log.Changes.back(), (std::vector<int>{1, 127, 200}));
    // Moves report knot changes, but the whole drag amounts to one tone change.
    EXPECT_EQ(log.ToneChanges, 1);
    EXPECT_EQ(tone.SelectedKnot(), -1);
}

TEST(ToneMouse, PressOnTheCurveInsertsAKnot) {
    TToneKnots tone;
    // The neutral curve is at 60 here, so the press is 2 off and still hits. The new knot takes
    // the pressed value 62, not the curve's. A press at 150 is 90 away and misses.
    const TPoint p = TToneKnots::ToControl(60, 62);
    tone.MouseDown(p.X, p.Y);
    ASSERT_EQ(tone.Knots().size(), 4u);
    EXPECT_EQ(tone.Knots()[1], (TPoint{60, 62}));
    EXPECT_EQ(tone.SelectedKnot(), 1);
    tone.MouseUp();
    // Away from the curve nothing is inserted.
    const TPoint away = TToneKnots::ToControl(60, 150);
    tone.MouseDown(away.X, away.Y);
    EXPECT_EQ(tone.Knots().size(), 4u);
    EXPECT_EQ(tone.SelectedKnot(), -1);
}

TEST(ToneMouse, DraggingPastTheNeighbourDeletesTheKnot) {
    TToneKnots tone;
    TMouseLog log;
    log.Attach(tone);
    tone.SetKnotText(CTONE_RGB, "024040C0C0");
    // The dragged knot has index 1 because (0, 0) was added before it. Its target x of 200 lies
    // beyond the neighbour at 192, so it is removed during the move and the selection ends before
    // the release.
    const TPoint at = TToneKnots::ToControl(64, 64), to = TToneKnots::ToControl(200, 64);
    tone.MouseDown(at.X, at.Y);
    tone.MouseMove(to.X, to.Y, true);
    EXPECT_EQ(log.Deletes, std::vector<int>{1});
    EXPECT_EQ(tone.Knots(), (TKnots{{0, 0}, {192, 192}, {255, 255}}));
    EXPECT_EQ(tone.SelectedKnot(), -1);
    tone.MouseUp();
    EXPECT_EQ(log.ToneChanges, 1);
}

TEST(ToneKnotEditing, EndKnotsKeepTheirX) {
    TToneKnots tone;
    // An end knot ignores the new x and its y is held to the range: -20 becomes 0 and 300 becomes
    // 255.
    tone.MoveKnot(0, 40, -20);
    tone.MoveKnot(2, 100, 300);
    EXPECT_EQ(tone.Knots().front(), (TPoint{0, 0}));
    EXPECT_EQ(tone.Knots().back(), (TPoint{255, 255}));
    EXPECT_TRUE(tone.CheckKnot(0));
    EXPECT_TRUE(tone.CheckKnot(2));
}

TEST(ToneKnotEditing, InsertRefusedAtMaxOrOutsideNeighbours) {
    TToneKnots tone;
    tone.SetMaxKnotNum(2);  // ignored
    EXPECT_EQ(tone.MaxKnotNum(), 16);
    // The neutral curve already has three knots, so a limit of 4 leaves room for one. InsertKnot
    // returns the new index, or -1 when it refuses.
    tone.SetMaxKnotNum(4);
    EXPECT_EQ(tone.InsertKnot(127, 90), -1);  // same x as a knot
    EXPECT_EQ(tone.InsertKnot(30, 40), 1);
    EXPECT_EQ(tone.InsertKnot(200, 210), -1);  // full
}

TEST(ToneKnotEditing, InnerKnotNeedsRoomInsideTheRange) {
    struct TCase {
        TPoint To;
        bool Kept;
    };
    for (const TCase& c : std::vector<TCase>{{{100, 100}, true},
                                             {{0, 100}, false},
                                             {{253, 253}, true},
                                             {{254, 100}, false},
                                             {{100, 254}, false},
                                             {{100, 0}, false}}) {
        // CheckKnot removes a knot that fails, leaving two, so each case needs a fresh object. In
        // both directions 0 and 254 fail while 253 passes.
        TToneKnots tone;
        tone.MoveKnot(1, c.To.X, c.To.Y);
        EXPECT_EQ(tone.CheckKnot(1), c.Kept) << c.To.X << "," << c.To.Y;
        EXPECT_EQ(tone.Knots().size(), c.Kept ? 3u : 2u);
    }
}

TEST(ToneSpoit, ValueOfTheEditedChannel) {
    TToneKnots tone;
    tone.SetSpoitColor(0x30A010);      // red 0x10, green 0xA0, blue 0x30
    // While the composite is edited the value is the mean of the colours: (16 + 160 + 48) / 3 =
    // 74.67, rounded to 75. A single channel gives its own byte.
    EXPECT_EQ(tone.SpoitValue(), 75);  // Round(224 / 3)
    tone.SetColorTone(CTONE_GREEN);
    EXPECT_EQ(tone.SpoitValue(), 0xA0);
}

}  // namespace

/*
 * Feeds effect lists as text to a TToneEffecter and checks the pixels, the listed items and the
 * collected statistics. A list is a chain of lines that Lines joins with \x17; each line starts
 * with a hex kind, optionally after a time and a colon. The flags of ApplyEffectList choose
 * whether pixels are changed and whether lines are listed, and a D line also needs the levels
 * object passed to SetMacLevel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestScans.h"
#include "pictureview/core/LevelKnots.h"
#include "pictureview/core/ToneEffecter.h"

namespace {

TPixel At(const TBmpScan& s, int x) { return {s.Pixel24(x, 0)[0], s.Pixel24(x, 0)[1], s.Pixel24(x, 0)[2]}; }

std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& l : lines) text += (text.empty() ? "" : "\x17") + l;
    return text;
}

std::vector<std::string> ItemTexts(const TToneEffecter& e) {
    std::vector<std::string> texts;
    for (const auto& item : e.Items()) texts.push_back(item.Text);
    return texts;
}

TEST(EffectListListing, SkipApplyListsEachLineWithItsStoredTime) {
    TToneEffecter effecter;
    TLevelKnots levels;
    effecter.SetMacLevel(&levels);
    TBmpScan src = RowScan({{10, 20, 30}});
    TBmpScan dst = RowScan({{1, 2, 3}});
    // A brightness of 0x50 reads as 0: neither applied nor listed.
    const std::string text =
        Lines({"12:1,20", "2,50", "7:2,90", "4,3,A", "8", "C,0300007FC8FFFF", "D,10008080F0FF", "0,5"});
    // The first flag skips the pixel work, so dst keeps its colour; the second fills the item
    // list.
    effecter.ApplyEffectList(&src, &dst, true, true, text);
    EXPECT_EQ(At(dst, 0), (TPixel{1, 2, 3}));
    // A line without a time is listed with time 0. The last line, "0,5", leaves no item.
    EXPECT_EQ(
        ItemTexts(effecter),
        (std::vector<std::string>{"12:1,20", "7:2,90", "0:4,3,A", "0:8", "0:C,0300007FC8FFFF", "0:D,10008080F0FF"}));
    for (const auto& item : effecter.Items()) EXPECT_TRUE(item.Checked);
    const TEftStat& st = effecter.Stat();
    EXPECT_EQ(st.Contrast, 0x20);
    // Values are hex and brightness is stored 80 too high: 0x90 is 144, giving 64, while 0x50
    // gives 0.
    EXPECT_EQ(st.Brightness, 0x90 - 80);
    EXPECT_EQ(st.UnsharpRadius, 3);
    EXPECT_EQ(st.UnsharpStrength, 10);
    EXPECT_EQ(st.Invert, 1);
    EXPECT_EQ(st.Grey, 0);
    EXPECT_EQ(st.ToneText, "0300007FC8FFFF");
    EXPECT_EQ(st.LevelText, "10008080F0FF");

    effecter.ClearList();
    EXPECT_TRUE(effecter.Items().empty());
    EXPECT_EQ(effecter.Stat().Contrast, 0);
}

TEST(EffectListListing, EachLineWorksOnTheResultOfTheOnesBefore) {
    TToneEffecter effecter;
    TBmpScan src = RowScan({{127, 127, 127}});
    TBmpScan dst = NewScan(1, 1);
    effecter.ApplyEffectList(&src, &dst, false, false, Lines({"C,0300007FC8FFFF", "8"}));
    // The curve lifts 127 to 200 first and the inversion follows. In the other order 127 becomes
    // 128 and is then lifted, which ends above 128.
    EXPECT_EQ(At(dst, 0), (TPixel{55, 55, 55}));  // 255 - 200
    effecter.ApplyEffectList(&src, &dst, false, false, Lines({"8", "C,0300007FC8FFFF"}));
    EXPECT_NE(At(dst, 0), (TPixel{55, 55, 55}));
    EXPECT_GT(At(dst, 0)[0], 128);
    EXPECT_TRUE(effecter.Items().empty());  // not listed
}

TEST(EffectListListing, OwnToneCurveIsKeptAcrossAList) {
    TToneEffecter effecter;
    effecter.SetKnotAll("+024040C0C0++");
    const std::string knots = effecter.KnotAll();
    const TToneCurve curve = effecter.Curve();
    TBmpScan src = RowScan({{100, 100, 100}});
    TBmpScan dst = NewScan(1, 1);
    effecter.ApplyEffectList(&src, &dst, false, true, "C,0300007FC8FFFF");
    EXPECT_EQ(effecter.KnotAll(), knots);
    EXPECT_EQ(effecter.Curve(), curve);
    // The text set above fills the second part only, so the composite table must be the identity;
    // a curve left over from the list's C line would show here.
    EXPECT_EQ(effecter.Tables().Composite[0], IdentityCurve());
}

TEST(EffectListListing, NothingWithoutAPicture) {
    TToneEffecter effecter;
    TBmpScan dst = RowScan({{1, 2, 3}});
    EXPECT_EQ(effecter.ApplyEffectList(nullptr, &dst, false, true, "8"), 0);
    EXPECT_EQ(At(dst, 0), (TPixel{1, 2, 3}));
    EXPECT_TRUE(effecter.Items().empty());
}

TEST(EffectListListing, LevelLineWithoutLevelsEditorIsACopy) {
    TToneEffecter effecter;
    TBmpScan src = RowScan({{16, 16, 16}});
    TBmpScan dst = NewScan(1, 1);
    effecter.ApplyEffectList(&src, &dst, false, true, "D,10008080F0FF");
    // Without a levels object the line passes the picture through. With one, its first pair 10,00
    // sends 16 to 0.
    EXPECT_EQ(At(dst, 0), (TPixel{16, 16, 16}));
    TLevelKnots levels;
    effecter.SetMacLevel(&levels);
    effecter.ApplyEffectList(&src, &dst, false, true, "D,10008080F0FF");
    EXPECT_EQ(At(dst, 0), (TPixel{0, 0, 0}));
}

TEST(EffectListListing, NamesFollowTheLanguage) {
    TToneEffecter effecter;
    effecter.SetLanguage(1);
    // 12 is the hex C that starts a tone curve line.
    EXPECT_EQ(effecter.EffectName(12), "ToneCurve");
    effecter.SetLanguage(0);
    EXPECT_EQ(effecter.EffectName(12), "トーンカーブ");
}

}  // namespace

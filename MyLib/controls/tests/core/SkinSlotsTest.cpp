#include "controls/core/SkinSlots.h"

#include <gtest/gtest.h>

#include "ScanFixtures.h"
#include "imaging/core/PictureLoader.h"

namespace {

TSize SizeOf(const TDibBitmap* b) { return b ? TSize{b->Width(), b->Height()} : TSize{-1, -1}; }

}  // namespace

TEST(SkinSlots, PiecesHaveTheSizesTheControlsExpect) {
    TSkinSlots skins;
    skins.BuildFromResources();
    struct Case {
        TSkinSlots::TSlot slot;
        int w, h;
    } cases[] = {
        {TSkinSlots::ButtonStrip, 360, 21}, {TSkinSlots::CheckStrip, 100, 20}, {TSkinSlots::RadioStrip, 70, 15},
        {TSkinSlots::TabStrip, 162, 21},    {TSkinSlots::Knob, 30, 13},        {TSkinSlots::MiniKnob, 26, 12},
        {TSkinSlots::VideoKnob, 42, 13},    {TSkinSlots::KnobBase, 40, 5},     {TSkinSlots::VKnobBase, 5, 46},
        {TSkinSlots::Progress, 36, 12},     {TSkinSlots::ProgressBase, 36, 13}, {TSkinSlots::ScrollBar, 100, 80},
        {TSkinSlots::BindScrollBar, 100, 80}, {TSkinSlots::VScrollBar, 80, 100},
    };
    for (const auto& c : cases) {
        const TSize s = SizeOf(skins.Slot(c.slot));
        EXPECT_EQ(s.cx, c.w) << c.slot;
        EXPECT_EQ(s.cy, c.h) << c.slot;
    }
    EXPECT_EQ(SizeOf(skins.TabStripScan().Bitmap).cx, 120);
    EXPECT_EQ(SizeOf(skins.TabStripScan().Bitmap).cy, 18);
    EXPECT_EQ(SizeOf(skins.MarkScan().Bitmap).cx, 11);
    EXPECT_EQ(*skins.Record().ButtonStrip, skins.Slot(TSkinSlots::ButtonStrip));
    EXPECT_EQ(skins.Record().TabStripScan, &skins.TabStripScan());
}

TEST(SkinSlots, ArrowBindChoosesAndTransposesTheBoundBar) {
    TSkinSlots skins;
    skins.BuildFromResources();
    EXPECT_EQ(skins.Record().HScrollBar, skins.SlotRef(TSkinSlots::ScrollBar));
    EXPECT_EQ(skins.Record().ArrowBind, 0);
    skins.SetArrowBind(true);
    EXPECT_EQ(skins.Record().ArrowBind, 1);
    EXPECT_EQ(skins.Record().HScrollBar, skins.SlotRef(TSkinSlots::BindScrollBar));
    const TDibBitmap* v = *skins.Record().VScrollBar;  // the record sees the rebuilt slot
    const TDibBitmap* bound = skins.Slot(TSkinSlots::BindScrollBar);
    ASSERT_EQ(SizeOf(v).cx, 80);
    ASSERT_EQ(SizeOf(v).cy, 100);
    for (auto [x, y] : {std::pair{0, 0}, {5, 70}, {47, 90}, {79, 99}, {20, 63}})
        EXPECT_EQ(At(*v, x, y), At(*bound, y, x)) << x << "," << y;
}

// What the routines demand of the carried pictures.
TEST(SkinArt, KnobsAndTracksKeepEveryVisibleChannelBelow255) {
    for (const char* name : {"PNG_KNOB", "PNG_MINIKNOB", "PNG_VIDEOKNOB", "PNG_KNOBBASE", "PNG_KNOBBASEV"}) {
        auto b = LoadResourceBitmap(name, ".png");
        for (int y = 0; y < b->Height(); ++y)
            for (int x = 0; x < b->Width(); ++x) {
                const TPixel p = At(*b, x, y);
                if (p == Grey(255)) continue;
                EXPECT_TRUE(p.B < 255 && p.G < 255 && p.R < 255) << name << " " << x << "," << y;
            }
    }
}

TEST(SkinArt, StretchedPartsAreUniformAndThePatternTiles) {
    struct Case {
        const char* name;
        int from, to;  // columns that must all equal column `from`
        int rowFrom, rowTo;
    } cases[] = {
        {"PNG_BUTTON", 10, 80, 0, 42},    // the stretched buttons' middle between 10-pixel caps
        {"PNG_NEWTAB", 3, 27, 0, 36},     // tab middles between 3-pixel caps
        {"PNG_PROGBASE", 0, 36, 0, 13},   // stretched over the whole bar
        {"PNG_SCRL", 6, 94, 16, 32},      // thumb middle, stretched from any left part
        {"PNG_SCRL", 22, 78, 0, 16},      // track middle
        {"PNG_BINDSCRL", 13, 62, 0, 16},
        {"PNG_KNOBBASE", 2, 38, 0, 5},
        {"PNG_BLACK18", 0, 24, 0, 18},
        {"PNG_BLACK32", 0, 16, 0, 32},
    };
    for (const auto& c : cases) {
        auto b = LoadResourceBitmap(c.name, ".png");
        for (int y = c.rowFrom; y < c.rowTo; ++y)
            for (int x = c.from + 1; x < c.to; ++x) EXPECT_EQ(At(*b, x, y), At(*b, c.from, y)) << c.name << " " << x;
    }
    auto prog = LoadResourceBitmap("PNG_PROG", ".png");
    ASSERT_EQ(prog->Width(), 36);
    // Seamless at the 36-column period: the pattern has a period that divides it.
    for (int y = 0; y < prog->Height(); ++y)
        for (int x = 0; x < 36; ++x) EXPECT_EQ(At(*prog, x, y), At(*prog, (x + 12) % 36, y));
}

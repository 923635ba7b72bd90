#include "controls/core/SkinSlots.h"

#include <gtest/gtest.h>

#include "ScanFixtures.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PictureSave.h"

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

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
        {TSkinSlots::ButtonStrip, 360, 21},   {TSkinSlots::CheckStrip, 100, 20},  {TSkinSlots::RadioStrip, 70, 15},
        {TSkinSlots::TabStrip, 162, 21},      {TSkinSlots::Knob, 30, 13},         {TSkinSlots::MiniKnob, 26, 12},
        {TSkinSlots::VideoKnob, 42, 13},      {TSkinSlots::KnobBase, 40, 5},      {TSkinSlots::VKnobBase, 5, 46},
        {TSkinSlots::Progress, 36, 12},       {TSkinSlots::ProgressBase, 36, 13}, {TSkinSlots::ScrollBar, 100, 80},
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
        {"PNG_BUTTON", 10, 80, 0, 42},   // the stretched buttons' middle between 10-pixel caps
        {"PNG_NEWTAB", 3, 27, 0, 36},    // tab middles between 3-pixel caps
        {"PNG_PROGBASE", 0, 36, 0, 13},  // stretched over the whole bar
        {"PNG_SCRL", 6, 94, 16, 32},     // thumb middle, stretched from any left part
        {"PNG_SCRL", 22, 78, 0, 16},     // track middle
        {"PNG_BINDSCRL", 13, 62, 0, 16}, {"PNG_KNOBBASE", 2, 38, 0, 5},
        {"PNG_BLACK18", 0, 24, 0, 18},   {"PNG_BLACK32", 0, 16, 0, 32},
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

namespace {
void WriteBytesTo(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Six rows of w x 10 in the colours given, saved as a skin file.
void SaveRows(const std::string& path, int w, const std::array<TColor, 6>& rows) {
    TDibBitmap b(w, 60, 24);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < w; ++x) b.SetPixelColor(x, y, rows[size_t(y / 10)]);
    ASSERT_TRUE(SaveBitmapPng(&b, path, 0, false));
}
}  // namespace

TEST(SkinSlots, SkinFilesReplaceThePiecesTheyExistFor) {
    const std::string dir = testing::TempDir() + "skin-files-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(dir);
    const std::array<TColor, 6> rows{0x000010, 0x000020, 0x0000F0, 0x000040, 0x000050, 0x00A000};
    SaveRows(dir + "button.png", 90, rows);
    SaveRows(dir + "red_scroll.png", 100, rows);
    SaveRows(dir + "blue_scroll.png", 100, {0, 0, 0, 0, 0, 0});
    WriteBytesTo(dir + "red_progress.png", "not a picture");
    TSkinSlots skins;
    skins.BuildFromResources();
    const TSize progress = SizeOf(skins.Slot(TSkinSlots::Progress));
    const TSize check = SizeOf(skins.Slot(TSkinSlots::CheckStrip));

    // no colour word for 7, no folder: nothing changes
    EXPECT_FALSE(skins.ReloadFromFiles(dir, 7));
    EXPECT_FALSE(skins.ReloadFromFiles(dir + "none/", 2));
    EXPECT_EQ(SizeOf(skins.Slot(TSkinSlots::ButtonStrip)).cx, 360);

    ASSERT_TRUE(skins.ReloadFromFiles(dir, 2));  // "red"
    const TDibBitmap* button = skins.Slot(TSkinSlots::ButtonStrip);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(SizeOf(button).cx, 4 * 90);  // normal, accent, disabled, accent
    EXPECT_EQ(SizeOf(button).cy, 10);
    EXPECT_EQ(button->PixelColor(5, 5), rows[5]);       // the base row
    EXPECT_EQ(button->PixelColor(90 + 5, 5), rows[2]);  // the colour row
    EXPECT_EQ(*skins.Record().ButtonStrip, button);
    // the red scroll bar copied as it is, and the vertical one made from it
    EXPECT_EQ(SizeOf(skins.Slot(TSkinSlots::ScrollBar)).cy, 60);
    EXPECT_EQ(skins.Slot(TSkinSlots::ScrollBar)->PixelColor(3, 25), rows[2]);
    EXPECT_EQ(SizeOf(skins.Slot(TSkinSlots::VScrollBar)).cx, 60);
    // a file that is no picture and pieces without files keep their carried pictures
    EXPECT_EQ(SizeOf(skins.Slot(TSkinSlots::Progress)).cx, progress.cx);
    EXPECT_EQ(SizeOf(skins.Slot(TSkinSlots::CheckStrip)).cx, check.cx);
    EXPECT_EQ(SizeOf(skins.Slot(TSkinSlots::KnobBase)).cx, 40);
    // without "wintab.png" the tab-strip picture is empty
    EXPECT_EQ(skins.TabStripScan().Bitmap, nullptr);
    std::filesystem::remove_all(dir);
}

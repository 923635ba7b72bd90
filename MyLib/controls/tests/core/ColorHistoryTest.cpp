/*
 * Checks the recent-colours list and the swatch grid that maps points to list positions. The list
 * keeps the newest colour first, moves a repeated one to the front and is bounded both when adding
 * and when loading. The file tests write below the build directory, so the long, short and saved
 * files there are overwritten on each run.
 */
#include "controls/core/ColorHistory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/core/AtomicFile.h"

namespace {
// TColor holds red in the lowest byte, the reverse of the rrggbb order in the file.
constexpr TColor Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000;

std::string TempFile(const char* name) {
    const auto dir = std::filesystem::path(TOVAREL_BINARY_DIR) / "tests" / "colorhistory";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}
}  // namespace

TEST(ColorHistory, AddMovesToTheFrontAndRemoveTakesTheLast) {
    TColorHistory h;
    h.Add(Red), h.Add(Green), h.Add(Red);
    EXPECT_EQ(h.Colors(), (std::vector<TColor>{Red, Green}));
    h.Add(Green);
    EXPECT_EQ(h.Colors(), (std::vector<TColor>{Green, Red}));
    h.Add(Blue);
    h.Remove(Red);
    EXPECT_EQ(h.Colors(), (std::vector<TColor>{Blue, Green}));
    h.Remove(Red);
    EXPECT_EQ(h.Colors().size(), 2u);
    h.Clear();
    EXPECT_TRUE(h.Colors().empty());
}

TEST(ColorHistory, AtMost256EntriesTheOldestGo) {
    TColorHistory h;
    for (TColor c = 1; c <= 300; ++c) h.Add(c);
    ASSERT_EQ(h.Colors().size(), TColorHistory::MaxEntries);
    // Adding 1 to 300 leaves the newest 256: 300 down to 45, with 1 to 44 dropped.
    EXPECT_EQ(h.Colors().front(), 300);
    EXPECT_EQ(h.Colors().back(), 45);
    // A long file is cut on loading as well, keeping its first (most recent)
    // lines.
    std::string text;
    // The 399 equal lines still fill the list to its limit, so loading does not merge repeats as
    // Add does.
    for (int i = 0; i < 400; ++i) text += (i == 0 ? std::string("ff0000") : std::string("000001")) + "\n";
    const std::string path = TempFile("long.ini");
    ASSERT_TRUE(SaveFileAtomic(path, text));
    TColorHistory loaded;
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(loaded.Colors().size(), TColorHistory::MaxEntries);
    EXPECT_EQ(loaded.Colors().front(), Red);
}

TEST(ColorHistory, SaveAndLoadRoundTrip) {
    TColorHistory h;
    h.Add(0x123456), h.Add(0xABCDEF), h.Add(0);
    const std::string path = TempFile("ColorSet.ini");
    ASSERT_TRUE(h.Save(path));
    std::string text;
    ASSERT_TRUE(ReadWholeFile(path, text));
    // Newest first, with bytes turned round: 0x123456 has red 56, green 34 and blue 12, giving
    // 563412.
    EXPECT_EQ(text, "000000\r\nefcdab\r\n563412\r\n");
    TColorHistory back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_EQ(back.Colors(), h.Colors());
}

TEST(ColorHistory, MissingFileKeepsTheHistoryAndShortLinesReadBlack) {
    TColorHistory h;
    h.Add(Red);
    EXPECT_FALSE(h.Load(TempFile("missing.ini")));
    EXPECT_EQ(h.Colors(), std::vector<TColor>{Red});
    const std::string path = TempFile("short.ini");
    ASSERT_TRUE(SaveFileAtomic(path, std::string("12345\r\n00ff00\r\n")));
    ASSERT_TRUE(h.Load(path));
    // The five-digit line keeps its place as black instead of being skipped, and the loaded list
    // replaces the earlier red.
    EXPECT_EQ(h.Colors(), (std::vector<TColor>{0, Green}));
}

TEST(SwatchGrid, IndexTable) {
    // Row 2, Column 12 in a 200 x 40 box: grid 192 x 32 at (4, 4); 14 colours.
    TSwatchGrid g(200, 40, 2, 12);
    // Twelve columns over 192 pixels make 16-pixel cells. Point (20, 20) is row 1, column 1, so 1
    // * 12 + 1 = 13; (36, 20) would be 14, past the last of 14 colours.
    EXPECT_EQ(g.Grid, (TRect{4, 4, 196, 36}));
    struct Case {
        int x, y, index;
    };
    for (Case c : {Case{4, 4, 0}, Case{19, 19, 0}, Case{20, 4, 1}, Case{4 + 16, 20, 13}, Case{4 + 32, 20, -1},
                   Case{3, 4, -1}, Case{196, 4, -1}, Case{4, 36, -1}})
        EXPECT_EQ(g.IndexAt(c.x, c.y, 14), c.index) << c.x << "," << c.y;
    // The rectangle is 17 pixels wide on a 16-pixel pitch, so neighbouring swatches overlap by one
    // border pixel.
    EXPECT_EQ(g.SwatchRect(13), (TRect{20, 20, 37, 37}));
    EXPECT_EQ(TSwatchGrid(10, 10, 0, -3).Columns, 1);
}

// The picture editor's texts and codes: link and comment, crop ratio, turn tags, info bar modes,
// the browser's window information and the link history file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/core/CamEdits.h"
#include "base/core/Orientation.h"
#include "base/tests/TestFolder.h"

// Only the last \x17 separates, so x\x17y\x17z gives the link x\x17y and the line z. A text
// without one is all link. Nothing after the separator means no lines at all, while a lone \x05
// there means two empty lines, because it divides an empty text in two.
TEST(CamEdits, SplitsTheCommentAtTheLastLinkSeparatorAndItsLines) {
    const struct {
        std::string comment, link;
        std::vector<std::string> lines;
    } cases[] = {
        {"", "", {}},
        {"http://a.jp/", "http://a.jp/", {}},
        {"http://a.jp/\x17", "http://a.jp/", {}},
        {"\x17one", "", {"one"}},
        {"http://a.jp/\x17l1\x05l2\x05l3", "http://a.jp/", {"l1", "l2", "l3"}},
        {"x\x17y\x17z", "x\x17y", {"z"}},
        {"\x17\x05", "", {"", ""}},
    };
    for (const auto& c : cases) {
        const TLinkAndComment parts = SplitPictComment(c.comment);
        EXPECT_EQ(parts.Link, c.link) << c.comment;
        EXPECT_EQ(parts.Lines, c.lines) << c.comment;
    }
}

TEST(CamEdits, JoinsLinkAndLinesAndReadsThemBack) {
    // One \x17 ends the link, and \x05 stands between the lines, not after the last one.
    EXPECT_EQ(JoinPictComment("http://a/", {"one", "two", "three"}), "http://a/\x17one\x05two\x05three");
    // The separator is written even when both parts are empty. Without it, a comment that has
    // lines but no link would be read back as a link.
    EXPECT_EQ(JoinPictComment("", {}), "\x17");
    // An empty line in the middle survives as two \x05 in a row. The expected text is written in
    // pieces because a hex escape takes in every hex digit that follows it, so \x05b would be a
    // single character.
    EXPECT_EQ(JoinCommentLines({"a", "", "b"}),
              "a\x05\x05"
              "b");
    const TLinkAndComment back = SplitPictComment(JoinPictComment("https://b/", {"x", "y"}));
    EXPECT_EQ(back.Link, "https://b/");
    EXPECT_EQ(back.Lines, (std::vector<std::string>{"x", "y"}));
}

// The flag picks the part to replace: true puts the text before the separator, false puts it
// after. With old\x17c1 and false, the text n1\x05n2 gives old\x17n1\x05n2. Each result holds a
// separator, also when the comment had none or the new text is empty.
TEST(CamEdits, ReplacingTheLinkOrTheCommentKeepsTheOtherPart) {
    const struct {
        std::string comment, text;
        bool isLink;
        std::string result;
    } cases[] = {
        {"old\x17"
         "c1\x05"
         "c2",
         "new", true,
         "new\x17"
         "c1\x05"
         "c2"},
        {"old\x17"
         "c1",
         "n1\x05n2", false, "old\x17n1\x05n2"},
        {"", "http://x/", true, "http://x/\x17"},
        {"", "text", false, "\x17text"},
        // without a separator the whole text was the link
        {"http://only/", "c", false,
         "http://only/\x17"
         "c"},
        {"http://only/", "http://new/", true, "http://new/\x17"},
        {"a\x17"
         "b",
         "", false, "a\x17"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplaceCommentPart(c.comment, c.text, c.isLink), c.result) << c.comment;
}

// Both sides of a ratio must be whole numbers from 1 to 100; 100:1 passes and 101:1 does not. The
// text 0 and the caller's own word for a free ratio are accepted as well and give 1:0.
TEST(CamEdits, CropRatioTexts) {
    const std::string free = "特定しない";
    const struct {
        std::string text;
        bool ok;
        uint16_t w, h;
    } cases[] = {
        {"0", true, 1, 0},      {"特定しない", true, 1, 0}, {"3:2", true, 3, 2},     {"16:9", true, 16, 9},
        {"5:4", true, 5, 4},    {"100:1", true, 100, 1},    {"1:100", true, 1, 100}, {"a:b:4:3", false, 1, 0},
        {"3:0", false, 1, 0},   {"0:3", false, 1, 0},       {"1:101", false, 1, 0},  {"101:1", false, 1, 0},
        {"abc", false, 1, 0},   {"", false, 1, 0},          {"3:", false, 1, 0},     {"-3:2", false, 1, 0},
        {"3.5:2", false, 1, 0}, {"70000:700", false, 1, 0}, {"Free", false, 1, 0},
    };
    for (const auto& c : cases) {
        // Starts from 7:7, a value that no case expects, so a parser that left the ratio untouched
        // on bad input would be noticed. Rejected texts must reset it to 1:0.
        TCropRatio r{7, 7};
        EXPECT_EQ(ParseCropRatio(c.text, free, r), c.ok) << c.text;
        EXPECT_EQ(r, (TCropRatio{c.w, c.h})) << c.text;
    }
    // The box's first item is whatever the language made it.
    TCropRatio r;
    // The word is compared with the one passed in: Free was refused in the table above, where the
    // Japanese word was passed, and is accepted here.
    EXPECT_TRUE(ParseCropRatio("Free", "Free", r));
    EXPECT_TRUE(r.Free());
    // The value is height divided by width, so 3:2 gives 2/3. The free ratio 1:0 gives 0 without a
    // division by zero, which is why its zero is in the height.
    EXPECT_DOUBLE_EQ((TCropRatio{3, 2}).Value(), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(TCropRatio{}.Value(), 0.0);
}

TEST(CamEdits, TurnTagsInfoBarModesAndInverseTurns) {
    // Tags 0 to 4 each have an orientation code; a tag outside that range gives 0, which is not a
    // valid orientation.
    const std::pair<int, int> tags[] = {{0, 8}, {1, 6}, {2, 2}, {3, 4}, {4, 1}, {5, 0}, {-1, 0}};
    for (const auto& [tag, code] : tags) EXPECT_EQ(OrientCodeForTag(tag), code) << tag;
    // Mode 4 is passed over in favour of 5, and modes above 7 return to 0.
    const std::pair<int, int> modes[] = {{0, 0}, {3, 3}, {4, 5}, {7, 7}, {8, 0}, {12, 0}};
    for (const auto& [mode, kept] : modes) EXPECT_EQ(InfoBarMode(mode), kept) << mode;
    // Clicking the bar from mode 3 four times.
    int mode = 3;
    std::vector<int> seen;
    // The corrected mode is stored back before the next step, so the bar cannot stick at the gap:
    // 3 + 1 = 4 becomes 5, then come 6 and 7, and 8 becomes 0.
    for (int i = 0; i < 4; ++i) seen.push_back(mode = InfoBarMode(mode + 1));
    EXPECT_EQ(seen, (std::vector<int>{5, 6, 7, 0}));
    // A turn followed by its inverse must leave the picture upright, which is code 1, for each of
    // the eight codes.
    for (int code = 1; code <= 8; ++code) EXPECT_EQ(ComposeOrientation(code, InverseOrientation(code)), 1) << code;
    // The quarter turns 6 and 8 undo each other, so mixing up their direction would show here.
    EXPECT_EQ(InverseOrientation(8), 6);
    EXPECT_EQ(InverseOrientation(6), 8);
}

TEST(CamEdits, AddressOfTheBrowsersWindowInformation) {
    const std::pair<std::string, std::string> cases[] = {
        {"\"http://www.example.jp/a.html\",\"Example\",\"\"", "http://www.example.jp/a.html"},
        {"\"http://a/\"x\",\"t\"", "http://a/\"x"},
        {"\"http://a/\"", ""},
        {"", ""},
        {"\"", ""},
        {"\"\",\"t\"", ""},
    };
    // The address runs from the opening quote to the first quote-comma-quote. A single quote
    // inside the address is therefore kept, and a reply without that sequence gives an empty
    // address even if it holds a complete quoted text.
    for (const auto& [reply, address] : cases) EXPECT_EQ(AddressFromWindowInfo(reply), address) << reply;
}

TEST(CamEdits, LinkHistoryFileRoundTrip) {
    const TTestFolder dir;
    const std::string file = dir / "HistURL.ini";
    // A history that was never written is an ordinary empty list.
    EXPECT_TRUE(ReadUrlHistory(file).empty());
    const std::vector<std::string> lines = {"http://a/", "https://b/c?d=1"};
    ASSERT_TRUE(WriteUrlHistory(file, lines));
    EXPECT_EQ(ReadUrlHistory(file), lines);
    // Lines of another system's file, and blank lines.
    std::ofstream(file, std::ios::binary) << "http://x/\r\n\r\nhttp://y/";
    // The carriage returns are dropped, the blank line is skipped, and the last address counts
    // although no line break follows it.
    EXPECT_EQ(ReadUrlHistory(file), (std::vector<std::string>{"http://x/", "http://y/"}));
}

// A history that cannot be read whole is no list of addresses: it reads as an empty list and says
// what is wrong, so that the editor keeps it aside instead of taking part of it.
TEST(CamEdits, ADamagedLinkHistoryReadsAsNothingAndSaysWhy) {
    const TTestFolder dir;
    const std::string file = dir / "HistURL.ini";
    const struct {
        const char* what;
        std::string text;
        TFileDamage damage;
    } cases[] = {
        {"whole", "http://a/\r\nhttp://b/\r\n", TFileDamage::None},
        {"a NUL byte", std::string("http://a/\n") + '\0' + "http://b/\n", TFileDamage::ControlBytes},
        {"control bytes", "http://a/\n\x01\x02\n", TFileDamage::ControlBytes},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(file);
        std::ofstream(file, std::ios::binary) << c.text;
        // Preset to a value that no case expects, so that None has to be written by the reader and
        // cannot be left over.
        TFileDamage damage = TFileDamage::BadContent;
        const std::vector<std::string> lines = ReadUrlHistory(file, &damage);
        EXPECT_EQ(damage, c.damage) << c.what;
        // One bad byte discards the whole list: in both damaged files the first line is a good
        // address, yet nothing is returned.
        EXPECT_EQ(lines.size(), c.damage == TFileDamage::None ? 2u : 0u) << c.what;
    }
    std::filesystem::remove_all(file);
    TFileDamage damage = TFileDamage::BadContent;
    EXPECT_TRUE(ReadUrlHistory(file, &damage).empty());
    EXPECT_EQ(damage, TFileDamage::None) << "no file is no damage";
    // A folder now takes the file's place. It reads as empty too, but is reported as damage,
    // unlike a file that is absent.
    std::filesystem::create_directories(file);
    EXPECT_TRUE(ReadUrlHistory(file, &damage).empty());
    EXPECT_EQ(damage, TFileDamage::NotAFile);
}

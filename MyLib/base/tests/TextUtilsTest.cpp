/*
 * Tests the small text helpers: splitting and joining, file name parts, number texts, flag bits,
 * recent lists and replacing. Most checks are plain input and output pairs on fixed texts, and no
 * files are touched. The variables l, before, after and their like are reused from call to call,
 * so the checks also show that old content is replaced.
 */
#include "base/core/TextUtils.h"
#include <gtest/gtest.h>

using Strings = std::vector<std::string>;

TEST(TextUtils, Splitting) {
    // A delimiter at the end opens one more, empty part.
    EXPECT_EQ(SplitToList("a;b;", ";"), (Strings{"a", "b", ""}));
    EXPECT_EQ(SplitToList("", ";"), (Strings{""}));
    EXPECT_EQ(SplitToList("a,b;c", ",;"), (Strings{"a", "b", "c"}));
    EXPECT_EQ(SplitToList("a::b", "::"), (Strings{"a", "", "b"}));  // single characters cut
    Strings l{"old"};
    // Unlike SplitToList, which returns one empty part for an empty text, this leaves the list
    // empty.
    SplitToStrings("", l, ";");
    EXPECT_TRUE(l.empty());
    // An empty delimiter stands for the character 0x17. The literal is in two pieces because
    // "\x17b" would be read as one longer hex escape.
    SplitToStrings(
        "a\x17"
        "b",
        l, "");
    EXPECT_EQ(l, (Strings{"a", "b"}));
    SplitPrependToList(l, "x|y", "|");
    EXPECT_EQ(l, (Strings{"x", "y", "a", "b"}));
    // At least one part is kept, so 0 acts like 1, and a number beyond the count keeps them all.
    struct {
        int n;
        Strings want;
    } keep[] = {{2, {"c", "d"}}, {0, {"d"}}, {1, {"d"}}, {9, {"a", "b", "c", "d"}}};
    for (auto& k : keep) {
        SplitKeepLast(l, "a|b|c|d", "|", k.n);
        EXPECT_EQ(l, k.want) << k.n;
    }
    std::string before, after;
    EXPECT_TRUE(SplitAtLastDelimiter("a=b=c", "=", before, after));
    EXPECT_EQ(before, "a=b");
    EXPECT_EQ(after, "c");
    EXPECT_FALSE(SplitAtLastDelimiter("abc", "=", before, after));
    EXPECT_EQ(before, "abc");
    EXPECT_EQ(after, "");
}

TEST(TextUtils, TwoSetsAndSubstrings) {
    // The cut is made at the last "[" and the last "]": "x[a[b]c]d" gives the name "b]c" and the
    // head "x[a", and the "d" is lost. Without a closing bracket the name stays empty.
    struct {
        const char* text;
        const char* name;
        const char* head;
    } cases[] = {
        {"[Flash]", "Flash", ""}, {"x[a[b]c]d", "b]c", "x[a"}, {"[]", "", ""}, {"[abc", "", ""}, {"abc", "", "abc"}};
    for (auto& c : cases) {
        std::string name, head;
        SplitAtTwoDelimiterSets(c.text, "[", "]", name, head);
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(head, c.head) << c.text;
    }
    std::string before, rest;
    // The position counts from 0, and the rest still begins with the substring that was found.
    EXPECT_EQ(SplitAtSubstring("abcabc", "ca", before, rest), 2);
    EXPECT_EQ(before, "ab");
    EXPECT_EQ(rest, "cabc");
    EXPECT_EQ(SplitAtSubstring("abc", "x", before, rest), -1);
    EXPECT_EQ(before, "abc");
    EXPECT_EQ(rest, "");
    EXPECT_EQ(SplitAtSubstring("abc", "ab", before, rest), 0);
    EXPECT_EQ(before, "");
}

TEST(TextUtils, JoiningAndCharacters) {
    // An empty delimiter joins with 0x17, the counterpart of SplitToStrings.
    EXPECT_EQ(JoinStrings({"a", "b"}, ""),
              "a\x17"
              "b");
    EXPECT_EQ(JoinList({"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(JoinList({}, ","), "");
    EXPECT_EQ(ReplaceCharsWith("a|b|c", "|", "\r"), "a\rb\rc");
    EXPECT_EQ(ReplaceCharsWith("a|b", "|", "|"), "a|b");
    EXPECT_EQ(TranslateChars("abc", "ab", "xy"), "xyc");
    // The two character sets differ in length, so the text is returned unchanged.
    EXPECT_EQ(TranslateChars("abc", "ab", "x"), "abc");
    EXPECT_EQ(TrimCharBothEnds("__a_b__", '_'), "a_b");
    // A text of nothing but spaces keeps one of them, whereas an empty text stays empty.
    EXPECT_EQ(TrimAtNulAndSpaces("   "), " ");
    // The length is given because the literal would otherwise end at its NUL.
    EXPECT_EQ(TrimAtNulAndSpaces(std::string("ab  \0cd", 7)), "ab");
    EXPECT_EQ(TrimAtNulAndSpaces(""), "");
    EXPECT_EQ(SafeFileName(" a.b/c "), "a_b_c");
    EXPECT_EQ(SafeFileName("\\/:;*?\"<>|."), "___________");
    // The prefix comes first here, but last in BufferStartsWith.
    EXPECT_TRUE(StartsWithTextIgnoreCase("alpha", "ALPHAJPG"));
    EXPECT_FALSE(StartsWithText("abc", "ab"));
    EXPECT_TRUE(BufferStartsWith("ALPHAJPG....", 12, "ALPHAJPG"));
    EXPECT_FALSE(BufferStartsWith("ALPHA", 5, "ALPHAJPG"));
    char buf[4];
    // Four bytes hold three characters and the closing NUL, so the text is cut.
    CopyToCharBuffer("abcdef", buf);
    EXPECT_STREQ(buf, "abc");
}

TEST(TextUtils, FileNameParts) {
    EXPECT_EQ(CutAtLastDot("a.b.c"), "a.b");
    EXPECT_EQ(CutAtLastDot("abc"), "abc");
    EXPECT_EQ(FileBaseName("/x.y/photo.jpg"), "photo");
    EXPECT_EQ(FileBaseName("/x.y/photo"), "photo");
    EXPECT_EQ(FolderWithDelimiter("/a/b.jpg"), "/a/");
    EXPECT_EQ(FolderWithDelimiter("b.jpg"), "");
    std::string f, n, e;
    SplitPathParts("/a/b.tar.gz", f, n, e);
    EXPECT_EQ(f, "/a/");
    EXPECT_EQ(n, "b.tar");
    EXPECT_EQ(e, "gz");
    EXPECT_EQ(UrlLastSegment("file:///tmp/out/movie.swf"), "movie.swf");
}

TEST(TextUtils, NumberTexts) {
    int32_t w = -1, h = -1;
    EXPECT_TRUE(ParseSizeText("640X480", 1, 2000, w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    w = h = -1;
    // Among these, "0x10" fails as a width of 0, below the minimum of 1, and "640x4800" as a
    // height above 2000.
    for (const char* bad : {"640x", "1x2x3", "x480", "0x10", "640x4800", "6 40x480"})
        EXPECT_FALSE(ParseSizeText(bad, 1, 2000, w, h)) << bad;
    EXPECT_EQ(w, -1);  // untouched on failure
    // Values from 1 up become a decimal with one digit, and a zero denominator gives "N/A".
    // Thousandths are cut, not rounded: 2/3 is 666/1000, not 667/1000.
    struct {
        int64_t num, den;
        const char* want;
    } rationals[] = {
        {1, 250, "1/250"},  {10, 4, "2.5"},     {0, 5, "0"},        {5, 0, "N/A"},        {3, 10, "3/10"},
        {2, 3, "666/1000"}, {7, 120, "7/120"},  {4, 6, "666/1000"}, {10, 10, "1.0"},      {6, 4, "1.5"},
        {10, 30, "1/3"},    {3, 1200, "1/400"}, {7, 60, "7/60"},    {14, 21, "666/1000"}, {33333, 1000000, "33/1000"}};
    for (auto& r : rationals) EXPECT_EQ(RationalText(r.num, r.den), r.want) << r.num << "/" << r.den;
    EXPECT_EQ(RatioText(1, 3), "0.3");
    EXPECT_EQ(RatioText(1, 0), "N/A");
    EXPECT_EQ(RatioText(1, 4), "0.3");  // 0.25: the tie goes away from zero
    uint8_t bytes[5];
    // The lowest bit comes first, and 4 is the index of the last bit, so five bytes are written.
    BitsToBytes(0b10110, bytes, 4);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 5), (std::vector<uint8_t>{0, 1, 1, 0, 1}));
    uint8_t flags = 0;
    SetFlagBits(flags, 0x05);
    EXPECT_TRUE(HasFlagBits(flags, 0x04));
    // All the bits asked for have to be set; 0x02 is missing from 0x05.
    EXPECT_FALSE(HasFlagBits(flags, 0x06));
    ClearFlagBits(flags, 0x01);
    EXPECT_EQ(flags, 0x04);
    EXPECT_EQ(ValueInRangeOr(5, 1, 4, -1), -1);
    EXPECT_EQ(ValueInRangeOr(4, 1, 4, -1), 4);
}

TEST(TextUtils, RecentListAndReplacing) {
    Strings l{"/a", "/b", "/c"};
    // The trailing "/" is ignored, so the existing "/c" moves to the front instead of being added
    // again. A limit of 0 cuts nothing.
    AddToRecentList(l, "/c/", 0);
    EXPECT_EQ(l, (Strings{"/c", "/a", "/b"}));
    AddToRecentList(l, "/d", 2);
    EXPECT_EQ(l, (Strings{"/d", "/c"}));
    AddToRecentList(l, "/", 5);
    EXPECT_EQ(l.front(), "/");
    // An empty path is not added, so the three entries stay.
    AddToRecentList(l, "", 5);
    EXPECT_EQ(l.size(), 3u);
    // Keys match in any letter case and apply in order, so the second one also works on what the
    // first inserted: "My <b>" becomes "My B".
    auto out = ReplaceKeysInLines({"Title=%TITLE%", "x %title% %Title%", ""}, {{"%title%", "My <b>"}, {"<b>", "B"}});
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, (Strings{"Title=My B", "x My B My B", ""}));
    EXPECT_FALSE(ReplaceKeysInLines({}, {{"a", "b"}}));
    EXPECT_EQ(ReplaceAllIgnoreCase("aaa", "aa", "b"), "ba");  // never overlapping
    auto mem = SaveObjectToMemory({"a", "b"});
    EXPECT_EQ(std::string(mem.begin(), mem.end()), "a\r\nb\r\n");
    // All three kinds of line end are understood, and the one at the end of the text does not open
    // another line.
    EXPECT_EQ(TextToLines("a\r\nb\nc\rd\r\n"), (Strings{"a", "b", "c", "d"}));
    EXPECT_EQ(TextToLines("a\n\nb"), (Strings{"a", "", "b"}));
}

#include "controls/core/TextFitting.h"

#include <gtest/gtest.h>

namespace {

// ASCII 100 units, other characters 200, at a height of 4096.
class TFakeMetrics : public ITextMetrics {
public:
    int Advance(char32_t c) const override { return c < 256 ? 100 : 200; }
};

// E = width * 4096 / height: with height 4096 twips the width is E itself.
TFittedLine Fit(const std::string& text, double e) {
    return FitTextLine(Utf8ToUtf32(text), TFakeMetrics(), 1440, 0, e, 4096);
}

}  // namespace

TEST(FitTextLine, BreaksAtSpacesWideCharactersOrTheLastFittingCharacter) {
    struct Case {
        const char* text;
        const char* line;
        const char* rest;
    } cases[] = {
        {"abc def", "abc", "def"}, {"日本語", "日本", "語"},  {"abcdefgh", "abcde", "fgh"},
        {"abcde", "abcde", ""},    {"ab   cd", "ab", "  cd"},  // spaces never overflow; only the first one is a break
    };
    for (const auto& c : cases) {
        const TFittedLine line = Fit(c.text, 550);
        EXPECT_EQ(Utf32ToUtf8(line.Line), c.line) << c.text;
        EXPECT_EQ(Utf32ToUtf8(line.Rest), c.rest) << c.text;
    }
}

TEST(FitTextLine, OneCharacterIsTakenWhenNoneFits) {
    const TFittedLine line = Fit("日本", 50);
    EXPECT_EQ(Utf32ToUtf8(line.Line), "日");
    EXPECT_EQ(Utf32ToUtf8(line.Rest), "本");
}

TEST(FitTextLine, AdvancesDoNotAccumulateRounding) {
    // Each character is 100 / 4096 * 4096 twips = 100 twips = 100 * 96 / 1440 = 6.67 pixels.
    const TFittedLine line = FitTextLine(U"aaa", TFakeMetrics(), 96, 0, 1000, 4096);
    ASSERT_EQ(line.Advances.size(), 3u);
    EXPECT_EQ(line.Advances[0] + line.Advances[1] + line.Advances[2], 20);
    EXPECT_EQ(line.Advances[0], 7);
    EXPECT_EQ(line.Advances[1], 6);  // 13 - 7
}

TEST(FitTextLines, UsesTheWholeWidthOfTheLabel) {
    // 16-pixel lines; a character advances 2048 units at 4096, i.e. 8 pixels: an 80-pixel label
    // holds 10 characters a line when width and height are measured alike.
    class TEight : public ITextMetrics {
    public:
        int Advance(char32_t) const override { return 2048; }
    };
    const auto lines = FitTextLines(U"aaaaaaaaaaaaaaa", TEight(), 96, 80, 40, 16, 0, 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 10u);
    EXPECT_EQ(lines[1].size(), 5u);
}

TEST(FitTextLines, NoLineWhenTheHeightHoldsNone) {
    const auto lines = FitTextLines(U"abc", TFakeMetrics(), 96, 80, 17, 16, 1, 1);  // 16 is not above 16
    EXPECT_TRUE(lines.empty());
}

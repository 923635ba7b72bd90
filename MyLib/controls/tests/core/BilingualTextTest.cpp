/*
 * Pins how a caption, hint or text pair is chosen by language number, how missing texts fall back,
 * and how the language lock behaves.
 */
#include "controls/core/BilingualText.h"

#include <gtest/gtest.h>

// Language 0 and the lock value 255 prefer the design caption, but 0 with an empty caption still
// falls back to English.
TEST(BilingualText, ShownCaptionOfStyleB) {
    struct Case {
        uint8_t language;
        const char* caption;
        const char* us;
        const char* shown;
    } cases[] = {
        {0, "開く", "Open", "開く"},   {1, "開く", "Open", "Open"}, {2, "開く", "Open", "Open"},
        {255, "開く", "Open", "開く"}, {1, "開く", "", "開く"},  // no English text: the design caption
        {0, "", "Open", "Open"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownCaption(c.language, c.caption, c.us), c.shown) << int(c.language);
}

TEST(BilingualText, HintAndPairChoice) {
    EXPECT_EQ(ChooseHintText(1, "Tip", "ヒント"), "Tip");
    EXPECT_EQ(ChooseHintText(0, "Tip", "ヒント"), "ヒント");
    EXPECT_EQ(ChooseHintText(0, "Tip", ""), "Tip");
    EXPECT_EQ(ChooseHintText(1, "", ""), "");
    EXPECT_EQ(PairText(1, "日本", "English"), "English");
    EXPECT_EQ(PairText(0, "日本", "English"), "日本");
    EXPECT_FALSE(PairText(1, "日本", ""));
}

TEST(BilingualText, AtSignsBecomeCarriageReturns) {
    EXPECT_EQ(WithLineBreaks("A@B@"), "A\rB\r");
    EXPECT_EQ(WithLineBreaks("none"), "none");
}

TEST(BilingualText, TheLockIsKeptAndAssigningItChangesNothing) {
    // A false result leaves storing to the caller, as TShadowLabel::SetLanguage does; 255 is
    // stored by LanguageFixed itself, hence the check on stored.
    uint8_t stored = 0;
    EXPECT_FALSE(LanguageFixed(stored, 1));
    EXPECT_TRUE(LanguageFixed(stored, 255));
    EXPECT_EQ(stored, 255);
    EXPECT_TRUE(LanguageFixed(stored, 0));
    EXPECT_EQ(stored, 255);
}

/*
 * Checks that the cipher is a reversible one-to-one substitution over the 95 printable ASCII
 * characters, and that other input is refused.
 */
#include "controls/core/AngoCipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

TEST(AngoCipher, AlphabetsArePermutationsOfPrintableAscii) {
    const std::string plain(TAngoCipher::PlainAlphabet()), scrambled(TAngoCipher::ScrambledAlphabet());
    ASSERT_EQ(plain.size(), 95u);
    ASSERT_EQ(scrambled.size(), plain.size());
    // Equal contents together with distinct characters make the mapping invertible, which the
    // round trip below relies on.
    EXPECT_TRUE(std::is_permutation(plain.begin(), plain.end(), scrambled.begin()));
    EXPECT_EQ(std::set<char>(plain.begin(), plain.end()).size(), plain.size());
}

TEST(AngoCipher, RoundTripAndStoppingCharacter) {
    TAngoCipher c;
    const std::string text = "Pass word~123\"\\";
    const std::string scrambled = c.ToScrambled(text);
    EXPECT_NE(scrambled, text);
    EXPECT_EQ(scrambled.size(), text.size());
    EXPECT_EQ(c.ToPlain(scrambled), text);
    EXPECT_TRUE(c.StopChar().empty());
    EXPECT_EQ(c.ToScrambled(""), "");
    // One foreign character empties the whole result, not just its own place, and StopChar then
    // names it.
    EXPECT_EQ(c.ToScrambled("ab\tc"), "");
    EXPECT_EQ(c.StopChar(), "\t");
    EXPECT_EQ(c.ToPlain("\xC3\xA9"), "");
    EXPECT_FALSE(TAngoCipher::IsPlainText("caf\xC3\xA9"));
    EXPECT_TRUE(TAngoCipher::IsPlainText("cafe 1"));
}

/*
 * Checks the readers that turn text into integers, and the hex helpers, against known results. The
 * strict readers are run over one table, so that each form of failure (false, a thrown
 * EConvertError, the caller's default) is tied to the same inputs. The lenient reader is held to
 * what it salvages from text the strict ones refuse.
 */
#include "base/core/IntParse.h"
#include <gtest/gtest.h>

TEST(IntParse, StrictReaders) {
    struct {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"0", true, 0},
        {"123", true, 123},
        {"  -45", true, -45},
        {"+7", true, 7},
        {"$FF", true, 255},
        {"$ff", true, 255},
        {"0x10", true, 16},
        {"x1F", true, 31},
        {"-$10", true, -16},
        {"$FFFFFFFF", true, -1},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"$100000000", false, 0},
        {"", false, 0},
        {"  ", false, 0},
        {"-", false, 0},
        {"$", false, 0},
        {"12 ", false, 0},
        {"1.5", false, 0},
        {"-5x", false, 0},
    };
    // Hex may fill all 32 bits and wraps, so "$FFFFFFFF" gives -1, while decimal 2147483648 is one
    // above the largest int32_t and is refused. Leading blanks pass, trailing ones do not.
    for (auto& c : cases) {
        int32_t v = 99;
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
            EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
        } else {
            EXPECT_THROW(StrToInt(c.text), EConvertError) << c.text;
            EXPECT_EQ(StrToIntDef(c.text, -99), -99) << c.text;
        }
    }
}

TEST(IntParse, Strict64) {
    EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
    // Sixteen hex digits fill all 64 bits, which reads as -1.
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    // Too large for 32 bits but not for 64, so the default 0 is not used.
    EXPECT_EQ(StrToInt64Def("2147483648", 0), 2147483648LL);
    EXPECT_EQ(StrToInt64Def("9223372036854775808", 5), 5);
}

TEST(IntParse, LenientReaderKeepsDigitsWithoutSign) {
    struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"-5x", 5}, {"-5", -5}, {"12 ", 12}, {"abc", 0}, {"", 0}, {" $1G", 1}, {"0x1Fz", 31}, {"77.5", 77},
    };
    // Text that is not a number as a whole gives its leading digits without the sign.
    for (auto& c : cases) EXPECT_EQ(StrToIntPrefix(c.text), c.value) << c.text;
}

TEST(IntParse, HexHelpers) {
    // Reading stops at "Z": 0x1A is 26 and the 9 is dropped.
    EXPECT_EQ(HexToInt("1aZ9"), 26);
    EXPECT_EQ(HexToInt(""), 0);
    EXPECT_EQ(HexToInt64("ff"), 255);
    EXPECT_EQ(HexToInt64("1z"), 16);  // other characters count as 0
    EXPECT_EQ(IntToHexDigits(0x3B9FBF7D, 8), "3B9FBF7D");
    EXPECT_EQ(IntToHexDigits(10, 4), "000A");
    // Higher digits are cut when the width is too small.
    EXPECT_EQ(IntToHexDigits(0x1234, 2), "34");
    EXPECT_TRUE(IsAllDigits("0123"));
    EXPECT_FALSE(IsAllDigits("12a"));
    EXPECT_FALSE(IsAllDigits("-1"));
}

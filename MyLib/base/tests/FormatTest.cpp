/*
 * Checks DFormat, a text formatter whose rules differ in places from printf's. One table compares
 * results for each kind of conversion; the other tests cover rejected arguments, extreme numbers
 * and surplus arguments. A wrong argument type is an exception here, not a silent conversion.
 */
#include "base/core/Format.h"
#include <gtest/gtest.h>
#include <limits>

TEST(DFormat, Conversions) {
    // Ties round away from zero, judged on the exact stored value: 2.25 is exact and gives 2.3,
    // while 0.15 is stored slightly low and gives 0.1. Hex width follows the argument's type, so
    // -1 gives 8 digits as int and 16 as int64_t. For %e the precision counts significant digits:
    // 3 gives -1.23E+004. An index such as %0:s also moves the position, so the plain %s after it
    // takes argument 1.
    struct {
        std::string got, want;
    } cases[] = {
        {DFormat("%d", 42), "42"},
        {DFormat("%d", -7), "-7"},
        {DFormat("%4d|%-4d|", 5, 5), "   5|5   |"},
        {DFormat("%.3d", -5), "-005"},
        {DFormat("%04d", 5), "   5"},  // no zero flag: 04 is a width
        {DFormat("%u", -1), "4294967295"},
        {DFormat("%x", 255), "FF"},
        {DFormat("%x", -1), "FFFFFFFF"},
        {DFormat("%x", int64_t(-1)), "FFFFFFFFFFFFFFFF"},
        {DFormat("%.4x", 26), "001A"},
        {DFormat("%f", 1.0), "1.00"},
        {DFormat("%f", -1234.5678), "-1234.57"},
        {DFormat("%.0f", 0.5), "1"},
        {DFormat("%.1f", 2.25), "2.3"},
        {DFormat("%.1f", -2.25), "-2.3"},
        {DFormat("%.1f", 0.15), "0.1"},    // 0.15 is stored below the tie
        {DFormat("%.2f", 2.675), "2.67"},  // likewise
        {DFormat("%.2f", 0.125), "0.13"},
        {DFormat("%.1f", -0.04), "0.0"},
        {DFormat("%.0f", 2.5), "3"},
        {DFormat("%.0f", -0.5), "-1"},
        {DFormat("%.3f", 1.0625), "1.063"},
        {DFormat("%.3f", 1.0624999999999998), "1.062"},
        {DFormat("%.2f", 1e22), "10000000000000000000000.00"},
        {DFormat("%e", 1.5), "1.50000000000000E+000"},
        {DFormat("%.3e", -12345.0), "-1.23E+004"},
        {DFormat("%g", 0.5), "0.5"},
        {DFormat("%g", 100.0), "100"},
        {DFormat("%g", 1e20), "1E20"},
        {DFormat("%g", 1.5e-7), "1.5E-7"},
        {DFormat("%n", 1234567.891), "1,234,567.89"},
        {DFormat("%s and %s", "a", std::string("b")), "a and b"},
        {DFormat("%.2s", "abc"), "ab"},
        {DFormat("%.2s", "\xC3\xA9x"), "\xC3\xA9"},
        {DFormat("%.1s", "\xC3\xA9x"), ""},  // never half a UTF-8 sequence
        {DFormat("%5s|%-5s|", "ab", "cd"), "   ab|cd   |"},
        {DFormat("%s", 'c'), "c"},
        {DFormat("100%%"), "100%"},
        {DFormat("%1:s %0:s %s", "a", "b"), "b a b"},
        {DFormat("%*d", 4, 7), "   7"},
        {DFormat("%.*f", 3, 1.0), "1.000"},
        {DFormat("%4d x %4d(mm)", 210, 297), " 210 x  297(mm)"},
    };
    for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(DFormat, WrongArgumentThrows) {
    EXPECT_THROW(DFormat("%d", 1.5), EFormatError);
    // Even an int for %f is refused; numbers are not converted between kinds.
    EXPECT_THROW(DFormat("%f", 1), EFormatError);
    EXPECT_THROW(DFormat("%s", 1), EFormatError);
    EXPECT_THROW(DFormat("%d", "1"), EFormatError);
    EXPECT_THROW(DFormat("%d %d", 1), EFormatError);  // too few
    EXPECT_THROW(DFormat("%q", 1), EFormatError);
    EXPECT_THROW(DFormat("abc %"), EFormatError);
    // "%%" is consumed as a literal percent sign, so the "s" after it is plain text and only %.1f
    // lacks its argument.
    EXPECT_THROW(DFormat("%.1f%%s"), EFormatError);  // the float has no argument
    // the error belongs to the project's family
    EXPECT_THROW(DFormat("%d", "x"), ETovarelError);
}

TEST(DFormat, LargeAndOddValues) {
    // 1e300 has 301 digits before the point; the point and two decimals make 304, so no fixed-size
    // buffer may cut the text.
    EXPECT_EQ(DFormat("%.2f", 1e300).size(), 304u);
    EXPECT_EQ(DFormat("%f", std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(DFormat("%e", std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(DFormat("%.1f", 5e-324), "0.0");
    EXPECT_EQ(DFormat("%d", uint64_t(18446744073709551615ull)), "18446744073709551615");
    // A byte counts as a number, not as a character.
    EXPECT_EQ(DFormat("%x", uint8_t(255)), "FF");
}

TEST(DFormat, ExtraArgumentsAreIgnored) {
    // Too few arguments throw, but too many do not.
    EXPECT_EQ(DFormat("%d", 1, 2), "1");
    EXPECT_EQ(DFormat("plain", "x"), "plain");
}

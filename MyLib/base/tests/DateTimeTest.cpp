/*
 * Checks dates kept as a double: whole days counted from 1899-12-30, with the time of day as the
 * fraction. Values go through encoding and decoding in both directions, for chosen days and for a
 * run of 400 years. The other tests cover rounding, days before zero, invalid parts, weekdays and
 * Unix seconds.
 */
#include "base/core/DateTime.h"
#include <gtest/gtest.h>

TEST(DateTime, EncodeDayCounts) {
    struct {
        int y, m, d;
        double days;
    } cases[] = {
        {1899, 12, 30, 0},   {1899, 12, 31, 1},    {1900, 1, 1, 2},    {1900, 3, 1, 61},
        {1970, 1, 1, 25569}, {2000, 2, 29, 36585}, {1899, 12, 29, -1}, {1, 1, 1, -693593},
    };
    for (auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
        TDateTimeParts p = DecodeDateTime(c.days);
        EXPECT_EQ(p.Year, c.y);
        EXPECT_EQ(p.Month, c.m);
        EXPECT_EQ(p.Day, c.d);
    }
}

TEST(DateTime, RoundTripEveryDayOfFourCenturies) {
    TDateTime first = EncodeDate(1800, 1, 1);
    int y, m, d;
    // 146097 days are 400 * 365 + 97 leap days, one full Gregorian cycle, so the century rules are
    // all met.
    for (int i = 0; i < 146097; ++i) {
        DecodeDate(first + i, y, m, d);
        ASSERT_EQ(EncodeDate(y, m, d), first + i) << i;
    }
}

TEST(DateTime, TimeAndMillisecondRounding) {
    TDateTime dt = EncodeDateTime(2009, 12, 31, 23, 59, 59, 999);
    TDateTimeParts p = DecodeDateTime(dt);
    EXPECT_EQ(p.Hour, 23);
    EXPECT_EQ(p.Minute, 59);
    EXPECT_EQ(p.Second, 59);
    EXPECT_EQ(p.MSec, 999);
    // a value a hair below the half hour decodes to it, not to xx:29:59.999
    p = DecodeDateTime(EncodeDate(2010, 1, 1) + (30.0 / 1440.0) - 1e-11);
    // 1e-11 of a day is under a microsecond, so rounding to milliseconds has to carry into the
    // minute.
    EXPECT_EQ(p.Minute, 30);
    EXPECT_EQ(p.Second, 0);
    EXPECT_EQ(p.MSec, 0);
    // before the day zero the fraction still runs forward
    p = DecodeDateTime(-1.25);
    // Day -1 is 1899-12-29, and the .25 is added to it as 6:00, not taken away.
    EXPECT_EQ(p.Day, 29);
    EXPECT_EQ(p.Hour, 6);
    EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
}

TEST(DateTime, InvalidPartsRaise) {
    EXPECT_THROW(EncodeDate(2001, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2000, 13, 1), EConvertError);
    EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
    TDateTime dt;
    EXPECT_TRUE(TryEncodeDate(2000, 2, 29, dt));
    // The Try form follows the same calendar but returns false instead of throwing.
    EXPECT_FALSE(TryEncodeDate(1900, 2, 29, dt));
}

TEST(DateTime, LeapYearsAndWeekdays) {
    EXPECT_TRUE(LeapYear(2000));
    EXPECT_FALSE(LeapYear(1900));
    EXPECT_TRUE(LeapYear(2024));
    EXPECT_FALSE(LeapYear(2023));
    // Days are numbered from Sunday as 1.
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);  // a Saturday
    EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 15)), 3);  // a Tuesday
}

TEST(DateTime, UnixSeconds) {
    EXPECT_EQ(UnixToDateTime(0), 25569);
    EXPECT_EQ(DateTimeToUnix(EncodeDateTime(2001, 9, 9, 1, 46, 40, 0)), 1000000000);
    TDateTime now = Now();
    EXPECT_GT(now, EncodeDate(2020, 1, 1));
    TDateTime today = Date();
    EXPECT_EQ(today, static_cast<double>(static_cast<int64_t>(today)));
    EXPECT_LE(today, Now());
    // now was read before today, so a midnight in between makes the difference negative and the
    // check still holds.
    EXPECT_LT(now - today, 1.0 + 1e-3);
}

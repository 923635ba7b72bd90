/*
 * Checks conversions between date records, packed DOS dates, TDateTime values and Exif text, then
 * version texts and compiled-in resources. Expected records are built with Rec and compared field
 * by field or whole. The tests share no objects, but two of them change process-wide environment
 * variables and put the old values back before they end.
 */
#include "base/core/Dates.h"
#include "base/core/Resources.h"
#include "base/core/Version.h"
#include <gtest/gtest.h>
#include <cstdlib>

// Narrows plain ints to the record's small fields without a range check, so tests can also build
// impossible dates such as month 13. The milliseconds are given in units of 4.
static TDateRec Rec(int y, int mo, int d, int h, int mi, int s, int ms4 = 0) {
    TDateRec r;
    r.Year = static_cast<uint16_t>(y);
    r.Month = static_cast<uint8_t>(mo);
    r.Day = static_cast<uint8_t>(d);
    r.Hour = static_cast<uint8_t>(h);
    r.Minute = static_cast<uint8_t>(mi);
    r.Second = static_cast<uint8_t>(s);
    r.MSecDiv4 = static_cast<uint8_t>(ms4);
    return r;
}

TEST(Dates, DosDates) {
    EXPECT_EQ(DateRecToDosDate(Rec(2009, 12, 31, 23, 59, 59)), 0x3B9FBF7Du);
    TDateRec r;
    DosDateToDateRec(0x3B9FBF7D, r);
    EXPECT_EQ(r, Rec(2009, 12, 31, 23, 59, 58));  // two-second resolution
    EXPECT_EQ(DosDateToDateTime(0x3B9FBF7D), EncodeDateTime(2009, 12, 31, 23, 59, 58, 0));
    // Each value breaks one field: month and day 0, seconds field 30 (60 seconds), month 12 | 13 =
    // 13, and hour 24.
    struct {
        uint32_t dos;
    } invalid[] = {{0}, {(0x3B9FBF7D & ~0x1Fu) | 30}, {0x3B9FBF7D | (13u << 21)}, {0x3B9F0000 | (24u << 11)}};
    for (auto& c : invalid) {
        DosDateToDateRec(c.dos, r);
        EXPECT_EQ(r, InvalidDateRec()) << std::hex << c.dos;
        EXPECT_THROW(DosDateToDateTime(c.dos), EConvertError) << std::hex << c.dos;
    }
    EXPECT_EQ(DateRecToDosDate(InvalidDateRec()), 0u);  // 2300 lies outside 1980..2107
    EXPECT_EQ(DateRecToDosDate(Rec(1979, 12, 31, 0, 0, 0)), 0u);
    // The time part is cut, not rounded: 1.999 seconds gives seconds field 0, leaving month 1 <<
    // 21 plus day 1 << 16.
    EXPECT_EQ(DateTimeToDosDate(EncodeDateTime(1980, 1, 1, 0, 0, 1, 999)), 0x00210000u);
}

TEST(Dates, RecordConversions) {
    // 255 * 4 would be 1020 ms, so the conversion has to stop at 999 to stay inside the same
    // second.
    TDateTime dt = DateRecToDateTime(Rec(2009, 12, 31, 23, 59, 59, 255));
    TDateTimeParts p = DecodeDateTime(dt);
    EXPECT_EQ(p.MSec, 999);
    EXPECT_EQ(DateRecToDateTime(Rec(2009, 13, 1, 0, 0, 0)), EncodeDate(2300, 1, 1));
    EXPECT_EQ(DateRecToDateTime(Rec(2009, 2, 29, 0, 0, 0)), EncodeDate(2300, 1, 1));
    TDateRec r;
    // 503 ms is stored as 503 div 4 = 125, losing the remainder of 3.
    DateTimeToDateRec(EncodeDateTime(2012, 2, 29, 13, 14, 15, 503), r);
    EXPECT_EQ(r, Rec(2012, 2, 29, 13, 14, 15, 125));
    EXPECT_EQ(EncodeDate(2000, 1, 1), 36526.0);
}

TEST(Dates, ExifTexts) {
    TDateRec a, b;
    ParseExifDateText("2009:12:31 23:59:59", a);
    ParseExifDateText("2009-12-31 23:59:59", b);
    EXPECT_EQ(a, Rec(2009, 12, 31, 23, 59, 59));
    EXPECT_EQ(a, b);
    ParseExifDateText("2009:1x:ab 23:59:59", a);
    EXPECT_EQ(a.Month, 1);  // the value read before the non-digit
    EXPECT_EQ(a.Day, 0);
    // The record still holds 59 seconds from the earlier parse, so the zero below shows that
    // fields missing from the text are reset.
    ParseExifDateText("2009:12", a);  // short text: nothing beyond its end
    EXPECT_EQ(a.Year, 2009);
    EXPECT_EQ(a.Month, 12);
    EXPECT_EQ(a.Second, 0);
    EXPECT_EQ(ParseDigits("12345", 1, 3), 234);
    EXPECT_EQ(ParseDigits("12", 5, 3), 0);
}

TEST(Dates, StampsShiftsAndZone) {
    EXPECT_EQ(DateTimeStampText(EncodeDateTime(2009, 12, 31, 23, 59, 59, 0)), "091231_235959");
    EXPECT_EQ(DateTimeStampText(EncodeDateTime(2001, 2, 3, 4, 5, 6, 0)), "010203_040506");
    // 00:30 less 60 minutes crosses the day, month and year at once, giving 23:30 on 31 December
    // 2009.
    TDateTimeParts p = DecodeDateTime(EncodeShiftedDateTime(2010, 1, 1, 0, 30, 0, 0, -60));
    EXPECT_EQ(p.Year, 2009);
    EXPECT_EQ(p.Month, 12);
    EXPECT_EQ(p.Day, 31);
    EXPECT_EQ(p.Hour, 23);
    EXPECT_EQ(p.Minute, 30);
    EXPECT_EQ(p.Second, 0);
    EXPECT_EQ(p.MSec, 0);
    EXPECT_THROW(EncodeShiftedDateTime(2010, 2, 30, 0, 0, 0, 0, 5), EConvertError);

    const char* old = std::getenv("TZ");
    // Copied because a later setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    // POSIX TZ offsets count westwards, so "JST-9" lies nine hours east of UTC and gives +540.
    setenv("TZ", "JST-9", 1);
    EXPECT_EQ(TimeZoneOffsetMinutes(), 540);
    setenv("TZ", "EST5EDT", 1);
    EXPECT_EQ(TimeZoneOffsetMinutes(), -300);  // standard time, no daylight
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    // Makes the C library read the restored TZ again; otherwise later local-time calls could keep
    // the test's zone.
    tzset();
}

TEST(Dates, UserLanguage) {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[3];
    bool had[3];
    // All three variables are cleared first, since a value inherited from the caller's environment
    // could mask the LANG set below.
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        saved[i] = v ? v : "";
        unsetenv(names[i]);
    }
    setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(UserPrimaryLanguage(), 17);
    // LANG still says Japanese here, so the changed result shows that LC_ALL goes first.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(UserPrimaryLanguage(), 9);
    for (int i = 0; i < 3; ++i) {
        if (had[i]) setenv(names[i], saved[i].c_str(), 1);
        else unsetenv(names[i]);
    }
}

TEST(Version, ParseAndCompare) {
    TVersion a, b;
    ParseVersion("1.2.10.0", a);
    ParseVersion("1..2.9.99.7", b);  // empty parts skipped, a fifth ignored
    EXPECT_EQ(a.Text, "1.2.10.0");
    EXPECT_EQ(b.Text, "1.2.9.99");
    // Parts compare as numbers: 10 is above 9, although "10" sorts before "9" as text.
    EXPECT_EQ(CompareVersions(a, b), 1);
    EXPECT_EQ(CompareVersions(b, a), -1);
    EXPECT_EQ(CompareVersions(a, a), 0);
    TVersion big;
    ParseVersion("$FFFFFFFF.0.0.0", big);  // compared unsigned
    EXPECT_EQ(CompareVersions(big, a), 1);
    TVersion c;
    EXPECT_THROW(ParseVersion("1.2.3", c), EConvertError);
    EXPECT_THROW(ParseVersion("1.2.x.4", c), EConvertError);
}

TEST(Version, FileVersions) {
    TVersion v;
    v.Text = "unchanged";
    // A file that carries no version leaves the record as it was, rather than clearing it.
    GetFileVersion(v, "/etc/hostname");
    EXPECT_EQ(v.Text, "unchanged");
    GetFileVersion(v, "/proc/self/exe");
    EXPECT_EQ(v.Text, TOVAREL_VERSION);
}

TEST(Resources, CompiledInData) {
    auto s = LoadResourceStream("TEST_LINES");
    ASSERT_TRUE(s);
    EXPECT_EQ(std::string(s->begin(), s->end()), "first\r\nsecond line\r\n\r\nlast");
    // The empty line between two CRLF pairs is kept, and the last line counts without an ending of
    // its own.
    EXPECT_EQ(LoadResourceLines("TEST_LINES"), (std::vector<std::string>{"first", "second line", "", "last"}));
    EXPECT_TRUE(ResourceToMemoryStream("TEST_EMPTY").empty());
    // A missing name gives null here but an exception from the two calls below; an empty resource
    // is neither.
    EXPECT_EQ(LoadResourceStream("NO_SUCH"), nullptr);
    EXPECT_THROW(ResourceToMemoryStream("NO_SUCH"), EResNotFound);
    EXPECT_THROW(LoadResourceLines("NO_SUCH"), EResNotFound);
}

/*
 * Converts between calendar fields and a day count held in a double. The Try encoders do the
 * checking and the arithmetic, and the raising forms wrap them; DecodeDateTime does the way back,
 * and DecodeDate and DecodeTime pick fields from its result. Values before day 0 need care at both
 * ends: the time is subtracted when encoding and taken from the magnitude when decoding. System
 * times pass through localtime_r and the same encoders.
 */
#include "base/core/DateTime.h"
#include "base/core/Numbers.h"
#include <chrono>
#include <cmath>
#include <string>

namespace {

// Days from 0001-01-01 (day 1) to 1899-12-30.
constexpr int64_t kDateDelta = 693594;

[[noreturn]] void InvalidDate() { throw EConvertError("Invalid argument to date encode"); }
[[noreturn]] void InvalidTime() { throw EConvertError("Invalid argument to time encode"); }

}  // namespace

bool LeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& dt) {
    // The month is tested before DaysInMonth is asked about it; on failure dt is left untouched.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
    int64_t days = day;
    for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
    int64_t y = year - 1;
    // Adds the whole years before this one with their leap days. For 1970-01-01, y is 1969: 1 +
    // 718685 + 492 - 19 + 4 = 719163, and less kDateDelta that is 25569, the same as
    // kUnixDateDelta.
    days += y * 365 + y / 4 - y / 100 + y / 400;
    dt = static_cast<double>(days - kDateDelta);
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& dt) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return false;
    // 18:00 gives 64800000 / 86400000 = 0.75; the result stays below 1, so it never spills into
    // the next day.
    dt = static_cast<double>((hour * 3600000LL + minute * 60000LL + second * 1000LL + msec)) / kMSecsPerDay;
    return true;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec, TDateTime& dt) {
    TDateTime d, t;
    if (!TryEncodeDate(year, month, day, d) || !TryEncodeTime(hour, minute, second, msec, t)) return false;
    // Before day 0 the fraction points away from zero: 1899-12-29 06:00 has d = -1 and t = 0.25
    // and gives -1.25. Adding would give -0.75, which decodes as 1899-12-30 18:00.
    dt = d < 0 ? d - t : d + t;
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime dt;
    if (!TryEncodeDate(year, month, day, dt)) InvalidDate();
    return dt;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
    TDateTime dt;
    if (!TryEncodeTime(hour, minute, second, msec, dt)) InvalidTime();
    return dt;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
    TDateTime d = EncodeDate(year, month, day);
    TDateTime t = EncodeTime(hour, minute, second, msec);
    return d < 0 ? d - t : d + t;
}

TDateTimeParts DecodeDateTime(TDateTime dt) {
    TDateTimeParts p;
    // The parts returned are all zero, so Year 0 marks a failure. The limit lies a little past
    // 9999-12-31 (2958465), so years just above 9999 still come out.
    if (!std::isfinite(dt) || std::fabs(dt) > 3e6) return p;  // far outside 0001..9999
    int64_t total = Round(dt * kMSecsPerDay);
    int64_t dayNo = total / kMSecsPerDay;  // truncates toward zero
    // -1.25 has total -108000000, hence dayNo -1 and ms 21600000, which is 06:00.
    int64_t ms = (total < 0 ? -total : total) % kMSecsPerDay;
    int64_t days = dayNo + kDateDelta;  // days since 0001-01-01, that day being 1
    if (days <= 0) return p;
    // civil date of day count (days - 1) from 0001-01-01
    int64_t n = days - 1;
    int64_t y400 = n / 146097;
    n %= 146097;
    int64_t y100 = n / 36524;
    // The last day of a 400-year cycle has n = 146096, which divides to 4 although it belongs to
    // the fourth century, index 3.
    if (y100 == 4) y100 = 3;
    n -= y100 * 36524;
    int64_t y4 = n / 1461;
    n %= 1461;
    int64_t y1 = n / 365;
    // Likewise 31 December of a leap year: n = 1460 divides to 4; held at 3 it leaves 365, the
    // 366th day.
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    p.Year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    p.Month = 1;
    while (n >= DaysInMonth(p.Year, p.Month)) n -= DaysInMonth(p.Year, p.Month++);
    p.Day = static_cast<int>(n + 1);
    p.Hour = static_cast<int>(ms / 3600000);
    p.Minute = static_cast<int>(ms / 60000 % 60);
    p.Second = static_cast<int>(ms / 1000 % 60);
    p.MSec = static_cast<int>(ms % 1000);
    return p;
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
    TDateTimeParts p = DecodeDateTime(dt);
    year = p.Year;
    month = p.Month;
    day = p.Day;
}

void DecodeTime(TDateTime dt, int& hour, int& minute, int& second, int& msec) {
    TDateTimeParts p = DecodeDateTime(dt);
    hour = p.Hour;
    minute = p.Minute;
    second = p.Second;
    msec = p.MSec;
}

int DayOfWeek(TDateTime dt) {
    int64_t day = Round(dt * kMSecsPerDay) / kMSecsPerDay + kDateDelta;
    // Day 693594 (1899-12-30) leaves 6 and gives 7, a Saturday. The added 7 keeps the remainder
    // from going negative.
    return static_cast<int>(((day % 7) + 7) % 7) + 1;
}

TDateTime UnixToDateTime(int64_t seconds) { return static_cast<double>(seconds) / 86400.0 + kUnixDateDelta; }

int64_t DateTimeToUnix(TDateTime dt) { return Round((dt - kUnixDateDelta) * 86400.0); }

TDateTime UnixToLocalDateTime(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return UnixToDateTime(seconds);
    TDateTime dt;
    // A leap second (tm_sec 60) is held at 59, since TryEncodeTime refuses it.
    if (!TryEncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                           tm.tm_sec < 60 ? tm.tm_sec : 59, 0, dt))
        return UnixToDateTime(seconds);
    return dt;
}

TDateTime Now() {
    using namespace std::chrono;
    auto now = system_clock::now();
    int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    // Rounds down, so rest is 0..999 before 1970 too: -1 ms gives s = -1 and rest = 999.
    int64_t s = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
    int64_t rest = ms - s * 1000;
    return UnixToLocalDateTime(s) + static_cast<double>(rest) / kMSecsPerDay;
}

TDateTime Date() { return std::floor(Now()); }

/*
 * Moves dates between TDateTime, the 8-byte record, 32-bit DOS values and text, leaving the range
 * checks to the DateTime encoders. On the record side bad input becomes the 2300 date, which lies
 * past the DOS range and so turns into 0 there; 0 has month 0 and decodes to the 2300 record
 * again.
 */
#include "base/core/Dates.h"
#include "base/core/Format.h"
#include <cmath>
#include <cstdlib>
#include <ctime>

TDateRec InvalidDateRec() { return TDateRec{}; }

TDateTime InvalidDateTime() { return EncodeDate(2300, 1, 1); }

TDateTime DateRecToDateTime(const TDateRec& rec) {
    int ms = rec.MSecDiv4 * 4;
    // The byte can hold 255, and 255 * 4 = 1020 would be refused by TryEncodeTime.
    if (ms > 999) ms = 999;
    TDateTime dt;
    if (!TryEncodeDateTime(rec.Year, rec.Month, rec.Day, rec.Hour, rec.Minute, rec.Second, ms, dt))
        return InvalidDateTime();
    return dt;
}

void DateTimeToDateRec(TDateTime dt, TDateRec& rec) {
    TDateTimeParts p = DecodeDateTime(dt);
    if (p.Year < 1 || p.Year > 9999) {
        rec = InvalidDateRec();
        return;
    }
    rec.Year = static_cast<uint16_t>(p.Year);
    rec.Month = static_cast<uint8_t>(p.Month);
    rec.Day = static_cast<uint8_t>(p.Day);
    rec.Hour = static_cast<uint8_t>(p.Hour);
    rec.Minute = static_cast<uint8_t>(p.Minute);
    rec.Second = static_cast<uint8_t>(p.Second);
    // 999 >> 2 is 249, which reads back as 996: up to 3 ms are lost.
    rec.MSecDiv4 = static_cast<uint8_t>(p.MSec >> 2);
}

uint32_t DateTimeToFileDate(TDateTime dt) {
    TDateTimeParts p = DecodeDateTime(dt);
    if (p.Year < 1980 || p.Year > 2107) return 0;
    // The years 1980..2107 just fill 7 bits (0..127). Seconds lose their lowest bit: 9 is stored
    // as 4 and reads back as 8.
    return (uint32_t(p.Year - 1980) << 25) | (uint32_t(p.Month) << 21) | (uint32_t(p.Day) << 16) |
        (uint32_t(p.Hour) << 11) | (uint32_t(p.Minute) << 5) | (uint32_t(p.Second) >> 1);
}

uint32_t DateRecToDosDate(const TDateRec& rec) { return DateTimeToFileDate(DateRecToDateTime(rec)); }

uint32_t DateTimeToDosDate(TDateTime dt) {
    TDateRec rec;
    DateTimeToDateRec(dt, rec);
    return DateRecToDosDate(rec);
}

TDateTime DosDateToDateTime(uint32_t dos) {
    // The bit fields can hold values no date has, such as month 13 or a seconds field of 30 (60
    // seconds); the encoder refuses them.
    return EncodeDateTime(1980 + int(dos >> 25), int(dos >> 21) & 15, int(dos >> 16) & 31, int(dos >> 11) & 31,
                          int(dos >> 5) & 63, (int(dos) & 31) * 2, 0);
}

void DosDateToDateRec(uint32_t dos, TDateRec& rec) {
    TDateTime dt;
    if (!TryEncodeDateTime(1980 + int(dos >> 25), int(dos >> 21) & 15, int(dos >> 16) & 31, int(dos >> 11) & 31,
                           int(dos >> 5) & 63, (int(dos) & 31) * 2, 0, dt)) {
        rec = InvalidDateRec();
        return;
    }
    DateTimeToDateRec(dt, rec);
}

TDateTime EncodeShiftedDateTime(int year, int month, int day, int hour, int minute, int second, int msec,
                                int64_t minutes) {
    TDateTime dt = EncodeDateTime(year, month, day, hour, minute, second, msec);
    // 2000-01-01 00:30 shifted by -60 becomes 1999-12-31 23:30.
    return (dt * 1440 + static_cast<double>(minutes)) / 1440;
}

int32_t TimeZoneOffsetMinutes() {
    tzset();
    // timezone counts seconds west of UTC, hence the minus: nine hours east is -32400 and gives
    // 540. tzset must run first to fill it.
    return static_cast<int32_t>(-timezone / 60);
}

std::string DateTimeStampText(TDateTime dt) {
    TDateTimeParts p = DecodeDateTime(dt);
    return DFormat("%.2d%.2d%.2d_%.2d%.2d%.2d", p.Year % 100, p.Month, p.Day, p.Hour, p.Minute, p.Second);
}

// Without a digit at the position the result is 0, the same as for a written "0".
int ParseDigits(std::string_view text, size_t position, int n) {
    int v = 0;
    for (int i = 0; i < n && position + i < text.size(); ++i) {
        char c = text[position + i];
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Nothing is checked here: "2004:05" leaves Day 0, and DateRecToDateTime later turns such a record
// into the 2300 date.
void ParseExifDateText(std::string_view text, TDateRec& rec) {
    rec.Year = static_cast<uint16_t>(ParseDigits(text, 0, 4));
    rec.Month = static_cast<uint8_t>(ParseDigits(text, 5, 2));
    rec.Day = static_cast<uint8_t>(ParseDigits(text, 8, 2));
    rec.Hour = static_cast<uint8_t>(ParseDigits(text, 11, 2));
    rec.Minute = static_cast<uint8_t>(ParseDigits(text, 14, 2));
    rec.Second = static_cast<uint8_t>(ParseDigits(text, 17, 2));
}

int UserPrimaryLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // The first variable that is not empty decides alone: LC_ALL=C gives 9 even when LANG is
        // ja_JP.
        if (v && *v) return (v[0] == 'j' && v[1] == 'a') ? 17 : 9;
    }
    return 9;
}

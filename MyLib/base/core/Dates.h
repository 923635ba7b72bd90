#pragma once
#include "base/core/DateTime.h"
#include <cstdint>
#include <string>
#include <string_view>

// The 8-byte date record pictures are stored with; 2300-01-01 00:00:00 stands for a missing or
// invalid date.
struct TDateRec {
    uint16_t Year = 2300;
    uint8_t Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
    uint8_t MSecDiv4 = 0;  // milliseconds divided by 4
    bool operator==(const TDateRec&) const = default;
};
static_assert(sizeof(TDateRec) == 8);

TDateRec InvalidDateRec();
TDateTime InvalidDateTime();  // 2300-01-01 00:00:00

// Never raise: an invalid record gives the 2300 date.
TDateTime DateRecToDateTime(const TDateRec& rec);
void DateTimeToDateRec(TDateTime dt, TDateRec& rec);

// DOS (FAT) date-times: bits 25-31 year - 1980, 21-24 month, 16-20 day, 11-15 hour, 5-10 minute,
// 0-4 seconds / 2. Outside 1980..2107 the DOS value is 0.
uint32_t DateTimeToFileDate(TDateTime dt);
uint32_t DateRecToDosDate(const TDateRec& rec);
uint32_t DateTimeToDosDate(TDateTime dt);
void DosDateToDateRec(uint32_t dos, TDateRec& rec);  // invalid gives the 2300 record
TDateTime DosDateToDateTime(uint32_t dos);           // invalid raises EConvertError

// The parts encoded, then shifted by a signed number of minutes; invalid parts raise.
TDateTime EncodeShiftedDateTime(int year, int month, int day, int hour, int minute, int second, int msec,
                                int64_t minutes);
// Local standard time = UTC + result; daylight saving is not applied.
int32_t TimeZoneOffsetMinutes();
// "yymmdd_hhmmss"
std::string DateTimeStampText(TDateTime dt);

// Up to n decimal digits from a 0-based byte position; the first non-digit or the end stops it.
int ParseDigits(std::string_view text, size_t position, int n);
// "yyyy:mm:dd hh:mm:ss" by fixed positions; separators are not examined; MSecDiv4 is left alone.
void ParseExifDateText(std::string_view text, TDateRec& rec);

// Primary language id of the user's locale: 17 for Japanese, 9 (English) for everything else.
int UserPrimaryLanguage();

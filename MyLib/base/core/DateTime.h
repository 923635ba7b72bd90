#pragma once
#include "base/core/Errors.h"
#include <cstdint>
#include <ctime>

// The class library's date-time: days since 1899-12-30, the fraction is the time of day.
// Before that day the integer part counts back and the fraction still runs forward
// (-1.25 is 1899-12-29 06:00).
using TDateTime = double;

constexpr int64_t kMSecsPerDay = 86400000;
constexpr int32_t kUnixDateDelta = 25569;  // 1970-01-01 as a day count

bool LeapYear(int year);
int DaysInMonth(int year, int month);

// Encoders raise EConvertError on fields out of range; the Try forms answer false instead.
bool TryEncodeDate(int year, int month, int day, TDateTime& dt);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& dt);
bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec, TDateTime& dt);
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec);

struct TDateTimeParts {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MSec = 0;
};
// Decoding rounds to the nearest millisecond first, as the class library does.
TDateTimeParts DecodeDateTime(TDateTime dt);
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& minute, int& second, int& msec);
// 1 = Sunday ... 7 = Saturday
int DayOfWeek(TDateTime dt);

// Local wall-clock time now, and its date part.
TDateTime Now();
TDateTime Date();

// Seconds since 1970-01-01 (no zone applied) to and from a day count.
TDateTime UnixToDateTime(int64_t seconds);
int64_t DateTimeToUnix(TDateTime dt);
// A system time in UTC seconds as local wall-clock date-time.
TDateTime UnixToLocalDateTime(int64_t seconds);

#pragma once
// Date helpers of the picture lists over the base date records and file times.
#include <cstdint>
#include <string>

#include "base/core/Dates.h"
#include "base/core/FileTimes.h"

struct TPlDate {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

uint32_t PlDateToDos(const TPlDate& d);
bool PlDosToDate(uint32_t dos, TPlDate& d);             // false when the value is not a valid date
TPlDate PlParseExifDate(const char* text, size_t len);  // fixed digit positions
bool PlDateValid(const TPlDate& d);                     // year not 0, month 1..12, day 1..31
uint32_t PlNowDos();
TPlDate PlNow();
// Creation and last-write times as DOS date-times; false when unreadable.
inline bool PlFileDates(const std::string& path, uint32_t& created, uint32_t& written) {
    return GetFileDates(path, created, written);
}
int64_t PlFileSize(const std::string& path);  // -1 when unreadable

#pragma once
// Date helpers of the picture lists over the base date records, and the file times of a path
// (a stand-in until the base services carry file times).
#include <cstdint>
#include <string>

#include "base/core/Dates.h"

struct TPlDate {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

uint32_t PlDateToDos(const TPlDate& d);
bool PlDosToDate(uint32_t dos, TPlDate& d);  // false when the value is not a valid date
TPlDate PlParseExifDate(const char* text, size_t len);  // fixed digit positions
bool PlDateValid(const TPlDate& d);                     // year not 0, month 1..12, day 1..31
uint32_t PlNowDos();
TPlDate PlNow();
// Creation (birth time, else modification) and last-write times as DOS date-times; false when unreadable.
bool PlFileDates(const std::string& path, uint32_t& created, uint32_t& written);
int64_t PlFileSize(const std::string& path);  // -1 when unreadable

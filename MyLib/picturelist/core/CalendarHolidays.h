#pragma once
// Holidays of the calendar pages: fixed dates, weekday rules and per-year lists (all empty in this
// program), and the equinox and solstice days computed from their mean year.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/core/DateTime.h"

struct THoliday {
    uint16_t Day = 0;
    uint8_t Month = 0;
    uint8_t Holiday = 0;
    uint8_t Reserved = 0;
    std::string Name;
};

// The Occurrence-th Weekday of a month.
struct TPhWeek {
    uint8_t Weekday = 0;
    uint8_t Occurrence = 0;
    uint8_t Holiday = 0;
    std::string Name;
};

struct TYearHolidays {
    int16_t Year = 0;
    std::vector<THoliday> Days;
};

// 0 spring equinox, 1 summer solstice, 2 autumnal equinox, 3 winter solstice.
TDateTime SeasonInstant(int year, int season);
// The equinox or solstice of a month 3, 6, 9 or 12; false for any other month.
bool SeasonHoliday(int year, int month, THoliday& out);

class THolidayTables {
public:
    // Weekday counted from Monday = 0 when weeks begin on Monday, else from Sunday = 0.
    const TPhWeek* FindWeekRule(int month, int weekday, int occurrence) const;
    const THoliday* FindYearHoliday(int year, int month, int day) const;
    const THoliday* FindFixedHoliday(int month, int day) const;
    // Any table or the season days mark the date as a holiday.
    bool IsHoliday(int year, int month, int day, bool weekFromMonday) const;

    std::array<std::array<uint8_t, 31>, 12> DayMarks{};
    std::array<std::vector<TPhWeek>, 12> WeekRules;
    std::array<std::vector<THoliday>, 2> Fixed;
    std::vector<TYearHolidays> PerYear;
};

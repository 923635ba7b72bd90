/*
 * Looks up holidays in the tables of THolidayTables and computes equinox and solstice days from
 * base instants of 1997. SeasonInstant moves a base instant by whole mean years, and SeasonHoliday
 * turns the result into a calendar day. The Find methods return pointers into the tables, which
 * stay valid only while those tables are unchanged.
 */
#include "picturelist/core/CalendarHolidays.h"

#include "picturelist/core/CalendarMonth.h"

namespace {

// The fraction makes the instant drift by almost six hours a year, which leap days in the calendar
// then take back.
constexpr double kMeanYearDays = 365.2422;

struct TSeasonBase {
    int Month, Day, Hour, Minute;
    const char* Name;
};
// The order matters: month / 3 - 1 is the index, so March is entry 0 and December entry 3.
constexpr TSeasonBase kSeasons[4] = {{3, 20, 22, 55, "Spring Equ."},
                                     {6, 22, 3, 55, "Summer Sol."},
                                     {9, 23, 8, 56, "Autumnal Equ."},
                                     {12, 21, 18, 49, "Winter Sol."}};

}  // namespace

TDateTime SeasonInstant(int year, int season) {
    const TSeasonBase& s = kSeasons[season];
    // Day counts, not clock readings: no time zone takes part.
    return EncodeDateTime(1997, s.Month, s.Day, s.Hour, s.Minute, 0, 0) + (year - 1997) * kMeanYearDays;
}

bool SeasonHoliday(int year, int month, THoliday& out) {
    // Month 0 is divisible by 3 as well, so the lower bound is needed to keep the index from
    // becoming -1. On false, out is untouched.
    if (month % 3 != 0 || month < 3 || month > 12) return false;
    const TDateTimeParts t = DecodeDateTime(SeasonInstant(year, month / 3 - 1));
    out = THoliday{};
    out.Day = static_cast<uint16_t>(t.Day);
    out.Month = static_cast<uint8_t>(t.Month);
    out.Name = kSeasons[month / 3 - 1].Name;
    out.Holiday = out.Name == "春分の日" || out.Name == "秋分の日";
    return true;
}

const TPhWeek* THolidayTables::FindWeekRule(int month, int weekday, int occurrence) const {
    if (month < 1 || month > 12) return nullptr;
    for (const TPhWeek& r : WeekRules[month - 1])
        if (r.Weekday == weekday && r.Occurrence == occurrence) return &r;
    return nullptr;
}

const THoliday* THolidayTables::FindYearHoliday(int year, int month, int day) const {
    for (const TYearHolidays& y : PerYear) {
        if (y.Year != year) continue;
        for (const THoliday& h : y.Days)
            if (h.Month == month && h.Day == day) return &h;
        // The search ends at the first entry for the year; a second entry for the same year would
        // not be read.
        return nullptr;
    }
    return nullptr;
}

const THoliday* THolidayTables::FindFixedHoliday(int month, int day) const {
    // The first list takes precedence when both hold the same date.
    for (const auto& list : Fixed)
        for (const THoliday& h : list)
            if (h.Month == month && h.Day == day) return &h;
    return nullptr;
}

bool THolidayTables::IsHoliday(int year, int month, int day, bool weekFromMonday) const {
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    // A mark decides at once. In the lookups below, an entry found without its Holiday flag does
    // not end the search; the next source is still asked.
    if (DayMarks[month - 1][day - 1] != 0) return true;
    if (const THoliday* h = FindFixedHoliday(month, day); h && h->Holiday) return true;
    if (const THoliday* h = FindYearHoliday(year, month, day); h && h->Holiday) return true;
    const int sunday0 = CalWeekday(year, month, day);
    // With weeks from Monday, Sunday moves from 0 to 6 and Monday from 1 to 0, matching how the
    // rules count. Day 15 is then the third occurrence of its weekday, as 14 / 7 + 1 = 3.
    const int weekday = weekFromMonday ? (sunday0 + 6) % 7 : sunday0;
    // The day's occurrence is the count of days of the month in its column up to its row.
    if (const TPhWeek* r = FindWeekRule(month, weekday, (day - 1) / 7 + 1); r && r->Holiday) return true;
    THoliday season;
    return SeasonHoliday(year, month, season) && season.Day == day && season.Holiday;
}

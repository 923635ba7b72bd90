// Month grid, page layout, day hits, month selector, season days and the records of each day.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "pictinfo/core/PlistDates.h"
#include "picturelist/core/CalendarDays.h"
#include "picturelist/core/CalendarHolidays.h"
#include "picturelist/core/CalendarMonth.h"
#include "picturelist/core/CalendarYear.h"
#include "picturelist/core/MonthSelector.h"

namespace {

// FirstColumn is the weekday of the 1st, counted from Sunday as 0. Rows is the first column plus
// the days of the month, divided by 7 and rounded up: March 2019 gives 5 + 31 = 36 and so 6 rows,
// August 2024 gives 4 + 31 = 35 and exactly 5.
struct TRowsCase {
    int Year, Month, FirstColumn, Rows;
};

TEST(CalendarGrid, RowsInUse) {
    const TRowsCase cases[] = {
        {2015, 2, 0, 4},                    // 28 days from a Sunday
        {2026, 2, 0, 4},  {2021, 2, 1, 5},  // 28 days from a Monday
        {2024, 2, 4, 5},                    // leap February
        {2020, 2, 6, 5},                    // 29 days from a Saturday
        {2024, 8, 4, 5},                    // 31 days from a Thursday
        {2024, 11, 5, 5},                   // 30 days from a Friday
        {2024, 12, 0, 5}, {2019, 3, 5, 6},  // 31 days from a Friday
        {2026, 8, 6, 6},                    // 31 days from a Saturday
        {2018, 9, 6, 6},                    // 30 days from a Saturday
        {2000, 1, 6, 6},
    };
    for (const auto& c : cases) {
        TCalMonthGrid g;
        g.Compute(c.Year, c.Month);
        EXPECT_EQ(g.FirstColumn, c.FirstColumn) << c.Year << "-" << c.Month;
        EXPECT_EQ(g.RowsInUse, c.Rows) << c.Year << "-" << c.Month;
    }
}

TEST(CalendarGrid, BlanksFillersAndDays) {
    TCalMonthGrid g;
    g.Compute(2024, 2);  // Thursday 1st, 29 days
    // Cells in front of the 1st hold 0 but still count as laid out, unlike the fillers behind the
    // last day.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(g.Days[k], 0);
        EXPECT_TRUE(g.LaidOut(k));
    }
    EXPECT_EQ(g.Day(0, 4), 1);
    // Row 4, column 4 is cell 4 x 7 + 4 = 32, the last one in use.
    EXPECT_EQ(g.Day(4, 4), 29);
    EXPECT_TRUE(g.LaidOut(32));
    for (int k = 33; k < kCalCells; ++k) {
        EXPECT_EQ(g.Days[k], kCalFiller) << k;
        EXPECT_FALSE(g.LaidOut(k)) << k;
    }
    EXPECT_EQ(g.DayCount, 29);
    g.Compute(2023, 2);
    EXPECT_EQ(g.DayCount, 28);
}

TEST(CalendarLayout, Proportions) {
    TCalPageLayout l;
    l.SetMonth(2024, 2);
    ASSERT_TRUE(l.Layout(Rect(0, 0, 1000, 800)));
    EXPECT_EQ(l.Inner(), Rect(16, 6, 984, 794));  // m = 16, n = 6
    EXPECT_EQ(l.Band(), 35);
    // From here the page is used up from top to bottom: 6 + 35 ends the title band at 41, a gap of
    // 4 leads to 45, 24 for the weekdays to 69, and another gap to 73, where the grid starts.
    EXPECT_EQ(l.WeekdayHeight(), 24);
    EXPECT_EQ(l.Gap(), 4);
    EXPECT_EQ(l.NumberRect(), Rect(16, 6, 86, 41));
    EXPECT_EQ(l.NameRect(), Rect(86, 13, 984, 41));
    // The inner width 968 divided by 7 is 138, remainder dropped. Seven columns end at 16 + 966 =
    // 982, so two pixels at the right stay unused.
    EXPECT_EQ(l.ColumnWidth(), 138);
    EXPECT_EQ(l.WeekdayBand(), Rect(16, 45, 982, 69));  // cut to 7 columns
    EXPECT_EQ(l.GridRect(), Rect(16, 73, 982, 794));
    EXPECT_EQ(l.RowHeight(), 144);  // 721 div 5 rows
    EXPECT_EQ(l.Cell(0).Cell, Rect(16, 73, 154, 217));
    EXPECT_TRUE(l.Cell(0).LaidOut);
    EXPECT_EQ(l.Cell(4).Cell, Rect(568, 73, 706, 217));
    // The number box keeps the full column width but is shifted by 8, so it reaches past the right
    // edge of its cell at 706.
    EXPECT_EQ(l.Cell(4).Number, Rect(576, 82, 714, 118));
    EXPECT_EQ(l.Cell(0).Number, TRect{});
    EXPECT_FALSE(l.Cell(33).LaidOut);

    // A page elsewhere on the canvas moves with it; six rows share the height.
    l.SetMonth(2019, 3);
    ASSERT_TRUE(l.Layout(Rect(100, 50, 1100, 850)));
    EXPECT_EQ(l.GridRect().Left, 116);
    // The height of the grid is the same 721, now shared by six rows, which makes 120 each.
    EXPECT_EQ(l.RowHeight(), 721 / 6);
    EXPECT_EQ(l.Cell(35).Cell.Bottom, 123 + 6 * (721 / 6));  // the 31st, row 6
}

TEST(CalendarLayout, TooSmallPageLaysNothingOut) {
    TCalPageLayout l;
    l.SetMonth(2024, 2);
    // One page is too narrow and the other too low. Besides the result, no cell may be marked as
    // laid out and no point may hit a day, since callers could still ask after a failed layout.
    for (const TRect r : {Rect(0, 0, 35, 400), Rect(0, 0, 700, 30)}) {
        EXPECT_FALSE(l.Layout(r));
        for (int k = 0; k < kCalCells; ++k) EXPECT_FALSE(l.Cell(k).LaidOut);
        TCalDayHit hit;
        for (int y = r.Top; y < r.Bottom; y += 3)
            for (int x = r.Left; x < r.Right; x += 3) ASSERT_FALSE(l.HitTestDay(Point(x, y), hit));
    }
    EXPECT_TRUE(l.Layout(Rect(0, 0, 40, 400)));  // K = 5
}

TEST(CalendarLayout, HitTestDay) {
    TCalPageLayout l;
    l.SetMonth(2024, 2);
    l.Layout(Rect(0, 0, 1000, 800));
    TCalDayHit hit;
    // (600 - 16) div 138 is column 4 and (100 - 73) div 144 is row 0, which is cell 4 and holds
    // day 1.
    ASSERT_TRUE(l.HitTestDay(Point(600, 100), hit));
    EXPECT_EQ(hit.Year, 2024);
    EXPECT_EQ(hit.Month, 2);
    EXPECT_EQ(hit.Day, 1);
    EXPECT_EQ(hit.Column, 4);
    EXPECT_EQ(hit.Row, 0);
    struct {
        TPoint P;
        const char* Why;
    } misses[] = {
        {Point(20, 100), "blank before day 1"},
        {Point(16 + 5 * 138 + 10, 73 + 4 * 144 + 10), "filler after the last day"},
        {Point(983, 300), "right of the seventh column"},
        {Point(8, 300), "in the margin"},
        {Point(500, 20), "title band"},
        {Point(500, 1000), "outside the page"},
    };
    // The filler point lies in row 4, column 5, so in cell 33, directly after the 29th. The one at
    // x = 983 is still within the inner page, which ends at 984, but past the columns, which end
    // at 982.
    for (const auto& m : misses) EXPECT_FALSE(l.HitTestDay(m.P, hit)) << m.Why;

    // Every day of the month is hit in its own cell.
    for (int k = 0; k < kCalCells; ++k) {
        const uint8_t d = l.Grid().Days[k];
        // Leaves out blanks and fillers, which carry no day of the month.
        if (d < 1 || d > 31) continue;
        const TRect& c = l.Cell(k).Cell;
        // Right and Bottom are exclusive, so this is the last pixel of the cell. A test that is
        // off by one would find the neighbour here.
        ASSERT_TRUE(l.HitTestDay(Point(c.Right - 1, c.Bottom - 1), hit));
        EXPECT_EQ(hit.Day, d);
    }
}

TEST(CalendarLayout, DayRectsGoToTheirSlots) {
    // Indexed by the day itself, so slot 0 belongs to no day.
    std::array<TRect, 32> slots{};
    const TRect untouched = Rect(1, 2, 3, 4);
    slots[0] = slots[30] = slots[31] = untouched;
    TCalPageLayout l;
    l.SetMonth(2024, 2);
    l.Layout(Rect(0, 0, 1000, 800));
    l.GetDayRects(slots);
    EXPECT_EQ(slots[1], l.Cell(4).Cell);
    EXPECT_EQ(slots[29], l.Cell(32).Cell);
    // Slots without a day in this month keep what they had; they are not cleared. Whoever reuses
    // the array for another month has to reset it first.
    EXPECT_EQ(slots[0], untouched);
    EXPECT_EQ(slots[30], untouched);
    EXPECT_EQ(slots[31], untouched);
}

TEST(MonthSelector, Measurement) {
    TSelMonthState s;
    s.SetTextMetrics(28, 13);
    EXPECT_EQ(s.CellWidth(), 37);
    EXPECT_EQ(s.CellHeight(), 17);
    // Five year cells of 37.
    EXPECT_EQ(s.TotalWidth(), 185);
    // Three rows of 17, with a gap of 5 under the years and one of 2 between the month rows: 51 +
    // 7.
    EXPECT_EQ(s.TotalHeight(), 58);
}

TEST(MonthSelector, SetYearMonthCentresOnlyWhenNeeded) {
    struct {
        // The first year stays if the new year falls on one of the three middle cells, as 2024
        // does when the row starts at 2021, 2022 or 2023. On an outer cell or outside the row it
        // is centred, so the row starts at 2024 - 2 = 2022.
        int First, Year, Expected;
    } cases[] = {{0, 2024, 2022},    {-5, 2024, 2022},   {2021, 2024, 2021}, {2022, 2024, 2022},
                 {2023, 2024, 2023}, {2024, 2024, 2022}, {2025, 2024, 2022}, {2020, 2024, 2022}};
    for (const auto& c : cases) {
        TSelMonthState s;
        // 0 stands for a selector whose year has not been set yet.
        if (c.First != 0) {
            // Reach the wanted first year through the selector itself.
            s.SetYearMonth(c.First + 2, 1);
            ASSERT_EQ(s.FirstYear(), c.First);
        }
        s.SetYearMonth(c.Year, 6);
        EXPECT_EQ(s.FirstYear(), c.Expected) << "first " << c.First;
        EXPECT_EQ(s.Year(), c.Year);
        EXPECT_EQ(s.Month(), 6);
    }
}

TEST(MonthSelector, PlacedCells) {
    TSelMonthState s;
    s.SetTextMetrics(28, 13);
    s.Place(Point(10, 20));
    EXPECT_EQ(s.Bounds(), Rect(10, 20, 195, 78));
    // Year cells are counted from 0, month cells below from 1.
    EXPECT_EQ(s.YearCell(0), Rect(10, 20, 47, 37));
    EXPECT_EQ(s.YearCell(4), Rect(158, 20, 195, 37));
    // Month cells 29 wide (0.8 x 37 cut down), centred: left edge 10 + (185 - 174) div 2.
    EXPECT_EQ(s.MonthCell(1), Rect(15, 42, 44, 59));
    EXPECT_EQ(s.MonthCell(6), Rect(160, 42, 189, 59));
    EXPECT_EQ(s.MonthCell(7), Rect(15, 61, 44, 78));
    EXPECT_EQ(s.MonthCell(12), Rect(160, 61, 189, 78));
}

// Gives a selector with pictures in April and September 2022 and in May 2024. May 2024 is chosen,
// so the years shown run from 2022 to 2026. The count arrays start at January = 0, one less than
// the month number.
TSelMonthState PlacedSelector() {
    TSelMonthState s;
    s.SetTextMetrics(28, 13);
    std::array<int32_t, 12> y2022{};
    y2022[3] = 5;  // April
    y2022[8] = 1;
    s.AddYearCounts(2022, y2022);
    std::array<int32_t, 12> y2024{};
    y2024[4] = 6;  // May
    s.AddYearCounts(2024, y2024);
    s.SetYearMonth(2024, 5);
    s.Place(Point(0, 0));
    return s;
}

TEST(MonthSelector, HitTests) {
    auto centre = [](const TRect& r) { return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); };
    struct {
        int YearCell;  // -1: a month cell
        int MonthCell;
        // A hit on an outer year moves the row by a single year, unlike SetYearMonth, which would
        // centre it: 2022 in the first cell gives a row from 2021, 2026 in the last cell one from
        // 2023. Inner years and months leave the row as it is.
        int Year, Month, FirstYearAfter;
    } cases[] = {
        {0, 0, 2022, 4, 2021},  // first month with pictures of 2022
        {1, 0, 2023, 1, 2022},  // no record: January
        {2, 0, 2024, 5, 2022}, {4, 0, 2026, 1, 2023}, {-1, 7, 2024, 7, 2022}, {-1, 12, 2024, 12, 2022},
    };
    for (const auto& c : cases) {
        TSelMonthState s = PlacedSelector();
        const TPoint p = c.YearCell >= 0 ? centre(s.YearCell(c.YearCell)) : centre(s.MonthCell(c.MonthCell));
        ASSERT_TRUE(s.HitTest(p));
        EXPECT_EQ(s.HitYear(), c.Year);
        EXPECT_EQ(s.HitMonth(), c.Month);
        EXPECT_EQ(s.Year(), c.Year);
        EXPECT_EQ(s.FirstYear(), c.FirstYearAfter);
    }

    TSelMonthState s = PlacedSelector();
    EXPECT_FALSE(s.HitTest(Point(5, 40)));    // left of the month rows
    EXPECT_FALSE(s.HitTest(Point(30, 18)));   // gap under the year row
    EXPECT_FALSE(s.HitTest(Point(30, 59)));   // gap between the month rows
    EXPECT_FALSE(s.HitTest(Point(185, 10)));  // right of the year row
    // The misses above have changed neither the chosen year nor the row of years.
    EXPECT_EQ(s.Year(), 2024);
    EXPECT_EQ(s.FirstYear(), 2022);
    // Measured but without a position, so there is nothing to hit yet.
    TSelMonthState unplaced;
    unplaced.SetTextMetrics(28, 13);
    EXPECT_FALSE(unplaced.HitTest(Point(1, 1)));
}

TEST(MonthSelector, CellTonesAndCounts) {
    TSelMonthState s = PlacedSelector();
    EXPECT_EQ(s.YearTone(0), TSelCellTone::SkyBlue);    // 2022 has a record
    EXPECT_EQ(s.YearTone(1), TSelCellTone::White);      // 2023
    // The choice wins over the counts: 2024 and May both have pictures, and still they show as
    // chosen and not in sky blue.
    EXPECT_EQ(s.YearTone(2), TSelCellTone::Highlight);  // the current year
    EXPECT_EQ(s.MonthTone(5), TSelCellTone::Highlight);
    EXPECT_EQ(s.MonthTone(4), TSelCellTone::White);  // pictures in April 2022, not 2024
    std::array<int32_t, 12> more{};
    more[3] = 2;
    // The new counts hold nothing for May, so its 6 pictures are gone with the old record. The
    // number of records stays 2.
    s.AddYearCounts(2024, more);  // replaces the record
    EXPECT_EQ(s.Counts().size(), 2u);
    EXPECT_EQ(s.MonthTone(4), TSelCellTone::SkyBlue);
    EXPECT_EQ(s.MonthTone(6), TSelCellTone::White);
}

// Worked by hand: base instant + (Y - 1997) x 365.2422 days. 27 mean years are 9861.5394 days,
// half a day less than the 9862 calendar days from 1997 to 2024 (11:03 earlier); 53 mean years
// fall 0.1634 days (3:55) short of the 19358 calendar days to 2050.
struct TSeasonCase {
    // Month is the month asked for; DayMonth and Day are the date expected in the answer.
    int Year, Month, DayMonth, Day;
};
const TSeasonCase kSeasonCases[] = {
    {1997, 3, 3, 20}, {1997, 6, 6, 22}, {1997, 9, 9, 23}, {1997, 12, 12, 21},
    {1998, 3, 3, 21}, {1998, 6, 6, 22}, {1998, 9, 9, 23}, {1998, 12, 12, 22},  // 12-22 00:38
    {2024, 3, 3, 20}, {2024, 6, 6, 21}, {2024, 9, 9, 22}, {2024, 12, 12, 21},
    {2050, 3, 3, 20}, {2050, 6, 6, 21}, {2050, 9, 9, 23}, {2050, 12, 12, 21},  // 06-21 23:59:42
};

// Shared by the plain test and the one that goes through time zones. It has to return void,
// because ASSERT_TRUE leaves it with a plain return.
void ExpectSeasonDays() {
    const char* names[] = {"Spring Equ.", "Summer Sol.", "Autumnal Equ.", "Winter Sol."};
    for (const auto& c : kSeasonCases) {
        THoliday h;
        ASSERT_TRUE(SeasonHoliday(c.Year, c.Month, h));
        EXPECT_EQ(h.Month, c.DayMonth) << c.Year << "-" << c.Month;
        EXPECT_EQ(h.Day, c.Day) << c.Year << "-" << c.Month;
        // Months 3, 6, 9 and 12 map to the entries 0 to 3.
        EXPECT_EQ(h.Name, names[c.Month / 3 - 1]);
        // The season days are records with a name but are not marked as days off.
        EXPECT_EQ(h.Holiday, 0);
    }
}

TEST(CalendarSeasons, DaysWorkedByHand) {
    ExpectSeasonDays();
    // The second argument counts the seasons from spring as 0. One mean year moves the instant on
    // by 365 days and 5:48:46, so it goes from about 22:54 on March 20th, 1997 past midnight to
    // 4:43 on the 21st.
    const TDateTimeParts t = DecodeDateTime(SeasonInstant(1998, 0));
    EXPECT_EQ(t.Month, 3);
    EXPECT_EQ(t.Day, 21);
    EXPECT_EQ(t.Hour, 4);
    EXPECT_EQ(t.Minute, 43);
    const TDateTimeParts u = DecodeDateTime(SeasonInstant(2050, 1));
    EXPECT_EQ(u.Hour, 23);
    EXPECT_EQ(u.Minute, 59);
    // Just 18 seconds before midnight: a slightly different year length or a stray time offset
    // would turn the 21st of June into the 22nd.
    EXPECT_EQ(u.Second, 42);
}

TEST(CalendarSeasons, SameInEveryTimeZone) {
    const char* old = std::getenv("TZ");
    // Copied, because the pointer from getenv may no longer be valid once setenv has run.
    const std::string saved = old ? old : "";
    // In this notation the sign is reversed, so JST-9 lies nine hours ahead of UTC. The last two
    // zones have daylight saving time, one in each hemisphere.
    for (const char* zone : {"UTC0", "JST-9", "EST5EDT,M3.2.0,M11.1.0", "NZST-12NZDT,M9.5.0,M4.1.0/3"}) {
        setenv("TZ", zone, 1);
        tzset();
        SCOPED_TRACE(zone);
        // A failed assertion in the helper returns to this loop, so the time zone is still
        // restored below.
        ExpectSeasonDays();
    }
    // The zone is shared by the whole process, so later tests would see a changed one. A variable
    // that was not set is removed again, which is not the same as setting it to an empty text.
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST(CalendarSeasons, OtherMonthsGiveNoRecord) {
    // 0, 15 and -3 are divisible by 3 but are no months, so a test of the remainder alone would
    // let them through. The record handed in must stay as it was.
    for (int month : {0, 1, 2, 4, 5, 7, 8, 10, 11, 13, 15, -3}) {
        THoliday h;
        h.Name = "kept";
        EXPECT_FALSE(SeasonHoliday(2024, month, h)) << month;
        EXPECT_EQ(h.Name, "kept");
    }
}

TEST(CalendarHolidays, EmptyTablesMarkNoDay) {
    THolidayTables t;
    // Uses a leap year, so February 29th is covered as well.
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= DaysInMonth(2024, month); ++day) {
            ASSERT_FALSE(t.IsHoliday(2024, month, day, false)) << month << "-" << day;
            ASSERT_FALSE(t.IsHoliday(2024, month, day, true)) << month << "-" << day;
        }
    EXPECT_EQ(t.FindYearHoliday(2024, 1, 1), nullptr);
    EXPECT_EQ(t.FindWeekRule(1, 1, 2), nullptr);
}

TEST(CalendarHolidays, LookUpsFindWhatIsThere) {
    THolidayTables t;
    // The rules are kept by month with January at index 0. The 2 in the rule picks the second such
    // weekday of the month.
    t.WeekRules[0].push_back(TPhWeek{1, 2, 1, "second Monday"});  // Monday counted from Sunday
    EXPECT_TRUE(t.IsHoliday(2024, 1, 8, false));                  // 2024-01-08 is the second Monday
    EXPECT_FALSE(t.IsHoliday(2024, 1, 1, false));                 // the first
    EXPECT_FALSE(t.IsHoliday(2024, 1, 9, false));
    // The last argument changes how the weekday of a rule is counted, so the same rule moves from
    // Monday the 8th to Tuesday the 9th.
    EXPECT_FALSE(t.IsHoliday(2024, 1, 8, true));  // from Monday, 1 is Tuesday
    EXPECT_TRUE(t.IsHoliday(2024, 1, 9, true));

    THoliday h;
    h.Day = 5;
    h.Month = 5;
    h.Holiday = 1;
    // Dates of this table count for their own year only, which the look-ups for 2025 below show.
    t.PerYear.push_back(TYearHolidays{2024, {h}});
    ASSERT_NE(t.FindYearHoliday(2024, 5, 5), nullptr);
    EXPECT_EQ(t.FindYearHoliday(2025, 5, 5), nullptr);
    EXPECT_EQ(t.FindYearHoliday(2024, 5, 6), nullptr);
    EXPECT_TRUE(t.IsHoliday(2024, 5, 5, false));
    EXPECT_FALSE(t.IsHoliday(2025, 5, 5, false));
}

// A list of dated pictures cut into day groups, as the date sort leaves it.
struct TDayList {
    TPictList Picts;
    std::vector<TSortPict> Groups;

    // Appends the pictures of one day and a group over exactly that range, with Last inclusive.
    // The days must be added in date order for the list to look like a sorted one. Folded sets a
    // mark on the group; its pictures still go into the same list.
    void AddDay(int y, int m, int d, int count, int folded = 0) {
        TSortPict g;
        g.First = static_cast<int32_t>(Picts.size());
        g.Count = count;
        g.Last = g.First + count - 1;
        g.KeyValue2 = folded;
        g.Year = static_cast<int16_t>(y);
        g.Month = static_cast<uint8_t>(m);
        g.Day = static_cast<uint8_t>(d);
        for (int i = 0; i < count; ++i) {
            UPictInfo p = NewPictInfo();
            p->FileName = std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d) + "_" +
                std::to_string(i) + ".jpg";
            p->ShotDate = PlDateToDos(TPlDate{y, m, d, 12, 30, 0});
            Picts.push_back(std::move(p));
        }
        Groups.push_back(g);
    }
};

// The groups and their picture positions, used as plain numbers further down: April 30th has 0,
// May 3rd has 1 to 2, May 10th has 3, May 20th has 4 to 6, June 1st has 7 and January 2nd, 2025
// has 8 to 11.
TDayList MayList() {
    TDayList l;
    l.AddDay(2024, 4, 30, 1);
    l.AddDay(2024, 5, 3, 2);
    l.AddDay(2024, 5, 10, 1, 1);  // folded
    l.AddDay(2024, 5, 20, 3);
    l.AddDay(2024, 6, 1, 1);
    l.AddDay(2025, 1, 2, 4);
    return l;
}

TEST(CalendarDays, GroupsGoToTheirDays) {
    TDayList l = MayList();
    // The third picture becomes the cover of May 20th, so it has to be drawn in place of the
    // first.
    l.Groups[3].CoverPict = l.Picts[l.Groups[3].First + 2].get();
    std::vector<std::string> drawn;
    TCalDayBitmapMaker maker = [&](TPictInfo& p) {
        drawn.push_back(p.FileName);
        return std::make_unique<TDibBitmap>(4, 3);
    };
    TCalDayCells cells;
    ASSERT_TRUE(FillDayCells(cells, l.Groups, l.Picts, 2024, 5, nullptr, maker));
    for (int d = 1; d <= 31; ++d) {
        // The cells are indexed by the day. May 10th stays empty because its group is folded.
        const TSortPict* want = d == 3 ? &l.Groups[1] : d == 20 ? &l.Groups[3] : nullptr;
        EXPECT_EQ(CellGroup(cells[d], l.Groups), want) << d;
        EXPECT_EQ(cells[d].Bitmap != nullptr, want != nullptr) << d;
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"2024-5-3_0.jpg", "2024-5-20_2.jpg"}));

    // Another month frees the old bitmaps and hands out its own days.
    ASSERT_TRUE(FillDayCells(cells, l.Groups, l.Picts, 2024, 6, nullptr, maker));
    EXPECT_EQ(CellGroup(cells[3], l.Groups), nullptr);
    EXPECT_EQ(cells[3].Bitmap, nullptr);
    EXPECT_EQ(CellGroup(cells[1], l.Groups), &l.Groups[4]);
    // July has no group: the call returns false, but the cells of June must be emptied all the
    // same.
    EXPECT_FALSE(FillDayCells(cells, l.Groups, l.Picts, 2024, 7, nullptr, maker));
    for (const auto& c : cells) EXPECT_EQ(CellGroup(c, l.Groups), nullptr);
}

// Records deleted and the list regrouped after the cells were filled: a cell never hands out a
// group that no longer holds its day, and a deleted cover is never shown.
TEST(CalendarDays, CellsAndCoversSurviveDeletionAndRegrouping) {
    TDayList l = MayList();
    TCalDayCells cells;
    ASSERT_TRUE(FillDayCells(cells, l.Groups, l.Picts, 2024, 5, nullptr, nullptr));
    ASSERT_EQ(CellGroup(cells[20], l.Groups), &l.Groups[3]);

    // the cover of May 20th is deleted: its first picture shows instead
    TSortPict& may20 = l.Groups[3];
    const int coverAt = may20.First + 2;
    may20.CoverPict = l.Picts[coverAt].get();
    // The picture is destroyed here while the group still keeps its address. DayPictureOf
    // therefore has to find the cover among the pictures of the group before using it.
    l.Picts.erase(l.Picts.begin() + coverAt);
    may20.Last -= 1;
    EXPECT_EQ(DayPictureOf(may20, l.Picts), l.Picts[may20.First].get());
    // a cover that went to another group is not this day's picture either
    may20.CoverPict = l.Picts[0].get();
    EXPECT_EQ(DayPictureOf(may20, l.Picts), l.Picts[may20.First].get());

    // regrouped with fewer groups: the index of May 20th is gone or holds another day
    l.Groups.erase(l.Groups.begin() + 1, l.Groups.begin() + 3);
    EXPECT_EQ(CellGroup(cells[3], l.Groups), nullptr);
    EXPECT_EQ(CellGroup(cells[20], l.Groups), nullptr);
    l.Groups.clear();
    for (const auto& c : cells) EXPECT_EQ(CellGroup(c, l.Groups), nullptr);
}

TEST(CalendarDays, UndatedGroupsAreDatedFromTheirFirstPicture) {
    TDayList l = MayList();
    // A group with year, month and day 0 counts as undated; FillDayCells has to work the date out
    // and store it in the group.
    for (auto& g : l.Groups) g.Year = g.Month = g.Day = 0;
    l.Picts[l.Groups[1].First]->ShotDate = 0;  // read from its EXIF on demand
    int reads = 0;
    TCalExifReader reader = [&](TPictInfo& p) {
        ++reads;
        p.ShotDate = PlDateToDos(TPlDate{2024, 5, 4, 9, 0, 0});
    };
    TSortPict outside;
    outside.First = 99;  // beyond the list: never dated, never shown
    l.Groups.push_back(outside);
    TCalDayCells cells;
    ASSERT_TRUE(FillDayCells(cells, l.Groups, l.Picts, 2024, 5, reader, nullptr));
    // The other first pictures have a shooting date already, so the reader is asked for this one
    // alone.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(CellGroup(cells[4], l.Groups), &l.Groups[1]);
    // Groups outside the month asked for get their dates too.
    EXPECT_EQ(l.Groups[5].Year, 2025);
    EXPECT_EQ(l.Groups[5].Day, 2);
    EXPECT_EQ(l.Groups.back().Month, 0);
}

TEST(CalendarDays, MonthCounts) {
    const TDayList l = MayList();
    const std::vector<TYearCounts> counts = MonthCountsOf(l.Groups);
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0].Year, 2024);
    const std::array<int32_t, 12> y2024{0, 0, 0, 1, 6, 1, 0, 0, 0, 0, 0, 0};
    // May adds up to 2 + 1 + 3 = 6, so folded groups are counted here although the day cells leave
    // them out.
    EXPECT_EQ(counts[0].Counts, y2024);
    EXPECT_EQ(counts[1].Year, 2025);
    EXPECT_EQ(counts[1].Counts[0], 4);
    EXPECT_EQ(FirstGroupOfMonth(l.Groups, 2024, 5), 1);
    EXPECT_EQ(FirstGroupOfMonth(l.Groups, 2024, 7), -1);
    // Picture 5 lies in the range 4 to 6 of the fourth group; a position past the list gives -1.
    EXPECT_EQ(GroupIndexOfPict(l.Groups, 5), 3);
    EXPECT_EQ(GroupIndexOfPict(l.Groups, 100), -1);
}

}  // namespace

namespace {

TEST(CalendarYearPage, BlocksAndProportions) {
    // Three rows of four blocks, starting with November 2024. The blocks run row by row, so index
    // 4 is the first of the second row.
    const auto blocks = LayoutYearPage(Rect(0, 0, 1000, 800), 3, 4, 2024, 11, 0);
    ASSERT_EQ(blocks.size(), 12u);
    // Margins 16 and 6, gaps 10 and 8: blocks (968 - 30) div 4 wide, (788 - 16) div 3 high.
    EXPECT_EQ(blocks[0].Block, Rect(16, 6, 250, 263));
    // 16 + 234 + 10 = 260 across; one row down it is 6 + 257 + 8 = 271.
    EXPECT_EQ(blocks[1].Block, Rect(260, 6, 494, 263));
    EXPECT_EQ(blocks[4].Block, Rect(16, 271, 250, 528));
    // u = 234 / 27, v = 257 / 7.5
    EXPECT_EQ(blocks[0].Number, Rect(16, 13, 51, 57));
    EXPECT_EQ(blocks[0].Name, Rect(55, 16, 250, 57));
    EXPECT_EQ(blocks[0].Grid, Rect(16, 57, 250, 263));
    // Consecutive months over the turn of the year.
    EXPECT_EQ(blocks[0].Month, 11);
    EXPECT_EQ(blocks[1].Month, 12);
    EXPECT_EQ(blocks[2].Year, 2025);
    EXPECT_EQ(blocks[2].Month, 1);
    EXPECT_EQ(blocks[11].Year, 2025);
    EXPECT_EQ(blocks[11].Month, 10);
    // The 1st is a Saturday, so 6 + 28 = 34 cells need five rows.
    EXPECT_EQ(blocks[3].Days.RowsInUse, 5);  // February 2025

    const auto shifted = LayoutYearPage(Rect(0, 0, 1000, 800), 3, 4, 2024, 11, 1.5);
    // u is 234 / 27, about 8.67, so a shift of 1.5 gives 13 pixels.
    EXPECT_EQ(shifted[0].Number.Left, 16 + 13);  // round(1.5 u)
    // No rows, or a page smaller than its margins, give an empty list and no blocks of size zero.
    EXPECT_TRUE(LayoutYearPage(Rect(0, 0, 1000, 800), 0, 4, 2024, 1, 0).empty());
    EXPECT_TRUE(LayoutYearPage(Rect(0, 0, 3, 3), 3, 4, 2024, 1, 0).empty());
}

TEST(CalendarYearPage, SpreadHalves) {
    TRect a, b;
    SplitSpread(Rect(10, 20, 1011, 500), a, b);
    // The width 1001 is odd: the left half gets 500 and the right one 501. Both share the edge
    // 510, which belongs to the right half because Right is exclusive.
    EXPECT_EQ(a, Rect(10, 20, 510, 500));
    EXPECT_EQ(b, Rect(510, 20, 1011, 500));
}

}  // namespace

namespace {

// Three pictures in name order whose days are 9, 2 and 5, so sorting by date has to change the
// order. There are no groups yet.
TPicLS NameSortedDoc() {
    TPicLS doc;
    doc.Table.Dirs.push_back(TDirMap{"/pics/", 3});
    const char* names[] = {"a.jpg", "b.jpg", "c.jpg"};
    const int days[] = {9, 2, 5};
    for (int i = 0; i < 3; ++i) {
        UPictInfo p = NewPictInfo();
        p->FileName = names[i];
        p->Exif.Kind = 2;
        p->ShotDate = PlDateToDos(TPlDate{2024, 5, days[i], 8, 0, 0});
        p->FileDate = p->ShotDate;
        doc.Table.Picts.push_back(std::move(p));
    }
    doc.Header.SortKey = 0;
    doc.Header.SortGrouped = 1;
    return doc;
}

TEST(CalendarSort, NameSortedListIsSortedByShootingDate) {
    TPicLS doc = NameSortedDoc();
    SortForCalendar(doc, nullptr);
    // The sort key is changed in the document itself, so the list stays sorted by date afterwards.
    EXPECT_EQ(doc.Header.SortKey, 1);
    ASSERT_EQ(doc.Table.Picts.size(), 3u);
    EXPECT_EQ(doc.Table.Picts[0]->FileName, "b.jpg");
    EXPECT_EQ(doc.Table.Picts[2]->FileName, "a.jpg");
    ASSERT_EQ(doc.Groups.size(), 3u);  // one group a day
    TCalDayCells cells;
    ASSERT_TRUE(FillDayCells(cells, doc.Groups, doc.Table.Picts, 2024, 5, nullptr, nullptr));
    ASSERT_NE(CellGroup(cells[5], doc.Groups), nullptr);
    EXPECT_EQ(DayPictureOf(*CellGroup(cells[5], doc.Groups), doc.Table.Picts)->FileName, "c.jpg");
}

TEST(CalendarSort, HostSortComesInstead) {
    TPicLS doc = NameSortedDoc();
    int calls = 0;
    SortForCalendar(doc, [&](bool& sorted) {
        ++calls;
        // Setting the flag reports that the caller has dealt with the sorting. SortForCalendar
        // then leaves key and order as they are, as the checks below show.
        sorted = true;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(doc.Header.SortKey, 0);
    EXPECT_EQ(doc.Table.Picts[0]->FileName, "a.jpg");
}

}  // namespace

#pragma once
// One month as a page: the 6 x 7 grid of days (weeks from Sunday), the page's rectangles and its
// cells, and the day under a point. The drawing lives with the canvas; this is the arithmetic.
#include <array>
#include <cstddef>
#include <cstdint>

#include "base/core/Geometry.h"

// A cell of the fifth or sixth row that holds no day.
constexpr uint8_t kCalFiller = 0xFF;
constexpr int kCalRows = 6;
constexpr int kCalColumns = 7;
constexpr int kCalCells = kCalRows * kCalColumns;

struct TCalMonthGrid {
    int16_t Year = 0;
    int16_t Month = 0;
    int16_t DayCount = 0;
    int FirstColumn = 0;  // weekday of day 1, Sunday = 0
    int RowsInUse = 0;
    // Row-major: 1..31 a day, 0 a cell in front of day 1, kCalFiller an unused cell of rows 5 and 6.
    std::array<uint8_t, kCalCells> Days{};

    void Compute(int year, int month);
    uint8_t Day(int row, int column) const { return Days[row * kCalColumns + column]; }
    // The cells of the rows in use that hold a day or the blank in front of day 1.
    bool LaidOut(int k) const { return k / kCalColumns < RowsInUse && Days[k] != kCalFiller; }
};

// Weekday of a date, Sunday = 0, from the calendar alone (no clock, no time zone).
int CalWeekday(int year, int month, int day);

struct TCalCell {
    bool LaidOut = false;
    TRect Cell;
    TRect Number;  // days only
};

struct TCalDayHit {
    int Year = 0, Month = 0, Day = 0, Column = 0, Row = 0;
};

class TCalPageLayout {
public:
    TCalPageLayout();

    void SetMonth(int year, int month);
    int Year() const { return FGrid.Year; }
    int Month() const { return FGrid.Month; }
    const TCalMonthGrid& Grid() const { return FGrid; }

    // Lays the page out in r; the grid is recomputed first when the month changed. False when the
    // grid is too small to show (nothing is to be drawn then).
    bool Layout(const TRect& r);
    bool Drawable() const { return FDrawable; }

    const TRect& Page() const { return FPage; }
    const TRect& Inner() const { return FInner; }
    const TRect& NumberRect() const { return FNumber; }
    const TRect& NameRect() const { return FName; }
    const TRect& WeekdayBand() const { return FWeekdays; }
    const TRect& GridRect() const { return FGridRect; }
    int Band() const { return FBand; }                    // b: title band height
    int WeekdayHeight() const { return FWeekdayHeight; }  // w
    int Gap() const { return FGap; }                      // g
    int ColumnWidth() const { return FColumnWidth; }      // K
    int RowHeight() const { return FRowHeight; }          // L
    const TCalCell& Cell(int k) const { return FCells[k]; }

    bool HitTestDay(TPoint p, TCalDayHit& hit) const;
    // The whole cell of each day of the month into the slot of its number (1..31); the other
    // slots are left as they are.
    void GetDayRects(std::array<TRect, 32>& rects) const {
        ForEachDayCell([&rects](int day, const TRect& r) { rects[day] = r; });
    }
    template <class F>
    void ForEachDayCell(F f) const {
        for (int k = 0; k < kCalCells; ++k) {
            const uint8_t d = FGrid.Days[k];
            if (FCells[k].LaidOut && d >= 1 && d <= 31) f(int(d), FCells[k].Cell);
        }
    }

private:
    TCalMonthGrid FGrid;
    bool FRecompute = true;
    bool FDrawable = false;
    TRect FPage, FInner, FNumber, FName, FWeekdays, FGridRect;
    int FBand = 0, FWeekdayHeight = 0, FGap = 0, FColumnWidth = 0, FRowHeight = 0;
    std::array<TCalCell, kCalCells> FCells{};
};

// Exclusive right and bottom, as the window system tests points.
inline bool CalPointInRect(TPoint p, const TRect& r) {
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

/*
 * Works out a month's day grid and the rectangles of its page, and finds the day under a point.
 * SetMonth only notes the new month; Layout recomputes the grid when needed and then derives the
 * rectangles and cells from the page size. HitTestDay reads those results, so Layout has to run
 * after SetMonth before points are tested or cells are drawn.
 */
#include "picturelist/core/CalendarMonth.h"

#include "base/core/DateTime.h"
#include "base/core/Numbers.h"

int CalWeekday(int year, int month, int day) {
    // Sakamoto's rule on the proleptic Gregorian calendar.
    static const int kOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, so that the leap day comes last. For 1
    // January 2024 the sum is 2023 + 505 - 20 + 5 + 0 + 1 = 2514, which leaves 1, a Monday. The
    // month must be 1 to 12, as it indexes the table.
    if (month < 3) year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7;
}

void TCalMonthGrid::Compute(int year, int month) {
    Year = static_cast<int16_t>(year);
    Month = static_cast<int16_t>(month);
    DayCount = static_cast<int16_t>(DaysInMonth(year, month));
    FirstColumn = CalWeekday(year, month, 1);
    for (int k = 0; k < kCalCells; ++k) {
        // March 2024 begins on a Friday, column 5, so its 31 days fill cells 5 to 35 and reach the
        // sixth row.
        const bool inMonth = k >= FirstColumn && k < FirstColumn + DayCount;
        Days[k] = inMonth ? static_cast<uint8_t>(k - FirstColumn + 1) : 0;
        if (!inMonth && k >= 4 * kCalColumns) Days[k] = kCalFiller;
    }
    // The first cell of a row is enough to test, because days run without gaps. February 2015
    // starts on a Sunday and ends in cell 27, so cell 28 is filler and four rows remain.
    if (Days[4 * kCalColumns] == kCalFiller) RowsInUse = 4;
    else if (Days[5 * kCalColumns] == kCalFiller) RowsInUse = 5;
    else RowsInUse = 6;
}

TCalPageLayout::TCalPageLayout() {
    const TDateTimeParts now = DecodeDateTime(Now());
    SetMonth(now.Year, now.Month);
}

void TCalPageLayout::SetMonth(int year, int month) {
    FGrid.Year = static_cast<int16_t>(year);
    FGrid.Month = static_cast<int16_t>(month);
    FRecompute = true;
}

bool TCalPageLayout::Layout(const TRect& r) {
    if (FRecompute) {
        FGrid.Compute(FGrid.Year, FGrid.Month);
        FRecompute = false;
    }
    FPage = r;
    // A page of 1000 x 1000 gets margins of 16 and 8, leaving an inner height of 984. Band,
    // weekday strip and gap become 44, 30 and 5, and the day grid runs from 92 to 992.
    const int m = static_cast<int>(Round(0.016 * r.Width()));
    const int n = static_cast<int>(Round(0.008 * r.Height()));
    FInner = Rect(r.Left + m, r.Top + n, r.Right - m, r.Bottom - n);
    const int h = FInner.Height();
    FBand = static_cast<int>(Round(0.045 * h));
    FWeekdayHeight = static_cast<int>(Round(0.03 * h));
    FGap = static_cast<int>(Round(0.005 * h));
    const int b = FBand, w = FWeekdayHeight, g = FGap;
    FNumber = Rect(FInner.Left, FInner.Top, FInner.Left + 2 * b, FInner.Top + b);
    FName = Rect(FNumber.Right, FInner.Top + b / 5, FInner.Right, FNumber.Bottom);
    FWeekdays = Rect(FInner.Left, FNumber.Bottom + g, FInner.Right, FNumber.Bottom + g + w);
    FGridRect = Rect(FInner.Left, FWeekdays.Bottom + g, FInner.Right, FInner.Bottom);
    FColumnWidth = FGridRect.Width() / kCalColumns;
    // The division drops a remainder, so the right edge is pulled in to end exactly at the seventh
    // column, and the weekday strip follows it.
    FGridRect.Right = FGridRect.Left + kCalColumns * FColumnWidth;
    FWeekdays.Right = FGridRect.Right;
    // Cells of an earlier layout must not survive, or a month with fewer rows would keep
    // rectangles from the old one.
    for (TCalCell& c : FCells) c = TCalCell{};
    // Six rows are assumed here whatever the month uses, so whether a page size is drawable does
    // not change from month to month.
    FDrawable = FColumnWidth > 4 && FGridRect.Height() / kCalRows > 4;
    if (!FDrawable) {
        FRowHeight = 0;
        return false;
    }
    const int K = FColumnWidth;
    const int L = FRowHeight = FGridRect.Height() / FGrid.RowsInUse;
    for (int k = 0; k < kCalCells; ++k) {
        if (!FGrid.LaidOut(k)) continue;
        const int row = k / kCalColumns, col = k % kCalColumns;
        TCalCell& c = FCells[k];
        c.LaidOut = true;
        c.Cell = Rect(FGridRect.Left + col * K, FGridRect.Top + row * L, FGridRect.Left + col * K + K,
                      FGridRect.Top + row * L + L);
        // Blank cells in front of day 1 are laid out but keep an empty number rectangle.
        if (FGrid.Days[k] != 0) {
            const int x = c.Cell.Left + K / 16, y = c.Cell.Top + L / 16;
            c.Number = Rect(x, y, x + K, y + L / 5 + 8);
        }
    }
    return true;
}

bool TCalPageLayout::HitTestDay(TPoint p, TCalDayHit& hit) const {
    if (!FDrawable || !CalPointInRect(p, FPage) || !CalPointInRect(p, FInner)) return false;
    for (int k = 0; k < kCalCells; ++k) {
        if (!FCells[k].LaidOut || !CalPointInRect(p, FCells[k].Cell)) continue;
        const uint8_t d = FGrid.Days[k];
        // A blank in front of day 1 is a cell without a day, so it counts as a miss; hit is
        // written only on success.
        if (d < 1 || d > 31) return false;
        hit = TCalDayHit{FGrid.Year, FGrid.Month, d, k % kCalColumns, k / kCalColumns};
        return true;
    }
    return false;
}

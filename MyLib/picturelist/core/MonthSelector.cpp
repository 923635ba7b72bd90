/*
 * Keeps the chosen year and month and lays out five year cells over twelve month cells. Place
 * works from the sizes SetTextMetrics sets, so that has to run first, and HitTest answers false
 * until Place has run. The rectangles belong to cell positions, not years, so a change of
 * FFirstYear relabels the row without another Place.
 */
#include "picturelist/core/MonthSelector.h"

#include "picturelist/core/CalendarMonth.h"

void TSelMonthState::SetTextMetrics(int tw, int th) {
    FCellWidth = tw + 9;
    FCellHeight = th + 4;
    // Five cells of tw + 9 across; down, three rows of th + 4 plus the gaps of 5 and 2 that Place
    // leaves.
    FTotalWidth = 5 * tw + 45;
    FTotalHeight = 3 * th + 19;
}

// For 2020 a first year from 2017 to 2019 stays; another one, the initial 0 included, becomes
// 2018, with 2020 in the middle.
void TSelMonthState::SetYearMonth(int year, int month) {
    FYear = year;
    FMonth = month;
    // Keep the year off the end cells and inside the row.
    if (FFirstYear <= 0 || FFirstYear >= year || FFirstYear <= year - 4) FFirstYear = year - 2;
}

void TSelMonthState::AddYearCounts(int year, const std::array<int32_t, 12>& counts) {
    for (TYearCounts& c : FCounts) {
        if (c.Year == year) {
            c.Counts = counts;
            return;
        }
    }
    FCounts.push_back(TYearCounts{static_cast<int16_t>(year), counts});
}

const TYearCounts* TSelMonthState::FindYearCounts(int year) const {
    for (const TYearCounts& c : FCounts)
        if (c.Year == year) return &c;
    return nullptr;
}

void TSelMonthState::Place(TPoint p) {
    FPlaced = true;
    FBounds = Rect(p.X, p.Y, p.X + FTotalWidth, p.Y + FTotalHeight);
    for (int i = 0; i < 5; ++i)
        FYearCells[i] = Rect(p.X + i * FCellWidth, p.Y, p.X + (i + 1) * FCellWidth, p.Y + FCellHeight);
    const int mw = FCellWidth * 8 / 10;  // floor(0.8 x cell width), widths are never negative
    // A cell width of 41 gives mw 32: six months take 192 of the 205 and start 6 in.
    const int left = p.X + (FTotalWidth - 6 * mw) / 2;
    for (int m = 0; m < 12; ++m) {
        const int top = p.Y + FCellHeight + 5 + (m / 6) * (FCellHeight + 2);
        const int x = left + (m % 6) * mw;
        FMonthCells[m] = Rect(x, top, x + mw, top + FCellHeight);
    }
}

TSelCellTone TSelMonthState::YearTone(int i) const {
    const int year = FFirstYear + i;
    if (year == FYear) return TSelCellTone::Highlight;
    return FindYearCounts(year) ? TSelCellTone::SkyBlue : TSelCellTone::White;
}

TSelCellTone TSelMonthState::MonthTone(int month) const {
    if (month == FMonth) return TSelCellTone::Highlight;
    const TYearCounts* c = FindYearCounts(FYear);
    return c && c->Counts[month - 1] > 0 ? TSelCellTone::SkyBlue : TSelCellTone::White;
}

int TSelMonthState::FirstMonthWithPictures(int year) const {
    if (const TYearCounts* c = FindYearCounts(year))
        for (int m = 0; m < 12; ++m)
            if (c->Counts[m] > 0) return m + 1;
    return 1;
}

bool TSelMonthState::HitTest(TPoint p) {
    if (!FPlaced) return false;
    for (int i = 0; i < 5; ++i) {
        if (!CalPointInRect(p, FYearCells[i])) continue;
        FYear = FFirstYear + i;
        // An end cell slides the row by one, so the picked year moves to cell 1 or 3 and has
        // neighbours on both sides.
        if (i == 0) --FFirstYear;
        if (i == 4) ++FFirstYear;
        FHitYear = FYear;
        // FMonth keeps its value here; the month found goes to FHitMonth alone.
        FHitMonth = FirstMonthWithPictures(FYear);
        return true;
    }
    for (int m = 1; m <= 12; ++m) {
        if (!CalPointInRect(p, FMonthCells[m - 1])) continue;
        FMonth = m;
        FHitYear = FYear;
        FHitMonth = m;
        return true;
    }
    return false;
}

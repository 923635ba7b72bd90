#pragma once
// The month selector's state: a row of five years above two rows of six months, the picture
// counts per month that colour them, where the cells lie and which one a point picks.
#include <array>
#include <cstdint>
#include <vector>

#include "base/core/Geometry.h"

struct TYearCounts {
    int16_t Year = 0;
    std::array<int32_t, 12> Counts{};  // months 1..12
};

enum class TSelCellTone { White, Highlight, SkyBlue };

class TSelMonthState {
public:
    // From the text rectangle width of "8888" and the height of "8" in the selector's font.
    void SetTextMetrics(int tw, int th);
    int CellWidth() const { return FCellWidth; }
    int CellHeight() const { return FCellHeight; }
    int TotalWidth() const { return FTotalWidth; }
    int TotalHeight() const { return FTotalHeight; }

    void SetYearMonth(int year, int month);
    int Year() const { return FYear; }
    int Month() const { return FMonth; }
    int FirstYear() const { return FFirstYear; }

    // Replaces the counts of the year, adding its record when there is none.
    void AddYearCounts(int year, const std::array<int32_t, 12>& counts);
    const TYearCounts* FindYearCounts(int year) const;
    const std::vector<TYearCounts>& Counts() const { return FCounts; }

    // Places the cells with the selector's top-left at p; the hit test uses the last placing.
    void Place(TPoint p);
    bool Placed() const { return FPlaced; }
    const TRect& Bounds() const { return FBounds; }
    const TRect& YearCell(int i) const { return FYearCells[i]; }
    const TRect& MonthCell(int month) const { return FMonthCells[month - 1]; }
    TSelCellTone YearTone(int i) const;
    TSelCellTone MonthTone(int month) const;

    // True when a year or month cell was hit; the choice is in HitYear and HitMonth.
    bool HitTest(TPoint p);
    int HitYear() const { return FHitYear; }
    int HitMonth() const { return FHitMonth; }

private:
    int FirstMonthWithPictures(int year) const;

    int FYear = 0, FMonth = 0, FFirstYear = 0;
    int FCellWidth = 0, FCellHeight = 0, FTotalWidth = 0, FTotalHeight = 0;
    std::vector<TYearCounts> FCounts;
    bool FPlaced = false;
    TRect FBounds;
    std::array<TRect, 5> FYearCells{};
    std::array<TRect, 12> FMonthCells{};
    int FHitYear = 0, FHitMonth = 0;
};

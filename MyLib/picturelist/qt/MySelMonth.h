#pragma once
// The month selector drawn on a canvas: five years above two rows of six months, the months
// with pictures in sky blue, the current year and month highlighted.
#include "picturelist/core/MonthSelector.h"
#include "platform/vcl/Canvas.h"

class TMySelMonth {
public:
    explicit TMySelMonth(const TFont* font);  // the list's font, not owned

    void SetCanvas(TCanvas* canvas) { FCanvas = canvas; }
    void SetYearMonth(int year, int month) { FState.SetYearMonth(year, month); }
    void AddYearCounts(int year, const std::array<int32_t, 12>& counts) { FState.AddYearCounts(year, counts); }
    // Draws at p when a canvas is set; with background the area is filled white first.
    void Paint(TPoint p, bool background);
    bool HitTest(TPoint p) { return FState.HitTest(p); }

    int Year() const { return FState.Year(); }
    int Month() const { return FState.Month(); }
    int HitYear() const { return FState.HitYear(); }
    int HitMonth() const { return FState.HitMonth(); }
    int TotalWidth() const { return FState.TotalWidth(); }
    int TotalHeight() const { return FState.TotalHeight(); }
    const TSelMonthState& State() const { return FState; }

    static constexpr TColor HighlightColor = RGB(254, 167, 0);

private:
    void PaintCell(const TRect& r, TSelCellTone tone, int number);

    const TFont* FFont;
    TCanvas* FCanvas = nullptr;
    TSelMonthState FState;
};

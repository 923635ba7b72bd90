#pragma once
// One month page drawn on a canvas: title, weekday band and day grid, weeks from Sunday.
#include <string>

#include "base/core/DigitSizes.h"
#include "picturelist/core/CalendarDays.h"
#include "picturelist/core/CalendarMonth.h"
#include "platform/vcl/Canvas.h"

class TCalBase {
public:
    TCalBase();  // the current month

    // Required before any layout: names the canvas font and measures its digit sizes.
    void SetCanvas(TCanvas* canvas, const std::string& fontName);
    void SetMonth(int year, int month, bool repaint);
    int Year() const { return FLayout.Year(); }
    int Month() const { return FLayout.Month(); }

    // Lays the page out in r; with paint it is drawn too.
    void Render(const TRect& r, bool paint);
    bool HitTestDay(TPoint p, TCalDayHit& hit) const { return FLayout.HitTestDay(p, hit); }
    void GetDayRects(TCalDayCells& cells) const {
        FLayout.ForEachDayCell([&cells](int day, const TRect& r) { cells[day].Rect = r; });
    }
    const TCalPageLayout& Layout() const { return FLayout; }

    static const char* MonthName(int month);
    static TColor MonthColor(int month);
    static TColor ColumnColor(int column);

private:
    void Paint();
    void DrawText(const std::string& text, TRect r, unsigned flags, TColor color);

    TCanvas* FCanvas = nullptr;
    std::string FFontName;
    TDigitSizeTable FSizes;
    TCalPageLayout FLayout;
    bool FShadows = true;
};

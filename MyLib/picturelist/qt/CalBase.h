#pragma once
// One month page drawn on a canvas: title, weekday band and day grid, weeks from Sunday.
#include <string>

#include "base/core/DigitSizes.h"
#include "picturelist/core/CalendarDays.h"
#include "picturelist/core/CalendarHolidays.h"
#include "picturelist/core/CalendarMonth.h"
#include "picturelist/core/CalendarYear.h"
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
    // Two page slots: mode 0 draws the first slot in r, modes 1 and 2 a spread of both halves, filled
    // white and framed first when fill is set. Year pages start in January (kind 1, 3 x 4 months)
    // or in the page's month (kind 2, 4 x 3 months).
    void RenderPages(const TRect& r, TCalPageKind first, TCalPageKind second, int mode, bool fill);
    const THolidayTables& Holidays() const { return FHolidays; }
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
    void RenderSlot(const TRect& r, TCalPageKind kind);
    void PaintYearPage(const std::vector<TCalMonthBlock>& blocks);
    void DrawText(const std::string& text, TRect r, unsigned flags, TColor color);

    TCanvas* FCanvas = nullptr;
    std::string FFontName;
    TDigitSizeTable FSizes;
    TCalPageLayout FLayout;
    bool FShadows = true;
    THolidayTables FHolidays;
};

/*
 * Draws calendar pages, a single month or a year of small months, onto a canvas the caller
 * supplies. SetCanvas has to come first, because font sizes are picked from the digit sizes it
 * measures. Render lays the month page out in FLayout and may stop there, so a caller can have the
 * day rectangles without any drawing; Paint then works from that layout. RenderPages gives one or
 * two slots their rectangles, and RenderSlot sends each to the month page or to PaintYearPage.
 * Text goes through DrawText, which adds the shadow and leaves the canvas brush clear.
 */
#include "picturelist/qt/CalBase.h"

#include "base/core/Numbers.h"
#include "base/qt/forms/WindowHelpers.h"

namespace {

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
// Monday first.
const char* const kWeekdayNames[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char* const kWeekdayShort[7] = {"Mon.", "Tue.", "Wed.", "Thu.", "Fri.", "Sat.", "Sun."};
const TColor kMonthColors[12] = {RGB(255, 0, 0),   RGB(147, 112, 219), RGB(255, 0, 15),    RGB(0, 255, 127),
                                 RGB(0, 255, 0),   RGB(205, 92, 92),   RGB(0, 63, 255),    RGB(220, 78, 104),
                                 RGB(43, 142, 35), RGB(210, 105, 30),  RGB(147, 105, 233), RGB(30, 144, 47)};
constexpr TColor kWeekdayBand = RGB(179, 179, 255);
constexpr TColor kSundayBand = RGB(255, 201, 179);

void SetBold(TFont& f, bool bold) {
    TFontStyles s = f.Style();
    if (bold) s.Include(fsBold);
    else s.Exclude(fsBold);
    f.SetStyle(s);
}

// A one-pixel outline on all four edges of r.
void Outline(TCanvas& c, const TRect& r, TColor color) {
    // The clear brush keeps Rectangle from filling the inside, where a day's picture may already
    // be drawn.
    c.Brush().SetStyle(bsClear);
    c.Pen().SetColor(color);
    c.Pen().SetStyle(psSolid);
    c.Pen().SetWidth(1);
    c.Rectangle(r);
}

}  // namespace

TCalBase::TCalBase() = default;

const char* TCalBase::MonthName(int month) { return month >= 1 && month <= 12 ? kMonthNames[month - 1] : ""; }

TColor TCalBase::MonthColor(int month) { return month >= 1 && month <= 12 ? kMonthColors[month - 1] : clBlack; }

// Columns count from Sunday: 0 is Sunday, 6 is Saturday.
TColor TCalBase::ColumnColor(int column) { return column == 0 ? clRed : column == 6 ? clBlue : clBlack; }

void TCalBase::SetCanvas(TCanvas* canvas, const std::string& fontName) {
    FCanvas = canvas;
    FFontName = fontName;
    // Without a canvas the old digit sizes stay, and SetMonth, Render and RenderPages draw
    // nothing.
    if (!FCanvas) return;
    FCanvas->Font().SetName(fontName);
    MeasureDigitSizes(FSizes, *FCanvas);
}

void TCalBase::SetMonth(int year, int month, bool repaint) {
    FLayout.SetMonth(year, month);
    if (repaint && FCanvas) Render(FLayout.Page(), true);
}

void TCalBase::Render(const TRect& r, bool paint) {
    // The layout is renewed even when nothing is to be painted, since hit tests and day rectangles
    // are answered from it.
    const bool drawable = FLayout.Layout(r);
    if (paint && drawable && FCanvas) Paint();
}

// Draws one line of text, with a shadow one pixel right and down when r is more than 11 high.
// FCanvas is used unchecked, so callers test it first.
void TCalBase::DrawText(const std::string& text, TRect r, unsigned flags, TColor color) {
    TCanvas& c = *FCanvas;
    c.Brush().SetStyle(bsClear);
    flags |= DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;
    if (FShadows && r.Height() > 11) {
        // One pixel at the corner of r stands for the whole background and must be read before any
        // text covers it. On white the shadow is grey, or black under text of that same grey; on
        // other grounds it is white, or grey under white text.
        const TColor under = ColorToRGB(c.Pixel(r.Left, r.Top));
        const TColor shadowColor = ColorToRGB(clBtnShadow);
        TColor shadow;
        if (under == clWhite) shadow = ColorToRGB(color) == shadowColor ? clBlack : clBtnShadow;
        else shadow = ColorToRGB(color) == clWhite ? clBtnShadow : clWhite;
        TRect s = ShiftedRect(r, 1, 1);
        c.Font().SetColor(shadow);
        c.DrawText(text, s, flags);
    }
    c.Font().SetColor(color);
    c.DrawText(text, r, flags);
}

void TCalBase::Paint() {
    TCanvas& c = *FCanvas;
    const TCalPageLayout& l = FLayout;
    const int K = l.ColumnWidth(), L = l.RowHeight(), b = l.Band(), w = l.WeekdayHeight();
    const int month = l.Month();

    // Columns under 40 or rows under 45 pixels get the smallest size, 9. Above that, K = 100 and L
    // = 80 give min(25, 16) = 16.
    const int daySize = (K / 2 < 20 || L / 5 < 9) ? 9 : std::min(K / 4, L / 5);
    c.Font().SetSize(daySize);
    SetBold(c.Font(), true);
    for (int k = 0; k < kCalCells; ++k) {
        const TCalCell& cell = l.Cell(k);
        if (!cell.LaidOut) continue;
        // The white outline goes first, one pixel off, so that the black one drawn over it stays
        // whole.
        Outline(c, ShiftedRect(cell.Cell, 1, 1), clWhite);
        Outline(c, cell.Cell, clBlack);
        const uint8_t day = l.Grid().Days[k];
        if (day >= 1 && day <= 31)
            DrawText(std::to_string(day), cell.Number, DT_LEFT | DT_TOP, ColumnColor(k % kCalColumns));
    }

    // Title: the month number across N, then "Name Year" in the name rectangle.
    const int numberSize = std::max(1, static_cast<int>(Round(0.8 * b)));
    c.Font().SetSize(numberSize);
    // The height is looked up for size 120 at most, and half of what it leaves of b moves the
    // number down to the middle. With b = 40 the font size is 32.
    const int h = FSizes.Height(std::min(numberSize, 120));
    DrawText(std::to_string(month), ShiftedRect(l.NumberRect(), 0, (b - h) / 2 + 1), DT_CENTER | DT_TOP,
             MonthColor(month));
    c.Font().SetSize(FontSizeForBox(FSizes, b, static_cast<int>(Round(0.9 * b))));
    DrawText(std::string(MonthName(month)) + " " + std::to_string(l.Year()), l.NameRect(), DT_LEFT | DT_TOP,
             MonthColor(month));

    // Weekday band, Sunday's part salmon.
    const TRect band = l.WeekdayBand();
    // The text drawn before left the brush clear, so it must be made solid again or the band would
    // not be filled.
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(kWeekdayBand);
    c.FillRect(band);
    c.Brush().SetColor(kSundayBand);
    c.FillRect(Rect(band.Left, band.Top, band.Left + K, band.Bottom));
    const bool full = K >= 80;
    // K / 9 is the width for one character, as the longest name, Wednesday, has nine letters: a
    // column of 90 allows 10 pixels each. Columns under 80 take the short names at size 9.
    const int nameSize = full ? FontSizeForBox(FSizes, K / 9, static_cast<int>(Round(0.8 * w))) : 9;
    c.Font().SetSize(nameSize);
    const int nh = FSizes.Height(nameSize);
    for (int col = 0; col < kCalColumns; ++col) {
        // Turns a Sunday-first column into an index of the Monday-first names: column 0 gives 6
        // (Sunday), column 1 gives 0 (Monday).
        const int index = (col + 6) % 7;
        TRect r = Rect(band.Left + col * K, band.Top, band.Left + col * K + K, band.Bottom + (full ? 0 : 2));
        r = ShiftedRect(r, 0, (w - nh) / 2 + 1);
        DrawText(full ? kWeekdayNames[index] : kWeekdayShort[index], r, DT_CENTER | DT_TOP, ColumnColor(col));
    }
}

void TCalBase::RenderPages(const TRect& r, TCalPageKind first, TCalPageKind second, int mode, bool fill) {
    if (!FCanvas) return;
    // Outside modes 1 and 2 the second slot and the fill flag are ignored.
    if (mode != 1 && mode != 2) {
        RenderSlot(r, first);
        return;
    }
    if (fill) {
        FCanvas->Brush().SetStyle(bsSolid);
        FCanvas->Brush().SetColor(clWhite);
        FCanvas->Pen().SetColor(clBlack);
        FCanvas->Pen().SetStyle(psSolid);
        FCanvas->Pen().SetWidth(1);
        FCanvas->Rectangle(r);
    }
    TRect a, b;
    SplitSpread(r, a, b);
    RenderSlot(a, first);
    RenderSlot(b, second);
}

void TCalBase::RenderSlot(const TRect& r, TCalPageKind kind) {
    switch (kind) {
    case cpkMonth:
        // This lays FLayout out anew in r, so after a spread the day hits belong to the month slot
        // drawn last. Year pages leave FLayout as it was.
        Render(r, true);
        break;
    case cpkYear1:
        PaintYearPage(LayoutYearPage(r, 3, 4, Year(), 1, 0));
        break;
    case cpkYear2:
        PaintYearPage(LayoutYearPage(r, 4, 3, Year(), Month(), 0));
        break;
    default:
        break;
    }
}

void TCalBase::PaintYearPage(const std::vector<TCalMonthBlock>& blocks) {
    TCanvas& c = *FCanvas;
    SetBold(c.Font(), true);
    for (const TCalMonthBlock& b : blocks) {
        const TColor colour = MonthColor(b.Month);
        // Two digits fit the number rectangle.
        c.Font().SetSize(FontSizeForBox(FSizes, std::max(1, b.Number.Width() / 2), std::max(1, b.Number.Height())));
        DrawText(std::to_string(b.Month), b.Number, DT_CENTER | DT_TOP, colour);
        c.Font().SetSize(FontSizeForHeight(FSizes, std::max(1, b.Name.Height() * 2 / 3)));
        DrawText(MonthName(b.Month), b.Name, DT_LEFT | DT_TOP, colour);
        // Whole-pixel cells leave any remainder at the right and bottom edges. The row count is
        // raised to 1 to avoid dividing by zero, and cells of 4 pixels or less get no day numbers,
        // though the month's heading is already drawn.
        const int K = b.Grid.Width() / kCalColumns, L = b.Grid.Height() / std::max(1, b.Days.RowsInUse);
        if (K <= 4 || L <= 4) continue;
        // Each digit gets a third of the column, so two digits fill about two thirds: K = 30 and L
        // = 24 ask for a box of 10 x 16.
        c.Font().SetSize(FontSizeForBox(FSizes, K / 3, L * 2 / 3));
        for (int k = 0; k < kCalCells; ++k) {
            const uint8_t d = b.Days.Days[k];
            if (d < 1 || d > 31) continue;
            const int row = k / kCalColumns, col = k % kCalColumns;
            const TRect cell =
                Rect(b.Grid.Left + col * K, b.Grid.Top + row * L, b.Grid.Left + col * K + K, b.Grid.Top + row * L + L);
            // The block's own year is used, because a page of twelve months starting after January
            // runs into the next year.
            const TColor dayColour = FHolidays.IsHoliday(b.Year, b.Month, d, false) ? clRed : ColumnColor(col);
            DrawText(std::to_string(d), cell, DT_CENTER | DT_TOP, dayColour);
        }
    }
}

/*
 * Measures and paints the selector cell by cell, while FState decides where each cell lies and
 * which tone it has. The constructor sizes the cells from the font on a scratch bitmap, so the
 * sizes are known before a canvas is set. Paint moves the state to the given point before it asks
 * for a cell, and PaintCell puts the font style back so that bold does not reach the next one.
 */
#include "picturelist/qt/MySelMonth.h"

#include <string>

#include "imaging/qt/CanvasPaint.h"
#include "platform/vcl/Bitmap.h"

TMySelMonth::TMySelMonth(const TFont* font) : FFont(font) {
    TBitmap b(100, 100, 24);
    if (FFont) b.Canvas().Font().Assign(*FFont);
    TRect r;
    CalcTextRect(b.Canvas(), "8888", r);
    FState.SetTextMetrics(r.Width(), b.Canvas().TextHeight("8"));
}

void TMySelMonth::Paint(TPoint p, bool background) {
    if (!FCanvas) return;
    FState.Place(p);
    TCanvas& c = *FCanvas;
    if (FFont) c.Font().Assign(*FFont);
    if (background) {
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(clWhite);
        c.FillRect(FState.Bounds());
    }
    c.Pen().SetColor(clBlack);
    c.Pen().SetStyle(psSolid);
    c.Pen().SetWidth(1);
    for (int i = 0; i < 5; ++i) PaintCell(FState.YearCell(i), FState.YearTone(i), FState.FirstYear() + i);
    for (int m = 1; m <= 12; ++m) PaintCell(FState.MonthCell(m), FState.MonthTone(m), m);
}

void TMySelMonth::PaintCell(const TRect& r, TSelCellTone tone, int number) {
    TCanvas& c = *FCanvas;
    const TFontStyles saved = c.Font().Style();
    if (tone == TSelCellTone::White) {
        // The clear brush keeps Rectangle from filling the cell, so the background shows through.
        c.Brush().SetStyle(bsClear);
    } else {
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(tone == TSelCellTone::Highlight ? HighlightColor : clSkyBlue);
        c.FillRect(r);
        TFontStyles bold = saved;
        bold.Include(fsBold);
        c.Font().SetStyle(bold);
    }
    c.Pen().SetColor(clWhite);
    // White goes first, so the black outline wins where the two cross.
    c.Rectangle(ShiftedRect(r, 1, 1));
    c.Pen().SetColor(clBlack);
    c.Rectangle(r);
    TRect t = r;
    const TColor shadow = ColorToRGB(c.Font().Color()) == clWhite ? clBlack : clWhite;
    DrawShadowText(c, t, std::to_string(number), true, true, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX, shadow);
    c.Font().SetStyle(saved);
}

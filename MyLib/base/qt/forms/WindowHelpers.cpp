/*
 * Moves, sizes and measures controls and forms, and draws outlines and print tilings on a canvas.
 * The bounds helpers meet in SetControlRect, which skips a call that would change nothing, and the
 * text measurements go through MeasureTextRect.
 */
#include "base/qt/forms/WindowHelpers.h"

#include "base/core/FitRects.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

TRect ControlBoundsRect(const TControl& control) { return control.BoundsRect(); }

void SetControlRect(TControl& control, const TRect& r) {
    if (control.BoundsRect() != r) control.SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void CopyControlBounds(const TControl& from, TControl& to) { SetControlRect(to, from.BoundsRect()); }

void MoveFormTo(TForm& form, const TRect& r) {
    if (form.Left() != r.Left || form.Top() != r.Top) form.SetBounds(r.Left, r.Top, form.Width(), form.Height());
}

void FitFormToPanel(TForm& form, TControl& panel) {
    panel.SetBounds(0, 0, panel.Width(), panel.Height());
    int left = form.Left(), top = form.Top();
    // A form's bounds include its frame, so the difference between outer and client size is added:
    // a panel 150 wide in a form 300 wide with a client width of 290 gives a width of 160.
    SetControlRect(form,
                   Rect(left, top, left + panel.Width() + (form.Width() - form.ClientWidth()),
                        top + panel.Height() + (form.Height() - form.ClientHeight())));
}

TRect MeasureTextRect(const std::string& text, TCanvas& canvas) {
    TRect r{};
    // DT_CALCRECT only computes the rectangle and draws nothing.
    canvas.DrawText(text, r, DT_CALCRECT);
    return Rect(0, 0, r.Width(), r.Height());
}

void DrawRectOutline(const TRect& r, TCanvas& canvas) {
    canvas.MoveTo(r.Left, r.Top);
    canvas.LineTo(r.Right, r.Top);
    canvas.MoveTo(r.Left, r.Bottom);
    canvas.LineTo(r.Right, r.Bottom);
    canvas.MoveTo(r.Left, r.Top);
    canvas.LineTo(r.Left, r.Bottom);
    canvas.MoveTo(r.Right, r.Top);
    canvas.LineTo(r.Right, r.Bottom);
}

void MeasureDigitSizes(TDigitSizeTable& table, TCanvas& canvas) {
    // The callback changes the canvas font for each size, so the caller's size is kept here and
    // put back at the end.
    const int saved = canvas.Font().Size();
    MeasureDigitSizes(table, [&canvas](int size) {
        canvas.Font().SetSize(size);
        TRect r = MeasureTextRect("0", canvas);
        return TSize{r.Width(), r.Height()};
    });
    canvas.Font().SetSize(saved);
}

void DrawPrintTiles(TCanvas& canvas, int32_t W, int32_t H, int32_t tileW, int32_t tileH, int32_t X, int32_t Y,
                    const TPrintTiles& tiles) {
    TPrintTilesDrawing d = PrintTilesDrawing(W, H, tileW, tileH, X, Y, tiles);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(psSolid);
    canvas.Rectangle(d.Sheet);
    for (const auto& [a, b] : d.Lines) {
        canvas.MoveTo(a.X, a.Y);
        canvas.LineTo(b.X, b.Y);
    }
    if (d.Text.empty()) return;
    TRect box = MeasureTextRect(d.Text, canvas);
    // The box is as wide as the measured caption but twice as high, which leaves room for a second
    // line when the text wraps. With X = Y = 10 and a caption of 20 by 12, it runs from (13, 13)
    // to (33, 37).
    TRect r = Rect(X + 3, Y + 3, X + 3 + box.Width(), Y + 3 + 2 * box.Height());
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().SetColor(clBlack);
    canvas.DrawText(d.Text, r, DT_WORDBREAK);
}

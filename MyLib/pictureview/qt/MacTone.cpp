/*
 * Draws the tone curve with its knots and turns mouse input into edits. The curve, the knots and
 * the selection live in FTone; the control adds only the drag flag and the drawing. Mouse events
 * go to FTone in control coordinates, and its OnRedraw callback invalidates the control, so Paint
 * shows the new state.
 */
#include "pictureview/qt/MacTone.h"

#include "imaging/qt/CanvasPaint.h"

namespace {

constexpr TColor kButtonFace = 0xD8D8D8;

// The offsets -3 and +4 are uneven because Rectangle leaves out the right and bottom edges: at X =
// 10 the square covers 7 to 13, centred on the knot.
void KnotSquare(TCanvas& c, TPoint p, TColor fill) {
    c.Pen().SetColor(clBlack);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(fill);
    c.Rectangle(p.X - 3, p.Y - 3, p.X + 4, p.Y + 4);
}

}  // namespace

TMacTone::TMacTone(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, TToneKnots::kFrameRect.Right, TToneKnots::kFrameRect.Bottom);
    FTone.OnRedraw = [this] { Invalidate(); };
}

void TMacTone::Paint() {
    TCanvas& c = Canvas();
    const TRect plot = TToneKnots::kPlotRect;
    DrawFilledRect(c, TToneKnots::kFrameRect, clBlack, clWhite);
    c.Pen().SetStyle(psDot);
    c.Pen().SetColor(0x808080);
    for (int k = 1; k <= 3; ++k) {
        const int x = plot.Left + plot.Width() * k / 4, y = plot.Top + plot.Height() * k / 4;
        c.MoveTo(x, plot.Top);
        c.LineTo(x, plot.Bottom);
        c.MoveTo(plot.Left, y);
        c.LineTo(plot.Right, y);
    }
    c.Pen().SetStyle(psSolid);
    const TColor ink = Enabled() ? clBlack : kButtonFace;
    const TToneCurve& curve = FTone.Curve();
    for (int i = 0; i < 256; ++i) {
        const TPoint p = TToneKnots::ToControl(i, curve[i]);
        c.SetPixel(p.X, p.Y, ink);
    }
    const auto& knots = FTone.Knots();
    for (size_t k = 0; k < knots.size(); ++k) {
        // The index is cast to int so that a negative selection matches no knot.
        const TColor fill = static_cast<int>(k) == FTone.SelectedKnot() ? (Enabled() ? clBlack : kButtonFace) : clWhite;
        KnotSquare(c, TToneKnots::ToControl(knots[k].X, knots[k].Y), fill);
    }
    if (FTone.SpoitOn()) {
        const int v = FTone.SpoitValue();
        // The value indexes the 256-entry curve, so it must lie in 0 to 255. Drawn last, the
        // marker stays visible over a knot at the same place.
        const TPoint p = TToneKnots::ToControl(v, curve[v]);
        c.Pen().SetColor(0x0000FF);
        c.Brush().SetColor(0x0000FF);
        c.Rectangle(p.X - 3, p.Y - 3, p.X + 4, p.Y + 4);
    }
}

void TMacTone::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    FDragging = true;
    FTone.MouseDown(x, y);
}

void TMacTone::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    // A move counts as a drag only if the press began here and the left button is still down.
    const auto kind = FTone.MouseMove(x, y, FDragging && shift.Contains(ssLeft));
    if (!FDragging)
        SetCursor(kind == TToneKnots::crKnotHand         ? crHandPoint
                      : kind == TToneKnots::crCurveCross ? crCross
                                                         : crDefault);
}

void TMacTone::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    if (button != mbLeft || !FDragging) return;
    FDragging = false;
    FTone.MouseUp();
    SetCursor(crDefault);
}

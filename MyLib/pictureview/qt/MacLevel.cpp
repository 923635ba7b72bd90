/*
 * Paints and drives a levels editor: an input slider, a histogram chart, an output slider and
 * guide lines between their handles. FLevels holds the values and slider rectangles; the mouse
 * methods pass positions to it, its OnRedraw invalidates the control, and Paint reads the values
 * back.
 */
#include "pictureview/qt/MacLevel.h"

#include "imaging/qt/CanvasPaint.h"
#include "platform/vcl/DibImage.h"

namespace {

constexpr int kScaleGap = 30;  // between the bars' foot and the output scale
constexpr int kStripRows = 8;  // of the chart's colour strip, copied three times

}  // namespace

TMacLevel::TMacLevel(TComponent* owner) : TGraphicControl(owner) {
    // Mouse positions and slider rectangles pass unscaled between the control and FLevels, so the
    // size comes from TLevelKnots.
    SetBounds(0, 0, TLevelKnots::kWidth, TLevelKnots::kHeight);
    FLevels.OnRedraw = [this] { Invalidate(); };
}

void TMacLevel::PaintSlider(TCanvas& c, const TLevelSlider& s, bool pointsDown) {
    FillRectColor(c, s.Rect, clWhite);
    const int edge = pointsDown ? s.Rect.Bottom - 1 : s.Rect.Top;
    // The track runs from value 0 at Left + 5 to value 255 at Left + 260.
    DrawLineColor(c, {s.Rect.Left + 5, edge}, {s.Rect.Left + 260, edge}, clBlack);
    const int values[3] = {s.Black, s.Middle, s.White};
    for (int h = 0; h < 3; ++h) {
        // The 5 is half a handle's width: value 0 spans Left to Left + 10, and value 128 is
        // centred on Left + 133.
        const int cx = s.Rect.Left + values[h] + 5;
        const int base = pointsDown ? s.Rect.Top : s.Rect.Bottom - 1;
        const int tip = pointsDown ? base + 5 : base - 5;
        c.Pen().SetColor(clBlack);
        c.Pen().SetStyle(psSolid);
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(h == 2 ? clWhite : 0x808080);
        c.Polygon({{cx - 5, base}, {cx + 5, base}, {cx, tip}});
    }
}

void TMacLevel::Paint() {
    TCanvas& c = Canvas();
    DrawFilledRect(c, ClientRect(), clBlack, clWhite);
    PaintSlider(c, FLevels.Slider(TLevelKnots::lsInput), true);
    PaintSlider(c, FLevels.Slider(TLevelKnots::lsOutput), false);
    const THistGram* hist = FLevels.Histogram();
    int foot = kChartY + 110;
    if (hist && hist->Bitmap.Bitmap) {
        const TDibImage image(*hist->Bitmap.Bitmap);
        const int w = hist->Bitmap.Bounds.Width(), h = hist->Bitmap.Bounds.Height();
        c.DrawImage({kChartX, kChartY, kChartX + w, kChartY + h}, image.Image(), {0, 0, w, h});
        // The strip is taken from the last 10 rows of the bitmap. With h = 210, foot is 210 and
        // the three copies start at 240, 248 and 256.
        foot = kChartY + h - 10;
        for (int k = 0; k < 3; ++k) {
            const int y = foot + kScaleGap + k * kStripRows;
            c.DrawImage({kChartX, y, kChartX + w, y + kStripRows}, image.Image(), {0, h - 10, w, h - 10 + kStripRows});
        }
    }
    // Guide lines from each input handle to its output handle.
    const TLevelSlider& in = FLevels.Slider(TLevelKnots::lsInput);
    const TLevelSlider& out = FLevels.Slider(TLevelKnots::lsOutput);
    const int from[3] = {in.Black, in.Middle, in.White}, to[3] = {out.Black, out.Middle, out.White};
    // Not-xor with the black pen left by PaintSlider inverts what lies beneath, so the lines show
    // on light and dark parts alike.
    c.Pen().SetMode(pmNotXor);
    for (int h = 0; h < 3; ++h) {
        c.Pen().SetStyle(h == 2 ? psDot : psSolid);
        c.MoveTo(in.Rect.Left + from[h] + 5, in.Rect.Bottom);
        c.LineTo(out.Rect.Left + to[h] + 5, out.Rect.Top);
    }
    // Put back, or later drawing with this pen would be combined with the background too.
    c.Pen().SetMode(pmCopy);
    c.Pen().SetStyle(psSolid);
}

void TMacLevel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    FDragging = true;
    FLevels.MouseDown(x, y);
}

void TMacLevel::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    // A handle is dragged only if the press began on this control and the left button is still
    // down.
    const bool overHandle = FLevels.MouseMove(x, y, FDragging && shift.Contains(ssLeft));
    if (FDragging) SetCursor(overHandle ? crHandPoint : crDefault);
}

void TMacLevel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    // A release without a press here is ignored, so FLevels.MouseUp always follows an
    // FLevels.MouseDown.
    if (button != mbLeft || !FDragging) return;
    FDragging = false;
    FLevels.MouseUp();
    SetCursor(crDefault);
}

// Mouse mode 6 of the canvas: one straight line over the picture, edited by
// its three handles. Qt paints only in paint events, so the inverted line is
// drawn on the control whenever the view is painted, and a change asks for
// a paint.
#include "pictureview/qt/LineHandlesPaint.h"
#include "pictureview/qt/MacPict.h"
#include "platform/vcl/Canvas.h"

namespace {
constexpr TCursor kCursorHand = 1, kCursorFinger = 3;
}

void TMacPict::UpdateLineMapping() {
    if (FMouseMode != mmLines || !FPictBitmap) return;
    FLines.SetLineMapping(FPictRect.Width(), FPictRect.Height(), FPictDest);
}

void TMacPict::PressLine(int x, int y) {
    UpdateLineMapping();
    FLines.OnDrawInverted = [this](const TRect&, int, int) { Invalidate(); };
    if (FLines.LineMouseDown(x, y)) RenderView();
    Invalidate();
}

void TMacPict::MoveLine(int x, int y) {
    UpdateLineMapping();
    const int handle = FLines.HandleAt(x, y);
    SetCursor(handle == 3 || handle == 5 ? kCursorFinger : handle == 4 ? kCursorHand : crDefault);
    FLines.LineMouseMove(x, y);
}

void TMacPict::ReleaseLine() {
    const bool valid = FLines.LineMouseUp();
    Invalidate();
    if (OnAxisDefined) OnAxisDefined(this, valid);
}

void TMacPict::PaintLinesOn(TCanvas& canvas, int dx, int dy) {
    if (FMouseMode != mmLines || FLines.Lines().empty()) return;
    // The paint canvas may be shifted against the control.
    FLines.SetLineMapping(FPictRect.Width(), FPictRect.Height(), ShiftedRect(FPictDest, dx, dy));
    AttachLineCanvas(FLines, canvas);
    FLines.PaintLines();
    FLines.OnDrawInverted = [this](const TRect&, int, int) { Invalidate(); };
    UpdateLineMapping();
}

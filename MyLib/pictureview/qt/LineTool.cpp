// Mouse mode 6: one straight line over the picture, edited by its three
// handles. Qt paints only in paint events, so the inverted line is drawn on
// the control whenever the view is painted, and a change asks for a paint.
#include "pictureview/qt/LineHandlesPaint.h"
#include "pictureview/qt/PictMouseTool.h"
#include "platform/vcl/Canvas.h"

namespace {
// Cursors the main window registers.
constexpr TCursor kLineCursorHand = 1, kLineCursorFinger = 3;
}  // namespace

void TLineTool::UpdateMapping() {
    if (!FHost.HasPicture()) return;
    const TRect pict = FHost.PictRect();
    FHost.Lines().SetLineMapping(pict.Width(), pict.Height(), FHost.PictDest());
}

void TLineTool::Press(TMouseButton button, TShiftState, TPoint p) {
    if (button != mbLeft) return;
    UpdateMapping();
    TLineHandles& lines = FHost.Lines();
    lines.OnDrawInverted = [host = &FHost](const TRect&, int, int) { host->Invalidate(); };
    if (lines.LineMouseDown(p.X, p.Y)) FHost.RenderView();
    FHost.Invalidate();
}

void TLineTool::Move(TPoint p) {
    if (!FHost.HasPicture()) return;
    UpdateMapping();
    TLineHandles& lines = FHost.Lines();
    const int handle = lines.HandleAt(p.X, p.Y);
    FHost.SetCursor(handle == 3 || handle == 5 ? kLineCursorFinger : handle == 4 ? kLineCursorHand : crDefault);
    lines.LineMouseMove(p.X, p.Y);
}

void TLineTool::Release() {
    if (!FHost.HasPicture()) return;
    const bool valid = FHost.Lines().LineMouseUp();
    FHost.Invalidate();
    FHost.AxisDefined(valid);
}

void TLineTool::PaintOver(TCanvas& canvas, int dx, int dy) {
    TLineHandles& lines = FHost.Lines();
    if (lines.Lines().empty()) return;
    // The paint canvas may be shifted against the control.
    const TRect pict = FHost.PictRect();
    lines.SetLineMapping(pict.Width(), pict.Height(), ShiftedRect(FHost.PictDest(), dx, dy));
    AttachLineCanvas(lines, canvas);
    lines.PaintLines();
    lines.OnDrawInverted = [host = &FHost](const TRect&, int, int) { host->Invalidate(); };
    UpdateMapping();
}

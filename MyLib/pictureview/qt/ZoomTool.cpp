// Mouse mode 2: the picture zoomed about a centre; a drag pans it, the wheel
// changes the magnification.
#include <algorithm>

#include "pictureview/qt/PictMouseTool.h"

namespace {
// Cursors the main window registers.
constexpr TCursor kZoomCursorHand = 1, kZoomCursorGrip = 2;
}  // namespace

void TZoomTool::Press(TMouseButton button, TShiftState, TPoint p) {
    // A press that fails this test leaves FPanning as it was; without a pan, Drag ignores the
    // movement.
    if (button != mbLeft || !PointInRectInclusive(p.X, p.Y, FHost.PictDest())) return;
    FHost.StartMovePict();
    FHost.Relayout();
    FPanning = true;
}

void TZoomTool::Drag(TShiftState, TPoint p) {
    if (!FPanning) return;
    FHost.SetCursor(kZoomCursorGrip);
    TZoomState& zoom = FHost.Zoom();
    const TRect before = zoom.ZoomSource;
    const TPoint last = FHost.LastMouse();
    // The centre moves against the mouse.
    if (zoom.MagRatio != 1) {
        // The centre is shifted in zoomed pixels and mapped back to the picture. Where ZoomSize is
        // twice PictRect, a drag of 10 to the right moves the centre 5 to the left.
        const TPoint zc = OffsetPoint(zoom.ZoomedCenter, last.X - p.X, last.Y - p.Y);
        zoom.ZoomCenter = MapPoint(zc, Rect(0, 0, zoom.ZoomSize.cx, zoom.ZoomSize.cy), FHost.PictRect());
    } else zoom.ZoomCenter = OffsetPoint(zoom.ZoomCenter, last.X - p.X, last.Y - p.Y);
    FHost.Relayout();
    // Recomposes only if the layout really moved the source rectangle.
    if (!(FHost.Zoom().ZoomSource == before)) FHost.RecomposeNow();
}

void TZoomTool::Hover(TPoint) { FHost.SetCursor(kZoomCursorHand); }

void TZoomTool::Release() {
    if (FPanning) FHost.SetCursor(kZoomCursorHand);
    FPanning = false;
}

bool TZoomTool::Wheel(int wheelDelta) {
    TZoomState& zoom = FHost.Zoom();
    // Only the upper limit is applied here. The ratio may fall below zero, which ZoomLayout turns
    // into the fitted picture.
    zoom.MagRatio = std::min(FHost.MaxMagRatio(), zoom.MagRatio + (wheelDelta > 0 ? kWheelZoomStep : -kWheelZoomStep));
    FHost.Relayout();
    FHost.Recompose();
    return true;
}

bool TZoomTool::PlacePicture(int w, int h, const TRect& area, const TFlameSpace& margin, TRect& dest) {
    TZoomState& zoom = FHost.Zoom();
    ZoomLayout(zoom, w, h, area, margin);
    dest = zoom.PictDest;
    return true;
}

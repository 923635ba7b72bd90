// The band shared by the crop selection and the marked areas; alone, in the
// modes without a meaning of their own, it selects nothing.
#include <algorithm>

#include "imaging/core/PixelCompose.h"
#include "imaging/core/RubberBand.h"
#include "imaging/qt/ScanCanvas.h"
#include "pictureview/qt/BandTools.h"

namespace {
constexpr int kBandTintLevel = 180;

void OutlineInView(TBmpScan& view, const TRect& r, TColor color) {
    if (!RectIsNonEmpty(r)) return;
    const uint8_t px[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
    auto put = [&](int x, int y) {
        if (x < view.Bounds.Left || y < view.Bounds.Top || x >= view.Bounds.Right || y >= view.Bounds.Bottom) return;
        std::copy(px, px + 3, view.Pixel24(x, y));
    };
    // Right and Bottom are exclusive: a rectangle from 10 to 20 has its last column at 19.
    for (int x = r.Left; x < r.Right; ++x) put(x, r.Top), put(x, r.Bottom - 1);
    for (int y = r.Top; y < r.Bottom; ++y) put(r.Left, y), put(r.Right - 1, y);
}
}  // namespace

void HighlightInView(TBmpScan& view, const TRect& r, const TRect& clip, TColor color) {
    TRect c;
    if (!IntersectRects(r, clip, c) || !RectIsNonEmpty(c)) return;
    TintScanRect(view, c, color, kBandTintLevel);
    // The outline follows the clipped rectangle, so a border also shows where the clip cuts it.
    OutlineInView(view, c, color);
}

// TakeEdited decides what the press starts. FEditIndex still at -1 means a new band, a hit on the
// resize corner a band anchored at the rectangle's top left, and any other part a move.
void TBandTool::Press(TMouseButton button, TShiftState shift, TPoint p) {
    if (button != mbLeft || FHost.Cropped()) return;
    FEditIndex = -1;
    FResizing = FMoving = false;
    if (!TakeEdited(shift, p)) return;
    // Read after TakeEdited, which may itself have changed the host's selection. HasSelection is
    // switched off for the press; the crop tool's Finish decides it anew.
    TToolSelection sel = FHost.Selection();
    sel.HasSelection = false;
    if (FEditIndex == -1) {
        FResizing = true;
        FBanding = true;
        FBandAnchor = ConstrainBandPoint(p, p, FHost.PictDest(), 0);
        FBandEnd = FBandAnchor;
    } else if (HitSelection(FSelScreen, p.X, p.Y) == TSelectionHit::Resize) {
        FResizing = true;
        FBanding = true;
        FBandAnchor = Point(FSelScreen.Left, FSelScreen.Top);
        FBandEnd = ConstrainBandPoint(p, FBandAnchor, FHost.PictDest(), FHost.BandRatio());
    } else FMoving = true;
    FHost.SetSelection(sel);
    FHost.Recompose();
}

void TBandTool::Drag(TShiftState, TPoint p) {
    if (FBanding) {
        FBandEnd = Constrained() ? ConstrainBandPoint(p, FBandAnchor, FHost.PictDest(), FHost.BandRatio()) : p;
        FHost.Invalidate();
    } else if (FMoving) {
        // LastMouse must still hold the previous position here: from (100,80) to (104,78) the
        // rectangle shifts by 4 and -2.
        const TPoint last = FHost.LastMouse();
        OffsetRectInPlace(FSelScreen, p.X - last.X, p.Y - last.Y);
        Moved(ControlToPict(FSelScreen));
        FHost.Invalidate();
    }
}

void TBandTool::Release() {
    FHost.SetCursor(crDefault);
    if (!FBanding && !FMoving) return;
    TRect band = FMoving ? FSelScreen : NormalizedRect(FBandAnchor.X, FBandAnchor.Y, FBandEnd.X, FBandEnd.Y);
    const TRect dest = FHost.PictDest();
    const bool tooSmall = BandTooSmall(band, dest);
    TRect onPict, clipped;
    if (IntersectRects(band, dest, clipped) && RectIsNonEmpty(clipped)) onPict = ControlToPict(clipped);
    // Finish must run before the flags are cleared, because the overrides read FMoving to tell a
    // moved rectangle from a drawn band, and before Store, which writes what Finish left in the
    // host.
    TRect result = Finish(band, onPict, tooSmall);
    FBanding = FMoving = FResizing = false;
    FHost.SelectArea(result, band);
    FEditIndex = -1;
    if (TPictInfo* record = FHost.Record()) Store(*record);
    FHost.Recompose();
}

bool TBandTool::GetBandRect(TRect& r) const {
    // A rectangle being moved is no band and gives false, with r left alone.
    if (!FBanding) return false;
    r = NormalizedRect(FBandAnchor.X, FBandAnchor.Y, FBandEnd.X, FBandEnd.Y);
    return true;
}

void TBandTool::PaintOver(TCanvas& canvas, int dx, int dy) {
    if (!FBanding && !FMoving) return;
    TDibBitmap* bitmap = FHost.View();
    if (!bitmap) return;
    TBmpScan view;
    AttachScanGraphic(view, bitmap);
    if (FMoving) {
        DrawHighlightRectWithFrame(view, canvas, FSelScreen, dx, dy, Colour(), kBandTintLevel);
        return;
    }
    // The band over the view, limited to the picture: tinted inside, outlined.
    TRect limit;
    if (!IntersectRects(view.Bounds, FHost.PictDest(), limit)) return;
    // Narrowing the bounds of this local scan limits the tint and outline to the picture's part of
    // the view.
    view.Bounds = limit;
    TRubberBand band;
    StartRubberBand(band, FBandAnchor.X, FBandAnchor.Y, 0, 0, 0, 0);
    band.CanvasX = dx;
    band.CanvasY = dy;
    PaintRubberBand(view, canvas, band, true, FBandEnd.X, FBandEnd.Y, 0, 0, Colour(), kBandTintLevel);
}

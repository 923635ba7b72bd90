// Mouse mode 4: one crop selection, drawn, moved by its inside and resized by
// its bottom-right corner, written into the record at every release.
#include "imaging/core/RubberBand.h"
#include "pictureview/qt/BandTools.h"

TRect TCropTool::SelOnControl() const {
    const TToolSelection sel = FHost.Selection();
    // The selection is kept with the picture size it was made for, so it is scaled to the present
    // picture and then to the control. Without a positive size there is nothing to scale by.
    if (sel.SelRefWidth <= 0 || sel.SelRefHeight <= 0) return TRect{};
    return PictToControl(MapRect(sel.SelRect, Rect(0, 0, sel.SelRefWidth, sel.SelRefHeight), FHost.PictRect()));
}

bool TCropTool::TakeEdited(TShiftState, TPoint p) {
    TToolSelection sel = FHost.Selection();
    FHost.SetBandRatio(sel.SelRatio);
    if (!sel.HasSelection) return true;
    FSelScreen = SelOnControl();
    if (HitSelection(FSelScreen, p.X, p.Y) != TSelectionHit::Outside) {
        // The tool has a single selection, so 0 merely tells Press that something was taken.
        FEditIndex = 0;
        return true;
    }
    // The view without the selection at once; a close or a load meanwhile ends the press.
    sel.HasSelection = false;
    FHost.SetSelection(sel);
    FHost.RecomposeNow();
    if (!FHost.PumpPending()) return false;
    // Pending messages may have changed the selection, so it is read afresh. Press turns
    // HasSelection off again.
    sel = FHost.Selection();
    sel.HasSelection = true;
    FHost.SetSelection(sel);
    return true;
}

void TCropTool::Moved(const TRect& onPict) {
    TToolSelection sel = FHost.Selection();
    const TRect pict = FHost.PictRect();
    sel.SelRect = onPict;
    // SelOnControl scales by this size, so it must change together with SelRect.
    sel.SelRefWidth = pict.Width(), sel.SelRefHeight = pict.Height();
    FHost.SetSelection(sel);
}

TRect TCropTool::Finish(const TRect& band, const TRect& onPict, bool tooSmall) {
    TToolSelection sel = FHost.Selection();
    const TRect pict = FHost.PictRect();
    if (tooSmall) {
        sel.HasSelection = false;
        sel.SelRect = TRect{};
    } else {
        // A moved selection goes to ClipRectToAspect whole; onPict has already been cut at the
        // picture edge.
        sel.SelRect = FMoving ? ControlToPict(band) : onPict;
        sel.HasSelection = ClipRectToAspect(pict, sel.SelRect, FHost.BandRatio());
    }
    sel.SelRefWidth = pict.Width();
    sel.SelRefHeight = pict.Height();
    FHost.SetSelection(sel);
    return sel.SelRect;
}

void TCropTool::Store(TPictInfo& record) {
    // The rectangle comes from the host, where Finish has put it with its reference size.
    const TToolSelection sel = FHost.Selection();
    StoreSelectionInInfo(record, sel.SelRect, sel.SelRefWidth, sel.SelRefHeight);
}

void TCropTool::Hover(TPoint p) {
    if (FHost.Selection().HasSelection)
        FHost.SetCursor(HitSelection(SelOnControl(), p.X, p.Y) == TSelectionHit::Resize ? crSizeNWSE : crDefault);
}

void TCropTool::DrawOverlay(TBmpScan& view) {
    // Press clears HasSelection, so a selection being drawn or moved is left to PaintOver.
    if (FHost.Selection().HasSelection && !FBanding) HighlightInView(view, SelOnControl(), FHost.PictDest(), clGreen);
}

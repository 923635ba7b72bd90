// The picture view and the mouse: picking a point of the picture, dragging the
// zoomed picture, the presses diverted to an outside handler and the linked view.
#include "pictureview/qt/NeoPBase.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <type_traits>

#include "base/core/FitRects.h"
#include "base/core/Numbers.h"
#include "base/core/TextUtils.h"
#include "controls/core/ShadowPainters.h"
#include "imaging/core/AlphaImage.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/PixelCompose.h"
#include "imaging/core/Resample.h"
#include "imaging/core/SkinSlice.h"
#include "imaging/qt/CanvasPaint.h"
#include "pictinfo/core/ExifReader.h"
#include "imaging/core/PointEffects.h"
#include "pictureview/qt/NeoAlpha.h"
#include "pictureview/core/ScanFill.h"
#include "platform/vcl/DibImage.h"

namespace {
// The right and bottom edges are outside: bounds 100 wide accept x = 99 but not x = 100, so a
// point that passes can be read as a pixel.
bool Contains(const TRect& r, TPoint p) { return r.Left <= p.X && p.X < r.Right && r.Top <= p.Y && p.Y < r.Bottom; }
}  // namespace

// Tests only the attached handler and the held key. Each caller also checks its own callback, so a
// step the handler leaves empty stays with the view.
template <class TBase>
bool TPBaseView<TBase>::Diverted(TShiftState shift) const {
    if (!MouseHandler) return false;
    switch (ShiftMouseStat) {
    case smShift:
        return shift.Contains(ssShift);
    case smAlt:
        return shift.Contains(ssAlt);
    case smCtrl:
        return shift.Contains(ssCtrl);
    case smMiddle:
        return shift.Contains(ssMiddle);
    default:
        return false;
    }
}

// Uses the rectangles from the last Place, so a point must be mapped again after the picture is
// scrolled or zoomed.
template <class TBase>
TPoint TPBaseView<TBase>::ToPicture(TPoint p) const {
    if (!FPict.Color.Bitmap) return Point(-1, -1);
    return MapPoint(p, FDisplayRect, FSourceRect);
}

template <class TBase>
bool TPBaseView<TBase>::IsPointOnPicture(TPoint p) const {
    if (!FPict.Color.Bitmap) return false;
    TPoint q = ToPicture(p);
    return q.X >= 0 && Contains(FPict.Color.Bounds, q);
}

// Runs for this view and, with the same coordinates, for the linked one. Each tests its own bar
// and maps the point through its own rectangles.
template <class TBase>
bool TPBaseView<TBase>::CoreMouseDown(TMouseButton button, TShiftState shift, int x, int y, bool dbl) {
    if (button != mbLeft) return true;
    // The bar starts where the screen buffer ends. In a view 400 high with an 18-pixel bar the
    // buffer is 382 high, so y = 382 is the first row of the bar.
    if (FBar.Bitmap && y >= FScreen.Height) {
        FDragging = false;
        if (OnClickBar) OnClickBar(this, button, shift, x, y);
        else SetBarType(FBarType + 1);
        return true;
    }
    FDragging = true;
    FMousePt = FDownPt = Point(x, y);
    FMousePict = FDownPict = ToPicture(FMousePt);
    if (dbl) {
        if (EnableMouseEnlarge) {
            // Place centres on FZoom.Centre only when no drag is on, so the flag must be cleared
            // before the clicked point can become the centre.
            FDragging = false;
            FZoom.Centre = FMousePict;
            SetMagnify(FMagnify == 0 ? 10 : 0);
        }
        return true;
    }
    if (FMagnify == 0 || !Shown()) return true;
    // A running transition would keep writing its own frames into FScreen, over the scrolled
    // picture.
    StopEffect();
    // DragStep measures from the press point and not from the previous move, so the view as it was
    // at the press is kept.
    FZoom.SavedView = FZoom.ViewRect;
    return true;
}

template <class TBase>
void TPBaseView<TBase>::Pick() {
    if (!OnPickPoint || !PickPointOnClick || !FPict.Color.Bitmap) return;
    ReportPick();
}

template <class TBase>
void TPBaseView<TBase>::ReportPick() {
    if (!OnPickPoint) return;
    if (FMousePict.X >= 0 && Contains(FPict.Color.Bounds, FMousePict)) {
        // Pixels are stored blue, green, red. The colour comes from the loaded picture, even while
        // the composed or highlighted copy is shown.
        const uint8_t* p = FPict.Color.Pixel24(FMousePict.X, FMousePict.Y);
        OnPickPoint(this, FMousePict, RGBToColor(p[2], p[1], p[0]));
    } else OnPickPoint(this, Point(-1, -1), clWhite);
}

template <class TBase>
void TPBaseView<TBase>::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (Diverted(shift) && MouseHandler->MouseDown) {
        MouseHandler->MouseDown(this, button, shift, x + this->Left(), y + this->Top());
        if (button == mbLeft && PickPointOnClick) Pick();
        return;
    }
    const bool dbl = shift.Contains(ssDouble);
    if (dbl && EnableLink && FLinkPBase && FLinkPBase->Visible() && EnableMouseEnlarge) {
        // The linked view toggles to the same value as this one.
        const uint16_t mine = FMagnify == 0 ? 10 : 0;
        // Both views toggle below, so a linked view already at the target is first set to the
        // opposite. With this view at 0 and the other at 10, the other becomes 0 and then both go
        // to 10.
        if (FLinkPBase->FMagnify == mine) FLinkPBase->FMagnify = mine != 0 ? 0 : 10;
    }
    CoreMouseDown(button, shift, x, y, dbl);
    // The linked view gets the inner step, not MouseDown, so two views linked to each other don't
    // pass the press back and forth.
    if (EnableLink && FLinkPBase && FLinkPBase->Visible()) FLinkPBase->CoreMouseDown(button, shift, x, y, dbl);
    TBase::MouseDown(button, shift, x, y);
    if (button == mbLeft && PickPointOnClick) Pick();
}

template <class TBase>
void TPBaseView<TBase>::DblClick() {
    // A double click arrives as a press with ssDouble; the event follows it.
    TBase::DblClick();
}

template <class TBase>
void TPBaseView<TBase>::DragStep(TShiftState shift, int x, int y) {
    if (shift.Contains(ssLeft) && FMagnify != 0 && Shown() && !FZoom.Fits) {
        // The whole distance from the press: pressed at x = 200 and now at 150 gives 50, which
        // moves the view right as the picture follows the mouse left.
        if (FZoom.ScrollBy(FDownPt.X - x, FDownPt.Y - y)) Render();
    }
    FMousePt = Point(x, y);
    // Mapped after the scroll, because Render has just renewed the rectangles the mapping uses.
    FMousePict = ToPicture(FMousePt);
    if (shift.Contains(ssLeft) && FMagnify == 0 && !FPlain) Pick();
}

template <class TBase>
void TPBaseView<TBase>::MouseMove(TShiftState shift, int x, int y) {
    if (Diverted(shift) && MouseHandler->MouseMove) {
        MouseHandler->MouseMove(this, shift, x + this->Left(), y + this->Top());
        return;
    }
    if (FDragging) {
        DragStep(shift, x, y);
        if (EnableLink && FLinkPBase && FLinkPBase->Visible() && FLinkPBase->FDragging)
            FLinkPBase->DragStep(shift, x, y);
    } else if (OnPickPoint) {
        FMousePt = Point(x, y);
        FMousePict = ToPicture(FMousePt);
        if (FPlain && !PickPointOnClick) ReportPick();
    }
    TBase::MouseMove(shift, x, y);
}

template <class TBase>
void TPBaseView<TBase>::UpStep() {
    // The flag is cleared before Render, which scales smoothly only when no drag is on. This
    // replaces the fast-scaled picture left by the drag.
    const bool wasDragging = FDragging;
    FDragging = false;
    if (wasDragging && FSmoothStretch) Render();
    // A press on a zoomed picture stopped the blinking, so it starts again here unless another
    // effect is running.
    if (Shown() && !FEffectTimer && FEnableHighlight && FHighlight.Bitmap) StartEffect(1);
}

template <class TBase>
void TPBaseView<TBase>::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (Diverted(shift) && MouseHandler->MouseUp) {
        MouseHandler->MouseUp(this, button, shift, x + this->Left(), y + this->Top());
        return;
    }
    UpStep();
    if (EnableLink && FLinkPBase && FLinkPBase->Visible()) FLinkPBase->UpStep();
    TBase::MouseUp(button, shift, x, y);
}

// Explicit instantiation covers only the members defined in this source, so each source holding a
// part of the template repeats these two lines. A further base class would need its own line in
// each.
template class TPBaseView<TCustomControl>;
template class TPBaseView<TGraphicControl>;

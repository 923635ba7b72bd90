// Mouse mode 3: marked areas, drawn one by one, picked (Ctrl adds to the
// marked ones), moved and resized like the crop selection; stored as the
// record's area text.
#include <algorithm>
#include <cstdlib>

#include "imaging/core/RubberBand.h"
#include "pictureview/qt/BandTools.h"

namespace {
// Every other pixel of the line from a to b, clipped to clip.
void DottedLineInView(TBmpScan& view, TPoint a, TPoint b, const TRect& clip, TColor color) {
    const uint8_t px[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
    const int dx = std::abs(b.X - a.X), dy = -std::abs(b.Y - a.Y);
    const int sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
    // Bresenham stepping with dy negative: err weighs both axes, so one loop serves all slopes and
    // directions and ends exactly on b.
    int err = dx + dy, n = 0;
    for (TPoint p = a;; ++n) {
        // n counts clipped pixels too, so the dot pattern does not shift with the clip. The bounds
        // test keeps Pixel24 inside the view.
        if (n % 2 == 0 && p.X >= clip.Left && p.X < clip.Right && p.Y >= clip.Top && p.Y < clip.Bottom &&
            p.X >= view.Bounds.Left && p.X < view.Bounds.Right && p.Y >= view.Bounds.Top && p.Y < view.Bounds.Bottom)
            std::copy(px, px + 3, view.Pixel24(p.X, p.Y));
        if (p.X == b.X && p.Y == b.Y) break;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, p.X += sx;
        if (e2 <= dx) err += dx, p.Y += sy;
    }
}

void SetAreaRect(TMarkedArea& a, const TRect& r) {
    a.Left = r.Left, a.Top = r.Top, a.Right = r.Right, a.Bottom = r.Bottom;
}
}  // namespace

bool TAreasTool::TakeEdited(TShiftState shift, TPoint p) {
    TAreaList& list = FHost.Areas();
    FHost.SetBandRatio(list.AreaRatio);
    int hit = -1;
    // The first hit wins, so of overlapping areas the one with the lowest index is taken.
    for (size_t i = 0; i < list.Areas.size(); ++i)
        if (HitSelection(PictToControl(list.Areas[i].Rect()), p.X, p.Y) != TSelectionHit::Outside) {
            hit = static_cast<int>(i);
            break;
        }
    if (shift.Contains(ssCtrl)) {
        if (hit >= 0) {
            TMarkedArea& a = list.Areas[static_cast<size_t>(hit)];
            // State 2 is the area under edit, 1 a further marked one. While another area is at 2,
            // a Ctrl click marks this one with 1 and leaves FEditIndex at -1.
            const bool other = std::any_of(list.Areas.begin(), list.Areas.end(),
                                           [&](const TMarkedArea& o) { return &o != &a && o.State == 2; });
            if (a.State == 2) FEditIndex = hit;
            else if (other) a.State = 1;
            else a.State = 2, FEditIndex = hit;
        }
    } else {
        for (TMarkedArea& a : list.Areas) a.State = 0;
        if (hit >= 0) list.Areas[static_cast<size_t>(hit)].State = 2, FEditIndex = hit;
    }
    // Press tests this rectangle for the resize corner and Drag shifts it, so it must match the
    // area taken.
    if (FEditIndex >= 0) FSelScreen = PictToControl(list.Areas[static_cast<size_t>(FEditIndex)].Rect());
    return true;
}

// After a Ctrl click that took no area, Press has still started a band; the early return keeps its
// end on the anchor instead of letting it grow into a new area.
void TAreasTool::Drag(TShiftState shift, TPoint p) {
    // Ctrl picks areas; it draws none while areas exist and none is edited.
    if (shift.Contains(ssCtrl) && FEditIndex < 0 && !FHost.Areas().Areas.empty()) return;
    TBandTool::Drag(shift, p);
}

void TAreasTool::Moved(const TRect& onPict) {
    if (FEditIndex >= 0) SetAreaRect(FHost.Areas().Areas[static_cast<size_t>(FEditIndex)], onPict);
}

TRect TAreasTool::Finish(const TRect& band, const TRect& onPict, bool tooSmall) {
    TAreaList& list = FHost.Areas();
    const TRect pict = FHost.PictRect();
    if (FMoving && FEditIndex >= 0) {
        // A moved area is converted from the whole band, not from onPict, which is already cut at
        // the picture edge. Release resets FEditIndex after this, as it must once an erase has
        // shifted the later areas down.
        TRect r = ControlToPict(band);
        if (!ClipRectToAspect(pict, r, 0) || tooSmall) list.Areas.erase(list.Areas.begin() + FEditIndex);
        else SetAreaRect(list.Areas[static_cast<size_t>(FEditIndex)], r);
    } else if (!tooSmall && RectIsNonEmpty(onPict)) {
        if (FEditIndex < 0) list.Areas.push_back(TMarkedArea{onPict.Left, onPict.Top, onPict.Right, onPict.Bottom, 0});
        else SetAreaRect(list.Areas[static_cast<size_t>(FEditIndex)], onPict);
    } else if (tooSmall && FEditIndex >= 0) list.Areas.erase(list.Areas.begin() + FEditIndex);
    // The reference size belongs to the area coordinates and is set before Store turns the list
    // into text.
    list.RefWidth = pict.Width();
    list.RefHeight = pict.Height();
    ApplyAreaRatio(list);
    FHost.AreasReshaped();
    return onPict;
}

void TAreasTool::Store(TPictInfo& record) {
    record.EditText = AreaText(FHost.Areas());
    record.Edited = 1;
}

void TAreasTool::DrawOverlay(TBmpScan& view) {
    if (FHost.Cropped()) return;
    const TAreaList& list = FHost.Areas();
    const TRect dest = FHost.PictDest();
    TColor last = clYellow;
    for (size_t i = 0; i < list.Areas.size(); ++i) {
        const TMarkedArea& a = list.Areas[i];
        const TRect place = PictToControl(a.Rect());
        // The line to area i is drawn before last takes the colour of area i, so it wears the
        // colour of the area before it. An area being banded is skipped below, and the line after
        // it keeps the earlier colour.
        if (i > 0 && !FHost.NoConnectLine())
            DottedLineInView(view, RectCenter(PictToControl(list.Areas[i - 1].Rect())), RectCenter(place), dest, last);
        if (FBanding && static_cast<int>(i) == FEditIndex) continue;
        last = a.State == 2 ? clRed : a.State == 1 ? clGreen : clYellow;
        HighlightInView(view, place, dest, last);
    }
}

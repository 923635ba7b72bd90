// The keys, the wheel and the mouse of the thumbnail list.
#include <algorithm>

#include "controls/qt/MyScrollBar.h"
#include "picturelist/core/PictSort.h"
#include "picturelist/qt/MyPList.h"

namespace {
bool Inside(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }
}  // namespace

// The keyboard.

int TMyPList::MoveCursor(int from, std::uint16_t key) const {
    const int last = LastIndex();
    if (last < 0) return -1;
    if (key == VK_RETURN) return FCurrent;
    if (key == VK_HOME) return 0;
    if (key == VK_END) return last;
    if (key == VK_LEFT || key == VK_RIGHT) {
        if (key == VK_LEFT) return std::max(0, from - 1);
        return std::min(last, from + 1);
    }
    int step = 0;
    switch (key) {
    case VK_UP:
        step = -1;
        break;
    case VK_DOWN:
        step = 1;
        break;
    case VK_PRIOR:
        step = -std::max(1, FGrid.VisibleLines);
        break;
    case VK_NEXT:
        step = std::max(1, FGrid.VisibleLines);
        break;
    default:
        return -1;
    }
    if (from > last) return last;
    const auto& groups = FData->Doc.Groups;
    const int per = std::max(1, FGrid.PerLine());
    const int g0 = FGrid.GroupOfIndex(from);
    if (g0 < 0 || g0 >= int(groups.size())) return std::clamp(from + step * per, 0, last);
    const int column = (from - groups[size_t(g0)].First) % per;
    const int line = std::clamp(FGrid.RowOfIndex(from) + step, 0, FGrid.LastLine);
    const int g = FGrid.GroupOfLine(line);
    if (g < 0 || g >= int(groups.size())) return from;
    const TSortPict& s = groups[size_t(g)];
    return std::min({s.First + (line - s.TopRow) * per + column, int(s.Last), last});
}

void TMyPList::KeyNavigate(std::uint16_t key, TKeyNavType type) {
    if (!FScrollBar || !HasEntries() || FDragState >= dsInside) return;
    int a = FShiftAnchor >= 0 && type == knRange ? FShiftAnchor : FCurrent;
    if (FShiftAnchor < 0 || type != knRange) {
        if (a < FGrid.FirstVisibleIndex) a = FGrid.FirstVisibleIndex;
        else if (a > FGrid.TwoThirdsIndex && FGrid.TwoThirdsIndex >= 0) a = FGrid.TwoThirdsIndex;
    }
    if (a == LastIndex() && (key == VK_RIGHT || key == VK_DOWN) && FScrollBar->Position() < FScrollBar->Max())
        ScrollBarTo(FScrollBar->Max());
    const int d = MoveCursor(a, key);
    if (d < 0) return;
    FShiftAnchor = -1;
    if (type == knMoveOnly) SetCurrent(d, true);
    if (type == knRange) FShiftAnchor = d;
    if (type != knMoveOnly) ApplySelection(d, type);
    int pos = FGrid.TopLine;
    const int dl = FGrid.RowOfIndex(d);
    switch (key) {
    case VK_PRIOR:
        pos -= std::max(1, FGrid.VisibleLines);
        break;
    case VK_NEXT:
        pos += std::max(1, FGrid.VisibleLines);
        break;
    case VK_END:
        pos = FGrid.LargestTopLine;
        break;
    case VK_HOME:
        pos = 0;
        break;
    case VK_RIGHT:
    case VK_DOWN:
        if (d > FGrid.TwoThirdsIndex) pos = std::max(pos + 1, dl - std::max(1, FGrid.VisibleLines) + 2);
        break;
    case VK_LEFT:
    case VK_UP:
        if (d < FGrid.FirstVisibleIndex) pos = std::min(pos - 1, dl);
        break;
    }
    pos = std::clamp(pos, 0, std::max(0, FGrid.LargestTopLine));
    if (pos != FGrid.TopLine) ScrollToLine(pos);
    FHit = FCurrent;
    if (type == knSingle) FireCursorMoved();
}

void TMyPList::KeyDown(std::uint16_t& key, TShiftState shift) {
    if (key != 0) {
        const bool s = shift.Contains(ssShift), c = shift.Contains(ssCtrl);
        const TKeyNavType type = s && c ? knAddRange : s ? knRange : c ? knMoveOnly : knSingle;
        KeyNavigate(key, type);
        if (key == VK_RETURN && !s && !c) {
            if (!PictAt(FData->Doc.Table.Picts, FHit)) FHit = FCurrent;
            FireSelect();
        }
    }
    // the host hears of the key after the list has moved
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

bool TMyPList::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
    if (EnableWheelSelect && FScrollBar && FScrollBar->Visible() && !FScrollBar->Focused()) FScrollBar->SetFocus();
    if (TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos)) return true;
    if (!FScrollBar || !HasEntries()) return false;
    const int steps = wheelDelta / 120;
    if (steps == 0) return false;
    ScrollToLine(FGrid.TopLine - steps);
    return true;
}

// The mouse.

int TMyPList::HitAt(int x, int y, int& zone) {
    int index = -1;
    FGrid.DisableMark = DisableMark;
    FGrid.DisableMultiSelect = DisableMultiSelect;
    zone = FGrid.HitTest(x, y, index);
    if (index > LastIndex()) index = -1;
    return index;
}

void TMyPList::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    FPressPoint = {x, y};
    FClickHandled = false;
    FPressOpenedList = false;
    if (FScrollBar) FScrollBar->StopAutoRepeat();
    if (!HasEntries() || (button != mbLeft && button != mbRight)) {
        TCustomControl::MouseDown(button, shift, x, y);
        return;
    }
    FAnchor = FGrid.FirstVisibleIndex;
    SetFocus();
    FShiftAnchor = -1;
    int zone = 0;
    const int index = HitAt(x, y, zone);
    FHit = index;
    const bool dbl = shift.Contains(ssDouble);
    auto& picts = FData->Doc.Table.Picts;
    if (zone == hzMark && index >= 0) {
        ToggleMark(index);
        if (SelectedCount() >= 2) SetMarkOfSelected((picts[size_t(index)]->Rating & 0x80) != 0);
        PaintFrom(FGrid.TopLine);
        TCustomControl::MouseDown(button, shift, x, y);
        return;
    }
    if (index >= 0 || dbl) {
        const bool s = shift.Contains(ssShift), c = shift.Contains(ssCtrl);
        const int mode = s && c ? 4 : s ? 3 : (c || zone == hzMultiSelect) ? 2 : 1;
        if (!(mode == 1 && index >= 0 && picts[size_t(index)]->Selected)) ApplySelection(index, mode);
        else SetCurrent(index, true);
    } else {
        const int group = FGrid.HeaderAt(x, y);
        if (group >= 0 && group < int(FData->Doc.Groups.size())) {
            const TSortPict& g = FData->Doc.Groups[size_t(group)];
            const TPictInfo* first = PictAt(picts, g.First);
            if (first && !first->Selected) {
                for (auto& p : picts) p->Selected = 0;
                for (int i = g.First; i <= g.Last && i <= LastIndex(); ++i) picts[size_t(i)]->Selected = 1;
                PaintFrom(FGrid.TopLine);
                TCustomControl::MouseDown(button, shift, x, y);
                return;
            }
        }
        ApplySelection(-1, 10);
    }
    if (zone != hzMultiSelect) {
        if (index >= 0) {
            FDragState = dsPressed;
        } else {
            BeginBand(x, y);
            if (button == mbLeft) FDragState = dsBand, FBandActive = true;
        }
    }
    bool clicked = false;
    if (dbl && !(PicknSelect && FGrid.HeaderAt(x, y) < 0)) clicked = ClickSelect(x, y, shift);
    if (!clicked) ClickInfo(button, shift, x, y, dbl);
    TCustomControl::MouseDown(button, shift, x, y);
}

bool TMyPList::ClickSelect(int x, int y, TShiftState shift) {
    FClickHandled = true;
    int zone = 0;
    const int index = HitAt(x, y, zone);
    if (index >= 0) {
        FHit = index;
        if (!shift.Contains(ssAlt)) FireSelect();
        return true;
    }
    const int group = FGrid.HeaderAt(x, y);
    if (group < 0 || WorkerState() != wsNone) return false;
    Unfold(group);
    return true;
}

void TMyPList::Unfold(int group) {
    const TSortPict& g = FData->Doc.Groups[size_t(group)];
    const TPictInfo* first = PictAt(FData->Doc.Table.Picts, g.First);
    FThumbs->ReleaseAllSlots();  // before records are freed
    if (first && first->Exif.Kind == 254) UnfoldEntry(FData->Doc, g.First);
    else FoldGroup(FData->Doc, group);
    Relayout(true);
}

void TMyPList::MouseMove(TShiftState shift, int x, int y) {
    int zone = 0;
    HitAt(x, y, zone);
    SetCursor(zone == hzMark ? 5 : zone == hzMultiSelect || zone == hzPicture ? 3 : crDefault);
    ShowCornerHint(zone);
    FLastPoint = {x, y};
    const bool plain = !shift.Contains(ssShift) && !shift.Contains(ssCtrl);
    if (plain && shift.Contains(ssLeft) && !DisableDrag) {
        switch (FDragState) {
        case dsPressed:
            if (std::abs(x - FPressPoint.X) > 3 || std::abs(y - FPressPoint.Y) > 3) FDragState = dsMoved;
            break;
        case dsMoved:
            FDragTimer->SetEnabled(false);
            FDragState = dsInside;
            FDragSource.DSFileName.clear();
            for (const auto& p : FData->Doc.Table.Picts)
                if (p->Selected) FDragSource.DSFileName.push_back(GetPictFullPath(FData->Doc.Table, *p));
            if (!FDragSource.DSFileName.empty()) StartDrag();
            break;
        case dsBand:
            FDragTimer->SetEnabled(BandScrollStep(x, y));
            break;
        case dsInside:
            if (FDragSource.DSFileName.empty()) break;
            if (OnNeoDragMove) {
                if (!DisableDragScroll || Inside(ClientRect(), x, y)) DragScrollStep(x, y);
            } else if (FDragPanel.Panel ? DragPanelInsideTarget(FDragPanel, x, y) : Inside(ClientRect(), x, y)) {
                FDragTimer->SetEnabled(DragScrollStep(x, y));
            } else {
                FDragTimer->SetEnabled(false);
                if (OnMyDragStart) OnMyDragStart(this);
                HideDragPanel(FDragPanel);
                FDragState = dsOutside;
                if (OutsideDrag) OutsideDrag(FDragSource);
                else FDragSource.DoDrag(Widget());
            }
            break;
        default:
            FDragTimer->SetEnabled(false);
        }
        if (FDragState == dsInside && OnNeoDragMove) OnNeoDragMove(this, ClientToScreen({x, y}));
        if (FDragState == dsInside) MoveDragPanel(FDragPanel, x, y);
    }
    TCustomControl::MouseMove(shift, x, y);
}

void TMyPList::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (shift.Contains(ssShift) || shift.Contains(ssCtrl) || button == mbRight) {
        TCustomControl::MouseUp(button, shift, x, y);
        return;
    }
    const int state = FDragState;
    if (state == dsPressed && PicknSelect && !FClickHandled) {
        const auto now = std::chrono::steady_clock::now();
        if (now - FLastClickSelect > std::chrono::milliseconds(200)) {
            FLastClickSelect = now;
            FDragState = dsIdle;
            ClickSelect(x, y, shift);
        }
    }
    if (state == dsInside && !FDragSource.DSFileName.empty()) {
        bool handled = false;
        if (OnNeoDragEnd) OnNeoDragEnd(this, ClientToScreen({x, y}), FDragSource.DSFileName, handled);
        if (!handled && WorkerState() == wsNone) {
            if (MoveSelected(FDropIndex, FDropPastEnd) && KeepSorted) SortPicLS(FData->Doc);
            FThumbs->ReleaseAllSlots();
            Relayout(false);
        }
        FDropPastEnd = false;
        if (FDragPanel.Shown && OnEndPictDrag) {
            const TPoint o = DragPanelListOrigin(FDragPanel);
            const TPoint panel{FDragPanel.PanelRect.Left - o.X, FDragPanel.PanelRect.Top - o.Y};
            const TPoint mouse = Parent() ? Parent()->ScreenToClient(ClientToScreen({x, y})) : TPoint{x, y};
            OnEndPictDrag(this, FDragPanel, panel, mouse);
        }
    }
    HideDragPanel(FDragPanel);
    FDragTimer->SetEnabled(false);
    const bool band = state == dsBand;
    FDragState = dsIdle;
    FBandActive = false;
    if (state != dsIdle) PaintFrom(FGrid.TopLine);
    if (band) {
        FAnchor = FGrid.FirstVisibleIndex;
        if (OnEndSelect) OnEndSelect(this);
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

// Selection, the mouse, the keys, the wheel, the scroll bar and drags of the thumbnail list.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

#include "controls/qt/MyScrollBar.h"
#include "picturelist/core/CompositeImages.h"
#include "picturelist/core/PictMove.h"
#include "picturelist/core/PictSort.h"
#include "picturelist/core/ThumbCellPainter.h"
#include "picturelist/qt/MyPList.h"

namespace {
constexpr uint32_t kDragFrame = 0x00FF00;  // green

bool Inside(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }
}  // namespace

// Takes drops of file URLs (from another list or a file manager) into the list.
class TPListDropFilter : public QObject {
public:
    explicit TPListDropFilter(TMyPList& list) : FList(list) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
            auto* d = static_cast<QDropEvent*>(e);
            if (!d->mimeData()->hasUrls() || d->source() == FList.Widget()) return false;
            d->acceptProposedAction();
            return true;
        }
        if (e->type() == QEvent::Drop) {
            auto* d = static_cast<QDropEvent*>(e);
            if (d->source() == FList.Widget()) return false;
            std::vector<std::string> paths;
            for (const QUrl& url : d->mimeData()->urls())
                if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
            if (paths.empty()) return false;
            d->acceptProposedAction();
            FList.DropUrls(paths);
            return true;
        }
        return false;
    }

private:
    TMyPList& FList;
};

void TMyPList::InstallDropTarget() {
    FDropFilter = std::make_unique<TPListDropFilter>(*this);
    Widget()->setAcceptDrops(true);
    Widget()->installEventFilter(FDropFilter.get());
}

void TMyPList::DropUrls(const std::vector<std::string>& paths) { AddFiles(paths); }

// Selection.

void TMyPList::SetCurrent(int index, bool repaintNew) {
    const int old = FCurrent;
    FCurrent = index;
    if (old != index && old >= 0) RepaintIndex(old);
    if (repaintNew && index >= 0) RepaintIndex(index);
}

void TMyPList::ApplySelection(int index, int mode) {
    auto& picts = FData->Doc.Table.Picts;
    if (mode == 10) {
        for (int i = 0; i < int(picts.size()); ++i)
            if (picts[size_t(i)]->Selected) picts[size_t(i)]->Selected = 0, RepaintIndex(i);
        if (FCurrent >= 0) RepaintIndex(FCurrent);
        return;
    }
    if (index < 0 || index > LastIndex()) return;
    if (DisableMultiSelect && mode != 5) mode = 1;
    switch (mode) {
        case 1:
            for (int i = 0; i < int(picts.size()); ++i)
                if (i != index && picts[size_t(i)]->Selected) picts[size_t(i)]->Selected = 0, RepaintIndex(i);
            picts[size_t(index)]->Selected = 1;
            SetCurrent(index, true);
            break;
        case 2:
            picts[size_t(index)]->Selected ^= 1;
            SetCurrent(index, true);
            break;
        case 3:
        case 4: {
            const int from = std::clamp(FCurrent < 0 ? index : FCurrent, 0, LastIndex());
            const int lo = std::min(from, index), hi = std::max(from, index);
            for (int i = 0; i < int(picts.size()); ++i) {
                const uint8_t want = i >= lo && i <= hi ? 1 : mode == 4 ? picts[size_t(i)]->Selected : 0;
                if (picts[size_t(i)]->Selected != want) picts[size_t(i)]->Selected = want, RepaintIndex(i);
            }
            if (mode == 4) SetCurrent(index, true);
            break;
        }
        case 5:
            RepaintIndex(index);
            break;
    }
}

bool TMyPList::SelectPict(int index) {
    ApplySelection(index, 1);
    const TPictInfo* p = PictAt(FData->Doc.Table.Picts, index);
    if (!p || !p->Selected) return false;
    FHit = index;
    if (IssueClickWithInfo && OnClickWithInfo)
        OnClickWithInfo(this, mbLeft, TShiftState(), 0, 0, index, p->FileName, FData->GetDir(p->DirIndex));
    FireSelect();
    return true;
}

bool TMyPList::FireSelect() {
    if (FPathSelecting) return false;
    PPictInfo p = PictAt(FData->Doc.Table.Picts, FHit);
    if (!p || p->DirIndex >= FData->Doc.Table.Dirs.size()) return false;
    const std::string dir = FData->GetDir(p->DirIndex);
    // a folder entry chosen gets its picture from the folder's list once that is saved
    if (p->Exif.Kind == pkFolder && EnableSubFolderImage) FData->RequestFolderImage(dir + p->FileName, p->Id);
    auto& event = p->Exif.Kind == 253 ? OnFolderSelect : OnPictSelect;
    if (event) event(this, FHit, p->FileName, dir, p);
    return true;
}

void TMyPList::SelectFirstPictFrom(int index) {
    const auto& picts = FData->Doc.Table.Picts;
    const int n = int(picts.size());
    for (int k = 0; k < n; ++k) {
        const int i = ((index + k) % n + n) % n;
        if (picts[size_t(i)]->Exif.Kind < 253) {
            SelectPict(i);
            return;
        }
    }
}

void TMyPList::SelectNextPict(int step) {
    const auto& picts = FData->Doc.Table.Picts;
    const int n = int(picts.size());
    if (n == 0) return;
    for (int k = 1; k <= n; ++k) {
        const int i = ((FCurrent + step * k) % n + n) % n;
        if (picts[size_t(i)]->Exif.Kind < 253) {
            SelectPict(i);
            return;
        }
    }
}

bool TMyPList::SelectPath(const std::string& path) {
    int index = -1;
    if (!FindPictByPath(FData->Doc.Table.Picts, FData->Doc.Table.Dirs, path, &index)) return false;
    return SelectPict(index);
}

bool TMyPList::SelectAndShowPath(const std::string& path) {
    int index = -1;
    if (!FindPictByPath(FData->Doc.Table.Picts, FData->Doc.Table.Dirs, path, &index)) return false;
    FPathSelecting = true;
    const bool done = SelectPict(index);
    ScrollToIndex(index, 1);
    FPathSelecting = false;
    return done;
}

void TMyPList::SelectAll(bool flag) {
    for (auto& p : FData->Doc.Table.Picts) p->Selected = flag;
    PaintFrom(FGrid.TopLine);
}

void TMyPList::SelectCurrent() {
    if (TPictInfo* p = GetCurrentPict()) p->Selected = 1;
}

void TMyPList::GotoGroup(int group) {
    const auto& groups = FData->Doc.Groups;
    if (group < 0 || group >= int(groups.size())) return;
    const int first = groups[size_t(group)].First;
    FAnchor = first;
    ApplySelection(first, 1);
    ScrollToIndex(first, 0);
}

// Scrolling.

void TMyPList::ScrollBarTo(int line) {
    line = std::clamp(line, 0, std::max(0, FGrid.LargestTopLine));
    PaintFrom(line);
    if (FScrollBar && FScrollBar->Position() != line) {
        FInScrollChange = true;
        FScrollBar->SetPosition(line);
        FInScrollChange = false;
    }
}

void TMyPList::ScrollBarChanged() {
    if (FInScrollChange || FBandActive) return;
    PaintFrom(FScrollBar->Position());
    if (OnScroll) OnScroll(this);
}

void TMyPList::ScrollToLine(int line) {
    ScrollBarTo(line);
    if (OnScroll) OnScroll(this);
}

void TMyPList::ScrollToIndex(int index, int placement) {
    if (index < 0 || index > LastIndex()) return;
    const int l = FGrid.RowOfIndex(index);
    const int v = std::max(1, FGrid.VisibleLines);
    switch (placement) {
        case 0: ScrollBarTo(l); break;
        // a list of one visible line keeps the entry at the top, never scrolls past it
        case 1: ScrollBarTo(l - std::max(0, v / 2 - 1)); break;
        case 2: ScrollBarTo(l - v + 1); break;
        case 4:
            if (l < FGrid.TopLine)
                ScrollBarTo(FGrid.TopLine - 1);
            else if (l >= FGrid.LastVisibleLine)
                ScrollBarTo(l - v + 2);
            break;
    }
}

void TMyPList::ScrollAndSelect(int index, int placement) {
    ScrollToIndex(index, placement);
    ApplySelection(index, 1);
}

void TMyPList::ShowIndex(int index, int placement) {
    if (index < 0 || index > LastIndex()) return;
    const int l = FGrid.RowOfIndex(index);
    const bool outside = l < FGrid.TopLine || l > FGrid.LastVisibleLine;
    if (placement == 3) {
        int line, per, column;
        const int pos = FGrid.PositionOfIndex(index, line, per, column);
        if (l == FGrid.LastVisibleLine && pos == 2)
            ScrollBarTo(FGrid.TopLine + 1);
        else if (l == FGrid.TopLine && pos == 1)
            ScrollBarTo(FGrid.TopLine - 1);
        else if (l > FGrid.LastVisibleLine)
            ScrollToIndex(index, 1);
    } else if (placement == 4 || outside) {
        ScrollToIndex(index, placement);
    }
    if (index != FCurrent) ApplySelection(index, 1);
    FAnchor = index;
}

bool TMyPList::SelectPictAtScreenPoint(TPoint screen) {
    const TPoint p = ScreenToClient(screen);
    int zone = 0;
    const int index = HitAt(p.X, p.Y, zone);
    if (index < 0) return false;
    ApplySelection(index, 1);
    return true;
}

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
        case VK_UP: step = -1; break;
        case VK_DOWN: step = 1; break;
        case VK_PRIOR: step = -std::max(1, FGrid.VisibleLines); break;
        case VK_NEXT: step = std::max(1, FGrid.VisibleLines); break;
        default: return -1;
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
        case VK_PRIOR: pos -= std::max(1, FGrid.VisibleLines); break;
        case VK_NEXT: pos += std::max(1, FGrid.VisibleLines); break;
        case VK_END: pos = FGrid.LargestTopLine; break;
        case VK_HOME: pos = 0; break;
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
    if (first && first->Exif.Kind == 254)
        UnfoldEntry(FData->Doc, g.First);
    else
        FoldGroup(FData->Doc, group);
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
                    if (OutsideDrag)
                        OutsideDrag(FDragSource);
                    else
                        FDragSource.DoDrag(Widget());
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

void TMyPList::StartDrag() {
    if (OnNeoDragStart) {
        std::unique_ptr<TDibBitmap> image = DragImage();
        if (image) OnNeoDragStart(this, *image, ClientToScreen(FPressPoint));
    }
    if (!FDragPanel.Panel) return;
    const TGridCell* cell = VisibleCell(FCurrent);
    TPictInfo* p = PictAt(FData->Doc.Table.Picts, FCurrent);
    if (!cell || !p) return;
    TRect r;
    std::unique_ptr<TDibBitmap> pict =
        ::DragBitmap(FThumbs->EnsureThumbBitmap(*p, FCurrent), *p, ClientCellRect(FGrid.PictBox(*cell)), r);
    if (!pict) return;
    FDragPanel.FaceName = FCaptionFace;
    SetDragPanelPicture(FDragPanel, std::move(pict), r);
    ShowDragPanel(FDragPanel, FPressPoint.X, FPressPoint.Y, int(FDragSource.DSFileName.size()));
    if (FDragPanel.Shown && OnStartPictDrag) OnStartPictDrag(this);
}

std::unique_ptr<TDibBitmap> TMyPList::DragImage() {
    const TGridCell* cell = VisibleCell(FCurrent);
    if (!cell || !FPaintBmp) return nullptr;
    const TRect r = ClientCellRect(cell->Pict);
    if (r.Width() <= 6 || r.Height() <= 6) return nullptr;
    TDibBitmap pict(r.Width(), r.Height(), 24);
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) {
            const bool frame = x < 3 || y < 3 || x >= r.Width() - 3 || y >= r.Height() - 3;
            pict.SetPixelColor(x, y, frame ? kDragFrame : FPaintBmp->PixelColor(r.Left + x, r.Top + y));
        }
    return MakeDragBadge(pict, int(FDragSource.DSFileName.size()), FCaptionFace);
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

// Rubber band and drag scrolling.

void TMyPList::BeginBand(int x, int y) {
    const int bx = FGrid.Horizontal ? x : std::max(x, FGrid.GridRect.Left + FGrid.LeftOffset);
    const int by = FGrid.Horizontal ? std::max(y, FGrid.TopOffset) : y;
    const int ox = FGrid.Horizontal ? FGrid.ScrollOffset : 0, oy = FGrid.Horizontal ? 0 : FGrid.ScrollOffset;
    BeginRubberBand(FBand, bx + ox, by + oy, 0, 0, 0, 0);
}

void TMyPList::PaintBand(int x, int y) {
    const int ox = FGrid.Horizontal ? FGrid.ScrollOffset : 0, oy = FGrid.Horizontal ? 0 : FGrid.ScrollOffset;
    TRect band;
    GetRubberBandRect(FBand, x + ox, y + oy, 0, 0, band);
    FBand.Rect = band;
    const TRect onScreen{band.Left - ox - FGrid.GridRect.Left, band.Top - oy - FGrid.GridRect.Top,
                         band.Right - ox - FGrid.GridRect.Left, band.Bottom - oy - FGrid.GridRect.Top};
    auto& picts = FData->Doc.Table.Picts;
    for (const TGridCell& c : FGrid.Cells) {
        if (c.Index < 0 || c.Index > LastIndex()) continue;
        const bool in = c.Pict.Left <= onScreen.Right && onScreen.Left <= c.Pict.Right &&
                        c.Pict.Top <= onScreen.Bottom && onScreen.Top <= c.Pict.Bottom;
        TPictInfo& p = *picts[size_t(c.Index)];
        if (p.Selected != uint8_t(in)) p.Selected = in, RepaintIndex(c.Index);
    }
    Invalidate();
}

bool TMyPList::BandScrollStep(int x, int y) {
    if (FDragState != dsBand) return false;
    if (!FGrid.Horizontal && FGrid.LeftOffset > 0) x = std::max(x, FGrid.LeftOffset + 7);
    const int along = FGrid.Horizontal ? x : y;
    const int lo = FGrid.Horizontal ? FGrid.GridRect.Left : FGrid.GridRect.Top;
    const int hi = FGrid.Horizontal ? FGrid.GridRect.Right : FGrid.GridRect.Bottom;
    if (along >= lo && along < hi) {
        PaintBand(x, y);
        return false;
    }
    if (along >= hi && FGrid.TopLine < FGrid.LargestTopLine) {
        ScrollBarTo(FGrid.TopLine + 1);
        PaintBand(x, y);
        return true;
    }
    if (along < lo && FGrid.TopLine > 0) {
        ScrollBarTo(FGrid.TopLine - 1);
        PaintBand(x, y);
        return true;
    }
    return false;
}

bool TMyPList::DragScrollStep(int x, int y) {
    if (FDragState != dsInside) return false;
    const int along = FGrid.Horizontal ? x : y;
    const int lo = FGrid.Horizontal ? FGrid.GridRect.Left : FGrid.GridRect.Top;
    const int hi = FGrid.Horizontal ? FGrid.GridRect.Right : FGrid.GridRect.Bottom;
    int dir = along >= hi ? 1 : along < lo ? -1 : 0;
    if (DisableDragScroll) dir = 0;
    if (dir == 0) {
        int zone = 0;
        int index = HitAt(x, y, zone);
        bool past = false;
        if (index < 0 && FGrid.LastVisibleIndex >= LastIndex()) {
            const TGridCell* lastCell = VisibleCell(LastIndex());
            if (lastCell) {
                const TRect c = ClientCellRect(lastCell->Cell);
                past = y >= c.Bottom || (y >= c.Top && x >= c.Right);
            }
            if (past) index = LastIndex();
        }
        if (index >= 0 && (index != FDropIndex || past != FDropPastEnd)) {
            const int old = FDropIndex;
            FDropIndex = index, FDropPastEnd = past;
            if (old >= 0) RepaintIndex(old);
            RepaintIndex(index);
        }
        return false;
    }
    if (dir > 0 && FGrid.TopLine < FGrid.LargestTopLine) {
        FDropIndex = std::min(LastIndex(), FGrid.LastVisibleIndex + 1);
        ScrollToLine(FGrid.TopLine + 1);
        return true;
    }
    if (dir < 0 && FGrid.TopLine > 0) {
        FDropIndex = std::max(0, FGrid.FirstVisibleIndex - FGrid.Columns - 1);
        ScrollToLine(FGrid.TopLine - 1);
        return true;
    }
    return false;
}

void TMyPList::DragTimerTick() {
    if (FDragState == dsBand) {
        if (!BandScrollStep(FLastPoint.X, FLastPoint.Y)) FDragTimer->SetEnabled(false);
    } else if (FDragState == dsInside) {
        if (!DragScrollStep(FLastPoint.X, FLastPoint.Y)) FDragTimer->SetEnabled(false);
    } else {
        FDragTimer->SetEnabled(false);
    }
}

bool TMyPList::MoveSelected(int dropIndex, bool pastEnd) {
    const TPictInfo* current = GetCurrentPict();
    if (!MoveSelectedPicts(FData->Doc, dropIndex, pastEnd)) return false;
    FData->Changed = true;
    FCurrent = IndexOfPict(FData->Doc.Table.Picts, current);
    return true;
}

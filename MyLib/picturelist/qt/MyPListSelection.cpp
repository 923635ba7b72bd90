// Selection, the current picture and scrolling of the thumbnail list.
#include <algorithm>

#include "controls/qt/MyScrollBar.h"
#include "picturelist/qt/MyPList.h"

// Selection.

void TMyPList::SetCurrent(int index, bool repaintNew) {
    // A negative index leaves no current entry. The old one is repainted after FCurrent has moved,
    // so it loses its mark.
    const int old = FCurrent;
    FCurrent = index;
    if (old != index && old >= 0) RepaintIndex(old);
    if (repaintNew && index >= 0) RepaintIndex(index);
}

// Sets the Selected flags and the current entry but raises no select event; SelectPict does that.
// Mode 10 clears every flag, 1 selects index alone, 2 toggles it, 3 and 4 select a range, 4
// keeping the flags outside it, and 5 just repaints.
void TMyPList::ApplySelection(int index, int mode) {
    auto& picts = FData->Doc.Table.Picts;
    // Handled before the range check because it ignores index. The current entry stays current.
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
        // The range runs between the current entry and index: with 7 current and index 3 it covers
        // 3 to 7. Without a current entry it is index alone; the clamp catches an FCurrent beyond
        // the end of the list.
        const int from = std::clamp(FCurrent < 0 ? index : FCurrent, 0, LastIndex());
        const int lo = std::min(from, index), hi = std::max(from, index);
        for (int i = 0; i < int(picts.size()); ++i) {
            const uint8_t want = i >= lo && i <= hi ? 1 : mode == 4 ? picts[size_t(i)]->Selected : 0;
            if (picts[size_t(i)]->Selected != want) picts[size_t(i)]->Selected = want, RepaintIndex(i);
        }
        // Mode 3 leaves the current entry where it is, so later ranges start there too: from 5, a
        // range to 8 and then one to 2 select 5 to 8, then 2 to 5.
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
    // FireSelect takes its entry from FHit, so this comes first. Its result is not passed on: true
    // here means selected, not reported.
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
        // The double modulo brings a negative start into range: with 5 entries, -1 becomes 4.
        // Entries of kind 253 and above are passed over.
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
    // k runs up to n so that the search can come back to the current entry when no other picture
    // is found. With nothing current (-1), step 1 begins at entry 0.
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
    // Silences FireSelect, so neither a select event nor a folder image request follows;
    // SelectPict can still report through OnClickWithInfo.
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
    // max keeps the upper bound of clamp from falling below the lower one when LargestTopLine is
    // negative.
    line = std::clamp(line, 0, std::max(0, FGrid.LargestTopLine));
    PaintFrom(line);
    if (FScrollBar && FScrollBar->Position() != line) {
        // If moving the bar leads back into ScrollBarChanged, the flag stops it there from
        // painting again and firing OnScroll.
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
    case 0:
        ScrollBarTo(l);
        break;
    // a list of one visible line keeps the entry at the top, never scrolls past it
    case 1:
        // Puts the row just above the middle: with 9 visible lines, row 20 gets 3 lines above it
        // and the top line is 17.
        ScrollBarTo(l - std::max(0, v / 2 - 1));
        break;
    case 2:
        ScrollBarTo(l - v + 1);
        break;
    case 4:
        if (l < FGrid.TopLine) ScrollBarTo(FGrid.TopLine - 1);
        else if (l >= FGrid.LastVisibleLine) ScrollBarTo(l - v + 2);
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
        if (l == FGrid.LastVisibleLine && pos == 2) ScrollBarTo(FGrid.TopLine + 1);
        else if (l == FGrid.TopLine && pos == 1) ScrollBarTo(FGrid.TopLine - 1);
        else if (l > FGrid.LastVisibleLine) ScrollToIndex(index, 1);
    } else if (placement == 4 || outside) {
        // Placement 4 is passed on even for a row in view, since ScrollToIndex also moves when the
        // row is the last visible one.
        ScrollToIndex(index, placement);
    }
    // An entry that is already current keeps the selection around it; ApplySelection would reduce
    // it to this one.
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

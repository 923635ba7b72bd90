// Operations of the thumbnail list that its hosts call: queries over the directories and records,
// selecting by index or id, marks, scrolling to a record or a path, album entries, thumbnails
// refreshed or replaced, and the passes that hold the busy switch.
#include <algorithm>
#include <filesystem>

#include "base/core/TextUtils.h"
#include "picturelist/core/PictSort.h"
#include "picturelist/qt/MyPList.h"

// Queries.

int TMyPList::PictCountNoAlbums() const {
    const auto& picts = FData->Doc.Table.Picts;
    return static_cast<int>(
        std::count_if(picts.begin(), picts.end(), [](const UPictInfo& p) { return p->Exif.Kind != pkListEntry; }));
}

std::vector<std::string> TMyPList::GetDirList() const {
    std::vector<std::string> dirs;
    for (const TDirMap& d : FData->Doc.Table.Dirs) dirs.push_back(d.Path);
    return dirs;
}

std::string TMyPList::FullPathOfFileName(const std::string& fileName) const {
    for (const UPictInfo& p : FData->Doc.Table.Picts)
        if (SameTextAscii(p->FileName, fileName)) return GetPictFullPath(FData->Doc.Table, *p);
    return {};
}

// Selection.

bool TMyPList::SelectIndex(int index) {
    if (!PictAt(FData->Doc.Table.Picts, index)) return false;
    ApplySelection(index, 1);
    ShowIndex(index, 1);
    FHit = index;
    return true;
}

bool TMyPList::SelectById(int32_t id) {
    const auto& picts = FData->Doc.Table.Picts;
    for (size_t i = 0; i < picts.size(); ++i)
        if (picts[i]->Id == id) return SelectPict(static_cast<int>(i));
    return false;
}

bool TMyPList::MarkCurrentSelected() {
    FHit = FCurrent;
    TPictInfo* p = PictAt(FData->Doc.Table.Picts, FHit);
    if (!p) return false;
    p->Selected = 1;
    return true;
}

bool TMyPList::FireSelectCurrent() {
    if (!PictAt(FData->Doc.Table.Picts, FHit) && !MarkCurrentSelected()) return false;
    return FireSelect();
}

void TMyPList::FireCursorMoved() {
    PPictInfo p = PictAt(FData->Doc.Table.Picts, FHit);
    if (p && OnSetCursor) OnSetCursor(this, FHit, p->FileName, FData->GetDir(p->DirIndex), p);
}

void TMyPList::ToggleMark(int index) {
    TPictInfo* p = PictAt(FData->Doc.Table.Picts, index);
    if (!p) return;
    p->Rating ^= 0x80;
    FData->Changed = true;
}

void TMyPList::SetMarkOfSelected(bool mark) {
    bool any = false;
    for (auto& p : FData->Doc.Table.Picts)
        if (p->Selected) {
            p->Rating = static_cast<uint8_t>((p->Rating & 0x7F) | (mark ? 0x80 : 0));
            any = true;
        }
    if (any) FData->Changed = true;
}

// Scrolling.

void TMyPList::ScrollToPict(const TPictInfo* p, int placement) {
    const int index = FData->IndexOfRecord(p);
    if (index < 0) {
        ShowIndex(0, 0);
        return;
    }
    ScrollAndSelect(index, placement);
}

bool TMyPList::ScrollToPath(const std::string& path) {
    int index = -1;
    if (!FindPictByPath(FData->Doc.Table.Picts, FData->Doc.Table.Dirs, path, &index)) return false;
    int line = FGrid.RowOfIndex(index);
    if (FCurrent >= 0 && FCurrent <= LastIndex()) {
        const int current = FGrid.RowOfIndex(FCurrent);
        // the record takes the current picture's place on the screen
        if (current >= FGrid.TopLine && current <= FGrid.LastVisibleLine) line -= current - FGrid.TopLine;
    }
    ApplySelection(index, 1);
    FAnchor = index;
    ScrollBarTo(line);
    return true;
}

// Editing.

int TMyPList::RemoveAlbumEntries(bool onlySelected) {
    if (const int state = WorkerState(); state != wsNone) return state;
    auto& picts = FData->Doc.Table.Picts;
    auto& groups = FData->Doc.Groups;
    int removed = 0;
    for (int i = LastIndex(); i >= 0; --i) {
        TPictInfo& p = *picts[size_t(i)];
        if (p.Exif.Kind != pkListEntry || (onlySelected && !p.Selected)) continue;
        // An entry of the master list takes its list-set files with it.
        if (MasterOpened()) DeleteListSetOf(p);
        FThumbs->ReleaseSlot(p);
        for (TSortPict& g : groups)
            if (i >= g.First && i <= g.Last) --g.Count;
        picts.erase(picts.begin() + i);
        ++removed;
    }
    if (removed == 0) return 0;
    std::erase_if(groups, [](const TSortPict& g) { return g.Count <= 0; });
    RecountGroups(groups);
    FData->Changed = true;
    FCurrent = std::min(FCurrent, LastIndex());
    FThumbs->ReleaseAllSlots();
    Relayout(true);
    return removed;
}

void TMyPList::SetPictThumbFromGraphic(TPictInfo& p, const TGraphic& graphic, bool repaint) {
    FThumbs->SetThumbFromGraphic(p, graphic);
    FData->Changed = true;
    if (repaint) RefreshThumbs(false);
}

void TMyPList::RefreshThumbs(bool regroup) {
    if (regroup) {
        RecountGroups(FData->Doc.Groups);
        FThumbs->DropAllThumbs();
    }
    FThumbs->ReleaseAllSlots();
    Relayout(true);
}

void TMyPList::ResetViewAndRegroup() {
    ResetView();
    RefreshThumbs(true);
}

void TMyPList::SetBounds(int left, int top, int width, int height) {
    TCustomControl::SetBounds(left, top, width, height);
    if (OnSetBounds) OnSetBounds(this);
}

// Passes holding the busy switch.

void TMyPList::SortAndGroup() {
    TListBusy busy(*FWorkers);
    FData->SortAndGroup(nullptr);
}

void TMyPList::ReadAllExif() {
    TListBusy busy(*FWorkers);
    FThumbs->ReadAllExif();
}

int TMyPList::MakeRawThumbs(TListProgress* progress, const TThumbProducer::TPreviewShow& showPreview) {
    TListBusy busy(*FWorkers);
    const int made = FThumbs->MakeRawThumbs(progress, showPreview);
    if (made > 0) RedrawCells(true);
    return made;
}

void RepaintPList(TMyPList& list) {
    if (list.HasPictures() && list.Thumbs().Ring.Count() > 0) list.RedrawCells(true);
}

// Operations of the thumbnail list that its hosts call: selecting by index or id, scrolling to a
// record or a path, album entries, thumbnails refreshed or replaced, and the passes that hold the busy switch.
#include <algorithm>

#include "picturelist/core/PictSort.h"
#include "picturelist/qt/MyPList.h"

// Queries.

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
    const int removed = FData->RemoveListEntries(onlySelected, [this](TPictInfo& p) {
        // An entry of the master list takes its list-set files with it.
        if (MasterOpened()) DeleteListSetOf(p);
        FThumbs->ReleaseSlot(p);
    });
    if (removed == 0) return 0;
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

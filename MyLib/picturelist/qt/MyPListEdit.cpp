// Editing operations of the thumbnail list: missing files, rotation, single
// files, clearing, deleting the files of removed records, the multi-select
// corner's hint and the EXIF data the information lines need.

#include "base/core/FileOps.h"
#include "base/core/Orientation.h"
#include "base/core/PathGuard.h"
#include "imaging/core/Orientation.h"
#include "picturelist/core/PictSort.h"
#include "picturelist/qt/MyPList.h"

namespace {

bool IsEntryKind(const TPictInfo& p) { return p.Exif.Kind == pkFolder || p.Exif.Kind == pkListEntry; }

ExifInfo& Ready(ExifInfo& c) {
    if (c.Buffer.empty()) AllocExifInfo(c);
    return c;
}

}  // namespace

int TMyPList::RemoveMissingFiles() {
    if (const int state = WorkerState(); state != wsNone) return state;
    if (FData->SelectGoneFiles() == 0) {
        RedrawCells(true);
        return wsNone;
    }
    return DeleteSelectedAndSelect(true);
}

bool TMyPList::WritePictRotation(TPictInfo& p) {
    if (FData->Doc.Header.AlbumKind == 128 && !FData->IsMaster()) return false;
    // The file's own orientation must be known before it is rewritten.
    ReadInfoOnce(p);
    if (!SaveOrientationToExif(GetPictFullPath(FData->Doc.Table, p), p, Ready(FExif), false)) return false;
    p.Edited = 0;
    FThumbs->ReleaseSlot(p);
    FData->Changed = true;
    return true;
}

void TMyPList::RotateSelected(int step) {
    bool any = false;
    for (auto& p : FData->Doc.Table.Picts) {
        if (!p->Selected || IsEntryKind(*p)) continue;
        p->Rotation = static_cast<uint8_t>(ComposeOrientation(p->Rotation, step));
        p->Edited = 1;
        WritePictRotation(*p);
        any = true;
    }
    if (!any) return;
    FData->Changed = true;
    FThumbs->ReleaseAllSlots();
    RedrawCells(true);
}

bool TMyPList::AddOrRefreshFile(const std::string& path, bool refresh) {
    PPictInfo record = FindPictByFileName(path);
    if (!record) {
        if (WorkerState() != wsNone) return false;
        if (FData->AddPathsToList({path}, -1) <= 0) return false;
        FData->Doc.Header.SortKey = 0;
        FThumbs->ReleaseAllSlots();
        SortPicLS(FData->Doc);
        FData->Changed = true;
        record = FindPictByFileName(path);
        if (!record) return false;
        Relayout(false);
    } else if (refresh) {
        record->Thumb.clear();
        const std::string cache = FThumbs->CacheFileOf(*record);
        if (!cache.empty()) RemoveFileInside(cache, FData->GetCacheRoot());
        FThumbs->ReleaseSlot(*record);
    } else {
        return false;
    }
    const int index = IndexOfPict(FData->Doc.Table.Picts, record);
    if (index < 0) return false;
    SelectAll(false);
    record->Selected = 1;
    FCurrent = index;
    FAnchor = index;
    ScrollBarTo(FGrid.RowOfIndex(index));
    RedrawCells(true);
    return true;
}

int TMyPList::ClearListAndSave() {
    if (const int state = WorkerState(); state != wsNone) return state;
    SelectAll(true);
    DeleteSelectedAndSelect(false);
    if (!FData->GetListName().empty()) FData->SaveList();
    FData->Changed = false;
    ResetView();
    ShowDocument();
    return wsNone;
}

void TMyPList::DeleteRecordFile(const std::string& path, PPictInfo& record) {
    if (OnDeleteFile) {
        OnDeleteFile(this, path, record);
        return;
    }
    if (!FileDeletion || path.empty() || !record) return;
    // Only a file in its own folder: a damaged name ("../..") or a link reaches nothing else.
    const auto& dirs = FData->Doc.Table.Dirs;
    if (record->DirIndex >= dirs.size() || !LiesInsideFolder(path, dirs[record->DirIndex].Path)) return;
    // With an owner window the file goes to the trash, else it is deleted.
    DeleteOrRecycle(path, Owner() ? static_cast<const void*>(this) : nullptr);
}

void TMyPList::ShowCornerHint(int zone) {
    const bool show = zone == hzMultiSelect && !Hint().empty();
    if (show != ShowHint()) SetShowHint(show);
}

void TMyPList::ReadInfoOnce(TPictInfo& p) {
    if (p.InfoRead != 0) return;
    const uint8_t kind = p.Exif.Kind;
    if (kind != 0 && kind != 1 && kind != 3) return;
    // A record read before (kind 3) is read again: its information was not kept.
    ReadPictExifWith(Ready(FExif), GetPictFullPath(FData->Doc.Table, p), p, kind == pkJpegExif, false);
    // A file without EXIF data is not read again on every paint.
    p.InfoRead = 1;
}

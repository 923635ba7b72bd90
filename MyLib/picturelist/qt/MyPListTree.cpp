// The lists of the folder tree's folders: a folder opened through the list set its album keeps
// for it (its contents merged in), or listed anew, one level, without a scan thread.
#include <filesystem>

#include "picturelist/core/PictDocument.h"
#include "picturelist/qt/MyPList.h"

bool TMyPList::OpenTreeFolder(const std::string& folder) {
    // The scan's records go into the document: not while a worker may still hand some over.
    if (FWorkers->Busy || WorkerState() != wsNone || FWorkers->ScanEnding()) return false;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return false;
    PPictInfo first = nullptr;
    bool opened = false;
    {
        TListBusy busy(*FWorkers);
        // The shown list is kept in its own list set before the folder's takes its place.
        FData->ReportEditedRecords();
        if (FData->Changed && !FData->GetListName().empty()) FData->SaveList();
        FData->ResetHeaderWatch();
        ResetView();
        FWorkers->MasterOpened = false;
        FDragState = dsIdle;
        FPressOpenedList = true;
        FData->UseExifThumb = FWorkers->UseExifThumb;
        opened = FData->OpenTreeFolder(folder, &first);
        ShowDocument();
    }
    const int index = first ? IndexOfPict(FData->Doc.Table.Picts, first) : (HasEntries() ? 0 : -1);
    if (index >= 0) {
        FCurrent = index;
        FAnchor = index;
        ScrollToIndex(index, 1);
        RepaintIndex(index);
    }
    if (FWorkers->OnShowNewList) FWorkers->OnShowNewList(this);
    if (FWorkers->OnThreadDone) FWorkers->OnThreadDone(this);
    return opened;
}

void TMyPList::DblClick() {
    if (FPressOpenedList) {
        FPressOpenedList = false;
        return;
    }
    TCustomControl::DblClick();
}

int TMyPList::OpenFolders(const std::vector<std::string>& folders, const std::string& file) {
    if (folders.empty() || !OpenTreeFolder(folders[0])) return -1;
    for (size_t i = 1; i < folders.size(); ++i) FData->AddTreeFolder(folders[i]);
    if (folders.size() > 1) {
        FThumbs->ReleaseAllSlots();
        ShowDocument();
    }
    PPictInfo found =
        file.empty() ? nullptr : FindPictByName(FData->Doc, std::filesystem::path(file).filename().string());
    const int index = found ? IndexOfPict(FData->Doc.Table.Picts, found) : NextPictIndex(0, FData->Doc.Table.Picts);
    if (index >= 0) ScrollAndSelect(index, 1);
    return index;
}

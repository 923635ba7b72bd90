/*
 * Adapts one TMyPList control to the interface the main window's pages work with: plain queries go
 * straight to the control, while opening, merging and dropping folders is coordinated here.
 * FFolders names the folders whose pictures the list holds, the first being the one whose list set
 * the list is saved as, so it has to change in step with the records. Records are saved before
 * they are extracted, and the thumbnail slots are released in between. Changes made here and
 * reports from the control both reach the window through Changed().
 */
#include "app/PListThumbs.h"

#include <algorithm>
#include <filesystem>

#include "base/core/Paths.h"
#include "controls/qt/NeoBlue.h"
#include "picturelist/core/AlbumFile.h"
#include "picturelist/core/CompositeImages.h"
#include "picturelist/core/PictDocument.h"
#include "picturelist/qt/MyPList.h"

namespace {
// Entries of kind 253 and above stay in the list but are no pictures: Count() includes them, while
// PictureCount() and SelectedPaths() leave them out.
bool IsPicture(const TPictInfo& p) { return p.Exif.Kind < 253; }

// What each list of the main window sets apart from the rest.
struct THostSettings {
    const char* Name;
    int ThumbWd, ThumbHt;
    int SearchDepth;
    bool DisableMark, DisableDragScroll, HideHeader, DisableMultiSelect, PicknSelect, HideExtensions;
    // One level: sub-folders are entries of the list, ids come from the album's master list.
    bool Browse;
};
// Rows are matched by the control's exact name, and the values follow the field order of
// THostSettings, so a new field has to be added to the struct and to each row at the same place.
constexpr THostSettings kHosts[] = {
    {"MacThumb", 160, 120, 15, true, true, false, false, false, false, true},
    {"PhotoLS", 160, 120, 1, false, false, false, false, false, false, false},
    {"ThemeLS", 400, 300, 1, false, false, true, true, true, true, false},
};

// The common values are set first and a matching row then overrides them: "ThemeLS" ends with 400
// x 300 thumbnails instead of 160 x 120. A name without a row keeps the common values, and its
// switches stay as the control made them.
void ApplyHostSettings(TMyPList& list, const std::string& name) {
    // Every host: names below the thumbnails on a white, shadowed grid and a small bitmap ring.
    list.BgColorEnable = true;
    list.BgColor = 0xFFFFFF;
    list.FrameShadowEnabled = true;
    list.WallRetain = true;
    list.SetTabStop(false);
    list.SetThumbSize(160, 120);
    list.SetMargins(4, 10, 3, 14);
    list.SetColumnType(1);
    list.SetMaxBitmapNum(20);
    for (const THostSettings& h : kHosts) {
        if (name != h.Name) continue;
        list.SetThumbSize(h.ThumbWd, h.ThumbHt);
        list.SetSearchDepth(h.SearchDepth);
        list.DisableMark = h.DisableMark;
        list.DisableDragScroll = h.DisableDragScroll;
        list.HideHeader = h.HideHeader;
        list.DisableMultiSelect = h.DisableMultiSelect;
        list.PicknSelect = h.PicknSelect;
        list.HideExtensions = h.HideExtensions;
        list.Data().BrowseMode = h.Browse;
    }
}
}  // namespace

TPListThumbs::TPListThumbs(TComponent* owner, const std::string& name, const std::string& dataFolder,
                           const std::string& album, TNeoBlue& skins, int language)
    : FList(new TMyPList(owner)), FSkins(skins), FLanguage(language) {
    FList->SetName(name);
    ApplyHostSettings(*FList, name);
    // The data folder is ".../tovarel/": the list's data root is its parent plus that name.
    const std::filesystem::path data = std::filesystem::path(ExcludeTrailingPathDelimiter(dataFolder));
    FList->Data().SetAlbumFolders(data.filename().string(), data.parent_path().string(), "", album);
    FCacheRoot = IncludeTrailingPathDelimiter(dataFolder) + album + "/_cache/";
    FList->InitView();
    // The three handlers keep a plain pointer to this object, so it has to stay alive and in place
    // for as long as the control can report.
    FList->OnThreadDone = [this](TObject*) { Changed(); };
    FList->OnFirstPictFound = [this](TObject*) { Changed(); };
    FList->OnSorted = [this](TObject*) {
        Changed();
        if (OnListSorted) OnListSorted();
    };
}

TWinControl* TPListThumbs::Control() { return FList; }

void TPListThumbs::Place(TWinControl* parent, TWinControl* messageTarget) {
    // The scroll bar is made with the first parent: the skin goes to it after that.
    FList->SetParent(parent);
    ApplySkinToPList(*FList, FSkins.Record(), FLanguage);
    FList->SetAlign(alClient);
    FList->SetMessageTarget(messageTarget->Handle());
}

// The cache root is copied at this moment, so CacheRoot() answers with the master's folder from
// here on and does not follow a later change there.
void TPListThumbs::ShareAlbumOf(TPListThumbs& master) {
    TMyPictList& data = FList->Data();
    data.ShareAlbumFrom(master.FList->Data());
    data.Doc.Table.ListName.clear();
    data.Doc.Header.CacheName.clear();
    FCacheRoot = master.FCacheRoot;
}

void TPListThumbs::SaveBeforeMaster() {
    TMyPictList& data = FList->Data();
    if (data.Changed && !data.GetListName().empty()) data.SaveList();
    // The flag is cleared for an unnamed list too: its changes are let go, since there is no list
    // set to write them to.
    data.Changed = false;
}

bool TPListThumbs::SaveAsHeadList() {
    TMyPictList& data = FList->Data();
    // No current entry, a negative index, is stored as 0. OpenHeadList reads this position back to
    // restore the current picture.
    data.Doc.Header.ViewPos = std::max(0, FList->CurrentIndex());
    // Head mode is on just around the save, so later saves go to the list's ordinary set again.
    data.HeadMode = true;
    const bool saved = data.SaveList();
    data.HeadMode = false;
    data.Changed = false;
    return saved;
}

// The file is read twice: first into a separate document, for its folders and the saved position,
// then by the control once the folders' present contents have been merged in. An unreadable file,
// or one with none of its folders left, returns before the shown list is touched.
std::vector<std::string> TPListThumbs::OpenHeadList(const std::string& path) {
    TPicLS saved;
    if (!ReadListFile(saved, path)) return {};
    // The folders the list was made from: those not inside another of its folders.
    std::vector<std::string> folders;
    for (const TDirMap& d : saved.Table.Dirs) {
        const std::string f = IncludeTrailingPathDelimiter(d.Path);
        // Both paths end in a delimiter, so "/p/a/b/" counts as inside "/p/a/" but "/p/ab/" does
        // not. The inequality test keeps a folder from counting as inside itself.
        const bool inside = std::any_of(saved.Table.Dirs.begin(), saved.Table.Dirs.end(), [&](const TDirMap& o) {
            const std::string of = IncludeTrailingPathDelimiter(o.Path);
            return of != f && f.compare(0, of.size(), of) == 0;
        });
        std::error_code ec;
        // The error code form of is_directory reports a vanished or unreadable folder as false
        // instead of throwing. The search keeps a folder listed twice from being merged twice.
        if (!inside && std::filesystem::is_directory(f, ec) &&
            std::find(folders.begin(), folders.end(), f) == folders.end())
            folders.push_back(f);
    }
    if (folders.empty()) return {};
    TMyPictList& data = FList->Data();
    for (const std::string& f : folders) data.UpdateListFromFolder(path, f);
    if (!FList->Workers().OpenListFile(path, false)) return {};
    if (data.RemoveMissingFiles() > 0) {
        data.Changed = true;
        FList->ShowDocument();
    }
    FFolders = folders;
    const int count = static_cast<int>(FList->Doc().Table.Picts.size());
    // With 5 pictures a saved position of 7 becomes 4. For an empty list the inner max turns the
    // upper bound from -1 into 0, because clamp needs a lower bound that is not above the upper
    // one.
    const int current = std::clamp(saved.Header.ViewPos, 0, std::max(0, count - 1));
    if (count > 0) {
        FList->SetCurrent(current, true);
        FList->ScrollToIndex(current, 1);
    }
    Changed();
    return folders;
}

int TPListThumbs::Count() const { return static_cast<int>(FList->Doc().Table.Picts.size()); }

int TPListThumbs::PictureCount() const {
    int n = 0;
    for (const auto& p : FList->Doc().Table.Picts) n += IsPicture(*p);
    return n;
}

std::string TPListThumbs::ListName() const { return FList->Data().GetListName(); }

void TPListThumbs::SetListName(const std::string& name) { FList->Data().UseListName(name); }

// A stop is only requested here: the answer is still true right after StopThreads, so a caller has
// to ask again until it turns false.
bool TPListThumbs::ThreadsRunning(bool stop) {
    if (SimulatedThreads) return true;
    // A scan's thread runs until its end report is handled, and that report may start the pre-read.
    if (FList->WorkerState() == wsNone) return FList->Workers().ScanEnding();
    if (stop) FList->StopThreads();
    return true;
}

bool TPListThumbs::OpenFolder(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return false;
    const std::string path = IncludeTrailingPathDelimiter(folder);
    // The records must not be swapped while a worker runs or a scan's end report is pending, so
    // the call is refused and the list stays as it was.
    if (FList->WorkerState() != wsNone || FList->Workers().ScanEnding()) return false;
    TMyPictList& data = FList->Data();
    // Every folder chosen in the tree keeps its pictures in its own list set: the folders added to
    // the first go to theirs and leave the list, which is then saved as the first folder's.
    for (size_t i = 1; i < FFolders.size(); ++i) {
        // The save needs the folder's records still in the list, so it comes before the extraction
        // that takes them out.
        data.SaveFolderAsList(FFolders[i]);
        FList->Thumbs().ReleaseAllSlots();
        ExtractFolder(data.Doc, FFolders[i], true);
        data.Changed = true;
    }
    // The added folders have left the list by now, so {A, B, C} becomes {A} even if opening the
    // new folder fails below. The min keeps an empty vector empty, where a plain resize to 1 would
    // add a blank path.
    FFolders.resize(std::min<size_t>(FFolders.size(), 1));
    if (!FList->OpenTreeFolder(path)) return false;
    FFolders = {path};
    Changed();
    return true;
}

bool TPListThumbs::AddFolder(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return false;
    const std::string path = IncludeTrailingPathDelimiter(folder);
    // Paths are compared with their trailing delimiter, so "/p/a" and "/p/a/" are the same folder.
    if (std::find(FFolders.begin(), FFolders.end(), path) != FFolders.end()) return false;
    TMyPictList& data = FList->Data();
    data.AddTreeFolder(path);
    FFolders.push_back(path);
    if (FList->EnableSubFolderImage) MakeFolderThumbs(data, FList->Thumbs().PreViewLoader);
    FList->Thumbs().ReleaseAllSlots();
    FList->ResortKeepCurrent();
    Changed();
    return true;
}

// The disk is not checked, so a folder that has since been deleted or unmounted can still be
// dropped from the list.
bool TPListThumbs::DropFolder(const std::string& folder) {
    const std::string path = IncludeTrailingPathDelimiter(folder);
    auto it = std::find(FFolders.begin(), FFolders.end(), path);
    if (it == FFolders.end()) return false;
    FFolders.erase(it);
    TMyPictList& data = FList->Data();
    data.SaveFolderAsList(path);
    // The slots name records that the extraction frees.
    FList->Thumbs().ReleaseAllSlots();
    ExtractFolder(data.Doc, path, true);
    data.Changed = true;
    FList->ResortKeepCurrent();
    Changed();
    return true;
}

void TPListThumbs::MarkCurrentIfNone() {
    if (!HasSelection()) FList->SelectCurrent();
}

// With markCurrent the current entry is selected even if others already are, unlike
// DeleteSelected, which marks it only when nothing is selected. The result can be empty despite a
// selection, when just non-picture entries are selected.
std::vector<std::string> TPListThumbs::SelectedPaths(bool markCurrent) {
    if (markCurrent) FList->SelectCurrent();
    std::vector<std::string> paths;
    for (const auto& p : FList->Doc().Table.Picts)
        if (p->Selected && IsPicture(*p)) paths.push_back(FList->GetPictPath(p.get()));
    return paths;
}

bool TPListThumbs::HasSelection() const { return FList->SelectedCount() > 0; }

void TPListThumbs::SelectAll() {
    FList->SelectAll(true);
    FList->RedrawCells();
}

// Returns 0 when no paths were given, 1 when at least one was added and 2 when none was; listeners
// are told only in the case of 1.
int TPListThumbs::AddPaths(const std::vector<std::string>& paths) {
    if (paths.empty()) return 0;
    const int added = FList->AddFiles(paths);
    if (added <= 0) return 2;
    Changed();
    return 1;
}

void TPListThumbs::DeleteSelected(bool markCurrent) {
    if (markCurrent) MarkCurrentIfNone();
    FList->DeleteSelectedAndSelect(true);
    Changed();
}

void TPListThumbs::RotateSelected(int orientationCode) {
    MarkCurrentIfNone();
    // The list composes the code into each record's own turn, as the editor does.
    FList->RotateSelected(orientationCode);
}

std::string TPListThumbs::CurrentPath() const { return FList->GetCurrentPictPath(); }

bool TPListThumbs::StepCurrent(int delta) {
    const int i = FList->CurrentIndex() + delta;
    // A step past either end is refused without wrapping: from index 9 of 10 entries, +1 gives 10
    // and returns false.
    if (i < 0 || i >= Count()) return false;
    FList->ScrollAndSelect(i, 0);
    return true;
}

int TPListThumbs::SortKey() const { return FList->SortKey(); }
bool TPListThumbs::SortAscend() const { return FList->SortAscend(); }
bool TPListThumbs::SortGrouped() const { return FList->SortGrouped(); }

// The resort takes no arguments, so the new order has to be in the header before it runs.
// Changed() is not called here, as the sort's report already does that.
void TPListThumbs::SetSort(int key, bool ascend, bool grouped) {
    auto& header = FList->Doc().Header;
    header.SortKey = static_cast<uint16_t>(key);
    header.SortAscend = ascend;
    header.SortGrouped = grouped;
    // The resort reports through OnSorted.
    FList->ResortKeepCurrent();
}

int TPListThumbs::ThumbRatio() const { return FList->ThumbRatio(); }
void TPListThumbs::SetThumbRatio(int ratio) { FList->SetThumbRatio(ratio); }
bool TPListThumbs::SingleColumn() const { return FList->ColumnType() == 4; }
// Switching off goes back to column type 1, the one ApplyHostSettings gives every host.
void TPListThumbs::SetSingleColumn(bool on) { FList->SetColumnType(on ? 4 : 1); }

void TPListThumbs::Changed() {
    if (OnListChanged) OnListChanged();
}

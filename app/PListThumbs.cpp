#include "app/PListThumbs.h"

#include <filesystem>

#include "base/core/Paths.h"
#include "controls/qt/NeoBlue.h"
#include "picturelist/qt/MyPList.h"

namespace {
bool IsPicture(const TPictInfo& p) { return p.Exif.Kind < 253; }
}  // namespace

TPListThumbs::TPListThumbs(TComponent* owner, const std::string& name, const std::string& dataFolder,
                           const std::string& album, TNeoBlue& skins, int language)
    : FList(new TMyPList(owner)) {
    FList->SetName(name);
    FList->BgColorEnable = true;
    FList->BgColor = 0xFFFFFF;
    FList->FrameShadowEnabled = true;
    FList->WallRetain = true;
    FList->SetThumbSize(160, 120);
    FList->SetMargins(4, 10, 3, 14);
    FList->SetColumnType(1);
    // The data folder is ".../tovarel/": the list's data root is its parent plus that name.
    const std::filesystem::path data = std::filesystem::path(ExcludeTrailingPathDelimiter(dataFolder));
    FList->Data().SetAlbumFolders(data.filename().string(), data.parent_path().string(), "", album);
    FCacheRoot = IncludeTrailingPathDelimiter(dataFolder) + album + "/_cache/";
    FList->InitView();
    ApplySkinToPList(*FList, skins.Record(), language);
    FList->OnThreadDone = [this](TObject*) { Changed(); };
    FList->OnFirstPictFound = [this](TObject*) { Changed(); };
    FList->OnSorted = [this](TObject*) {
        Changed();
        if (OnListSorted) OnListSorted();
    };
}

TWinControl* TPListThumbs::Control() { return FList; }

void TPListThumbs::Place(TWinControl* parent, TWinControl* messageTarget) {
    FList->SetParent(parent);
    FList->SetAlign(alClient);
    FList->SetMessageTarget(messageTarget->Handle());
}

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
    data.Changed = false;
}

int TPListThumbs::Count() const { return static_cast<int>(FList->Doc().Table.Picts.size()); }

int TPListThumbs::PictureCount() const {
    int n = 0;
    for (const auto& p : FList->Doc().Table.Picts) n += IsPicture(*p);
    return n;
}

std::string TPListThumbs::ListName() const { return FList->Data().GetListName(); }

void TPListThumbs::SetListName(const std::string& name) { FList->Data().UseListName(name); }

bool TPListThumbs::ThreadsRunning(bool stop) {
    if (SimulatedThreads) return true;
    if (FList->WorkerState() == wsNone) return false;
    if (stop) FList->StopThreads();
    return true;
}

bool TPListThumbs::OpenFolder(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return false;
    FFolders = {IncludeTrailingPathDelimiter(folder)};
    FList->OpenFolder(FFolders.front());
    return true;
}

void TPListThumbs::MarkCurrentIfNone() {
    if (!HasSelection()) FList->SelectCurrent();
}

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
    if (i < 0 || i >= Count()) return false;
    FList->ScrollAndSelect(i, 0);
    return true;
}

int TPListThumbs::SortKey() const { return FList->SortKey(); }
bool TPListThumbs::SortAscend() const { return FList->SortAscend(); }
bool TPListThumbs::SortGrouped() const { return FList->SortGrouped(); }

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
void TPListThumbs::SetSingleColumn(bool on) { FList->SetColumnType(on ? 4 : 1); }

void TPListThumbs::Changed() {
    if (OnListChanged) OnListChanged();
}

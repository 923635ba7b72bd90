// The main window's folder list: the command line's and the dropped paths opened in turn, the last
// run's folders shown again and the folder shown in the tree and the list.
#include <filesystem>

#include "app/NeoTovParts.h"
#include "app/PListThumbs.h"
#include "app/PhotoPage.h"
#include "app/TovListWindows.h"
#include "app/TovSmallForms.h"
#include "app/core/TovSettings.h"
#include "base/core/Paths.h"
#include "picturelist/core/PictDocument.h"
#include "picturelist/qt/FolderTree.h"
#include "picturelist/qt/MyPList.h"
#include "platform/vcl/Forms.h"

namespace {

// The folders and picture files among paths, last first, so that the last of them is opened.
std::vector<std::string> QualifyingPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> list;
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        std::error_code ec;
        if (std::filesystem::is_directory(*it, ec) ||
            (std::filesystem::is_regular_file(*it, ec) && IsListedPictureFile(*it)))
            list.push_back(*it);
    }
    return list;
}

}  // namespace

void TNeoTov::OpenCommandLine() {
    std::vector<std::string> list = QualifyingPaths(FP->FCommandLine);
    if (!list.empty()) OpenPathList(std::move(list));
    else if (FForms.FTovMaster) FForms.FTovMaster->SelectCurrentEntry();
    // The project of the last run comes back; its folder is shown when the last run's folders did
    // not come back.
    if (FSettings.Tov.FAutoSavePrj && FForms.FTovAlbum && FSettings.Tov.FLastPhotoCt > 0) {
        FP->FKeepShownFolder = !FP->FCurrentFolder.empty();
        FForms.FTovAlbum->SelectCurrentEntry();
        FP->FKeepShownFolder = false;
    }
}

bool TNeoTov::OpenHeadList(const std::string& path) {
    const std::vector<std::string> folders = FPhotos->FolderThumbs().OpenHeadList(path);
    if (folders.empty()) return false;
    FP->FShowingFolder = true;
    FPhotos->FolderTree()->SelectFolders(folders);
    FP->FShowingFolder = false;
    FP->FCurrentFolder = folders.front();
    SetStatusText(1, -1, FP->FCurrentFolder);
    if (Hooks.FolderShown) Hooks.FolderShown(FP->FCurrentFolder);
    return true;
}

void TNeoTov::OpenPathList(std::vector<std::string> paths) {
    if (paths.empty()) return;
    FSettings.Tov.PathsOpened = true;
    // Every list waits its turn, in the order the lists came.
    FP->FPendingPaths.push_back(std::move(paths));
    OpenWaitingPaths();
}

void TNeoTov::OpenWaitingPaths() {
    // While the threads run or another pass pumps events, the lists wait.
    if (FP->FPendingPaths.empty() || FP->FPumping || FPhotos->FolderList().ThreadsRunning(true)) return;
    // A folder being shown pumps events while it holds the folder lock: try again when it is done.
    if (FP->FFolderLocked) {
        QTimer::singleShot(50, this, [this] { OpenWaitingPaths(); });
        return;
    }
    std::vector<std::string> next = std::move(FP->FPendingPaths.front());
    FP->FPendingPaths.pop_front();
    // A request that comes meanwhile waits behind the others.
    FP->FPumping = true;
    Application->ProcessMessages();
    std::error_code ec;
    const std::string& first = next.front();
    const std::string folder = std::filesystem::is_directory(first, ec) ? first : GetParentFolder(first);
    ShowFolder(folder);
    FP->FPumping = false;
    // Opened paths are listed at once: their pre-read follows as it follows a scan.
    if (!FPhotos->FolderList().ThreadsRunning(false)) StartFolderPreRead();
    // A folder opened without threads sends no end report: the next list goes from the event loop.
    if (!FP->FPendingPaths.empty() && !FPhotos->FolderList().ThreadsRunning(false))
        QTimer::singleShot(0, this, [this] { OpenWaitingPaths(); });
}

void TNeoTov::AfterListThreads() {
    FPhotos->EnableListTools(true);
    if (!FP->FPendingPaths.empty()) OpenWaitingPaths();
    else if (FForms.FTovPreRead) FForms.FTovPreRead->Hide();
    if (FP->FPendingPaths.empty() && !FP->FDroppedFile.empty()) {
        FPhotos->FolderThumbs().List().SelectAndShowPath(FP->FDroppedFile);
        FP->FDroppedFile.clear();
    }
}

void TNeoTov::SecondStart(const std::vector<std::string>& paths) { OpenPathList(QualifyingPaths(paths)); }

void TNeoTov::ShowFolder(const std::string& folder) {
    // The tree walk pumps events: a folder asked for meanwhile is shown after this one (the last
    // such request wins), never by a second walk inside the first.
    if (FP->FFolderLocked) {
        FP->FQueuedFolder = folder;
        return;
    }
    struct TUnlock {
        TNeoTov& W;
        ~TUnlock() {
            W.FP->FFolderLocked = false;
            W.FP->FShowingFolder = false;
        }
    } unlock{*this};
    FP->FFolderLocked = true;
    std::string next = folder;
    for (;;) {
        // Going to the folder selects nodes in the tree; those selections are this call's own.
        FP->FShowingFolder = true;
        TFolderNode* node = FPhotos->FolderTree()->GotoFolder(next);
        FP->FShowingFolder = false;
        IThumbList& list = FPhotos->FolderList();
        // While the list's workers end, the folder waits behind them (AfterListThreads opens it).
        if (list.OpenFolder(next)) {
            GiveTreeNodeFolderIds(node);
        } else if (list.ThreadsRunning(true)) {
            FP->FPendingPaths.push_back({next});
        }
        FP->FCurrentFolder = IncludeTrailingPathDelimiter(next);
        // What the folder's reading could not list is named beside it.
        const std::string refused = RefusedNamesText(TakeUnlistableNames());
        SetStatusText(1, -1, refused.empty() ? FP->FCurrentFolder : FP->FCurrentFolder + "  " + refused);
        // A folder listed while the window is made: the page's status text comes after it, and
        // the folder's name after that.
        if (!FP->FCreationDone)
            QTimer::singleShot(0, this, [this] {
                if (!FP->FCurrentFolder.empty()) SetStatusText(1, -1, FP->FCurrentFolder);
            });
        if (Hooks.FolderShown) Hooks.FolderShown(next);
        if (!FP->FQueuedFolder) break;
        next = std::move(*FP->FQueuedFolder);
        FP->FQueuedFolder.reset();
    }
}

void TNeoTov::GiveTreeNodeFolderIds(TFolderNode* node) {
    // Choosing such a sub-folder in the tree then asks for the entry's folder picture.
    if (!node) return;
    std::vector<std::pair<std::string, int32_t>> entries;
    for (const UPictInfo& p : FPhotos->FolderThumbs().List().Doc().Table.Picts)
        if (p->Exif.Kind == pkFolder) entries.emplace_back(p->FileName, p->Id);
    if (!entries.empty()) FPhotos->FolderTree()->AssignSubFolderIds(node, entries);
}

void TNeoTov::DropFiles(const std::vector<std::string>& dropped) {
    // The folders met before the first picture file, that file's folder first.
    std::vector<std::string> folders;
    std::string file;
    auto add = [&folders](const std::string& folder, bool first) {
        const std::string f = ExcludeTrailingPathDelimiter(folder);
        if (std::find(folders.begin(), folders.end(), f) != folders.end()) return;
        folders.insert(first ? folders.begin() : folders.end(), f);
    };
    for (const std::string& p : dropped) {
        std::error_code ec;
        if (std::filesystem::is_directory(p, ec)) {
            add(p, false);
        } else if (std::filesystem::is_regular_file(p, ec) && IsListedPictureFile(p)) {
            file = p;
            add(GetParentFolder(p), true);
            break;
        }
    }
    if (folders.empty()) return;
    FP->FDroppedFile = file;
    if (folders.size() == 1) {
        OpenPathList({folders.front()});
        return;
    }
    // Several folders are listed together and chosen together in the tree.
    FSettings.Tov.PathsOpened = true;
    FPhotos->FolderThumbs().List().Workers().StartPathScan(folders);
    FP->FShowingFolder = true;
    FPhotos->FolderTree()->SelectFolders(folders);
    FP->FShowingFolder = false;
    FP->FCurrentFolder = IncludeTrailingPathDelimiter(folders.front());
    SetStatusText(1, -1, FP->FCurrentFolder);
}

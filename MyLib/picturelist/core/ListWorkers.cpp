#include "picturelist/core/ListWorkers.h"

#include <algorithm>
#include <sys/stat.h>

#include "base/core/Drives.h"
#include "base/core/Paths.h"
#include "picturelist/core/AlbumFile.h"
#include "picturelist/core/PictDocument.h"
#include "picturelist/core/PictSort.h"

namespace {
bool FileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void SortByFolder(TPicLS& doc) {
    doc.Header.SortKey = 5;
    doc.Header.SortMarked = 0;
    doc.Header.SortGrouped = 1;
    doc.Header.SortAscend = 1;
}
}  // namespace

TListWorkers::TListWorkers(TMyPictList& list, std::shared_ptr<TScanSink> sink)
    : list_(list), sink_(std::move(sink)) {}

TListWorkers::~TListWorkers() {
    // Never waits: a worker may be blocked in a call to this (GUI) thread.
    if (scan_) scan_->Release();
    for (auto& w : finishing_) w->Release();
    if (read_) read_->Release();
}

// ---- workers ----
int TListWorkers::WorkerState() const {
    if (scan_) return wsScan;
    if (read_) return wsPreRead;
    return wsNone;
}

bool TListWorkers::StopThreads() {
    if (WorkerState() == wsNone) return true;
    if (scan_) {
        scan_->SetPaused(false);
        scan_->RequestStop();
    }
    if (read_) {
        read_->SetPaused(false);
        read_->RequestStop();
    }
    return false;
}

bool TListWorkers::StartPreRead() {
    if (WorkerState() != wsNone || !OnPreRead) return false;
    read_ = std::make_shared<TReadThread>(sink_, *this);
    read_->OnExit = [this](TListWorker& w) { PreReadExited(w); };
    read_->Start();
    return true;
}

bool TListWorkers::SuspendPreRead() {
    if (!read_) return false;
    read_->SetPaused(true);
    return true;
}

bool TListWorkers::ResumePreRead() {
    if (!read_) return false;
    read_->SetPaused(false);
    return true;
}

TScanJob TListWorkers::MakeJob() const {
    TScanJob job;
    job.MasterOpened = MasterOpened;
    job.Browse = list_.BrowseMode;
    job.Depth = list_.BrowseMode ? 1 : SearchDepth;
    job.CellsPerScreen = CellsPerScreen;
    job.IdBase = list_.BrowseMode ? list_.MasterCounter() : 0;
    job.ThumbWidth = ThumbWidth;
    job.DisablePreRead = DisablePreRead;
    job.PreReadLimit = PreReadLimit;
    job.UseExifThumb = UseExifThumb;
    job.Extensions = KnownPictExtensions();
    job.Sender = Sender;
    job.PreViewLoader = PreViewLoader;
    job.RawLoader = RawLoader;
    return job;
}

void TListWorkers::StartScan(TScanJob job, TPicLS& target) {
    job.Live = &target == &list_.Doc;
    scan_ = std::make_shared<TThumThread>(sink_, *this, target, std::move(job));
    scan_->OnExit = [this](TListWorker& w) { ScanExited(w); };
    scan_->Start();
}

void TListWorkers::ScanExited(TListWorker& worker) {
    worker.Join();
    bool live = true;
    if (scan_.get() == &worker) {
        live = scan_->Job().Live;
        scan_.reset();
    } else {
        auto it = std::find_if(finishing_.begin(), finishing_.end(), [&](const auto& w) { return w.get() == &worker; });
        if (it == finishing_.end()) return;
        live = (*it)->Job().Live;
        finishing_.erase(it);
    }
    if (live && pendingAction_ != paRepeatPathScan) pathList_.clear();
    sink_->ListMessage(wmScanGone, *this);
}

void TListWorkers::PreReadExited(TListWorker& worker) {
    if (read_.get() != &worker) return;
    worker.Join();
    read_.reset();
    sink_->ListMessage(wmPreReadGone, *this);
}

void TListWorkers::MarkModified(const TPicLS& target) {
    if (&target == &list_.Doc) list_.Changed = true;
}

// ---- opening lists ----
void TListWorkers::ResetView() {
    if (list_.Changed && !list_.Doc.Table.ListName.empty()) list_.SaveList();
    list_.Doc = TPicLS();
    list_.Changed = false;
    if (ResetViewHook) ResetViewHook();
}

void TListWorkers::StartFolderScan(const std::string& folder, const std::string* listName, int openMode) {
    if (Busy) return;
    list_.ResetHeaderWatch();
    pendingAction_ = paReopenFolder;
    // The folder asked for is the one opened once the running scan has ended.
    reopenFolder_ = folder;
    if (!StopThreads()) return;
    ResetView();
    MasterOpened = openMode == omMaster;
    TMasterKey& h = list_.Doc.Header;
    h.BaseFolder = WithoutSlash(folder);
    list_.Doc.Table.BaseFolder = h.BaseFolder;
    h.FixedDrive = IsOnFixedDrive(folder);
    SortByFolder(list_.Doc);
    if (listName) {
        list_.UseListName(*listName);
        list_.DeleteCacheOf(*listName);
    } else {
        std::string name, cacheSub;
        if (list_.MakeListName(WithSlash(folder), name, MasterOpened, cacheSub)) {
            list_.Doc.Table.ListName = name;
            h.CacheName = cacheSub;
        }
        ForceFolder(list_.GetCacheRoot());
    }
    list_.ForceListCacheFolder();
    if (RelayoutHook) RelayoutHook();
    pendingAction_ = paNone;
    if (OnProgressSet) OnProgressSet(Sender, true);
    if (openMode == omFolderOnly) pathList_.clear();
    Fire(OnStartLSThread, Sender);
    openMode_ = openMode;
    TScanJob job = MakeJob();
    job.Folder = WithSlash(folder);
    job.MasterScan = MasterOpened;
    StartScan(std::move(job), list_.Doc);
}

void TListWorkers::OpenFolderOrList(const std::string& folder, const std::string& listPath) {
    list_.Doc.Header.FixedDrive = IsOnFixedDrive(folder);
    if (!FileExists(listPath)) {
        StartFolderScan(folder, nullptr, omFolderOnly);
        return;
    }
    // the list's document is replaced: not while a scan merges into it
    pendingAction_ = paReopenFolder;
    reopenFolder_ = folder;
    if (!StopThreads()) return;
    pendingAction_ = paNone;
    list_.SearchDepth = SearchDepth;
    if (list_.UpdateListFromFolder(listPath, folder) > 0) {
        if (RelayoutHook) RelayoutHook();
        Fire(OnShowNewList, Sender);
    }
    if (OnSelectForce) OnSelectForce(Sender, "");
}

void TListWorkers::StartPathScan(const std::vector<std::string>& paths) {
    if (Busy) return;
    if (&paths != &pathList_) pathList_ = paths;
    pendingAction_ = paRepeatPathScan;
    if (!StopThreads()) return;
    pendingAction_ = paNone;
    dropDoc_ = std::make_unique<TPicLS>();
    if (OnProgressSet) OnProgressSet(Sender, true);
    Fire(OnStartLSThread, Sender);
    openMode_ = omPathList;
    TScanJob job = MakeJob();
    job.PathMode = true;
    job.Paths = pathList_;
    StartScan(std::move(job), *dropDoc_);
}

bool TListWorkers::OpenMasterList(bool rebuild) {
    pendingAction_ = paReopenFolder;
    if (WorkerState() != wsNone) return false;
    pendingAction_ = paNone;
    std::string path = list_.GetAlbumFolder() + "_master.jpe";
    if (FileExists(path) && OpenListFile(path, true)) return true;
    if (!rebuild) return true;
    StartFolderScan(list_.GetAlbumFolder(), nullptr, omMaster);
    return false;
}

bool TListWorkers::OpenListFile(const std::string& path, bool asMaster) {
    if (Busy || !LoadListFile(path)) return false;
    ShowOpenedList(asMaster);
    return true;
}

bool TListWorkers::LoadListFile(const std::string& path) {
    if (Busy) return false;
    list_.ResetHeaderWatch();
    pendingAction_ = paReopenFolder;
    reopenFolder_ = list_.Doc.Header.BaseFolder;
    if (!StopThreads()) return false;
    TMasterKey h;
    int n = 0, m = 0;
    if (!ReadListHeader(path, h, n, m)) return false;
    pendingAction_ = paNone;
    ResetView();
    if (!list_.LoadListFile(path)) return false;
    list_.ForceListCacheFolder();
    return true;
}

void TListWorkers::ShowOpenedList(bool asMaster) {
    MasterOpened = asMaster;
    if (RelayoutHook) RelayoutHook();
    if (EnableCalendar && ShowCalendarHook) ShowCalendarHook();
    Fire(OnShowNewList, Sender);
}

// ---- the scan's messages ----
void TListWorkers::HandleMessage(int message) {
    switch (message) {
        case wmScanDone: ScanDone(); break;
        case wmFirstPictsFound: FirstPictsFound(); break;
        case wmMorePictsFound: MorePictsFound(); break;
        default: break;
    }
}

void TListWorkers::ScanDone() {
    if (!scan_) return;
    if (OnProgressSet) OnProgressSet(Sender, false);
    if (openMode_ == omMaster) list_.RefreshListEntries();
    int action = pendingAction_;
    if (action == paNone) {
        SortByFolder(list_.Doc);
        SortPicLS(list_.Doc);
        if (RelayoutHook) RelayoutHook();
    }
    // The scan is over: a request below may start the next one while this thread ends.
    finishing_.push_back(std::move(scan_));
    if (action == paCloseOwner && CloseOwnerHook) CloseOwnerHook();
    if (action == paReopenFolder) StartFolderScan(reopenFolder_, nullptr, omFolder);
    if (action == paRepeatPathScan) StartPathScan(pathList_);
    if (action == paNone && openMode_ == omPathList) {
        MakeDropAlbum();
    } else if (action == paNone) {
        if (list_.Doc.Table.ListName != "_master") {
            list_.TakeFolderHeader();
            list_.SaveList();
        }
        if (openMode_ == omMaster) Fire(OnInitMasterMade, Sender);
        Fire(OnSorted, Sender);
        Fire(OnShowNewList, Sender);
    }
    Fire(OnThreadDone, Sender);
}

void TListWorkers::MakeDropAlbum() {
    if (dropDoc_) {
        TPicLS& d = *dropDoc_;
        SortByFolder(d);
        SortPicLS(d);
        std::string folder = d.Table.BaseFolder;
        if (folder.empty() && !d.Table.Dirs.empty()) folder = d.Table.Dirs[0].Path;
        std::string name, cacheSub;
        if (!folder.empty() && list_.MakeListName(WithSlash(folder), name, false, cacheSub)) {
            d.Table.ListName = name;
            d.Header.CacheName = cacheSub;
            d.Header.BaseFolder = WithoutSlash(folder);
            list_.SavePicLSAndRegister(d, list_.GetAlbumFolder() + name + ".jpe", false);
        }
        dropDoc_.reset();
    }
    Fire(OnDropAlbumMade, Sender);
}

void TListWorkers::FirstPictsFound() {
    if (!scan_) return;
    if (PaintAtOnceHook) PaintAtOnceHook(false);
    list_.ResetHeaderWatch();
    if (RecomputeRowsHook) RecomputeRowsHook();
    if (!MasterOpened) {
        list_.TakeFolderHeader();
        list_.SaveList();
    }
    Fire(OnFirstPictFound, Sender);
    if (PaintAtOnceHook) PaintAtOnceHook(true);
}

void TListWorkers::MorePictsFound() {
    if (!scan_) return;
    Fire(OnNextPictFound, Sender);
    if (RecomputeRowsHook) RecomputeRowsHook();
    if (list_.MasterList) list_.WatchHeader();
}

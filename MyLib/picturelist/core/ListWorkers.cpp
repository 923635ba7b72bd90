/*
 * Opens folders and lists and runs the scan and pre-read threads behind them. No open waits for a
 * running thread: it notes what is wanted in FPendingAction, asks the thread to stop and returns,
 * and ScanDone or PreReadExited start the wanted scan later. The list's document is replaced only
 * once StopThreads reports that nothing runs, since a scan merges into it. A scan reports through
 * HandleMessage; its worker moves from FScan to FFinishing in ScanDone and is dropped in
 * ScanExited when its thread has ended.
 */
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

// Only sets the sort fields; the records move when SortPicLS runs afterwards.
void SortByFolder(TPicLS& doc) {
    doc.Header.SortKey = 5;
    doc.Header.SortMarked = 0;
    doc.Header.SortGrouped = 1;
    doc.Header.SortAscend = 1;
}
}  // namespace

TListWorkers::TListWorkers(TMyPictList& list, std::shared_ptr<TScanSink> sink) : FList(list), FSink(std::move(sink)) {}

TListWorkers::~TListWorkers() {
    // Never waits: a worker may be blocked in a call to this (GUI) thread.
    if (FScan) FScan->Release();
    // Release also empties OnExit, whose lambda holds a pointer to this object.
    for (auto& w : FFinishing) w->Release();
    if (FRead) FRead->Release();
}

// ---- workers ----
int TListWorkers::WorkerState() const {
    if (FScan) return wsScan;
    if (FRead) return wsPreRead;
    return wsNone;
}

// True means nothing is running and the caller may go on. False means a stop was only asked for,
// and the caller must return and leave the rest to the pending action. Scans in FFinishing don't
// count, as they are past ScanDone.
bool TListWorkers::StopThreads() {
    if (WorkerState() == wsNone) return true;
    if (FScan) {
        FScan->SetPaused(false);
        FScan->RequestStop();
    }
    if (FRead) {
        FRead->SetPaused(false);
        FRead->RequestStop();
    }
    return false;
}

bool TListWorkers::StartPreRead() {
    if (WorkerState() != wsNone || !OnPreRead) return false;
    FRead = std::make_shared<TReadThread>(FSink, *this);
    FRead->OnExit = [this](TListWorker& w) { PreReadExited(w); };
    FRead->Start();
    return true;
}

bool TListWorkers::SuspendPreRead() {
    if (!FRead) return false;
    FRead->SetPaused(true);
    return true;
}

bool TListWorkers::ResumePreRead() {
    if (!FRead) return false;
    FRead->SetPaused(false);
    return true;
}

TScanJob TListWorkers::MakeJob() const {
    TScanJob job;
    job.MasterOpened = MasterOpened;
    job.Browse = FList.BrowseMode;
    job.Depth = FList.BrowseMode ? 1 : SearchDepth;
    job.CellsPerScreen = CellsPerScreen;
    job.IdBase = FList.BrowseMode ? FList.MasterCounter() : 0;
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
    // The target is told by its address: a scan of dropped paths fills FDropDoc and isn't live.
    // ResetView assigns into FList.Doc rather than making a new object, so the address stays
    // valid.
    job.Live = &target == &FList.Doc;
    FScan = std::make_shared<TThumThread>(FSink, *this, target, std::move(job));
    FScan->OnExit = [this](TListWorker& w) { ScanExited(w); };
    FScan->Start();
}

// The worker is still in FScan if ScanDone hasn't run for it, otherwise in FFinishing. The posted
// call that leads here holds a reference of its own, so worker stays valid after it is erased.
void TListWorkers::ScanExited(TListWorker& worker) {
    worker.Join();
    bool live = true;
    if (FScan.get() == &worker) {
        live = FScan->Job().Live;
        FScan.reset();
    } else {
        auto it = std::find_if(FFinishing.begin(), FFinishing.end(), [&](const auto& w) { return w.get() == &worker; });
        if (it == FFinishing.end()) return;
        live = (*it)->Job().Live;
        FFinishing.erase(it);
    }
    // A path scan isn't live and keeps its paths; they are also kept while a path scan waits to be
    // repeated.
    if (live && FPendingAction != paRepeatPathScan) FPathList.clear();
    FSink->ListMessage(wmScanGone, *this);
}

void TListWorkers::PreReadExited(TListWorker& worker) {
    if (FRead.get() != &worker) return;
    worker.Join();
    FRead.reset();
    FSink->ListMessage(wmPreReadGone, *this);
    // A folder asked for while the pre-read ran is opened now that it has stopped, as after a scan.
    if (WorkerState() != wsNone) return;
    if (FPendingAction == paReopenFolder && !FReopenFolder.empty()) StartFolderScan(FReopenFolder, nullptr, omFolder);
    else if (FPendingAction == paRepeatPathScan) StartPathScan(FPathList);
}

void TListWorkers::MarkModified(const TPicLS& target) {
    if (&target == &FList.Doc) FList.Changed = true;
}

// ---- opening lists ----
void TListWorkers::ResetView() {
    // Edits are reported and saved before the document is emptied, as they would be lost with it.
    // A list without a name is not saved.
    FList.ReportEditedRecords();
    if (FList.Changed && !FList.Doc.Table.ListName.empty()) FList.SaveList();
    FList.Doc = TPicLS();
    FList.Changed = false;
    if (ResetViewHook) ResetViewHook();
}

// Takes two rounds if a thread is running: the first stores the folder and stops the thread, the
// second comes from ScanDone or PreReadExited and gets past StopThreads. A given listName is used
// as it is and its cache deleted; without one, MakeListName supplies the name and the cache
// folder.
void TListWorkers::StartFolderScan(const std::string& folder, const std::string* listName, int openMode) {
    if (Busy) return;
    FList.ResetHeaderWatch();
    FPendingAction = paReopenFolder;
    // The folder asked for is the one opened once the running scan has ended.
    FReopenFolder = folder;
    if (!StopThreads()) return;
    ResetView();
    MasterOpened = openMode == omMaster;
    TMasterKey& h = FList.Doc.Header;
    h.BaseFolder = WithoutSlash(folder);
    FList.Doc.Table.BaseFolder = h.BaseFolder;
    h.FixedDrive = IsOnFixedDrive(folder);
    SortByFolder(FList.Doc);
    if (listName) {
        FList.UseListName(*listName);
        FList.DeleteCacheOf(*listName);
    } else {
        std::string name, cacheSub;
        if (FList.MakeListName(WithSlash(folder), name, MasterOpened, cacheSub)) {
            FList.Doc.Table.ListName = name;
            h.CacheName = cacheSub;
        }
        ForceFolder(FList.GetCacheRoot());
    }
    FList.ForceListCacheFolder();
    if (RelayoutHook) RelayoutHook();
    // From here the request is being served; ScanDone must find paNone to treat the scan as
    // finished instead of starting another.
    FPendingAction = paNone;
    if (OnProgressSet) OnProgressSet(Sender, true);
    if (openMode == omFolderOnly) FPathList.clear();
    Fire(OnStartLSThread, Sender);
    FOpenMode = openMode;
    TScanJob job = MakeJob();
    job.Folder = WithSlash(folder);
    job.MasterScan = MasterOpened;
    StartScan(std::move(job), FList.Doc);
}

void TListWorkers::OpenFolderOrList(const std::string& folder, const std::string& listPath) {
    FOpenRequest = 0;
    OpenFolderOrListBody(folder, listPath);
}

void TListWorkers::OpenFolderOrListBody(const std::string& folder, const std::string& listPath) {
    FList.Doc.Header.FixedDrive = IsOnFixedDrive(folder);
    if (FOpenRequest != 0 || !FileExists(listPath)) {
        StartFolderScan(folder, nullptr, omFolderOnly);
        return;
    }
    // the list's document is replaced: not while a scan merges into it
    FPendingAction = paReopenFolder;
    FReopenFolder = folder;
    if (!StopThreads()) return;
    FPendingAction = paNone;
    FList.SearchDepth = SearchDepth;
    if (FList.UpdateListFromFolder(listPath, folder) > 0) {
        if (RelayoutHook) RelayoutHook();
        Fire(OnShowNewList, Sender);
    }
    if (OnSelectForce) OnSelectForce(Sender, "");
}

void TListWorkers::StartPathScan(const std::vector<std::string>& paths) {
    if (Busy) return;
    // The repeat from ScanDone passes FPathList itself, which needs no copy.
    if (&paths != &FPathList) FPathList = paths;
    FPendingAction = paRepeatPathScan;
    if (!StopThreads()) return;
    FPendingAction = paNone;
    // Dropped paths are collected in a document of their own, so the scan merges nothing into the
    // open list.
    FDropDoc = std::make_unique<TPicLS>();
    if (OnProgressSet) OnProgressSet(Sender, true);
    Fire(OnStartLSThread, Sender);
    FOpenMode = omPathList;
    TScanJob job = MakeJob();
    job.PathMode = true;
    job.Paths = FPathList;
    StartScan(std::move(job), *FDropDoc);
}

bool TListWorkers::OpenOrMakeList(TPIOTBL& table, const std::string& name) {
    if (Busy) return false;
    FPendingAction = paReopenFolder;
    if (!StopThreads()) return false;
    FPendingAction = paNone;
    if (FList.Changed && !FList.Doc.Table.ListName.empty()) FList.SaveList();
    FList.ReportEditedRecords();
    const bool ok = FList.OpenOrMakeList(table, name);
    if (ok) {
        if (ResetViewHook) ResetViewHook();
        MasterOpened = false;
        if (RelayoutHook) RelayoutHook();
        Fire(OnSorted, Sender);
        Fire(OnShowNewList, Sender);
    }
    if (OnSelectForce) OnSelectForce(Sender, name + ".jpe");
    return ok;
}

// True means no more is to come: the master list was opened, or it wasn't and no rebuild was asked
// for. False means a worker is running or the scan that builds the list has been asked for.
bool TListWorkers::OpenMasterList(bool rebuild) {
    FPendingAction = paReopenFolder;
    if (WorkerState() != wsNone) return false;
    FPendingAction = paNone;
    std::string path = FList.GetAlbumFolder() + "_master.jpe";
    if (FileExists(path) && OpenListFile(path, true)) return true;
    if (!rebuild) return true;
    StartFolderScan(FList.GetAlbumFolder(), nullptr, omMaster);
    return false;
}

bool TListWorkers::OpenListFile(const std::string& path, bool asMaster) {
    if (Busy || !LoadListFile(path)) return false;
    ShowOpenedList(asMaster);
    return true;
}

bool TListWorkers::LoadListFile(const std::string& path) {
    if (Busy) return false;
    FList.ResetHeaderWatch();
    FPendingAction = paReopenFolder;
    FReopenFolder = FList.Doc.Header.BaseFolder;
    if (!StopThreads()) return false;
    TMasterKey h;
    int n = 0, m = 0;
    // The header is read as a test before ResetView, so an unreadable file leaves the open list in
    // place.
    if (!ReadListHeader(path, h, n, m)) return false;
    FPendingAction = paNone;
    ResetView();
    if (!FList.LoadListFile(path)) return false;
    FList.ForceListCacheFolder();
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
    case wmScanDone:
        ScanDone();
        break;
    case wmFirstPictsFound:
        FirstPictsFound();
        break;
    case wmMorePictsFound:
        MorePictsFound();
        break;
    default:
        break;
    }
}

// The order matters. Refused names are taken while FScan still holds the worker; then the worker
// moves to FFinishing, so WorkerState no longer reports a scan and the Start calls below can get
// past StopThreads. action is a copy because those calls change FPendingAction. With paNone the
// result is sorted, then saved or, for dropped paths, made into an album.
void TListWorkers::ScanDone() {
    if (!FScan) return;
    if (OnProgressSet) OnProgressSet(Sender, false);
    if (OnNamesRefused && !FScan->Refused().empty())
        OnNamesRefused(Sender, std::vector<std::string>(FScan->Refused().begin(), FScan->Refused().end()));
    if (FOpenMode == omMaster) FList.RefreshListEntries();
    int action = FPendingAction;
    if (action == paNone) {
        SortByFolder(FList.Doc);
        SortPicLS(FList.Doc);
        if (RelayoutHook) RelayoutHook();
    }
    // The scan is over: a request below may start the next one while this thread ends.
    FFinishing.push_back(std::move(FScan));
    if (action == paCloseOwner && CloseOwnerHook) CloseOwnerHook();
    if (action == paReopenFolder) StartFolderScan(FReopenFolder, nullptr, omFolder);
    if (action == paRepeatPathScan) StartPathScan(FPathList);
    if (action == paNone && FOpenMode == omPathList) {
        MakeDropAlbum();
    } else if (action == paNone) {
        if (FList.Doc.Table.ListName != "_master") {
            FList.TakeFolderHeader();
            FList.SaveList();
        }
        if (FOpenMode == omMaster) Fire(OnInitMasterMade, Sender);
        Fire(OnSorted, Sender);
        Fire(OnShowNewList, Sender);
    }
    Fire(OnThreadDone, Sender);
}

// Names the album after the document's base folder, or after its first folder when that is empty.
// Without either, or without a name from MakeListName, nothing is saved; the document is dropped
// and OnDropAlbumMade is fired all the same.
void TListWorkers::MakeDropAlbum() {
    if (FDropDoc) {
        TPicLS& d = *FDropDoc;
        SortByFolder(d);
        SortPicLS(d);
        std::string folder = d.Table.BaseFolder;
        if (folder.empty() && !d.Table.Dirs.empty()) folder = d.Table.Dirs[0].Path;
        std::string name, cacheSub;
        if (!folder.empty() && FList.MakeListName(WithSlash(folder), name, false, cacheSub)) {
            d.Table.ListName = name;
            d.Header.CacheName = cacheSub;
            d.Header.BaseFolder = WithoutSlash(folder);
            FList.SavePicLSAndRegister(d, FList.GetAlbumFolder() + name + ".jpe", false);
        }
        FDropDoc.reset();
    }
    Fire(OnDropAlbumMade, Sender);
}

// The paint hook gets false before the update and true at the end, so a return added in between
// would leave it at false. Saving here puts the first pictures into the list file while the scan
// goes on; the master list is left out.
void TListWorkers::FirstPictsFound() {
    // A message that arrives when no scan is held in FScan is ignored.
    if (!FScan) return;
    if (PaintAtOnceHook) PaintAtOnceHook(false);
    FList.ResetHeaderWatch();
    if (RecomputeRowsHook) RecomputeRowsHook();
    if (!MasterOpened) {
        FList.TakeFolderHeader();
        FList.SaveList();
    }
    Fire(OnFirstPictFound, Sender);
    if (PaintAtOnceHook) PaintAtOnceHook(true);
}

void TListWorkers::MorePictsFound() {
    if (!FScan) return;
    Fire(OnNextPictFound, Sender);
    if (RecomputeRowsHook) RecomputeRowsHook();
    if (FList.MasterList) FList.WatchHeader();
}

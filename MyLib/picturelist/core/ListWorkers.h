#pragma once
// The workers of one thumbnail list, data side: the scan and pre-read threads, the open mode and
// pending action, the list-opening requests that start scans, and the handlers of the scan's
// messages. The list control owns one, routes the thread messages to HandleMessage and fills the
// view hooks; a list destroyed during a scan lets its workers go without waiting for them. It
// refers to the list data and is destroyed before it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "imaging/core/ScanRecords.h"
#include "picturelist/core/MyPictList.h"
#include "picturelist/core/ReadThread.h"
#include "picturelist/core/ScanSink.h"
#include "picturelist/core/ThumThread.h"

class TThumbProducer;

// Open modes of a scan.
enum TOpenMode : int { omFolder = 0, omMaster = 1, omFolderOnly = 2, omPathList = 4 };
// Requests left for the end of a running scan.
enum TPendingAction : int { paNone = 0, paCloseOwner = 1, paReopenFolder = 2, paRepeatPathScan = 3 };
// WorkerState values.
enum TWorkerState : int { wsNone = 0, wsScan = 1, wsPreRead = 2 };

class TListWorkers {
public:
    using TNotify = std::function<void(void* sender)>;

    TListWorkers(TMyPictList& list, std::shared_ptr<TScanSink> sink);
    ~TListWorkers();
    TListWorkers(const TListWorkers&) = delete;
    TListWorkers& operator=(const TListWorkers&) = delete;

    TMyPictList& List() { return FList; }

    // Settings of the list control, copied into each scan when it starts.
    void* Sender = nullptr;  // the list control: the events' and loaders' first argument
    int SearchDepth = 15;
    bool DisablePreRead = false;
    int PreReadLimit = 1000;
    bool UseExifThumb = true;
    int ThumbWidth = 240;
    int CellsPerScreen = 1;  // columns x rows of the current layout
    bool MasterOpened = false;
    bool EnableCalendar = false;
    bool Busy = false;  // long list operations refuse to open lists meanwhile
    TMPreViewLoader PreViewLoader;
    TMRawLoader RawLoader;
    // The list's thumbnails: the pre-read thread plans each picture's reading with them, reads on
    // its own thread and hands the result back before OnPreRead runs. Unset: OnPreRead does it all.
    TThumbProducer* Thumbs = nullptr;
    bool PreReadRaw = false;  // the pre-read leaves RAW pictures out

    // Events.
    std::function<void(void* sender, int id, bool& endFlag)> OnPreRead;
    std::function<void(void* sender, bool flag)> OnProgressSet;
    std::function<void(void* sender, const std::string& albumName)> OnSelectForce;
    // At a scan's end: the paths it could not list, their names holding a line break (name order).
    std::function<void(void* sender, const std::vector<std::string>& paths)> OnNamesRefused;
    TNotify OnStartLSThread, OnFirstPictFound, OnNextPictFound, OnThreadDone, OnInitMasterMade, OnDropAlbumMade,
        OnShowNewList, OnSorted;

    // View hooks of the control (unset: nothing to do).
    std::function<void()> ResetViewHook;      // the bitmap ring rebuilt, the calendar closed
    std::function<void()> RelayoutHook;       // layout, rows, scroll bar and paint after a change of the list
    std::function<void()> RecomputeRowsHook;  // rows renumbered and repainted after a batch
    std::function<void(bool)> PaintAtOnceHook;
    std::function<void()> CloseOwnerHook;  // pending action 1
    // The calendar view of an opened list (EnableCalendar): nothing until the calendar lands.
    std::function<void()> ShowCalendarHook;

    // Workers.
    int WorkerState() const;
    // A scan past its end report whose thread has not yet gone: its going may start the pre-read.
    bool ScanEnding() const { return !FFinishing.empty(); }
    // True when no worker exists; otherwise asks them to stop and answers false (the caller leaves
    // its request as the pending action).
    bool StopThreads();
    bool StartPreRead();
    bool SuspendPreRead();
    bool ResumePreRead();
    int PendingAction() const { return FPendingAction; }
    int OpenMode() const { return FOpenMode; }

    // Opening lists.
    void StartFolderScan(const std::string& folder, const std::string* listName, int openMode);
    void OpenFolderOnly(const std::string& folder) { StartFolderScan(folder, nullptr, omFolderOnly); }
    // An existing list set of the folder is brought up to date from the folder; otherwise the
    // folder is scanned.
    void OpenFolderOrList(const std::string& folder, const std::string& listPath);
    // The list set of that name in the album folder, opened with the table's pictures merged in, or
    // made from the table; OnSelectForce names it.
    bool OpenOrMakeList(TPIOTBL& table, const std::string& name);
    // Scans the paths (files and folders) into a side list saved in the album folder.
    void StartPathScan(const std::vector<std::string>& paths);
    bool OpenMasterList(bool rebuild);
    bool OpenListFile(const std::string& path, bool asMaster);
    bool LoadListFile(const std::string& path);
    void ShowOpenedList(bool asMaster);

    // Handlers of the scan's messages (+8, +9, +10); the owner routes them here.
    void HandleMessage(int message);
    void ScanDone();
    void FirstPictsFound();
    void MorePictsFound();

    // For the scan thread, on the GUI thread: a merged batch changed the target.
    void MarkModified(const TPicLS& target);
    // The running scan and pre-read threads (empty when none).
    std::weak_ptr<TThumThread> ScanThread() const { return FScan; }
    std::weak_ptr<TReadThread> PreReadThread() const { return FRead; }

private:
    TScanJob MakeJob() const;
    void StartScan(TScanJob job, TPicLS& target);
    void ScanExited(TListWorker& worker);
    void PreReadExited(TListWorker& worker);
    void ResetView();
    void MakeDropAlbum();
    void OpenFolderOrListBody(const std::string& folder, const std::string& listPath);
    static void Fire(const TNotify& event, void* sender) {
        if (event) event(sender);
    }

    TMyPictList& FList;
    const std::shared_ptr<TScanSink> FSink;
    std::shared_ptr<TThumThread> FScan;
    std::vector<std::shared_ptr<TThumThread>> FFinishing;  // past their ScanDone, ending
    std::shared_ptr<TReadThread> FRead;
    int FPendingAction = paNone;
    int FOpenMode = omFolder;
    int FOpenRequest = 2;  // 0 once a folder-or-list request was made: the list set is brought up to date
    std::string FReopenFolder;
    std::vector<std::string> FPathList;
    std::unique_ptr<TPicLS> FDropDoc;
};

// The busy switch held over a long pass that pumps messages: list-opening requests that arrive
// meanwhile are refused instead of replacing the document under the pass.
class TListBusy {
public:
    explicit TListBusy(TListWorkers& workers) : FWorkers(workers), FWas(workers.Busy) { workers.Busy = true; }
    ~TListBusy() { FWorkers.Busy = FWas; }
    TListBusy(const TListBusy&) = delete;
    TListBusy& operator=(const TListBusy&) = delete;

private:
    TListWorkers& FWorkers;
    const bool FWas;
};

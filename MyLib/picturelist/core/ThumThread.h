#pragma once
// The scan thread of a picture list: walks folders, makes one record per picture file, reads EXIF
// data and quick thumbnails of the first pictures, and merges its findings batch by batch on the
// GUI thread.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "base/core/PathGuard.h"
#include "imaging/core/ScanRecords.h"
#include "pictinfo/core/ExifReader.h"
#include "picturelist/core/ListWorker.h"
#include "picturelist/core/PictListTypes.h"

// Everything a scan needs, copied on the GUI thread when it starts.
struct TScanJob {
    std::string Folder;
    std::vector<std::string> Paths;  // the explicit path list (open mode 4)
    bool PathMode = false;
    bool MasterScan = false;  // the album's list-set files, one level
    bool MasterOpened = false;
    bool Browse = false;  // one level, folders become entries
    bool Live = true;     // the target is the list's own document
    int Depth = 15;
    int CellsPerScreen = 1;
    int32_t IdBase = 0;
    int ThumbWidth = 240;
    bool DisablePreRead = false;
    int PreReadLimit = 1000;
    bool UseExifThumb = true;
    std::vector<std::string> Extensions;
    void* Sender = nullptr;  // the list control, handed to the loaders
    TMPreViewLoader PreViewLoader;
    TMRawLoader RawLoader;
};

class TListWorkers;

class TThumThread : public TListWorker {
public:
    // owner and target are used on the GUI thread only, while the worker is attached.
    TThumThread(std::shared_ptr<TScanSink> sink, TListWorkers& owner, TPicLS& target, TScanJob job);
    ~TThumThread() override;
    bool Finished() const { return FFinished; }
    const TScanJob& Job() const { return FJob; }
    // Pictures and folders the scan met but could not list: their names hold a line break (or the
    // list's field separator), which a list file cannot keep. Read once the scan is done.
    const std::set<std::string>& Refused() const { return FRefused; }

protected:
    void Execute() override;

private:
    struct TFolderScan {
        std::string Path;
        uint16_t DirIndex = 0;
        int Dir = -1;  // its entry in the found directories, once flushed
        int Files = 0;
        int Baseline = 0;
    };
    void ScanAll();
    int ChooseScan(const std::string& folder, int depth, const std::vector<std::string>& exts);
    int ScanTree(const std::string& folder, int depth, const std::vector<std::string>& exts);
    int ScanBrowseFolder(const std::string& folder, const std::vector<std::string>& exts);
    void AddSingleFile(const std::string& path);
    void FlushFolder(TFolderScan& folder);
    void MergeBatch();
    void PreReadRecord(TPictInfo& p, const std::string& path);
    void PreviewThumb(TPictInfo& p, const std::string& path);
    void RawThumb(TPictInfo& p, const std::string& path);
    // Whether the folder's file is listed; a picture whose name a list cannot keep is refused by name.
    bool Accepts(const std::string& name, const std::vector<std::string>& exts, const std::string& folder);
    UPictInfo NewFileRecord(const std::string& name, uint16_t dirIndex, int64_t size, uint32_t written) const;
    void AddFound(UPictInfo p);
    void FolderEndMessage();
    void Message(int message);
    void ShowFoundCount(bool force);
    void StepProgress(bool force);

    TListWorkers* FOwner;
    TPicLS* FTarget;
    const TScanJob FJob;
    size_t FDirOffset, FGroupOffset;
    TPictList FFound;  // found records not merged yet
    int FFoundCount = 0;
    int FMergedCount = 0;
    std::vector<TDirMap> FDirs;
    size_t FMergedDirs = 0;
    bool FWorkLists = false;
    bool FFirstSent = false;
    int FCountAtLastMessage = 0;
    int FPendingSteps = 0;
    ExifInfo FExif;
    std::vector<std::pair<dev_t, ino_t>> FPath;  // folders on the current path
    TFolderId FRoot;                             // the chosen folder of the current scan
    std::chrono::steady_clock::time_point FLastCount{}, FLastStep{};
    std::atomic<bool> FFinished = false;
    std::set<std::string> FRefused;
};

/*
 * Scans folders or single paths for pictures on a worker thread and feeds them to the GUI's list
 * in batches. Records gather in FFound and their folders in FDirs. MergeBatch then reads dates and
 * thumbnails on this thread and appends the results to the target inside Sync, on the GUI thread.
 * Messages tell the list when the first screen is full, when more has arrived and when the scan is
 * over; they follow the merge, so their handlers find the records in place.
 */
#include "picturelist/core/ThumThread.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "base/core/Dates.h"
#include "base/core/FileTimes.h"
#include "imaging/core/PictureSave.h"
#include "imaging/core/Resample.h"
#include "picturelist/core/AlbumFile.h"
#include "picturelist/core/ListWorkers.h"
#include "picturelist/core/PictDocument.h"

namespace {
constexpr int kFirstCapacity = 4000, kDirCapacity = 500, kGrowBy = 1000;
// More than kBatch unmerged records trigger a merge within a folder; more than kFolderEndBatch
// records since the last message trigger one at a folder's end.
constexpr int kBatch = 150, kFolderEndBatch = 1000;
constexpr int kThumbQuality = 77;
// Progress calls into the GUI thread are coalesced to about one per frame.
constexpr auto kProgressInterval = std::chrono::milliseconds(16);

struct TDirEntry {
    std::string Name;
    bool Folder = false;
    bool Link = false;  // a link to a folder
    int64_t Size = 0;
    uint32_t Written = 0;  // last write, as a DOS date-time
};

// The folders and the accepted files of a folder in name order, "." and ".." left out; a link
// counts as what it points to, and a link to a folder is marked. One stat per file, relative to
// the open folder.
template <class Accept>
std::vector<TDirEntry> ReadFolder(const std::string& folder, Accept accept) {
    std::vector<TDirEntry> out;
    DIR* d = opendir(folder.c_str());
    // A folder that cannot be opened looks the same to the caller as an empty one.
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        TDirEntry entry;
        entry.Name = e->d_name;
        if (entry.Name.empty() || entry.Name == "." || entry.Name == "..") continue;
        if (e->d_type == DT_DIR) {
            entry.Folder = true;
        } else {
            // Testing the name first spares the stat for refused plain files. Links and entries of
            // unknown type must go on, as they may turn out to be folders.
            if (e->d_type == DT_REG && !accept(entry.Name)) continue;
            struct stat st {};
            // This stat follows links, so a link whose target is gone fails here and is left out.
            if (fstatat(dirfd(d), e->d_name, &st, 0) != 0) continue;
            if (S_ISDIR(st.st_mode)) {
                entry.Folder = true;
                struct stat own {};
                // Some file systems report no entry type; a second stat that does not follow links
                // then tells whether the folder was reached through one.
                entry.Link = e->d_type == DT_LNK ||
                    (e->d_type == DT_UNKNOWN && fstatat(dirfd(d), e->d_name, &own, AT_SYMLINK_NOFOLLOW) == 0 &&
                     S_ISLNK(own.st_mode));
            } else {
                if (!S_ISREG(st.st_mode) || !accept(entry.Name)) continue;
                entry.Size = st.st_size;
                entry.Written = DateTimeToDosDate(UnixTimeToLocalDateTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec));
            }
        }
        out.push_back(std::move(entry));
    }
    closedir(d);
    // readdir returns entries in no useful order. The comparison is by bytes, so "B" comes before
    // "a".
    std::sort(out.begin(), out.end(), [](const TDirEntry& a, const TDirEntry& b) { return a.Name < b.Name; });
    return out;
}

bool StorablePath(const std::string& folder) {
    return folder.find_first_of(std::string("\r\n") + kSepField) == std::string::npos;
}
}  // namespace

// The offsets are the target's folder and group counts at construction. Records store folder
// numbers based on them, so nothing else may add or remove target folders until the scan has
// ended.
TThumThread::TThumThread(std::shared_ptr<TScanSink> sink, TListWorkers& owner, TPicLS& target, TScanJob job)
    : TListWorker(std::move(sink)),
      FOwner(&owner),
      FTarget(&target),
      FJob(std::move(job)),
      FDirOffset(target.Table.Dirs.size()),
      FGroupOffset(target.Groups.size()) {
    AllocExifInfo(FExif);
}

TThumThread::~TThumThread() { FreeExifInfo(FExif); }

void TThumThread::Execute() {
    FFirstSent = false;
    ScanAll();
    Message(wmScanDone);
}

void TThumThread::ScanAll() {
    FFound.clear();
    FFound.reserve(kFirstCapacity);
    FDirs.clear();
    FDirs.reserve(kDirCapacity);
    FWorkLists = true;
    try {
        const std::vector<std::string>& exts = FJob.Extensions;
        if (FJob.MasterScan) {
            ChooseScan(FJob.Folder, 1, {".jpe"});
        } else if (FJob.PathMode) {
            // Paths that cannot be read are skipped, and the list may mix files and folders.
            for (const auto& path : FJob.Paths) {
                if (StopRequested()) break;
                struct stat st {};
                if (stat(path.c_str(), &st) != 0) continue;
                if (S_ISREG(st.st_mode)) AddSingleFile(path);
                else if (S_ISDIR(st.st_mode)) ChooseScan(path, FJob.Depth, exts);
            }
        } else {
            ChooseScan(FJob.Folder, FJob.Depth, exts);
        }
    } catch (...) {
        // the scan ends quietly, keeping what it found
    }
    // Stands after the catch, so records found before an exception still reach the list. Single
    // files added by path also wait for this merge if no folder scan has flushed them.
    MergeBatch();
    ShowFoundCount(true);
    // A scan that never filled a screen, or was not live, has not sent its first message yet.
    if (!FFirstSent && FFoundCount > 0) Message(wmFirstPictsFound);
    if (FJob.Browse) {
        // Moves the list's counter past the ids of this scan: a base of 100 and 25 found records
        // give 125.
        int32_t counter = FJob.IdBase + FFoundCount;
        Sync([&] { FOwner->List().MasterCounter() = counter; });
    }
    FFound.clear();
    FFound.shrink_to_fit();
    FDirs.clear();
    FDirs.shrink_to_fit();
    FWorkLists = false;
    FFinished = true;
}

int TThumThread::ChooseScan(const std::string& folder, int depth, const std::vector<std::string>& exts) {
    // An empty FPath makes ScanTree take the next folder as the new root for its link check.
    FPath.clear();
    return FJob.Browse ? ScanBrowseFolder(folder, exts) : ScanTree(folder, depth, exts);
}

// Besides deciding, this notes names that cannot be stored in FRefused, but only for files that
// would otherwise count as pictures.
bool TThumThread::Accepts(const std::string& name, const std::vector<std::string>& exts, const std::string& folder) {
    if (!ExtMatches(exts, name) || GetPictKindByName(name) == pkUnknown) return false;
    if (!IsStorableFileName(name)) {
        FRefused.insert(folder + name);
        return false;
    }
    return !(FJob.MasterOpened && name == "_master.jpe");
}

UPictInfo TThumThread::NewFileRecord(const std::string& name, uint16_t dirIndex, int64_t size, uint32_t written) const {
    auto p = NewPictInfo();
    p->DirIndex = dirIndex;
    p->FileName = name;
    // The field has 32 bits, so a 3 GiB file is recorded as 2147483647 instead of a negative size.
    p->FileSize = int32_t(std::min<int64_t>(size, 0x7FFFFFFF));
    p->FileDate = written;
    p->Exif.Kind = GetPictKindByName(name);
    return p;
}

void TThumThread::AddFound(UPictInfo p) {
    // Grows by a fixed step, from 4000 to 5000 for example, and not by the vector's own growth
    // rule.
    if (FFound.size() == FFound.capacity()) FFound.reserve(FFound.capacity() + kGrowBy);
    FFound.push_back(std::move(p));
    ++FFoundCount;
}

// Takes the folder's own files first and its subfolders afterwards, and returns the number of
// files found in both. A depth of 1 means this folder alone.
int TThumThread::ScanTree(const std::string& folder, int depth, const std::vector<std::string>& exts) {
    if (depth < 1 || StopRequested()) return 0;
    TFolderScan scan;
    scan.Path = WithSlash(folder);
    if (!StorablePath(scan.Path)) {
        FRefused.insert(WithoutSlash(scan.Path));
        return 0;
    }
    // A folder already on the current path (a link back up the tree) is not entered again.
    struct stat st {};
    if (stat(scan.Path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 0;
    // Device and inode identify the folder itself, since a link gives the same folder a different
    // path text. FPath holds only the folders from the root down to here, so this catches loops,
    // not a folder reached twice through separate branches.
    std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
    if (std::find(FPath.begin(), FPath.end(), id) != FPath.end()) return 0;
    if (FPath.empty()) FRoot = {st.st_dev, st.st_ino};
    FPath.push_back(id);

    ShowFoundCount(false);
    // The number is given out before the folder has an entry in FDirs. It holds because
    // FlushFolder adds that entry before any subfolder is scanned; a folder without files adds
    // none, and the next one takes the same number.
    scan.DirIndex = uint16_t(FDirOffset + FDirs.size());
    scan.Baseline = FFoundCount;
    const auto entries = ReadFolder(scan.Path, [&](const std::string& name) { return Accepts(name, exts, scan.Path); });
    for (const auto& e : entries) {
        if (StopRequested()) break;
        if (e.Folder || e.Size == 0) continue;
        AddFound(NewFileRecord(e.Name, scan.DirIndex, e.Size, e.Written));
        ++scan.Files;
        ShowFoundCount(false);
        if (!FJob.Live) continue;
        // With 20 cells per screen, a single large folder is first flushed at its 20th file.
        // Baseline is then 20, so the next flush comes at file 171, when the difference first
        // exceeds 150.
        if (!FFirstSent && FFoundCount >= FJob.CellsPerScreen) {
            FlushFolder(scan);
            Message(wmFirstPictsFound);
        } else if (FFoundCount - scan.Baseline > kBatch) {
            FlushFolder(scan);
            Message(wmMorePictsFound);
        }
    }
    // Flushing before the descent keeps the records of this folder together, ahead of those of its
    // subfolders.
    if (scan.Files > 0) FlushFolder(scan);
    int total = scan.Files;
    for (const auto& e : entries) {
        if (StopRequested()) break;
        if (!e.Folder) continue;
        // A link is followed only to a folder inside the chosen one: never up and out of it.
        if (e.Link && !FolderLiesBelow(scan.Path + e.Name, FRoot)) continue;
        total += ScanTree(scan.Path + e.Name, depth - 1, exts);
    }
    FolderEndMessage();
    FPath.pop_back();
    return total;
}

// Merges nothing itself; the callers have already flushed their records.
void TThumThread::FolderEndMessage() {
    if (!FJob.Live) return;
    if (!FFirstSent && FFoundCount >= FJob.CellsPerScreen && FFoundCount > 0) Message(wmFirstPictsFound);
    else if (FFoundCount - FCountAtLastMessage > kFolderEndBatch) Message(wmMorePictsFound);
}

// The first flush creates the folder's entry, later ones only raise its count. Without new files
// since the last flush nothing is merged.
void TThumThread::FlushFolder(TFolderScan& scan) {
    if (scan.Dir < 0) {
        FDirs.push_back(TDirMap{scan.Path, 0});
        scan.Dir = int(FDirs.size()) - 1;
    }
    if (FDirs[size_t(scan.Dir)].Count < scan.Files) {
        FDirs[size_t(scan.Dir)].Count = scan.Files;
        MergeBatch();
        scan.Baseline = FFoundCount;
    }
}

// Lists one level only: subfolders become records of their own ahead of the files, and everything
// is merged as a single batch at the end.
int TThumThread::ScanBrowseFolder(const std::string& folder, const std::vector<std::string>& exts) {
    if (StopRequested()) return 0;
    std::string f = WithSlash(folder);
    if (!StorablePath(f)) {
        FRefused.insert(WithoutSlash(f));
        return 0;
    }
    ShowFoundCount(false);
    uint16_t dirIndex = uint16_t(FDirOffset + FDirs.size());
    const auto entries = ReadFolder(f, [&](const std::string& name) { return Accepts(name, exts, f); });
    int n = 0;
    for (const auto& e : entries) {
        if (StopRequested()) break;
        if (!e.Folder) continue;
        if (!IsStorableFileName(e.Name)) {
            FRefused.insert(f + e.Name);
            continue;
        }
        auto p = NewPictInfo();
        p->DirIndex = dirIndex;
        p->FileName = e.Name;
        p->Exif.Kind = pkFolder;
        // The folder's creation date is its shooting date; a folder has no size.
        uint32_t created = 0, written = 0;
        GetFileDates(f + e.Name, created, written);
        p->ShotDate = created;
        p->FileSize = 0;
        p->FileDate = written;
        p->ToneText = FolderSampleText(f + e.Name, exts);
        AddFound(std::move(p));
        ++n;
    }
    for (const auto& e : entries) {
        if (StopRequested()) break;
        if (e.Folder || e.Size == 0) continue;
        AddFound(NewFileRecord(e.Name, dirIndex, e.Size, e.Written));
        ++n;
    }
    if (n > 0) {
        // Added only when something was found, under the number already written into the records
        // as dirIndex.
        FDirs.push_back(TDirMap{f, n});
        MergeBatch();
    }
    FolderEndMessage();
    return n;
}

// A file named directly is not held to the job's extension list; it only needs a known picture
// kind and a storable name and folder.
void TThumThread::AddSingleFile(const std::string& path) {
    std::string name = ExtractFileName(path);
    std::string folder = path.substr(0, path.size() - name.size());
    if (!IsStorableFileName(name) || !StorablePath(folder)) {
        FRefused.insert(path);
        return;
    }
    if (FJob.MasterOpened && name == "_master.jpe") return;
    if (GetPictKindByExt(LowerAscii(ExtractFileExt(name))) == pkUnknown) return;
    uint32_t created = 0, written = 0;
    int64_t size = 0;
    if (!GetFileDatesAndSize(path, created, written, size)) return;
    size_t d = 0;
    while (d < FDirs.size() && FDirs[d].Path != folder) ++d;
    // Files of the same folder share one entry. If none exists, d equals the old size of FDirs and
    // so is the index of the entry added next.
    if (d < FDirs.size()) ++FDirs[d].Count;
    else FDirs.push_back(TDirMap{folder, 1});
    AddFound(NewFileRecord(name, uint16_t(FDirOffset + d), size, written));
}

void TThumThread::PreReadRecord(TPictInfo& p, const std::string& path) {
    if (p.Exif.Kind == pkJpegUnread) {
        try {
            ReadPictExifWith(FExif, path, p, false, FJob.UseExifThumb);
        } catch (...) {
            // the record keeps what the directory entry gave
        }
    } else {
        p.ShotDate = GetFileCreationDate(path);
    }
    if (!p.HasThumb()) {
        // Read after the EXIF step, so that a kind changed there decides which loader runs.
        uint8_t k = p.Exif.Kind;
        if ((k == pkJpegNoExif || k == 5 || k == 6) && FJob.PreViewLoader) PreviewThumb(p, path);
        else if (k == pkRaw && FJob.RawLoader) RawThumb(p, path);
    }
    ++FPendingSteps;
    StepProgress(false);
}

void TThumThread::PreviewThumb(TPictInfo& p, const std::string& path) {
    std::unique_ptr<TDibBitmap> bmp;
    int w = FJob.ThumbWidth, h = FJob.ThumbWidth;
    // w and h go in as the wanted thumbnail size; the values they hold after the call are recorded
    // as the picture's pixel size.
    FJob.PreViewLoader(FJob.Sender, path, bmp, w, h);
    if (!bmp) return;
    p.Thumb = BitmapToJpegBlock(bmp.get(), kThumbQuality);
    p.ThumbSize = uint32_t(p.Thumb.size());
    p.Exif.PixelWidth = int16_t(w);
    p.Exif.PixelHeight = int16_t(h);
}

void TThumThread::RawThumb(TPictInfo& p, const std::string& path) {
    std::unique_ptr<TDibBitmap> bmp;
    TPictInfo* info = &p;
    FJob.RawLoader(FJob.Sender, path, "", info, bmp);
    if (!bmp) return;
    // The loaded picture is reduced here to fit the thumbnail size. This method itself leaves the
    // recorded pixel size alone.
    auto thumb = GraphicToThumbBitmap(bmp.get(), FJob.ThumbWidth, FJob.ThumbWidth);
    if (!thumb) return;
    p.Thumb = BitmapToJpegBlock(thumb.get(), kThumbQuality);
    p.ThumbSize = uint32_t(p.Thumb.size());
}

// Works in two phases: the slow file reading happens here on the worker, and only the short append
// holds up the GUI thread.
void TThumThread::MergeBatch() {
    if (!FWorkLists) return;
    for (size_t i = 0; i < FFound.size(); ++i) {
        TPictInfo& p = *FFound[i];
        // Positions count across batches: with 150 records merged before, index 3 is position 153.
        // The ids and the pre-read limit both depend on this.
        int position = FMergedCount + int(i);
        p.Id = NextScanId(FJob.IdBase, position);
        bool allowed = !FJob.DisablePreRead || position < FJob.PreReadLimit;
        // A record that skips the pre-read has its id already and is still appended. This lets a
        // stopped scan finish quickly without losing what it found.
        if (!allowed || StopRequested() || p.Exif.Kind == pkFolder) continue;
        // Turns the list-wide folder number back into an index of FDirs: number 7 with an offset
        // of 5 is entry 2.
        size_t d = size_t(p.DirIndex) - FDirOffset;
        if (d < FDirs.size()) PreReadRecord(p, FDirs[d].Path + p.FileName);
    }
    StepProgress(true);
    // The append runs on the GUI thread: painting and every reader of the lists live there.
    Sync([&] {
        TPicLS& t = *FTarget;
        for (size_t d = 0; d < FDirs.size(); ++d) {
            // Folders sent with an earlier batch exist in the target already and only get their
            // new count; adding them again would shift the folder numbers.
            if (d < FMergedDirs) t.Table.Dirs[FDirOffset + d].Count = FDirs[d].Count;
            else t.Table.Dirs.push_back(FDirs[d]);
        }
        for (auto& p : FFound) t.Table.Picts.push_back(std::move(p));
        if (!t.Table.Picts.empty()) FOwner->MarkModified(t);
        auto& groups = t.Groups;
        // Starts again at the last group present, because its folder may have gained files since
        // the previous batch.
        size_t from = groups.size() > FGroupOffset ? groups.size() - 1 : FGroupOffset;
        for (size_t d = from - FGroupOffset; d < FDirs.size(); ++d) {
            size_t g = FGroupOffset + d;
            if (g >= groups.size()) groups.emplace_back();
            TSortPict& s = groups[g];
            s.Caption = FDirs[d].Path;
            s.GroupKind = 5;
            // Each further group begins right after the one before: a group of 20 records from 0
            // ends at 19, so the next starts at 20.
            s.First = g > FGroupOffset ? groups[g - 1].Last + 1 : 0;
            s.Count = FDirs[d].Count;
            s.Last = s.First + s.Count - 1;
        }
    });
    FMergedCount += int(FFound.size());
    // The records were moved out, leaving null pointers that must not be visited by the next
    // batch. FMergedCount has to take the size before this.
    FFound.clear();
    FMergedDirs = FDirs.size();
}

void TThumThread::Message(int message) {
    // Set before the call, so the first-screen message is sent once per scan and later batches use
    // wmMorePictsFound.
    if (message == wmFirstPictsFound) FFirstSent = true;
    if (message == wmFirstPictsFound || message == wmMorePictsFound) FCountAtLastMessage = FFoundCount;
    Sync([&] { FSink->ListMessage(message, *FOwner); });
}

void TThumThread::ShowFoundCount(bool force) {
    auto now = std::chrono::steady_clock::now();
    // Skipped updates cost nothing, as the next call shows the newer total; force makes sure the
    // final number appears.
    if (!force && now - FLastCount < kProgressInterval) return;
    FLastCount = now;
    int n = FFoundCount;
    Sync([&] { FSink->ShowFoundCount(*FOwner, n); });
}

void TThumThread::StepProgress(bool force) {
    if (FPendingSteps == 0) return;
    auto now = std::chrono::steady_clock::now();
    // Steps held back here stay in FPendingSteps and go out with a later call; MergeBatch forces
    // the remainder after each batch.
    if (!force && now - FLastStep < kProgressInterval) return;
    FLastStep = now;
    int n = FPendingSteps;
    FPendingSteps = 0;
    Sync([&] { FSink->StepProgress(*FOwner, n); });
}

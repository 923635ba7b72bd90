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
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        TDirEntry entry;
        entry.Name = e->d_name;
        if (entry.Name.empty() || entry.Name == "." || entry.Name == "..") continue;
        if (e->d_type == DT_DIR) {
            entry.Folder = true;
        } else {
            if (e->d_type == DT_REG && !accept(entry.Name)) continue;
            struct stat st {};
            if (fstatat(dirfd(d), e->d_name, &st, 0) != 0) continue;
            if (S_ISDIR(st.st_mode)) {
                entry.Folder = true;
                struct stat own {};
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
    std::sort(out.begin(), out.end(), [](const TDirEntry& a, const TDirEntry& b) { return a.Name < b.Name; });
    return out;
}

bool StorablePath(const std::string& folder) {
    return folder.find_first_of(std::string("\r\n") + kSepField) == std::string::npos;
}
}  // namespace

TThumThread::TThumThread(std::shared_ptr<TScanSink> sink, TListWorkers& owner, TPicLS& target, TScanJob job)
    : TListWorker(std::move(sink)),
      owner_(&owner),
      target_(&target),
      job_(std::move(job)),
      dirOffset_(target.Table.Dirs.size()),
      groupOffset_(target.Groups.size()) {
    AllocExifInfo(exif_);
}

TThumThread::~TThumThread() { FreeExifInfo(exif_); }

void TThumThread::Execute() {
    firstSent_ = false;
    ScanAll();
    Message(wmScanDone);
}

void TThumThread::ScanAll() {
    found_.clear();
    found_.reserve(kFirstCapacity);
    dirs_.clear();
    dirs_.reserve(kDirCapacity);
    workLists_ = true;
    try {
        const std::vector<std::string>& exts = job_.Extensions;
        if (job_.MasterScan) {
            ChooseScan(job_.Folder, 1, {".jpe"});
        } else if (job_.PathMode) {
            for (const auto& path : job_.Paths) {
                if (StopRequested()) break;
                struct stat st {};
                if (stat(path.c_str(), &st) != 0) continue;
                if (S_ISREG(st.st_mode))
                    AddSingleFile(path);
                else if (S_ISDIR(st.st_mode))
                    ChooseScan(path, job_.Depth, exts);
            }
        } else {
            ChooseScan(job_.Folder, job_.Depth, exts);
        }
    } catch (...) {
        // the scan ends quietly, keeping what it found
    }
    MergeBatch();
    ShowFoundCount(true);
    if (!firstSent_ && foundCount_ > 0) Message(wmFirstPictsFound);
    if (job_.Browse) {
        int32_t counter = job_.IdBase + foundCount_;
        Sync([&] { owner_->List().MasterCounter() = counter; });
    }
    found_.clear();
    found_.shrink_to_fit();
    dirs_.clear();
    dirs_.shrink_to_fit();
    workLists_ = false;
    finished_ = true;
}

int TThumThread::ChooseScan(const std::string& folder, int depth, const std::vector<std::string>& exts) {
    path_.clear();
    return job_.Browse ? ScanBrowseFolder(folder, exts) : ScanTree(folder, depth, exts);
}

bool TThumThread::Accepts(const std::string& name, const std::vector<std::string>& exts) const {
    if (!ExtMatches(exts, name) || !IsStorableFileName(name)) return false;
    if (GetPictKindByName(name) == pkUnknown) return false;
    return !(job_.MasterOpened && name == "_master.jpe");
}

UPictInfo TThumThread::NewFileRecord(const std::string& name, uint16_t dirIndex, int64_t size,
                                     uint32_t written) const {
    auto p = NewPictInfo();
    p->DirIndex = dirIndex;
    p->FileName = name;
    p->FileSize = int32_t(std::min<int64_t>(size, 0x7FFFFFFF));
    p->FileDate = written;
    p->Exif.Kind = GetPictKindByName(name);
    return p;
}

void TThumThread::AddFound(UPictInfo p) {
    if (found_.size() == found_.capacity()) found_.reserve(found_.capacity() + kGrowBy);
    found_.push_back(std::move(p));
    ++foundCount_;
}

int TThumThread::ScanTree(const std::string& folder, int depth, const std::vector<std::string>& exts) {
    if (depth < 1 || StopRequested()) return 0;
    TFolderScan scan;
    scan.Path = WithSlash(folder);
    if (!StorablePath(scan.Path)) return 0;
    // A folder already on the current path (a link back up the tree) is not entered again.
    struct stat st {};
    if (stat(scan.Path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 0;
    std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
    if (std::find(path_.begin(), path_.end(), id) != path_.end()) return 0;
    if (path_.empty()) root_ = {st.st_dev, st.st_ino};
    path_.push_back(id);

    ShowFoundCount(false);
    scan.DirIndex = uint16_t(dirOffset_ + dirs_.size());
    scan.Baseline = foundCount_;
    const auto entries = ReadFolder(scan.Path, [&](const std::string& name) { return Accepts(name, exts); });
    for (const auto& e : entries) {
        if (StopRequested()) break;
        if (e.Folder || e.Size == 0) continue;
        AddFound(NewFileRecord(e.Name, scan.DirIndex, e.Size, e.Written));
        ++scan.Files;
        ShowFoundCount(false);
        if (!job_.Live) continue;
        if (!firstSent_ && foundCount_ >= job_.CellsPerScreen) {
            FlushFolder(scan);
            Message(wmFirstPictsFound);
        } else if (foundCount_ - scan.Baseline > kBatch) {
            FlushFolder(scan);
            Message(wmMorePictsFound);
        }
    }
    if (scan.Files > 0) FlushFolder(scan);
    int total = scan.Files;
    for (const auto& e : entries) {
        if (StopRequested()) break;
        if (!e.Folder) continue;
        // A link is followed only to a folder inside the chosen one: never up and out of it.
        if (e.Link && !FolderLiesBelow(scan.Path + e.Name, root_)) continue;
        total += ScanTree(scan.Path + e.Name, depth - 1, exts);
    }
    FolderEndMessage();
    path_.pop_back();
    return total;
}

void TThumThread::FolderEndMessage() {
    if (!job_.Live) return;
    if (!firstSent_ && foundCount_ >= job_.CellsPerScreen && foundCount_ > 0)
        Message(wmFirstPictsFound);
    else if (foundCount_ - countAtLastMessage_ > kFolderEndBatch)
        Message(wmMorePictsFound);
}

void TThumThread::FlushFolder(TFolderScan& scan) {
    if (scan.Dir < 0) {
        dirs_.push_back(TDirMap{scan.Path, 0});
        scan.Dir = int(dirs_.size()) - 1;
    }
    if (dirs_[size_t(scan.Dir)].Count < scan.Files) {
        dirs_[size_t(scan.Dir)].Count = scan.Files;
        MergeBatch();
        scan.Baseline = foundCount_;
    }
}

int TThumThread::ScanBrowseFolder(const std::string& folder, const std::vector<std::string>& exts) {
    if (StopRequested()) return 0;
    std::string f = WithSlash(folder);
    if (!StorablePath(f)) return 0;
    ShowFoundCount(false);
    uint16_t dirIndex = uint16_t(dirOffset_ + dirs_.size());
    const auto entries = ReadFolder(f, [&](const std::string& name) { return Accepts(name, exts); });
    int n = 0;
    for (const auto& e : entries) {
        if (StopRequested()) break;
        if (!e.Folder || !IsStorableFileName(e.Name)) continue;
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
        dirs_.push_back(TDirMap{f, n});
        MergeBatch();
    }
    FolderEndMessage();
    return n;
}

void TThumThread::AddSingleFile(const std::string& path) {
    std::string name = ExtractFileName(path);
    std::string folder = path.substr(0, path.size() - name.size());
    if (!IsStorableFileName(name) || !StorablePath(folder)) return;
    if (job_.MasterOpened && name == "_master.jpe") return;
    if (GetPictKindByExt(LowerAscii(ExtractFileExt(name))) == pkUnknown) return;
    uint32_t created = 0, written = 0;
    int64_t size = 0;
    if (!GetFileDatesAndSize(path, created, written, size)) return;
    size_t d = 0;
    while (d < dirs_.size() && dirs_[d].Path != folder) ++d;
    if (d < dirs_.size())
        ++dirs_[d].Count;
    else
        dirs_.push_back(TDirMap{folder, 1});
    AddFound(NewFileRecord(name, uint16_t(dirOffset_ + d), size, written));
}

void TThumThread::PreReadRecord(TPictInfo& p, const std::string& path) {
    if (p.Exif.Kind == pkJpegUnread) {
        try {
            ReadPictExifWith(exif_, path, p, false, job_.UseExifThumb);
        } catch (...) {
            // the record keeps what the directory entry gave
        }
    } else {
        p.ShotDate = GetFileCreationDate(path);
    }
    if (!p.HasThumb()) {
        uint8_t k = p.Exif.Kind;
        if ((k == pkJpegNoExif || k == 5 || k == 6) && job_.PreViewLoader)
            PreviewThumb(p, path);
        else if (k == pkRaw && job_.RawLoader)
            RawThumb(p, path);
    }
    ++pendingSteps_;
    StepProgress(false);
}

void TThumThread::PreviewThumb(TPictInfo& p, const std::string& path) {
    std::unique_ptr<TDibBitmap> bmp;
    int w = job_.ThumbWidth, h = job_.ThumbWidth;
    job_.PreViewLoader(job_.Sender, path, bmp, w, h);
    if (!bmp) return;
    p.Thumb = BitmapToJpegBlock(bmp.get(), kThumbQuality);
    p.ThumbSize = uint32_t(p.Thumb.size());
    p.Exif.PixelWidth = int16_t(w);
    p.Exif.PixelHeight = int16_t(h);
}

void TThumThread::RawThumb(TPictInfo& p, const std::string& path) {
    std::unique_ptr<TDibBitmap> bmp;
    TPictInfo* info = &p;
    job_.RawLoader(job_.Sender, path, "", info, bmp);
    if (!bmp) return;
    auto thumb = GraphicToThumbBitmap(bmp.get(), job_.ThumbWidth, job_.ThumbWidth);
    if (!thumb) return;
    p.Thumb = BitmapToJpegBlock(thumb.get(), kThumbQuality);
    p.ThumbSize = uint32_t(p.Thumb.size());
}

void TThumThread::MergeBatch() {
    if (!workLists_) return;
    for (size_t i = 0; i < found_.size(); ++i) {
        TPictInfo& p = *found_[i];
        int position = mergedCount_ + int(i);
        p.Id = NextScanId(job_.IdBase, position);
        bool allowed = !job_.DisablePreRead || position < job_.PreReadLimit;
        if (!allowed || StopRequested() || p.Exif.Kind == pkFolder) continue;
        size_t d = size_t(p.DirIndex) - dirOffset_;
        if (d < dirs_.size()) PreReadRecord(p, dirs_[d].Path + p.FileName);
    }
    StepProgress(true);
    // The append runs on the GUI thread: painting and every reader of the lists live there.
    Sync([&] {
        TPicLS& t = *target_;
        for (size_t d = 0; d < dirs_.size(); ++d) {
            if (d < mergedDirs_)
                t.Table.Dirs[dirOffset_ + d].Count = dirs_[d].Count;
            else
                t.Table.Dirs.push_back(dirs_[d]);
        }
        for (auto& p : found_) t.Table.Picts.push_back(std::move(p));
        if (!t.Table.Picts.empty()) owner_->MarkModified(t);
        auto& groups = t.Groups;
        size_t from = groups.size() > groupOffset_ ? groups.size() - 1 : groupOffset_;
        for (size_t d = from - groupOffset_; d < dirs_.size(); ++d) {
            size_t g = groupOffset_ + d;
            if (g >= groups.size()) groups.emplace_back();
            TSortPict& s = groups[g];
            s.Caption = dirs_[d].Path;
            s.GroupKind = 5;
            s.First = g > groupOffset_ ? groups[g - 1].Last + 1 : 0;
            s.Count = dirs_[d].Count;
            s.Last = s.First + s.Count - 1;
        }
    });
    mergedCount_ += int(found_.size());
    found_.clear();
    mergedDirs_ = dirs_.size();
}

void TThumThread::Message(int message) {
    if (message == wmFirstPictsFound) firstSent_ = true;
    if (message == wmFirstPictsFound || message == wmMorePictsFound) countAtLastMessage_ = foundCount_;
    Sync([&] { sink_->ListMessage(message, *owner_); });
}

void TThumThread::ShowFoundCount(bool force) {
    auto now = std::chrono::steady_clock::now();
    if (!force && now - lastCount_ < kProgressInterval) return;
    lastCount_ = now;
    int n = foundCount_;
    Sync([&] { sink_->ShowFoundCount(*owner_, n); });
}

void TThumThread::StepProgress(bool force) {
    if (pendingSteps_ == 0) return;
    auto now = std::chrono::steady_clock::now();
    if (!force && now - lastStep_ < kProgressInterval) return;
    lastStep_ = now;
    int n = pendingSteps_;
    pendingSteps_ = 0;
    Sync([&] { sink_->StepProgress(*owner_, n); });
}

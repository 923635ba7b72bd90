// The resize pass: photos and thumbnails into the cache, originals beside the movie, "PhotoInfo.txt".
// It plans what each picture needs, runs the decodes on the ordered pool within a memory budget,
// and reports the pictures in list order on the calling thread.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <thread>

#include <unistd.h>

#include "base/core/AtomicFile.h"
#include "base/core/Cores.h"
#include "base/core/FileOps.h"
#include "base/core/OrderedPool.h"
#include "base/core/PathGuard.h"
#include "base/core/Paths.h"
#include "base/core/TextUtils.h"
#include "gallery/FlashFrame.h"
#include "gallery/PhotoInfo.h"
#include "gallery/ResizePassOrder.h"
#include "gallery/ResizeStamps.h"
#include "imaging/core/ParallelRows.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PictureSave.h"
#include "imaging/core/Resample.h"
#include "pictinfo/core/ExifReader.h"
#include "pictinfo/core/ExifTexts.h"
#include "picturelist/core/PictDocument.h"
#include "pictureview/core/PictureFor.h"

namespace fs = std::filesystem;

namespace {

struct TResizeJob {
    TPictInfo* Rec = nullptr;
    // The worker's own copy of the record: the list may change while messages are let through.
    TPictInfo Info;
    int Index = 0;
    std::string Path, OutName, PhotoPath, ThumbPath, OrgPath;
    std::string PhotoStamp, ThumbStamp;
    bool NeedPhoto = false, NeedThumb = false, NeedOrg = false;
    // Memory the decode is expected to take at its peak (0 when nothing is decoded).
    uint64_t Cost = 0;
    // Results.
    bool OrgFailed = false;
    std::string WriteFailed;  // a photo or thumbnail that could not be made
    bool LoadFailed = false;
    bool Decoded = false;
    std::unique_ptr<TDibBitmap> Photo, Thumb;
};

// The pass's folders, each with its trailing "/"; the thumb and original folders are empty when
// the gallery has none.
struct TResizeFolders {
    std::string Photo, Thumb, Org;
};

// One job a picture in list order, up to the first picture that cannot be read.
struct TResizePlan {
    std::vector<TResizeJob> Jobs;
    // The error of that picture and its path; 0 when every picture has its job.
    int MissingCode = 0;
    std::string MissingPath;
};

// Files directly in folder whose base name is one of stems.
void DeleteByStems(const std::string& folder, const std::set<std::string>& stems) {
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (stems.count(FileStem(it->path().filename().string()))) RemoveFileInside(it->path().string(), folder);
    }
}

std::set<std::string> PreviousOutputStems(const std::string& infoFile) {
    std::set<std::string> stems;
    std::string content;
    if (!ReadWholeFile(infoFile, content)) return stems;
    std::vector<std::string> f;
    for (const std::string& line : TextToLines(content))
        if (SplitPhotoInfoLine(line, f)) {
            std::string name = UnescapeInfoField(f[1]);
            if (!name.empty() && name.find('/') == std::string::npos) stems.insert(FileStem(name));
        }
    return stems;
}

// Peak memory of decoding a picture: the decoded picture and one turned or converted copy. Without
// a size in the header, a guess from the file size.
uint64_t DecodeCost(const std::string& path) {
    int w = 0, h = 0;
    if (ReadPictureFileSize(path, w, h)) return static_cast<uint64_t>(w) * h * 3 * 2;
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    return std::max<uint64_t>(ec ? 0 : static_cast<uint64_t>(size) * 8, 64u << 20);
}

uint64_t DefaultDecodeBudget() {
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    const uint64_t physical = pages > 0 && page > 0 ? static_cast<uint64_t>(pages) * page : uint64_t(4) << 30;
    return std::max<uint64_t>(physical / 4, 512u << 20);
}

// Names, originals and what is to be made, in list order, up to the first missing file.
TResizePlan PlanResize(TFlashFrame& f, TResizeFolders& dirs, const TResizeStamps& stamps, bool wipe) {
    const TFlashHeader& h = f.FlashHeader;
    const TResizeHeader& rh = f.ResizeHeader;
    TResizePlan plan;
    const TPictList& picts = f.PictureList->Picts;
    ExifInfo exif;  // records never read learn their orientation before stamps and turns
    AllocExifInfo(exif);
    for (size_t i = 0; i < picts.size(); ++i) {
        TPictInfo& rec = *picts[i];
        const std::string path = GetPictFullPath(*f.PictureList, rec);
        std::error_code ec;
        // A record whose folder is not in the list has no path: the album is damaged, and the
        // message says so rather than calling the picture missing.
        if (path.empty()) {
            const size_t folders = f.PictureList->Dirs.size();
            plan.MissingCode = fePictureUnreadable;
            plan.MissingPath = rec.FileName + " (the album is damaged: folder number " + std::to_string(rec.DirIndex) +
                " is not among its " + std::to_string(folders) + (folders == 1 ? " folder)" : " folders)");
            break;
        }
        if (!fs::is_regular_file(path, ec)) {
            // A folder or a device where the picture should be cannot be read; only nothing is missing.
            plan.MissingCode = fs::exists(path, ec) ? fePictureUnreadable : feFileMissing;
            plan.MissingPath = path;
            break;
        }
        ReadPictExifWith(exif, path, rec, false, false);
        TResizeJob job;
        job.Rec = &rec;
        job.Index = static_cast<int>(i);
        job.Path = path;
        job.OutName = std::to_string(rec.Id) + ".jpg";
        if (f.OnGetOutName) f.OnGetOutName(&f, rec, static_cast<int>(i), dirs.Photo, job.OutName);
        if (!dirs.Org.empty()) {
            job.OrgPath = dirs.Org + FileStem(job.OutName) + ExtractFileExt(path);
            job.NeedOrg = wipe || !fs::exists(job.OrgPath, ec);
        }
        const std::string source = SourceStamp(path, rec);
        job.PhotoPath = IncludeTrailingPathDelimiter(dirs.Photo) + job.OutName;
        job.PhotoStamp = MakeSizeStamp(h.PhotoWd, h.PhotoHt, rh.OverFitPhoto, rh.Quality) + source;
        job.NeedPhoto = wipe || !fs::exists(job.PhotoPath, ec) || stamps.Get(job.PhotoPath) != job.PhotoStamp;
        if (!dirs.Thumb.empty()) {
            job.ThumbPath = dirs.Thumb + job.OutName;
            job.ThumbStamp = MakeSizeStamp(h.ThumbWd, h.ThumbHt, rh.OverFitThumb, rh.Quality) + source;
            job.NeedThumb = wipe || !fs::exists(job.ThumbPath, ec) || stamps.Get(job.ThumbPath) != job.ThumbStamp;
        }
        // The header tells what the decode will take.
        if (job.NeedPhoto || job.NeedThumb) job.Cost = DecodeCost(path);
        job.Info = rec;
        plan.Jobs.push_back(std::move(job));
    }
    return plan;
}

// Decodes run at once only while their expected memory fits the budget; one always may. The
// pool calls it under its lock.
class TDecodeBudget {
public:
    // costs: each pool item's, in the pool's order.
    TDecodeBudget(const std::vector<uint64_t>& costs, uint64_t budget) : FCosts(costs), FBudget(budget) {}
    TPoolAdmission Admission() {
        return {[this](size_t k) { return Enter(FCosts[k]); }, [this](size_t k) { Leave(FCosts[k]); }};
    }
    int MostAtOnce() const { return FMost; }

private:
    const std::vector<uint64_t>& FCosts;
    uint64_t FBudget, FInUse = 0;
    int FDecoding = 0, FMost = 0;

    bool Enter(uint64_t cost) {
        if (cost == 0) return true;
        if (FDecoding > 0 && FInUse + cost > FBudget) return false;
        FInUse += cost;
        FMost = std::max(FMost, ++FDecoding);
        return true;
    }
    void Leave(uint64_t cost) {
        if (cost == 0) return;
        FInUse -= cost;
        --FDecoding;
    }
};

// One picture on a worker: the original copied, the picture loaded once, photo and thumbnail made.
// Its rows go to other threads only where coresFree says, asked before the load and again before
// the resampling; else they stay on the worker.
void MakePictureFiles(TFlashFrame& f, TResizeJob& job, const std::function<bool()>& coresFree) {
    if (job.NeedOrg && !CopyFileKeepTimes(job.Path, job.OrgPath)) {
        job.OrgFailed = true;
        return;
    }
    if (!job.NeedPhoto && !job.NeedThumb) return;
    const TFlashHeader& h = f.FlashHeader;
    const TResizeHeader& rh = f.ResizeHeader;
    std::unique_ptr<TDibBitmap> bmp;
    std::optional<TSerialRows> serial;
    if (!coresFree()) serial.emplace();
    try {
        if (f.OnFlashLoadImage) f.OnFlashLoadImage(&f, job.Path, job.Info, job.Index, bmp);
        if (!bmp) {
            // Full size, upright and cut to the record's crop: the resamplers fix the output pixels.
            int W = 0, H = 0;
            bmp = LoadPictureFor(job.Path, &job.Info, job.Info.EditText2, W, H, f.RawLoader);
        }
    } catch (...) {
        bmp.reset();
    }
    job.Decoded = true;
    if (!bmp) {
        job.LoadFailed = true;
        return;
    }
    // Photo and thumbnail from one pass down the picture's rows; one that cannot be made or
    // written fails the pass with its path.
    std::vector<TCropOrFit> sizes;
    if (job.NeedPhoto) sizes.push_back({h.PhotoWd, h.PhotoHt, rh.OverFitPhoto});
    if (job.NeedThumb) sizes.push_back({h.ThumbWd, h.ThumbHt, rh.OverFitThumb});
    std::vector<std::unique_ptr<TDibBitmap>> made;
    serial.reset();
    if (!coresFree()) serial.emplace();
    try {
        made = SizeBitmapCropOrFitAll(bmp.get(), sizes);
    } catch (...) {
        made.clear();
    }
    bmp.reset();
    made.resize(sizes.size());
    auto save = [&](std::unique_ptr<TDibBitmap> out, const std::string& file) -> std::unique_ptr<TDibBitmap> {
        try {
            if (out && SaveBitmapJpeg(file, out.get(), rh.Quality)) return out;
        } catch (...) {}
        if (job.WriteFailed.empty()) job.WriteFailed = file;
        return nullptr;
    };
    size_t next = 0;
    if (job.NeedPhoto) job.Photo = save(std::move(made[next++]), job.PhotoPath);
    if (job.NeedThumb && job.WriteFailed.empty()) job.Thumb = save(std::move(made[next]), job.ThumbPath);
}

// One picture's outcome, in list order: its error, or its information line and the event.
void ReportPicture(TFlashFrame& f, const TResizeJob& job, int ct, int total, TResizeStamps& stamps) {
    if (job.Decoded) ++f.DecodeCount;
    if (job.OrgFailed) {
        f.Fail(feWriteFailed, job.OrgPath);
    } else if (job.LoadFailed) {
        f.Fail(fePictureUnreadable, job.Path);
    } else if (!job.WriteFailed.empty()) {
        f.Fail(feWriteFailed, job.WriteFailed);
    } else {
        if (job.Photo) stamps.Set(job.PhotoPath, job.PhotoStamp);
        if (job.Thumb) stamps.Set(job.ThumbPath, job.ThumbStamp);
        std::string link, comment;
        SplitLinkAndComment(job.Rec->Comment, link, comment);
        std::string exif = GetPictExifText(job.Path, *job.Rec, "\n");
        f.PhotoInfoLS.push_back(MakePhotoInfoLine(job.Rec->FileName, job.OutName, exif, link, comment));
        if (f.OnResizeImage) f.OnResizeImage(&f, ct, total, job.Photo.get(), job.Thumb.get(), f.StopRequest);
    }
}

}  // namespace

// What the frame keeps of a pass begun ahead: the pass below.
struct TResizeRun {
    virtual ~TResizeRun() = default;
};

void TResizeRunEnd::operator()(TResizeRun* run) const { delete run; }

namespace {

// A pass begun: its stamps and plan, and the pool whose workers make the pictures. The pool goes
// first (its members last), stopping after the pictures its workers are at.
struct TPassRun final : TResizeRun {
    bool Force = false;
    int Flag2 = 0;
    const TPIOTBL* List = nullptr;
    size_t Pictures = 0;
    // False when the pass failed before its pictures (the frame holds the error).
    bool Started = false;
    TResizeFolders Dirs;
    std::unique_ptr<TResizeStamps> Stamps;
    TResizePlan Plan;
    // The pool's item k is the picture Order[k]; picture j is the item Position[j].
    std::vector<size_t> Order, Position;
    std::vector<uint64_t> StartCosts;
    std::unique_ptr<TDecodeBudget> Budget;
    std::unique_ptr<TOrderedPool> Pool;
    // The items the workers have begun and those they are at.
    std::atomic<size_t> Begun{0};
    std::atomic<int> Running{0};
    ~TPassRun() override {
        if (Pool) Pool->Stop();
    }
};

// The workers start on the plan's pictures.
void StartResizeJobs(TFlashFrame& f, TPassRun& run) {
    std::vector<TResizeJob>& jobs = run.Plan.Jobs;
    const int threads = f.ResizeThreads > 0 ? f.ResizeThreads : static_cast<int>(UsableCores());
    // At most two pictures per worker ahead of the reports, so that a slow report (a window
    // showing each picture) leaves no worker idle; one alone waits for each.
    const size_t ahead = threads > 1 ? 2 * static_cast<size_t>(threads) - 1 : 0;
    // Within each run of a window's length the biggest decode first; the reports still go in
    // list order.
    std::vector<uint64_t> costs;
    for (const TResizeJob& job : jobs) costs.push_back(job.Cost);
    run.Order = ResizeStartOrder(costs, ahead + 1);
    run.Position.resize(jobs.size());
    for (size_t k = 0; k < run.Order.size(); ++k) run.Position[run.Order[k]] = k;
    for (size_t j : run.Order) run.StartCosts.push_back(jobs[j].Cost);
    run.Budget = std::make_unique<TDecodeBudget>(
        run.StartCosts, f.ResizeMemoryBudget > 0 ? f.ResizeMemoryBudget : DefaultDecodeBudget());
    run.Pool = std::make_unique<TOrderedPool>(
        jobs.size(),
        [&f, &run, &jobs, threads](size_t k) {
            // One picture per worker: the resamplers stay on the worker's own core while the
            // others have pictures too, and take the cores they leave once none is left to begin
            // and at most half the workers are at work (the last pictures), or when it is the
            // only worker.
            ++run.Begun;
            ++run.Running;
            const auto coresFree = [&run, &jobs, threads] {
                return threads == 1 || (run.Begun == jobs.size() && 2 * run.Running <= threads);
            };
            TResizeJob& job = jobs[run.Order[k]];
            try {
                MakePictureFiles(f, job, coresFree);
            } catch (...) {
                job.LoadFailed = true;
            }
            --run.Running;
        },
        static_cast<unsigned>(threads), ahead, run.Budget->Admission());
}

// This thread only reports, in list order, and lets messages through while it waits. False when
// the pass stopped or a picture failed.
bool ReportResizeJobs(TFlashFrame& f, TPassRun& run, const std::function<void()>& pump) {
    std::vector<TResizeJob>& jobs = run.Plan.Jobs;
    TOrderedPool& pool = *run.Pool;
    // Messages go through while a picture decodes; a stop ends the wait at once.
    constexpr auto kPumpEvery = std::chrono::milliseconds(20);
    const auto stillWanted = [&] {
        pump();
        return !f.StopRequest;
    };
    const int total = static_cast<int>(f.PictureList->Picts.size());
    bool result = true;
    int ct = 0;
    for (size_t j = 0; j < jobs.size(); ++j) {
        if (f.StopRequest) {
            f.Fail(feStopped, "");
            result = false;
            break;
        }
        if (f.ErrorCode != 0) {
            result = false;
            break;
        }
        ++ct;
        pump();
        TResizeJob& job = jobs[j];
        if (!pool.Wait(run.Position[j], kPumpEvery, stillWanted)) {
            f.Fail(feStopped, "");
            result = false;
            break;
        }
        ReportPicture(f, job, ct, total, *run.Stamps);
        pump();
        job.Photo.reset();
        job.Thumb.reset();
        // A stop or a failure takes no further picture.
        if (f.StopRequest || f.ErrorCode != 0) pool.Stop();
        else if (j + 1 < jobs.size()) pool.Advance(run.Position[j + 1]);
    }
    pool.Stop();
    f.MostDecodesAtOnce = run.Budget->MostAtOnce();
    return result;
}

// The pass up to its workers at the pictures: folders made and cleared, stamps read, the plan.
std::unique_ptr<TResizeRun, TResizeRunEnd> BeginResize(TFlashFrame& f, bool force, int flag2) {
    auto* run = new TPassRun;
    std::unique_ptr<TResizeRun, TResizeRunEnd> pass(run);
    run->Force = force;
    run->Flag2 = flag2;
    run->List = f.PictureList;
    run->Pictures = f.PictureList ? f.PictureList->Picts.size() : 0;
    f.ErrorCode = 0;
    f.ErrorText.clear();
    f.StopRequest = false;
    f.Busy = false;
    f.DecodeCount = 0;
    if (!f.PictureList || f.PictureList->Picts.empty()) {
        f.Fail(feNoPictures, "");
        return pass;
    }
    const TFlashHeader& h = f.FlashHeader;
    const std::string cache = h.CacheFolder();
    TResizeFolders& dirs = run->Dirs;
    dirs.Photo = cache + "photo/";
    if (f.ResizeHeader.ThumbEnabled) dirs.Thumb = cache + "thumb/";
    if (InSet(h.VCTRLSet, SVBT_OPEN)) dirs.Org = h.ImageFolder() + "original/";
    f.PhotoInfoFile = cache + "PhotoInfo.txt";

    // Each folder lies where it is named: one that links elsewhere would have others' files
    // overwritten and deleted.
    const std::pair<std::string, std::string> folders[] = {
        {dirs.Photo, cache}, {dirs.Thumb, cache}, {dirs.Org, h.ImageFolder()}};
    for (const auto& [dir, parent] : folders) {
        if (!dir.empty() && (!ForceFolder(dir) || (!parent.empty() && !LiesInsideFolder(dir, parent)))) {
            f.Fail(feFolder, dir);
            return pass;
        }
    }
    // What a killed build left under temporary names goes first.
    for (const std::string& dir : {dirs.Photo, dirs.Thumb, dirs.Org, h.ImageFolder()})
        if (!dir.empty()) RemoveLeftOverWrites(dir);
    run->Stamps = std::make_unique<TResizeStamps>(cache + "ResizeStamps.txt");
    const bool wipe = force || flag2 != 0;
    if (wipe) {
        DeleteFilesByExt(dirs.Photo, 1, ".jpg");
        if (!dirs.Thumb.empty()) DeleteFilesByExt(dirs.Thumb, 1, ".jpg");
        // Only the originals this program put there for the previous gallery.
        if (!dirs.Org.empty()) DeleteByStems(dirs.Org, PreviousOutputStems(f.PhotoInfoFile));
        run->Stamps->Clear();
    }
    f.PhotoInfoLS.clear();
    f.Busy = true;
    run->Plan = PlanResize(f, dirs, *run->Stamps, wipe);
    StartResizeJobs(f, *run);
    run->Started = true;
    return pass;
}

// The pass from its workers on: the reports, the stamps and "PhotoInfo.txt".
bool FinishResize(TFlashFrame& f, TPassRun& run, const std::function<void()>& pump) {
    if (!run.Started) return false;
    bool result = ReportResizeJobs(f, run, pump);
    // The stamps of what was made stay valid even when the pass fails later.
    run.Stamps->Save();

    if (f.ErrorCode != 0) result = false;
    if (result && run.Plan.MissingCode != 0) {
        f.Fail(run.Plan.MissingCode, run.Plan.MissingPath);
        result = false;
    }
    if (result) {
        std::string text;
        for (const std::string& line : f.PhotoInfoLS) text += line + "\r\n";
        if (!SaveFileAtomic(f.PhotoInfoFile, text)) {
            f.Fail(feWriteFailed, f.PhotoInfoFile);
            result = false;
        }
    }
    f.Busy = false;
    return result;
}

}  // namespace

void TFlashFrame::StartResizePictures(bool force, int flag2) {
    FStartedResize.reset();
    FStartedResize = BeginResize(*this, force, flag2);
}

void TFlashFrame::DiscardStartedResize() {
    if (!FStartedResize) return;
    FStartedResize.reset();
    Busy = false;
}

bool TFlashFrame::ResizePictures(bool force, int flag2) {
    std::unique_ptr<TResizeRun, TResizeRunEnd> run = std::move(FStartedResize);
    const auto* begun = static_cast<const TPassRun*>(run.get());
    const bool same = begun && begun->Force == force && begun->Flag2 == flag2 && begun->List == PictureList &&
        begun->Pictures == (PictureList ? PictureList->Picts.size() : 0);
    if (!same) {
        run.reset();
        run = BeginResize(*this, force, flag2);
    }
    return FinishResize(*this, static_cast<TPassRun&>(*run), [this] { ProcessMessages(); });
}

void TFlashFrame::LoadPhotoInfo() {
    std::string content;
    std::error_code ec;
    if (!fs::is_regular_file(PhotoInfoFile, ec) || !ReadWholeFile(PhotoInfoFile, content)) {
        LinkEnabled = false;
        return;
    }
    OrgNameLS.clear();
    ImgNameLS.clear();
    PhotoExifLS.clear();
    LinkLS.clear();
    CmtLS.clear();
    std::vector<std::string> f;
    for (const std::string& line : TextToLines(content)) {
        if (!SplitPhotoInfoLine(line, f)) continue;
        OrgNameLS.push_back(f[0]);
        ImgNameLS.push_back(UnescapeInfoField(f[1]));
        PhotoExifLS.push_back(f[2]);
        LinkLS.push_back(f[3]);
        CmtLS.push_back(f[4]);
    }
    LinkEnabled = false;
    for (const std::string& l : LinkLS)
        if (!l.empty()) LinkEnabled = true;
    if (LinkEnabled) Include(FlashHeader.VCTRLSet, SVBT_LINK);
    else Exclude(FlashHeader.VCTRLSet, SVBT_LINK);
}

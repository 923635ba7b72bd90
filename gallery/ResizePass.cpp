// The resize pass: photos and thumbnails into the cache, originals beside the movie, "PhotoInfo.txt".
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include <unistd.h>

#include "base/core/AtomicFile.h"
#include "base/core/FileOps.h"
#include "base/core/Paths.h"
#include "base/core/TextUtils.h"
#include "gallery/FlashFrame.h"
#include "gallery/PhotoInfo.h"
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

// Files directly in folder whose base name is one of stems.
void DeleteByStems(const std::string& folder, const std::set<std::string>& stems) {
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (stems.count(FileStem(it->path().filename().string()))) fs::remove(it->path(), ec);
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

}  // namespace

bool TFlashFrame::ResizePictures(bool force, int flag2) {
    ErrorCode = 0;
    ErrorText.clear();
    StopRequest = false;
    Busy = false;
    DecodeCount = 0;
    if (!PictureList || PictureList->Picts.empty()) {
        Fail(feNoPictures, "");
        return false;
    }
    const TFlashHeader& h = FlashHeader;
    const std::string cache = h.CacheFolder();
    std::string photoDir = cache + "photo/";
    const std::string thumbDir = ResizeHeader.ThumbEnabled ? cache + "thumb/" : "";
    const bool openOrg = InSet(h.VCTRLSet, SVBT_OPEN);
    const std::string orgDir = openOrg ? h.ImageFolder() + "original/" : "";
    PhotoInfoFile = cache + "PhotoInfo.txt";

    for (const std::string& dir : {photoDir, thumbDir, orgDir}) {
        if (!dir.empty() && !ForceFolder(dir)) {
            Fail(feFolder, dir);
            return false;
        }
    }
    TResizeStamps stamps(cache + "ResizeStamps.txt");
    const bool wipe = force || flag2 != 0;
    if (wipe) {
        DeleteFilesByExt(photoDir, 1, ".jpg");
        if (!thumbDir.empty()) DeleteFilesByExt(thumbDir, 1, ".jpg");
        // Only the originals this program put there for the previous gallery.
        if (!orgDir.empty()) DeleteByStems(orgDir, PreviousOutputStems(PhotoInfoFile));
        stamps.Clear();
    }
    PhotoInfoLS.clear();
    bool result = true;
    Busy = true;

    // Names, originals and what is to be made, in list order, up to the first missing file.
    std::vector<TResizeJob> jobs;
    std::string missing;
    int missingCode = feFileMissing;
    const TPictList& picts = PictureList->Picts;
    ExifInfo exif;  // records never read learn their orientation before stamps and turns
    AllocExifInfo(exif);
    for (size_t i = 0; i < picts.size(); ++i) {
        TPictInfo& rec = *picts[i];
        std::string path = GetPictFullPath(*PictureList, rec);
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            // A folder or a device where the picture should be cannot be read; only nothing is missing.
            if (fs::exists(path, ec)) missingCode = fePictureUnreadable;
            missing = path;
            break;
        }
        ReadPictExifWith(exif, path, rec, false, false);
        TResizeJob job;
        job.Rec = &rec;
        job.Index = static_cast<int>(i);
        job.Path = path;
        job.OutName = std::to_string(rec.Id) + ".jpg";
        if (OnGetOutName) OnGetOutName(this, rec, static_cast<int>(i), photoDir, job.OutName);
        if (openOrg) {
            job.OrgPath = orgDir + FileStem(job.OutName) + ExtractFileExt(path);
            job.NeedOrg = wipe || !fs::exists(job.OrgPath, ec);
        }
        const std::string source = SourceStamp(path, rec);
        job.PhotoPath = IncludeTrailingPathDelimiter(photoDir) + job.OutName;
        job.PhotoStamp = MakeSizeStamp(h.PhotoWd, h.PhotoHt, ResizeHeader.OverFitPhoto, ResizeHeader.Quality) + source;
        job.NeedPhoto = wipe || !fs::exists(job.PhotoPath, ec) || stamps.Get(job.PhotoPath) != job.PhotoStamp;
        if (!thumbDir.empty()) {
            job.ThumbPath = thumbDir + job.OutName;
            job.ThumbStamp = MakeSizeStamp(h.ThumbWd, h.ThumbHt, ResizeHeader.OverFitThumb, ResizeHeader.Quality) + source;
            job.NeedThumb = wipe || !fs::exists(job.ThumbPath, ec) || stamps.Get(job.ThumbPath) != job.ThumbStamp;
        }
        job.Info = rec;
        jobs.push_back(std::move(job));
    }

    // Decoding and resizing in parallel; reports and stops strictly in list order.
    auto work = [&](TResizeJob& job) {
        if (job.NeedOrg && !CopyFileKeepTimes(job.Path, job.OrgPath)) {
            job.OrgFailed = true;
            return;
        }
        if (!job.NeedPhoto && !job.NeedThumb) return;
        std::unique_ptr<TDibBitmap> bmp;
        try {
            if (OnFlashLoadImage) OnFlashLoadImage(this, job.Path, job.Info, job.Index, bmp);
        } catch (...) {
            job.Decoded = job.LoadFailed = true;
            return;
        }
        if (!bmp) {
            // Full size, upright and cut to the record's crop: the resamplers fix the output pixels.
            int W = 0, H = 0;
            bmp = LoadPictureFor(job.Path, &job.Info, job.Info.EditText2, W, H, RawLoader);
        }
        job.Decoded = true;
        if (!bmp) {
            job.LoadFailed = true;
            return;
        }
        // A photo or thumbnail that cannot be made or written fails the pass with its path.
        auto make = [&](int w, int hh, bool crop, const std::string& file) -> std::unique_ptr<TDibBitmap> {
            try {
                auto out = SizeBitmapCropOrFit(bmp.get(), w, hh, crop);
                if (out && SaveBitmapJpeg(file, out.get(), ResizeHeader.Quality)) return out;
            } catch (...) {
            }
            if (job.WriteFailed.empty()) job.WriteFailed = file;
            return nullptr;
        };
        if (job.NeedPhoto) job.Photo = make(h.PhotoWd, h.PhotoHt, ResizeHeader.OverFitPhoto, job.PhotoPath);
        if (job.NeedThumb && job.WriteFailed.empty())
            job.Thumb = make(h.ThumbWd, h.ThumbHt, ResizeHeader.OverFitThumb, job.ThumbPath);
    };

    // The workers decode; this thread only reports, and lets messages through while it waits.
    const int threads =
        ResizeThreads > 0 ? ResizeThreads : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    // Decodes run at once only while their expected memory fits the budget (one always may).
    const uint64_t budget = ResizeMemoryBudget > 0 ? ResizeMemoryBudget : DefaultDecodeBudget();
    uint64_t inUse = 0;
    int decoding = 0;
    MostDecodesAtOnce = 0;
    std::mutex mx;
    std::condition_variable cv;
    size_t next = 0, reported = 0;
    std::vector<char> done(jobs.size(), 0);
    bool quit = false;
    std::vector<std::jthread> pool;
    const int workers = std::min<int>(threads, static_cast<int>(jobs.size()));
    const size_t ahead = threads > 1 ? 2 * static_cast<size_t>(threads) : 1;
    for (int t = 0; t < workers; ++t)
        pool.emplace_back([&] {
            // One picture per worker: the resamplers stay on the worker's own core, unless it is the
            // only worker.
            std::optional<TSerialRows> serial;
            if (workers > 1) serial.emplace();
            for (;;) {
                size_t j;
                {
                    std::unique_lock lk(mx);
                    // At most two pictures per worker ahead of the reports, so that a slow report (a
                    // window showing each picture) leaves no worker idle; one alone waits for each.
                    cv.wait(lk, [&] { return quit || next >= jobs.size() || next < reported + ahead; });
                    if (quit || next >= jobs.size()) return;
                    j = next++;
                }
                TResizeJob& job = jobs[j];
                // The header tells what the decode will take; it waits until that fits.
                if (job.NeedPhoto || job.NeedThumb) job.Cost = DecodeCost(job.Path);
                if (job.Cost) {
                    std::unique_lock lk(mx);
                    cv.wait(lk, [&] { return quit || decoding == 0 || inUse + job.Cost <= budget; });
                    if (quit) return;
                    inUse += job.Cost;
                    MostDecodesAtOnce = std::max(MostDecodesAtOnce, ++decoding);
                }
                work(job);
                {
                    std::lock_guard lk(mx);
                    done[j] = 1;
                    if (jobs[j].Cost) {
                        inUse -= jobs[j].Cost;
                        --decoding;
                    }
                }
                cv.notify_all();
            }
        });

    // Messages go through while a picture decodes; a stop ends the wait at once.
    auto waitFor = [&](size_t j) {
        constexpr auto kPumpEvery = std::chrono::milliseconds(20);
        std::unique_lock lk(mx);
        while (!cv.wait_for(lk, kPumpEvery, [&] { return done[j] != 0; })) {
            lk.unlock();
            ProcessMessages();
            lk.lock();
            if (StopRequest && !done[j]) return false;
        }
        return true;
    };

    int ct = 0;
    for (size_t j = 0; j < jobs.size(); ++j) {
        if (StopRequest) {
            Fail(feStopped, "");
            result = false;
            break;
        }
        if (ErrorCode != 0) {
            result = false;
            break;
        }
        ++ct;
        ProcessMessages();
        TResizeJob& job = jobs[j];
        if (!waitFor(j)) {
            Fail(feStopped, "");
            result = false;
            break;
        }
        if (job.Decoded) ++DecodeCount;
        if (job.OrgFailed) {
            Fail(feWriteFailed, job.OrgPath);
        } else if (job.LoadFailed) {
            Fail(fePictureUnreadable, job.Path);
        } else if (!job.WriteFailed.empty()) {
            Fail(feWriteFailed, job.WriteFailed);
        } else {
            if (job.Photo) stamps.Set(job.PhotoPath, job.PhotoStamp);
            if (job.Thumb) stamps.Set(job.ThumbPath, job.ThumbStamp);
            std::string link, comment;
            SplitLinkAndComment(job.Rec->Comment, link, comment);
            std::string exif = GetPictExifText(job.Path, *job.Rec, "\n");
            PhotoInfoLS.push_back(MakePhotoInfoLine(job.Rec->FileName, job.OutName, exif, link, comment));
            if (OnResizeImage)
                OnResizeImage(this, ct, static_cast<int>(picts.size()), job.Photo.get(), job.Thumb.get(), StopRequest);
        }
        ProcessMessages();
        job.Photo.reset();
        job.Thumb.reset();
        {
            std::lock_guard lk(mx);
            reported = j + 1;
            // A stop or a failure takes no further picture.
            if (StopRequest || ErrorCode != 0) quit = true;
        }
        cv.notify_all();
    }
    {
        std::lock_guard lk(mx);
        quit = true;
    }
    cv.notify_all();
    pool.clear();
    // The stamps of what was made stay valid even when the pass fails later.
    stamps.Save();

    if (ErrorCode != 0) result = false;
    if (result && !missing.empty()) {
        Fail(missingCode, missing);
        result = false;
    }
    if (result) {
        std::string text;
        for (const std::string& line : PhotoInfoLS) text += line + "\r\n";
        if (!SaveFileAtomic(PhotoInfoFile, text)) {
            Fail(feWriteFailed, PhotoInfoFile);
            result = false;
        }
    }
    Busy = false;
    return result;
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

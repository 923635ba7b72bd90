#include "picturelist/core/ThumbProduction.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <exception>
#include <filesystem>

#include "base/core/AtomicFile.h"
#include "base/core/OrderedPool.h"
#include "base/core/FitRects.h"
#include "base/core/PathGuard.h"
#include "imaging/core/ParallelRows.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PictureSave.h"
#include "imaging/core/Resample.h"
#include "imaging/core/TextPainter.h"
#include "picturelist/core/AlbumCover.h"
#include "pictinfo/core/PlistDates.h"
#include "picturelist/core/CompositeImages.h"
#include "picturelist/core/MyPictList.h"
#include "picturelist/core/Placeholders.h"
#include "picturelist/core/ThumbBitmap.h"

// ---- ring ----
void TBitmapRing::Reset(int count) {
    ReleaseAll();
    FSlots.clear();
    FSlots.resize(static_cast<size_t>(std::max(count, 1)));
}

bool TBitmapRing::Linked(const TPictInfo& p) const {
    return p.BitmapSlot >= 0 && p.BitmapSlot < Count() && FSlots[p.BitmapSlot].Owner == &p;
}

TDibBitmap* TBitmapRing::BitmapOf(const TPictInfo& p) const {
    return Linked(p) ? FSlots[p.BitmapSlot].Bitmap.get() : nullptr;
}

TThumbSlot& TBitmapRing::Take(int index, TPictInfo& p) {
    if (FSlots.empty()) Reset(1);
    const int i = static_cast<int>(static_cast<unsigned>(index) % FSlots.size());
    TThumbSlot& s = FSlots[i];
    // The slot's previous owner is not touched: it may already be freed, and Linked() no longer
    // holds for it once the slot names another record.
    s.Bitmap.reset();
    s.Owner = &p;
    p.BitmapSlot = i;
    return s;
}

void TBitmapRing::Release(TPictInfo& p) {
    if (Linked(p)) {
        FSlots[p.BitmapSlot].Bitmap.reset();
        FSlots[p.BitmapSlot].Owner = nullptr;
    }
    p.BitmapSlot = -1;
}

void TBitmapRing::ReleaseAll() {
    for (TThumbSlot& s : FSlots) {
        s.Owner = nullptr;
        s.Bitmap.reset();
    }
}

// ---- cache rules ----
bool ThumbCacheWanted(const TThumbCacheCase& c) {
    if (!c.HasThumb || c.MasterOpened || c.CacheSwitch != 1) return false;
    return c.Force || c.FileSize >= static_cast<int64_t>(c.CacheThresholdSize) * 1024 || !c.FixedDrive;
}

bool ThumbCacheWantedAfterLoad(const TThumbCacheCase& c, int64_t elapsedMs, int thresholdTime) {
    return (!c.FixedDrive || elapsedMs > thresholdTime) && ThumbCacheWanted(c);
}

bool StoreThumbBlock(TDibBitmap& bitmap, TPictInfo& p) {
    TMemBlock block;
    if (bitmap.Height() < 2) {
        block = BitmapToBmpBlock(&bitmap);
        if (!block.empty()) p.Exif.PixelHeight = 1;
    } else {
        block = BitmapToJpegBlock(&bitmap, 77);
    }
    if (block.empty()) return false;
    p.ThumbSize = static_cast<uint32_t>(block.size());
    p.Thumb = std::move(block);
    return true;
}

std::unique_ptr<TDibBitmap> MakeListEntryThumb(const TDibBitmap& album, const TDibBitmap* cover, int count, int W,
                                               int H) {
    std::unique_ptr<TDibBitmap> b = GraphicToThumbBitmap(&album, W, H);
    if (!b) return nullptr;
    const TRect r{34, 56, 89, 99};
    if (cover && cover->Width() > 0 && cover->Height() > 0) {
        const TRect crop = CoverCropSource(cover->Width(), cover->Height(), r.Width(), r.Height()).Crop;
        StretchCopyBitmapRect(cover, b.get(), crop, r);
    }
    TTextPainter font(kListFontName, 21);
    if (font.IsOpen())
        font.DrawInRect(*b, r, std::to_string(count), 0x00FF0000, THorzTextAlign::Center);
    return b;
}

// ---- one job ----
namespace {
int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A block as written whole: a JPEG from its start to its end marker, or a BMP of its stated size.
// A cut JPEG still decodes, into a half grey picture, so decoding alone cannot tell.
bool ThumbBlockComplete(const std::vector<uint8_t>& b) {
    const size_t n = b.size();
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xD8) return b[n - 2] == 0xFF && b[n - 1] == 0xD9;
    if (n >= 6 && b[0] == 'B' && b[1] == 'M') {
        const uint32_t size = b[2] | b[3] << 8 | b[4] << 16 | static_cast<uint32_t>(b[5]) << 24;
        return size <= n;
    }
    return false;
}

void DropBlock(TPictInfo& p) {
    p.Thumb.clear();
    p.ThumbSize = 0;
}

bool WriteCacheFile(TThumbJob& job, bool force) {
    TThumbCacheCase c = job.Cache;
    c.HasThumb = job.Record->HasThumb();
    c.Force = force;
    c.FileSize = job.Record->FileSize;
    if (job.CacheFile.empty() || !ThumbCacheWanted(c)) return false;
    // a failed write is ignored
    const TPictInfo& p = *job.Record;
    if (job.WriteCache) {
        job.WriteCache(job.CacheFile, p.Thumb);
        job.CacheWritten = true;
    } else {
        job.CacheWritten = SaveFileAtomic(job.CacheFile, p.Thumb.data(), p.Thumb.size());
    }
    return job.CacheWritten;
}

std::unique_ptr<TDibBitmap> LoadFromFile(TThumbJob& job, int64_t& elapsed) {
    TPictInfo& p = *job.Record;
    const int W = job.Width, H = job.Height;
    auto shrink = [&](std::unique_ptr<TDibBitmap> full) -> std::unique_ptr<TDibBitmap> {
        return full ? GraphicToThumbBitmap(full.get(), W, H) : nullptr;
    };
    const std::string folder = job.CacheFile.empty() ? std::string() : job.CacheFile.substr(0, job.CacheFile.rfind('/') + 1);
    std::unique_ptr<TDibBitmap> b;
    const uint8_t kind = p.Exif.Kind;
    auto frame = [&](const TMRawLoader& loader) {
        if (!loader) return;
        std::unique_ptr<TDibBitmap> full;
        TPictInfo* info = &p;
        loader(job.Sender, job.Path, folder, info, full);
        b = shrink(std::move(full));
        if (b) job.Source = TThumbSource::Loader;
    };
    if (kind == pkRaw) {
        frame(job.RawLoader);
    } else if (IsMovieKind(kind)) {
        frame(job.MovieLoader);
    } else if (kind == pkFolder) {
        if (const TDibBitmap* base = Placeholders().Folder.get()) b = GraphicToThumbBitmap(base, W, H);
        if (b) job.Source = TThumbSource::Placeholder;
    } else if (kind == pkListEntry) {
        if (const TDibBitmap* album = Placeholders().ListEntry.get()) {
            std::unique_ptr<TDibBitmap> cover = job.EntryCover ? job.EntryCover(p, job.Path) : nullptr;
            b = MakeListEntryThumb(*album, cover.get(), p.EntryCount, W, H);
        }
        if (b) job.Source = TThumbSource::Placeholder;
    } else {
        int w = W, h = H;
        if (job.PreViewLoader) job.PreViewLoader(job.Sender, job.Path, b, w, h);
        if (b) {
            job.Source = TThumbSource::Loader;
        } else {
            const auto now = job.NowMs ? job.NowMs : SteadyMs;
            const int64_t start = now();
            w = W;
            h = H;
            b = LoadPictureFitted(job.Path, w, h);
            elapsed = now() - start;
            if (b) job.Source = TThumbSource::Fitted;
        }
        if (b) {
            p.Exif.PixelWidth = static_cast<int16_t>(std::min(w, 32767));
            p.Exif.PixelHeight = static_cast<int16_t>(std::min(h, 32767));
        }
    }
    return b;
}
}  // namespace

namespace {
// The EXIF thumbnail of a JPEG that has no stored block.
std::unique_ptr<TDibBitmap> ExifThumbStep(TThumbJob& job, ExifInfo& exif, bool cacheDamaged) {
    TPictInfo& p = *job.Record;
    const uint8_t kind = p.Exif.Kind;
    if ((kind != pkJpegUnread && kind != pkJpegExif) || p.HasThumb()) return nullptr;
    ReadPictExifWith(exif, job.Path, p, kind == pkJpegExif, job.UseExifThumb);
    job.ExifRead = true;
    std::unique_ptr<TDibBitmap> b = ThumbToBitmap(p, job.Width, job.Height);
    if (b) job.Source = TThumbSource::ExifThumb;
    if (p.HasThumb() && (!job.Cache.FixedDrive || cacheDamaged)) WriteCacheFile(job, cacheDamaged);
    return b;
}

// The picture itself, through a loader or fitted from its file: the block made from it, and the
// cache written when the load was slow or the drive is not fixed.
std::unique_ptr<TDibBitmap> LoadThumbStep(TThumbJob& job, bool cacheDamaged) {
    TPictInfo& p = *job.Record;
    if (p.Exif.Kind == pkUnknownYet) p.Exif.Kind = GetPictKindByName(job.Path);
    int64_t elapsed = 0;
    std::unique_ptr<TDibBitmap> b = LoadFromFile(job, elapsed);
    if (!b) return b;
    try {
        if (StoreThumbBlock(*b, p)) {
            job.BlockMade = true;
            const uint8_t k = p.Exif.Kind;
            TThumbCacheCase c = job.Cache;
            c.HasThumb = true;
            c.FileSize = p.FileSize;
            if (!IsMovieKind(k) && k != pkListEntry &&
                (cacheDamaged || ThumbCacheWantedAfterLoad(c, elapsed, job.CacheThresholdTime)))
                WriteCacheFile(job, cacheDamaged);
        }
    } catch (const std::exception&) {
    }
    return b;
}

// A record without a bitmap is marked failed; a missing date comes from the file (a shooting
// date read from EXIF stays); the bitmap goes to the job.
void FinishThumbStep(TThumbJob& job, std::unique_ptr<TDibBitmap> b) {
    TPictInfo& p = *job.Record;
    if (!b) {
        p.LoadFailed = 1;
        DropBlock(p);
    }
    if (p.ShotDate == 0 || p.FileDate == 0) {
        uint32_t created = 0, written = 0;
        if (PlFileDates(job.Path, created, written)) {
            if (p.ShotDate == 0) p.ShotDate = created;
            if (p.FileDate == 0) p.FileDate = written;
        }
    }
    job.Bitmap = std::move(b);
}
}  // namespace

void RunThumbJob(TThumbJob& job, ExifInfo& exif) {
    TPictInfo& p = *job.Record;
    const int W = job.Width, H = job.Height;
    std::unique_ptr<TDibBitmap> b;
    bool cacheDamaged = false;  // the cache file did not decode: the new thumbnail replaces it
    try {
        // the stored block
        if (p.HasThumb()) {
            b = ThumbToBitmap(p, W, H);
            if (b) job.Source = TThumbSource::Stored;
        }
        // the cache file; a record without shooting date has its stored block made again
        if (!b || p.ShotDate == 0) {
            b.reset();
            DropBlock(p);
            TMemBlock block = job.CacheFile.empty() ? TMemBlock() : LoadFileToBlock(job.CacheFile);
            if (!block.empty()) {
                p.ThumbSize = static_cast<uint32_t>(block.size());
                p.Thumb = std::move(block);
                if (ThumbBlockComplete(p.Thumb)) b = ThumbToBitmap(p, W, H);
                if (b) {
                    job.Source = TThumbSource::DiskCache;
                } else {
                    DropBlock(p);
                    RemoveFileInside(job.CacheFile, job.CacheRoot);
                    cacheDamaged = true;
                }
            }
        }
        if (!b) b = ExifThumbStep(job, exif, cacheDamaged);
        if (!b && !p.LoadFailed) b = LoadThumbStep(job, cacheDamaged);
    } catch (const std::exception&) {
        b.reset();
    }
    FinishThumbStep(job, std::move(b));
}

// Cache files written on threads of their own: each write waits for the disk, and the decoding
// workers should not.
class TCacheWriter {
public:
    explicit TCacheWriter(size_t threads) {
        for (size_t i = 0; i < threads; ++i) FThreads.emplace_back([this] { Run(); });
    }
    ~TCacheWriter() {
        {
            std::lock_guard lk(FMx);
            FQuit = true;
        }
        FCv.notify_all();
        FThreads.clear();  // joins after the queue is empty
    }
    void Add(const std::string& file, const std::vector<uint8_t>& block) {
        {
            std::lock_guard lk(FMx);
            FQueue.emplace_back(file, block);
        }
        FCv.notify_one();
    }

private:
    std::mutex FMx;
    std::condition_variable FCv;
    std::deque<std::pair<std::string, std::vector<uint8_t>>> FQueue;
    bool FQuit = false;
    std::vector<std::jthread> FThreads;
    void Run() {
        for (;;) {
            std::pair<std::string, std::vector<uint8_t>> w;
            {
                std::unique_lock lk(FMx);
                FCv.wait(lk, [&] { return FQuit || !FQueue.empty(); });
                if (FQueue.empty()) return;
                w = std::move(FQueue.front());
                FQueue.pop_front();
            }
            SaveFileAtomic(w.first, w.second.data(), w.second.size());
        }
    }
};

// ---- producer ----
std::string TThumbProducer::CacheFileOf(const TPictInfo& p) const {
    const std::string folder = FList.GetListCacheFolder();
    return folder.empty() ? std::string() : folder + std::to_string(p.Id) + ".jpe";
}

TThumbCacheCase TThumbProducer::CacheCase(const TPictInfo& p, bool force) const {
    TThumbCacheCase c;
    c.HasThumb = p.HasThumb();
    c.MasterOpened = MasterOpened;
    c.CacheSwitch = FList.Doc.Header.CacheThumbs;
    c.Force = force;
    c.FileSize = p.FileSize;
    c.FixedDrive = FList.Doc.Header.FixedDrive;
    c.CacheThresholdSize = CacheThresholdSize;
    return c;
}

bool TThumbProducer::ReadThumbCache(TPictInfo& p) {
    DropBlock(p);
    const std::string file = CacheFileOf(p);
    if (file.empty()) return false;
    TMemBlock block = LoadFileToBlock(file);
    if (block.empty()) return false;
    p.ThumbSize = static_cast<uint32_t>(block.size());
    p.Thumb = std::move(block);
    return true;
}

bool TThumbProducer::WriteThumbCache(TPictInfo& p, bool force) {
    if (!ThumbCacheWanted(CacheCase(p, force))) return false;
    const std::string file = CacheFileOf(p);
    if (file.empty()) return false;
    if (!SaveFileAtomic(file, p.Thumb.data(), p.Thumb.size())) return false;  // a failed write is ignored
    Modified = true;
    return true;
}

void TThumbProducer::DropThumb(TPictInfo& p) {
    Ring.Release(p);
    DropBlock(p);
}

void TThumbProducer::SetThumbFromBitmap(TDibBitmap& bitmap, TPictInfo& p) {
    DropThumb(p);
    TMemBlock block = BitmapToJpegBlock(&bitmap, 77);
    p.ThumbSize = static_cast<uint32_t>(block.size());
    p.Thumb = std::move(block);
}

void TThumbProducer::DropAllThumbs() {
    for (UPictInfo& p : FList.Doc.Table.Picts)
        if (p) DropThumb(*p);
}

bool TThumbProducer::ResetRawFailures() {
    bool any = false;
    for (UPictInfo& p : FList.Doc.Table.Picts)
        if (p && p->Exif.Kind == pkRaw && p->LoadFailed) {
            p->LoadFailed = 0;
            Ring.Release(*p);
            any = true;
        }
    return any;
}

TThumbJob TThumbProducer::PlanJob(const TPictInfo& p, int index) const {
    TThumbJob job;
    job.Index = index;
    job.Record = ClonePictInfo(p);
    job.Path = GetPictFullPath(FList.Doc.Table, p);
    job.CacheFile = CacheFileOf(p);
    job.CacheRoot = FList.GetCacheRoot();
    job.Width = ThumbWd;
    job.Height = ThumbHt;
    job.Cache = CacheCase(p, false);
    job.CacheThresholdTime = CacheThresholdTime;
    job.UseExifThumb = UseExifThumb;
    job.RawLoader = RawLoader;
    job.MovieLoader = MovieLoader;
    job.PreViewLoader = PreViewLoader;
    job.Sender = Sender;
    job.EntryCover = EntryCover;
    job.NowMs = NowMs;
    return job;
}

void TThumbProducer::ApplyJob(TPictInfo& p, TThumbJob& job) {
    TPictInfo& r = *job.Record;
    p.Thumb = std::move(r.Thumb);
    p.ThumbSize = r.ThumbSize;
    p.Exif = std::move(r.Exif);
    p.ShotDate = r.ShotDate;
    p.FileDate = r.FileDate;
    p.FileSize = r.FileSize;
    p.InfoRead = r.InfoRead;
    p.LoadFailed = r.LoadFailed;
    p.Comment = r.Comment;
    if (job.ExifRead) {
        // what the edit marker of the file gave
        p.Rotation = r.Rotation;
        p.RotAngle = r.RotAngle;
        p.EditFlags = r.EditFlags;
        p.EditValue = r.EditValue;
        p.EditWidth = r.EditWidth;
        p.EditHeight = r.EditHeight;
        p.CropRect = r.CropRect;
        p.ToneText = r.ToneText;
        p.EditText = r.EditText;
        p.EditText2 = r.EditText2;
    }
    LastSource = job.Source;
    if (job.BlockMade || job.CacheWritten) Modified = true;
}

TDibBitmap* TThumbProducer::EnsureThumbBitmap(TPictInfo& p, int index) {
    if (TDibBitmap* b = Ring.BitmapOf(p)) {
        LastSource = TThumbSource::Ring;
        return b;
    }
    TThumbJob job = PlanJob(p, index);
    RunThumbJob(job, FExif);
    ApplyJob(p, job);
    TThumbSlot& slot = Ring.Take(index, p);
    slot.Bitmap = std::move(job.Bitmap);
    return slot.Bitmap.get();
}

int TThumbProducer::FillMissingThumbs(int firstScreen, const std::function<void(int)>& onBlock,
                                      const std::function<bool()>& stopped) {
    TPictList& picts = FList.Doc.Table.Picts;
    std::vector<TThumbJob> jobs;
    for (size_t i = 0; i < picts.size(); ++i)
        // list entries draw text and read other lists: they are made on this thread when painted
        if (picts[i] && !picts[i]->HasThumb() && !picts[i]->LoadFailed && picts[i]->Exif.Kind != pkListEntry)
            jobs.push_back(PlanJob(*picts[i], static_cast<int>(i)));
    if (jobs.empty()) return 0;
    Placeholders();  // loaded here, before the workers read it

    // Workers take the next job as they come free; this thread takes the results in list order.
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    TCacheWriter writer(cores);
    for (TThumbJob& job : jobs)
        job.WriteCache = [&writer](const std::string& file, const std::vector<uint8_t>& block) { writer.Add(file, block); };
    const size_t block = cores * 4;
    // A worker waiting for its file to be read leaves its core to another.
    const unsigned workers = static_cast<unsigned>(2 * cores);
    TOrderedPool pool(jobs.size(), [&](size_t j) {
        thread_local ExifInfo exif = NewExifInfo();
        TSerialRows serial;  // one picture per thread
        TThumbJob& job = jobs[j];
        RunThumbJob(job, exif);
        if (job.Index >= firstScreen) job.Bitmap.reset();  // only the first screenful is shown
    }, workers);

    int made = 0;
    size_t handed = 0;
    size_t nextReport = std::min(jobs.size(), static_cast<size_t>(std::max(firstScreen, 1)));
    for (size_t j = 0; j < jobs.size(); ++j) {
        if (!pool.Wait(j)) break;
        TThumbJob& job = jobs[j];
        TPictInfo& p = *picts[job.Index];
        ApplyJob(p, job);
        made += p.HasThumb();
        if (job.Bitmap) Ring.Take(job.Index, p).Bitmap = std::move(job.Bitmap);
        job.Record.reset();
        if (++handed < nextReport && handed < jobs.size()) continue;
        nextReport = handed + block;
        if (onBlock) onBlock(static_cast<int>(j + 1));
        if (stopped && stopped()) break;  // what is not taken in yet is dropped
    }
    pool.Stop();
    return made;
}

void TThumbProducer::SetThumbFromGraphic(TPictInfo& p, const TGraphic& graphic) {
    DropThumb(p);
    // Stored as the file stands, as every other thumbnail: the cell turns it by the record when it
    // paints it, so a block turned here would show turned twice.
    if (std::unique_ptr<TDibBitmap> b = MakeInfoThumbnail(&graphic, nullptr)) {
        p.Thumb = BitmapToJpegBlock(b.get(), 90);
        p.ThumbSize = static_cast<uint32_t>(p.Thumb.size());
    }
    if (p.HasThumb()) WriteThumbCache(p, true);
    Modified = true;
}

std::unique_ptr<TDibBitmap> TThumbProducer::MakeThumbWithLoaders(TPictInfo& p, const std::string& path,
                                                                 const std::string& cacheFolder) const {
    TMakeThumbInfo rq;
    rq.Owner = &Ring;
    rq.CacheFolder = cacheFolder;
    rq.Width = ThumbWd;
    rq.Height = ThumbHt;
    rq.PreviewLoader = PreViewLoader;
    rq.MovieLoader = MovieLoader;
    rq.RawLoader = RawLoader;
    rq.Sender = Sender;
    return MakeThumbnailFor(&p, path, rq);
}

namespace {
bool Stopped(TListProgress* progress) { return progress && progress->Stopped && progress->Stopped(); }
void Step(TListProgress* progress, int position) {
    if (!progress) return;
    if (progress->Pump) progress->Pump();
    if (progress->SetPosition) progress->SetPosition(position);
}
bool FillDatesAndSize(TPictInfo& p, const std::string& path) {
    uint32_t created = 0, written = 0;
    int64_t size = 0;
    if (!GetFileDatesAndSize(path, created, written, size)) return false;
    p.ShotDate = created;
    p.FileDate = written;
    p.FileSize = static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX));
    return true;
}
bool FileThere(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}
}  // namespace

namespace {
bool PreReadKind(uint8_t kind) {
    return kind == pkJpegUnread || kind == pkJpegNoExif || kind == pkJpegExif || kind == 6 || kind == pkRaw;
}
}  // namespace

std::unique_ptr<TPreReadJob> TThumbProducer::PlanPreRead(int index, bool withRaw) const {
    const TPictList& picts = FList.Doc.Table.Picts;
    if (index < 0 || index >= static_cast<int>(picts.size()) || !picts[index] || picts[index]->FileName.empty())
        return nullptr;
    const TPictInfo& p = *picts[index];
    if (!PreReadKind(p.Exif.Kind)) return nullptr;
    auto job = std::make_unique<TPreReadJob>();
    job->Target = &p;
    job->TargetId = p.Id;
    job->WithRaw = withRaw;
    job->Thumb = PlanJob(p, index);
    return job;
}

void RunPreReadJob(TPreReadJob& job, ExifInfo& exif) {
    TPictInfo& p = *job.Thumb.Record;
    const std::string& path = job.Thumb.Path;
    if (p.Exif.Kind == pkJpegUnread) {
        ReadPictExifWith(exif, path, p, false, true);
        job.ExifRead = job.Thumb.ExifRead = true;
        job.Result = true;
    }
    if (p.ShotDate == 0 || p.FileSize == 0 || p.FileDate == 0) FillDatesAndSize(p, path);
    if (p.Exif.Kind == pkRaw && !job.WithRaw) {
        job.Result = false;
        return;
    }
    if (!p.HasThumb() || p.Exif.PixelWidth == 0 || p.Exif.PixelHeight == 0) {
        p.LoadFailed = 0;
        DropBlock(p);
        RunThumbJob(job.Thumb, exif);
        job.ThumbMade = true;
        job.Result = true;
    }
}

void TThumbProducer::OfferPreRead(int index, std::unique_ptr<TPreReadJob> job) {
    FOfferedIndex = job ? index : -1;
    FOffered = std::move(job);
}

bool TThumbProducer::ApplyPreRead(TPictInfo& p, int index, TPreReadJob& job, const TPreviewShow& showPreview) {
    const bool hadThumb = p.HasThumb();
    if (job.ThumbMade) Ring.Release(p);
    ApplyJob(p, job.Thumb);
    if (!hadThumb && p.HasThumb() && showPreview) {
        // the bitmap made with the block is shown through the ring, as a cell would take it
        if (job.Thumb.Bitmap) Ring.Take(index, p).Bitmap = std::move(job.Thumb.Bitmap);
        showPreview(p);
        Ring.Release(p);
    }
    return job.Result;
}

bool TThumbProducer::PreReadPict(int index, bool withRaw, const TPreviewShow& showPreview) {
    TPictList& picts = FList.Doc.Table.Picts;
    std::unique_ptr<TPreReadJob> offered = std::move(FOffered);
    const int offeredIndex = std::exchange(FOfferedIndex, -1);
    if (index < 0 || index >= static_cast<int>(picts.size()) || !picts[index]) return false;
    TPictInfo& p = *picts[index];
    // a pre-read made on a worker counts while its record is still there as it was planned
    if (offered && offeredIndex == index && offered->Target == &p && offered->TargetId == p.Id &&
        offered->WithRaw == withRaw && offered->Thumb.Record->FileName == p.FileName)
        return ApplyPreRead(p, index, *offered, showPreview);
    std::unique_ptr<TPreReadJob> job = PlanPreRead(index, withRaw);
    if (!job) return false;
    RunPreReadJob(*job, FExif);
    return ApplyPreRead(p, index, *job, showPreview);
}

int TThumbProducer::MakeRawThumbs(TListProgress* progress, const TPreviewShow& showPreview) {
    TPictList& picts = FList.Doc.Table.Picts;
    int count = 0;
    for (const UPictInfo& p : picts) count += p && p->Exif.Kind == pkRaw && !p->HasThumb();
    if (count == 0) return 0;
    int done = 0;
    bool made = false;
    for (size_t i = 0; i < picts.size() && !Stopped(progress); ++i) {
        TPictInfo& p = *picts[i];
        if (p.Exif.Kind != pkRaw || p.HasThumb()) continue;
        if (FileThere(GetPictFullPath(FList.Doc.Table, p))) {
            p.LoadFailed = 0;
            DropThumb(p);
            EnsureThumbBitmap(p, static_cast<int>(i));
            Ring.Release(p);
        }
        ++done;
        if (p.HasThumb()) {
            made = true;
            if (showPreview) showPreview(p);
        }
        Step(progress, done);
    }
    if (made) Modified = true;
    return done;
}

int TThumbProducer::CompletePictInfo(bool readExif, bool fingerprints, TListProgress* progress, int thumbMode,
                                     const TPreviewShow& showPreview) {
    int changedCount = 0;
    TPictList* lists[2] = {&FList.Doc.Table.Picts, &FList.Doc.Folded};
    for (TPictList* list : lists) {
        if (Stopped(progress)) break;
        for (size_t i = 0; i < list->size() && !Stopped(progress); ++i) {
            TPictInfo& p = *(*list)[i];
            if (p.FileName.empty() || p.Exif.Kind == pkListEntry) continue;
            if (p.Exif.Kind == pkFolder && p.ShotDate != 0 && p.FileDate != 0) continue;
            const std::string path = GetPictFullPath(FList.Doc.Table, p);
            const bool hadThumb = p.HasThumb();
            bool changed = false;
            if (p.Exif.Kind == pkJpegUnread && readExif) {
                ReadPictExif(path, p, false);
                changed = true;
            }
            if ((p.ShotDate == 0 || p.FileSize == 0 || p.FileDate == 0) && FillDatesAndSize(p, path)) changed = true;
            if (p.Exif.Kind != pkFolder) {
                if (fingerprints && p.Fingerprint == 0) {
                    p.InfoRead = 0;
                    ComputeFingerprint(path, p.FileSize, p, true);
                    p.InfoRead = 1;
                    changed = true;
                }
                if (thumbMode == 1 ||
                    (thumbMode == 2 && (!p.HasThumb() || p.Exif.PixelWidth == 0 || p.Exif.PixelHeight == 0))) {
                    DropThumb(p);
                    // the slot of the second list's records is taken by index as well; it is released at once
                    EnsureThumbBitmap(p, static_cast<int>(i));
                    Ring.Release(p);
                    changed = true;
                }
            }
            if (changed) {
                ++changedCount;
                if (!hadThumb && p.HasThumb() && showPreview) showPreview(p);
            }
            Step(progress, static_cast<int>(i) + 1);
        }
    }
    if (changedCount) Modified = true;
    return changedCount;
}

void TThumbProducer::CountMissingInfo(int& unread, int& withoutFingerprint, int& withoutSize) {
    unread = withoutFingerprint = withoutSize = 0;
    TPictList* lists[2] = {&FList.Doc.Table.Picts, &FList.Doc.Folded};
    for (TPictList* list : lists)
        for (UPictInfo& up : *list) {
            TPictInfo& p = *up;
            if (p.FileName.empty()) continue;
            if (p.Exif.Kind == pkFolder && p.ShotDate != 0 && p.FileDate != 0) continue;
            if (!IsMovieKind(p.Exif.Kind) && p.Exif.Kind < pkListEntry &&
                (p.Exif.PixelWidth == 0 || p.Exif.PixelHeight == 0))
                ++withoutSize;
            if (p.ShotDate == 0) {
                const std::string path = GetPictFullPath(FList.Doc.Table, p);
                uint32_t created = 0, written = 0;
                if (PlFileDates(path, created, written)) {
                    p.ShotDate = created;
                    p.FileDate = written;
                }
            }
            if (p.ShotDate == 0 || p.FileDate == 0 || p.FileSize == 0 || p.Exif.Kind == pkUnknownYet ||
                p.Exif.Kind == pkJpegUnread)
                ++unread;
            if (p.Fingerprint == 0) ++withoutFingerprint;
        }
}

void TThumbProducer::ReadAllExif() {
    for (UPictInfo& p : FList.Doc.Table.Picts)
        if (p && p->InfoRead == 0) {
            ReadPictExif(GetPictFullPath(FList.Doc.Table, *p), *p, false);
            p->InfoRead = 1;
        }
}

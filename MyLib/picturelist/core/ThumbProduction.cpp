// The thumbnail producer: the disk cache of records, the jobs planned and applied, missing thumbnails filled.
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
#include "base/core/Cores.h"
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
            // Set under the lock: otherwise a thread that has just found the queue empty, but is
            // not yet waiting, could miss the notification and sleep on.
            FQuit = true;
        }
        FCv.notify_all();
        FThreads.clear();  // joins after the queue is empty
    }
    void Add(const std::string& file, const std::vector<uint8_t>& block) {
        {
            std::lock_guard lk(FMx);
            // Name and block are copied because the caller's block moves on into the list's record
            // while the write may still be queued.
            FQueue.emplace_back(file, block);
        }
        FCv.notify_one();
    }

private:
    std::mutex FMx;
    std::condition_variable FCv;
    std::deque<std::pair<std::string, std::vector<uint8_t>>> FQueue;
    bool FQuit = false;
    // Declared last, so the mutex, the condition, the queue and the flag exist before the first
    // thread starts using them.
    std::vector<std::jthread> FThreads;
    void Run() {
        for (;;) {
            std::pair<std::string, std::vector<uint8_t>> w;
            {
                std::unique_lock lk(FMx);
                FCv.wait(lk, [&] { return FQuit || !FQueue.empty(); });
                // An empty queue after the wait can only mean quitting. While entries remain, a
                // thread goes on writing even with FQuit set.
                if (FQueue.empty()) return;
                w = std::move(FQueue.front());
                FQueue.pop_front();
            }
            // Runs outside the lock, so neither Add nor the other threads wait for this write. Its
            // result is not used.
            SaveFileAtomic(w.first, w.second.data(), w.second.size());
        }
    }
};

// ---- producer ----
std::string TThumbProducer::CacheFileOf(const TPictInfo& p) const {
    // The record's id makes the name: id 57 gives the folder followed by "57.jpe". Nothing is put
    // between them, so the folder must end in its separator. An empty result means there is no
    // cache, and callers test for it.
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
    // The old block goes first, so after a false result the record has none. The bytes read are
    // not checked or decoded here.
    DropThumbBlock(p);
    const std::string file = CacheFileOf(p);
    if (file.empty()) return false;
    TMemBlock block = LoadFileToBlock(file);
    if (block.empty()) return false;
    p.ThumbSize = static_cast<uint32_t>(block.size());
    p.Thumb = std::move(block);
    return true;
}

bool TThumbProducer::WriteThumbCache(TPictInfo& p, bool force) {
    // The rule also requires a block, so p.Thumb holds data when the write below is reached.
    if (!ThumbCacheWanted(CacheCase(p, force))) return false;
    const std::string file = CacheFileOf(p);
    if (file.empty()) return false;
    if (!SaveFileAtomic(file, p.Thumb.data(), p.Thumb.size())) return false;  // a failed write is ignored
    Modified = true;
    return true;
}

void TThumbProducer::DropThumb(TPictInfo& p) {
    // Bitmap and block go together: a bitmap left in the ring would be returned by
    // EnsureThumbBitmap for a picture that no longer matches.
    Ring.Release(p);
    DropThumbBlock(p);
}

void TThumbProducer::SetThumbFromBitmap(TDibBitmap& bitmap, TPictInfo& p) {
    DropThumb(p);
    // If the encoding yields nothing, the record ends up without a thumbnail, because the old one
    // is already dropped; StoreThumbBlock would keep it.
    TMemBlock block = BitmapToJpegBlock(&bitmap, 77);
    p.ThumbSize = static_cast<uint32_t>(block.size());
    p.Thumb = std::move(block);
}

void TThumbProducer::DropAllThumbs() {
    for (UPictInfo& p : FList.Doc.Table.Picts)
        if (p) DropThumb(*p);
}

// Clearing the flag lets RunThumbJob call the raw loader again. The ring slot is released too,
// since EnsureThumbBitmap takes one even for a record that gave no bitmap.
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
    // The job gets its own copy of the record, with path, sizes, limits and loaders beside it, so
    // a worker can run it without reading the list or the producer's settings.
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

// Moves the block and the EXIF data out of the job's record, which is spent afterwards. Id and
// file name of p are left alone.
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
    // Without an EXIF read the clone holds only the values from planning; copying them would undo
    // a rotation or edit made to p since then.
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

// Plans, runs and applies one job on the calling thread. The result may be null, and otherwise it
// belongs to the ring slot, so callers must not delete it or keep it past the slot's release.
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
    // Jobs are planned on this thread, run by the pool on their clones, and applied here again, so
    // the workers do not write to the list's records.
    TPictList& picts = FList.Doc.Table.Picts;
    std::vector<TThumbJob> jobs;
    for (size_t i = 0; i < picts.size(); ++i)
        // list entries draw text and read other lists: they are made on this thread when painted
        if (picts[i] && !picts[i]->HasThumb() && !picts[i]->LoadFailed && picts[i]->Exif.Kind != pkListEntry)
            jobs.push_back(PlanJob(*picts[i], static_cast<int>(i)));
    if (jobs.empty()) return 0;
    Placeholders();  // loaded here, before the workers read it

    // Workers take the next job as they come free; this thread takes the results in list order.
    const size_t cores = UsableCores();
    // Declared before the pool and so destroyed after it: workers reach the writer through a
    // captured reference until the pool has ended.
    TCacheWriter writer(cores);
    for (TThumbJob& job : jobs)
        job.WriteCache = [&writer](const std::string& file, const std::vector<uint8_t>& block) {
            writer.Add(file, block);
        };
    const size_t block = cores * 4;
    // A worker waiting for its file to be read leaves its core to another.
    const unsigned workers = static_cast<unsigned>(2 * cores);
    TOrderedPool pool(
        jobs.size(),
        [&](size_t j) {
            // Each worker thread has its own EXIF reader and keeps it from one job to the next.
            thread_local ExifInfo exif = NewExifInfo();
            TSerialRows serial;  // one picture per thread
            TThumbJob& job = jobs[j];
            RunThumbJob(job, exif);
            // Index is the place in the list, not among the jobs: with firstScreen 20 the picture
            // at 25 loses its bitmap even if it is the third job. Its block stays in the record.
            if (job.Index >= firstScreen) job.Bitmap.reset();  // only the first screenful is shown
        },
        workers);

    int made = 0;
    size_t handed = 0;
    // The first report comes once firstScreen results are in, at least one, and later ones a block
    // apart. With 100 jobs, firstScreen 20 and 8 cores the block is 32, so reports follow 20, 52,
    // 84 and 100 results.
    size_t nextReport = std::min(jobs.size(), static_cast<size_t>(std::max(firstScreen, 1)));
    for (size_t j = 0; j < jobs.size(); ++j) {
        // jobs[j] may be touched only after this wait, since a worker is writing to it until then.
        if (!pool.Wait(j)) break;
        TThumbJob& job = jobs[j];
        TPictInfo& p = *picts[job.Index];
        ApplyJob(p, job);
        made += p.HasThumb();
        if (job.Bitmap) Ring.Take(job.Index, p).Bitmap = std::move(job.Bitmap);
        // Frees the clone as soon as it is applied; the job itself stays in the vector until the
        // method returns.
        job.Record.reset();
        if (++handed < nextReport && handed < jobs.size()) continue;
        nextReport = handed + block;
        if (onBlock) onBlock(static_cast<int>(j + 1));
        // Asked only after a report, so a stop takes effect at the end of a block and not after
        // each picture.
        if (stopped && stopped()) break;  // what is not taken in yet is dropped
    }
    // Workers use jobs and other locals by reference, so they must be stopped before these go.
    // Results already applied stay and are included in made.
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
    // Forced, so the new picture also goes to the cache for a small file on a fixed drive, where
    // the size rule would refuse it.
    if (p.HasThumb()) WriteThumbCache(p, true);
    // Set even when no block could be made, because dropping the old one has already changed the
    // record.
    Modified = true;
}

std::unique_ptr<TDibBitmap> TThumbProducer::MakeThumbWithLoaders(TPictInfo& p, const std::string& path,
                                                                 const std::string& cacheFolder) const {
    // Path and cache folder come from the caller, box size and loaders from the producer. The
    // bitmap is not put into the ring here but belongs to the caller.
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

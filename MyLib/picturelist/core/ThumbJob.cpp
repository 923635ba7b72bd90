// The cache rules and one thumbnail job: stored block, disk cache, EXIF thumbnail or the picture itself.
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

// ---- cache rules ----
bool ThumbCacheWanted(const TThumbCacheCase& c) {
    // Force bypasses only the size and drive tests below. Without a block, with MasterOpened set
    // or with a switch other than 1, nothing is cached even when forced.
    if (!c.HasThumb || c.MasterOpened || c.CacheSwitch != 1) return false;
    // The threshold counts units of 1024 bytes and is widened before the product, so a large
    // setting cannot overflow int. With a threshold of 500 on a fixed drive, a file of 512000
    // bytes is cached and one of 511999 is not; on any other drive the size does not matter.
    return c.Force || c.FileSize >= static_cast<int64_t>(c.CacheThresholdSize) * 1024 || !c.FixedDrive;
}

// On a fixed drive a slow load comes on top of the size rule and does not replace it. With limits
// of 200 ms and 500 units, a 300 KB file that took 350 ms passes the time test but still fails in
// ThumbCacheWanted. A load of exactly thresholdTime does not count as slow.
bool ThumbCacheWantedAfterLoad(const TThumbCacheCase& c, int64_t elapsedMs, int thresholdTime) {
    return (!c.FixedDrive || elapsedMs > thresholdTime) && ThumbCacheWanted(c);
}

// The block is built in a local first, so an encoding that yields nothing leaves the record's
// earlier Thumb and ThumbSize in place.
bool StoreThumbBlock(TDibBitmap& bitmap, TPictInfo& p) {
    TMemBlock block;
    // A bitmap of fewer than two lines is kept as BMP, and the record's pixel height then becomes
    // 1, replacing what LoadFromFile stored.
    if (bitmap.Height() < 2) {
        block = BitmapToBmpBlock(&bitmap);
        if (!block.empty()) p.Exif.PixelHeight = 1;
    } else {
        block = BitmapToJpegBlock(&bitmap, 77);
    }
    if (block.empty()) return false;
    // The size must be read before the move empties the local block.
    p.ThumbSize = static_cast<uint32_t>(block.size());
    p.Thumb = std::move(block);
    return true;
}

std::unique_ptr<TDibBitmap> MakeListEntryThumb(const TDibBitmap& album, const TDibBitmap* cover, int count, int W,
                                               int H) {
    std::unique_ptr<TDibBitmap> b = GraphicToThumbBitmap(&album, W, H);
    if (!b) return nullptr;
    // These are pixels of the finished thumbnail and do not scale with W and H. Cover and count
    // share the box.
    const TRect r{34, 56, 89, 99};
    if (cover && cover->Width() > 0 && cover->Height() > 0) {
        const TRect crop = CoverCropSource(cover->Width(), cover->Height(), r.Width(), r.Height()).Crop;
        StretchCopyBitmapRect(cover, b.get(), crop, r);
    }
    TTextPainter font(kListFontName, 21);
    // Drawn after the cover, so the number lies on top of it. If the font does not open, the
    // thumbnail is returned without a number.
    if (font.IsOpen()) font.DrawInRect(*b, r, std::to_string(count), 0x00FF0000, THorzTextAlign::Center);
    return b;
}

// ---- one job ----
namespace {
// Only differences of this value mean anything. The steady clock does not jump when the system
// time is set, so a measured load time cannot come out negative.
int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A block as written whole: a JPEG from its start to its end marker, or a BMP of its stated size.
// A cut JPEG still decodes, into a half grey picture, so decoding alone cannot tell.
bool ThumbBlockComplete(const std::vector<uint8_t>& b) {
    const size_t n = b.size();
    // The end marker must be the very last two bytes. A JPEG with anything after it is refused,
    // and RunThumbJob then handles the cache file as damaged.
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xD8) return b[n - 2] == 0xFF && b[n - 1] == 0xD9;
    if (n >= 6 && b[0] == 'B' && b[1] == 'M') {
        // The size is little endian: bytes 36 10 00 00 (hex) give 54 + 16 * 256 = 4150. The top
        // byte is cast first because shifting it as an int could reach the sign bit.
        const uint32_t size = b[2] | b[3] << 8 | b[4] << 16 | static_cast<uint32_t>(b[5]) << 24;
        return size <= n;
    }
    return false;
}

bool WriteCacheFile(TThumbJob& job, bool force) {
    // The facts in job.Cache date from planning, before a block was made, so HasThumb and FileSize
    // are taken again from the record as it is now.
    TThumbCacheCase c = job.Cache;
    c.HasThumb = job.Record->HasThumb();
    c.Force = force;
    c.FileSize = job.Record->FileSize;
    if (job.CacheFile.empty() || !ThumbCacheWanted(c)) return false;
    // a failed write is ignored
    const TPictInfo& p = *job.Record;
    if (job.WriteCache) {
        // Here CacheWritten means handed over, not yet on disk; FillMissingThumbs uses this way to
        // queue the writes.
        job.WriteCache(job.CacheFile, p.Thumb);
        job.CacheWritten = true;
    } else {
        job.CacheWritten = SaveFileAtomic(job.CacheFile, p.Thumb.data(), p.Thumb.size());
    }
    return job.CacheWritten;
}

// Tries the one source that fits the record's kind and returns null when it gives nothing. Only
// the fitted load sets elapsed, so loader pictures and placeholders count as 0 ms in the cache
// rule.
std::unique_ptr<TDibBitmap> LoadFromFile(TThumbJob& job, int64_t& elapsed) {
    TPictInfo& p = *job.Record;
    const int W = job.Width, H = job.Height;
    auto shrink = [&](std::unique_ptr<TDibBitmap> full) -> std::unique_ptr<TDibBitmap> {
        return full ? GraphicToThumbBitmap(full.get(), W, H) : nullptr;
    };
    // Keeps the trailing slash: "/c/12.jpe" gives "/c/". A name without a slash gives an empty
    // folder, because npos + 1 wraps to 0.
    const std::string folder =
        job.CacheFile.empty() ? std::string() : job.CacheFile.substr(0, job.CacheFile.rfind('/') + 1);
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
            // Set back to the box, so values left by a preview loader that made no bitmap do not
            // reach LoadPictureFitted.
            w = W;
            h = H;
            b = LoadPictureFitted(job.Path, w, h);
            elapsed = now() - start;
            if (b) job.Source = TThumbSource::Fitted;
        }
        if (b) {
            // The record holds 16-bit signed sizes: a width of 40000 is stored as 32767 instead of
            // turning into -25536.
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
    // On a fixed drive the block is written only to replace a damaged cache file, and then forced,
    // so that the size threshold cannot hold it back.
    if (p.HasThumb() && (!job.Cache.FixedDrive || cacheDamaged)) WriteCacheFile(job, cacheDamaged);
    return b;
}

// The picture itself, through a loader or fitted from its file: the block made from it, and the
// cache written when the load was slow or the drive is not fixed.
std::unique_ptr<TDibBitmap> LoadThumbStep(TThumbJob& job, bool cacheDamaged) {
    TPictInfo& p = *job.Record;
    // Must be settled before LoadFromFile, which chooses its source by kind.
    if (p.Exif.Kind == pkUnknownYet) p.Exif.Kind = GetPictKindByName(job.Path);
    int64_t elapsed = 0;
    std::unique_ptr<TDibBitmap> b = LoadFromFile(job, elapsed);
    if (!b) return b;
    // A throw while encoding or writing is caught here so that the finished bitmap is still
    // returned. The catch in RunThumbJob would discard it and the record would be marked failed.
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
    } catch (const std::exception&) {}
    return b;
}

// A record without a bitmap is marked failed; a missing date comes from the file (a shooting
// date read from EXIF stays); the bitmap goes to the job.
void FinishThumbStep(TThumbJob& job, std::unique_ptr<TDibBitmap> b) {
    TPictInfo& p = *job.Record;
    if (!b) {
        p.LoadFailed = 1;
        DropThumbBlock(p);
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

// Changes the job's cloned record, not the list's, so it can run on a worker; ApplyJob carries the
// result over later. The sources are tried in order, each only while there is no bitmap yet.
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
            // A usable bitmap is given up too when the shooting date is 0, because ExifThumbStep
            // passes over a record that still has a block.
            b.reset();
            DropThumbBlock(p);
            TMemBlock block = job.CacheFile.empty() ? TMemBlock() : LoadFileToBlock(job.CacheFile);
            if (!block.empty()) {
                p.ThumbSize = static_cast<uint32_t>(block.size());
                p.Thumb = std::move(block);
                if (ThumbBlockComplete(p.Thumb)) b = ThumbToBitmap(p, W, H);
                if (b) {
                    job.Source = TThumbSource::DiskCache;
                } else {
                    DropThumbBlock(p);
                    // An incomplete block and one that does not decode both end here. The file
                    // goes at once, even if no new thumbnail can be made.
                    RemoveFileInside(job.CacheFile, job.CacheRoot);
                    cacheDamaged = true;
                }
            }
        }
        if (!b) b = ExifThumbStep(job, exif, cacheDamaged);
        // A failure kept from an earlier job prevents another load; callers that want a new
        // attempt clear LoadFailed first.
        if (!b && !p.LoadFailed) b = LoadThumbStep(job, cacheDamaged);
    } catch (const std::exception&) {
        b.reset();
    }
    FinishThumbStep(job, std::move(b));
}

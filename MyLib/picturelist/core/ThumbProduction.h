#pragma once
// Thumbnail production of a list: the ring of decoded bitmaps, the disk cache and the order in
// which a record's thumbnail is looked for (ring, stored block, disk cache, EXIF thumbnail, file).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "imaging/core/DibBitmap.h"
#include "imaging/core/ScanRecords.h"
#include "pictinfo/core/ExifReader.h"
#include "pictinfo/core/PictInfo.h"
#include "picturelist/core/PictListTypes.h"

class TGraphic;

class TMyPictList;

struct TThumbSlot {
    const TPictInfo* Owner = nullptr;  // identity only: never read through, the record may be gone
    std::unique_ptr<TDibBitmap> Bitmap;
};

// Slot i mod count holds the bitmap of the picture at list index i; a record's BitmapSlot is
// valid only while that slot's owner is the record.
class TBitmapRing {
public:
    void Reset(int count);
    int Count() const { return static_cast<int>(FSlots.size()); }
    // The bitmap of the record when its link is valid, else nullptr.
    TDibBitmap* BitmapOf(const TPictInfo& p) const;
    bool Linked(const TPictInfo& p) const;
    // Frees the slot of the index and links it to the record; the slot's former owner is unlinked.
    TThumbSlot& Take(int index, TPictInfo& p);
    void Release(TPictInfo& p);
    void ReleaseAll();
    const TThumbSlot& Slot(int i) const { return FSlots[i]; }

private:
    std::vector<TThumbSlot> FSlots;
};

// Where the last thumbnail came from.
enum class TThumbSource { None, Ring, Stored, DiskCache, ExifThumb, Loader, Fitted, Placeholder };

// The host's loaders (RAW, movie frames, previews) leave the bitmap empty when they cannot help.

// What the cache write depends on.
struct TThumbCacheCase {
    bool HasThumb = true;
    bool MasterOpened = false;
    uint8_t CacheSwitch = 1;  // the list header's thumbnails-in-disk-cache switch
    bool Force = false;
    int64_t FileSize = 0;
    bool FixedDrive = true;
    int CacheThresholdSize = 6;  // KB
};
bool ThumbCacheWanted(const TThumbCacheCase& c);
// After a thumbnail was made from the file: a slow load (over thresholdTime ms) or a drive that
// is not fixed, and then the rule above.
bool ThumbCacheWantedAfterLoad(const TThumbCacheCase& c, int64_t elapsedMs, int thresholdTime);

// The thumbnail block of a bitmap: JPEG of quality 77, BMP for bitmaps under 2 pixels high
// (PixelHeight 1 then marks it). False when nothing could be stored.
bool StoreThumbBlock(TDibBitmap& bitmap, TPictInfo& p);

// The thumbnail of a list entry: the album picture shrunk into W x H, its list's cover drawn
// covering (34, 56)-(89, 99) and the entry's picture count written on it in blue.
std::unique_ptr<TDibBitmap> MakeListEntryThumb(const TDibBitmap& album, const TDibBitmap* cover, int count, int W,
                                               int H);

// The making of one record's thumbnail, planned on the list's thread, run on any thread (on a
// copy of the record) and applied to the record on the list's thread again.
struct TThumbJob {
    int Index = -1;
    UPictInfo Record;  // the copy the job works on
    std::string Path, CacheFile;
    std::string CacheRoot;  // a damaged cache file is removed only when it lies in here
    int Width = 240, Height = 240;
    TThumbCacheCase Cache;
    int CacheThresholdTime = 60;
    bool UseExifThumb = true;
    TMRawLoader RawLoader, MovieLoader;
    TMPreViewLoader PreViewLoader;
    void* Sender = nullptr;  // handed to the loaders
    std::function<std::unique_ptr<TDibBitmap>(TPictInfo&, const std::string& path)> EntryCover;
    std::function<int64_t()> NowMs;
    // When set, cache files are handed to it instead of being written by the job.
    std::function<void(const std::string& file, const std::vector<uint8_t>& block)> WriteCache;
    // results
    std::unique_ptr<TDibBitmap> Bitmap;
    TThumbSource Source = TThumbSource::None;
    bool BlockMade = false;
    bool CacheWritten = false;
    bool ExifRead = false;  // the record's EXIF data were read (its edit marker too)
};
// Steps from the stored block on: cache file, EXIF thumbnail, loaders or a fitted load, the block
// and the cache write. Thread-safe when the loaders are; exif is the calling thread's context.
void RunThumbJob(TThumbJob& job, ExifInfo& exif);

// The pre-read of one picture: planned on the list's thread, its file work (EXIF, dates, the
// thumbnail) run on any thread on a copy of the record, and taken back on the list's thread.
struct TPreReadJob {
    const TPictInfo* Target = nullptr;  // the record it was planned for; compared, never read
    int32_t TargetId = 0;
    bool WithRaw = false;
    bool ExifRead = false;
    bool ThumbMade = false;
    bool Result = false;  // anything was read
    TThumbJob Thumb;      // its record is the copy worked on
};
void RunPreReadJob(TPreReadJob& job, ExifInfo& exif);

class TThumbProducer {
public:
    explicit TThumbProducer(TMyPictList& list) : FList(list), FExif(NewExifInfo()) {}

    TBitmapRing Ring;
    int ThumbWd = 240, ThumbHt = 240;
    int CacheThresholdTime = 60;  // ms
    int CacheThresholdSize = 6;   // KB
    bool MasterOpened = false;
    bool UseExifThumb = true;
    TMRawLoader RawLoader, MovieLoader;
    TMPreViewLoader PreViewLoader;
    void* Sender = nullptr;  // the list control, handed to the loaders
    // The cover of a list entry's list (the thumbnail of its first record), given the entry and
    // its list's file, from the list-set management; unset: the album picture alone.
    std::function<std::unique_ptr<TDibBitmap>(TPictInfo&, const std::string& path)> EntryCover;
    std::function<int64_t()> NowMs;  // unset: the steady clock; called by the workers of a fill too
    TThumbSource LastSource = TThumbSource::None;
    bool Modified = false;  // a block was made or a cache file written

    // The record's bitmap, made when its slot does not hold it; nullptr when none could be made
    // (LoadFailed is then set and the cell shows the placeholder).
    TDibBitmap* EnsureThumbBitmap(TPictInfo& p, int index);
    bool ReadThumbCache(TPictInfo& p);
    bool WriteThumbCache(TPictInfo& p, bool force);
    void SetThumbFromBitmap(TDibBitmap& bitmap, TPictInfo& p);
    void DropThumb(TPictInfo& p);
    void ReleaseSlot(TPictInfo& p) { Ring.Release(p); }
    void ReleaseAllSlots() { Ring.ReleaseAll(); }
    void DropAllThumbs();
    // Clears LoadFailed of RAW records and releases their slots; true when any changed.
    bool ResetRawFailures();
    // The record's cache file; empty when the list has no cache folder.
    std::string CacheFileOf(const TPictInfo& p) const;

    // A new thumbnail from an edited picture (at most 160 x 160, quality 90), written to the cache.
    void SetThumbFromGraphic(TPictInfo& p, const TGraphic& graphic);
    // The thumbnail through the list's loaders, for covers of entries; nullptr when none.
    std::unique_ptr<TDibBitmap> MakeThumbWithLoaders(TPictInfo& p, const std::string& path,
                                                     const std::string& cacheFolder) const;

    // Batch passes; they pump through the progress, stop at its mark and keep what they made.
    // showPreview gets a record that has just got its first thumbnail.
    using TPreviewShow = std::function<void(const TPictInfo&)>;
    // Kinds 1, 2, 3, PNG and RAW: EXIF, dates and a missing thumbnail; true when anything was read.
    // A finished pre-read handed over for the index (OfferPreRead) is taken instead of reading.
    bool PreReadPict(int index, bool withRaw, const TPreviewShow& showPreview = nullptr);
    // The pre-read of the index, or nullptr when the picture is not one to pre-read.
    std::unique_ptr<TPreReadJob> PlanPreRead(int index, bool withRaw) const;
    // A pre-read finished on a worker, for the next PreReadPict of its index; nullptr drops it.
    void OfferPreRead(int index, std::unique_ptr<TPreReadJob> job);
    // The missing thumbnails of RAW pictures; the number tried.
    int MakeRawThumbs(TListProgress* progress, const TPreviewShow& showPreview = nullptr);
    // thumbMode 0 none, 1 all, 2 missing only; the number of records changed.
    int CompletePictInfo(bool readExif, bool fingerprints, TListProgress* progress, int thumbMode,
                         const TPreviewShow& showPreview = nullptr);
    void CountMissingInfo(int& unread, int& withoutFingerprint, int& withoutSize);
    // EXIF of every picture not read yet.
    void ReadAllExif();

    TThumbJob PlanJob(const TPictInfo& p, int index) const;
    // Takes the job's thumbnail fields into the record; the bitmap stays with the job.
    void ApplyJob(TPictInfo& p, TThumbJob& job);
    // Every record of the list without a thumbnail gets one, made in parallel off this thread
    // and handed back in list order in blocks; onBlock(records done) runs on this thread after
    // each block. The records of the first firstScreen indexes keep their bitmaps in the ring.
    // The loaders and the clock must be thread-safe. The number of thumbnails made.
    int FillMissingThumbs(int firstScreen, const std::function<void(int)>& onBlock = nullptr,
                          const std::function<bool()>& stopped = nullptr);

private:
    TMyPictList& FList;
    ExifInfo FExif;
    TThumbCacheCase CacheCase(const TPictInfo& p, bool force) const;
    bool ApplyPreRead(TPictInfo& p, int index, TPreReadJob& job, const TPreviewShow& showPreview);
    int FOfferedIndex = -1;
    std::unique_ptr<TPreReadJob> FOffered;
};

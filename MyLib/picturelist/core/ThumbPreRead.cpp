// Pictures read ahead of the view, raw thumbnails made, and the records' information completed.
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

namespace {
// Without a progress object, or with one that has no Stopped function, the work runs to its end.
bool Stopped(TListProgress* progress) { return progress && progress->Stopped && progress->Stopped(); }
void Step(TListProgress* progress, int position) {
    if (!progress) return;
    if (progress->Pump) progress->Pump();
    if (progress->SetPosition) progress->SetPosition(position);
}
// Nothing in the record changes when the file cannot be queried, so CompletePictInfo can use the
// result as its changed flag.
bool FillDatesAndSize(TPictInfo& p, const std::string& path) {
    uint32_t created = 0, written = 0;
    int64_t size = 0;
    if (!GetFileDatesAndSize(path, created, written, size)) return false;
    p.ShotDate = created;
    p.FileDate = written;
    // The record's size field is 32 bits: a file of 3000000000 bytes is stored as 2147483647
    // rather than as a negative number.
    p.FileSize = static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX));
    return true;
}
bool FileThere(const std::string& path) {
    std::error_code ec;
    // The overload with an error code returns false for a path that cannot be reached, where the
    // other one would throw.
    return std::filesystem::is_regular_file(path, ec);
}
}  // namespace

namespace {
bool PreReadKind(uint8_t kind) {
    // For every other kind PlanPreRead gives no job, and PreReadPict then returns false without
    // touching the record.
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
    // Address and id are kept together because PreReadPict compares both before it uses a finished
    // job: the address alone could by then belong to another record.
    job->Target = &p;
    job->TargetId = p.Id;
    job->WithRaw = withRaw;
    job->Thumb = PlanJob(p, index);
    return job;
}

// Works on the clone inside job.Thumb, so the list stays untouched until ApplyPreRead runs.
void RunPreReadJob(TPreReadJob& job, ExifInfo& exif) {
    TPictInfo& p = *job.Thumb.Record;
    const std::string& path = job.Thumb.Path;
    if (p.Exif.Kind == pkJpegUnread) {
        ReadPictExifWith(exif, path, p, false, true);
        // Both flags are needed: ApplyJob looks at the one in Thumb to decide whether rotation and
        // edit fields are copied back.
        job.ExifRead = job.Thumb.ExifRead = true;
        job.Result = true;
    }
    if (p.ShotDate == 0 || p.FileSize == 0 || p.FileDate == 0) FillDatesAndSize(p, path);
    // A raw picture that was not asked for stops here. Dates and size filled above still reach the
    // list through ApplyPreRead, although the result is false.
    if (p.Exif.Kind == pkRaw && !job.WithRaw) {
        job.Result = false;
        return;
    }
    // A missing pixel size also leads to a new thumbnail, even when a block is there, because
    // loading the picture is what fills the size in.
    if (!p.HasThumb() || p.Exif.PixelWidth == 0 || p.Exif.PixelHeight == 0) {
        // Both must be cleared: a set LoadFailed would make RunThumbJob skip the picture itself,
        // and a kept block could be taken as the stored source, leaving the pixel size at 0.
        p.LoadFailed = 0;
        DropThumbBlock(p);
        RunThumbJob(job.Thumb, exif);
        job.ThumbMade = true;
        job.Result = true;
    }
}

// Holds one job at a time. A new offer replaces the earlier one, and a null job withdraws it and
// sets the index to -1.
void TThumbProducer::OfferPreRead(int index, std::unique_ptr<TPreReadJob> job) {
    FOfferedIndex = job ? index : -1;
    FOffered = std::move(job);
}

bool TThumbProducer::ApplyPreRead(TPictInfo& p, int index, TPreReadJob& job, const TPreviewShow& showPreview) {
    // Read before ApplyJob moves the new block into p; afterwards a new thumbnail could not be
    // told from an old one.
    const bool hadThumb = p.HasThumb();
    // A bitmap still in the ring was made from the block that is about to be replaced.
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
    // The offer is taken out before any check, so this call either uses it or drops it, even when
    // the index is out of range.
    std::unique_ptr<TPreReadJob> offered = std::move(FOffered);
    const int offeredIndex = std::exchange(FOfferedIndex, -1);
    if (index < 0 || index >= static_cast<int>(picts.size()) || !picts[index]) return false;
    TPictInfo& p = *picts[index];
    // a pre-read made on a worker counts while its record is still there as it was planned
    if (offered && offeredIndex == index && offered->Target == &p && offered->TargetId == p.Id &&
        offered->WithRaw == withRaw && offered->Thumb.Record->FileName == p.FileName)
        return ApplyPreRead(p, index, *offered, showPreview);
    // No matching offer: the same plan, run and apply steps are done on this thread with the
    // producer's own EXIF reader.
    std::unique_ptr<TPreReadJob> job = PlanPreRead(index, withRaw);
    if (!job) return false;
    RunPreReadJob(*job, FExif);
    return ApplyPreRead(p, index, *job, showPreview);
}

int TThumbProducer::MakeRawThumbs(TListProgress* progress, const TPreviewShow& showPreview) {
    TPictList& picts = FList.Doc.Table.Picts;
    int count = 0;
    // Used only to leave early when there is nothing to make; a null record adds 0.
    for (const UPictInfo& p : picts) count += p && p->Exif.Kind == pkRaw && !p->HasThumb();
    if (count == 0) return 0;
    int done = 0;
    bool made = false;
    for (size_t i = 0; i < picts.size() && !Stopped(progress); ++i) {
        TPictInfo& p = *picts[i];
        if (p.Exif.Kind != pkRaw || p.HasThumb()) continue;
        // A record whose file is gone keeps its LoadFailed as it was, but it still counts in done
        // and moves the progress.
        if (FileThere(GetPictFullPath(FList.Doc.Table, p))) {
            p.LoadFailed = 0;
            DropThumb(p);
            EnsureThumbBitmap(p, static_cast<int>(i));
            // EnsureThumbBitmap is called for the block it leaves in the record; the bitmap itself
            // is not needed here.
            Ring.Release(p);
        }
        // Counts the pictures handled, not the thumbnails made: with three raw pictures, one of
        // them without its file, the method returns 3.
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

// Goes through Picts and then Folded and returns how many records changed. After a stop, the
// records already completed stay changed and are counted.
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
            // Kept from before the block may be dropped below, so showPreview is called only for
            // records that came in without a thumbnail, also when thumbMode 1 remakes them all.
            const bool hadThumb = p.HasThumb();
            bool changed = false;
            if (p.Exif.Kind == pkJpegUnread && readExif) {
                ReadPictExif(path, p, false);
                changed = true;
            }
            if ((p.ShotDate == 0 || p.FileSize == 0 || p.FileDate == 0) && FillDatesAndSize(p, path)) changed = true;
            if (p.Exif.Kind != pkFolder) {
                if (fingerprints && p.Fingerprint == 0) {
                    // InfoRead is 0 during the call and 1 after it, whatever fingerprint results,
                    // and the record counts as changed either way.
                    p.InfoRead = 0;
                    ComputeFingerprint(path, p.FileSize, p, true);
                    p.InfoRead = 1;
                    changed = true;
                }
                // Mode 1 remakes every thumbnail, mode 2 only those lacking a block or a pixel
                // size; other values make none.
                if (thumbMode == 1 ||
                    (thumbMode == 2 && (!p.HasThumb() || p.Exif.PixelWidth == 0 || p.Exif.PixelHeight == 0))) {
                    // Without this, EnsureThumbBitmap would return the bitmap in the ring or
                    // decode the old block again.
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
            // The position starts again with the second list: 10 and 3 records report up to 10 and
            // then 1 to 3. Records skipped above report nothing.
            Step(progress, static_cast<int>(i) + 1);
        }
    }
    if (changedCount) Modified = true;
    return changedCount;
}

// Counts over both lists, but is not read-only: a missing shooting date is filled from the file on
// the way.
void TThumbProducer::CountMissingInfo(int& unread, int& withoutFingerprint, int& withoutSize) {
    unread = withoutFingerprint = withoutSize = 0;
    TPictList* lists[2] = {&FList.Doc.Table.Picts, &FList.Doc.Folded};
    for (TPictList* list : lists)
        for (UPictInfo& up : *list) {
            TPictInfo& p = *up;
            if (p.FileName.empty()) continue;
            if (p.Exif.Kind == pkFolder && p.ShotDate != 0 && p.FileDate != 0) continue;
            // Movies and the kinds from pkListEntry upwards are not expected to have a pixel size.
            if (!IsMovieKind(p.Exif.Kind) && p.Exif.Kind < pkListEntry &&
                (p.Exif.PixelWidth == 0 || p.Exif.PixelHeight == 0))
                ++withoutSize;
            // Done before the test below, so a record whose dates the file can supply is not
            // counted as unread on their account.
            if (p.ShotDate == 0) {
                const std::string path = GetPictFullPath(FList.Doc.Table, p);
                uint32_t created = 0, written = 0;
                if (PlFileDates(path, created, written)) {
                    p.ShotDate = created;
                    p.FileDate = written;
                }
            }
            // A record adds at most 1 here however many of these are missing, but it may also be
            // in the other two counts.
            if (p.ShotDate == 0 || p.FileDate == 0 || p.FileSize == 0 || p.Exif.Kind == pkUnknownYet ||
                p.Exif.Kind == pkJpegUnread)
                ++unread;
            if (p.Fingerprint == 0) ++withoutFingerprint;
        }
}

// InfoRead marks a record as done whatever the read yielded, so a second call passes over it.
// Records in Folded are not visited.
void TThumbProducer::ReadAllExif() {
    for (UPictInfo& p : FList.Doc.Table.Picts)
        if (p && p->InfoRead == 0) {
            ReadPictExif(GetPictFullPath(FList.Doc.Table, *p), *p, false);
            p->InfoRead = 1;
        }
}

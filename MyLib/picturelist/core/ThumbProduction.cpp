#include "picturelist/core/ThumbProduction.h"

#include <chrono>
#include <exception>
#include <filesystem>

#include "base/core/AtomicFile.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PictureSave.h"
#include "imaging/core/Resample.h"
#include "pictinfo/core/PlistDates.h"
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
    s.Bitmap.reset();
    if (s.Owner && s.Owner != &p && s.Owner->BitmapSlot == i) s.Owner->BitmapSlot = -1;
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
        if (s.Owner) s.Owner->BitmapSlot = -1;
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

// ---- producer ----
int64_t TThumbProducer::Now() const {
    if (NowMs) return NowMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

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
    p.Thumb.clear();
    p.ThumbSize = 0;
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
    p.Thumb.clear();
    p.ThumbSize = 0;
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

// A block as written whole: a JPEG from its start to its end marker, or a BMP of its stated size.
// A cut JPEG still decodes, into a half grey picture, so decoding alone cannot tell.
static bool ThumbBlockComplete(const std::vector<uint8_t>& b) {
    const size_t n = b.size();
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xD8) return b[n - 2] == 0xFF && b[n - 1] == 0xD9;
    if (n >= 6 && b[0] == 'B' && b[1] == 'M') {
        const uint32_t size = b[2] | b[3] << 8 | b[4] << 16 | static_cast<uint32_t>(b[5]) << 24;
        return size <= n;
    }
    return false;
}

// Steps 2 and 3: the stored block, else the cache file. A cache file that does not decode is
// removed, so the thumbnail is made again instead of showing a broken picture.
std::unique_ptr<TDibBitmap> TThumbProducer::FromStoredOrCache(TPictInfo& p, const std::string&) {
    std::unique_ptr<TDibBitmap> b;
    if (p.HasThumb()) {
        b = ThumbToBitmap(p, ThumbWd, ThumbHt);
        if (b) LastSource = TThumbSource::Stored;
    }
    if (!b || p.ShotDate == 0) {
        b.reset();  // the stored block goes: it is made again from the cache or the file
        if (ReadThumbCache(p)) {
            if (ThumbBlockComplete(p.Thumb)) b = ThumbToBitmap(p, ThumbWd, ThumbHt);
            if (b) {
                LastSource = TThumbSource::DiskCache;
            } else {
                p.Thumb.clear();
                p.ThumbSize = 0;
                std::error_code ec;
                std::filesystem::remove(CacheFileOf(p), ec);
                FCacheDamaged = true;
            }
        }
    }
    return b;
}

std::unique_ptr<TDibBitmap> TThumbProducer::LoadFromFile(TPictInfo& p, const std::string& path, int64_t& elapsed) {
    std::unique_ptr<TDibBitmap> b;
    const std::string folder = FList.GetListCacheFolder();
    auto shrink = [&](std::unique_ptr<TDibBitmap> full) -> std::unique_ptr<TDibBitmap> {
        return full ? GraphicToThumbBitmap(full.get(), ThumbWd, ThumbHt) : nullptr;
    };
    const uint8_t kind = p.Exif.Kind;
    if (kind == pkRaw) {
        if (RawLoader && !p.LoadFailed) b = shrink(RawLoader(path, folder, p));
        if (b) LastSource = TThumbSource::Loader;
    } else if (IsMovieKind(kind)) {
        if (MovieLoader) b = shrink(MovieLoader(path, folder, p));
        if (b) LastSource = TThumbSource::Loader;
    } else if (kind == pkFolder || kind == pkListEntry) {
        TRscBmp& r = Placeholders();
        const TDibBitmap* base = kind == pkFolder ? r.Folder.get() : r.ListEntry.get();
        if (base) b = GraphicToThumbBitmap(base, ThumbWd, ThumbHt);
        if (b) LastSource = TThumbSource::Placeholder;
    } else {
        int w = ThumbWd, h = ThumbHt;
        if (PreViewLoader) b = PreViewLoader(path, w, h);
        if (b) {
            LastSource = TThumbSource::Loader;
        } else {
            const int64_t start = Now();
            w = ThumbWd;
            h = ThumbHt;
            b = LoadPictureFitted(path, w, h);
            elapsed = Now() - start;
            if (b) LastSource = TThumbSource::Fitted;
        }
        if (b) {
            p.Exif.PixelWidth = static_cast<int16_t>(std::min(w, 32767));
            p.Exif.PixelHeight = static_cast<int16_t>(std::min(h, 32767));
        }
    }
    return b;
}

void TThumbProducer::Finish(TPictInfo& p, const std::string& path, bool made) {
    if (!made) {
        p.LoadFailed = 1;
        p.Thumb.clear();
        p.ThumbSize = 0;
    }
    if (p.ShotDate == 0 || p.FileDate == 0) {
        uint32_t created = 0, written = 0;
        if (PlFileDates(path, created, written)) {
            p.ShotDate = created;
            p.FileDate = written;
        }
    }
}

TDibBitmap* TThumbProducer::EnsureThumbBitmap(TPictInfo& p, int index) {
    if (TDibBitmap* b = Ring.BitmapOf(p)) {
        LastSource = TThumbSource::Ring;
        return b;
    }
    LastSource = TThumbSource::None;
    FCacheDamaged = false;
    std::string path;
    std::unique_ptr<TDibBitmap> b;
    try {
        path = GetPictFullPath(FList.Doc.Table, p);
        if (FExif.Buffer.empty()) AllocExifInfo(FExif);
        b = FromStoredOrCache(p, path);
        const uint8_t kind = p.Exif.Kind;
        if ((!b || p.ShotDate == 0) && kind != pkListEntry && !b && (kind == pkJpegUnread || kind == pkJpegExif) &&
            !p.HasThumb()) {
            ReadPictExifWith(FExif, path, p, kind == pkJpegExif, UseExifThumb);
            b = ThumbToBitmap(p, ThumbWd, ThumbHt);
            if (b) LastSource = TThumbSource::ExifThumb;
            if (p.HasThumb() && (!FList.Doc.Header.FixedDrive || FCacheDamaged)) WriteThumbCache(p, FCacheDamaged);
        }
        if (!b && !p.LoadFailed) {
            if (p.Exif.Kind == pkUnknownYet) p.Exif.Kind = GetPictKindByName(path);
            int64_t elapsed = 0;
            b = LoadFromFile(p, path, elapsed);
            if (b) {
                try {
                    if (StoreThumbBlock(*b, p)) {
                        Modified = true;
                        const uint8_t k = p.Exif.Kind;
                        if (!IsMovieKind(k) && k != pkListEntry &&
                            (FCacheDamaged ||
                             ThumbCacheWantedAfterLoad(CacheCase(p, false), elapsed, CacheThresholdTime)))
                            WriteThumbCache(p, FCacheDamaged);
                    }
                } catch (const std::exception&) {
                }
            } else {
                p.LoadFailed = 1;
            }
        }
    } catch (const std::exception&) {
        b.reset();
        path = GetPictFullPath(FList.Doc.Table, p);
    }
    Finish(p, path, b != nullptr);
    TThumbSlot& slot = Ring.Take(index, p);
    slot.Bitmap = std::move(b);
    return slot.Bitmap.get();
}

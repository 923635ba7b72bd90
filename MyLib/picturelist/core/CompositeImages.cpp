/*
 * Builds one bitmap out of one or several thumbnails. A folder picture starts as a 24-bit copy of
 * a folder bitmap, and DrawIntoCell puts up to four pictures into the rectangles of
 * TCompositeLayout; a picture that can't be had is passed as null and leaves its cell as it was.
 * MakeRequested stores such pictures under a number, and MakeFolderThumbs looks in a folder of the
 * same name for files named by an entry's Id. MakeThumbnailFor serves a single record, and
 * MakeDragBadge works on a finished thumbnail.
 */
#include "picturelist/core/CompositeImages.h"

#include <filesystem>

#include "base/core/FitRects.h"
#include "base/core/Numbers.h"
#include "base/core/PathGuard.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PictureSave.h"
#include "imaging/core/Resample.h"
#include "imaging/core/TextPainter.h"
#include "pictinfo/core/ExifReader.h"
#include "picturelist/core/MyPictList.h"
#include "picturelist/core/PictDocument.h"
#include "picturelist/core/Placeholders.h"
#include "picturelist/core/ThumbBitmap.h"

namespace fs = std::filesystem;

// The default Area is 148 x 114, so a cell is 148 / 2 - 4 = 70 wide and 114 / 2 - 3 = 54 high. The
// second column starts at 15 + 74 = 89 and the second row at 22 + 57 - 2 = 77, leaving gaps of 4
// and 1. Single relies on the order: left to right, then down.
std::array<TRect, 4> TCompositeLayout::Cells() const {
    const int W = Area.Width(), H = Area.Height();
    const int w = W / 2 - 4, h = H / 2 - 3;
    const int l = Area.Left, t = Area.Top, x2 = l + W / 2, y2 = t + H / 2 - 2;
    return {TRect{l, t, l + w, t + h}, TRect{x2, t, x2 + w, t + h}, TRect{l, y2, l + w, y2 + h},
            TRect{x2, y2, x2 + w, y2 + h}};
}

TRect TCompositeLayout::Single() const {
    const std::array<TRect, 4> c = Cells();
    return TRect{c[0].Left, c[0].Top, c[3].Right, c[3].Bottom};
}

// Fitted, only shrinking, centred in the cell and stretched there.
static void DrawIntoCell(const TDibBitmap* picture, TDibBitmap& target, const TRect& cell) {
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0) return;
    const TRect r = FitBoxInRectShrinkOnly(picture->Width(), picture->Height(), cell);
    if (r.Width() <= 0 || r.Height() <= 0) return;
    StretchCopyBitmapRect(picture, &target, TRect{0, 0, picture->Width(), picture->Height()}, r);
}

// Gives the caller a bitmap of its own to paint on or convert, so the shared placeholders and ring
// slots stay as they are.
static std::unique_ptr<TDibBitmap> Copy24(const TDibBitmap* b) {
    if (!b) return nullptr;
    std::unique_ptr<TDibBitmap> c = CloneBitmap(b);
    if (c && c->BitCount() != 24) c->SetBitCount(24);
    return c;
}

static std::unique_ptr<TDibBitmap> Shrunk(const TDibBitmap* b, int W, int H) {
    return b ? FitBitmapToBox(b, W, H, true) : nullptr;
}

// Stops at the first source that yields a bitmap: the owner's decoded slot, the cache file named
// by the record's Id, the thumbnail in the record, and last the picture itself through a loader.
// MakeFresh skips the first three. A std::exception from a source ends the search with nullptr. An
// unknown kind is first settled by the file name and stored in the record.
std::unique_ptr<TDibBitmap> MakeThumbnailFor(TPictInfo* p, const std::string& path, const TMakeThumbInfo& rq) {
    if (!p) return nullptr;
    TRscBmp& rsc = Placeholders();
    const int W = rq.Width, H = rq.Height;
    if (p->Exif.Kind == pkListEntry) return Shrunk(rsc.ListEntry.get(), W, H);
    if (p->Exif.Kind == pkUnknownYet) p->Exif.Kind = GetPictKindByName(path);
    std::unique_ptr<TDibBitmap> b;
    try {
        if (!rq.MakeFresh) {
            if (rq.Owner)
                if (const TDibBitmap* slot = rq.Owner->BitmapOf(*p)) b = Copy24(slot);
            if (!b && !rq.CacheFolder.empty()) {
                TPictInfo cached;
                cached.Thumb = LoadFileToBlock(rq.CacheFolder + std::to_string(p->Id) + ".jpe");
                b = ThumbToBitmap(cached, W, H);
            }
            if (!b) {
                if ((p->Exif.Kind == pkJpegUnread || p->Exif.Kind == pkJpegExif) && !p->HasThumb()) {
                    ExifInfo own;
                    AllocExifInfo(own);
                    ReadPictExifWith(own, path, *p, p->Exif.Kind == pkJpegExif, true);
                }
                b = ThumbToBitmap(*p, W, H);
            }
        }
        // A record marked LoadFailed isn't decoded again, but the stored sources above are still
        // tried for it.
        if (!b && !p->LoadFailed) {
            const uint8_t k = p->Exif.Kind;
            auto frame = [&](const TMRawLoader& loader) {
                if (!loader) return;
                std::unique_ptr<TDibBitmap> full;
                TPictInfo* info = p;
                loader(rq.Sender, path, rq.CacheFolder, info, full);
                b = Shrunk(full.get(), W, H);
            };
            if (k == pkRaw) {
                frame(rq.RawLoader);
            } else if (IsMovieKind(k)) {
                frame(rq.MovieLoader);
            } else {
                int w = W, h = H;
                if (k >= pkJpegUnread && k <= pkJpegExif && rq.PreviewLoader && !rq.MakeFresh)
                    rq.PreviewLoader(rq.Sender, path, b, w, h);
                if (!b) b = LoadPictureFitted(path, w, h);
                if (b && b->BitCount() != 24) b->SetBitCount(24);
            }
        }
    } catch (const std::exception&) {
        b.reset();
    }
    if (!b) return nullptr;
    // Turning comes last and applies to a bitmap from any of the sources; on a null result b is
    // returned as it is.
    if (std::unique_ptr<TDibBitmap> turned = OrientByInfo(b.get(), *p, path)) return turned;
    return b;
}

static const TDibBitmap* MoviePlaceholder(const TRscBmp& rsc, const std::string& path) {
    const int family = MovieFamily(path);
    return family >= 1 && family <= 3 ? rsc.Movie[family - 1].get() : nullptr;
}

// Splits the sample, then fills one cell per name in sample order. Names after the fourth are
// ignored, and a name that fails to load still uses up its cell.
std::unique_ptr<TDibBitmap> ComposeFolderImage(const std::string& folder, const std::string& sample,
                                               const TMPreViewLoader& preview, const TCompositeLayout& layout,
                                               void* sender) {
    std::vector<std::string> items;
    size_t at = 0;
    // The last name has no separator behind it, so end becomes the sample's size and at steps past
    // it. For a.jpg and b.jpg joined by a separator, at goes 0, 6, 12 with a size of 11. Empty
    // names are dropped, so item[0] below exists.
    while (at <= sample.size()) {
        size_t end = sample.find(kSepList, at);
        if (end == std::string::npos) end = sample.size();
        if (end > at) items.push_back(sample.substr(at, end - at));
        at = end + 1;
    }
    if (items.empty()) return nullptr;
    TRscBmp& rsc = Placeholders();
    std::unique_ptr<TDibBitmap> base = Copy24(rsc.Folder.get());
    if (!base) return nullptr;
    const std::array<TRect, 4> cells = layout.Cells();
    for (size_t i = 0; i < items.size() && i < 4; ++i) {
        const TRect cell = items.size() == 1 ? layout.Single() : cells[i];
        const std::string& item = items[i];
        if (item[0] == kSepField) {
            DrawIntoCell(rsc.Folder.get(), *base, cell);
            continue;
        }
        const std::string path = WithSlash(folder) + item;
        const uint8_t kind = GetPictKindByName(path);
        std::unique_ptr<TDibBitmap> own;
        const TDibBitmap* picture = nullptr;
        try {
            if (kind == pkJpegUnread) {
                own = LoadExifThumbBitmap(path);
                int w = cell.Width(), h = cell.Height();
                if (!own && preview) preview(sender, path, own, w, h);
                // LoadPictureFitted gets the full cell size whatever the preview loader left in w
                // and h.
                w = cell.Width();
                h = cell.Height();
                if (!own) own = LoadPictureFitted(path, w, h);
            } else if (kind >= pkBmp && kind < pkRaw) {
                int w = cell.Width(), h = cell.Height();
                own = LoadPictureFitted(path, w, h);
            } else if (kind == pkRaw) {
                picture = rsc.Raw.get();
            } else if (IsMovieKind(kind)) {
                picture = MoviePlaceholder(rsc, path);
            } else if (kind == pkFolder) {
                picture = rsc.Folder.get();
            }
        } catch (const std::exception&) {
            // One unreadable picture leaves its cell bare and the others are still drawn.
            own.reset();
        }
        DrawIntoCell(own ? own.get() : picture, *base, cell);
    }
    return base;
}

// Both passes share the limit of four, so three pictures and five folders give three pictures and
// one folder. The pointers refer to records owned by picts and hold only while those live.
std::vector<const TPictInfo*> PickCoverRecords(const TPictList& picts) {
    std::vector<const TPictInfo*> r;
    for (const UPictInfo& p : picts)
        if (r.size() < 4 && p && p->HasThumb() && p->Exif.Kind >= 1 && p->Exif.Kind <= pkMovieLast)
            r.push_back(p.get());
    for (const UPictInfo& p : picts)
        if (r.size() < 4 && p && p->HasThumb() && p->Exif.Kind == pkFolder) r.push_back(p.get());
    return r;
}

std::unique_ptr<TDibBitmap> ComposeListImage(const std::vector<const TPictInfo*>& records, const TDibBitmap& base,
                                             const TCompositeLayout& layout) {
    std::unique_ptr<TDibBitmap> out = Copy24(&base);
    if (!out) return nullptr;
    const std::array<TRect, 4> cells = layout.Cells();
    const size_t n = std::min<size_t>(4, records.size());
    for (size_t i = 0; i < n; ++i) {
        std::unique_ptr<TDibBitmap> t = ThumbToBitmap(*records[i], 80, 80);
        DrawIntoCell(t.get(), *out, n == 1 ? layout.Single() : cells[i]);
    }
    return out;
}

// Without a record to show, nothing is written and the result is false. The error code of
// create_directories isn't looked at: a folder that couldn't be made shows up as a failed save.
bool SaveCompositeFolderImage(const TPicLS& doc, int32_t number, const TDibBitmap& base, const std::string& folder) {
    const std::vector<const TPictInfo*> records = PickCoverRecords(doc.Table.Picts);
    if (records.empty()) return false;
    std::unique_ptr<TDibBitmap> b = ComposeListImage(records, base);
    if (!b) return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    return TrySaveBitmapJpeg(WithSlash(folder) + std::to_string(number) + ".jpg", b.get(), 85);
}

void TFolderImageRequest::Request(const std::string& folder, int32_t number) {
    Folder = WithoutSlash(folder);
    Number = number;
}

// Acts only when the document holds exactly the one folder asked for; until then the request stays
// pending. Once the folder matches, the request is used up whether or not the file was written.
bool TFolderImageRequest::MakeRequested(const TPicLS& doc, const std::string& cacheRoot) {
    if (Folder.empty() || doc.Table.Dirs.size() != 1 || WithoutSlash(doc.Table.Dirs[0].Path) != Folder) return false;
    const TDibBitmap* base = Placeholders().Folder.get();
    const std::string folder = WithSlash(cacheRoot) + "@@SubImg";
    // Written only inside the cache: "@@SubImg" may be a link elsewhere.
    const bool written = base && LiesInsideFolder(folder + "/" + std::to_string(Number) + ".jpg", cacheRoot) &&
        SaveCompositeFolderImage(doc, Number, *base, folder);
    Folder.clear();
    return written;
}

int MakeFolderThumbs(TMyPictList& list, const TMPreViewLoader& preview, void* sender) {
    int made = 0;
    const std::string subImg = WithSlash(list.GetCacheRoot()) + "@@SubImg/";
    for (UPictInfo& p : list.Doc.Table.Picts) {
        if (!p || p->Exif.Kind != pkFolder) continue;
        if (!p->ToneText.empty()) {
            const std::string folder = GetPictFullPath(list.Doc.Table, *p);
            std::unique_ptr<TDibBitmap> b = ComposeFolderImage(folder, p->ToneText, preview, {}, sender);
            if (b && list.SetEntryThumbnail(*p, *b)) ++made;
            // Emptied even when no picture came out, so the same sample isn't tried again at the
            // next call.
            p->ToneText.clear();
            continue;
        }
        if (list.GetCacheRoot().empty()) continue;
        const std::string file = subImg + std::to_string(p->Id) + ".jpg";
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        std::unique_ptr<TDibBitmap> b = LoadPictureFileBitmap(file);
        if (b && list.SetEntryThumbnail(*p, *b)) ++made;
        // Only inside the cache: "@@SubImg" may be a link elsewhere.
        RemoveFileInside(file, list.GetCacheRoot());
    }
    return made;
}

// With count 5 and a thumbnail 160 wide, n is 3 and the badge is 160 + 3 * 3 - 3 = 166 wide: the
// thumbnail sits at 0 and the frames behind it at 3 and 6. A count of 1 or less gives the
// thumbnail's own size and no frames.
std::unique_ptr<TDibBitmap> MakeDragBadge(const TDibBitmap& thumb, int count, const std::string& faceName) {
    constexpr uint32_t kNearWhite = 0x00FEFEFE, kWhite = 0x00FFFFFF, kBlack = 0;
    const int n = std::max(1, std::min(3, count));
    const int tw = thumb.Width(), th = thumb.Height();
    auto badge = std::make_unique<TDibBitmap>(tw + 3 * n - 3, th + 3 * n - 3, 24);
    for (int y = 0; y < badge->Height(); ++y)
        for (int x = 0; x < badge->Width(); ++x) badge->SetPixelColor(x, y, kWhite);
    // Drawn from back to front, so a nearer frame covers the one behind it and only the right and
    // lower rims stay visible.
    for (int k = n - 1; k >= 1; --k) {
        const int l = 3 * k, t = 3 * k;
        for (int y = t; y < t + th; ++y)
            for (int x = l; x < l + tw; ++x) {
                const bool edge = y == t || y == t + th - 1 || x == l || x == l + tw - 1;
                badge->SetPixelColor(x, y, edge ? kBlack : kNearWhite);
            }
    }
    std::unique_ptr<TDibBitmap> t = Copy24(&thumb);
    if (!t) return badge;
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            const uint32_t c = t->PixelColor(x, y);
            // Pure white is kept for the area outside the thumbnail and frames, so white picture
            // points become 0x00FEFEFE and can be told from the background.
            badge->SetPixelColor(x, y, c == kWhite ? kNearWhite : c);
        }
    if (count > 1) {
        const TRect r{static_cast<int>(Round(0.1 * tw)), static_cast<int>(Round(0.4 * th)),
                      static_cast<int>(Round(0.9 * tw)), static_cast<int>(Round(0.9 * th))};
        // 28 points at 96 dpi are 37.33, rounded to 37 pixels. If the font can't be opened, the
        // badge comes without a number.
        TTextPainter font(faceName, static_cast<int>(Round(28.0 * 96 / 72)));
        if (font.IsOpen())
            font.DrawShadowInRect(*badge, r, std::to_string(count), 0x001414FF, kBlack, THorzTextAlign::Right);
    }
    return badge;
}

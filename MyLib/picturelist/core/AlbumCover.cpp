/*
 * Composes the cover picture of a list. The chosen record's thumbnail, or a placeholder, is fitted
 * into a copy of an album template, and the picture count is drawn over it. MakeAlbumCoverBitmap
 * does the drawing and may reset a stale cover id in the document; MakeAlbumCover encodes the
 * result and falls back to the stored master cover when a step fails. The templates and
 * placeholders are shared, so they are copied before anything is drawn on them.
 */
#include "picturelist/core/AlbumCover.h"

#include <exception>

#include "base/core/FitRects.h"
#include "base/core/Numbers.h"
#include "base/core/Geometry.h"
#include "imaging/core/PictureSave.h"
#include "imaging/core/Resample.h"
#include "imaging/core/TextPainter.h"
#include "picturelist/core/AlbumFile.h"
#include "picturelist/core/PictDocument.h"
#include "picturelist/core/Placeholders.h"
#include "picturelist/core/ThumbBitmap.h"

namespace {
// Stretches the whole of src over r of dst, clipped to dst.
void StretchInto(const TDibBitmap& src, TDibBitmap& dst, const TRect& r) {
    if (r.Width() <= 0 || r.Height() <= 0) return;
    auto s = ResampleBitmap24(&src, r.Width(), r.Height());
    if (!s) return;
    for (int y = 0; y < s->Height(); ++y)
        for (int x = 0; x < s->Width(); ++x) {
            int tx = r.Left + x, ty = r.Top + y;
            if (tx >= 0 && ty >= 0 && tx < dst.Width() && ty < dst.Height())
                dst.SetPixelColor(tx, ty, s->PixelColor(x, y));
        }
}

// Returns a clone the caller owns, brought to 24 bits so that it suits the 24-bit drawing steps;
// null stays null.
std::unique_ptr<TDibBitmap> Copy(const TDibBitmap* b) {
    if (!b) return nullptr;
    auto c = b->Clone();
    if (c && c->BitCount() != 24) c->SetBitCount(24);
    return c;
}
}  // namespace

const char* const kListFontName = "\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF";

int CoverPictureCount(const TPicLS& doc) {
    int n = int(doc.Table.Picts.size() + doc.Folded.size());
    // With 5 records of which 2 are list entries, and 4 folded pictures, the count is 9 - 2 = 7.
    for (const auto& p : doc.Table.Picts)
        if (p && p->Exif.Kind == pkListEntry) --n;
    return n;
}

void DrawCoverCount(TDibBitmap& cover, int count, const std::string& faceName, bool headMode) {
    int w = cover.Width(), h = cover.Height();
    TRect r{int32_t(Round(0.1 * w)), int32_t(Round(0.75 * h)), int32_t(Round(0.9 * w)), int32_t(Round(0.95 * h))};
    // On a 160 x 120 cover the band runs from 90 to 114, so this is -24 * 7 / 10 = -16 and the
    // font is opened with 16.
    int height = (r.Top - r.Bottom) * 7 / 10;  // negative: a character height in pixels
    TTextPainter font(faceName, -height);
    if (!font.IsOpen()) return;
    std::string text = std::to_string(count);
    font.DrawShadowInRect(cover, r, text, 0x22D0E8, 0x000000, THorzTextAlign::Right);  // RGB(232, 208, 34)
    if (headMode) font.DrawInRect(cover, r, text, 0x0000FF, THorzTextAlign::Right);
}

std::unique_ptr<TDibBitmap> MakeAlbumCoverBitmap(TPicLS& doc, bool headMode, bool* changed,
                                                 const std::string& faceName) {
    TPictList& A = doc.Table.Picts;
    if (A.empty()) return nullptr;
    TRscBmp& rs = Placeholders();
    int idx = -1;
    FindPictById(A, doc.Header.CoverId, &idx);
    // Id 0 means no chosen cover, and the first record stands in. An id that is no longer in the
    // list is reset to 0, and this is the one case that sets changed; the flag is never set to
    // false here, so the caller must initialise it.
    if (doc.Header.CoverId == 0 || idx < 0) {
        if (doc.Header.CoverId != 0 && changed) *changed = true;
        doc.Header.CoverId = 0;
        idx = 0;
    }
    TPictInfo& p = *A[idx];
    std::unique_ptr<TDibBitmap> thumb = ThumbToBitmap(p, 160, 160);
    if (!thumb && IsMovieKind(p.Exif.Kind)) thumb = Copy(rs.TvFrame.get());
    // A list entry's thumbnail gets the folded picture of the same id pasted into a window 55 wide
    // and 43 high. The source is cropped first to suit that shape.
    if (thumb && p.Exif.Kind == pkListEntry) {
        if (PPictInfo inner = FindPictById(doc.Folded, p.Id)) {
            if (auto t2 = ThumbToBitmap(*inner, 160, 160)) {
                TRect area{34, 56, 89, 99};
                TRect crop = CoverCropSource(t2->Width(), t2->Height(), area.Width(), area.Height()).Crop;
                auto part = ResampleBitmapRect24(t2.get(), crop, area.Width(), area.Height());
                if (part) StretchInto(*part, *thumb, area);
            }
        }
    }
    if (!thumb) thumb = Copy(rs.NoPhoto.get());
    // The condition groups as (kind 128 or head mode) ? 2 : ..., so head mode wins over the test
    // for an empty base folder.
    int row = doc.Header.AlbumKind == 128 || headMode ? 2 : doc.Header.BaseFolder.empty() ? 1 : 0;
    auto cover = Copy(rs.AlbumTemplates[row].get());
    if (!cover || !thumb) return nullptr;
    int W = cover->Width(), H = cover->Height();
    TRect box{int32_t(Round(0.1 * W)), int32_t(Round(0.3 * H)), int32_t(Round(0.95 * W)), int32_t(Round(0.95 * H))};
    StretchInto(*thumb, *cover, FitBoxInRect(thumb->Width(), thumb->Height(), box));
    // The count is drawn at full size before the halving below, so in head mode the digits shrink
    // with the picture.
    DrawCoverCount(*cover, CoverPictureCount(doc), faceName, headMode);
    if (headMode) {
        auto half = ResampleBitmap24(cover.get(), std::max(1, W / 2), std::max(1, H / 2));
        if (half) cover = std::move(half);
    }
    return cover;
}

std::vector<uint8_t> MakeAlbumCover(TPicLS& doc, bool headMode, bool* changed, const std::string& faceName) {
    // An empty list is answered before the bitmap is tried, so its document header is left alone.
    if (doc.Table.Picts.empty()) return MasterCoverJpeg();
    try {
        auto cover = MakeAlbumCoverBitmap(doc, headMode, changed, faceName);
        if (!cover) return MasterCoverJpeg();
        std::vector<uint8_t> jpeg = BitmapToJpegBlock(cover.get(), 90);
        return jpeg.empty() ? MasterCoverJpeg() : jpeg;
    } catch (const std::exception&) {
        return MasterCoverJpeg();
    }
}

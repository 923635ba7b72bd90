#include "picturelist/core/AlbumCover.h"

#include <exception>

#include "base/core/Numbers.h"
#include "imaging/core/ImagingGeometry.h"
#include "imaging/core/PictureSave.h"
#include "imaging/core/Resample.h"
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
            if (tx >= 0 && ty >= 0 && tx < dst.Width() && ty < dst.Height()) dst.SetPixelColor(tx, ty, s->PixelColor(x, y));
        }
}

std::unique_ptr<TDibBitmap> Copy(const TDibBitmap* b) {
    if (!b) return nullptr;
    auto c = b->Clone();
    if (c && c->BitCount() != 24) c->SetBitCount(24);
    return c;
}
}  // namespace

std::vector<uint8_t> MakeAlbumCover(TPicLS& doc, bool headMode, bool* changed) {
    TPictList& A = doc.Table.Picts;
    if (A.empty()) return MasterCoverJpeg();
    try {
        TRscBmp& rs = Placeholders();
        int idx = -1;
        FindPictById(A, doc.Header.CoverId, &idx);
        if (doc.Header.CoverId == 0 || idx < 0) {
            if (doc.Header.CoverId != 0 && changed) *changed = true;
            doc.Header.CoverId = 0;
            idx = 0;
        }
        TPictInfo& p = *A[idx];
        std::unique_ptr<TDibBitmap> thumb = ThumbToBitmap(p, 160, 160);
        if (!thumb && IsMovieKind(p.Exif.Kind)) thumb = Copy(rs.TvFrame.get());
        if (thumb && p.Exif.Kind == pkListEntry) {
            if (PPictInfo inner = FindPictById(doc.Folded, p.Id)) {
                if (auto t2 = ThumbToBitmap(*inner, 160, 160)) {
                    TRect area{34, 56, 89, 99};
                    TRect crop = ImgCoverCropSource(t2->Width(), t2->Height(), area.Width(), area.Height());
                    auto part = ResampleBitmapRect24(t2.get(), crop, area.Width(), area.Height());
                    if (part) StretchInto(*part, *thumb, area);
                }
            }
        }
        if (!thumb) thumb = Copy(rs.NoPhoto.get());
        int row = doc.Header.AlbumKind == 128 || headMode ? 2 : doc.Header.BaseFolder.empty() ? 1 : 0;
        auto cover = Copy(rs.AlbumTemplates[row].get());
        if (!cover || !thumb) return MasterCoverJpeg();
        int W = cover->Width(), H = cover->Height();
        TRect box{int32_t(Round(0.1 * W)), int32_t(Round(0.3 * H)), int32_t(Round(0.95 * W)), int32_t(Round(0.95 * H))};
        StretchInto(*thumb, *cover, ImgFitBoxInRect(thumb->Width(), thumb->Height(), box));
        std::vector<uint8_t> jpeg = BitmapToJpegBlock(cover.get(), 90);
        return jpeg.empty() ? MasterCoverJpeg() : jpeg;
    } catch (const std::exception&) {
        return MasterCoverJpeg();
    }
}

#pragma once
// The rectangle, aspect-fit and orientation-code helpers of the picture toolbox: the base
// routines under the names the toolbox calls them by.
#include <cstdint>

#include "base/core/FitRects.h"
#include "base/core/Geometry.h"
#include "base/core/Orientation.h"

struct TImgSize {
    int32_t W = 0;
    int32_t H = 0;
    bool operator==(const TImgSize&) const = default;
};

inline TRect MakeRect(int32_t l, int32_t t, int32_t r, int32_t b) { return TRect{l, t, r, b}; }
// Touching edges count as an intersection; an axis that does not overlap leaves `out` as it was.
inline bool ImgIntersectRects(const TRect& a, const TRect& b, TRect& out) { return IntersectRects(a, b, out); }
inline TImgSize ImgFitSize(int32_t w, int32_t h, int32_t W, int32_t H) {
    TRect r = FitSize(w, h, W, H);
    return TImgSize{r.Width(), r.Height()};
}
inline TImgSize ImgShrunkSize(int32_t w, int32_t h, int32_t W, int32_t H) {
    TSize s = ShrunkSize(w, h, W, H);
    return TImgSize{s.cx, s.cy};
}
inline TRect ImgFitBoxCentered(int32_t w, int32_t h, int32_t W, int32_t H) { return FitBoxCentered(w, h, W, H); }
inline TRect ImgFitBoxInRect(int32_t w, int32_t h, const TRect& r) { return FitBoxInRect(w, h, r); }
inline TRect ImgFitBoxInSizeShrinkOnly(int32_t w, int32_t h, int32_t W, int32_t H) {
    return FitBoxInSizeShrinkOnly(w, h, W, H);
}
// Centred source crop with the proportions of W x H.
inline TRect ImgCoverCropSource(int32_t w, int32_t h, int32_t W, int32_t H) { return CoverCropSource(w, h, W, H).Crop; }
// Program orientation codes 1..8 ("e", "h", "hv", "v", "vl", "l", "lv", "r").
inline int ImgComposeOrientation(int a, int b) { return ComposeOrientation(a, b); }
// EXIF 5 (transpose) is code 7 and EXIF 7 (transverse) code 5, as 6 and 8 are exchanged.
inline int ImgExifToOrientCode(int exif) { return ExifToOrientCode(exif); }

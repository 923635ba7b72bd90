#pragma once
// Minimal stand-in for the base rectangle helpers (TRect, IntersectRects) until the base
// geometry header lands; then this header becomes an include of it.
#include <cstdint>

#ifndef TOVAREL_HAVE_TRECT
#define TOVAREL_HAVE_TRECT
struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};
#endif

inline TRect MakeRect(int32_t l, int32_t t, int32_t r, int32_t b) { return TRect{l, t, r, b}; }

// Touching edges count as an intersection; an axis that does not overlap leaves `out` as it was.
inline bool ImgIntersectRects(const TRect& a, const TRect& b, TRect& out) {
    int32_t l = a.Left > b.Left ? a.Left : b.Left;
    int32_t r = a.Right < b.Right ? a.Right : b.Right;
    int32_t t = a.Top > b.Top ? a.Top : b.Top;
    int32_t btm = a.Bottom < b.Bottom ? a.Bottom : b.Bottom;
    bool ok = true;
    if (l <= r) { out.Left = l; out.Right = r; } else ok = false;
    if (t <= btm) { out.Top = t; out.Bottom = btm; } else ok = false;
    return ok;
}

// Aspect fits and orientation codes used by the picture toolbox; stand-ins for the base
// helpers of the same rules (FitSize, ShrunkSize, CoverCropSource, ComposeOrientation, ...).
struct TImgSize {
    int32_t W = 0;
    int32_t H = 0;
    bool operator==(const TImgSize&) const = default;
};

TImgSize ImgFitSize(int32_t w, int32_t h, int32_t W, int32_t H);
TImgSize ImgShrunkSize(int32_t w, int32_t h, int32_t W, int32_t H);
TRect ImgFitBoxCentered(int32_t w, int32_t h, int32_t W, int32_t H);
TRect ImgFitBoxInRect(int32_t w, int32_t h, const TRect& r);
TRect ImgFitBoxInSizeShrinkOnly(int32_t w, int32_t h, int32_t W, int32_t H);
// Centred source crop with the proportions of W x H.
TRect ImgCoverCropSource(int32_t w, int32_t h, int32_t W, int32_t H);

// Program orientation codes 1..8 ("e", "h", "hv", "v", "vl", "l", "lv", "r").
int ImgComposeOrientation(int a, int b);
int ImgExifToOrientCode(int exif);

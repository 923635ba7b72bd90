#pragma once
#include "base/core/Geometry.h"

// The fit routines differ in rounding and centring on purpose; callers rely on each variant.

// w x h grown or shrunk until one side meets W x H: (0, 0, w', h'); sides below 1 count as 1.
TRect FitSize(int32_t w, int32_t h, int32_t W, int32_t H);
TSize FittedSize(int32_t w, int32_t h, int32_t W, int32_t H);
// FitSize only when the box is larger than the area in either direction.
TSize ShrunkSize(int32_t w, int32_t h, int32_t W, int32_t H);
// Fitted and centred, halves rounded to even.
TRect FitBoxCentered(int32_t w, int32_t h, int32_t W, int32_t H);
TRect FitBoxInRectRounded(int32_t w, int32_t h, const TRect& r);
// Fitted and centred, halves truncated.
TRect FitBoxInRect(int32_t w, int32_t h, const TRect& r);
// Scaled down only when larger than the area (rounded halves), else centred at its size (div 2).
TRect FitBoxInRectShrinkOnly(int32_t w, int32_t h, const TRect& r);
TRect FitRectInRectShrinkOnly(const TRect& r1, const TRect& r2);
TRect FitBoxInSizeShrinkOnly(int32_t w, int32_t h, int32_t W, int32_t H);
// ratio = height / width
TSize AspectSizeInRect(const TRect& r, double ratio);
// ratio = width / height; r becomes the largest such rectangle centred in it
void FitAspectInRect(TRect& r, double ratio);

struct TCoverWindow {
    TRect Cover;   // (0, 0, cover width, cover height)
    TRect Window;  // the W x H part of the cover, centred
};
TCoverWindow CoverFitWindow(int32_t w, int32_t h, int32_t W, int32_t H);

struct TCoverCrop {
    TRect Source;  // (0, 0, w, h)
    TRect Crop;    // the part of the source that scaled to W x H fills the area
};
// The crop always lies within the source.
TCoverCrop CoverCropSource(int32_t w, int32_t h, int32_t W, int32_t H);

struct TCoverRects {
    TRect Crop;  // the part of (0, 0, w, h) that falls inside the target; draw it into the target
    TRect Dest;  // the target grown by the overflow; the whole source drawn here, clipped to the target
};
TCoverRects CoverFitRects(int32_t w, int32_t h, const TRect& target);

// Same area with aspect a : b, anchored at the (normalised) top-left; no change for a, b or sides <= 0.
void ReshapeRectToAspect(TRect& r, int32_t a, int32_t b);
// Centres the narrower (horizontal) or shorter one on the other; on a tie r1 moves.
void CenterRectsOnAxis(TRect& r1, TRect& r2, bool horizontal);
// A w x h rectangle centred in the area (div 2), or at its start when not smaller than it.
TRect CenterSizeInArea(const TRect& area, int32_t w, int32_t h);

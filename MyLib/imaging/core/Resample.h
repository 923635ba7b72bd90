#pragma once
// Resampling: the photo and thumbnail resize, fitted sizes, scan-to-scan bilinear and nearest stretches.
#include <memory>
#include <vector>

#include "imaging/core/BmpScan.h"
#include "imaging/core/DibBitmap.h"
#include "base/core/Geometry.h"

// Crop: the centred part with W x H's proportions resampled to exactly W x H; else fitted inside
// W x H, never enlarged. nil for nil or an empty source.
std::unique_ptr<TDibBitmap> SizeBitmapCropOrFit(const TDibBitmap* source, int W, int H, bool crop);
// Several sizes of one source, each exactly as SizeBitmapCropOrFit makes it. On a thread that
// takes its rows alone (TSerialRows), those that shrink a 24-bit source both ways are made in one
// pass down its rows.
struct TCropOrFit {
    int W = 0, H = 0;
    bool Crop = false;
};
std::vector<std::unique_ptr<TDibBitmap>> SizeBitmapCropOrFitAll(const TDibBitmap* source,
                                                                const std::vector<TCropOrFit>& sizes);
std::unique_ptr<TDibBitmap> ShrinkBitmapToFit(const TDibBitmap* source, int W, int H);
// nil for nil, a fitted side that is not positive, or any failure.
std::unique_ptr<TDibBitmap> FitBitmapToBox(const TDibBitmap* source, int W, int H, bool shrinkOnly) noexcept;

// Exactly W x H: bilinear when both axes grow, area-bilinear when one does (or stays), else area
// average. nil for nil, an empty source or a non-positive size.
std::unique_ptr<TDibBitmap> ResampleBitmap24(const TDibBitmap* source, int W, int H);
// Same, reading only the rectangle r of the source (clipped to it).
std::unique_ptr<TDibBitmap> ResampleBitmapRect24(const TDibBitmap* source, const TRect& r, int W, int H);
std::unique_ptr<TDibBitmap> ResizeBitmapAreaAverage(const TDibBitmap* source, int W, int H);
std::unique_ptr<TDibBitmap> ResizeBitmapAreaBilinear(const TDibBitmap* source, int W, int H);
std::unique_ptr<TDibBitmap> ResizeBitmapBilinear(const TDibBitmap* source, int W, int H);

// 15-bit fixed-point bilinear from the source work area into the destination work area.
void ResizeScanAreaBilinear(const TBmpScan& source, TBmpScan& dest);
void StretchScanRectBilinear(TBmpScan& source, TBmpScan& dest, const TRect& sourceRect, const TRect& destRect);
// Scalers between a source rectangle and a destination rectangle that write only the destination
// pixels inside the clip (and the destination's bitmap). Samples are read around the source
// rectangle's place in the whole source, clamped to its bitmap. Area average for shrinking both
// ways, the area integral of the bilinear surface where an axis grows, centre-aligned bilinear
// where both grow; equal sizes copy (except the area-bilinear one).
void ScaleScanRectAreaAverage(const TBmpScan& source, TBmpScan& dest, const TRect& sourceRect, const TRect& destRect,
                              const TRect& clip);
void ScaleScanRectAreaBilinear(const TBmpScan& source, TBmpScan& dest, const TRect& sourceRect, const TRect& destRect,
                               const TRect& clip);
void ScaleScanRectBilinear(const TBmpScan& source, TBmpScan& dest, const TRect& sourceRect, const TRect& destRect,
                           const TRect& clip);
// The source rectangle (clipped to the bitmap) resized with the fixed-point bilinear into a work
// bitmap of the destination rectangle's size, copied there; nothing when either is empty.
void DrawBitmapRectBilinear(const TDibBitmap* bitmap, TBmpScan& dest, const TRect& sourceRect, const TRect& destRect);
void StretchScanRectNearest(const TBmpScan& source, TBmpScan& dest, const TRect& sourceRect, const TRect& destRect);
void StretchBitmapRectNearest(TDibBitmap* source, TDibBitmap* dest, const TRect& sourceRect, const TRect& destRect);
void StretchCopyBitmapRect(const TDibBitmap* source, TDibBitmap* dest, const TRect& sourceRect, const TRect& destRect);
// Graphic fitted into W x H, never enlarged (nearest-neighbour stretch); nil for none or on failure.
std::unique_ptr<TDibBitmap> GraphicToThumbBitmap(const TGraphic* graphic, int W, int H) noexcept;
std::unique_ptr<TDibBitmap> GraphicToBitmapShrink(const TGraphic* graphic, const TRect& r);

#pragma once
// Blurs: the in-place split blur, the separable Gaussian blur and the unsharp mask.
#include <cstdint>

#include "imaging/core/BmpScan.h"
#include "pictureview/core/EffectTypes.h"

// One in-place pass over the work area: each pixel becomes the mean of the four pixels at
// (x +- d, y +- d), falling back to x or y at the edges. Rows above have already been replaced
// when a row is read, so a pass runs in scan order. d <= 0 does nothing.
void SplitBlurPass(TBmpScan& scan, int distance);
// count + 1 passes at distance 3.
void SplitBlurScan(TBmpScan& scan, int count);
void SplitBlurScanBy(TBmpScan& scan, int count, int distance);
// The source bitmap copied (stretched when its size differs from the work size) to the
// destination's offset, then, unless count is 0, count + 1 passes at distance Round(3 x ratio).
void BlurScanScaled(const TBmpScan& src, TBmpScan& dst, int count, long double ratio);

// Kernel radius Round(3 x sigma), weights Round(64 x exp(-i^2 / 2 sigma^2)); rows and columns
// counted from 0. Sigma 0 copies.
void GaussianBlurScanTo(const TBmpScan& src, TBmpScan& dst, TEffectProgress* progress, double sigma);

// The box-blurred copy of the unsharp mask and the radius it was made with; kept between calls
// so that a new amount does not blur again.
struct TUnSharpBuf {
    TBmpScan Scan;
    int32_t Radius = 0;
};

// Each channel c + (c - blurred) x amount. Returns the elapsed milliseconds.
int UnsharpScanTo(const TBmpScan& src, TBmpScan& dst, TUnSharpBuf& buffer, int radius, long double amount,
                  TEffectProgress* progress);

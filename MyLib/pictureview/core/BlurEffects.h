#pragma once
// Blurs: the scaled split blur, the separable Gaussian blur and the unsharp mask (the split blur
// itself is imaging's).
#include <cstdint>

#include "imaging/core/BmpScan.h"
#include "imaging/core/SplitBlur.h"
#include "pictureview/core/EffectTypes.h"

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

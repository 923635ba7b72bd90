#pragma once
// The split blur: the in-place blur of icon shadows and of the picture effects.
#include "imaging/core/BmpScan.h"

// One in-place pass over the work area: each pixel becomes the mean of the four pixels at
// (x +- d, y +- d), falling back to x or y at the edges. Rows above have already been replaced
// when a row is read, so a pass runs in scan order. d <= 0 does nothing.
void SplitBlurPass(TBmpScan& scan, int distance);
// count + 1 passes at distance 3.
void SplitBlurScan(TBmpScan& scan, int count);
void SplitBlurScanBy(TBmpScan& scan, int count, int distance);

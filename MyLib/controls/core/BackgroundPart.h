#pragma once
// Reading the part of a shared background that lies under a control: always clipped to the
// background bitmap; what lies outside it takes the fallback colour.
#include "imaging/core/Colors.h"
#include "imaging/core/DibBitmap.h"
#include "base/core/Geometry.h"

// A reference to a bitmap variable: the holder may replace the bitmap, the reader sees the new one.
using TBitmapRef = const TDibBitmap* const*;
// The same for a skin picture, which the compositing routines take as it is.
using TSkinRef = TDibBitmap* const*;

inline const TDibBitmap* Deref(TBitmapRef ref) { return ref ? *ref : nullptr; }

// target's rectangle `dest` receives background's pixels from `at` on (both 24-bit).
void CopyBackgroundPart(const TDibBitmap* background, TPoint at, TDibBitmap& target, const TRect& dest,
                        TColor fallback);

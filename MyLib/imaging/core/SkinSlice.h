#pragma once
// Skin pictures drawn at any size as a 3 x 3 grid, and one frame of a picture transition.
#include "imaging/core/BmpScan.h"
#include "imaging/core/Colors.h"
#include "imaging/core/DibBitmap.h"
#include "base/core/Geometry.h"

// The nine rectangles of a W x H area with the margins, row by row from the top-left.
void NineSliceRects(TRect out[9], int w, int h, int left, int top, int right, int bottom);
// margins holds Left, Top, Right, Bottom. Corners 1:1, edges and centre stretched nearest.
void DrawScanNineSlice(const TBmpScan& skin, TBmpScan& dest, const TRect& destRect, bool fillCenter,
                       const TRect& margins);
void DrawScanNineSliceFull(const TBmpScan& skin, TBmpScan& dest, const TRect& destRect, const TRect& margins);
void DrawBitmapNineSlice(TDibBitmap* skin, TDibBitmap* dest, const TRect& destRect, int left, int top, int right,
                         int bottom);
void StretchScanInner(const TBmpScan& skin, TBmpScan& dest, const TRect& destRect, const TRect& margins);
void DrawBitmapThreeSliceH(TDibBitmap* skin, TDibBitmap* dest, const TRect& destRect, int leftCap, int rightCap);

// One skin rectangle drawn keyed over the background: the background under the target rectangle
// (read at that rectangle moved by the offset) goes into the work bitmap, the skin over it, and the
// result to the target. Without a background or work bitmap the skin rectangle is copied as it is.
void DrawSkinCornerKeyed(TDibBitmap* skin, TDibBitmap* work, TDibBitmap* target, int offsetX, int offsetY,
                         TDibBitmap* background, TColor key, const TRect& targetRect, const TRect& skinRect);
// The corners keyed (only with a work bitmap); edges and centre stretched unless cornersOnly.
void DrawSkinNineSliceKeyed(TDibBitmap* skin, TDibBitmap* work, TDibBitmap* target, bool cornersOnly, int offsetX,
                            int offsetY, TDibBitmap* background, TColor key, int left, int top, int right, int bottom,
                            const TRect& destRect);

// Kinds 3 to 6 slide the new picture b in (from the left, right, top, bottom); 7 and 8 open the
// old picture a like a two-leaf door; 9 and 10 close b over a. Progress is 0 to 100.
void DrawTransitionFrame(const TBmpScan& a, const TBmpScan& b, TBmpScan& dest, int kind, int progress,
                         const TRect& rect);
// Kinds 3 to 6 of the above; other kinds draw nothing.
void SlideTransitionFrame(const TBmpScan& a, const TBmpScan& b, TBmpScan& dest, int kind, int progress,
                          const TRect& rect);
// Kinds 7 to 10 of the above; other kinds draw nothing.
void DoorTransitionFrame(const TBmpScan& a, const TBmpScan& b, TBmpScan& dest, int kind, int progress,
                         const TRect& rect);

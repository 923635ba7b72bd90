#pragma once
// Composition of 24-bit pictures: keyed copies, level blends, masks and tints.
// Levels: L = level mod 256 weights the picture each formula names; 255 in a mask selects the
// first picture. Every routine clips to the bitmaps it touches.
#include <memory>

#include "imaging/core/BmpScan.h"
#include "imaging/core/Colors.h"
#include "imaging/core/DibBitmap.h"
#include "base/core/Geometry.h"

// Keyed copies.
void CopyScanRectKeyed(const TBmpScan& source, TBmpScan& dest, const TRect& sourceRect, TColor key, TPoint destPoint);
bool ClipComposeRects(const TDibBitmap& a, const TDibBitmap& b, const TDibBitmap& d, int x, int y, TRect& rectB,
                      TRect& rectA, TRect& destRect);
int CopyBitmapRectKeyed(TDibBitmap* a, TDibBitmap* b, TDibBitmap* d, int x, int y, TRect rectB, TRect rectA,
                        TColor key);
void BlendBitmapRectKeyed(TDibBitmap* a, TDibBitmap* b, TDibBitmap* d, int x, int y, TRect rectB, TRect rectA,
                          int level, TColor key);
void DrawBitmapKeyedOnScan(const TDibBitmap* overlay, TBmpScan& scan, TColor key, int x, int y);
void MergeScanOverBackground(TBmpScan& overlay, const TBmpScan& background, TPoint point);
void FillKeyHolesFromScan(TBmpScan& a, TBmpScan& b, TBmpScan& d, TColor key, int x, int y, const TRect& rectB,
                          const TRect& rectA);

// Level blends.
void BlendScansAt(TBmpScan& a, TBmpScan& b, TBmpScan& d, int level, int x, int y, const TRect& rectB,
                  const TRect& rectA);
void ComposeScansKeyed(TBmpScan& a, TBmpScan& b, TBmpScan& d, int level, TColor key, int x, int y, const TRect& rectB,
                       const TRect& rectA);
void ComposeScansLumaMask(TBmpScan& a, TBmpScan& b, TBmpScan& d, int level, TColor threshold, TColor key, int x, int y,
                          const TRect& rectB, const TRect& rectA);
void BlendScanIntoRect(const TBmpScan& a, const TBmpScan& b, TBmpScan& d, int level, const TRect& rect);
void BlendScansToRect(const TBmpScan& a, const TBmpScan& b, TBmpScan& d, const TRect& rect, int level);
void BlendScansInRect(const TBmpScan& a, const TBmpScan& b, TBmpScan& d, int level, const TRect& rect);
// The source rectangle stretched to the destination rectangle and blended over it keyed.
void StretchBlendBitmapRect(TDibBitmap* source, TDibBitmap* dest, const TRect& sourceRect, int level, TColor key,
                            const TRect& destRect);

// Masks and tints.
void ApplyMaskOverWhite(TBmpScan& p, TBmpScan& m, TBmpScan& d, bool maskPositive, bool skipFull, int x, int y,
                        const TRect& rectM, const TRect& rectP);
void BlendScansByMask(TBmpScan& a, const TBmpScan& b, TBmpScan& m, TBmpScan& d, bool invertMask, bool skipFull, int x,
                      int y, const TRect& rectM, const TRect& rectA);
void TintScanRect(TBmpScan& scan, const TRect& rect, TColor color, int level);
// The pixel side of drawing a tinted rectangle: the rectangle clipped to the scan's bounds (in
// `clipped`) as a new 24-bit bitmap, each pixel read at its place moved by the work-area origin;
// nil when nothing is left.
std::unique_ptr<TDibBitmap> TintedScanRectBitmap(const TBmpScan& scan, const TRect& rect, TColor color, int level,
                                                 TRect& clipped);

bool ClipRectToScans(const TBmpScan& a, const TBmpScan& b, const TBmpScan& target, TRect& rect);

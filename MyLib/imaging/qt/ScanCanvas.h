#pragma once
// Picture buffers onto canvases: tinted and plain rectangle copies, the rubber band's repaints,
// stretched copies, and skin corners kept see-through against a background canvas.
#include <memory>

#include "imaging/core/BmpScan.h"
#include "imaging/core/RubberBand.h"
#include "platform/vcl/Canvas.h"

// The rectangle (clipped to the scan, read at its place moved by the work-area origin) tinted
// towards the colour by the level, copied to the canvas at the clipped rectangle moved by (dx, dy).
void DrawScanRectTinted(const TBmpScan& scan, TCanvas& canvas, const TRect& rect, int dx, int dy, TColor color,
                        int level);
// The part of the rectangle inside the scan, copied onto the canvas moved by (-dx, -dy).
void PaintScanRect(const TBmpScan& scan, TCanvas& canvas, const TRect& rect, int dx, int dy);
// The part inside the bounds, read at its place moved by the work-area origin, copied at its place
// moved by (dx, dy).
void PaintScanAreaRect(const TBmpScan& scan, TCanvas& canvas, const TRect& rect, int dx, int dy);
void DrawHighlightRectWithFrame(const TBmpScan& scan, TCanvas& canvas, const TRect& rect, int dx, int dy, TColor color,
                                int level);
void DragRubberBand(const TBmpScan& scan, TCanvas& canvas, TRubberBand& band, int x, int y, int offX, int offY,
                    TColor color, int level);
void PaintRubberBand(const TBmpScan& scan, TCanvas& canvas, TRubberBand& band, bool full, int x, int y, int offX,
                     int offY, TColor color, int level);

// The bitmap's (0, 0, size.Right, size.Bottom) stretched into dest with the canvas's copy mode.
void StretchDibToCanvas(const TDibBitmap& bitmap, TCanvas& canvas, const TRect& size, const TRect& dest);
// A rectangle of the scan through a reusable 24-bit work bitmap onto the canvas.
void StretchScanRectToCanvas(const TBmpScan& scan, std::unique_ptr<TDibBitmap>& work, TCanvas& canvas,
                             const TRect& dest, const TRect& source);

// Draws the picture smoothly into the rectangle in tiles (for printers); white tiles draw nothing.
// Rotate draws a quarter-turned copy into the transposed rectangle. True when drawn.
bool DrawScanSmooth(const TBmpScan& scan, TCanvas& canvas, const TRect& rect, bool noSubsample, bool rotate,
                    bool smooth);

void DrawSkinCornerKeyed(TDibBitmap* skin, TDibBitmap* work, TCanvas& target, int offX, int offY, TCanvas* background,
                         TColor key, const TRect& targetRect, const TRect& skinRect);
void DrawSkinNineSliceKeyed(TDibBitmap* skin, TDibBitmap* work, TDibBitmap* target, bool cornersOnly, int offX,
                            int offY, TCanvas* background, TColor key, int left, int top, int right, int bottom,
                            const TRect& destRect);

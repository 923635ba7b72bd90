/*
 * Copies parts of a scan's bitmap to a canvas, plain, tinted or stretched, and assembles skins
 * from nine slices. Scan rectangles are clipped before pixels are read, and the target point moves
 * by the amount cut off, so what remains lands where it would have been. Rubber-band painting runs
 * in two stages: a planner returns a list of operations and Run carries them out in order. Skin
 * corners are mixed with the background in a work bitmap before they reach the target.
 */
#include "imaging/qt/ScanCanvas.h"

#include <cstring>

#include "imaging/core/MaskedStretch.h"
#include "imaging/core/PixelCompose.h"
#include "imaging/core/Resample.h"
#include "imaging/core/SkinSlice.h"
#include "platform/vcl/DibImage.h"

namespace {

TRect Moved(const TRect& r, int dx, int dy) { return Rect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy); }

// Intersection that is false when nothing is left.
bool Clip(TRect& r, const TRect& bounds) {
    // Callers see r narrowed in place, so they keep the original where they need to know how much
    // was cut off.
    TRect out = r;
    if (!IntersectRects(r, bounds, out)) return false;
    r = out;
    return r.Width() > 0 && r.Height() > 0;
}

// A 1:1 copy with SRCCOPY whatever the canvas's copy mode is.
void Blit(TCanvas& canvas, const TDibBitmap& bitmap, const TRect& src, TPoint dest) {
    // Saved and put back, so the caller's copy mode survives. src is used as given; callers clip
    // it first.
    const TCopyMode mode = canvas.CopyMode();
    canvas.SetCopyMode(cmSrcCopy);
    const TDibImage view(bitmap);
    canvas.DrawImage(Bounds(dest.X, dest.Y, src.Width(), src.Height()), view.Image(), src);
    canvas.SetCopyMode(mode);
}

void Outline(TCanvas& canvas, const TRect& r, TColor color) {
    canvas.Brush().SetStyle(bsClear);
    canvas.Pen().SetColor(color);
    canvas.Rectangle(r);
}

void Run(const TBmpScan& scan, TCanvas& canvas, const std::vector<TRubberBandOp>& ops, TColor color, int level) {
    TBmpScan flat = scan;  // Tint sources already carry the work-area origin
    flat.X = flat.Y = 0;
    for (const TRubberBandOp& op : ops) {
        switch (op.Kind) {
        case TRubberBandOp::Restore: {
            // s is clipped while op.Source keeps the planned corner; their difference shifts the
            // target. A source from -5 with bounds from 0 and Dest.X 100 is drawn at 105.
            TRect s = op.Source;
            if (scan.Bitmap && Clip(s, scan.Bounds))
                Blit(canvas, *scan.Bitmap, s,
                     Point(op.Dest.X + s.Left - op.Source.Left, op.Dest.Y + s.Top - op.Source.Top));
            break;
        }
        case TRubberBandOp::Tint: {
            TRect clipped;
            // The tinted bitmap holds just the clipped part, so it is read from (0, 0). Without a
            // bitmap the operation is skipped.
            if (auto bmp = TintedScanRectBitmap(flat, op.Source, color, level, clipped))
                Blit(canvas, *bmp, Rect(0, 0, bmp->Width(), bmp->Height()),
                     Point(op.Dest.X + clipped.Left - op.Source.Left, op.Dest.Y + clipped.Top - op.Source.Top));
            break;
        }
        case TRubberBandOp::Outline:
            // Here Source is already in canvas coordinates and is neither clipped nor moved.
            Outline(canvas, op.Source, color);
            break;
        }
    }
}

}  // namespace

void DrawScanRectTinted(const TBmpScan& scan, TCanvas& canvas, const TRect& rect, int dx, int dy, TColor color,
                        int level) {
    TRect clipped;
    auto bmp = TintedScanRectBitmap(scan, rect, color, level, clipped);
    if (!bmp) return;
    Blit(canvas, *bmp, Rect(0, 0, bmp->Width(), bmp->Height()), Point(clipped.Left + dx, clipped.Top + dy));
}

void PaintScanRect(const TBmpScan& scan, TCanvas& canvas, const TRect& rect, int dx, int dy) {
    TRect r = rect;
    if (!scan.Bitmap || !Clip(r, scan.Bounds)) return;
    // The offset is subtracted here, unlike in PaintScanAreaRect: a left edge of 100 with dx 30
    // lands at 70.
    Blit(canvas, *scan.Bitmap, r, Point(r.Left - dx, r.Top - dy));
}

void PaintScanAreaRect(const TBmpScan& scan, TCanvas& canvas, const TRect& rect, int dx, int dy) {
    TRect r = rect;
    if (!scan.Bitmap || !Clip(r, scan.Bounds)) return;
    // The move by the origin can push the rectangle past the bounds, hence the second clip. With
    // scan.X 10 and bounds 0 to 100, 50 to 100 becomes 60 to 110, is cut to 60 to 100 and is drawn
    // from 50 + dx.
    TRect s = Moved(r, scan.X, scan.Y);
    if (!Clip(s, scan.Bounds)) return;
    Blit(canvas, *scan.Bitmap, s, Point(s.Left - scan.X + dx, s.Top - scan.Y + dy));
}

void DrawHighlightRectWithFrame(const TBmpScan& scan, TCanvas& canvas, const TRect& rect, int dx, int dy, TColor color,
                                int level) {
    // With the origin zeroed in a copy, the tint reads the pixels at rect's own place, and the
    // frame below encloses that same part.
    TBmpScan flat = scan;
    flat.X = flat.Y = 0;
    DrawScanRectTinted(flat, canvas, rect, dx, dy, color, level);
    TRect r = rect;
    if (Clip(r, scan.Bounds)) Outline(canvas, Moved(r, dx, dy), color);
}

void DragRubberBand(const TBmpScan& scan, TCanvas& canvas, TRubberBand& band, int x, int y, int offX, int offY,
                    TColor color, int level) {
    Run(scan, canvas, PlanDragRubberBand(scan, band, x, y, offX, offY), color, level);
}

void PaintRubberBand(const TBmpScan& scan, TCanvas& canvas, TRubberBand& band, bool full, int x, int y, int offX,
                     int offY, TColor color, int level) {
    // Planning is inside the try as well, so its errors are dropped too; DragRubberBand lets them
    // through.
    try {
        Run(scan, canvas, PlanPaintRubberBand(scan, band, full, x, y, offX, offY), color, level);
    } catch (...) {
        // Painting errors are dropped; the next repaint tries again.
    }
}

void StretchDibToCanvas(const TDibBitmap& bitmap, TCanvas& canvas, const TRect& size, const TRect& dest) {
    const TDibImage view(bitmap);
    canvas.DrawImage(dest, view.Image(),
                     Rect(0, 0, std::min(size.Right, bitmap.Width()), std::min(size.Bottom, bitmap.Height())));
}

void StretchScanRectToCanvas(const TBmpScan& scan, std::unique_ptr<TDibBitmap>& work, TCanvas& canvas,
                             const TRect& dest, const TRect& source) {
    TRect s = source;
    if (!scan.Bitmap || scan.Bitmap->BitCount() != 24 || !Clip(s, scan.Bounds)) return;
    const int w = s.Width(), h = s.Height();
    // Two spare rows let slightly taller rectangles of the same width reuse the bitmap: made for
    // 50 rows it has 52, and 53 needs a new one. A work bitmap passed in must be 24-bit.
    if (!work || work->Width() != w || work->Height() < h) work = std::make_unique<TDibBitmap>(w, h + 2, 24);
    // Copied row by row because the two bitmaps can differ in row length.
    for (int y = 0; y < h; ++y)
        std::memcpy(work->ScanLine(y), scan.Pixel24(s.Left, s.Top + y), static_cast<size_t>(w) * 3);
    StretchDibToCanvas(*work, canvas, Rect(0, 0, w, h), dest);
}

bool DrawScanSmooth(const TBmpScan& scan, TCanvas& canvas, const TRect& rect, bool noSubsample, bool rotate,
                    bool smooth) {
    return DrawScanSmooth(scan, rect, noSubsample, rotate, smooth,
                          [&canvas](const TDibBitmap& tile, const TRect& used, const TRect& dest) {
                              const TCopyMode mode = canvas.CopyMode();
                              canvas.SetCopyMode(cmSrcCopy);
                              const TDibImage view(tile);
                              canvas.DrawImage(dest, view.Image(), used);
                              canvas.SetCopyMode(mode);
                          });
}

void DrawSkinCornerKeyed(TDibBitmap* skin, TDibBitmap* work, TCanvas& target, int offX, int offY, TCanvas* background,
                         TColor key, const TRect& targetRect, const TRect& skinRect) {
    if (!skin || skinRect.Width() <= 0 || skinRect.Height() <= 0) return;
    const int w = targetRect.Width(), h = targetRect.Height();
    if (background && work && w > 0 && h > 0) {
        // Grows but does not shrink: 20 by 10 asked for 16 by 12 becomes 20 by 12.
        if (work->Width() < w || work->Height() < h || work->BitCount() != 24)
            *work = TDibBitmap(std::max(w, work->Width()), std::max(h, work->Height()), 24);
        QImage view = TDibImage::Writable(*work);
        TCanvas wc(&view);
        // Moving targetRect by (offX, offY) gives the matching place on the background canvas.
        wc.CopyRect(Rect(0, 0, w, h), *background, Moved(targetRect, offX, offY));
        // Ends painting on work before the keyed copy uses the same pixels.
        wc.Release();
        CopyBitmapRectKeyed(skin, work, work, 0, 0, Rect(0, 0, w, h), skinRect, key);
        Blit(target, *work, Rect(0, 0, w, h), Point(targetRect.Left, targetRect.Top));
        return;
    }
    // Without a background or work bitmap the key plays no part, and the skin piece is stretched
    // over targetRect as it is.
    const TDibImage view(*skin);
    const TCopyMode mode = target.CopyMode();
    target.SetCopyMode(cmSrcCopy);
    target.DrawImage(targetRect, view.Image(), skinRect);
    target.SetCopyMode(mode);
}

void DrawSkinNineSliceKeyed(TDibBitmap* skin, TDibBitmap* work, TDibBitmap* target, bool cornersOnly, int offX,
                            int offY, TCanvas* background, TColor key, int left, int top, int right, int bottom,
                            const TRect& destRect) {
    if (!skin || !target) return;
    TRect src[9], dst[9];
    NineSliceRects(src, skin->Width(), skin->Height(), left, top, right, bottom);
    NineSliceRects(dst, destRect.Width(), destRect.Height(), left, top, right, bottom);
    for (TRect& r : dst) r = Moved(r, destRect.Left, destRect.Top);
    if (work) {
        QImage view = TDibImage::Writable(*target);
        // The canvas lives only in this block, so it is closed before the stretching below writes
        // to target directly. Without work the corners are left out.
        TCanvas tc(&view);
        for (int i : {0, 2, 6, 8}) DrawSkinCornerKeyed(skin, work, tc, offX, offY, background, key, dst[i], src[i]);
    }
    if (cornersOnly) return;
    for (int i : {1, 3, 4, 5, 7})
        if (src[i].Width() > 0 && src[i].Height() > 0) StretchBitmapRectNearest(skin, target, src[i], dst[i]);
}

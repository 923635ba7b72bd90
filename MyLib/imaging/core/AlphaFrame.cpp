/*
 * Draws pictures that carry a transparency mask and lays a photograph under a frame.
 * ComputeAlphaWindow finds the opening in the mask, and ComposeAlphaFrame relies on it: it paints
 * the frame, puts the photograph over the opening and blends the frame back by its mask.
 * StretchScanRectScaled picks the interpolation for the photograph. Bitmaps are tested for
 * presence and depth, and areas clipped to the target, before rows are accessed directly.
 */
#include "imaging/core/AlphaFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/core/FitRects.h"
#include "base/core/Numbers.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/Resample.h"

namespace {

bool Has24(const TBmpScan& s) { return s.Bitmap && s.Bitmap->BitCount() == 24 && !s.Rows.empty(); }
bool Has8(const TBmpScan& s) { return s.Bitmap && s.Bitmap->BitCount() == 8 && !s.Rows.empty(); }

// The part of r inside both; false when empty.
bool Clip(const TRect& a, const TRect& b, TRect& out) {
    out = a;
    if (!IntersectRects(a, b, out)) return false;
    return out.Width() > 0 && out.Height() > 0;
}

void FillRect24(TBmpScan& s, const TRect& r, TColor color) {
    TRect c;
    if (!Has24(s) || !Clip(r, s.Bounds, c)) return;
    // Pixels are stored blue, green, red, the reverse of the order in RGB().
    const uint8_t px[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
    for (int y = c.Top; y < c.Bottom; ++y) {
        uint8_t* p = s.Pixel24(c.Left, y);
        for (int x = c.Left; x < c.Right; ++x, p += 3) std::memcpy(p, px, 3);
    }
}

const TDibBitmap& Checker() {
    // Built on first use and kept until the program ends, so repeated drawing does not make it
    // again.
    static const std::unique_ptr<TDibBitmap> checker = MakeCheckerBitmap();
    return *checker;
}

}  // namespace

std::unique_ptr<TDibBitmap> MakeCheckerBitmap() {
    auto b = std::make_unique<TDibBitmap>(16, 16, 24);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((x < 8) == (y < 8)) b->SetPixelColor(x, y, RGBToColor(200, 200, 200));
    return b;
}

// Window, FillWindow and the picture rectangles keep their old values here and in FreeAlphaScan,
// so ComputeAlphaWindow has to run again for a new mask.
void InitAlphaScan(TAlphaScan& a) {
    FreeScan(a.Color);
    FreeScan(a.Alpha);
    a.AlphaKind = 0;
    a.TransColor = clNone;
}

void FreeAlphaScan(TAlphaScan& a) {
    a.AlphaKind = 0;
    a.TransColor = clNone;
    FreeScan(a.Color);
    FreeScan(a.Alpha);
}

// Kind 0 counts as not valid even with a mask present, which makes DrawAlphaFrameOrStretch copy
// the colours and ignore the mask.
bool IsAlphaScanValid(const TAlphaScan& a) { return a.Color.Bitmap && a.Alpha.Bitmap && a.AlphaKind != 0; }

bool AlphaWindowIsNonEmpty(const TRect& w) { return w.Left < w.Right && w.Top < w.Bottom; }

void ComputeAlphaWindow(TAlphaScan& a) {
    if (!Has8(a.Alpha)) {
        a.Window = TRect{-1, -1, -1, -1};
        return;
    }
    const int w = a.Alpha.Bounds.Right, h = a.Alpha.Bounds.Bottom;
    // Only the row's own bytes are read: [0, w), never the padding after it.
    int left = w, top = -1, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = a.Alpha.Rows[static_cast<size_t>(y)];
        int x = 0;
        while (x < w && row[x] == 0) ++x;
        if (x == w) continue;
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, x);
        // Searches only the columns beyond the best so far. In a mask 8 wide with values just at
        // columns 3 to 5 of row 2, left is 3, right is 5 and the window becomes (3, 2, 6, 3).
        int r = w - 1;
        while (r > right && row[r] == 0) --r;
        right = std::max(right, r);
    }
    if (top < 0) {
        a.Window = TRect{-1, -1, -1, -1};
        return;
    }
    a.Window = TRect{left, top, right + 1, bottom + 1};
}

void BlendAlphaScanRect(const TAlphaScan& a, TBmpScan& dest, const TRect& sourceRect, const TRect& destRect,
                        const TRect& clip) {
    const int dw = destRect.Width(), dh = destRect.Height();
    if (dw <= 0 || dh <= 0 || !Has24(a.Color) || !Has8(a.Alpha) || !Has24(dest)) return;
    TRect area, area2;
    if (!IntersectRects(dest.Bounds, destRect, area)) return;
    if (!IntersectRects(clip, area, area2)) return;
    const int sw = sourceRect.Width(), sh = sourceRect.Height();
    const double ry = static_cast<double>(sh) / dh, rx = static_cast<double>(sw) / dw;
    // Colour and mask may differ in size; the smaller limits keep one index usable in both.
    const int cw = std::min(a.Color.Bounds.Right, a.Alpha.Bounds.Right);
    const int ch = std::min(a.Color.Bounds.Bottom, a.Alpha.Bounds.Bottom);
    // i and j count from the edge of destRect, not of the clipped area, so clipping does not shift
    // the picture. With 50 source columns on 100 and destRect.Left at -20, drawing starts at j =
    // 20 and reads column 10 of the source rectangle.
    for (int i = area2.Top - destRect.Top; i < area2.Bottom - destRect.Top; ++i) {
        const int sy = std::clamp(static_cast<int>(Round(i * ry)) + sourceRect.Top, 0, ch - 1);
        const uint8_t* crow = a.Color.Rows[static_cast<size_t>(sy)];
        const uint8_t* mrow = a.Alpha.Rows[static_cast<size_t>(sy)];
        for (int j = area2.Left - destRect.Left; j < area2.Right - destRect.Left; ++j) {
            const int sx = std::clamp(static_cast<int>(Round(j * rx)) + sourceRect.Left, 0, cw - 1);
            const uint8_t m = mrow[sx];
            const uint8_t* c = crow + 3 * sx;
            uint8_t* d = dest.Pixel24(destRect.Left + j, destRect.Top + i);
            for (int k = 0; k < 3; ++k) d[k] = BlendAlphaChannel(m, c[k], d[k]);
        }
    }
}

void DrawAlphaFrameOrStretch(const TAlphaScan& a, TBmpScan& dest, const TRect& sourceRect, const TRect& destRect) {
    if (!Has24(dest)) return;
    // A failure ends the drawing quietly and leaves what was painted so far.
    try {
        if (IsAlphaScanValid(a)) {
            TRect r;
            if (Clip(destRect, dest.Bounds, r)) {
                const TDibBitmap& ch = Checker();
                // The pattern is tied to the target's (0, 0) by the low four bits of x and y, so
                // it stays put when destRect moves; column 20 shows pattern column 4.
                for (int y = r.Top; y < r.Bottom; ++y)
                    for (int x = r.Left; x < r.Right; ++x)
                        std::memcpy(dest.Pixel24(x, y), ch.ScanLine(y & 15) + 3 * (x & 15), 3);
            }
            BlendAlphaScanRect(a, dest, sourceRect, destRect, destRect);
        } else if (Has24(a.Color)) {
            StretchScanRectNearest(a.Color, dest, sourceRect, destRect);
        }
    } catch (...) {}
}

namespace {

// Nearest: destination row i reads source row round((sh / dh) i) + top, clamped to the bitmap.
void ScaleScanRectNearest(const TBmpScan& src, TBmpScan& dst, const TRect& sr, const TRect& dr, const TRect& area) {
    // The caller must have clipped area to dst, since the loops test no target bounds.
    const int dw = dr.Width(), dh = dr.Height(), sw = sr.Width(), sh = sr.Height();
    if (dw <= 0 || dh <= 0) return;
    const double ky = static_cast<double>(sh) / dh, kx = static_cast<double>(sw) / dw;
    for (int y = area.Top; y < area.Bottom; ++y) {
        const int sy = std::clamp(static_cast<int>(Round(ky * (y - dr.Top))) + sr.Top, 0, src.Bounds.Bottom - 1);
        for (int x = area.Left; x < area.Right; ++x) {
            const int sx = std::clamp(static_cast<int>(Round(kx * (x - dr.Left))) + sr.Left, 0, src.Bounds.Right - 1);
            std::memcpy(dst.Pixel24(x, y), src.Pixel24(sx, sy), 3);
        }
    }
}

}  // namespace

void StretchScanRectScaled(const TBmpScan& source, TBmpScan& dest, const TRect& sourceRect, const TRect& destRect,
                           const TRect& clip, bool smooth) {
    if (!Has24(source) || !Has24(dest)) return;
    TRect area, area2;
    if (!IntersectRects(dest.Bounds, destRect, area) || !IntersectRects(clip, area, area2)) return;
    if (area2.Width() <= 0 || area2.Height() <= 0) return;
    const int dw = destRect.Width(), dh = destRect.Height(), sw = sourceRect.Width(), sh = sourceRect.Height();
    if (smooth && sh > 0 && dh > 0 && sw > 0 && dw > 0) {
        // A 1:1 drawing is a copy: the area integral at scale 1 would soften every pixel.
        if (sw == dw && sh == dh) {
            ScaleScanRectBilinear(source, dest, sourceRect, destRect, clip);
            return;
        }
        // Growing both ways is bilinear, shrinking both ways is averaged, and a mixture goes to
        // the combined routine: 100 x 100 to 200 x 50 gives sx = 2 and sy = 0.5. A factor of
        // exactly 1 beside another also counts as mixed.
        const double sx = static_cast<double>(dw) / sw, sy = static_cast<double>(dh) / sh;
        if (sx > 1 && sy > 1) ScaleScanRectBilinear(source, dest, sourceRect, destRect, clip);
        else if (sx >= 1 || sy >= 1) ScaleScanRectAreaBilinear(source, dest, sourceRect, destRect, clip);
        else ScaleScanRectAreaAverage(source, dest, sourceRect, destRect, clip);
        return;
    }
    ScaleScanRectNearest(source, dest, sourceRect, destRect, area2);
}

void ComposeAlphaFrame(const TBmpScan* pict, TBmpScan& dest, const TRect& place, TAlphaScan& frame, bool smooth) {
    if (!Has24(dest) || !Has24(frame.Color)) return;
    TRect b = frame.Window;
    bool meets = true;
    // With FillWindow the photograph covers the whole opening and place is ignored; otherwise it
    // stays at place and b shrinks to the part seen through the opening.
    if (!frame.FillWindow) {
        TRect i;
        meets = IntersectRects(frame.Window, place, i) && AlphaWindowIsNonEmpty(frame.Window);
        if (meets) b = i;
    }
    StretchScanRectNearest(frame.Color, dest, frame.Color.Bounds, dest.Bounds);
    if (!meets) {
        // The photograph misses the opening, which gets the plain colour instead. A window of all
        // -1 is empty, and both the fill and the blend then do nothing.
        b = frame.Window;
        FillRect24(dest, b, frame.TransColor);
    } else if (pict && Has24(*pict)) {
        if (frame.FillWindow) {
            const int pw = pict->Bounds.Right, ph = pict->Bounds.Bottom, bw = b.Width(), bh = b.Height();
            if (pw > 0 && ph > 0 && bw > 0 && bh > 0) {
                // The larger ratio makes the photograph cover the opening. 400 x 300 on 100 x 100
                // gives k = 1/3, so gw = 133 and gh = 100, and PictDstRect starts 16 left of the
                // opening. That is where the uncropped photograph would lie; the drawing itself
                // uses the crop and b.
                const double k = std::max(static_cast<double>(bw) / pw, static_cast<double>(bh) / ph);
                const int gw = static_cast<int>(Round(pw * k)), gh = static_cast<int>(Round(ph * k));
                frame.PictDstRect = TRect{b.Left - (gw - bw) / 2, b.Top - (gh - bh) / 2, 0, 0};
                frame.PictDstRect.Right = frame.PictDstRect.Left + gw;
                frame.PictDstRect.Bottom = frame.PictDstRect.Top + gh;
                frame.PictSrcRect = CoverCropSource(pw, ph, bw, bh).Crop;
                StretchScanRectScaled(*pict, dest, frame.PictSrcRect, b, dest.Bounds, smooth);
            }
        } else {
            StretchScanRectScaled(*pict, dest, pict->Bounds, place, b, smooth);
        }
    } else {
        frame.PictSrcRect = frame.PictDstRect = b;
        FillRect24(dest, b, frame.TransColor);
    }
    if (!Has8(frame.Alpha)) return;
    TRect r;
    if (!Clip(b, dest.Bounds, r) || !Clip(r, frame.Color.Bounds, r) || !Clip(r, frame.Alpha.Bounds, r)) return;
    // The frame is blended back at its own pixel positions, without scaling, so it lines up with
    // the stretched frame when dest has the frame's size. b is only a box: mask values of 0 inside
    // it restore the frame where the opening is not rectangular.
    for (int y = r.Top; y < r.Bottom; ++y) {
        const uint8_t* m = frame.Alpha.Rows[static_cast<size_t>(y)];
        for (int x = r.Left; x < r.Right; ++x) {
            const uint8_t* c = frame.Color.Pixel24(x, y);
            uint8_t* d = dest.Pixel24(x, y);
            for (int k = 0; k < 3; ++k) d[k] = BlendAlphaChannel(m[x], c[k], d[k]);
        }
    }
}

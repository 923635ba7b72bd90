/*
 * Stretches 24-bit scans onto others by nearest pixel or bilinear mixing, with an optional 8-bit
 * mask and a blend level, and draws large pictures tile by tile. StretchScanMaskedRect does the
 * pixel work; StretchScanMasked first maps part of a frame back to the source. DrawScanSmooth
 * plans the tiles, stretches each one that isn't blank into a single reused buffer and hands it to
 * a sink. ScaleToGrayMask prepares a mask at a wanted size.
 */
#include "imaging/core/MaskedStretch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/core/Numbers.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/Orientation.h"
#include "imaging/core/Resample.h"

namespace {
bool Has24(const TBmpScan& s) { return s.Bitmap && s.Bitmap->BitCount() == 24 && !s.Rows.empty(); }
int RoundI(double v) { return static_cast<int>(Round(v)); }
}  // namespace

// The mask is read at source coordinates, not destination ones, so it must line up with the source
// picture. Destination pixels outside the scan are skipped.
void StretchScanMaskedRect(const TBmpScan& source, TBmpScan& dest, const TBmpScan& mask, bool smooth, int skip,
                           int level, const TRect& destRect, const TRect& sourceRect) {
    const int dw = destRect.Width(), dh = destRect.Height();
    if (dw <= 0 || dh <= 0 || !Has24(source) || !Has24(dest)) return;
    TRect sb = sourceRect;
    if (!IntersectRects(sourceRect, source.Bounds, sb) || sb.Width() <= 0 || sb.Height() <= 0) return;
    const bool useMask = mask.Bitmap && mask.Bitmap->BitCount() == 8 && !mask.Rows.empty();
    // The scale comes from the unclipped rectangle, so a source rectangle reaching past the
    // picture keeps its proportions; limitRow and limitCol then repeat the edge pixels.
    const double sx = static_cast<double>(sourceRect.Width()) / dw, sy = static_cast<double>(sourceRect.Height()) / dh;
    const int L = level & 0xFF, S = skip & 0xFF, full = 255 - S;
    auto limitRow = [&](int r) { return r < sb.Top ? sb.Top : r >= sb.Bottom ? sb.Bottom - 1 : r; };
    auto limitCol = [&](int c) { return c < sb.Left ? sb.Left : c >= sb.Right ? sb.Right - 1 : c; };
    for (int i = 0; i < dh; ++i) {
        const int dy = destRect.Top + i;
        if (dy < 0 || dy >= dest.Bounds.Bottom) continue;
        int upper, lower = 0;
        double fy = 0;
        if (smooth) {
            // Samples at pixel centres: when 2 rows become 4, i = 1 gives y = 0.5 * 1.5 - 0.5 =
            // 0.25, so three quarters of row 0 and one quarter of row 1.
            const double y = sy * (i + 0.5) - 0.5 + sourceRect.Top;
            const int iy = static_cast<int>(std::floor(y));
            fy = y - iy;
            upper = limitRow(iy);
            lower = limitRow(upper + 1);
        } else {
            upper = limitRow(RoundI(i * sy) + sourceRect.Top);
        }
        // Rows below the mask's end, like columns past its right edge further down, are drawn as
        // if there were no mask.
        const uint8_t* mrow = useMask && upper < mask.Bounds.Bottom ? mask.Rows[static_cast<size_t>(upper)] : nullptr;
        for (int a = 0; a < dw; ++a) {
            const int dx = destRect.Left + a;
            if (dx < 0 || dx >= dest.Bounds.Right) continue;
            uint8_t v[3];
            int col;
            if (smooth) {
                const double x = (a + 0.5) * sx - 0.5 + sourceRect.Left;
                const int ix = limitCol(static_cast<int>(std::floor(x)));
                const double fx = x - ix;
                const int ix1 = limitCol(ix + 1);
                const uint8_t* p00 = source.Pixel24(ix, upper);
                const uint8_t* p10 = source.Pixel24(ix1, upper);
                const uint8_t* p01 = source.Pixel24(ix, lower);
                const uint8_t* p11 = source.Pixel24(ix1, lower);
                for (int c = 0; c < 3; ++c) {
                    const double r = p00[c] + (p10[c] - p00[c]) * fx + (p00[c] + p11[c] - p10[c] - p01[c]) * fx * fy +
                        (p01[c] - p00[c]) * fy;
                    // The clamp keeps a value outside 0 to 255 from wrapping round in the cast.
                    v[c] = static_cast<uint8_t>(std::clamp(RoundI(r), 0, 255));
                }
                col = ix;
            } else {
                col = limitCol(RoundI(a * sx) + sourceRect.Left);
                std::memcpy(v, source.Pixel24(col, upper), 3);
            }
            uint8_t* d = dest.Pixel24(dx, dy);
            if (mrow && col < mask.Bounds.Right) {
                const int m = mrow[col];
                // A mask value equal to `skip` leaves the destination pixel as it is, and 255 -
                // skip takes the stretched colour unmixed.
                if (m == S) continue;
                if (m != full)
                    for (int c = 0; c < 3; ++c) v[c] = static_cast<uint8_t>((v[c] * (255 - m) + d[c] * m) >> 8);
            }
            // Full level needs its own copy: the mix divides by 256, so 255 at level 255 would
            // come out as 254.
            if (L == 255) std::memcpy(d, v, 3);
            else
                for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((v[c] * L + d[c] * (255 - L)) / 256);
        }
    }
}

void StretchScanMasked(const TBmpScan& source, TBmpScan& dest, const TBmpScan& mask, bool smooth, int level,
                       const TRect& part, const TRect& frame) {
    const int fw = frame.Width(), fh = frame.Height();
    if (fw <= 0 || fh <= 0 || !source.Bitmap) return;
    const TRect& b = source.Bounds;
    // With a 200-wide source, a frame from 0 to 100 and a part from 25 to 75, kx is 2 and the part
    // covers source columns 50 to 150.
    const double kx = static_cast<double>(b.Width()) / fw, ky = static_cast<double>(b.Height()) / fh;
    // The part mapped back from the frame onto the source.
    const TRect src{b.Left + RoundI((part.Left - frame.Left) * kx), b.Top + RoundI((part.Top - frame.Top) * ky),
                    b.Left + RoundI((part.Right - frame.Left) * kx), b.Top + RoundI((part.Bottom - frame.Top) * ky)};
    StretchScanMaskedRect(source, dest, mask, smooth, 0, level, part, src);
}

// Unlike StretchScanMaskedRect, this skips samples that fall outside the source, leaving those
// destination pixels alone instead of repeating the edge.
void StretchScanBlendNearest(const TBmpScan& source, TBmpScan& dest, const TRect& sourceRect, int level,
                             const TRect& destRect) {
    const int dw = destRect.Width(), dh = destRect.Height();
    if (dw <= 0 || dh <= 0 || !Has24(source) || !Has24(dest)) return;
    const double sx = static_cast<double>(sourceRect.Width()) / dw, sy = static_cast<double>(sourceRect.Height()) / dh;
    const int L = level & 0xFF;
    for (int i = 0; i < dh; ++i) {
        const int r = RoundI(i * sy) + sourceRect.Top, dy = destRect.Top + i;
        if (r < source.Bounds.Top || r >= source.Bounds.Bottom || dy < 0 || dy >= dest.Bounds.Bottom) continue;
        for (int l = 0; l < dw; ++l) {
            const int c = RoundI(l * sx) + sourceRect.Left, dx = destRect.Left + l;
            if (c < source.Bounds.Left || c >= source.Bounds.Right || dx < 0 || dx >= dest.Bounds.Right) continue;
            const uint8_t* s = source.Pixel24(c, r);
            uint8_t* d = dest.Pixel24(dx, dy);
            // The weights add up to 256, so level 0 leaves the destination exactly as it was;
            // level 128 with source 200 and destination 100 gives 150.
            if (L == 255) std::memcpy(d, s, 3);
            else
                for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((L * s[k] + (256 - L) * d[k]) / 256);
        }
    }
}

// The old mask is freed first, and a failure on the way frees it again, so the caller gets either
// a complete mask or an empty one.
void ScaleToGrayMask(const TDibBitmap* bitmap, TBmpScan& mask, int w, bool smooth, int h) {
    FreeScan(mask);
    if (!bitmap || bitmap->Empty() || w <= 0 || h <= 0) return;
    try {
        std::unique_ptr<TDibBitmap> scaled;
        // Area-bilinear resizing is used only when the height grows and the width doesn't shrink;
        // other cases go through ResampleBitmap24.
        if (smooth && w >= bitmap->Width() && h > bitmap->Height()) {
            // Works on a clone because SetBitCount changes the bitmap in place and the caller's
            // must stay as it is.
            auto src24 = CloneBitmap(bitmap);
            if (src24 && src24->BitCount() != 24) src24->SetBitCount(24);
            TBmpScan s, d;
            AttachScanGraphic(s, src24.get());
            CreateScan(d, w, h, 24);
            ResizeScanAreaBilinear(s, d);
            scaled = d.ReleaseBitmap();
        } else {
            scaled = ResampleBitmap24(bitmap, w, h);
        }
        if (!scaled) return;
        TBmpScan s;
        AttachScanGraphic(s, scaled.get());
        if (!MakeGrayMaskScan(s, mask)) FreeScan(mask);
    } catch (...) {
        FreeScan(mask);
    }
}

// Ink is any byte other than 255, so only pure white counts as blank. The part outside the scan is
// ignored, and the search stops at the first hit.
bool RectHasInk(const TBmpScan& scan, const TRect& rect) {
    TRect r = rect;
    if (!Has24(scan) || !IntersectRects(rect, scan.Bounds, r)) return false;
    for (int y = r.Top; y < r.Bottom; ++y) {
        const uint8_t* p = scan.Pixel24(r.Left, y);
        for (int i = 0; i < 3 * r.Width(); ++i)
            if (p[i] != 255) return true;
    }
    return false;
}

// ---- tiles ---------------------------------------------------------------------------------

TMySepDIB PlanSmoothTiles(int w, int h, int Wd, int Hd, bool noSubsample) {
    TMySepDIB p;
    p.DestWidth = Wd;
    p.DestHeight = Hd;
    if (w <= 0 || h <= 0 || Wd <= 0 || Hd <= 0) return p;
    // Enlarging to a big target is split: the buffer is filled at a half or a quarter of the size
    // and the sink stretches the rest. 500 to 2400 is at least fourfold, so the work width is 600
    // and ScaleX 1.2.
    if (!noSubsample && Wd > 255 && w < Wd) p.FactorX = Wd >= 4 * w ? 4 : Wd >= 2 * w ? 2 : 1;
    if (!noSubsample && Hd > 256 && h < Hd) p.FactorY = Hd >= 4 * h ? 4 : Hd >= 2 * h ? 2 : 1;
    p.WorkWidth = Wd / p.FactorX;
    p.WorkHeight = Hd / p.FactorY;
    p.ScaleX = static_cast<long double>(p.WorkWidth) / w;
    p.ScaleY = static_cast<long double>(p.WorkHeight) / h;
    auto ceilDiv = [](long double a, long double b) { return static_cast<int>(std::ceil(a / b)); };
    // Aims at target tiles of about 1024 pixels. For 500 to 2400 that is 3 columns; tw is first
    // 167, the count is taken again as 3, and tw becomes 500 / 3 = 166 with target tiles 800 wide.
    // The minimum of 1 keeps the divisions valid for tiny sources.
    int c = ceilDiv(Wd, 1024), r = ceilDiv(Hd, 1024);
    int tw = std::max(1, RoundI(static_cast<double>(w) / c)), th = std::max(1, RoundI(static_cast<double>(h) / r));
    c = ceilDiv(w, tw);
    tw = w / c;
    r = ceilDiv(h, th);
    th = h / r;
    p.Columns = c;
    p.Rows = r;
    p.TileWidth = tw;
    p.TileHeight = th;
    p.DestTileWidth = Wd / c;
    p.DestTileHeight = Hd / r;
    // The last column and row also carry the w mod c and h mod r rest of the picture.
    p.BufferWidth = RoundI(static_cast<double>((tw + w % c) * p.ScaleX));
    p.BufferHeight = RoundI(static_cast<double>((th + h % r) * p.ScaleY));
    return p;
}

// The last column and row end at the picture's and the target's own edges, which takes up the
// division rests: in the 500-wide example the source columns are 0 to 166, 166 to 332 and 332 to
// 500.
std::vector<TSmoothTile> SmoothTiles(const TMySepDIB& p, int w, int h, const TRect& rect) {
    std::vector<TSmoothTile> tiles;
    for (int j = 0; j < p.Rows; ++j)
        for (int k = 0; k < p.Columns; ++k) {
            TSmoothTile t;
            t.Source = TRect{k * p.TileWidth, j * p.TileHeight, k == p.Columns - 1 ? w : k * p.TileWidth + p.TileWidth,
                             j == p.Rows - 1 ? h : j * p.TileHeight + p.TileHeight};
            const int dl = rect.Left + k * p.DestTileWidth, dt = rect.Top + j * p.DestTileHeight;
            t.Dest = TRect{dl, dt, k == p.Columns - 1 ? rect.Right : std::min(dl + p.DestTileWidth, rect.Right),
                           j == p.Rows - 1 ? rect.Bottom : std::min(dt + p.DestTileHeight, rect.Bottom)};
            // Starts at 0,0 for each tile because they all use the same corner of one buffer.
            t.Scaled = TRect{0, 0, RoundI(static_cast<double>(t.Source.Width() * p.ScaleX)),
                             RoundI(static_cast<double>(t.Source.Height() * p.ScaleY))};
            tiles.push_back(t);
        }
    return tiles;
}

bool DrawScanSmooth(const TBmpScan& scan, const TRect& rect, bool noSubsample, bool rotate, bool smooth,
                    const TTileSink& draw) {
    if (!Has24(scan)) return false;
    if (rotate) {
        const int w = scan.Bounds.Width(), h = scan.Bounds.Height();
        // Turns the picture a quarter, left when it is taller than wide and right otherwise, then
        // draws it with the axes of `rect` swapped. The sink therefore receives swapped
        // destination coordinates. Passing false for `rotate` ends the recursion.
        std::unique_ptr<TDibBitmap> turned = h > w ? RotateBitmapLeft(scan.Bitmap) : RotateBitmapRight(scan.Bitmap);
        if (!turned) return false;
        TBmpScan t;
        AttachScanGraphic(t, turned.get());
        return DrawScanSmooth(t, TRect{rect.Top, rect.Left, rect.Bottom, rect.Right}, noSubsample, false, smooth, draw);
    }
    const int w = scan.Bounds.Width(), h = scan.Bounds.Height();
    const TMySepDIB plan = PlanSmoothTiles(w, h, rect.Width(), rect.Height(), noSubsample);
    if (plan.BufferWidth <= 0 || plan.BufferHeight <= 0) return false;
    TBmpScan buffer;
    CreateScan(buffer, plan.BufferWidth, plan.BufferHeight, 24);
    if (!buffer.Bitmap) return false;
    const TBmpScan none;
    for (const TSmoothTile& t : SmoothTiles(plan, w, h, rect)) {
        // Blank tiles never reach the sink, so the target keeps what it showed there, and the
        // function still answers true.
        if (!RectHasInk(scan, t.Source) || t.Scaled.Width() <= 0 || t.Scaled.Height() <= 0) continue;
        // Level 255 without a mask overwrites the whole scaled area, so nothing of the previous
        // tile shows through. The sink must use the buffer before it returns, as the next tile
        // replaces its contents.
        StretchScanMaskedRect(scan, buffer, none, smooth, 0, 255, t.Scaled, t.Source);
        if (draw) draw(*buffer.Bitmap, t.Scaled, t.Dest);
    }
    return true;
}

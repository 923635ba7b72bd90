#include "imaging/core/SkinSlice.h"

#include <algorithm>
#include <cstring>

#include "imaging/core/Resample.h"

void NineSliceRects(TRect out[9], int w, int h, int left, int top, int right, int bottom) {
    const int xs[4] = {0, left, w - right, w};
    const int ys[4] = {0, top, h - bottom, h};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[r * 3 + c] = TRect{xs[c], ys[r], xs[c + 1], ys[r + 1]};
}

namespace {

bool NonEmpty(const TRect& r) { return r.Left < r.Right && r.Top < r.Bottom; }

TRect Moved(TRect r, int dx, int dy) { return TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }

void DrawGrid(const TBmpScan& skin, TBmpScan& dest, const TRect src[9], const TRect dst[9], bool fillCenter) {
    for (int i = 0; i < 9; ++i) {
        if (i == 4 && !fillCenter) continue;
        if (NonEmpty(src[i]) && NonEmpty(dst[i])) StretchScanRectNearest(skin, dest, src[i], dst[i]);
    }
}

// 1:1 copy of a w x h block, clipped to both pictures.
void CopyBlock(const TBmpScan& s, int sx, int sy, TBmpScan& d, int dx, int dy, int w, int h) {
    if (w <= 0 || h <= 0 || s.Rows.empty() || d.Rows.empty()) return;
    for (int j = 0; j < h; ++j) {
        const int y = sy + j, ty = dy + j;
        if (y < 0 || ty < 0 || y >= s.Bounds.Bottom || ty >= d.Bounds.Bottom) continue;
        int x0 = std::max({0, -sx, -dx});
        int x1 = std::min({w, s.Bounds.Right - sx, d.Bounds.Right - dx});
        if (x1 > x0) std::memmove(d.Pixel24(dx + x0, ty), s.Pixel24(sx + x0, y), 3 * static_cast<size_t>(x1 - x0));
    }
}

}  // namespace

void DrawScanNineSlice(const TBmpScan& skin, TBmpScan& dest, const TRect& destRect, bool fillCenter, const TRect& m) {
    if (!skin.Bitmap || !dest.Bitmap) return;
    TRect src[9], dst[9];
    NineSliceRects(src, skin.Bitmap->Width(), skin.Bitmap->Height(), m.Left, m.Top, m.Right, m.Bottom);
    NineSliceRects(dst, destRect.Width(), destRect.Height(), m.Left, m.Top, m.Right, m.Bottom);
    for (auto& r : dst) r = Moved(r, destRect.Left, destRect.Top);
    DrawGrid(skin, dest, src, dst, fillCenter);
}

void DrawScanNineSliceFull(const TBmpScan& skin, TBmpScan& dest, const TRect& destRect, const TRect& margins) {
    DrawScanNineSlice(skin, dest, destRect, true, margins);
}

void DrawBitmapNineSlice(TDibBitmap* skin, TDibBitmap* dest, const TRect& destRect, int left, int top, int right,
                         int bottom) {
    if (!skin || !dest) return;
    TBmpScan s, d;
    AttachScanGraphic(s, skin);
    AttachScanGraphic(d, dest);
    TRect r;
    if (!ImgIntersectRects(destRect, d.Bounds, r) || !NonEmpty(r)) return;
    DrawScanNineSlice(s, d, r, true, TRect{left, top, right, bottom});
}

void StretchScanInner(const TBmpScan& skin, TBmpScan& dest, const TRect& destRect, const TRect& m) {
    if (!skin.Bitmap || !dest.Bitmap) return;
    const TRect inner{m.Left, m.Top, skin.Bitmap->Width() - m.Right, skin.Bitmap->Height() - m.Bottom};
    if (NonEmpty(inner)) StretchBitmapRectNearest(skin.Bitmap, dest.Bitmap, inner, destRect);
}

void DrawBitmapThreeSliceH(TDibBitmap* skin, TDibBitmap* dest, const TRect& destRect, int leftCap, int rightCap) {
    if (!skin || !dest) return;
    TBmpScan s, d;
    AttachScanGraphic(s, skin);
    AttachScanGraphic(d, dest);
    // A grid whose top row is the whole height: only its three upper cells are drawn.
    TRect src[9], dst[9];
    NineSliceRects(src, skin->Width(), skin->Height(), leftCap, skin->Height(), rightCap, 0);
    NineSliceRects(dst, destRect.Width(), destRect.Height(), leftCap, destRect.Height(), rightCap, 0);
    for (auto& r : dst) r = Moved(r, destRect.Left, destRect.Top);
    DrawGrid(s, d, src, dst, true);
}

void DrawTransitionFrame(const TBmpScan& a, const TBmpScan& b, TBmpScan& dest, int kind, int progress, const TRect& rect) {
    const int W = rect.Width(), H = rect.Height(), ox = rect.Left, oy = rect.Top;
    // One part: the block of `from` at (sx, sy) copied to (dx, dy), w x h, all relative to rect.
    auto part = [&](const TBmpScan& from, int sx, int sy, int dx, int dy, int w, int h) {
        CopyBlock(from, ox + sx, oy + sy, dest, ox + dx, oy + dy, w, h);
    };
    switch (kind) {
    case 3: {
        const int s = progress * W / 100;
        part(b, W - s, 0, 0, 0, s, H);
        part(a, s, 0, s, 0, W - s, H);
        break;
    }
    case 4: {
        const int s = progress * W / 100;
        part(b, 0, 0, W - s, 0, s, H);
        part(a, 0, 0, 0, 0, W - s, H);
        break;
    }
    case 5: {
        const int s = progress * H / 100;
        part(b, 0, H - s, 0, 0, W, s);
        part(a, 0, s, 0, s, W, H - s);
        break;
    }
    case 6: {
        const int s = progress * H / 100;
        part(b, 0, 0, 0, H - s, W, s);
        part(a, 0, 0, 0, 0, W, H - s);
        break;
    }
    case 7: {
        const int e = W / 2 - progress * W / 200;
        part(a, W / 2 - e, 0, 0, 0, e, H);
        part(a, W / 2, 0, W - e, 0, e, H);
        part(b, e, 0, e, 0, W - 2 * e, H);
        break;
    }
    case 8: {
        const int e = H / 2 - progress * H / 200;
        part(a, 0, H / 2 - e, 0, 0, W, e);
        part(a, 0, H / 2, 0, H - e, W, e);
        part(b, 0, e, 0, e, W, H - 2 * e);
        break;
    }
    case 9: {
        const int e = progress * W / 200;
        part(b, W / 2 - e, 0, 0, 0, e, H);
        part(b, W / 2, 0, W - e, 0, e, H);
        part(a, e, 0, e, 0, W - 2 * e, H);
        break;
    }
    case 10: {
        const int e = progress * H / 200;
        part(b, 0, H / 2 - e, 0, 0, W, e);
        part(b, 0, H / 2, 0, H - e, W, e);
        part(a, 0, e, 0, e, W, H - 2 * e);
        break;
    }
    default: break;
    }
}

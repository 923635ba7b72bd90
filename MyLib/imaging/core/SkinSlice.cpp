/*
 * Draws skin pictures at any size by cutting source and destination into matching 3 x 3 grids, and
 * composes single frames of slide and door transitions. NineSliceRects makes both grids from the
 * same margins, so corners keep their size while edges and centre stretch. The destination grid is
 * made at zero and then moved into place. Transitions share only the clipped block copy with the
 * skin code: each frame is put together from bands of the two pictures, with no state kept between
 * frames.
 */
#include "imaging/core/SkinSlice.h"

#include <algorithm>
#include <cstring>

#include "imaging/core/PixelCompose.h"
#include "imaging/core/Resample.h"

// Width 20 with margins of 4 gives the cuts 0, 4, 16, 20. If the margins exceed the size, as with
// width 6, the cuts are 0, 4, 2, 6: the middle column is inverted, which NonEmpty later rejects,
// and the outer columns overlap.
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
        // Cell 4 is the centre; leaving it out keeps what the destination already shows there.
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
        // Columns are clipped against both pictures at once. With sx = -3, dx = 2 and w = 10 the
        // copy starts at column 3, the first one that exists in the source, and lands at
        // destination column 5.
        int x0 = std::max({0, -sx, -dx});
        int x1 = std::min({w, s.Bounds.Right - sx, d.Bounds.Right - dx});
        // memmove, since source and destination may be the same picture and a row may then overlap
        // itself.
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
    // The grid is laid out in the clipped rectangle, not the one asked for. A rectangle from -10
    // to 50 is drawn as one from 0 to 50, with its left corners whole at 0.
    if (!IntersectRects(destRect, d.Bounds, r) || !NonEmpty(r)) return;
    DrawScanNineSlice(s, d, r, true, TRect{left, top, right, bottom});
}

void StretchScanInner(const TBmpScan& skin, TBmpScan& dest, const TRect& destRect, const TRect& m) {
    if (!skin.Bitmap || !dest.Bitmap) return;
    // The skin without its margins is stretched over the whole destination rectangle, so no border
    // is drawn.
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
    // The row cuts become 0, H, H, H, so the lower two rows have no height and DrawGrid skips
    // them.
    NineSliceRects(src, skin->Width(), skin->Height(), leftCap, skin->Height(), rightCap, 0);
    NineSliceRects(dst, destRect.Width(), destRect.Height(), leftCap, destRect.Height(), rightCap, 0);
    for (auto& r : dst) r = Moved(r, destRect.Left, destRect.Top);
    DrawGrid(s, d, src, dst, true);
}

void DrawSkinCornerKeyed(TDibBitmap* skin, TDibBitmap* work, TDibBitmap* target, int offsetX, int offsetY,
                         TDibBitmap* background, TColor key, const TRect& targetRect, const TRect& skinRect) {
    if (!skin || !target || !NonEmpty(skinRect)) return;
    const int w = targetRect.Width(), h = targetRect.Height();
    if (background && work && w > 0 && h > 0) {
        // The work bitmap is scratch space that is replaced only when too small or not 24-bit, so
        // repeated calls can reuse it. It is assigned in place, which keeps the caller's pointer
        // valid, and this must happen before the scan is attached to it below.
        if (work->Width() < w || work->Height() < h || work->BitCount() != 24) *work = TDibBitmap(w, h, 24);
        TBmpScan bg, wk, tg;
        AttachScanGraphic(bg, background);
        AttachScanGraphic(wk, work);
        AttachScanGraphic(tg, target);
        // Background, then skin, then target: the composition happens in the work bitmap, so the
        // target receives finished pixels in one copy.
        CopyBlock(bg, targetRect.Left + offsetX, targetRect.Top + offsetY, wk, 0, 0, w, h);
        CopyBitmapRectKeyed(skin, work, work, 0, 0, TRect{0, 0, w, h}, skinRect, key);
        CopyBlock(wk, 0, 0, tg, targetRect.Left, targetRect.Top, w, h);
    } else {
        TBmpScan s, t;
        AttachScanGraphic(s, skin);
        AttachScanGraphic(t, target);
        // The plain copy takes its size from the skin rectangle and applies no key, so pixels of
        // the key colour are copied too.
        CopyBlock(s, skinRect.Left, skinRect.Top, t, targetRect.Left, targetRect.Top, skinRect.Width(),
                  skinRect.Height());
    }
}

void DrawSkinNineSliceKeyed(TDibBitmap* skin, TDibBitmap* work, TDibBitmap* target, bool cornersOnly, int offsetX,
                            int offsetY, TDibBitmap* background, TColor key, int left, int top, int right, int bottom,
                            const TRect& destRect) {
    if (!skin || !target) return;
    TRect src[9], dst[9];
    NineSliceRects(src, skin->Width(), skin->Height(), left, top, right, bottom);
    NineSliceRects(dst, destRect.Width(), destRect.Height(), left, top, right, bottom);
    for (auto& r : dst) r = Moved(r, destRect.Left, destRect.Top);
    for (int i = 0; i < 9; ++i) {
        const bool corner = i == 0 || i == 2 || i == 6 || i == 8;
        if (corner) {
            // Without a work bitmap the corners are left out altogether; with one but no
            // background they are copied without the key.
            if (work) DrawSkinCornerKeyed(skin, work, target, offsetX, offsetY, background, key, dst[i], src[i]);
        } else if (!cornersOnly && NonEmpty(src[i]) && NonEmpty(dst[i])) {
            StretchBitmapRectNearest(skin, target, src[i], dst[i]);
        }
    }
}

namespace {

// The band [from, from + len) of the picture along the axis, copied to [to, to + len) across the
// whole other side of the frame's rectangle.
void CopyBand(const TBmpScan& pict, TBmpScan& dest, const TRect& rect, bool horizontal, int from, int to, int len) {
    // The same rectangle places the band in both pictures, so picture and destination must share
    // one coordinate system.
    if (horizontal) CopyBlock(pict, rect.Left + from, rect.Top, dest, rect.Left + to, rect.Top, len, rect.Height());
    else CopyBlock(pict, rect.Left, rect.Top + from, dest, rect.Left, rect.Top + to, rect.Width(), len);
}

}  // namespace

void SlideTransitionFrame(const TBmpScan& a, const TBmpScan& b, TBmpScan& dest, int kind, int progress,
                          const TRect& rect) {
    if (kind < 3 || kind > 6) return;
    const bool horizontal = kind <= 4;
    const int n = horizontal ? rect.Width() : rect.Height();
    // s is how many pixels of b show. At progress 25 and n = 200 it is 50; at 0 the band of b is
    // empty and CopyBlock returns at once, and at 100 the same happens to a.
    const int s = progress * n / 100;
    if (kind == 3 || kind == 5) {
        // b's far end enters at the near side and pushes nothing: a keeps its place.
        CopyBand(b, dest, rect, horizontal, n - s, 0, s);
        // With n = 200 and s = 50, b's pixels 150..200 appear at 0..50, while a still shows its
        // own 50..200.
        CopyBand(a, dest, rect, horizontal, s, s, n - s);
    } else {
        // The mirrored case: b's first 50 pixels appear at 150..200, and a keeps 0..150.
        CopyBand(b, dest, rect, horizontal, 0, n - s, s);
        CopyBand(a, dest, rect, horizontal, 0, 0, n - s);
    }
}

void DoorTransitionFrame(const TBmpScan& a, const TBmpScan& b, TBmpScan& dest, int kind, int progress,
                         const TRect& rect) {
    if (kind < 7 || kind > 10) return;
    const bool horizontal = kind == 7 || kind == 9;
    // Odd kinds split the width and even kinds the height; opening and closing differ only in
    // which picture supplies the leaves.
    const bool opening = kind <= 8;
    const int n = horizontal ? rect.Width() : rect.Height();
    // Leaf width: a's leaves shrink towards the sides, b's grow from them.
    const int e = opening ? n / 2 - progress * n / 200 : progress * n / 200;
    const TBmpScan& leaves = opening ? a : b;
    const TBmpScan& middle = opening ? b : a;
    // With n = 200 and progress 25, opening gives e = 75: a's 25..100 moves to 0..75, its 100..175
    // moves to 125..200, and b shows in place at 75..125. Closing gives e = 25, with b as the
    // leaves. The middle takes n - 2 * e, so an odd n leaves no gap.
    CopyBand(leaves, dest, rect, horizontal, n / 2 - e, 0, e);
    CopyBand(leaves, dest, rect, horizontal, n / 2, n - e, e);
    CopyBand(middle, dest, rect, horizontal, e, e, n - 2 * e);
}

void DrawTransitionFrame(const TBmpScan& a, const TBmpScan& b, TBmpScan& dest, int kind, int progress,
                         const TRect& rect) {
    // For a kind outside 3 to 10 the destination is left untouched.
    if (kind >= 3 && kind <= 6) SlideTransitionFrame(a, b, dest, kind, progress, rect);
    else if (kind >= 7 && kind <= 10) DoorTransitionFrame(a, b, dest, kind, progress, rect);
}

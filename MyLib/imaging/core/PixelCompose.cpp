/*
 * Combines 24-bit pictures pixel by pixel: copies that leave out a key colour, blends by a level
 * or an 8-bit mask, and tints. Scan routines check depths and clip first; the placed ones let
 * Place set the work areas of the sources, which the row loops then read. The bitmap routines go
 * through KeyedPrologue, which lays B into D so that skipped key pixels show B. The meaning of
 * level differs: in some routines it is the share of A, in others that of B. Unsuitable depths and
 * empty overlaps end a call without an error.
 */
#include "imaging/core/PixelCompose.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "imaging/core/Resample.h"

namespace {

// A key colour split once into the byte order of the pixels, blue first, so the test in the inner
// loops is three comparisons. The match is exact: a pixel one step off in one channel counts as
// picture.
struct TKey {
    uint8_t B, G, R;
    explicit TKey(TColor c) : B(GetBValue(c)), G(GetGValue(c)), R(GetRValue(c)) {}
    bool Is(const uint8_t* p) const { return p[0] == B && p[1] == G && p[2] == R; }
};

// Keeps the low 8 bits, so levels wrap instead of being limited: 256 gives 0, 300 gives 44 and -1
// gives 255.
int LevelOf(int level) { return level & 0xFF; }

bool Is24(const TBmpScan& s) { return s.Bitmap && s.Bitmap->BitCount() == 24 && !s.Rows.empty(); }
bool Is8(const TBmpScan& s) { return s.Bitmap && s.Bitmap->BitCount() == 8 && !s.Rows.empty(); }

TRect BoundsOf(const TDibBitmap& b) { return TRect{0, 0, b.Width(), b.Height()}; }

// Clips r to bounds; false when nothing is left.
bool ClipTo(TRect& r, const TRect& bounds) {
    // The intersection goes into a copy, so r is unchanged when there is no overlap.
    TRect c = r;
    if (!IntersectRects(r, bounds, c)) return false;
    r = c;
    return r.Width() > 0 && r.Height() > 0;
}

// Keeps the work areas of the scans as they were on entry.
struct TAreaGuard {
    TBmpScan& S;
    int32_t X, Y, W, H;
    explicit TAreaGuard(TBmpScan& s) : S(s), X(s.X), Y(s.Y), W(s.Width), H(s.Height) {}
    // Runs on every way out, also when Place fails after it has already moved the area of one
    // scan.
    ~TAreaGuard() {
        S.X = X;
        S.Y = Y;
        S.Width = W;
        S.Height = H;
    }
};

// The placed-routine frame: destination rectangle at (x, y) of rectA's size clipped to d, the
// sources' work areas set to their rectangles; the processed size in w, h.
struct TPlaced {
    TRect Dest;
    int W = 0, H = 0;
};

bool Place(TBmpScan& a, const TRect& rectA, TBmpScan& b, const TRect& rectB, const TBmpScan& d, int x, int y,
           TPlaced& out) {
    if (d.Rows.empty() || a.Rows.empty() || b.Rows.empty()) return false;
    // Only rectA gives the size; of rectB just the top-left corner is used.
    TRect dest{x, y, x + rectA.Width(), y + rectA.Height()};
    TRect clipped = dest;
    if (!IntersectRects(dest, d.Bounds, clipped)) return false;
    const int cw = clipped.Width(), ch = clipped.Height();
    // Place moves the work areas of A and B and does not put them back; a routine whose caller
    // relies on them holds a TAreaGuard.
    if (!SetScanArea(a, rectA.Left, rectA.Top, cw, ch)) return false;
    if (!SetScanArea(b, rectB.Left, rectB.Top, cw, ch)) return false;
    // Setting an area may shorten it at the edge of its scan, so the smallest extent counts: 80
    // columns left in D, 60 in A and 70 in B give 60. The loops have to use W and H, because Dest
    // can be larger than what is processed.
    out.W = std::min({cw, a.Width, b.Width});
    out.H = std::min({ch, a.Height, b.Height});
    out.Dest = clipped;
    return out.W > 0 && out.H > 0;
}

// Runs f on each pixel triple of the placed frame, given as pointers to the blue byte in A, B and
// D. Needs a Place that succeeded on the same scans, since it reads their work areas and makes no
// range checks itself.
template <class F>
void ForPlaced24(TBmpScan& a, TBmpScan& b, TBmpScan& d, const TPlaced& p, F f) {
    for (int j = 0; j < p.H; ++j) {
        const uint8_t* pa = a.Pixel24(a.X, a.Y + j);
        const uint8_t* pb = b.Pixel24(b.X, b.Y + j);
        uint8_t* pd = d.Pixel24(p.Dest.Left, p.Dest.Top + j);
        for (int i = 0; i < p.W; ++i, pa += 3, pb += 3, pd += 3) f(pa, pb, pd);
    }
}

}  // namespace

// ---- keyed copies --------------------------------------------------------------------------

void CopyScanRectKeyed(const TBmpScan& source, TBmpScan& dest, const TRect& sourceRect, TColor key, TPoint destPoint) {
    if (!Is24(source) || !Is24(dest)) return;
    const TKey k(key);
    for (int j = 0; j < sourceRect.Height(); ++j) {
        const int sy = sourceRect.Top + j, dy = destPoint.Y + j;
        // Each row and column is tested on both sides instead of clipping beforehand, so source
        // and target stay aligned: with a source left of -5 and a target x of 10, the first pixel
        // drawn is source column 0 at target column 15.
        if (sy < 0 || sy >= source.Bounds.Bottom || dy < 0 || dy >= dest.Bounds.Bottom) continue;
        for (int i = 0; i < sourceRect.Width(); ++i) {
            const int sx = sourceRect.Left + i, dx = destPoint.X + i;
            if (sx < 0 || sx >= source.Bounds.Right || dx < 0 || dx >= dest.Bounds.Right) continue;
            const uint8_t* s = source.Pixel24(sx, sy);
            if (!k.Is(s)) std::copy(s, s + 3, dest.Pixel24(dx, dy));
        }
    }
}

// Brings the three rectangles to one common size inside their bitmaps, so that callers can walk
// them with the same offsets. After false, rectA and rectB may already be clipped and should not
// be used.
bool ClipComposeRects(const TDibBitmap& a, const TDibBitmap& b, const TDibBitmap& d, int x, int y, TRect& rectB,
                      TRect& rectA, TRect& destRect) {
    if (!IntersectRects(rectA, BoundsOf(a), rectA)) return false;
    if (!IntersectRects(rectB, BoundsOf(b), rectB)) return false;
    TRect dest{x, y, x + std::min(rectA.Width(), rectB.Width()), y + std::min(rectA.Height(), rectB.Height())};
    if (!IntersectRects(dest, BoundsOf(d), dest)) return false;
    destRect = dest;
    // Both sources keep their corner and take the final size. With rectA 100 x 100, rectB 80 x 120
    // and x = 950 in a D of 1000 x 1000, the target is first 80 x 100, then 50 x 100, and so are
    // all three.
    rectA.Right = rectA.Left + dest.Width();
    rectA.Bottom = rectA.Top + dest.Height();
    rectB.Right = rectB.Left + dest.Width();
    rectB.Bottom = rectB.Top + dest.Height();
    return true;
}

namespace {
// Clips, copies B's rectangle to D; answers the destination rectangle; false when empty.
bool KeyedPrologue(TDibBitmap* a, TDibBitmap* b, TDibBitmap* d, int x, int y, TRect& rectB, TRect& rectA, TRect& dest) {
    if (!a || !b || !d || a->BitCount() != 24 || b->BitCount() != 24 || d->BitCount() != 24) return false;
    if (!ClipComposeRects(*a, *b, *d, x, y, rectB, rectA, dest)) return false;
    if (dest.Width() <= 0 || dest.Height() <= 0) return false;
    if (b == d && rectB.Left == dest.Left && rectB.Top == dest.Top) return true;  // already in place
    // When b and d are the same bitmap, the two stretches of a row can overlap, which memmove
    // allows.
    for (int j = 0; j < dest.Height(); ++j)
        std::memmove(d->ScanLine(dest.Top + j) + 3 * dest.Left, b->ScanLine(rectB.Top + j) + 3 * rectB.Left,
                     3 * static_cast<size_t>(dest.Width()));
    return true;
}
}  // namespace

int CopyBitmapRectKeyed(TDibBitmap* a, TDibBitmap* b, TDibBitmap* d, int x, int y, TRect rectB, TRect rectA,
                        TColor key) {
    TRect dest;
    // D holds B's pixels from here on, so only the pixels of A that differ from the key are left
    // to copy. The answer is 0 when nothing could be drawn and 1 otherwise.
    if (!KeyedPrologue(a, b, d, x, y, rectB, rectA, dest)) return 0;
    const TKey k(key);
    for (int j = 0; j < dest.Height(); ++j) {
        const uint8_t* pa = a->ScanLine(rectA.Top + j) + 3 * rectA.Left;
        uint8_t* pd = d->ScanLine(dest.Top + j) + 3 * dest.Left;
        for (int i = 0; i < dest.Width(); ++i, pa += 3, pd += 3)
            if (!k.Is(pa)) std::copy(pa, pa + 3, pd);
    }
    return 1;
}

void BlendBitmapRectKeyed(TDibBitmap* a, TDibBitmap* b, TDibBitmap* d, int x, int y, TRect rectB, TRect rectA,
                          int level, TColor key) {
    // The sign selects the kind of mix further down and the size its strength; 256 wraps to 0.
    const int L = std::abs(level) % 256;
    if (L == 255) {
        CopyBitmapRectKeyed(a, b, d, x, y, rectB, rectA, key);
        return;
    }
    TRect dest;
    if (!KeyedPrologue(a, b, d, x, y, rectB, rectA, dest)) return;
    const TKey k(key);
    for (int j = 0; j < dest.Height(); ++j) {
        const uint8_t* pa = a->ScanLine(rectA.Top + j) + 3 * rectA.Left;
        const uint8_t* pb = b->ScanLine(rectB.Top + j) + 3 * rectB.Left;
        uint8_t* pd = d->ScanLine(dest.Top + j) + 3 * dest.Left;
        for (int i = 0; i < dest.Width(); ++i, pa += 3, pb += 3, pd += 3) {
            // D already has B's pixel here from the prologue.
            if (k.Is(pa)) continue;
            // A positive level is the share of A: with 128, 200 over 100 gives (128 * 200 + 127 *
            // 100) / 255 = 150. A negative one ignores B and lightens A toward white: with -128,
            // 100 becomes 100 + 128 * 155 / 255 = 177.
            for (int c = 0; c < 3; ++c)
                pd[c] = static_cast<uint8_t>(level < 0 ? pa[c] + L * (255 - pa[c]) / 255
                                                       : (L * pa[c] + (255 - L) * pb[c]) / 255);
        }
    }
}

void DrawBitmapKeyedOnScan(const TDibBitmap* overlay, TBmpScan& scan, TColor key, int x, int y) {
    if (!overlay || overlay->BitCount() != 24 || !Is24(scan)) return;
    const TKey k(key);
    // Starts at the first overlay row that falls on the scan: with y = -3 that is row 3, landing
    // on scan row 0. The columns work the same way.
    for (int j = std::max(0, -y); j < overlay->Height() && y + j < scan.Bounds.Bottom; ++j) {
        const uint8_t* s = overlay->ScanLine(j);
        for (int i = std::max(0, -x); i < overlay->Width() && x + i < scan.Bounds.Right; ++i)
            if (!k.Is(s + 3 * i)) std::copy(s + 3 * i, s + 3 * i + 3, scan.Pixel24(x + i, y + j));
    }
}

void MergeScanOverBackground(TBmpScan& overlay, const TBmpScan& background, TPoint point) {
    if (!Is24(overlay) || !Is24(background)) return;
    TRect r{point.X, point.Y, point.X + overlay.Bounds.Width(), point.Y + overlay.Bounds.Height()};
    if (!ClipTo(r, background.Bounds)) return;
    for (int j = 0; j < r.Height(); ++j)
        for (int i = 0; i < r.Width(); ++i) {
            // The result is written into the overlay; the background is only read.
            uint8_t* o = overlay.Pixel24(i, j);
            // One channel at 255 is enough to let the background through, so pure red gives way
            // just as white does, while 254, 254, 254 stays.
            if (o[0] == 255 || o[1] == 255 || o[2] == 255) {
                const uint8_t* bg = background.Pixel24(r.Left + i, r.Top + j);
                std::copy(bg, bg + 3, o);
            }
        }
}

void FillKeyHolesFromScan(TBmpScan& a, TBmpScan& b, TBmpScan& d, TColor key, int x, int y, const TRect& rectB,
                          const TRect& rectA) {
    if (!Is24(a) || !Is24(b) || !Is24(d)) return;
    TPlaced p;
    if (!Place(a, rectA, b, rectB, d, x, y, p)) return;
    const TKey k(key);
    // The reverse of a keyed copy: B is written only where A has the key, and D keeps what it
    // holds everywhere else.
    ForPlaced24(a, b, d, p, [&](const uint8_t* pa, const uint8_t* pb, uint8_t* pd) {
        if (k.Is(pa)) std::copy(pb, pb + 3, pd);
    });
}

// ---- level blends --------------------------------------------------------------------------

namespace {
// The shared body of BlendScansAt and ComposeScansKeyed; a nil key means that no pixel is left
// out.
void BlendPlaced(TBmpScan& a, TBmpScan& b, TBmpScan& d, int level, const TKey* key, int x, int y, const TRect& rectB,
                 const TRect& rectA) {
    if (!Is24(a) || !Is24(b) || !Is24(d)) return;
    TPlaced p;
    if (!Place(a, rectA, b, rectB, d, x, y, p)) return;
    const int L = LevelOf(level);
    ForPlaced24(a, b, d, p, [&](const uint8_t* pa, const uint8_t* pb, uint8_t* pd) {
        // D keeps its own pixel here and does not get B's, unlike in BlendBitmapRectKeyed, where B
        // has been copied beforehand.
        if (key && key->Is(pa)) return;
        // The weights add up to 256, so 255 would still let a trace of B in: 200 over 0 would give
        // 199. The copy makes the full level exact.
        if (L >= 255) std::copy(pa, pa + 3, pd);
        else
            for (int c = 0; c < 3; ++c) pd[c] = static_cast<uint8_t>((L * pa[c] + (256 - L) * pb[c]) / 256);
    });
}
}  // namespace

void BlendScansAt(TBmpScan& a, TBmpScan& b, TBmpScan& d, int level, int x, int y, const TRect& rectB,
                  const TRect& rectA) {
    BlendPlaced(a, b, d, level, nullptr, x, y, rectB, rectA);
}

void ComposeScansKeyed(TBmpScan& a, TBmpScan& b, TBmpScan& d, int level, TColor key, int x, int y, const TRect& rectB,
                       const TRect& rectA) {
    const TKey k(key);
    BlendPlaced(a, b, d, level, &k, x, y, rectB, rectA);
}

void ComposeScansLumaMask(TBmpScan& a, TBmpScan& b, TBmpScan& d, int level, TColor threshold, TColor key, int x, int y,
                          const TRect& rectB, const TRect& rectA) {
    if (!Is24(a) || !Is24(b) || !Is24(d)) return;
    TPlaced p;
    if (!Place(a, rectA, b, rectB, d, x, y, p)) return;
    const int L = LevelOf(level);
    const TKey k(key), t(threshold);
    ForPlaced24(a, b, d, p, [&](const uint8_t* pa, const uint8_t* pb, uint8_t* pd) {
        if (k.Is(pa)) return;
        // One channel below its threshold is enough for the ordinary blend by level; only pixels
        // that reach the threshold in all three channels go to the other branch.
        if (pa[0] < t.B || pa[1] < t.G || pa[2] < t.R) {
            for (int c = 0; c < 3; ++c) pd[c] = static_cast<uint8_t>((L * pa[c] + (256 - L) * pb[c]) / 256);
        } else {
            // The brighter the pixel, the more of B shows, and level plays no part. Blue counts
            // twice and red not at all: blue 240 and green 210 give w = (210 + 480) / 3 = 230, so
            // A keeps 26 parts of 256.
            const int w = (pa[1] + 2 * pa[0]) / 3;
            for (int c = 0; c < 3; ++c) pd[c] = static_cast<uint8_t>(((256 - w) * pa[c] + w * pb[c]) / 256);
        }
    });
}

void BlendScanIntoRect(const TBmpScan& a, const TBmpScan& b, TBmpScan& d, int level, const TRect& rect) {
    if (!Is24(a) || !Is24(b) || !Is24(d)) return;
    // A's pixel (0, 0) lies at the rect's own top-left, wherever the clipping starts.
    TRect r = rect;
    const TRect aPlaced{rect.Left, rect.Top, rect.Left + a.Bounds.Right, rect.Top + a.Bounds.Bottom};
    // After these three clips every index below lies inside its scan. With rect.Left = -5 the loop
    // starts at x = 0 and reads column 5 of A, while B and D are both read at x itself.
    if (!ClipTo(r, aPlaced) || !ClipTo(r, b.Bounds) || !ClipTo(r, d.Bounds)) return;
    const int L = LevelOf(level);
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            const uint8_t* pa = a.Pixel24(x - rect.Left, y - rect.Top);
            const uint8_t* pb = b.Pixel24(x, y);
            uint8_t* pd = d.Pixel24(x, y);
            // Here level is the share of B: 0 leaves A alone, the opposite of BlendScansAt.
            for (int c = 0; c < 3; ++c) pd[c] = static_cast<uint8_t>((pa[c] * (256 - L) + pb[c] * L) / 256);
        }
}

void BlendScansToRect(const TBmpScan& a, const TBmpScan& b, TBmpScan& d, const TRect& rect, int level) {
    if (!Is24(a) || !Is24(b) || !Is24(d)) return;
    const int L = LevelOf(level);
    // A and B are both read from their own top-left corner and only D is placed at rect, so the
    // sizes of A and B limit the run and D is tested pixel by pixel.
    const int w = std::min({rect.Width(), a.Bounds.Right, b.Bounds.Right});
    const int h = std::min({rect.Height(), a.Bounds.Bottom, b.Bounds.Bottom});
    for (int j = 0; j < h; ++j) {
        const int dy = rect.Top + j;
        if (dy < 0 || dy >= d.Bounds.Bottom) continue;
        for (int i = 0; i < w; ++i) {
            const int dx = rect.Left + i;
            if (dx < 0 || dx >= d.Bounds.Right) continue;
            const uint8_t* pa = a.Pixel24(i, j);
            const uint8_t* pb = b.Pixel24(i, j);
            uint8_t* pd = d.Pixel24(dx, dy);
            // As in BlendScanIntoRect, level is the share of B, so 0 gives A unchanged.
            for (int c = 0; c < 3; ++c)
                pd[c] = L == 0 ? pa[c] : static_cast<uint8_t>((pa[c] * (256 - L) + pb[c] * L) / 256);
        }
    }
}

void BlendScansInRect(const TBmpScan& a, const TBmpScan& b, TBmpScan& d, int level, const TRect& rect) {
    if (!Is24(a) || !Is24(b) || !Is24(d)) return;
    TRect r = rect;
    // The three scans share one coordinate system here, so a single rectangle clipped to all of
    // them serves every access.
    if (!ClipTo(r, a.Bounds) || !ClipTo(r, b.Bounds) || !ClipTo(r, d.Bounds)) return;
    const int L = LevelOf(level);
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            const uint8_t* pa = a.Pixel24(x, y);
            const uint8_t* pb = b.Pixel24(x, y);
            uint8_t* pd = d.Pixel24(x, y);
            for (int c = 0; c < 3; ++c) pd[c] = static_cast<uint8_t>((pa[c] * (256 - L) + pb[c] * L) / 256);
        }
}

void StretchBlendBitmapRect(TDibBitmap* source, TDibBitmap* dest, const TRect& sourceRect, int level, TColor key,
                            const TRect& destRect) {
    // The depth of source is not tested, as it is only read through the stretch into a 24-bit
    // bitmap; dest goes into the blend's result directly and has to be 24-bit.
    if (!source || !dest || dest->BitCount() != 24 || destRect.Width() <= 0 || destRect.Height() <= 0) return;
    const int w = destRect.Width(), h = destRect.Height();
    TDibBitmap stretched(w, h, 24), under(w, h, 24), result(w, h, 24);
    // Nearest-pixel stretching invents no new colours, so the key survives exactly; averaging
    // would mix it with its neighbours and leave a fringe that no longer matches.
    StretchBitmapRectNearest(source, &stretched, sourceRect, TRect{0, 0, w, h});
    StretchBitmapRectNearest(dest, &under, destRect, TRect{0, 0, w, h});
    // The blend works at the final size on temporaries, with the present content of dest as B. Key
    // pixels therefore carry the old content into the result, and the last stretch can write back
    // the whole rectangle.
    BlendBitmapRectKeyed(&stretched, &under, &result, 0, 0, TRect{0, 0, w, h}, TRect{0, 0, w, h}, level, key);
    StretchBitmapRectNearest(&result, dest, TRect{0, 0, w, h}, destRect);
}

// ---- masks and tints -----------------------------------------------------------------------

void ApplyMaskOverWhite(TBmpScan& p, TBmpScan& m, TBmpScan& d, bool maskPositive, bool skipFull, int x, int y,
                        const TRect& rectM, const TRect& rectP) {
    if (!Is24(p) || !Is8(m) || !Is24(d)) return;
    // Place moves the work areas of both scans, and the caller gets them back unchanged.
    TAreaGuard gp(p), gm(m);
    TPlaced pl;
    if (!Place(p, rectP, m, rectM, d, x, y, pl)) return;
    for (int j = 0; j < pl.H; ++j) {
        const uint8_t* pp = p.Pixel24(p.X, p.Y + j);
        // The mask has one byte for each pixel, so it is indexed by i while the picture pointers
        // move by 3.
        const uint8_t* pm = m.Rows[static_cast<size_t>(m.Y + j)] + m.X;
        uint8_t* pd = d.Pixel24(pl.Dest.Left, pl.Dest.Top + j);
        for (int i = 0; i < pl.W; ++i, pp += 3, pd += 3) {
            // From here on 255 means all picture and 0 all white, whichever way the mask was
            // drawn.
            const int mv = maskPositive ? pm[i] : 255 - pm[i];
            // Useful when D already holds the picture: fully covered pixels are left as they are.
            if (skipFull && mv == 255) continue;
            // The weights add up to 255 but the shift divides by 256, so full coverage of a 255
            // would come out as 254. Both ends are therefore set exactly; between them, 100 at
            // mask 128 gives (100 * 128 + 255 * 127) >> 8 = 176.
            for (int c = 0; c < 3; ++c)
                pd[c] = mv == 255 ? pp[c] : mv == 0 ? 255 : static_cast<uint8_t>((pp[c] * mv + 255 * (255 - mv)) >> 8);
        }
    }
}

void BlendScansByMask(TBmpScan& a, const TBmpScan& b, TBmpScan& m, TBmpScan& d, bool invertMask, bool skipFull, int x,
                      int y, const TRect& rectM, const TRect& rectA) {
    if (!Is24(a) || !Is24(b) || !Is8(m) || !Is24(d)) return;
    // B is not placed by a rectangle and so needs no guard: it is read from wherever its work area
    // starts.
    TAreaGuard ga(a), gm(m);
    TPlaced pl;
    if (!Place(a, rectA, m, rectM, d, x, y, pl)) return;
    static const uint8_t white[3] = {255, 255, 255};
    for (int j = 0; j < pl.H; ++j) {
        const uint8_t* pa = a.Pixel24(a.X, a.Y + j);
        const uint8_t* pm = m.Rows[static_cast<size_t>(m.Y + j)] + m.X;
        uint8_t* pd = d.Pixel24(pl.Dest.Left, pl.Dest.Top + j);
        const int by = b.Y + j;
        for (int i = 0; i < pl.W; ++i, pa += 3, pd += 3) {
            // The flag works the other way round from maskPositive in ApplyMaskOverWhite: here
            // true turns the mask over.
            const int mv = invertMask ? 255 - pm[i] : pm[i];
            if (skipFull && mv == 255) continue;
            const int bx = b.X + i;
            // B may be smaller than the placed area or start outside it; white stands in for the
            // pixels it does not have.
            const uint8_t* pb =
                (by >= 0 && by < b.Bounds.Bottom && bx >= 0 && bx < b.Bounds.Right) ? b.Pixel24(bx, by) : white;
            // The ends are exact for the same reason as in ApplyMaskOverWhite. With mask 64, 200
            // over 40 gives (64 * 200 + 191 * 40) >> 8 = 79.
            for (int c = 0; c < 3; ++c)
                pd[c] = mv == 255 ? pa[c]
                    : mv == 0     ? pb[c]
                                  : static_cast<uint8_t>((mv * pa[c] + (255 - mv) * pb[c]) >> 8);
        }
    }
}

void TintScanRect(TBmpScan& scan, const TRect& rect, TColor color, int level) {
    if (!Is24(scan)) return;
    const int L = LevelOf(level);
    // Level is the share of the picture that stays, so the full level means no tint and the scan
    // is left untouched.
    if (L >= 255) return;
    TRect r = rect;
    if (!ClipTo(r, scan.Bounds)) return;
    const uint8_t c3[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
    for (int y = r.Top; y < r.Bottom; ++y) {
        uint8_t* p = scan.Pixel24(r.Left, y);
        // With level 192, a channel of 100 and a tint of 200 give (192 * 100 + 64 * 200) / 256 =
        // 125.
        for (int x = r.Left; x < r.Right; ++x, p += 3)
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((L * p[c] + (256 - L) * c3[c]) / 256);
    }
}

std::unique_ptr<TDibBitmap> TintedScanRectBitmap(const TBmpScan& scan, const TRect& rect, TColor color, int level,
                                                 TRect& clipped) {
    if (!Is24(scan)) return nullptr;
    TRect r = rect;
    if (!ClipTo(r, scan.Bounds)) return nullptr;
    // Set only when a bitmap can be made; it is the clipped rectangle without the work area offset
    // added below.
    clipped = r;
    const int L = LevelOf(level);
    const uint8_t c3[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
    auto out = std::make_unique<TDibBitmap>(r.Width(), r.Height(), 24);
    for (int j = 0; j < r.Height(); ++j) {
        const int sy = r.Top + j + scan.Y;
        uint8_t* pd = out->ScanLine(j);
        for (int i = 0; i < r.Width(); ++i, pd += 3) {
            const int sx = r.Left + i + scan.X;
            // The rectangle was clipped before the offset was added, so the sum can still leave
            // the scan; such pixels keep what the new bitmap was created with.
            if (sx < 0 || sy < 0 || sx >= scan.Bounds.Right || sy >= scan.Bounds.Bottom) continue;
            const uint8_t* p = scan.Pixel24(sx, sy);
            // There is no shortcut for level 255 as in TintScanRect, so a trace of the tint
            // remains: 200 with a tint of 0 gives 199.
            for (int c = 0; c < 3; ++c) pd[c] = static_cast<uint8_t>((L * p[c] + (256 - L) * c3[c]) / 256);
        }
    }
    return out;
}

bool ClipRectToScans(const TBmpScan& a, const TBmpScan& b, const TBmpScan& target, TRect& rect) {
    if (!a.Bitmap || !b.Bitmap) return false;
    const int w = std::min(a.Bitmap->Width(), b.Bitmap->Width());
    const int h = std::min(a.Bitmap->Height(), b.Bitmap->Height());
    // The corner of rect stands for pixel (0, 0) of both bitmaps, so it can reach no further than
    // the smaller one: with widths of 300 and 400, a rect 500 wide is cut to 300.
    rect.Right = std::min(rect.Right, rect.Left + w);
    rect.Bottom = std::min(rect.Bottom, rect.Top + h);
    TRect r = rect;
    // When rect misses the target, the answer is false but rect has already been shortened to the
    // bitmaps.
    if (!IntersectRects(rect, target.Bounds, r)) return false;
    rect = r;
    return rect.Width() > 0 && rect.Height() > 0;
}

/*
 * Embosses and edge-traces 24-bit work areas. Emboss mixes each pixel with the inverse of one to
 * its lower right. The trace first reduces the source to one palette index per pixel, in parallel,
 * and then a single tracer walks that index map in a fixed order and blackens destination pixels
 * where neighbouring indices differ. The tracer writes only the black marks, so a caller that
 * wants a white ground must fill the destination beforehand.
 */
#include "pictureview/core/EdgeEffects.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "base/core/Numbers.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/ParallelRows.h"

void EmbossScanTo(const TBmpScan& src, TBmpScan& dst) {
    if (!src.Bitmap || !dst.Bitmap) return;
    // The column loop ends at right - 4, which keeps x + 3 inside the bitmap: in a bitmap 100 wide
    // the last x is 96 and reads column 99.
    const int right = std::min(src.X + src.Width + 4, src.Bitmap->Width());
    const int bottom = std::min(src.Y + src.Height + 2, static_cast<int>(src.Rows.size()));
    const int x0 = std::max(0, src.X), y0 = std::max(0, src.Y);
    const int dw = dst.Bitmap->Width(), dh = static_cast<int>(dst.Rows.size());
    auto rows = [&](int b, int e) {
        for (int y = y0 + b; y < y0 + e; ++y) {
            int ty = y - src.Y + dst.Y;
            if (ty < 0 || ty >= dh) continue;
            const uint8_t* s = src.Rows[static_cast<size_t>(y)];
            const uint8_t* below = src.Rows[static_cast<size_t>(y + 1)];
            uint8_t* d = dst.Rows[static_cast<size_t>(ty)];
            for (int x = x0; x <= right - 4; ++x) {
                int tx = x - src.X + dst.X;
                if (tx < 0 || tx >= dw) continue;
                // A flat area gives 127 whatever its colour, because the value and its inverse add
                // up to 255. With 55 below and 100 here the result is (200 + 100) >> 1 = 150.
                for (int c = 0; c < 3; ++c)
                    d[3 * tx + c] = static_cast<uint8_t>(((255 - below[3 * (x + 3) + c]) + s[3 * x + c]) >> 1);
            }
        }
    };
    // The last row is left out because each row also reads the one below it.
    const int count = bottom - 1 - y0;
    if (count <= 0) return;
    // In place a row reads the row below it before that row is replaced, so it runs in order.
    if (src.Bitmap == dst.Bitmap) rows(0, count);
    else ParallelRows(count, 3 * int64_t(right - x0), rows);
}

void EmbossScan(TBmpScan& scan) { EmbossScanTo(scan, scan); }

namespace {

constexpr int kCubeLevels = 6;
constexpr int kCubeStep = 51;
constexpr int kGreyCount = 40;
// The greys start at 216, after the cube, and 216 + 40 fills the 256 entries exactly.
constexpr int kGreyBase = kCubeLevels * kCubeLevels * kCubeLevels;

// Runs from 6 for k = 0 to 249 for k = 39, so pure black and white come from the cube alone.
uint8_t GreyLevel(int k) { return static_cast<uint8_t>(Round((k + 1) * 255.0 / (kGreyCount + 1))); }

}  // namespace

const std::array<TRGBQuad, 256>& TracePalette() {
    // Built once, on first use. The initialisation of a local static is thread-safe, which matters
    // because parallel bands look colours up here.
    static const std::array<TRGBQuad, 256> palette = [] {
        std::array<TRGBQuad, 256> p{};
        for (int r = 0; r < kCubeLevels; ++r)
            for (int g = 0; g < kCubeLevels; ++g)
                for (int b = 0; b < kCubeLevels; ++b)
                    p[static_cast<size_t>(36 * r + 6 * g + b)] =
                        TRGBQuad{static_cast<uint8_t>(b * kCubeStep), static_cast<uint8_t>(g * kCubeStep),
                                 static_cast<uint8_t>(r * kCubeStep), 0};
        for (int k = 0; k < kGreyCount; ++k) {
            uint8_t v = GreyLevel(k);
            p[static_cast<size_t>(kGreyBase + k)] = TRGBQuad{v, v, v, 0};
        }
        return p;
    }();
    return palette;
}

uint8_t TracePaletteIndex(uint8_t blue, uint8_t green, uint8_t red) {
    // The cube's nearest entry is nearest per channel; the nearest grey is the one nearest the mean.
    auto level = [](int c) { return (c + kCubeStep / 2) / kCubeStep; };
    // Adding half a step before dividing rounds to the nearest level: 76 gives level 1 (51) and 77
    // gives level 2 (102).
    int lr = level(red), lg = level(green), lb = level(blue);
    auto sq = [](int v) { return v * v; };
    int cubeDist = sq(red - lr * kCubeStep) + sq(green - lg * kCubeStep) + sq(blue - lb * kCubeStep);
    int best = 36 * lr + 6 * lg + lb;
    const auto& p = TracePalette();
    int bestGrey = -1, greyDist = 1 << 30;
    for (int k = 0; k < kGreyCount; ++k) {
        int v = p[static_cast<size_t>(kGreyBase + k)].Red;
        int d = sq(red - v) + sq(green - v) + sq(blue - v);
        if (d < greyDist) {
            greyDist = d;
            bestGrey = k;
        } else if (d > greyDist) {
            break;  // the distance to the ascending greys falls, then rises
        }
    }
    // Grey wins only when strictly nearer. For 128, 128, 128 the cube offers 153 at distance 1875
    // and the greys offer 131 at distance 27, so the index is 216 + 20 = 236.
    return static_cast<uint8_t>(greyDist < cubeDist ? kGreyBase + bestGrey : best);
}

namespace {

// The indices of the reduced picture and the rule that marks a pixel where they change.
class TEdgeTracer {
public:
    TEdgeTracer(const TBmpScan& src, TBmpScan& dst, std::vector<uint8_t>& index, int w, int h)
        : FDst(dst), FIndex(index), FOffX(src.X), FOffY(src.Y), FW(w), FH(h) {}

    // The limits keep both neighbours inside the index map. The last column takes no part in this
    // direction, and an area less than 3 wide or 2 high gets no marks.
    void Forward() {
        for (int r = 0; r <= FH - 2; ++r)
            for (int i = 0; i <= FW - 3; ++i) {
                Compare(i, r, i + 1, r);
                Compare(i, r, i, r + 1);
            }
    }
    // The mirror of Forward, comparing with the left and upper neighbours; here column 0 takes no
    // part.
    void Backward() {
        for (int r = FH - 1; r >= 1; --r)
            for (int i = FW - 1; i >= 2; --i) {
                Compare(i, r, i - 1, r);
                Compare(i, r, i, r - 1);
            }
    }

private:
    uint8_t At(int i, int r) const {
        return FIndex[static_cast<size_t>(r) * static_cast<size_t>(FW) + static_cast<size_t>(i)];
    }
    // The first change seen remembers the neighbour's index; after that the side holding the
    // remembered index keeps its colour and the other side is marked.
    void Compare(int i, int r, int ni, int nr) {
        uint8_t self = At(i, r), other = At(ni, nr);
        if (self == other) return;
        // In a longer row starting 5, 5, 9, 9, 5, looking at horizontal compares only, the first
        // change remembers 9 and marks the second 5. At the next change the 9 is the remembered
        // side, so the 5 after it is marked.
        if (FRemembered < 0) {
            FRemembered = other;
            Mark(i, r);
        } else if (self == FRemembered) {
            Mark(ni, nr);
        } else {
            Mark(i, r);
        }
    }
    void Mark(int i, int r) {
        int x = FOffX + i, y = FOffY + r;
        // The offsets may put part of the area outside the destination, so such marks are dropped.
        if (x < 0 || y < 0 || x >= FDst.Bitmap->Width() || y >= static_cast<int>(FDst.Rows.size())) return;
        uint8_t* p = FDst.Pixel24(x, y);
        p[0] = p[1] = p[2] = 0;
    }

    TBmpScan& FDst;
    const std::vector<uint8_t>& FIndex;
    int FOffX, FOffY, FW, FH;
    // -1 until the first change, then fixed for the tracer's whole life, across rows and passes.
    // The marks therefore depend on the scan order, and the walk cannot be split over threads.
    int FRemembered = -1;
};

bool TraceInto(const TBmpScan& src, TBmpScan& dst, int passes, int offX, int offY) {
    // Nothing to trace counts as success; false is kept for an index map that cannot be allocated.
    if (!src.Bitmap || !dst.Bitmap) return true;
    const int x0 = std::max(0, src.X), y0 = std::max(0, src.Y);
    const int w = std::min(src.X + src.Width, src.Bitmap->Width()) - x0;
    const int h = std::min(src.Y + src.Height, static_cast<int>(src.Rows.size())) - y0;
    if (w <= 0 || h <= 0) return true;
    std::vector<uint8_t> index;
    try {
        index.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Each band fills only its own rows of the index map, so the bands do not interfere.
    ParallelRows(h, 3 * int64_t(w), [&](int b, int e) {
        for (int r = b; r < e; ++r) {
            const uint8_t* p = src.Pixel24(x0, y0 + r);
            uint8_t* out = index.data() + static_cast<size_t>(r) * static_cast<size_t>(w);
            for (int i = 0; i < w; ++i, p += 3) out[i] = TracePaletteIndex(p[0], p[1], p[2]);
        }
    });
    // The copy only carries the mark offsets to the tracer, which takes nothing but X and Y from
    // it.
    TBmpScan view = src;
    view.X = offX;
    view.Y = offY;
    TEdgeTracer tracer(view, dst, index, w, h);
    for (int k = 1; k <= passes; ++k) {
        tracer.Forward();
        // The first pass runs forward only and each later one in both directions, so passes = 2
        // means forward, forward, backward.
        if (k >= 2) tracer.Backward();
    }
    return true;
}

void FillWhite(TBmpScan& dst, int x, int y, int w, int h) {
    if (!dst.Bitmap) return;
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(dst.Bitmap->Width(), x + w), y1 = std::min(static_cast<int>(dst.Rows.size()), y + h);
    for (int r = y0; r < y1; ++r)
        if (x1 > x0) std::memset(dst.Pixel24(x0, r), 255, 3 * static_cast<size_t>(x1 - x0));
}

}  // namespace

bool TraceEdges(const TBmpScan& src, TBmpScan& dst, int passes) { return TraceInto(src, dst, passes, src.X, src.Y); }

void TraceScanTo(const TBmpScan& src, TBmpScan& dst, int passes) {
    FillWhite(dst, dst.X, dst.Y, src.Width, src.Height);
    TraceEdges(src, dst, passes);
}

void TraceScanLines(const TBmpScan& src, TBmpScan& dst) {
    TraceScanTo(src, dst, 1);
    ReplaceBrightPixels(dst, 50, clWhite);
}

void TraceScan(TBmpScan& scan, int passes) {
    if (!scan.Bitmap || scan.Width <= 0 || scan.Height <= 0) return;
    TBmpScan temp;
    CreateScan(temp, scan.Width, scan.Height, 24);
    if (!temp.Bitmap) return;
    // The temporary has just the size of the work area, so marks start at 0, 0. If it or the index
    // map cannot be made, the scan keeps its picture.
    if (!TraceInto(scan, temp, passes, 0, 0)) return;
    temp.Bitmap->Draw(*scan.Bitmap, scan.X, scan.Y);
}

/*
 * Scales 24-bit pictures, either into new bitmaps or into a rectangle of an existing scan. For
 * most bitmap calls MakeView first turns the source into a list of 24-bit row pointers, and a
 * TScaleJob then tells a kernel the scale, the source origin and the window of target pixels to
 * fill. Resample chooses the kernel from the direction of scaling, while the Resize and
 * ScaleScanRect functions name theirs. The scan stretchers work on row pointers directly, one with
 * fixed-point weights and one by nearest pixel. Functions that return a bitmap return null when
 * there is nothing to scale.
 */
#include "imaging/core/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "base/core/FitRects.h"
#include "base/core/Numbers.h"
#include "imaging/core/BitmapCreate.h"
#include "imaging/core/ParallelRows.h"
#include "imaging/core/ResampleKernels.h"

namespace {

// Clips r to the bitmap and fills v with one pointer per row, set to the rectangle's first column.
// A 24-bit source is not copied: the rows point into it, so it must outlive the view and keep its
// pixels in place. Other depths are converted into Holder, which the view owns. Returns false when
// nothing of r lies inside.
bool MakeView(const TDibBitmap& src, TRect r, TView24& v) {
    TRect all{0, 0, src.Width(), src.Height()};
    if (!IntersectRects(r, all, r) || r.Width() <= 0 || r.Height() <= 0) return false;
    v.W = r.Width();
    v.H = r.Height();
    v.Rows.resize(static_cast<size_t>(v.H));
    if (src.BitCount() == 24) {
        for (int y = 0; y < v.H; ++y) v.Rows[static_cast<size_t>(y)] = src.ScanLine(r.Top + y) + 3 * r.Left;
        return true;
    }
    // As wide as the source, because whole rows are converted, but only as high as the rectangle.
    // Hence columns are still offset by r.Left while rows start at 0.
    v.Holder = std::make_unique<TDibBitmap>(src.Width(), r.Height(), 24, TDibBitmap::NoFill);
    for (int y = 0; y < v.H; ++y) {
        src.RowTo24(r.Top + y, v.Holder->ScanLine(y));
        v.Rows[static_cast<size_t>(y)] = v.Holder->ScanLine(y) + 3 * r.Left;
    }
    return true;
}

inline uint8_t ToByte(double v) {
    int64_t r = Round(v);
    return static_cast<uint8_t>(r < 0 ? 0 : (r > 255 ? 255 : r));
}

std::unique_ptr<TDibBitmap> CopyView(const TView24& v) {
    auto out = std::make_unique<TDibBitmap>(v.W, v.H, 24, TDibBitmap::NoFill);
    for (int y = 0; y < v.H; ++y)
        std::memcpy(out->ScanLine(y), v.Rows[static_cast<size_t>(y)], static_cast<size_t>(v.W) * 3);
    return out;
}

// A job covering all of out, with the scale taken from the view's full size. Row holds a reference
// to out, so the job must not outlive it.
TScaleJob WholeJob(const TView24& v, TDibBitmap& out) {
    TScaleJob j;
    j.SW = v.W;
    j.SH = v.H;
    j.DW = out.Width();
    j.DH = out.Height();
    j.C1 = j.DW;
    j.R1 = j.DH;
    j.Row = [&out](int row) { return out.ScanLine(row); };
    return j;
}

// The window's rows [R0, R1) in bands, each band's rows handed to fn(i) with i relative to the rectangle.
template <typename Fn>
void ForWindowRows(const TScaleJob& j, int64_t perRow, Fn&& fn) {
    // Bands count from 0, so R0 is added back: with R0 = 10 a band of 5 to 8 calls fn with 15, 16
    // and 17.
    ParallelRows(j.R1 - j.R0, perRow, [&](int b, int e) {
        for (int i = j.R0 + b; i < j.R0 + e; ++i) fn(i);
    });
}

// Cells of the area-bilinear integral along one axis.
struct TCells {
    // Start and Count are indexed by target pixel and give its run of cells. The other arrays are
    // indexed by cell: Lo and Hi are the two source samples around it, Len is the length covered
    // and Ctr is the middle of that stretch as a fraction from Lo to Hi.
    std::vector<int> Start, Count, Lo, Hi;
    std::vector<double> Len, Ctr;
};

// Splits the source stretch under each target pixel at the whole coordinates, where the bilinear
// surface changes its formula. With s = 1.5 and origin 0, pixel 1 covers 1.0 to about 2.5: one
// cell from 1 to 2 with centre 0.5, and one from 2 to 2.5 with centre 0.25.
TCells BilinearCells(int srcLen, int first, int last, double s, int origin) {
    TCells c;
    c.Start.resize(static_cast<size_t>(last - first));
    c.Count.resize(static_cast<size_t>(last - first));
    const double o = origin;
    for (int p = first; p < last; ++p) {
        // Sample centres sit at whole coordinates, hence the shift by 0.5. The end is shortened by
        // a hair more, so a stretch ending exactly on a sample does not open a cell of no length:
        // at s = 1.5 pixel 0 ends at 0.999999, and its last cell is 0 rather than 1.
        double a0 = p * s + o - 0.5, a1 = (p + 1) * s + o - 0.500001;
        int lo = static_cast<int>(std::floor(a0)), hi = static_cast<int>(std::floor(a1));
        const size_t k = static_cast<size_t>(p - first);
        c.Start[k] = static_cast<int>(c.Lo.size());
        for (int j = lo; j <= hi; ++j) {
            double from = std::max(static_cast<double>(j), a0), to = std::min(j + 1.0, a1);
            // Indices beyond the view repeat its edge sample. Pixel 0 at origin 0 starts at -0.5,
            // so its cell -1 has both Lo and Hi at 0 and takes the plain edge colour.
            c.Lo.push_back(std::clamp(j, 0, srcLen - 1));
            c.Hi.push_back(std::clamp(j + 1, 0, srcLen - 1));
            c.Len.push_back(to - from);
            c.Ctr.push_back((from + to) / 2 - j);
        }
        c.Count[k] = static_cast<int>(c.Lo.size()) - c.Start[k];
    }
    return c;
}

// Averages the bilinear surface over the source area of each target pixel. Inside one cell the
// integral of a bilinear function is exactly its value at the centre times the area, so one
// evaluation per cell is enough. The sum is divided by D, the area of one target pixel measured in
// source pixels.
void AreaBilinearInto(const TView24& v, const TScaleJob& job) {
    const int w = job.SW, h = job.SH, W = job.DW, H = job.DH, n = job.C1 - job.C0;
    double sx = static_cast<double>(w) / W, sy = static_cast<double>(h) / H;
    double D = static_cast<double>(w) * h / W / H;
    TCells cx = BilinearCells(v.W, job.C0, job.C1, sx, job.OX), cy = BilinearCells(v.H, job.R0, job.R1, sy, job.OY);
    int64_t perRow = static_cast<int64_t>(cx.Lo.size()) * 4;
    ForWindowRows(job, perRow, [&](int p) {
        uint8_t* d = job.Row(p);
        // The cell tables start at the window's first row and column, while p counts from the top
        // of the full target.
        const size_t pk = static_cast<size_t>(p - job.R0);
        int ys = cy.Start[pk], yc = cy.Count[pk];
        for (int c = 0; c < n; ++c) {
            int xs = cx.Start[static_cast<size_t>(c)], xc = cx.Count[static_cast<size_t>(c)];
            double sum[3] = {0, 0, 0};
            for (int i = ys; i < ys + yc; ++i) {
                const uint8_t* r0 = v.Rows[static_cast<size_t>(cy.Lo[static_cast<size_t>(i)])];
                const uint8_t* r1 = v.Rows[static_cast<size_t>(cy.Hi[static_cast<size_t>(i)])];
                double wy = cy.Len[static_cast<size_t>(i)], ccy = cy.Ctr[static_cast<size_t>(i)];
                for (int j = xs; j < xs + xc; ++j) {
                    int j0 = 3 * cx.Lo[static_cast<size_t>(j)], j1 = 3 * cx.Hi[static_cast<size_t>(j)];
                    double wx = cx.Len[static_cast<size_t>(j)], ccx = cx.Ctr[static_cast<size_t>(j)];
                    double wgt = wx * wy;
                    for (int ch = 0; ch < 3; ++ch) {
                        int p00 = r0[j0 + ch], p10 = r0[j1 + ch], p01 = r1[j0 + ch], p11 = r1[j1 + ch];
                        // The four corners rewritten as a + bx x + by y + bxy x y. Corners 10, 20
                        // above and 30, 60 below give a = 10, bx = 10, by = 20 and bxy = 20; at
                        // the centre (0.5, 0.5) that is 10 + 5 + 10 + 5 = 30, their mean.
                        int a = p00, bx = p10 - p00, by = p01 - p00, bxy = p00 + p11 - p10 - p01;
                        sum[ch] += wgt * (a + bx * ccx + bxy * ccx * ccy + by * ccy);
                    }
                }
            }
            d[3 * c] = ToByte(sum[0] / D);
            d[3 * c + 1] = ToByte(sum[1] / D);
            d[3 * c + 2] = ToByte(sum[2] / D);
        }
    });
}

// Samples the source at one point per target pixel, blending the four samples around it. Column
// positions are the same for every row, so they are worked out once before the rows run.
void BilinearInto(const TView24& v, const TScaleJob& job) {
    const int w = job.SW, h = job.SH, W = job.DW, H = job.DH, n = job.C1 - job.C0;
    double sx = static_cast<double>(w) / W, sy = static_cast<double>(h) / H;
    std::vector<int> x0(static_cast<size_t>(n)), x1(static_cast<size_t>(n));
    std::vector<double> fxs(static_cast<size_t>(n));
    for (int c = job.C0; c < job.C1; ++c) {
        // Maps the centre of the target pixel to sample coordinates. When doubling from origin 0,
        // column 0 lands at -0.25, where both neighbours are held to sample 0, and column 1 lands
        // at 0.25, which is three quarters sample 0 and one quarter sample 1.
        double x = (c + 0.5) * sx + job.OX - 0.5;
        int ix = static_cast<int>(std::floor(x));
        const size_t k = static_cast<size_t>(c - job.C0);
        // Taken before the index is clamped, so it stays in 0..1 at the left edge too.
        fxs[k] = x - ix;
        x0[k] = 3 * std::clamp(ix, 0, v.W - 1);
        x1[k] = 3 * std::clamp(ix + 1, 0, v.W - 1);
    }
    ForWindowRows(job, static_cast<int64_t>(n) * 4, [&](int p) {
        double y = (p + 0.5) * sy + job.OY - 0.5;
        int iy = static_cast<int>(std::floor(y));
        double fy = y - iy;
        const uint8_t* r0 = v.Rows[static_cast<size_t>(std::clamp(iy, 0, v.H - 1))];
        const uint8_t* r1 = v.Rows[static_cast<size_t>(std::clamp(iy + 1, 0, v.H - 1))];
        uint8_t* d = job.Row(p);
        for (int c = 0; c < n; ++c) {
            int j0 = x0[static_cast<size_t>(c)], j1 = x1[static_cast<size_t>(c)];
            double fx = fxs[static_cast<size_t>(c)];
            for (int ch = 0; ch < 3; ++ch) {
                int p00 = r0[j0 + ch], p10 = r0[j1 + ch], p01 = r1[j0 + ch], p11 = r1[j1 + ch];
                int a = p00, bx = p10 - p00, by = p01 - p00, bxy = p00 + p11 - p10 - p01;
                d[3 * c + ch] = ToByte(a + bx * fx + bxy * fx * fy + by * fy);
            }
        }
    });
}

// The whole view resampled to W x H by one of the kernels.
std::unique_ptr<TDibBitmap> RunWhole(const TView24& v, int W, int H, void (*kernel)(const TView24&, const TScaleJob&)) {
    // The bitmap starts unfilled, so the kernel must write every pixel of the job's window.
    auto out = std::make_unique<TDibBitmap>(W, H, 24, TDibBitmap::NoFill);
    kernel(v, WholeJob(v, *out));
    return out;
}

std::unique_ptr<TDibBitmap> AreaAverage(const TView24& v, int W, int H) {
    if (W == v.W && H == v.H) return CopyView(v);
    return RunWhole(v, W, H, AreaAverageInto);
}

// There is no copy for equal sizes here, and the kernel is not neutral at scale 1: along each axis
// a pixel becomes about 3/4 of itself plus 1/8 of each neighbour.
std::unique_ptr<TDibBitmap> AreaBilinear(const TView24& v, int W, int H) { return RunWhole(v, W, H, AreaBilinearInto); }

std::unique_ptr<TDibBitmap> Bilinear(const TView24& v, int W, int H) {
    if (W == v.W && H == v.H) return CopyView(v);
    return RunWhole(v, W, H, BilinearInto);
}

// Picks the method by direction. From a 400 x 300 view, 800 x 600 grows on both sides and goes to
// Bilinear; 800 x 150 and 400 x 150 grow or keep one side and go to AreaBilinear; 200 x 150
// shrinks both and goes to AreaAverage. Equal sizes are copied before the limit on the sides is
// looked at; a larger target than that limit gives null.
std::unique_ptr<TDibBitmap> Resample(const TView24& v, int W, int H) {
    if (W == v.W && H == v.H) return CopyView(v);
    if (static_cast<int64_t>(W) > TDibBitmap::MaxSide || static_cast<int64_t>(H) > TDibBitmap::MaxSide) return nullptr;
    double sx = static_cast<double>(W) / v.W, sy = static_cast<double>(H) / v.H;
    if (sx > 1 && sy > 1) return Bilinear(v, W, H);
    if (sx >= 1 || sy >= 1) return AreaBilinear(v, W, H);
    return AreaAverage(v, W, H);
}

// An area with no width or height passes if its corner fits, so callers test for emptiness
// themselves. The scan must also hold one row pointer for each bitmap row.
bool Inside(const TBmpScan& s, int x, int y, int w, int h) {
    return s.Bitmap && x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= s.Bitmap->Width() &&
        y + h <= s.Bitmap->Height() && static_cast<size_t>(s.Bitmap->Height()) == s.Rows.size();
}

// 1:1 copy of the source area onto the destination area, clipped to both bitmaps.
void CopyArea(const TBmpScan& src, TBmpScan& dst, int sx, int sy, int w, int h, int dx, int dy) {
    if (!src.Bitmap || !dst.Bitmap) return;
    int sw = static_cast<int>(src.Bitmap->Width()), sh = static_cast<int>(src.Rows.size());
    int dw = static_cast<int>(dst.Bitmap->Width()), dh = static_cast<int>(dst.Rows.size());
    for (int y = 0; y < h; ++y) {
        int ys = sy + y, yd = dy + y;
        if (ys < 0 || ys >= sh || yd < 0 || yd >= dh) continue;
        // The columns valid in both bitmaps. With w = 10, sx = -2, dx = 3, a source 100 wide and a
        // target 8 wide, x0 is 2 and x1 is 5: source columns 0 to 2 go to target columns 5 to 7.
        int x0 = std::max({0, -sx, -dx}), x1 = std::min({w, sw - sx, dw - dx});
        if (x0 < x1)
            std::memmove(dst.Rows[static_cast<size_t>(yd)] + 3 * (dx + x0),
                         src.Rows[static_cast<size_t>(ys)] + 3 * (sx + x0), static_cast<size_t>(x1 - x0) * 3);
    }
}

}  // namespace

// The entry that chooses its method through Resample; whole-picture scaling, cropping and fitting
// all come through here. The part of r outside the bitmap is dropped first, and what remains is
// stretched over the full W x H. Null also stands for a missing source, a size without area or a
// rectangle wholly outside.
std::unique_ptr<TDibBitmap> ResampleBitmapRect24(const TDibBitmap* source, const TRect& r, int W, int H) {
    if (!source || W <= 0 || H <= 0) return nullptr;
    try {
        TView24 v;
        if (!MakeView(*source, r, v)) return nullptr;
        return Resample(v, W, H);
    } catch (const std::bad_alloc&) {
        return nullptr;  // the result or the working copy cannot be made
    }
}

std::unique_ptr<TDibBitmap> ResampleBitmap24(const TDibBitmap* source, int W, int H) {
    if (!source) return nullptr;
    return ResampleBitmapRect24(source, TRect{0, 0, source->Width(), source->Height()}, W, H);
}

// Uses the area average whatever the direction of scaling. Unlike ResampleBitmapRect24, this
// function and the two after it let std::bad_alloc reach the caller.
std::unique_ptr<TDibBitmap> ResizeBitmapAreaAverage(const TDibBitmap* source, int W, int H) {
    TView24 v;
    if (!source || W <= 0 || H <= 0 || !MakeView(*source, TRect{0, 0, source->Width(), source->Height()}, v))
        return nullptr;
    return AreaAverage(v, W, H);
}

std::unique_ptr<TDibBitmap> ResizeBitmapAreaBilinear(const TDibBitmap* source, int W, int H) {
    TView24 v;
    if (!source || W <= 0 || H <= 0 || !MakeView(*source, TRect{0, 0, source->Width(), source->Height()}, v))
        return nullptr;
    return AreaBilinear(v, W, H);
}

std::unique_ptr<TDibBitmap> ResizeBitmapBilinear(const TDibBitmap* source, int W, int H) {
    TView24 v;
    if (!source || W <= 0 || H <= 0 || !MakeView(*source, TRect{0, 0, source->Width(), source->Height()}, v))
        return nullptr;
    return Bilinear(v, W, H);
}

// With crop the result is exactly W x H, cut from the source. Without it the whole picture is kept
// and the result has the size ShrunkSize returns, which may differ from W x H.
std::unique_ptr<TDibBitmap> SizeBitmapCropOrFit(const TDibBitmap* source, int W, int H, bool crop) {
    if (!source || source->Empty() || W <= 0 || H <= 0) return nullptr;
    int w = source->Width(), h = source->Height();
    if (crop) {
        // The crop is read in place (no intermediate copy); a crop reaching past the picture by a
        // rounding pixel is held to the picture so no blank edge is resampled in.
        TRect c = CoverCropSource(w, h, W, H).Crop;
        return ResampleBitmapRect24(source, c, W, H);
    }
    TSize s = ShrunkSize(w, h, W, H);
    return ResampleBitmap24(source, s.cx, s.cy);
}

// The result has one entry for each size, in the same order, null where that size could not be
// made. Sizes that shrink a 24-bit source on both sides share one pass over its rows when
// TSerialRows is on; the rest are made singly at the end. The list named which holds the indices
// finished by the shared pass.
std::vector<std::unique_ptr<TDibBitmap>> SizeBitmapCropOrFitAll(const TDibBitmap* source,
                                                                const std::vector<TCropOrFit>& sizes) {
    std::vector<std::unique_ptr<TDibBitmap>> out(sizes.size());
    std::vector<TAreaTarget> together;
    std::vector<size_t> which;
    if (source && !source->Empty() && source->BitCount() == 24 && TSerialRows::On()) {
        const int w = source->Width(), h = source->Height();
        const TRect all{0, 0, w, h};
        for (size_t i = 0; i < sizes.size(); ++i) {
            const TCropOrFit& s = sizes[i];
            if (s.W <= 0 || s.H <= 0) continue;
            // Source rectangle and target size are found as SizeBitmapCropOrFit finds them, so a
            // size asks for the same picture on either road.
            TRect r = all;
            TSize size{s.W, s.H};
            if (s.Crop) r = CoverCropSource(w, h, s.W, s.H).Crop;
            else size = ShrunkSize(w, h, s.W, s.H);
            // The area average's road: both sides shrink.
            if (!IntersectRects(r, all, r) || size.cx <= 0 || size.cy <= 0 || size.cx >= r.Width() ||
                size.cy >= r.Height())
                continue;
            try {
                out[i] = std::make_unique<TDibBitmap>(size.cx, size.cy, 24, TDibBitmap::NoFill);
            } catch (const std::bad_alloc&) {
                // The index stays out of which, so the last loop tries this size again by itself.
                continue;
            }
            // The raw pointer stays good because out owns the bitmap and is not resized after its
            // creation.
            together.push_back({r, out[i].get()});
            which.push_back(i);
        }
        // If the shared pass fails, all its bitmaps are dropped and which is emptied. Without the
        // clearing, the last loop would take those entries as finished and return them null.
        if (!together.empty() && !AreaAverageRowsOnce(*source, together)) {
            for (size_t i : which) out[i].reset();
            which.clear();
        }
    }
    for (size_t i = 0; i < sizes.size(); ++i)
        if (std::find(which.begin(), which.end(), i) == which.end())
            out[i] = SizeBitmapCropOrFit(source, sizes[i].W, sizes[i].H, sizes[i].Crop);
    return out;
}

std::unique_ptr<TDibBitmap> ShrinkBitmapToFit(const TDibBitmap* source, int W, int H) {
    return SizeBitmapCropOrFit(source, W, H, false);
}

// Every exception must end here as null, since one leaving a noexcept function would terminate the
// program. With shrinkOnly the size comes from ShrunkSize, otherwise from FittedSize.
std::unique_ptr<TDibBitmap> FitBitmapToBox(const TDibBitmap* source, int W, int H, bool shrinkOnly) noexcept {
    try {
        if (!source || source->Empty()) return nullptr;
        TSize s = shrinkOnly ? ShrunkSize(source->Width(), source->Height(), W, H)
                             : FittedSize(source->Width(), source->Height(), W, H);
        if (s.cx <= 0 || s.cy <= 0) return nullptr;
        return ResampleBitmap24(source, s.cx, s.cy);
    } catch (...) {
        return nullptr;
    }
}

// Stretches the source's work area over the destination's with 15-bit fixed-point weights. At most
// four source pixels make up a target pixel even when shrinking, so strong reductions skip pixels
// instead of averaging them. Nothing is drawn if either area is empty or leaves its bitmap.
void ResizeScanAreaBilinear(const TBmpScan& src, TBmpScan& dst) {
    if (dst.Width < 1 || dst.Height < 1 || src.Width < 1 || src.Height < 1) return;
    if (!Inside(src, src.X, src.Y, src.Width, src.Height) || !Inside(dst, dst.X, dst.Y, dst.Width, dst.Height)) return;
    if (src.Width == dst.Width && src.Height == dst.Height) {
        CopyArea(src, dst, src.X, src.Y, src.Width, src.Height, dst.X, dst.Y);
        return;
    }
    // The step spans width - 1, not width, so the right neighbour stays inside the area. From 5 to
    // 10 columns the step is 4 * 32768 / 10 = 13107; column 9 is at 117963, which is source column
    // 3 with fraction 19659, and column 4 is its neighbour.
    uint32_t xstep = static_cast<uint32_t>((static_cast<int64_t>(src.Width - 1) * 32768) / dst.Width);
    uint32_t ystep = static_cast<uint32_t>((static_cast<int64_t>(src.Height - 1) * 32768) / dst.Height);
    int lastX = src.X + src.Width - 1, lastY = src.Y + src.Height - 1;
    std::vector<int> c0(static_cast<size_t>(dst.Width)), c1(static_cast<size_t>(dst.Width));
    std::vector<uint32_t> fxs(static_cast<size_t>(dst.Width));
    uint32_t xacc = 0;
    for (int x = 0; x < dst.Width; ++x, xacc += xstep) {
        int sc = src.X + static_cast<int>(xacc >> 15);
        c0[static_cast<size_t>(x)] = 3 * sc;
        // The fallback to sc itself serves a source one pixel wide, which has no right neighbour.
        c1[static_cast<size_t>(x)] = 3 * (sc + 1 <= lastX ? sc + 1 : sc);
        fxs[static_cast<size_t>(x)] = xacc & 32767;
    }
    ParallelRows(dst.Height, static_cast<int64_t>(dst.Width), [&](int b, int e) {
        for (int y = b; y < e; ++y) {
            // Multiplied out rather than accumulated as for the columns, because a band can begin
            // at any row.
            uint32_t yacc = ystep * static_cast<uint32_t>(y);
            int sr = src.Y + static_cast<int>(yacc >> 15);
            uint32_t fy = yacc & 32767;
            const uint8_t* up = src.Rows[static_cast<size_t>(sr)];
            const uint8_t* lo = src.Rows[static_cast<size_t>(sr + 1 <= lastY ? sr + 1 : sr)];
            uint8_t* d = dst.Rows[static_cast<size_t>(dst.Y + y)] + 3 * dst.X;
            for (int x = 0; x < dst.Width; ++x, d += 3) {
                uint32_t fx = fxs[static_cast<size_t>(x)];
                // Two weights are found by subtraction, so the four always add up to exactly 32768
                // and the result needs no clamping. With fx = 16384 and fy = 8192, w10 and w00 are
                // 12288 each and w11 and w01 are 4096 each.
                uint32_t w10 = (fx * (32768 - fy)) >> 15, w00 = (32768 - fy) - w10;
                uint32_t w11 = (fx * fy) >> 15, w01 = fy - w11;
                int a = c0[static_cast<size_t>(x)], bb = c1[static_cast<size_t>(x)];
                for (int ch = 0; ch < 3; ++ch)
                    d[ch] = static_cast<uint8_t>(
                        (w00 * up[a + ch] + w10 * up[bb + ch] + w01 * lo[a + ch] + w11 * lo[bb + ch]) >> 15);
            }
        }
    });
}

// Gives each target pixel one source pixel, without blending. Target pixels that fall outside the
// destination, or whose source lies outside the source's bounds, are skipped and keep their old
// colour, so the rectangles need no clipping beforehand.
void StretchScanRectNearest(const TBmpScan& src, TBmpScan& dst, const TRect& sr, const TRect& dr) {
    int dw = dr.Width(), dh = dr.Height(), sw = sr.Width(), sh = sr.Height();
    if (dw <= 0 || dh <= 0 || !src.Bitmap || !dst.Bitmap) return;
    if (dw == sw && dh == sh) {
        CopyArea(src, dst, sr.Left, sr.Top, sw, sh, dr.Left, dr.Top);
        return;
    }
    int vl = std::max(0, src.Bounds.Left), vt = std::max(0, src.Bounds.Top);
    int vr = std::min({src.Bounds.Right, src.Bitmap->Width()}),
        vb = std::min({src.Bounds.Bottom, static_cast<int>(src.Rows.size())});
    int dmaxX = dst.Bitmap->Width(), dmaxY = static_cast<int>(dst.Rows.size());
    double rx = static_cast<double>(sw) / dw, ry = static_cast<double>(sh) / dh;
    std::vector<int> cols(static_cast<size_t>(dw));
    // Positions are scaled from the left edge, not from pixel centres: 10 columns onto 3 read
    // source columns 0, 3 and 7, counted from sr.Left.
    for (int l = 0; l < dw; ++l) cols[static_cast<size_t>(l)] = static_cast<int>(Round(rx * l)) + sr.Left;
    for (int i = 0; i < dh; ++i) {
        int sy = static_cast<int>(Round(ry * i)) + sr.Top, dy = dr.Top + i;
        if (sy < vt || sy >= vb || dy < 0 || dy >= dmaxY) continue;
        const uint8_t* s = src.Rows[static_cast<size_t>(sy)];
        uint8_t* d = dst.Rows[static_cast<size_t>(dy)];
        for (int l = 0; l < dw; ++l) {
            int sx = cols[static_cast<size_t>(l)], dx = dr.Left + l;
            if (sx < vl || sx >= vr || dx < 0 || dx >= dmaxX) continue;
            std::memcpy(d + 3 * dx, s + 3 * sx, 3);
        }
    }
}

// Lends the two rectangles to ResizeScanAreaBilinear as work areas, which is why src is not const.
// The scans' own areas are put aside first and put back before returning, on both roads.
void StretchScanRectBilinear(TBmpScan& src, TBmpScan& dst, const TRect& sr, const TRect& dr) {
    TBmpScan savedS, savedD;
    CopyScanArea(src, savedS);
    CopyScanArea(dst, savedD);
    // The rectangles are set unclipped; any that leaves its bitmap takes the clipped nearest road.
    bool ok =
        Inside(src, sr.Left, sr.Top, sr.Width(), sr.Height()) && Inside(dst, dr.Left, dr.Top, dr.Width(), dr.Height());
    if (ok) {
        src.X = sr.Left;
        src.Y = sr.Top;
        src.Width = sr.Width();
        src.Height = sr.Height();
        dst.X = dr.Left;
        dst.Y = dr.Top;
        dst.Width = dr.Width();
        dst.Height = dr.Height();
        ResizeScanAreaBilinear(src, dst);
    }
    CopyScanArea(savedS, src);
    CopyScanArea(savedD, dst);
    if (!ok) StretchScanRectNearest(src, dst, sr, dr);
}

// Both rectangles are clipped separately before scaling, so the ratio is that of the clipped ones.
// A 100-pixel source onto a 100-pixel target with 20 pixels outside is squeezed into the 80
// visible. The ScaleScanRect functions differ: they keep the full ratio and leave out the hidden
// pixels.
void StretchBitmapRectNearest(TDibBitmap* source, TDibBitmap* dest, const TRect& sourceRect, const TRect& destRect) {
    if (!source || !dest || sourceRect.Left >= sourceRect.Right || sourceRect.Top >= sourceRect.Bottom) return;
    if (source->BitCount() != 24 || dest->BitCount() != 24) return;
    TBmpScan s, d;
    AttachScanGraphic(s, source);
    AttachScanGraphic(d, dest);
    TRect sr, dr;
    if (IntersectRects(sourceRect, s.Bounds, sr) && IntersectRects(destRect, d.Bounds, dr))
        StretchScanRectNearest(s, d, sr, dr);
}

// The source part is copied to a bitmap of its own first, so StretchDraw can draw it whole; if no
// copy comes back, nothing is drawn.
void StretchCopyBitmapRect(const TDibBitmap* source, TDibBitmap* dest, const TRect& sourceRect, const TRect& destRect) {
    if (!source || !dest) return;
    std::unique_ptr<TDibBitmap> part = CopyBitmapRectToNew(source, sourceRect);
    if (part) part->StretchDraw(*dest, destRect);
}

namespace {

bool Is24(const TBmpScan& s) {
    return s.Bitmap && s.Bitmap->BitCount() == 24 && static_cast<size_t>(s.Bitmap->Height()) == s.Rows.size();
}

// The destination pixels a rectangle scaler writes: inside the bitmap, the rectangle and the clip.
bool ScaleArea(const TBmpScan& dst, const TRect& dr, const TRect& clip, TRect& area) {
    TRect a;
    return IntersectRects(dst.Bounds, dr, a) && IntersectRects(clip, a, area) && area.Width() > 0 && area.Height() > 0;
}

// The kernel from sr of the whole source into the part `area` of dr.
void ScaleRectInto(const TBmpScan& src, TBmpScan& dst, const TRect& sr, const TRect& dr, const TRect& area,
                   void (*kernel)(const TView24&, const TScaleJob&)) {
    TView24 v;
    // The view covers the whole bitmap rather than sr, because OX and OY are bitmap coordinates.
    // Kernels that blend can therefore take in real neighbours just outside sr, and repeat pixels
    // only at the bitmap's edge.
    if (!MakeView(*src.Bitmap, TRect{0, 0, src.Bitmap->Width(), src.Bitmap->Height()}, v)) return;
    TScaleJob j;
    // The scale comes from the full rectangles, and the window only selects which target pixels
    // are computed, so a clipped drawing matches the same part of an unclipped one. With dr.Left =
    // 100 and an area from 120 to 150, C0 is 20 and C1 is 50.
    j.SW = sr.Width();
    j.SH = sr.Height();
    j.OX = sr.Left;
    j.OY = sr.Top;
    j.DW = dr.Width();
    j.DH = dr.Height();
    j.C0 = area.Left - dr.Left;
    j.C1 = area.Right - dr.Left;
    j.R0 = area.Top - dr.Top;
    j.R1 = area.Bottom - dr.Top;
    // Points at the first visible pixel, not at dr.Left, because kernels write column C0 at the
    // start of the row they are given.
    j.Row = [&](int i) { return dst.Pixel24(area.Left, dr.Top + i); };
    kernel(v, j);
}

// The part of sr that lands in `area` of dr, copied 1:1.
void CopyRectPart(const TBmpScan& src, TBmpScan& dst, const TRect& sr, const TRect& dr, const TRect& area) {
    // Moves the source corner by as much as the area lies inside dr: with sr.Left = 10, dr.Left =
    // 100 and area.Left = 120, copying starts at source column 30.
    CopyArea(src, dst, sr.Left + area.Left - dr.Left, sr.Top + area.Top - dr.Top, area.Width(), area.Height(),
             area.Left, area.Top);
}

}  // namespace

void ScaleScanRectAreaAverage(const TBmpScan& src, TBmpScan& dst, const TRect& sr, const TRect& dr, const TRect& clip) {
    TRect area;
    if (!Is24(src) || !Is24(dst) || sr.Width() <= 0 || sr.Height() <= 0 || !ScaleArea(dst, dr, clip, area)) return;
    if (sr.Width() == dr.Width() && sr.Height() == dr.Height()) {
        CopyRectPart(src, dst, sr, dr, area);
        return;
    }
    ScaleRectInto(src, dst, sr, dr, area, AreaAverageInto);
}

// Equal sizes are not copied here, as this kernel softens the picture even at scale 1.
void ScaleScanRectAreaBilinear(const TBmpScan& src, TBmpScan& dst, const TRect& sr, const TRect& dr,
                               const TRect& clip) {
    TRect area;
    if (!Is24(src) || !Is24(dst) || sr.Width() <= 0 || sr.Height() <= 0 || !ScaleArea(dst, dr, clip, area)) return;
    ScaleRectInto(src, dst, sr, dr, area, AreaBilinearInto);
}

void ScaleScanRectBilinear(const TBmpScan& src, TBmpScan& dst, const TRect& sr, const TRect& dr, const TRect& clip) {
    TRect area;
    if (!Is24(src) || !Is24(dst) || sr.Width() <= 0 || sr.Height() <= 0 || !ScaleArea(dst, dr, clip, area)) return;
    // At scale 1 the sample points fall exactly on source pixels, so a plain copy gives the same
    // picture for less work.
    if (sr.Width() == dr.Width() && sr.Height() == dr.Height()) {
        CopyRectPart(src, dst, sr, dr, area);
        return;
    }
    ScaleRectInto(src, dst, sr, dr, area, BilinearInto);
}

// Stretches the part of sourceRect inside the bitmap over the whole of destRect, by way of a work
// bitmap of that size. destRect may reach past dest.
void DrawBitmapRectBilinear(const TDibBitmap* bitmap, TBmpScan& dest, const TRect& sourceRect, const TRect& destRect) {
    if (!bitmap || !Is24(dest) || destRect.Width() <= 0 || destRect.Height() <= 0) return;
    TRect c;
    if (!IntersectRects(sourceRect, TRect{0, 0, bitmap->Width(), bitmap->Height()}, c) || c.Width() <= 0 ||
        c.Height() <= 0)
        return;
    try {
        std::unique_ptr<TDibBitmap> copy;
        const TDibBitmap* from = bitmap;
        if (bitmap->BitCount() != 24) {
            // Changing the depth alters the bitmap itself, so a clone is converted and the
            // caller's picture stays as it is.
            copy = CloneBitmap(bitmap);
            if (!copy) return;
            copy->SetBitCount(24);
            from = copy.get();
        }
        std::unique_ptr<TDibBitmap> work = NewBitmapOfDepth(destRect.Width(), destRect.Height(), 24);
        if (!work || work->Empty()) return;
        TBmpScan s, w;
        AttachScanGraphic(s, const_cast<TDibBitmap*>(from));  // read only
        SetScanArea(s, c.Left, c.Top, c.Width(), c.Height());
        AttachScanGraphic(w, work.get());
        ResizeScanAreaBilinear(s, w);
        // The clipping happens here, since ResizeScanAreaBilinear draws nothing at all when its
        // target area leaves the bitmap.
        CopyArea(w, dest, 0, 0, destRect.Width(), destRect.Height(), destRect.Left, destRect.Top);
    } catch (const std::bad_alloc&) {
        // No work bitmap: nothing drawn.
    }
}

// Draws the graphic into a new 24-bit bitmap of the box size computed for W x H. Only the box's
// width and height are used, so the drawing starts at (0, 0) without margins. Failures of any kind
// give null.
std::unique_ptr<TDibBitmap> GraphicToThumbBitmap(const TGraphic* graphic, int W, int H) noexcept {
    try {
        if (!graphic || graphic->Width() <= 0 || graphic->Height() <= 0) return nullptr;
        TRect box = FitBoxInSizeShrinkOnly(graphic->Width(), graphic->Height(), W, H);
        std::unique_ptr<TDibBitmap> b = NewBitmapOfDepth(box.Width(), box.Height(), 24);
        if (!b || b->Empty()) return nullptr;
        graphic->StretchDraw(*b, TRect{0, 0, box.Width(), box.Height()});
        return b;
    } catch (...) {
        return nullptr;
    }
}

// Only the width and height of r matter, not its position. Exceptions pass to the caller here,
// unlike in GraphicToThumbBitmap.
std::unique_ptr<TDibBitmap> GraphicToBitmapShrink(const TGraphic* graphic, const TRect& r) {
    if (!graphic) return nullptr;
    TSize s = ShrunkSize(graphic->Width(), graphic->Height(), r.Width(), r.Height());
    std::unique_ptr<TDibBitmap> b = NewBitmapOfDepth(s.cx, s.cy, 24);
    if (b) graphic->StretchDraw(*b, TRect{0, 0, s.cx, s.cy});
    return b;
}

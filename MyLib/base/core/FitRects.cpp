/*
 * Scales and places a box of w by h in an area of W by H, keeping its proportions up to rounding.
 * FitSize takes the smaller of the two scale factors, and the fitting and shrink-only functions
 * build on its result. The cover functions start from the same fitted box, enlarge it until the
 * area is filled and work out what overhangs. It is plain arithmetic without shared state;
 * functions taking a TRect& change that argument in place.
 */
#include "base/core/FitRects.h"
#include "base/core/Numbers.h"
#include <algorithm>
#include <cmath>

namespace {
int32_t R32(long double v) { return static_cast<int32_t>(Round(v)); }
}  // namespace

TRect FitSize(int32_t w, int32_t h, int32_t W, int32_t H) {
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    double sx = static_cast<double>(W) / w;
    double sy = static_cast<double>(H) / h;
    // The smaller factor keeps both sides inside: 400x300 in 200x200 gives 0.5 and 0.667, hence
    // 200x150. The lower limit of 1 keeps a thin box visible: 1000x1 in 100x100 becomes 100x1.
    double s = sx < sy ? sx : sy;
    int32_t nw = std::max(1, R32(static_cast<long double>(w) * s));
    int32_t nh = std::max(1, R32(static_cast<long double>(h) * s));
    return {0, 0, nw, nh};
}

TSize FittedSize(int32_t w, int32_t h, int32_t W, int32_t H) { return RectSize(FitSize(w, h, W, H)); }

TSize ShrunkSize(int32_t w, int32_t h, int32_t W, int32_t H) {
    // One side too large is enough to scale; a box that fits keeps its size, so 100x50 in 400x400
    // stays 100x50.
    if (W < w || H < h) return FittedSize(w, h, W, H);
    return {w, h};
}

TRect FitBoxCentered(int32_t w, int32_t h, int32_t W, int32_t H) {
    TSize s = FittedSize(w, h, W, H);
    // Half the gap is rounded here but truncated in FitBoxInRect: a gap of 7 gives 4 here and 3
    // there, so swapping the two can move a box by a pixel.
    int32_t left = R32(static_cast<long double>(W - s.cx) / 2);
    int32_t top = R32(static_cast<long double>(H - s.cy) / 2);
    return {left, top, left + s.cx, top + s.cy};
}

TRect FitBoxInRectRounded(int32_t w, int32_t h, const TRect& r) {
    return ShiftedRect(FitBoxCentered(w, h, r.Width(), r.Height()), r.Left, r.Top);
}

TRect FitBoxInRect(int32_t w, int32_t h, const TRect& r) {
    TSize s = FittedSize(w, h, r.Width(), r.Height());
    int32_t left = r.Left + (r.Width() - s.cx) / 2;
    int32_t top = r.Top + (r.Height() - s.cy) / 2;
    return {left, top, left + s.cx, top + s.cy};
}

TRect FitBoxInSizeShrinkOnly(int32_t w, int32_t h, int32_t W, int32_t H) {
    if (W < w || H < h) return FitBoxCentered(w, h, W, H);
    int32_t left = (W - w) / 2, top = (H - h) / 2;
    return {left, top, left + w, top + h};
}

TRect FitBoxInRectShrinkOnly(int32_t w, int32_t h, const TRect& r) {
    return ShiftedRect(FitBoxInSizeShrinkOnly(w, h, r.Width(), r.Height()), r.Left, r.Top);
}

TRect FitRectInRectShrinkOnly(const TRect& r1, const TRect& r2) {
    return FitBoxInRectShrinkOnly(r1.Width(), r1.Height(), r2);
}

// ratio is height over width here, the reverse of FitAspectInRect: 0.75 in a 200x200 rect gives
// 200x150. The factor of 1000000 turns it into whole numbers with six decimals kept.
TSize AspectSizeInRect(const TRect& r, double ratio) {
    return FittedSize(1000000, R32(static_cast<long double>(ratio) * 1000000), r.Width(), r.Height());
}

void FitAspectInRect(TRect& r, double ratio) {
    int32_t W = r.Width(), H = r.Height();
    // ratio is width over height here. The full height is tried first: 0.75 in 200x200 gives a =
    // 150, so the result is 150x200. When a reaches W, the full width is used and the height
    // follows from it.
    int32_t a = R32(static_cast<long double>(H) * ratio);
    int32_t nw, nh;
    if (a < W) {
        nw = a;
        nh = H;
    } else {
        nw = W;
        nh = R32(static_cast<long double>(W) / ratio);
    }
    nw = std::max(1, nw);
    nh = std::max(1, nh);
    int32_t left = r.Left + (W - nw) / 2, top = r.Top + (H - nh) / 2;
    r = {left, top, left + nw, top + nh};
}

TCoverWindow CoverFitWindow(int32_t w, int32_t h, int32_t W, int32_t H) {
    TRect fitted = FitBoxInRect(w, h, {0, 0, W, H});
    TSize f = RectSize(fitted);
    TCoverWindow out;
    if (f.cx == W && f.cy == H) {
        out.Cover = out.Window = fitted;
        return out;
    }
    // The side that fell short is stretched to the area and the other grows by the same factor.
    // 400x300 over 200x200 is fitted as 200x150, so q is 1.333, Cover is 267x200 and Window starts
    // at (267 - 200) / 2 = 33, giving {33, 0, 233, 200}.
    int32_t cw, ch;
    if (f.cy == H) {
        double q = static_cast<double>(W) / f.cx;
        cw = W;
        ch = R32(static_cast<long double>(f.cy) * q);
    } else {
        double q = static_cast<double>(H) / f.cy;
        cw = R32(static_cast<long double>(f.cx) * q);
        ch = H;
    }
    if (W < 1) W = 1;
    if (H < 1) H = 1;
    out.Cover = {0, 0, cw, ch};
    int32_t l = (cw - W) / 2, t = (ch - H) / 2;
    out.Window = {l, t, l + W, t + H};
    return out;
}

TCoverCrop CoverCropSource(int32_t w, int32_t h, int32_t W, int32_t H) {
    TCoverWindow cw = CoverFitWindow(w, h, W, H);
    TCoverCrop out;
    out.Source = {0, 0, w, h};
    int32_t coverW = cw.Cover.Width();
    // Source pixels per cover pixel, taken from the width and used for both axes. For 400x300 over
    // 200x200 it is 400 / 267 = 1.498, so Window.Left 33 becomes 49, the 200 pixels become 300,
    // and Crop is {49, 0, 349, 300}.
    double x = static_cast<double>(w) / (coverW != 0 ? coverW : 1);
    if (W < 1) W = 1;
    if (H < 1) H = 1;
    int32_t left = R32(static_cast<long double>(x) * cw.Window.Left);
    int32_t top = R32(static_cast<long double>(x) * cw.Window.Top);
    int32_t cropW = std::max(1, R32(static_cast<long double>(x) * W));
    int32_t cropH = std::max(1, R32(static_cast<long double>(x) * H));
    // Rounding can carry the crop one pixel past the source: cut each side to the source's, then
    // move it back inside.
    cropW = std::min(cropW, std::max(1, w));
    cropH = std::min(cropH, std::max(1, h));
    left = std::max(0, std::min(left, w - cropW));
    top = std::max(0, std::min(top, h - cropH));
    out.Crop = {left, top, left + cropW, top + cropH};
    return out;
}

TCoverRects CoverFitRects(int32_t w, int32_t h, const TRect& target) {
    TRect fitted = FitBoxInRect(w, h, target);
    int32_t tW = target.Width(), tH = target.Height();
    int32_t fw = fitted.Width(), fh = fitted.Height();
    TCoverRects out{{0, 0, w, h}, target};
    // Returns the full source and the unchanged target when the shapes agree or a side is empty,
    // which also keeps zero out of the divisions below.
    if (fw <= 0 || fh <= 0 || tW <= 0 || tH <= 0 || (fw == tW && fh == tH)) return out;
    if (fh == tH) {
        int32_t n = R32(static_cast<long double>(fh) * (static_cast<double>(tW) / fw));
        int32_t d = (n - tH) / 2;
        out.Dest.Top -= d;
        out.Dest.Bottom += d;
        int32_t c = R32(static_cast<long double>(static_cast<double>(w) / tW) * d);
        out.Crop = {0, c, w, h - c};
    } else {
        int32_t n = R32(static_cast<long double>(fw) * (static_cast<double>(tH) / fh));
        // Dest reaches past the target by d on both sides, and Crop leaves out the c source pixels
        // lying in each overhang. 400x300 on a 200x200 target gives n = 267, d = 33 and c = 50, so
        // Crop is {50, 0, 350, 300}.
        int32_t d = (n - tW) / 2;
        out.Dest.Left -= d;
        out.Dest.Right += d;
        int32_t c = R32(static_cast<long double>(static_cast<double>(h) / tH) * d);
        out.Crop = {c, 0, w - c, h};
    }
    return out;
}

void ReshapeRectToAspect(TRect& r, int32_t a, int32_t b) {
    NormalizeRectInPlace(r);
    if (a <= 0 || b <= 0 || r.Width() <= 0 || r.Height() <= 0) return;
    long double ratio = static_cast<long double>(a) / b;
    // Keeps the area and the top left corner while changing the shape; f is the new height. 90x160
    // reshaped to 16:9 gives f = 90 and a width of 160. With a or b not positive the rect is only
    // normalized.
    long double f = std::sqrt(static_cast<long double>(r.Width()) * r.Height() / ratio);
    r = {r.Left, r.Top, static_cast<int32_t>(r.Left + Round(ratio * f)), static_cast<int32_t>(r.Top + Round(f))};
}

void CenterRectsOnAxis(TRect& r1, TRect& r2, bool horizontal) {
    // The smaller rect moves to the centre of the larger, and r1 moves when they are equal. Sizes
    // and the other axis stay as they are.
    if (horizontal) {
        int32_t c1 = (r1.Left + r1.Right) / 2, c2 = (r2.Left + r2.Right) / 2;
        if (r2.Width() < r1.Width()) OffsetRectInPlace(r2, c1 - c2, 0);
        else OffsetRectInPlace(r1, c2 - c1, 0);
    } else {
        int32_t c1 = (r1.Top + r1.Bottom) / 2, c2 = (r2.Top + r2.Bottom) / 2;
        if (r2.Height() < r1.Height()) OffsetRectInPlace(r2, 0, c1 - c2);
        else OffsetRectInPlace(r1, 0, c2 - c1);
    }
}

TRect CenterSizeInArea(const TRect& area, int32_t w, int32_t h) {
    // A side that does not fit starts at the area's edge and overhangs to the right or bottom:
    // width 300 in an area from 0 to 200 runs from 0 to 300.
    int32_t left = w < area.Width() ? area.Left + (area.Width() - w) / 2 : area.Left;
    int32_t top = h < area.Height() ? area.Top + (area.Height() - h) / 2 : area.Top;
    return {left, top, left + w, top + h};
}

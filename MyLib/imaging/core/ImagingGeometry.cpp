/*
 * Works out how a picture of w x h is fitted, centred or cropped for an area of W x H, and
 * combines orientation codes. The box routines rest on ImgFitSize, which keeps the proportions and
 * never goes below 1 x 1; they place its result or, for a cover crop, enlarge it and map back to
 * the source. Orientations are multiplied as 2 x 2 matrices and the product is read back as a
 * code.
 */
#include "imaging/core/ImagingGeometry.h"

#include "base/core/Numbers.h"

TImgSize ImgFitSize(int32_t w, int32_t h, int32_t W, int32_t H) {
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    double sx = static_cast<double>(W) / w, sy = static_cast<double>(H) / h;
    // The smaller ratio makes both sides fit: 400 x 300 into 200 x 200 has ratios 0.5 and 0.667
    // and becomes 200 x 150.
    double s = sx < sy ? sx : sy;
    int32_t rw = static_cast<int32_t>(Round(w * s)), rh = static_cast<int32_t>(Round(h * s));
    return TImgSize{rw < 1 ? 1 : rw, rh < 1 ? 1 : rh};
}

TImgSize ImgShrunkSize(int32_t w, int32_t h, int32_t W, int32_t H) {
    if (W < w || H < h) return ImgFitSize(w, h, W, H);
    return TImgSize{w, h};
}

TRect ImgFitBoxCentered(int32_t w, int32_t h, int32_t W, int32_t H) {
    TImgSize s = ImgFitSize(w, h, W, H);
    int32_t l = static_cast<int32_t>(Round((W - s.W) / 2.0)), t = static_cast<int32_t>(Round((H - s.H) / 2.0));
    return TRect{l, t, l + s.W, t + s.H};
}

TRect ImgFitBoxInRect(int32_t w, int32_t h, const TRect& r) {
    TImgSize s = ImgFitSize(w, h, r.Width(), r.Height());
    // Integer division drops the half of an odd gap: a gap of 3 leaves 1 pixel before and 2 after.
    int32_t l = r.Left + (r.Width() - s.W) / 2, t = r.Top + (r.Height() - s.H) / 2;
    return TRect{l, t, l + s.W, t + s.H};
}

TRect ImgFitBoxInSizeShrinkOnly(int32_t w, int32_t h, int32_t W, int32_t H) {
    if (W < w || H < h) return ImgFitBoxCentered(w, h, W, H);
    int32_t l = (W - w) / 2, t = (H - h) / 2;
    return TRect{l, t, l + w, t + h};
}

// Enlarges the fitted size until it covers W x H, centres the window on it and scales that window
// back to source pixels. For 400 x 300 and 200 x 200 the fit is 200 x 150, the cover size 267 x
// 200 and the left offset 33; with a factor of 400 / 267 the crop becomes 49, 0, 349, 300.
TRect ImgCoverCropSource(int32_t w, int32_t h, int32_t W, int32_t H) {
    TRect fit = ImgFitBoxInRect(w, h, TRect{0, 0, W, H});
    int32_t fw = fit.Width(), fh = fit.Height();
    int32_t cw, ch;
    if (fw == W && fh == H) {
        cw = fw; ch = fh;
    } else if (fh == H) {
        cw = W; ch = static_cast<int32_t>(Round(fh * (static_cast<double>(W) / fw)));
    } else {
        cw = static_cast<int32_t>(Round(fw * (static_cast<double>(H) / fh))); ch = H;
    }
    int32_t ww = W < 1 ? 1 : W, wh = H < 1 ? 1 : H;
    int32_t l = (cw - ww) / 2, t = (ch - wh) / 2;
    double x = static_cast<double>(w) / (cw ? cw : 1);
    int32_t cl = static_cast<int32_t>(Round(x * l)), ct = static_cast<int32_t>(Round(x * t));
    int32_t cwid = static_cast<int32_t>(Round(x * ww)), chgt = static_cast<int32_t>(Round(x * wh));
    if (cwid < 1) cwid = 1;
    if (chgt < 1) chgt = 1;
    return TRect{cl, ct, cl + cwid, ct + chgt};
}

namespace {
struct TM { int a, b, c, d; };
// Indexed by code; entry 0 is the identity, so code 0 acts like 1.
const TM kCodeMatrix[9] = {{1, 0, 0, 1},  {1, 0, 0, 1},  {-1, 0, 0, 1}, {-1, 0, 0, -1}, {1, 0, 0, -1},
                           {0, 1, 1, 0},  {0, 1, -1, 0}, {0, -1, -1, 0}, {0, -1, 1, 0}};
TM Mul(const TM& m, const TM& t) {
    return TM{m.a * t.a + m.b * t.c, m.a * t.b + m.b * t.d, m.c * t.a + m.d * t.c, m.c * t.b + m.d * t.d};
}
}  // namespace

int ImgComposeOrientation(int a, int b) {
    if (a < 0 || a > 8 || b < 0 || b > 8) return 1;
    TM m = kCodeMatrix[a];
    // The products for 5 and 7 equal their own table rows: matrix 4 times matrix 6 is {0, 1, 1,
    // 0}, the row for 5.
    if (b == 5) m = Mul(Mul(m, kCodeMatrix[4]), kCodeMatrix[6]);
    else if (b == 7) m = Mul(Mul(m, kCodeMatrix[6]), kCodeMatrix[4]);
    else if (b >= 2) m = Mul(m, kCodeMatrix[b]);
    int code = 1;
    // Codes 1 to 4 have their values in a and d, codes 5 to 8 in b and c, and the other pair is
    // zero. Composing 6 with 6 gives {-1, 0, 0, -1}, which is code 3.
    if (m.a == -1) code = m.d == -1 ? 3 : (m.d == 1 ? 2 : code);
    if (m.a == 1) code = m.d == -1 ? 4 : (m.d == 1 ? 1 : code);
    if (m.c == -1) code = m.b == -1 ? 7 : (m.b == 1 ? 6 : code);
    if (m.c == 1) code = m.b == -1 ? 8 : (m.b == 1 ? 5 : code);
    return code;
}

// EXIF 5 (transpose) is code 7 and EXIF 7 (transverse) code 5, as 6 and 8 are exchanged;
// the mapping is its own inverse.
int ImgExifToOrientCode(int exif) {
    switch (exif) {
        case 1: case 2: case 3: case 4: return exif;
        case 5: return 7;
        case 7: return 5;
        case 6: return 8;
        case 8: return 6;
        default: return 1;
    }
}

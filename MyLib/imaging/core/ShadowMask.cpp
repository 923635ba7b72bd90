/*
 * Builds a blurred shadow of a picture and writes it back over that picture. Two larger working
 * copies are used: one keeps the original pixels, the other collects the shifted black ones and is
 * blurred. The original is needed after the blur, to put its black pixels back on top.
 */
#include "imaging/core/ShadowMask.h"

#include <algorithm>

#include "imaging/core/BitmapConvert.h"
#include "imaging/core/SplitBlur.h"

namespace {
constexpr int kMargin = 10;
}

void MakeShadowMask(TBmpScan& scan, int distance, int count, TColor keyColor, int shiftX, int shiftY) {
    if (!scan.Bitmap) return;
    const int W = scan.Bitmap->Width(), H = scan.Bitmap->Height();
    TBmpScan a, b;
    // The margin on each side gives the shift and the blur room beyond the picture's edges.
    CreateScan(a, W + 2 * kMargin, H + 2 * kMargin, 24);
    CreateScan(b, W + 2 * kMargin, H + 2 * kMargin, 24);
    if (!a.Bitmap || !b.Bitmap) return;
    scan.Bitmap->Draw(*a.Bitmap, kMargin, kMargin);
    uint8_t key[3];
    ColorToPixel24(keyColor, key);
    const int AW = a.Bitmap->Width(), AH = a.Bitmap->Height();
    for (int y = 0; y < AH; ++y)
        for (int x = 0; x < AW; ++x) {
            const uint8_t* p = a.Pixel24(x, y);
            if (p[0] == key[0] && p[1] == key[1] && p[2] == key[2]) continue;
            int tx = x + shiftX, ty = y + shiftY;
            // Shadow pixels shifted outside the working area are dropped.
            if (tx < 0 || ty < 0 || tx >= AW || ty >= AH) continue;
            uint8_t* q = b.Pixel24(tx, ty);
            q[0] = q[1] = q[2] = 0;
        }
    SplitBlurScanBy(b, count, distance);
    for (int y = 0; y < AH; ++y)
        for (int x = 0; x < AW; ++x) {
            const uint8_t* p = a.Pixel24(x, y);
            uint8_t* q = b.Pixel24(x, y);
            if ((p[0] | p[1] | p[2]) == 0) {
                q[0] = q[1] = q[2] = 0;
            } else if (q[2] > 240 && q[2] < 255) {
                q[0] = key[0];
                q[1] = key[1];
                q[2] = key[2];
            }
        }
    TRect from = RectFromSize(kMargin, kMargin, scan.Width, scan.Height);
    // Rows are copied directly when the scan's size equals its bitmap's; otherwise the part is
    // stretched to the scan's bounds.
    if (from.Width() == W && from.Height() == H) {
        for (int y = 0; y < H; ++y)
            std::copy_n(b.Pixel24(kMargin, kMargin + y), 3 * static_cast<size_t>(W), scan.Rows[static_cast<size_t>(y)]);
    } else {
        std::unique_ptr<TDibBitmap> part = CopyBitmapRectToNew(b.Bitmap, from);
        if (part) part->StretchDraw(*scan.Bitmap, scan.Bounds);
    }
}

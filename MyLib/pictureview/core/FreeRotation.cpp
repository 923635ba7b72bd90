/*
 * Rotates 24-bit pictures by carrying each destination pixel back into the source and mixing four
 * source pixels there, so the turned picture has no holes. RotateIntoBoundingBox makes a bitmap
 * that holds the turned corners, blackens it and passes it to RotateScanBilinear, which leaves
 * destination pixels without a source point as they were.
 */
#include "pictureview/core/FreeRotation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/core/Numbers.h"
#include "base/core/RotationFrame.h"
#include "imaging/core/BitmapConvert.h"
#include "pictureview/core/ScanFill.h"
#include "imaging/core/ParallelRows.h"

void RotateScanBilinear(const TBmpScan& src, TBmpScan& dst, int centreX, int centreY, long double angle) {
    if (!src.Bitmap || !dst.Bitmap || dst.Width <= 0 || dst.Height <= 0) return;
    // Negated because the mapping runs from destination to source.
    const double t = static_cast<double>(-angle * std::numbers::pi_v<long double> / 180);
    const double s = std::sin(t), c = std::cos(t);
    // Half the size difference lines up the two centres: from 200 to 300 wide hx is 50, so
    // destination column 150 reads source column 100.
    const int hx = (dst.Width - src.Width) / 2, hy = (dst.Height - src.Height) / 2;
    // Source points are absolute; the limits stay inside the source bitmap.
    const int xEnd = std::min(src.X + src.Width, src.Bitmap->Width());
    const int yEnd = std::min(src.Y + src.Height, static_cast<int>(src.Rows.size()));
    const int dx0 = std::max(0, dst.X), dy0 = std::max(0, dst.Y);
    const int dx1 = std::min(dst.X + dst.Width, dst.Bitmap->Width());
    const int dy1 = std::min(dst.Y + dst.Height, static_cast<int>(dst.Rows.size()));
    if (dx1 <= dx0 || dy1 <= dy0 || xEnd <= 0 || yEnd <= 0) return;
    auto rows = [&](int b, int e) {
        for (int y = dy0 + b; y < dy0 + e; ++y) {
            // Twice the distance from the centre to the middle of the pixel; the - 1 and the
            // halving below undo this, so angle 0 maps a pixel onto itself.
            const double B = 2.0 * (y - dst.Y - centreY) + 1;
            uint8_t* out = dst.Rows[static_cast<size_t>(y)];
            for (int x = dx0; x < dx1; ++x) {
                const double C = 2.0 * (x - dst.X - centreX) + 1;
                const double sx = centreX + (C * c - B * s - 1) / 2 - hx;
                const double sy = centreY + (C * s + B * c - 1) / 2 - hy;
                // Written as a negation so that NaN is rejected too, before rounding to an
                // integer.
                if (!(sx > -1e9 && sx < 1e9 && sy > -1e9 && sy < 1e9)) continue;
                const int64_t E = Round(sx), F = Round(sy);
                if (E < 0 || E >= xEnd || F < 0 || F >= yEnd) continue;
                // At the last column or row the neighbour is the edge pixel itself.
                const int E1 = static_cast<int>(std::clamp<int64_t>(E + 1, 0, xEnd - 1));
                const int F1 = static_cast<int>(std::clamp<int64_t>(F + 1, 0, yEnd - 1));
                const double fx = sx - E, fy = sy - F;
                const uint8_t* p00 = src.Pixel24(static_cast<int>(E), static_cast<int>(F));
                const uint8_t* p10 = src.Pixel24(E1, static_cast<int>(F));
                const uint8_t* p01 = src.Pixel24(static_cast<int>(E), F1);
                const uint8_t* p11 = src.Pixel24(E1, F1);
                uint8_t* d = out + 3 * x;
                for (int ch = 0; ch < 3; ++ch) {
                    const double top = p00[ch] + fx * (p10[ch] - p00[ch]);
                    const double bottom = p01[ch] + fx * (p11[ch] - p01[ch]);
                    // Rounding to the nearest pixel lets fx and fy go down to -0.5, so the mix can
                    // leave the byte range: 250 beside 200 at fx = -0.4 gives 270, held to 255.
                    d[ch] = static_cast<uint8_t>(std::clamp<int64_t>(Round(top + fy * (bottom - top)), 0, 255));
                }
            }
        }
    };
    // Turning a picture over itself reads pixels already written, so it keeps the one order.
    if (src.Bitmap == dst.Bitmap) rows(0, dy1 - dy0);
    else ParallelRows(dy1 - dy0, 40 * int64_t(dx1 - dx0), rows);
}

std::unique_ptr<TDibBitmap> RotateIntoBoundingBox(const TBmpScan& src, double degrees) {
    if (!src.Bitmap || src.Width <= 0 || src.Height <= 0) return nullptr;
    TRotationFrame frame;
    RotationFrameInit(Rect(0, 0, src.Width, src.Height), frame);
    RotateRectCorners(frame, degrees);
    auto out = NewBitmapOfDepth(std::max(1, frame.Bounds.Width()), std::max(1, frame.Bounds.Height()), 24);
    if (!out) return nullptr;
    try {
        TBmpScan dst;
        AttachScanGraphic(dst, out.get());
        // Needed because the corners outside the turned picture are not written by the rotation.
        FillScanColor(dst, dst.Bounds, clBlack);
        RotateScanBilinear(src, dst, dst.Width / 2, dst.Height / 2, degrees);
    } catch (...) {
        return nullptr;
    }
    return out;
}

/*
 * Fills a clipped rectangle of a scan pixel by pixel.
 */
#include "pictureview/core/ScanFill.h"

#include <algorithm>

void FillScanColor(TBmpScan& scan, const TRect& rect, TColor color) {
    if (!scan.Bitmap) return;
    // 24-bit pixels are stored blue, green, red.
    const uint8_t px[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
    const TRect& b = scan.Bounds;
    // A rectangle outside the bounds gives empty ranges, so the loops do nothing.
    const int l = std::max(rect.Left, b.Left), t = std::max(rect.Top, b.Top);
    const int r = std::min(rect.Right, b.Right), bo = std::min(rect.Bottom, b.Bottom);
    for (int y = t; y < bo; ++y)
        for (int x = l; x < r; ++x) std::copy(px, px + 3, scan.Pixel24(x, y));
}

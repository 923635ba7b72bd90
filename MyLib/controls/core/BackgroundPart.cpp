/*
 * Fills a rectangle of a 24-bit bitmap with the matching part of a background, and with a fallback
 * colour where the background has no pixel.
 */
#include "controls/core/BackgroundPart.h"

#include <algorithm>
#include <cstring>

void CopyBackgroundPart(const TDibBitmap* background, TPoint at, TDibBitmap& target, const TRect& dest,
                        TColor fallback) {
    if (target.BitCount() != 24) return;
    const TRect t{std::max(0, dest.Left), std::max(0, dest.Top), std::min(target.Width(), dest.Right),
                  std::min(target.Height(), dest.Bottom)};
    if (t.Left >= t.Right || t.Top >= t.Bottom) return;
    uint8_t px[3];
    ColorToPixel24(fallback, px);
    const bool usable = background && background->BitCount() == 24;
    for (int y = t.Top; y < t.Bottom; ++y) {
        uint8_t* row = target.ScanLine(y);
        // Measured from the unclipped edge, so clipping does not shift the picture: with dest.Top
        // = -5 and at.Y = 0, row 0 takes background row 5.
        const int by = at.Y + (y - dest.Top);
        for (int x = t.Left; x < t.Right; ++x) {
            const int bx = at.X + (x - dest.Left);
            uint8_t* d = row + 3 * x;
            if (usable && bx >= 0 && by >= 0 && bx < background->Width() && by < background->Height())
                std::memcpy(d, background->ScanLine(by) + 3 * bx, 3);
            else std::memcpy(d, px, 3);
        }
    }
}

/*
 * Fills a rectangle with one colour and shades its inner edges from a 32 by 32 mask.
 * PaintWithColor tints a temporary copy of the mask, fills the rectangle, then lays the tinted
 * edges and corners over it, leaving the centre plain.
 */
#include "controls/core/InnerShadow.h"

#include <algorithm>

#include "imaging/core/BitmapConvert.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/Resample.h"

TInnerShadowPaint::TInnerShadowPaint() { AttachScanOwned(FMask, LoadResourceBitmap("INNERSHADOW32", ".png")); }

TOutShadowGIF::TOutShadowGIF() {
    if (auto picture = LoadResourceBitmap("QVSHADOW64", ".gif"))
        AttachScanOwned(FScan, GraphicToBitmap24(picture.get()));
}

void TInnerShadowPaint::PaintWithColor(TBmpScan& target, TColor back, const TRect& rect, TColor shadow) const {
    if (!FMask.Bitmap || !target.Bitmap || target.Bitmap->BitCount() != 24) return;
    constexpr int N = 32, E = 12;
    TDibBitmap work(N, N, 24);
    const int b[3] = {GetBValue(back), GetGValue(back), GetRValue(back)};
    const int s[3] = {GetBValue(shadow), GetGValue(shadow), GetRValue(shadow)};
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // The mask weighs the back colour: 255 keeps it, 0 gives pure shadow. With b = 200, s
            // = 0 and m = 51 the channel is 200 * 51 / 255 = 40.
            const int m = FMask.Pixel24(x, y)[0];
            uint8_t* p = work.ScanLine(y) + 3 * x;
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(m == 255 ? b[c] : (b[c] * m + s[c] * (255 - m)) / 255);
        }
    uint8_t px[3] = {static_cast<uint8_t>(b[0]), static_cast<uint8_t>(b[1]), static_cast<uint8_t>(b[2])};
    // The fill writes pixels directly and must stay inside the bitmap; the pieces below are placed
    // by the uncut rect.
    const TRect area{std::max(0, rect.Left), std::max(0, rect.Top), std::min(target.Bitmap->Width(), rect.Right),
                     std::min(target.Bitmap->Height(), rect.Bottom)};
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x) std::copy_n(px, 3, target.Pixel24(x, y));
    const int l = rect.Left, t = rect.Top, r = rect.Right, btm = rect.Bottom;
    // Below 24 pixels either way opposite corners would overlap, so only the fill remains.
    if (rect.Width() < 2 * E || rect.Height() < 2 * E) return;
    auto part = [&](TRect from, TRect to) { StretchBitmapRectNearest(&work, target.Bitmap, from, to); };
    // Edges stretch a 4-pixel strip lengthwise and keep their depth of 12; the corners further
    // down are drawn at their own size.
    part({0, 16, E, 20}, {l, t + E, l + E, btm - E});        // left edge
    part({N - E, 16, N, 20}, {r - E, t + E, r, btm - E});    // right edge
    part({16, 0, 20, E}, {l + E, t, r - E, t + E});          // top edge
    part({16, N - E, 20, N}, {l + E, btm - E, r - E, btm});  // bottom edge
    part({0, 0, E, E}, {l, t, l + E, t + E});
    part({N - E, 0, N, E}, {r - E, t, r, t + E});
    part({0, N - E, E, N}, {l, btm - E, l + E, btm});
    part({N - E, N - E, N, N}, {r - E, btm - E, r, btm});
}

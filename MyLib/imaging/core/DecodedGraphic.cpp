/*
 * Loads a graphic through the subclass's Decode and draws the result: a 32-bit bitmap flagged as
 * having alpha is blended over the target, and any other goes to DrawKeyed with an optional key
 * colour.
 */
#include "imaging/core/DecodedGraphic.h"

#include <algorithm>

void DrawAlphaOver(const TDibBitmap& src, TDibBitmap& target, int x, int y) {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(target.Width(), x + src.Width()), y1 = std::min(target.Height(), y + src.Height());
    for (int ty = y0; ty < y1; ++ty) {
        // Steps of 4 bytes require a 32-bit src; x0 - x skips the columns cut off at the target's
        // left edge.
        const uint8_t* s = src.ScanLine(ty - y) + 4 * (x0 - x);
        for (int tx = x0; tx < x1; ++tx, s += 4) {
            unsigned a = s[3];
            if (a == 0) continue;
            if (target.BitCount() == 24) {
                uint8_t* d = target.ScanLine(ty) + 3 * tx;
                // Adding 127 rounds the division to nearest: s = 200, a = 128, d = 100 gives 38427
                // / 255 = 150.
                for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * a + d[c] * (255 - a) + 127) / 255);
            } else {
                uint32_t dc = target.PixelColor(tx, ty);
                uint32_t out = 0;
                const int shift[3] = {16, 8, 0};  // b, g, r within 0x00BBGGRR
                for (int c = 0; c < 3; ++c) {
                    unsigned dv = (dc >> shift[c]) & 0xFF;
                    out |= ((s[c] * a + dv * (255 - a) + 127) / 255) << shift[c];
                }
                target.SetPixelColor(tx, ty, out);
            }
        }
    }
}

void TDecodedGraphic::Draw(TDibBitmap& target, int x, int y) const {
    if (!FBitmap) return;
    if (FAlpha && FBitmap->BitCount() == 32) {
        DrawAlphaOver(*FBitmap, target, x, y);
        return;
    }
    FBitmap->DrawKeyed(target, x, y, FTransparent && FKey >= 0, static_cast<uint32_t>(FKey));
}

void TDecodedGraphic::LoadFromMemory(const uint8_t* data, size_t size) {
    // Reset before Decode, so the last picture's alpha and key cannot carry over to the new one.
    FAlpha = false;
    FKey = -1;
    FBitmap = Decode(data, size);
}

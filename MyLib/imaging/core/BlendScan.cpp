/*
 * Mixes a colour into a scan in place with integer arithmetic.
 */
#include "imaging/core/BlendScan.h"

void BlendScanToColor(const TBmpScan& scan, int amount, uint32_t color) {
    const uint32_t a = static_cast<uint32_t>(amount) & 0xFF;
    // The weights add up to 256, so no sum exceeds 255 * 256. With a = 128, 200 blended toward 100
    // gives 38400 >> 8 = 150.
    const uint32_t keep = 256 - a;
    // Pixels are stored blue, green, red.
    const uint32_t b = ((color >> 16) & 0xFF) * a, g = ((color >> 8) & 0xFF) * a, r = (color & 0xFF) * a;
    for (int y = 0; y < scan.Height; ++y) {
        uint8_t* p = scan.Rows[static_cast<size_t>(y)];
        for (int x = 0; x < scan.Width; ++x, p += 3) {
            p[0] = static_cast<uint8_t>((p[0] * keep + b) >> 8);
            p[1] = static_cast<uint8_t>((p[1] * keep + g) >> 8);
            p[2] = static_cast<uint8_t>((p[2] * keep + r) >> 8);
        }
    }
}

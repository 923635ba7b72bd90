/*
 * Builds pictures filled with one colour and reads or writes single pixels, so that tests can
 * compare whole colours instead of bytes.
 */
#pragma once
// Small 24-bit pictures for the painter and strip tests.
#include <array>
#include <cstdint>
#include <memory>

#include "imaging/core/BmpScan.h"

// Members follow the byte order of a 24-bit DIB pixel, so a braced value reads blue, green, red.
struct TPixel {
    uint8_t B, G, R;
    bool operator==(const TPixel&) const = default;
};

inline void Fill(TBmpScan& s, TPixel p) {
    for (int y = 0; y < s.Bitmap->Height(); ++y)
        for (int x = 0; x < s.Bitmap->Width(); ++x) {
            uint8_t* d = s.Pixel24(x, y);
            d[0] = p.B, d[1] = p.G, d[2] = p.R;
        }
}

inline TBmpScan MakeScan(int w, int h, TPixel p = {255, 255, 255}) {
    TBmpScan s;
    CreateScan(s, w, h, 24);
    Fill(s, p);
    return s;
}

inline TPixel At(const TBmpScan& s, int x, int y) {
    const uint8_t* p = s.Pixel24(x, y);
    return {p[0], p[1], p[2]};
}

// Three bytes per pixel are assumed here, so the bitmap must be 24-bit; x and y are not checked.
inline TPixel At(const TDibBitmap& b, int x, int y) {
    const uint8_t* p = b.ScanLine(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

inline void Set(TDibBitmap& b, int x, int y, TPixel p) {
    uint8_t* d = b.ScanLine(y) + 3 * x;
    d[0] = p.B, d[1] = p.G, d[2] = p.R;
}

inline void Set(TBmpScan& s, int x, int y, TPixel p) { Set(*s.Bitmap, x, y, p); }

inline TPixel Grey(uint8_t v) { return {v, v, v}; }

// Lets gtest print a failed comparison; without the int casts the channels would come out as
// characters.
inline std::ostream& operator<<(std::ostream& os, const TPixel& p) {
    return os << "(" << int(p.B) << "," << int(p.G) << "," << int(p.R) << ")";
}

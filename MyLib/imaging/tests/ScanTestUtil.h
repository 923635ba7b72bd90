/*
 * Builds scans of a single colour or value and reads or writes single pixels as red, green, blue,
 * so tests need not handle the byte order. The filling loops take the scan's origin to be (0, 0).
 */
#pragma once
// Scans filled with known pixels for the composition tests.
#include <cstdint>
#include <functional>

#include "imaging/core/BmpScan.h"
#include "imaging/core/Colors.h"

struct TRgb {
    uint8_t R, G, B;
    bool operator==(const TRgb&) const = default;
};

inline void Fill24(TBmpScan& s, TRgb c) {
    for (int y = 0; y < s.Bounds.Bottom; ++y)
        for (int x = 0; x < s.Bounds.Right; ++x) {
            // Bytes within a 24-bit pixel run blue, green, red.
            uint8_t* p = s.Pixel24(x, y);
            p[0] = c.B;
            p[1] = c.G;
            p[2] = c.R;
        }
}

inline TBmpScan MakeScan24(int w, int h, TRgb c) {
    TBmpScan s;
    CreateScan(s, w, h, 24);
    Fill24(s, c);
    return s;
}

inline TBmpScan MakeScan8(int w, int h, uint8_t v) {
    TBmpScan s;
    CreateScan(s, w, h, 8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.Rows[y][x] = v;
    return s;
}

inline TRgb At(const TBmpScan& s, int x, int y) {
    const uint8_t* p = s.Pixel24(x, y);
    return TRgb{p[2], p[1], p[0]};
}

inline void Set(TBmpScan& s, int x, int y, TRgb c) {
    uint8_t* p = s.Pixel24(x, y);
    p[0] = c.B;
    p[1] = c.G;
    p[2] = c.R;
}

inline TColor ColorOf(TRgb c) { return RGBToColor(c.R, c.G, c.B); }

// GoogleTest finds this overload by argument type and prints colours as numbers when a comparison
// fails.
inline void PrintTo(const TRgb& c, std::ostream* os) {
    *os << "(" << int(c.R) << "," << int(c.G) << "," << int(c.B) << ")";
}

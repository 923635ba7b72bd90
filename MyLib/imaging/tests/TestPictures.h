#pragma once
// Small generated pictures for the imaging tests.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "imaging/core/DibBitmap.h"

// 24-bit picture whose pixel (x, y) holds blue = x, green = y, red = seed-mixed detail.
inline std::unique_ptr<TDibBitmap> PatternBitmap(int w, int h, uint32_t seed = 1) {
    auto b = std::make_unique<TDibBitmap>(w, h, 24);
    uint32_t s = seed;
    for (int y = 0; y < h; ++y) {
        uint8_t* p = b->ScanLine(y);
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            p[3 * x] = static_cast<uint8_t>(x * 7 + y);
            p[3 * x + 1] = static_cast<uint8_t>(y * 5 + (x >> 2));
            p[3 * x + 2] = static_cast<uint8_t>(s >> 24);
        }
    }
    return b;
}

// One-channel 24-bit picture from a list of blue values, row by row.
inline std::unique_ptr<TDibBitmap> BlueBitmap(int w, int h, std::initializer_list<int> values) {
    auto b = std::make_unique<TDibBitmap>(w, h, 24);
    auto it = values.begin();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = b->ScanLine(y) + 3 * x;
            p[0] = static_cast<uint8_t>(*it++);
            p[1] = p[2] = 0;
        }
    return b;
}

inline int Blue(const TDibBitmap& b, int x, int y) { return b.ScanLine(y)[3 * x]; }

inline bool SamePixels(const TDibBitmap& a, const TDibBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.BitCount() != b.BitCount()) return false;
    size_t row = (static_cast<size_t>(a.Width()) * a.BitCount() + 7) / 8;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.ScanLine(y), b.ScanLine(y), row)) return false;
    return true;
}

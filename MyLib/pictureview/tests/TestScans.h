/*
 * Builds 24-bit scans that own their pixels, and reads, copies and compares them. NewScan creates
 * the memory for the other makers, which then overwrite its fill. Comparing and cloning go through
 * Rows and the bitmap's size, while the pixel helpers go through Pixel24.
 */
#pragma once
// Small owned scans for the effect tests.
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "imaging/core/BmpScan.h"

using TPixel = std::array<uint8_t, 3>;  // blue, green, red

inline TBmpScan NewScan(int w, int h, TPixel fill = {255, 255, 255}) {
    TBmpScan s;
    CreateScan(s, w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) std::memcpy(s.Pixel24(x, y), fill.data(), 3);
    return s;
}

// One row of pixels.
inline TBmpScan RowScan(std::initializer_list<TPixel> pixels) {
    TBmpScan s = NewScan(static_cast<int>(pixels.size()), 1);
    int x = 0;
    for (const TPixel& p : pixels) std::memcpy(s.Pixel24(x++, 0), p.data(), 3);
    return s;
}

// Varied detail: blue and green follow the place, red a seeded sequence.
inline TBmpScan PatternScan(int w, int h, uint32_t seed = 1) {
    TBmpScan s = NewScan(w, h);
    uint32_t r = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The same seed repeats the same picture, as unsigned overflow wraps predictably.
            // Another seed changes red alone, so tests that tell two patterns apart depend on that
            // channel.
            r = r * 1103515245u + 12345u;
            uint8_t* p = s.Pixel24(x, y);
            p[0] = static_cast<uint8_t>(x * 7 + y * 3);
            p[1] = static_cast<uint8_t>(y * 5 + (x >> 2) * 9);
            p[2] = static_cast<uint8_t>(r >> 24);
        }
    return s;
}

inline TPixel At(const TBmpScan& s, int x, int y) {
    const uint8_t* p = s.Pixel24(x, y);
    return {p[0], p[1], p[2]};
}

inline void Put(TBmpScan& s, int x, int y, TPixel p) { std::memcpy(s.Pixel24(x, y), p.data(), 3); }

// Only 3 * width bytes of each row count, so row padding can't cause a difference. Two scans
// without a bitmap are not equal.
inline bool SameBytes(const TBmpScan& a, const TBmpScan& b) {
    if (!a.Bitmap || !b.Bitmap || a.Bitmap->Width() != b.Bitmap->Width() || a.Bitmap->Height() != b.Bitmap->Height())
        return false;
    for (int y = 0; y < a.Bitmap->Height(); ++y)
        if (std::memcmp(a.Rows[static_cast<size_t>(y)], b.Rows[static_cast<size_t>(y)],
                        3 * static_cast<size_t>(a.Bitmap->Width())))
            return false;
    return true;
}

// The copy has its own pixels and serves as a "before" picture. The scan must have a bitmap.
inline TBmpScan CloneScan(const TBmpScan& s) {
    TBmpScan c = NewScan(s.Bitmap->Width(), s.Bitmap->Height());
    for (int y = 0; y < s.Bitmap->Height(); ++y)
        std::memcpy(c.Rows[static_cast<size_t>(y)], s.Rows[static_cast<size_t>(y)],
                    3 * static_cast<size_t>(s.Bitmap->Width()));
    return c;
}

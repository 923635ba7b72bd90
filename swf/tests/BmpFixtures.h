#pragma once
// BMP files made in code.
#include <cstdint>
#include <vector>

namespace bmpfix {

inline void P16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
inline void P32(std::vector<uint8_t>& v, uint32_t x) {
    P16(v, x & 0xFFFF);
    P16(v, x >> 16);
}

// A BMP with a 40-byte header; table holds the colour entries or bit-field masks as raw bytes.
inline std::vector<uint8_t> Bmp(int32_t w, int32_t h, uint16_t bits, uint32_t compression,
                                const std::vector<uint8_t>& table, const std::vector<uint8_t>& pixels,
                                uint32_t clrUsed = 0) {
    std::vector<uint8_t> v = {'B', 'M'};
    uint32_t offset = 14 + 40 + uint32_t(table.size());
    P32(v, offset + uint32_t(pixels.size()));
    P32(v, 0);
    P32(v, offset);
    P32(v, 40);
    P32(v, uint32_t(w));
    P32(v, uint32_t(h));
    P16(v, 1);
    P16(v, bits);
    P32(v, compression);
    P32(v, uint32_t(pixels.size()));
    P32(v, 2835);
    P32(v, 2835);
    P32(v, clrUsed);
    P32(v, 0);
    v.insert(v.end(), table.begin(), table.end());
    v.insert(v.end(), pixels.begin(), pixels.end());
    return v;
}

// Palette of n entries: entry i = (b, g, r) = (i, 2i, 3i) with the given fourth byte.
inline std::vector<uint8_t> Palette(int n, uint8_t fourth = 0) {
    std::vector<uint8_t> t;
    for (int i = 0; i < n; ++i) {
        t.push_back(uint8_t(i));
        t.push_back(uint8_t(2 * i));
        t.push_back(uint8_t(3 * i));
        t.push_back(fourth);
    }
    return t;
}

// 16-bit 5-6-5 bit-field picture of one colour (value little-endian per pixel).
inline std::vector<uint8_t> Bmp565(int w, int h, uint16_t value) {
    std::vector<uint8_t> masks;
    P32(masks, 0xF800);
    P32(masks, 0x07E0);
    P32(masks, 0x001F);
    int stride = (w * 16 + 31) / 32 * 4;
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) P16(px, value);
        px.resize(size_t((y + 1) * stride), 0);
    }
    return Bmp(w, h, 16, 3, masks, px);
}

}  // namespace bmpfix

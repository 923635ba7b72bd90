/*
 * Builds the 140 bytes that go before the pixels: the file mark, one directory and the three
 * sample depths. TiffHeader appends through Put16 and Put32 strictly in file order, so the offsets
 * worked out beforehand must match what is pushed.
 */
#pragma once
// Header of an uncompressed little-endian RGB TIFF whose pixels follow at once (the module's output).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rawtiff {

inline void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(x & 0xFF);
    v.push_back(x >> 8);
}
inline void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back((x >> (8 * i)) & 0xFF);
}

inline std::vector<uint8_t> TiffHeader(int w, int h, int bits, size_t dataSize) {
    const int tags = 10;
    // 8 + 2 + 10 * 12 + 4 = 134 for the depths, plus 6 gives 140 for the pixels. A new entry must
    // raise tags too.
    const uint32_t ifd = 8, bpsOffset = ifd + 2 + tags * 12 + 4, dataOffset = bpsOffset + 6;
    std::vector<uint8_t> v{'I', 'I', 42, 0};
    Put32(v, ifd);
    Put16(v, tags);
    auto tag = [&](uint16_t id, uint16_t type, uint32_t count, uint32_t value) {
        Put16(v, id);
        Put16(v, type);
        Put32(v, count);
        // A single short fills the first two value bytes; padding keeps each entry at 12.
        if (type == 3 && count == 1) {
            Put16(v, static_cast<uint16_t>(value));
            Put16(v, 0);
        } else Put32(v, value);
    };
    tag(256, 4, 1, w);
    tag(257, 4, 1, h);
    tag(258, 3, 3, bpsOffset);
    tag(259, 3, 1, 1);
    tag(262, 3, 1, 2);
    tag(273, 4, 1, dataOffset);
    tag(277, 3, 1, 3);
    tag(278, 4, 1, h);
    tag(279, 4, 1, static_cast<uint32_t>(dataSize));
    tag(284, 3, 1, 1);
    Put32(v, 0);
    for (int i = 0; i < 3; ++i) Put16(v, static_cast<uint16_t>(bits));
    return v;
}

}  // namespace rawtiff

/*
 * Lets tests inspect a built movie tag by tag: MovieTags makes the movie build its stream and
 * hands the body to SplitTags, FindTag looks up the first slice with a given code, and Inflate
 * unpacks compressed bytes taken from a body.
 */
#pragma once
// Splits a movie body into its tags (header walk only) and inflates zlib data.
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "swf/FlashMovie.h"

struct TTagSlice {
    uint16_t Code = 0;
    std::vector<uint8_t> Body;
};

inline std::vector<TTagSlice> SplitTags(const std::vector<uint8_t>& b) {
    std::vector<TTagSlice> out;
    size_t p = 0;
    while (p + 2 <= b.size()) {
        uint16_t h = uint16_t(b[p] | (b[p + 1] << 8));
        p += 2;
        uint32_t len = h & 0x3F;
        // The low six bits hold the length, the rest the code: 0x0B46 is code 45, length 6. The
        // value 63 means a four-byte length follows.
        if (len == 0x3F) {
            len = uint32_t(b[p]) | (uint32_t(b[p + 1]) << 8) | (uint32_t(b[p + 2]) << 16) | (uint32_t(b[p + 3]) << 24);
            p += 4;
        }
        TTagSlice t;
        t.Code = h >> 6;
        t.Body.assign(b.begin() + long(p), b.begin() + long(std::min(b.size(), p + len)));
        out.push_back(t);
        p += len;
    }
    return out;
}

inline std::vector<TTagSlice> MovieTags(TFlashMovie& m) {
    m.MakeStream();
    return SplitTags(m.Body().Bytes());
}

// The result points into tags, so that vector must outlive it.
inline const TTagSlice* FindTag(const std::vector<TTagSlice>& tags, uint16_t code) {
    for (auto& t : tags)
        if (t.Code == code) return &t;
    return nullptr;
}

inline std::vector<uint8_t> Inflate(const uint8_t* d, size_t n) {
    std::vector<uint8_t> out(1 << 16);
    z_stream z{};
    inflateInit(&z);
    z.next_in = const_cast<uint8_t*>(d);
    z.avail_in = uInt(n);
    size_t have = 0;
    for (;;) {
        if (have == out.size()) out.resize(out.size() * 2);
        z.next_out = out.data() + have;
        z.avail_out = uInt(out.size() - have);
        int r = inflate(&z, Z_NO_FLUSH);
        have = out.size() - z.avail_out;
        // Stops at the end of the stream and on errors alike, returning whatever was unpacked so
        // far.
        if (r != Z_OK) break;
    }
    inflateEnd(&z);
    out.resize(have);
    return out;
}

/*
 * Builds the file in memory from TIFF directories: a TIfd collects tagged values, Size tells how
 * much room they take, and Write lays them out at a given offset. MakeDng needs offsets before it
 * can write them, so it fills the directories with zero offsets, measures them, and then puts in
 * the real ones. This works because an offset takes four bytes whatever its value. WriteDng saves
 * the result.
 */
#pragma once
// Writes a tiny uncompressed DNG (RGGB mosaic, 16 bits) for the RAW module tests, optionally
// with a JPEG preview in IFD0 and the mosaic in a sub-IFD.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

struct TDngSpec {
    int Width = 64;
    int Height = 48;
    // Goes into the tag as it is; the mosaic is not turned to match.
    int Orientation = 1;
    std::string Make = "Tovarel";
    std::string Model = "Test Cam";
    std::string DateTime = "2024:07:01 14:00:00";
    std::vector<uint8_t> Preview;  // JPEG bytes, or empty
    // Used only with a Preview, and written as given without a look at the JPEG's own size.
    int PreviewWidth = 0, PreviewHeight = 0;
};

namespace dngfixture {

struct TIfd {
    struct TEntry {
        uint16_t Tag, Type;
        // Number of values, not bytes: three shorts have Count 3 and six bytes of Data, already
        // low byte first.
        uint32_t Count;
        std::vector<uint8_t> Data;
    };
    std::vector<TEntry> Entries;
    void Add(uint16_t tag, uint16_t type, uint32_t count, std::vector<uint8_t> data) {
        Entries.push_back({tag, type, count, std::move(data)});
    }
    void Short(uint16_t tag, std::vector<uint16_t> v) {
        std::vector<uint8_t> d;
        for (auto x : v) {
            d.push_back(x & 0xFF);
            d.push_back(x >> 8);
        }
        Add(tag, 3, static_cast<uint32_t>(v.size()), d);
    }
    void Long(uint16_t tag, uint32_t x) {
        Add(tag, 4, 1, {uint8_t(x), uint8_t(x >> 8), uint8_t(x >> 16), uint8_t(x >> 24)});
    }
    void Ascii(uint16_t tag, const std::string& s) {
        // TIFF text ends in a zero byte that the count includes, so "Test Cam" is stored with
        // count 9.
        std::vector<uint8_t> d(s.begin(), s.end());
        d.push_back(0);
        Add(tag, 2, static_cast<uint32_t>(d.size()), d);
    }
    void Bytes(uint16_t tag, std::vector<uint8_t> v) { Add(tag, 1, static_cast<uint32_t>(v.size()), v); }
    // Writes each value as a fraction over 10000, so 10000 means 1.0. One fraction takes eight
    // bytes, but the count is of fractions.
    void SRational(uint16_t tag, std::vector<int32_t> v) {
        std::vector<uint8_t> d;
        for (size_t i = 0; i < v.size(); ++i)
            for (int32_t x : {v[i], 10000})
                for (int b = 0; b < 4; ++b) d.push_back(uint8_t(uint32_t(x) >> (8 * b)));
        Add(tag, 10, static_cast<uint32_t>(v.size()), d);
    }
    size_t Size() const {
        // Two bytes of entry count, 12 per entry and 4 for the next offset. Values over four bytes
        // follow, padded to even length: one entry with 9 bytes gives 2 + 12 + 4 + 10 = 28. Write
        // must use the same layout, or the offsets worked out from Size would be wrong.
        size_t n = 2 + Entries.size() * 12 + 4;
        for (auto& e : Entries)
            if (e.Data.size() > 4) n += (e.Data.size() + 1) & ~size_t(1);
        return n;
    }
    // Writes the directory at `at`, its long values right after it; `next` is the next IFD.
    void Write(std::vector<uint8_t>& out, uint32_t at, uint32_t next) {
        // TIFF wants the entries in ascending tag order, while callers add them in any order.
        std::sort(Entries.begin(), Entries.end(), [](auto& a, auto& b) { return a.Tag < b.Tag; });
        // Grows the buffer but does not cut it, so a directory written earlier stays whole; new
        // bytes are zero, padding included.
        if (out.size() < at + Size()) out.resize(at + Size());
        auto put16 = [&](size_t p, uint16_t v) {
            out[p] = v & 0xFF;
            out[p + 1] = v >> 8;
        };
        auto put32 = [&](size_t p, uint32_t v) {
            for (int b = 0; b < 4; ++b) out[p + b] = uint8_t(v >> (8 * b));
        };
        put16(at, static_cast<uint16_t>(Entries.size()));
        size_t extra = at + 2 + Entries.size() * 12 + 4;
        for (size_t i = 0; i < Entries.size(); ++i) {
            auto& e = Entries[i];
            size_t p = at + 2 + i * 12;
            put16(p, e.Tag);
            put16(p + 2, e.Type);
            put32(p + 4, e.Count);
            if (e.Data.size() <= 4) {
                // Up to four bytes sit in the entry itself, at its start and filled up with zeros;
                // longer data leaves an offset there instead.
                for (size_t b = 0; b < 4; ++b) out[p + 8 + b] = b < e.Data.size() ? e.Data[b] : 0;
            } else {
                put32(p + 8, static_cast<uint32_t>(extra));
                std::memcpy(&out[extra], e.Data.data(), e.Data.size());
                extra += (e.Data.size() + 1) & ~size_t(1);
            }
        }
        put32(at + 2 + Entries.size() * 12, next);
    }
};

}  // namespace dngfixture

// Answers the file's bytes; the mosaic is a smooth ramp so the decoded picture is not flat.
inline std::vector<uint8_t> MakeDng(const TDngSpec& s) {
    using dngfixture::TIfd;
    const uint32_t pixels = static_cast<uint32_t>(s.Width * s.Height * 2);
    auto rawIfd = [&](TIfd& d, uint32_t stripAt) {
        d.Long(254, 0);
        d.Long(256, s.Width);
        d.Long(257, s.Height);
        d.Short(258, {16});
        d.Short(259, {1});
        d.Short(262, {32803});
        d.Long(273, stripAt);
        d.Short(277, {1});
        // The mosaic is a single strip: its row count is the full height and its byte count the
        // whole of pixels.
        d.Long(278, s.Height);
        d.Long(279, pixels);
        d.Short(284, {1});
        d.Short(33421, {2, 2});
        d.Bytes(33422, {0, 1, 1, 2});
        d.Long(50717, 4095);
    };
    auto common = [&](TIfd& d) {
        d.Ascii(271, s.Make);
        d.Ascii(272, s.Model);
        d.Short(274, {static_cast<uint16_t>(s.Orientation)});
        d.Ascii(306, s.DateTime);
        d.Bytes(50706, {1, 4, 0, 0});
        d.Ascii(50708, s.Make + " " + s.Model);
        d.SRational(50721, {10000, 0, 0, 0, 10000, 0, 0, 0, 10000});
        d.Short(50778, {21});
    };
    // Little-endian mark, the number 42 and the offset of the first directory, 8, which is why
    // ifd0 is written at 8.
    std::vector<uint8_t> out{'I', 'I', 42, 0, 8, 0, 0, 0};
    TIfd ifd0;
    common(ifd0);
    if (s.Preview.empty()) {
        // First pass just to measure; the entries are then cleared and added again with the real
        // strip offset.
        rawIfd(ifd0, 0);
        uint32_t stripAt = static_cast<uint32_t>(8 + ifd0.Size());
        stripAt = (stripAt + 1) & ~1u;
        ifd0.Entries.clear();
        common(ifd0);
        rawIfd(ifd0, stripAt);
        ifd0.Write(out, 8, 0);
        out.resize(stripAt + pixels);
    } else {
        TIfd sub;
        rawIfd(sub, 0);
        ifd0.Long(254, 1);
        ifd0.Long(256, s.PreviewWidth);
        ifd0.Long(257, s.PreviewHeight);
        ifd0.Short(258, {8, 8, 8});
        ifd0.Short(259, {7});
        ifd0.Short(262, {6});
        ifd0.Long(273, 0);
        ifd0.Short(277, {3});
        ifd0.Long(278, s.PreviewHeight);
        ifd0.Long(279, static_cast<uint32_t>(s.Preview.size()));
        ifd0.Long(330, 0);
        // The parts follow one another from even offsets: header and IFD0, sub-IFD, JPEG, mosaic.
        const uint32_t subAt = static_cast<uint32_t>((8 + ifd0.Size() + 1) & ~size_t(1));
        const uint32_t jpgAt = static_cast<uint32_t>((subAt + sub.Size() + 1) & ~size_t(1));
        const uint32_t stripAt = static_cast<uint32_t>((jpgAt + s.Preview.size() + 1) & ~size_t(1));
        // Replaces the zero offsets by four bytes again, so the sizes measured above still hold.
        for (auto& e : ifd0.Entries) {
            if (e.Tag == 273)
                e.Data = {uint8_t(jpgAt), uint8_t(jpgAt >> 8), uint8_t(jpgAt >> 16), uint8_t(jpgAt >> 24)};
            if (e.Tag == 330)
                e.Data = {uint8_t(subAt), uint8_t(subAt >> 8), uint8_t(subAt >> 16), uint8_t(subAt >> 24)};
        }
        sub.Entries.clear();
        rawIfd(sub, stripAt);
        ifd0.Write(out, 8, 0);
        sub.Write(out, subAt, 0);
        // Must come before the copy, as the JPEG lies beyond what the two Writes have made.
        out.resize(stripAt + pixels);
        std::memcpy(&out[jpgAt], s.Preview.data(), s.Preview.size());
    }
    // Both layouts end with the mosaic, so this equals their stripAt.
    const size_t base = out.size() - pixels;
    for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x) {
            // Stays below 200 + 3000 + 800 = 4000, under the 4095 given in rawIfd; the last pixel
            // of a 64 x 48 picture is 200 + 2953 + 783 = 3936.
            uint16_t v = static_cast<uint16_t>(200 + (x * 3000) / s.Width + (y * 800) / s.Height);
            size_t p = base + (static_cast<size_t>(y) * s.Width + x) * 2;
            out[p] = v & 0xFF;
            out[p + 1] = v >> 8;
        }
    return out;
}

inline void WriteDng(const std::string& path, const TDngSpec& s) {
    auto bytes = MakeDng(s);
    // The stream is a temporary, so the file is closed when the statement ends and can be opened
    // right after.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

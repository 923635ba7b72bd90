/*
 * Builds sound files as byte vectors: WAVE files with PCM or MS ADPCM format chunks, and MP3
 * streams with optional tags. The little-endian Put helpers append to a vector that the builder
 * returns whole, and WriteTemp puts such a vector on disk for code that needs a path.
 * DecodeSwfAdpcm goes the other way, pulling codes through TBitReader and returning interleaved
 * samples.
 */
#pragma once
// Sound files made in code for the reader and sound tests, and a SWF ADPCM decoder
// written from the published format.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace soundfix {

inline void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
inline void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}
inline void PutText(std::vector<uint8_t>& v, const char* s) {
    while (*s) v.push_back(uint8_t(*s++));
}

// A RIFF WAVE file with the given fmt chunk body and data.
inline std::vector<uint8_t> Wave(const std::vector<uint8_t>& fmt, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> v;
    PutText(v, "RIFF");
    // The RIFF size counts what follows it. A 16-byte PCM fmt body with 4 data bytes gives 4 + 8 +
    // 16 + 0 + 8 + 4 = 40, in a file of 48 bytes.
    Put32(v, uint32_t(4 + 8 + fmt.size() + (fmt.size() & 1) + 8 + data.size()));
    PutText(v, "WAVE");
    PutText(v, "fmt ");
    Put32(v, uint32_t(fmt.size()));
    v.insert(v.end(), fmt.begin(), fmt.end());
    // Chunks start on even offsets, so an odd fmt body gets a pad byte. The RIFF size includes it,
    // the chunk's own size does not.
    if (fmt.size() & 1) v.push_back(0);
    PutText(v, "data");
    Put32(v, uint32_t(data.size()));
    v.insert(v.end(), data.begin(), data.end());
    return v;
}

inline std::vector<uint8_t> PcmFmt(uint16_t channels, uint32_t rate, uint16_t bits) {
    std::vector<uint8_t> f;
    Put16(f, 1);
    Put16(f, channels);
    Put32(f, rate);
    // For 44100 Hz, 2 channels and 16 bits this is 176400 bytes per second, and the next field is
    // 4 bytes per frame.
    Put32(f, rate * channels * bits / 8);
    Put16(f, uint16_t(channels * bits / 8));
    Put16(f, bits);
    return f;
}

// 16-bit PCM WAVE of a function of the sample index.
template <class F>
std::vector<uint8_t> PcmWave16(uint32_t rate, uint32_t frames, F f, uint16_t channels = 1) {
    std::vector<uint8_t> data;
    // f runs once per channel, so it should depend on the index alone; then the channels of a
    // frame hold equal samples.
    for (uint32_t i = 0; i < frames; ++i)
        for (uint16_t c = 0; c < channels; ++c) Put16(data, uint16_t(int16_t(f(i))));
    return Wave(PcmFmt(channels, rate, 16), data);
}

inline const int16_t kMsCoef[14] = {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232};

inline std::vector<uint8_t> MsAdpcmFmt(uint16_t channels, uint32_t rate, uint16_t blockAlign, uint16_t spb,
                                       uint16_t numCoef = 7) {
    std::vector<uint8_t> f;
    Put16(f, 2);
    Put16(f, channels);
    Put32(f, rate);
    // Average bytes per second: 22050 * 512 / 1012 gives 11155. The divisor falls back to 1 so
    // that a header with spb 0 can still be built.
    Put32(f, rate * blockAlign / (spb ? spb : 1));
    Put16(f, blockAlign);
    Put16(f, 4);
    Put16(f, uint16_t(4 + 4 * numCoef));
    Put16(f, spb);
    Put16(f, numCoef);
    // Both the extra size and the count field follow numCoef, but at most the seven pairs of
    // kMsCoef are written. With numCoef 9 the header announces 40 extra bytes and 32 follow.
    for (int i = 0; i < 7 && i < numCoef; ++i) {
        Put16(f, uint16_t(kMsCoef[2 * i]));
        Put16(f, uint16_t(kMsCoef[2 * i + 1]));
    }
    return f;
}

// MPEG audio frames: header bytes b1 b2 b3 after FF, each frame padded with zero bytes.
struct TMp3Spec {
    uint8_t B1 = 0xFB;  // MPEG 1 layer III, no CRC
    uint8_t B2 = 0x90;  // 128 kbit/s, 44.1 kHz, no padding
    uint8_t B3 = 0x00;  // stereo
    int Frames = 20;
    size_t Id3v2 = 0;    // size of an ID3v2 tag in front (0: none)
    bool Id3v1 = false;  // ID3v1 tag at the end
    bool InfoFrame = false;
    size_t Junk = 0;  // zero bytes between the ID3v2 tag and the first frame
};

// FB 90 gives 144 * 128 * 1000 / 44100 = 417 bytes, and FB 92, with the padding bit, 418. The
// caller must avoid version bits 01, whose rate is 0, and rate index 3, which has no table entry.
inline int Mp3FrameSize(uint8_t b1, uint8_t b2) {
    static const int br1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int br2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    bool mpeg1 = ((b1 >> 3) & 3) == 3;
    static const int rates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    int rate = rates[(b1 >> 3) & 3][(b2 >> 2) & 3];
    int br = (mpeg1 ? br1 : br2)[b2 >> 4];
    return (mpeg1 ? 144 : 72) * br * 1000 / rate + ((b2 >> 1) & 1);
}

inline std::vector<uint8_t> Mp3(const TMp3Spec& s) {
    std::vector<uint8_t> v;
    // The tag header alone takes 10 bytes, so sizes 1 to 9 write no tag.
    if (s.Id3v2 >= 10) {
        PutText(v, "ID3");
        v.push_back(3);
        v.push_back(0);
        v.push_back(0);
        size_t body = s.Id3v2 - 10;
        // ID3v2 sizes leave out the header and carry 7 bits per byte. A 300-byte tag has a body of
        // 290 = 2 * 128 + 34, stored as 0 0 2 34.
        v.push_back(uint8_t((body >> 21) & 0x7F));
        v.push_back(uint8_t((body >> 14) & 0x7F));
        v.push_back(uint8_t((body >> 7) & 0x7F));
        v.push_back(uint8_t(body & 0x7F));
        v.resize(s.Id3v2, 0);
    }
    v.resize(v.size() + s.Junk, 0);
    int size = Mp3FrameSize(s.B1, s.B2);
    bool mpeg1 = ((s.B1 >> 3) & 3) == 3, mono = (s.B3 >> 6) == 3;
    // Offset of the Info mark from the frame start: the 4 header bytes plus the side information,
    // which is 32 or 17 bytes in MPEG 1 and 17 or 9 otherwise, stereo first.
    size_t side = mpeg1 ? (mono ? 21 : 36) : (mono ? 13 : 21);
    for (int i = 0; i < s.Frames + (s.InfoFrame ? 1 : 0); ++i) {
        size_t at = v.size();
        v.push_back(0xFF);
        v.push_back(s.B1);
        v.push_back(s.B2);
        v.push_back(s.B3);
        // The Info frame is zero-filled so that unset fields read as 0; ordinary frames are filled
        // with 0x33.
        v.resize(at + size, uint8_t(i == 0 && s.InfoFrame ? 0 : 0x33));
        if (i == 0 && s.InfoFrame) {
            const char* id = "Info";
            for (int k = 0; k < 4; ++k) v[at + side + k] = uint8_t(id[k]);
            v[at + side + 7] = 1;  // frame count present
            // The count is big-endian and leaves out the Info frame itself: Frames = 20 writes 21
            // frames but stores 20.
            uint32_t n = uint32_t(s.Frames);
            v[at + side + 8] = uint8_t(n >> 24);
            v[at + side + 9] = uint8_t(n >> 16);
            v[at + side + 10] = uint8_t(n >> 8);
            v[at + side + 11] = uint8_t(n);
        }
    }
    if (s.Id3v1) {
        size_t at = v.size();
        v.resize(at + 128, ' ');
        v[at] = 'T';
        v[at + 1] = 'A';
        v[at + 2] = 'G';
    }
    return v;
}

inline std::string WriteTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = std::string(TOVAREL_BINARY_DIR) + "/tests/" + name;
    // The folder must already exist, since ofstream creates none. A failed open is not reported,
    // and the path is returned either way. The file is closed before the caller gets the path.
    std::ofstream o(path, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// Bits MSB first, read from packed bytes.
struct TBitReader {
    // A reference, so the vector must outlive the reader.
    const std::vector<uint8_t>& Bytes;
    size_t Pos = 0;  // in bits
    // Past the end the bits read as 0 while Pos keeps advancing, so a short input yields values
    // rather than a failure.
    uint32_t Get(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i, ++Pos) {
            size_t b = Pos / 8;
            int bit = b < Bytes.size() ? (Bytes[b] >> (7 - Pos % 8)) & 1 : 0;
            v = (v << 1) | uint32_t(bit);
        }
        return v;
    }
    int32_t GetS(int n) {
        uint32_t v = Get(n);
        // Copies the sign bit upwards: 16 bits of 0xFFFE become -2. n must be at least 1; 32 is
        // kept out because shifting 1u by 32 is undefined.
        if (n < 32 && (v & (1u << (n - 1)))) v |= ~((1u << n) - 1);
        return int32_t(v);
    }
};

// SWF ADPCM decoder as the published format describes it.
inline std::vector<int16_t> DecodeSwfAdpcm(const std::vector<uint8_t>& bytes, size_t frames, int channels,
                                           size_t bitOffset = 0) {
    static const int steps[89] = {
        7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
        31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
        130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
        544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
        2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
        9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    static const int t2[] = {-1, 2}, t3[] = {-1, -1, 2, 4}, t4[] = {-1, -1, -1, -1, 2, 4, 6, 8},
                     t5[] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};
    static const int* tables[] = {t2, t3, t4, t5};
    TBitReader r{bytes, bitOffset};
    // The first two bits hold the code size minus 2, so codes have 2 to 5 bits and tables is
    // indexed by bits - 2.
    int bits = int(r.Get(2)) + 2;
    std::vector<int16_t> out;
    int pred[2] = {0, 0}, index[2] = {0, 0};
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            // Every 4096 frames each channel restarts from a raw sample and a 6-bit index, at most
            // 63 and so inside steps. The raw sample is itself output, leaving 4095 coded frames
            // per block.
            if (f % 4096 == 0) {
                pred[c] = r.GetS(16);
                index[c] = int(r.Get(6));
                out.push_back(int16_t(pred[c]));
                continue;
            }
            int code = int(r.Get(bits));
            int sign = code & (1 << (bits - 1));
            int mag = code & ((1 << (bits - 1)) - 1);
            int step = steps[index[c]];
            int diff = 0;
            // With 4-bit codes, index 8 (step 16) and code 5, the bits add 16 and 4, and the
            // leftover step adds 2: diff is 22 and the index moves by 4 to 12. Code 13 has the
            // sign bit set and gives -22.
            for (int k = 1 << (bits - 2); k; k >>= 1) {
                if (mag & k) diff += step;
                step >>= 1;
            }
            diff += step;
            pred[c] += sign ? -diff : diff;
            pred[c] = pred[c] < -32768 ? -32768 : pred[c] > 32767 ? 32767 : pred[c];
            index[c] += tables[bits - 2][mag];
            // Clamped after the step was used, so the next code of this channel finds an index
            // inside the 89 entries.
            index[c] = index[c] < 0 ? 0 : index[c] > 88 ? 88 : index[c];
            out.push_back(int16_t(pred[c]));
        }
    }
    return out;
}

}  // namespace soundfix

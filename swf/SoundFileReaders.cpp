/*
 * Loads MP3 and RIFF WAVE files into memory, works out their format and converts samples to 16-bit
 * PCM or SWF ADPCM. The TWaveReader constructor chooses by file extension: an MP3 goes to
 * TMPEGaudio, which reads the tags, finds a first frame and lists the frames that follow, while a
 * WAVE goes through a chunk scan that hands MPEG data to the same class. Both paths set DataOffset
 * and DataSize, on which DecodePCM16 depends. Damaged input is mostly reported through state, such
 * as Frame.Found or a zero FormatCode, not through return values. The SWF encoder stands apart and
 * carries its prediction from call to call.
 */
#include "swf/SoundFileReaders.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/core/Errors.h"
#include "base/core/Numbers.h"
#include "base/core/ReadRegularFile.h"
#include "swf/SoundErrors.h"

TSoundBytes TSoundBytes::LoadFile(const std::string& fileName) {
    return TSoundBytes(ReadRegularFileOrThrow<ESoundFileError, std::vector<uint8_t>>(fileName, kMaxSoundFileSize));
}

// The result is shorter than n where the file ends first, so comparing it with a four-letter mark
// then simply fails.
std::string TSoundBytes::Text(size_t pos, size_t n) const {
    std::string s;
    for (size_t i = 0; i < n && pos + i < FData.size(); ++i) s += char(FData[pos + i]);
    return s;
}

// Tag fields have a fixed width and are filled up with spaces or zero bytes, so both are stripped.
static std::string TrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

// ---------------------------------------------------------------- ID3

void TID3v1::Reset() { *this = TID3v1(); }

bool TID3v1::ReadFromFile(const TSoundBytes& f) {
    Reset();
    // A missing tag is not a failure: Size stays 0, and callers can subtract it from the file
    // length without a test.
    if (f.Size() < 128) return true;
    size_t p = f.Size() - 128;
    if (f.Text(p, 3) != "TAG") return true;
    Exists = true;
    Size = 128;
    Title = TrimRight(f.Text(p + 3, 30));
    Artist = TrimRight(f.Text(p + 33, 30));
    Album = TrimRight(f.Text(p + 63, 30));
    Year = TrimRight(f.Text(p + 93, 4));
    uint8_t b28 = f.U8(p + 97 + 28), b29 = f.U8(p + 97 + 29);
    // Version 1.1 tags take the last two comment bytes for a filler and a track number. A filler
    // of zero, or of a space in space-padded tags, followed by a different value marks this
    // layout, and the comment then has 28 bytes, not 30.
    if ((b28 == 0 && b29 != 0) || (b28 == ' ' && b29 != ' ')) {
        Version = 2;
        Comment = TrimRight(f.Text(p + 97, 28));
        Track = b29;
    } else {
        Version = 1;
        Comment = TrimRight(f.Text(p + 97, 30));
    }
    Genre = f.U8(p + 127);
    return true;
}

void TID3v2::Reset() { *this = TID3v2(); }

bool TID3v2::ReadFromFile(const TSoundBytes& f) {
    Reset();
    if (f.Size() < 10 || f.Text(0, 3) != "ID3") return true;
    Exists = true;
    Version = f.U8(3);
    // The length holds seven bits per byte, with the top bit unused. Bytes 0, 0, 2, 1 give 2 * 128
    // + 1 = 257, and Size becomes 267 with the ten header bytes.
    uint32_t sz = (uint32_t(f.U8(6) & 0x7F) << 21) | (uint32_t(f.U8(7) & 0x7F) << 14) |
        (uint32_t(f.U8(8) & 0x7F) << 7) | uint32_t(f.U8(9) & 0x7F);
    Size = int(sz) + 10;
    // A length beyond the end of the file is not believed. With Size 0 the frame search starts at
    // the beginning of the file.
    if (size_t(Size) > f.Size()) {
        Size = 0;
        return true;
    }
    // Fields are read from version 2.3 tags alone, but Size is already set, so the audio search
    // skips tags of other versions too.
    if (Version != 3) return true;
    size_t p = 10;
    while (p + 10 <= size_t(Size)) {
        std::string id = f.Text(p, 4);
        uint32_t len = f.U32BE(p + 4);
        // A zero byte in place of a name is the padding after the last field. The length test
        // keeps the next position inside the tag.
        if (id[0] == '\0' || len > size_t(Size) - p - 10) break;
        // The first content byte names the text encoding, so the text starts 11 bytes after the
        // field and is one byte shorter than len.
        std::string text = len > 1 ? TrimRight(f.Text(p + 11, len - 1)) : std::string();
        if (id == "TIT2") Title = text;
        else if (id == "TPE1") Artist = text;
        else if (id == "TALB") Album = text;
        else if (id == "TRCK") Track = std::atoi(text.substr(0, text.find('/')).c_str());
        else if (id == "TYER") Year = text;
        else if (id == "TCON") Genre = text.substr(text.rfind(')') == std::string::npos ? 0 : text.rfind(')') + 1);
        else if (id == "COMM") Comment = text.size() > 3 ? text.substr(3) : std::string();
        p += 10 + len;
    }
    return true;
}

// ---------------------------------------------------------------- MPEG audio

static const int kBitRates[2][3][16] = {{// MPEG 1: layer I, II, III
                                         {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
                                         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
                                         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
                                        {// MPEG 2 and 2.5
                                         {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
                                         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
                                         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};

// Rows follow the two version bits: 0 is MPEG 2.5, 1 is reserved, 2 is MPEG 2 and 3 is MPEG 1. The
// zeros of the reserved row make FrameSizeOf return 0.
static const int kSampleRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};

// Needs four readable bytes. After the eleven sync bits, it refuses the reserved version, layer,
// sample rate and emphasis values as well as the free and invalid bit rate indexes. This reduces
// chance matches in other data and keeps the sample rate index within the three columns of
// kSampleRates.
bool TMPEGaudio::IsFrameHeader(const uint8_t* h) {
    if (h[0] != 0xFF || h[1] <= 0xDF) return false;
    if (((h[1] >> 3) & 3) == 1 || ((h[1] >> 1) & 3) == 0) return false;
    if (h[2] >= 0xF0 || h[2] <= 0x0F || ((h[2] >> 2) & 3) == 3) return false;
    return (h[3] & 3) != 2;
}

int TMPEGaudio::SampleRateOf(const uint8_t* h) { return kSampleRates[(h[1] >> 3) & 3][(h[2] >> 2) & 3]; }

int TMPEGaudio::BitRateOf(const uint8_t* h) {
    int v = ((h[1] >> 3) & 3) == 3 ? 0 : 1;
    int layer = 3 - ((h[1] >> 1) & 3);  // 0 layer I .. 2 layer III
    if (layer < 0 || layer > 2) return 0;
    return kBitRates[v][layer][h[2] >> 4];
}

// The result is the number of samples in a frame divided by eight, which is also the factor from
// bit rate to frame bytes: 48 stands for 384 samples, 144 for 1152 and 72 for 576.
int TMPEGaudio::CoefficientOf(const uint8_t* h) {
    int layerId = (h[1] >> 1) & 3;
    if (layerId == 3) return 48;
    if (layerId == 2) return 144;
    return ((h[1] >> 3) & 3) == 3 ? 144 : 72;
}

int TMPEGaudio::FrameSizeOf(const uint8_t* h) {
    int rate = SampleRateOf(h);
    if (rate == 0) return 0;
    int pad = (h[2] >> 1) & 1 ? (((h[1] >> 1) & 3) == 3 ? 4 : 1) : 0;
    // For MPEG 1 layer III at 128 kbit/s and 44100 Hz, 144 * 128 * 1000 / 44100 gives 417 bytes,
    // or 418 with padding.
    return int(int64_t(CoefficientOf(h)) * BitRateOf(h) * 1000 / rate) + pad;
}

TMPEGaudio::TMPEGaudio() { ResetData(); }

void TMPEGaudio::ResetData() {
    Frame = TMPEGFrame();
    VBR = TVBRData();
    FrameList.clear();
    AudioFrameCount = 0;
}

int TMPEGaudio::SampleRate() const { return Frame.Found ? SampleRateOf(Frame.Data) : 0; }
int TMPEGaudio::Coefficient() const { return Frame.Found ? CoefficientOf(Frame.Data) : 0; }
int TMPEGaudio::SamplesPerFrame() const { return Coefficient() * 8; }

// Looks for the first header that is followed, exactly one frame size later, by another header,
// since a single match may be chance. Candidates start in the first half of the window, which
// leaves the rest for the second header. On success it fills Frame and, if the frame carries one,
// VBR.
bool TMPEGaudio::SearchWindow(const TSoundBytes& f, size_t start) {
    const size_t window = 3458;
    if (start >= f.Size()) return false;
    size_t len = std::min(window, f.Size() - start);
    const uint8_t* w = f.Data() + start;
    for (size_t i = 0; i <= window / 2 && i + 4 <= len; ++i) {
        if (!IsFrameHeader(w + i)) continue;
        int size = FrameSizeOf(w + i);
        if (size <= 0 || i + size + 4 > len || !IsFrameHeader(w + i + size)) continue;
        const uint8_t* h = w + i;
        Frame.Found = true;
        Frame.Position = int32_t(start + i);
        Frame.Size = size;
        std::memcpy(Frame.Data, h, 4);
        // The frame counts as empty when the six bytes after its header are zero.
        Frame.Empty = true;
        for (int k = 4; k < 10; ++k)
            if (f.U8(start + i + k) != 0) Frame.Empty = false;
        Frame.VersionID = (h[1] >> 3) & 3;
        Frame.LayerID = (h[1] >> 1) & 3;
        Frame.ProtectionBit = (h[1] & 1) != 0;
        Frame.BitRateID = h[2] >> 4;
        Frame.SampleRateID = (h[2] >> 2) & 3;
        Frame.PaddingBit = (h[2] >> 1) & 1;
        Frame.PrivateBit = h[2] & 1;
        Frame.ModeID = h[3] >> 6;
        Frame.ModeExtensionID = (h[3] >> 4) & 3;
        Frame.CopyrightBit = (h[3] >> 3) & 1;
        Frame.OriginalBit = (h[3] >> 2) & 1;
        Frame.EmphasisID = h[3] & 3;
        bool mpeg1 = Frame.VersionID == 3, mono = Frame.ModeID == 3;
        // The variable bit rate header sits behind the four header bytes and the side information,
        // whose length depends on version and channel mode: 32 + 4 = 36 for MPEG 1 stereo, 17 + 4
        // = 21 for MPEG 1 mono.
        size_t side = mpeg1 ? (mono ? 21 : 36) : (mono ? 13 : 21);
        size_t v = start + i + side;
        std::string id = f.Text(v, 4);
        if (id == "Xing") {
            VBR.Found = true;
            VBR.ID = id;
            VBR.Frames = f.U32BE(v + 8);
            VBR.Bytes = f.U32BE(v + 12);
            VBR.VendorID = f.Text(v + 119, 9);
        } else if (id == "VBRI") {
            VBR.Found = true;
            VBR.ID = id;
            VBR.Scale = f.U8(v + 9);
            VBR.Bytes = f.U32BE(v + 10);
            VBR.Frames = f.U32BE(v + 14);
        } else if (id == "Info") {
            VBR.Found = true;
            VBR.ID = id;
            uint8_t flags = f.U8(v + 7);
            // Without the flag Frames stays 0, and Duration and BitRate fall back to the bit rate
            // of the first frame.
            if (flags & 1) VBR.Frames = f.U32BE(v + 8);
            if (flags & 2) VBR.Bytes = f.U32BE(v + 12);
            if (flags & 8) VBR.Scale = f.U8(v + 119);
        }
        return true;
    }
    return false;
}

void TMPEGaudio::ReadFrames(const TSoundBytes& f) {
    FrameList.clear();
    AudioFrameCount = 0;
    size_t pos = size_t(Frame.Position);
    // Each frame is at least 24 bytes long, so the walk ends within the file.
    while (pos + size_t(ID3v1.Size) < f.Size() && f.Has(pos, 4)) {
        const uint8_t* h = f.Data() + pos;
        if (!IsFrameHeader(h)) break;
        int size = FrameSizeOf(h);
        if (size <= 4) break;
        TMP3FrameInfo info;
        info.Position = int32_t(pos);
        info.Size = uint16_t(size);
        std::memcpy(info.Header, h, 4);
        // A frame with one of these marks at byte 36 is taken as encoder information, not sound.
        // It stays in FrameList, but WriteMP3Frames steps over it.
        std::string tag = f.Text(pos + 36, 4);
        info.Audio = !(tag == "Info" || tag == "UUUU" || tag == "Xing" || tag == "LAME");
        if (info.Audio) ++AudioFrameCount;
        FrameList.push_back(info);
        pos += size_t(size);
    }
}

// The tags come first because the search starts behind the ID3v2 tag and the frame walk stops
// before the ID3v1 tag. The result is true even when no audio was found, so callers have to test
// Frame.Found.
bool TMPEGaudio::ReadFromFile(const TSoundBytes& f) {
    ResetData();
    ID3v1.ReadFromFile(f);
    ID3v2.ReadFromFile(f);
    FileLength = int32_t(std::min<size_t>(f.Size(), INT32_MAX));
    // If the data after the tag gives no pair of frames, a second try starts at half the length
    // left after the tag: position 500000 for a file of 1000000 bytes without one.
    if (!SearchWindow(f, size_t(ID3v2.Size))) SearchWindow(f, size_t(FileLength - ID3v2.Size) / 2);
    if (Frame.Found) ReadFrames(f);
    else ResetData();
    return true;
}

// Prefers the frames actually walked, then the count from the variable bit rate header, and last
// an estimate that assumes equal frames up to the end of the file.
int TMPEGaudio::FrameCount() const {
    if (!FrameList.empty()) return int(FrameList.size());
    if (VBR.Found) return int(VBR.Frames);
    if (!Frame.Found || Frame.Size <= 0) return 0;
    return (FileLength - Frame.Position) / Frame.Size;
}

double TMPEGaudio::Duration() const {
    if (!Frame.Found) return 0;
    int rate = SampleRate();
    // Coefficient times 8 is the number of samples in a frame, so 1000 layer III frames of MPEG 1
    // at 44100 Hz last 1152000 / 44100, about 26.1 seconds.
    if (VBR.Found && VBR.Frames > 0) return double(Coefficient()) * VBR.Frames * 8 / rate;
    int br = BitRateOf(Frame.Data);
    if (br <= 0) return 0;
    // Assumes a constant bit rate: 1600000 bytes at 128 kbit/s last 100 seconds.
    return double(FileLength - Frame.Position) * 8 / br / 1000;
}

int TMPEGaudio::BitRate() const {
    if (!Frame.Found) return 0;
    if (VBR.Found && VBR.Frames > 0) {
        int pad = Frame.PaddingBit ? (Frame.LayerID == 3 ? 4 : 1) : 0;
        // Turns the frame size formula around for the average frame: 417 bytes without padding at
        // 44100 Hz and coefficient 144 give about 127.7 kbit/s before rounding.
        return int(Round((double(VBR.Bytes) / VBR.Frames - pad) * SampleRate() / Coefficient() / 1000));
    }
    return BitRateOf(Frame.Data);
}

// ---------------------------------------------------------------- SWF ADPCM

static const int kStepTable[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Index changes by code magnitude, without the sign bit. Small codes move to a finer step and
// large ones to a coarser step; a table for n bits has 2^(n-1) entries.
static const int kIndex2[2] = {-1, 2};
static const int kIndex3[4] = {-1, -1, 2, 4};
static const int kIndex4[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
static const int kIndex5[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};
static const int* const kIndexTables[4] = {kIndex2, kIndex3, kIndex4, kIndex5};

// The width is clamped to 2 to 5 bits because FBits - 2 selects one of the four index tables and
// has to fit the 2-bit code size field.
TSWFADPCMEncoder::TSWFADPCMEncoder(TBitWriterFn out, int bits, bool stereo)
    : FOut(std::move(out)), FBits(std::clamp(bits, 2, 5)), FChannels(stereo ? 2 : 1) {}

void TSWFADPCMEncoder::WriteCodeSize() { FOut(uint32_t(FBits - 2), 2); }

// Codes one sample as sign and magnitude against the prediction, then updates the prediction as a
// decoder would, from the code and not from the true sample, so errors do not build up. With 4
// bits, prediction 0 and index 0, sample 10 meets step 7: the bits for 7 and 3 are set, the code
// is 6, the prediction becomes 10 and the index 6.
void TSWFADPCMEncoder::Code(int ch, int sample) {
    int diff = sample - FPredicted[ch];
    int sign = 0;
    if (diff < 0) {
        sign = 1 << (FBits - 1);
        diff = -diff;
    }
    int step = kStepTable[FIndex[ch]];
    // The decoder adds this fraction of the step to every difference, even for code 0, so it is
    // counted here as well.
    int decoded = step >> (FBits - 1);
    int code = 0;
    for (int mask = 1 << (FBits - 2); mask; mask >>= 1) {
        if (diff >= step) {
            code |= mask;
            diff -= step;
            decoded += step;
        }
        step >>= 1;
    }
    FPredicted[ch] = std::clamp(FPredicted[ch] + (sign ? -decoded : decoded), -32768, 32767);
    FIndex[ch] = std::clamp(FIndex[ch] + kIndexTables[FBits - 2][code], 0, 88);
    FOut(uint32_t(code | sign), FBits);
}

void TSWFADPCMEncoder::Encode(const int16_t* s, size_t frames) {
    for (size_t f = 0; f < frames; ++f, ++FFrame) {
        // FFrame runs on across calls, so a packet may span several of them. A packet's first
        // frame is written raw in its header, and the following 4095 are coded.
        if (FFrame % 4096 == 0) {
            for (int ch = 0; ch < FChannels; ++ch) {
                int initial = s[f * FChannels + ch];
                int next = f + 1 < frames ? s[(f + 1) * FChannels + ch] : initial;
                int d = std::abs(next - initial);
                // The starting step is the first one not below the jump to the next sample, so
                // coding begins near the right scale: a jump of 100 selects index 28, step 107.
                // The limit of 63 is what the 6-bit field holds. With no next frame in this call
                // the jump is 0 and so is the index.
                int index = 0;
                while (index < 63 && kStepTable[index] < d) ++index;
                // The casts drop the sign extension, so -1 goes out as 0xFFFF and stays within 16
                // bits.
                FOut(uint16_t(int16_t(initial)), 16);
                FOut(uint32_t(index), 6);
                // The decoder starts the packet from the initial sample, so must we.
                FPredicted[ch] = initial;
                FIndex[ch] = index;
            }
        } else {
            for (int ch = 0; ch < FChannels; ++ch) Code(ch, s[f * FChannels + ch]);
        }
    }
}

std::vector<int16_t> BytesToPCM16(const uint8_t* src, size_t n, bool is16Bit) {
    std::vector<int16_t> out;
    if (is16Bit) {
        out.resize(n / 2);
        // Bytes are little-endian; an odd last byte is ignored.
        for (size_t i = 0; i < out.size(); ++i) out[i] = int16_t(src[2 * i] | (src[2 * i + 1] << 8));
    } else {
        out.resize(n);
        // Moves the unsigned midpoint to zero and widens: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        for (size_t i = 0; i < n; ++i) out[i] = int16_t((int(src[i]) - 128) * 256);
    }
    return out;
}

std::vector<int16_t> ResamplePCM16(const std::vector<int16_t>& in, int channels, uint32_t fromRate, uint32_t toRate) {
    // A zero rate or channel count returns the input unchanged, which also keeps the divisions
    // below defined.
    if (channels <= 0 || fromRate == 0 || toRate == 0 || fromRate == toRate) return in;
    size_t inFrames = in.size() / size_t(channels);
    size_t outFrames = size_t(Round(double(inFrames) * toRate / fromRate));
    std::vector<int16_t> out(outFrames * size_t(channels));
    if (inFrames == 0) return out;
    for (size_t i = 0; i < outFrames; ++i) {
        // The output frame's place among the input frames. From 22050 to 44100 Hz, output frame 3
        // lies at 1.5, halfway between input frames 1 and 2.
        double pos = double(i) * fromRate / toRate;
        size_t i0 = std::min(size_t(pos), inFrames - 1);
        // At the end both neighbours are the last frame; the two weights still add up to 1, so its
        // value is held.
        size_t i1 = std::min(i0 + 1, inFrames - 1);
        double t = pos - double(i0);
        for (int ch = 0; ch < channels; ++ch) {
            double v = in[i0 * channels + ch] * (1 - t) + in[i1 * channels + ch] * t;
            out[i * channels + ch] = int16_t(std::clamp<int64_t>(Round(v), -32768, 32767));
        }
    }
    return out;
}

int SWFRateCode(uint32_t rate) {
    switch (rate) {
    // Half of 11025 is 5512.5, so both neighbouring whole numbers are accepted.
    case 5512:
    case 5513:
        return 0;
    case 11025:
        return 1;
    case 22050:
        return 2;
    case 44100:
        return 3;
    default:
        return -1;
    }
}

uint32_t SWFRateOfCode(int code) {
    static const uint32_t rates[4] = {5512, 11025, 22050, 44100};
    return rates[code & 3];
}

// Picks the next supported rate upwards, so 8000 becomes 11025 and 16000 becomes 22050. Rates
// above 44100 come down to it, and 5513 counts as 5512.
uint32_t SWFTargetRate(uint32_t rate) {
    if (rate > 22050) return 44100;
    if (rate > 11025) return 22050;
    if (rate > 5513) return 11025;
    return 5512;
}

// ---------------------------------------------------------------- WAVE

static std::string UpperExt(const std::string& name) {
    size_t dot = name.rfind('.');
    size_t slash = name.find_last_of('/');
    // A dot before the last slash belongs to a folder name, not to an extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string e = name.substr(dot);
    for (auto& c : e) c = char(std::toupper(static_cast<unsigned char>(c)));
    return e;
}

// The extension decides the path, not the contents. An empty name or another extension leaves an
// empty reader without an error, while a file that cannot be loaded throws.
TWaveReader::TWaveReader(const std::string& fileName) : FileName(fileName) {
    if (fileName.empty()) return;
    std::string ext = UpperExt(fileName);
    if (ext != ".MP3" && ext != ".WAV") return;
    FFile = TSoundBytes::LoadFile(fileName);
    if (ext == ".MP3") {
        ReadMPEGInfo(true);
        FormatCode = 0x150;
        if (!MPEG || !MPEG->Frame.Found) {
            Clear();
            return;
        }
        DataOffset = uint32_t(MPEG->Frame.Position);
        // Signed 64-bit arithmetic lets a negative remainder show up, to be raised to 0 instead of
        // wrapping to a huge size.
        int64_t size = int64_t(FFile.Size()) - DataOffset - MPEG->ID3v1.Size;
        DataSize = uint32_t(std::max<int64_t>(size, 0));
    } else {
        ReadWaveFormat();
    }
}

// Makes HasData false by zeroing FormatCode and DataSize. The file bytes and the MPEG object are
// kept.
void TWaveReader::Clear() {
    FormatCode = 0;
    Channels = 0;
    SampleRate = 0;
    BitsPerSample = 0;
    SampleCount = 0;
    Duration = 0;
    DataOffset = DataSize = 0;
    ADPCM = TMSADPCMFormat();
}

void TWaveReader::ReadWaveFormat() {
    const TSoundBytes& f = FFile;
    if (f.Size() < 12 || f.Text(0, 4) != "RIFF" || f.Text(8, 4) != "WAVE") return;
    // The RIFF size leaves out its own eight header bytes. The smaller of the declared and the
    // real end limits the chunk scan.
    size_t end = std::min<size_t>(f.Size(), size_t(f.U32(4)) + 8);
    size_t p = 12;
    while (p + 8 <= end) {
        std::string id = f.Text(p, 4);
        size_t size = std::min<size_t>(f.U32(p + 4), end - p - 8);  // a chunk ends with the file
        if (id == "fmt " && FmtSize == 0) {
            FmtOffset = uint32_t(p + 8);
            FmtSize = uint32_t(size);
        } else if (id == "data" && DataSize == 0) {
            DataOffset = uint32_t(p + 8);
            DataSize = uint32_t(size);
        }
        // Chunks start at even offsets, so an odd size is followed by a filler byte: size 5
        // advances by 8 + 5 + 1 = 14.
        p += 8 + size + (size & 1);
    }
    if (FmtSize < 16) {
        Clear();
        return;
    }
    size_t q = FmtOffset;
    FormatCode = f.U16(q);
    Channels = f.U16(q + 2);
    SampleRate = f.U32(q + 4);
    uint16_t blockAlign = f.U16(q + 12);
    BitsPerSample = f.U16(q + 14);
    if (Channels < 1 || Channels > 2 || SampleRate == 0) {
        Clear();
        return;
    }
    switch (FormatCode) {
    case 1:
        if (BitsPerSample != 8 && BitsPerSample != 16) {
            Clear();
            return;
        }
        // SampleCount counts frames, not single channel values: 176400 bytes of 16-bit stereo are
        // 44100. The 64-bit product avoids overflow for large data.
        SampleCount = uint32_t(uint64_t(DataSize) * 8 / (BitsPerSample * Channels));
        break;
    case 2: {
        // A block header takes seven bytes per channel, and the coefficient count ends at byte 22
        // of the format chunk.
        if (FmtSize < 22 || blockAlign == 0 || blockAlign < 7 * Channels) {
            Clear();
            return;
        }
        ADPCM.Channels = Channels;
        ADPCM.SamplesPerSec = SampleRate;
        ADPCM.BlockAlign = blockAlign;
        ADPCM.BitsPerSample = BitsPerSample;
        // A block holds its header samples plus two per byte of the rest.
        uint32_t most = uint32_t(blockAlign - 7 * Channels) * 2 / Channels + 2;
        // The declared count is capped by what a block can hold: a stereo block of 1024 bytes has
        // (1024 - 14) * 2 / 2 + 2 = 1012 samples per channel.
        ADPCM.SamplesPerBlock = uint16_t(std::min<uint32_t>(f.U16(q + 18), most));
        uint16_t numCoef = f.U16(q + 20);
        // DecodeMSADPCMBlock relies on these tests: it subtracts 2 from SamplesPerBlock and 1 from
        // the number of coefficient pairs.
        if (numCoef == 0 || ADPCM.SamplesPerBlock < 2 || size_t(22) + size_t(numCoef) * 4 > FmtSize) {
            Clear();
            return;
        }
        for (uint16_t i = 0; i < numCoef * 2; ++i) ADPCM.Coefficients.push_back(int16_t(f.U16(q + 22 + 2 * i)));
        int64_t n = int64_t(uint64_t(ADPCM.SamplesPerBlock) * DataSize / blockAlign) - 2;
        // Empty data gives -2 above, which would wrap to a huge unsigned count.
        SampleCount = uint32_t(std::max<int64_t>(n, 0));
        break;
    }
    case 0x50:
    case 0x55: {
        uint32_t off = DataOffset, size = DataSize;
        uint16_t code = FormatCode;
        // Channels, SampleRate and BitsPerSample from the format chunk are replaced here by values
        // from the MPEG frames.
        ReadMPEGInfo(false);
        FormatCode = code;
        DataOffset = off;
        DataSize = size;
        break;
    }
    default:
        // A width of zero would make the division below fail.
        if (BitsPerSample == 0) {
            Clear();
            return;
        }
        SampleCount = uint32_t(uint64_t(DataSize) * 8 / (BitsPerSample * Channels));
        break;
    }
    // SampleRate may be 0 here when MPEG data held no valid frame.
    Duration = SampleRate ? double(SampleCount) / SampleRate : 0;
    Position = 0;
}

void TWaveReader::ReadMPEGInfo(bool mp3File) {
    MPEG = std::make_unique<TMPEGaudio>();
    MPEG->ReadFromFile(FFile);
    Channels = uint16_t(MPEG->Channels());
    SampleRate = uint32_t(MPEG->SampleRate());
    BitsPerSample = 16;
    Duration = MPEG->Duration();
    SampleCount = uint32_t(Round(SampleRate * Duration));
    FrameSize = uint16_t(MPEG->Frame.Size);
    FrameCount = uint16_t(MPEG->FrameCount());
    BitRate = uint16_t(MPEG->BitRate());
    SamplesPerFrame = uint16_t(MPEG->SamplesPerFrame());
    // Keeps the frame count from exceeding what the file could hold if all frames had the size of
    // the first.
    if (FrameSize > 0 && uint64_t(MPEG->FileLength) < uint64_t(FrameSize) * FrameCount)
        FrameCount = uint16_t(MPEG->FileLength / FrameSize);
}

// Appends one block to out. The header stores, for all channels in turn, a coefficient index byte,
// then a 16-bit delta, then the newer sample and then the older one; the 4-bit codes follow.
void TWaveReader::DecodeMSADPCMBlock(size_t off, size_t size, std::vector<int16_t>& out) const {
    static const int adapt[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
    const int ch = ADPCM.Channels;
    if (ch < 1 || size < size_t(7 * ch)) return;
    const size_t coefPairs = ADPCM.Coefficients.size() / 2;
    int c1[2], c2[2], delta[2], s1[2], s2[2];
    for (int c = 0; c < ch; ++c) {
        size_t pred = std::min<size_t>(FFile.U8(off + c), coefPairs - 1);
        c1[c] = ADPCM.Coefficients[2 * pred];
        c2[c] = ADPCM.Coefficients[2 * pred + 1];
        delta[c] = int16_t(FFile.U16(off + ch + 2 * c));
        s1[c] = int16_t(FFile.U16(off + 3 * ch + 2 * c));
        s2[c] = int16_t(FFile.U16(off + 5 * ch + 2 * c));
    }
    // The older sample plays first, although the header stores it last.
    for (int c = 0; c < ch; ++c) out.push_back(int16_t(s2[c]));
    for (int c = 0; c < ch; ++c) out.push_back(int16_t(s1[c]));
    size_t want = size_t(ADPCM.SamplesPerBlock - 2) * ch;  // nibbles
    size_t have = (size - 7 * ch) * 2;
    // A short last block yields the codes it has instead of reading on past its end.
    size_t n = std::min(want, have);
    for (size_t i = 0; i < n; ++i) {
        uint8_t b = FFile.U8(off + 7 * ch + i / 2);
        // The high half of a byte comes first, so in stereo it belongs to the first channel.
        int nib = (i & 1) ? (b & 0x0F) : (b >> 4);
        int c = int(i % ch);
        int pred = (s1[c] * c1[c] + s2[c] * c2[c]) / 256;
        // Coefficients are in units of 1/256 and the code is a signed 4-bit number. With samples
        // 100 and 80, coefficients 512 and -256, delta 16 and code 9, the prediction is 120 and
        // the result 120 - 7 * 16 = 8; delta then becomes 16 * 614 / 256 = 38.
        pred += (nib >= 8 ? nib - 16 : nib) * delta[c];
        pred = std::clamp(pred, -32768, 32767);
        s2[c] = s1[c];
        s1[c] = pred;
        out.push_back(int16_t(pred));
        // Without the lower limit of 16 a quiet passage could shrink delta to 0, and it could
        // never grow again.
        delta[c] = std::max(delta[c] * adapt[nib] / 256, 16);
    }
}

std::vector<int16_t> TWaveReader::DecodePCM16() const {
    std::vector<int16_t> out;
    // Gives no samples when the data range does not lie wholly in the file; formats other than 1
    // and 2 also end with an empty result.
    if (!FFile.Has(DataOffset, DataSize)) return out;
    if (FormatCode == 1) return BytesToPCM16(FFile.Data() + DataOffset, DataSize, BitsPerSample == 16);
    if (FormatCode == 2 && ADPCM.BlockAlign > 0) {
        out.reserve(size_t(SampleCount) * Channels + 16);
        for (size_t p = 0; p < DataSize; p += ADPCM.BlockAlign)
            DecodeMSADPCMBlock(DataOffset + p, std::min<size_t>(ADPCM.BlockAlign, DataSize - p), out);
    }
    return out;
}

#pragma once
// Sound file readers (MP3 with ID3 tags, RIFF WAVE) and the SWF ADPCM encoder.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The largest MP3 or WAVE file read (about an hour of CD-quality WAVE).
constexpr size_t kMaxSoundFileSize = size_t(1) << 30;

// Checked little/big-endian access over a file held in memory; reads past the end give 0.
class TSoundBytes {
public:
    TSoundBytes() = default;
    explicit TSoundBytes(std::vector<uint8_t> data) : FData(std::move(data)) {}
    static TSoundBytes LoadFile(const std::string& fileName);  // throws ESoundFileError
    size_t Size() const { return FData.size(); }
    const uint8_t* Data() const { return FData.data(); }
    bool Has(size_t pos, size_t n) const { return pos <= FData.size() && n <= FData.size() - pos; }
    uint8_t U8(size_t pos) const { return pos < FData.size() ? FData[pos] : 0; }
    uint16_t U16(size_t pos) const { return uint16_t(U8(pos) | (U8(pos + 1) << 8)); }
    uint32_t U32(size_t pos) const { return uint32_t(U16(pos)) | (uint32_t(U16(pos + 2)) << 16); }
    uint32_t U32BE(size_t pos) const {
        return (uint32_t(U8(pos)) << 24) | (uint32_t(U8(pos + 1)) << 16) | (uint32_t(U8(pos + 2)) << 8) | U8(pos + 3);
    }
    std::string Text(size_t pos, size_t n) const;

private:
    std::vector<uint8_t> FData;
};

struct TMP3FrameInfo {
    int32_t Position = 0;
    uint16_t Size = 0;
    uint8_t Header[4] = {0, 0, 0, 0};
    bool Audio = false;
};

class TID3v1 {
public:
    bool Exists = false;
    int Size = 0;
    uint8_t Version = 0;
    std::string Title, Artist, Album, Year, Comment;
    uint8_t Track = 0;
    uint8_t Genre = 255;
    void Reset();
    bool ReadFromFile(const TSoundBytes& file);
};

class TID3v2 {
public:
    bool Exists = false;
    uint8_t Version = 0;
    int Size = 0;
    std::string Title, Artist, Album, Year, Genre, Comment;
    int Track = 0;
    void Reset();
    bool ReadFromFile(const TSoundBytes& file);
};

// Decoded fields of one MPEG audio frame header.
struct TMPEGFrame {
    bool Found = false;
    int32_t Position = 0;
    int Size = 0;
    bool Empty = false;
    uint8_t Data[4] = {0, 0, 0, 0};
    uint8_t VersionID = 1, LayerID = 0;
    bool ProtectionBit = false;
    uint8_t BitRateID = 0, SampleRateID = 3;
    bool PaddingBit = false, PrivateBit = false;
    uint8_t ModeID = 4, ModeExtensionID = 4;
    bool CopyrightBit = false, OriginalBit = false;
    uint8_t EmphasisID = 2;
};

struct TVBRData {
    bool Found = false;
    std::string ID;
    uint32_t Frames = 0, Bytes = 0;
    uint8_t Scale = 0;
    std::string VendorID;
};

class TMPEGaudio {
public:
    TMPEGaudio();
    int32_t FileLength = 0;
    TMPEGFrame Frame;
    TVBRData VBR;
    std::vector<TMP3FrameInfo> FrameList;
    int AudioFrameCount = 0;
    TID3v1 ID3v1;
    TID3v2 ID3v2;

    bool ReadFromFile(const TSoundBytes& file);
    int FrameCount() const;
    double Duration() const;
    int BitRate() const;          // kbit/s
    int SampleRate() const;       // Hz, 0 when no frame was found
    int SamplesPerFrame() const;  // 384, 1152 or 576
    int Coefficient() const;
    int Channels() const { return Frame.ModeID == 3 ? 1 : 2; }

    static bool IsFrameHeader(const uint8_t* h);
    static int FrameSizeOf(const uint8_t* h);
    static int SampleRateOf(const uint8_t* h);
    static int BitRateOf(const uint8_t* h);
    static int CoefficientOf(const uint8_t* h);

private:
    void ResetData();
    bool SearchWindow(const TSoundBytes& file, size_t start);
    void ReadFrames(const TSoundBytes& file);
};

// Microsoft ADPCM format block.
struct TMSADPCMFormat {
    uint16_t Channels = 0;
    uint32_t SamplesPerSec = 0;
    uint16_t BlockAlign = 0;
    uint16_t BitsPerSample = 0;
    uint16_t SamplesPerBlock = 0;
    std::vector<int16_t> Coefficients;  // pairs
};

class TBitsEngine;

// Emits one bit field (value, width) into the movie's bit writer.
using TBitWriterFn = std::function<void(uint32_t value, int bits)>;

// SWF ADPCM, 4096 sample frames per packet. The encoder state spans calls so that a sound
// can be fed in pieces (decoded blocks) and flushed once at the end.
class TSWFADPCMEncoder {
public:
    TSWFADPCMEncoder(TBitWriterFn out, int bits, bool stereo);
    void WriteCodeSize();
    void Encode(const int16_t* samples, size_t frames);  // interleaved
    int Bits() const { return FBits; }

private:
    TBitWriterFn FOut;
    int FBits;
    int FChannels;
    uint64_t FFrame = 0;
    int FPredicted[2] = {0, 0};
    int FIndex[2] = {0, 0};
    void Code(int ch, int sample);
};

// Reads a sound file for the movie: MP3 files and RIFF WAVE (PCM, Microsoft ADPCM, MPEG).
// A malformed file leaves the reader without data (format code 0, no samples).
class TWaveReader {
public:
    TWaveReader() = default;
    explicit TWaveReader(const std::string& fileName);

    std::string FileName;
    uint16_t FormatCode = 0;
    uint16_t Channels = 0;
    uint32_t SampleRate = 0;
    uint16_t BitsPerSample = 0;
    uint32_t SampleCount = 0;
    double Duration = 0;
    uint32_t FmtOffset = 0, FmtSize = 0, DataOffset = 0, DataSize = 0;
    TMSADPCMFormat ADPCM;
    std::unique_ptr<TMPEGaudio> MPEG;
    uint16_t SamplesPerFrame = 0, FrameSize = 0, FrameCount = 0, BitRate = 0;

    const TSoundBytes& File() const { return FFile; }
    bool HasData() const { return DataSize > 0 && FormatCode != 0; }

    // All samples as interleaved 16-bit values (PCM and Microsoft ADPCM sources).
    std::vector<int16_t> DecodePCM16() const;

    // Streaming position inside the data chunk (bytes from DataOffset).
    uint32_t Position = 0;
    void Rewind() {
        Position = 0;
        FBlockPos = 0;
        FCarry.clear();
    }

    // Block writers over the movie's bit writer.
    void WritePCMBlock(TBitsEngine& be, uint32_t byteCount, bool loop, int adpcmBits);
    void WriteMSADPCMSound(TBitsEngine& be, int bits);
    void WriteMSADPCMBlock(TBitsEngine& be, uint32_t samples, bool loop, int bits);
    int WriteMP3Frames(TBitsEngine& be, int first, bool loop, int count);

private:
    TSoundBytes FFile;
    std::vector<int16_t> FCarry;  // decoded samples kept for the next stream block
    uint32_t FBlockPos = 0;       // next Microsoft ADPCM block to decode (bytes from DataOffset)
    void ReadWaveFormat();
    void ReadMPEGInfo(bool mp3File);
    void Clear();
    // Decodes one Microsoft ADPCM block at file offset into out (interleaved).
    void DecodeMSADPCMBlock(size_t offset, size_t size, std::vector<int16_t>& out) const;
};

// Encodes PCM bytes (8-bit unsigned or 16-bit little-endian) as SWF ADPCM; every ADPCM
// sound and stream block begins with its code size.
void EncodeSWFADPCM(TBitsEngine& be, const uint8_t* src, size_t byteCount, bool flush, bool writeCodeSize, bool stereo,
                    bool is16Bit, int bits);
void EncodeSWFADPCM16(TBitsEngine& be, const std::vector<int16_t>& samples, bool flush, bool writeCodeSize, bool stereo,
                      int bits);

// Linear resampling of interleaved 16-bit samples.
std::vector<int16_t> BytesToPCM16(const uint8_t* src, size_t n, bool is16Bit);
std::vector<int16_t> ResamplePCM16(const std::vector<int16_t>& in, int channels, uint32_t fromRate, uint32_t toRate);

// The SWF rate code of an exact rate (5512/5513, 11025, 22050, 44100), or -1.
int SWFRateCode(uint32_t rate);
uint32_t SWFRateOfCode(int code);
// The supported rate a PCM source at this rate is resampled to.
uint32_t SWFTargetRate(uint32_t rate);

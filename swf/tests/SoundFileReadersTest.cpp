/*
 * Checks the path of sound data into a movie: finding frames in MP3 files, reading and decoding
 * wave files, packing samples as movie ADPCM, and choosing and converting sample rates. Sound
 * files are built in memory by the soundfix helpers and written to a temporary file where a reader
 * needs a path. Encoded ADPCM is decoded again and compared with its source. Damaged files are
 * expected to give no data or less data, while things that are not regular files raise
 * ESoundFileError.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "swf/SoundErrors.h"
#include "swf/SoundFileReaders.h"
#include "swf/tests/SoundFixtures.h"

using namespace soundfix;

namespace {
// Collects bit fields MSB first into bytes, as the movie's bit writer does.
struct TBitCollector {
    std::vector<uint8_t> Bytes;
    int Pending = 0;
    uint32_t Acc = 0;
    void Put(uint32_t v, int n) {
        // Put(5, 3) adds the bits 1, 0, 1 in that order. A value may cross a byte border, as a
        // byte is stored once eight bits are pending.
        for (int i = n - 1; i >= 0; --i) {
            Acc = (Acc << 1) | ((v >> i) & 1);
            if (++Pending == 8) {
                Bytes.push_back(uint8_t(Acc));
                Acc = 0;
                Pending = 0;
            }
        }
    }
    void Flush() {
        // Fills the open byte with zeros and does nothing on a byte border, so calling it twice
        // adds no byte.
        if (Pending) Put(0, 8 - Pending);
    }
    TBitWriterFn Fn() {
        // The function keeps a pointer to this collector, so the collector must stay in place for
        // as long as an encoder uses it.
        return [this](uint32_t v, int n) { Put(v, n); };
    }
};

TMPEGaudio ReadMp3(const std::vector<uint8_t>& bytes) {
    TMPEGaudio a;
    a.ReadFromFile(TSoundBytes(bytes));
    return a;
}
}  // namespace

TEST(MPEGAudio, FrameHeaderSizesAndSamples) {
    // The size is the samples per frame / 8 * bit rate / sample rate, rounded down, plus one with
    // padding. For the first case 144 * 128000 / 44100 = 417.96, so 417. The lower MPEG versions
    // have 576 samples, hence 72 * 64000 / 22050 = 208.98, so 208.
    struct {
        uint8_t b1, b2, b3;
        int size, samples, rate;
    } cases[] = {
        {0xFB, 0x90, 0x00, 417, 1152, 44100},  // MPEG 1 layer III 128 kbit/s
        {0xFB, 0x92, 0x00, 418, 1152, 44100},  // with padding
        {0xF3, 0x80, 0xC0, 208, 576, 22050},   // MPEG 2 layer III 64 kbit/s mono
        {0xFB, 0x94, 0x00, 384, 1152, 48000},  // 48 kHz
        {0xE3, 0x80, 0x00, 417, 576, 11025},   // MPEG 2.5 layer III 64 kbit/s
    };
    for (auto& c : cases) {
        TMp3Spec s;
        s.B1 = c.b1;
        s.B2 = c.b2;
        s.B3 = c.b3;
        // Several frames in a row, so a wrong size would also lose the next frame and give a wrong
        // count.
        s.Frames = 5;
        TMPEGaudio a = ReadMp3(Mp3(s));
        ASSERT_TRUE(a.Frame.Found) << int(c.b1) << " " << int(c.b2);
        EXPECT_EQ(a.Frame.Size, c.size);
        EXPECT_EQ(a.SamplesPerFrame(), c.samples);
        EXPECT_EQ(a.SampleRate(), c.rate);
        EXPECT_EQ(a.FrameList.size(), 5u);
        EXPECT_EQ(a.AudioFrameCount, 5);
    }
}

TEST(MPEGAudio, HeaderTestRefusesReservedValues) {
    // Each of the first six headers spoils one field of the good one below; the last breaks the
    // sync bits at the start. Free format names no bit rate, so a frame size can't be worked out
    // from the header.
    const uint8_t bad[][4] = {
        {0xFF, 0xEB, 0x90, 0x00},  // version id 1 (reserved)
        {0xFF, 0xF9, 0x90, 0x00},  // layer 0
        {0xFF, 0xFB, 0xF0, 0x00},  // bitrate 15
        {0xFF, 0xFB, 0x00, 0x00},  // free format
        {0xFF, 0xFB, 0x9C, 0x00},  // sample rate 3
        {0xFF, 0xFB, 0x90, 0x02},  // emphasis 2
        {0xFE, 0xFB, 0x90, 0x00},
    };
    for (auto& h : bad) EXPECT_FALSE(TMPEGaudio::IsFrameHeader(h));
    const uint8_t good[4] = {0xFF, 0xFB, 0x90, 0x00};
    EXPECT_TRUE(TMPEGaudio::IsFrameHeader(good));
}

TEST(MPEGAudio, Id3TagsAreSkippedAndMidFileWindowFindsLateFrame) {
    TMp3Spec s;
    s.Id3v2 = 300;
    s.Id3v1 = true;
    s.Frames = 40;
    TMPEGaudio a = ReadMp3(Mp3(s));
    EXPECT_EQ(a.ID3v2.Size, 300);
    EXPECT_EQ(a.ID3v1.Size, 128);
    // The tag in front fills bytes 0 to 299, so the first frame starts right behind it.
    EXPECT_EQ(a.Frame.Position, 300);
    EXPECT_EQ(a.FrameList.size(), 40u);

    s.Junk = 2000;  // beyond the first window's search range
    TMPEGaudio b = ReadMp3(Mp3(s));
    ASSERT_TRUE(b.Frame.Found);
    // The frames begin at 300 + 2000 = 2300, but the search goes on from a later window and may
    // miss the first ones. A distance that is a multiple of the frame size 417 shows that it met a
    // real frame start and not a chance match.
    EXPECT_GT(b.Frame.Position, 2300);
    EXPECT_EQ((b.Frame.Position - 2300) % 417, 0);
}

TEST(MPEGAudio, InfoFrameIsListedButNotAudioAndGivesDuration) {
    TMp3Spec s;
    s.InfoFrame = true;
    s.Frames = 100;
    TMPEGaudio a = ReadMp3(Mp3(s));
    ASSERT_TRUE(a.VBR.Found);
    EXPECT_EQ(a.VBR.ID, "Info");
    EXPECT_EQ(a.VBR.Frames, 100u);
    // The list holds the info frame as well, 101 in all, while the duration is taken from the 100
    // sound frames, about 2.61 seconds.
    EXPECT_EQ(a.FrameList.size(), 101u);
    EXPECT_FALSE(a.FrameList[0].Audio);
    EXPECT_EQ(a.AudioFrameCount, 100);
    EXPECT_NEAR(a.Duration(), 100 * 1152 / 44100.0, 1e-9);
}

TEST(WaveReader, Mp3FileDataRegionLeavesTagsOut) {
    TMp3Spec s;
    s.Id3v2 = 100;
    s.Id3v1 = true;
    s.Frames = 10;
    auto bytes = Mp3(s);
    TWaveReader r(WriteTemp("reader.mp3", bytes));
    EXPECT_EQ(r.FormatCode, 0x150);
    EXPECT_EQ(r.DataOffset, 100u);
    // The data ends before the 128 bytes of the closing tag, so neither tag is taken for sound.
    EXPECT_EQ(r.DataSize, bytes.size() - 100 - 128);
    EXPECT_EQ(r.Channels, 2);
    EXPECT_EQ(r.SampleRate, 44100u);
    EXPECT_EQ(r.SamplesPerFrame, 1152);
}

TEST(WaveReader, PcmFormatAndSampleCount) {
    auto bytes = PcmWave16(
        22050, 1000, [](uint32_t i) { return int(i); }, 2);
    TWaveReader r(WriteTemp("pcm.wav", bytes));
    EXPECT_EQ(r.FormatCode, 1);
    EXPECT_EQ(r.Channels, 2);
    EXPECT_EQ(r.SampleRate, 22050u);
    EXPECT_EQ(r.BitsPerSample, 16);
    // SampleCount counts one sample per channel as one, so 1000 in stereo decode to 2000 values,
    // left and right in turn.
    EXPECT_EQ(r.SampleCount, 1000u);
    EXPECT_NEAR(r.Duration, 1000 / 22050.0, 1e-12);
    auto pcm = r.DecodePCM16();
    ASSERT_EQ(pcm.size(), 2000u);
    // The left value of the last pair, which shows that the end of the data was reached.
    EXPECT_EQ(pcm[2 * 999], 999);
}

TEST(WaveReader, MalformedFormatBlocksGiveNoData) {
    // Block align, channels and bits are all divisors when samples are counted, so a zero there
    // has to be caught first. These files do not raise an error: the reader is built, but has no
    // data.
    struct {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"block align 0", Wave(MsAdpcmFmt(1, 22050, 0, 1012), std::vector<uint8_t>(2048, 0))},
        {"coefficients past chunk",
         Wave(
             [] {
                 auto f = MsAdpcmFmt(1, 22050, 512, 1012);
                 // Byte 20 follows the 18 common format bytes and the samples per block. 200 pairs
                 // would need 800 bytes, far more than the chunk holds.
                 f[20] = 200;  // claims 200 pairs
                 return f;
             }(),
             std::vector<uint8_t>(1024, 0))},
        {"no coefficients", Wave(MsAdpcmFmt(1, 22050, 512, 1012, 0), std::vector<uint8_t>(1024, 0))},
        {"zero channels", Wave(PcmFmt(0, 22050, 16), std::vector<uint8_t>(100, 0))},
        {"zero bits", Wave(PcmFmt(1, 22050, 0), std::vector<uint8_t>(100, 0))},
        {"short fmt", Wave(std::vector<uint8_t>(10, 1), std::vector<uint8_t>(100, 0))},
    };
    for (auto& c : cases) {
        TWaveReader r(WriteTemp("bad.wav", c.file));
        EXPECT_FALSE(r.HasData()) << c.what;
        EXPECT_EQ(r.SampleCount, 0u) << c.what;
        EXPECT_TRUE(r.DecodePCM16().empty()) << c.what;
    }
}

TEST(WaveReader, ChunkSizesAreBoundByTheFile) {
    auto bytes = PcmWave16(11025, 100, [](uint32_t) { return 7; });
    // Bytes 40 to 43 are the size of the data chunk, which becomes 0x7FFFFFFF. The reader has to
    // cut it down to the 200 bytes present, 100 samples of two bytes.
    bytes[40] = 0xFF;  // data chunk claims far more than the file holds
    bytes[41] = 0xFF;
    bytes[42] = 0xFF;
    bytes[43] = 0x7F;
    TWaveReader r(WriteTemp("long.wav", bytes));
    EXPECT_EQ(r.DataSize, 200u);
    EXPECT_EQ(r.SampleCount, 100u);
    EXPECT_EQ(r.DecodePCM16().size(), 100u);
}

TEST(WaveReader, MsAdpcmSampleCountAndBlockDecode) {
    // One mono block: predictor 0 (256, 0), delta 16, samples 100 and 50, then zero nibbles.
    std::vector<uint8_t> block = {0, 16, 0, 100, 0, 50, 0};
    block.resize(256, 0);
    std::vector<uint8_t> data = block;
    data.insert(data.end(), block.begin(), block.end());
    TWaveReader r(WriteTemp("ms.wav", Wave(MsAdpcmFmt(1, 22050, 256, 500), data)));
    EXPECT_EQ(r.FormatCode, 2);
    // The count comes from the data size and the samples per block, less 2: 500 * 512 / 256 - 2 =
    // 998.
    EXPECT_EQ(r.SampleCount, 500u * 512 / 256 - 2);
    auto pcm = r.DecodePCM16();
    // Decoding gives 500 samples a block: two from its 7 header bytes and 498 from the other 249
    // bytes, two to a byte.
    ASSERT_EQ(pcm.size(), 1000u);
    EXPECT_EQ(pcm[0], 50);  // second sample first
    EXPECT_EQ(pcm[1], 100);
    // The prediction is (100 * 256 + 50 * 0) / 256 = 100, and a zero nibble adds nothing to it.
    EXPECT_EQ(pcm[2], 100);  // coefficient 256: the last sample again
}

// Nothing is allocated for the "size" of a folder or a device, and a pipe never blocks the read.
TEST(WaveReader, AFolderADeviceOrAPipeIsNoSoundFile) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(TOVAREL_BINARY_DIR) / "tests" / "not-sounds";
    // Clears what a stopped run left behind; mkfifo would fail on a pipe that already exists.
    fs::remove_all(dir);
    fs::create_directories(dir / "folder.mp3");
    fs::create_symlink("/dev/zero", dir / "zero.wav");
    // Opening a pipe that has no writer normally waits for one, so a reader that opened it plainly
    // would hang here.
    ASSERT_EQ(0, mkfifo((dir / "pipe.mp3").c_str(), 0600));
    struct {
        std::string name, says;
    } cases[] = {{"folder.mp3", "is a folder, not a file"},
                 {"zero.wav", "is not a regular file"},
                 {"pipe.mp3", "is not a regular file"}};
    for (const auto& c : cases) {
        const std::string path = (dir / c.name).string();
        try {
            TWaveReader r(path);
            ADD_FAILURE() << path;
        } catch (const ESoundFileError& e) {
            EXPECT_EQ(std::string(e.what()), "\"" + path + "\" " + c.says);
        }
    }
    fs::remove_all(dir);
}

TEST(SoundReaders, EveryFixtureCutAtAnyLengthReadsWithoutCrash) {
    TMp3Spec info;
    info.InfoFrame = true;
    info.Id3v2 = 64;
    info.Id3v1 = true;
    std::vector<uint8_t> block = {0, 16, 0, 100, 0, 50, 0};
    // Filled with a value other than zero, so the step size of the decoder keeps changing.
    block.resize(64, 0x37);
    // Some are uneven even when whole: 301 bytes do not divide into stereo pairs, and 200 bytes
    // are three blocks of 64 and a rest of 8. The samples per block fit the block size: (64 - 7) *
    // 2 + 2 = 116 in mono, and 50 + 2 = 52 in stereo, where the header takes 14 bytes.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> fixtures = {
        {"cut.mp3", Mp3(info)},
        {"cut.wav", PcmWave16(22050, 300, [](uint32_t i) { return int(i * 50); })},
        {"cut.wav", Wave(PcmFmt(2, 8000, 8), std::vector<uint8_t>(301, 0x80))},
        {"cut.wav", Wave(MsAdpcmFmt(1, 22050, 64, 116), std::vector<uint8_t>(block.begin(), block.end()))},
        {"cut.wav", Wave(MsAdpcmFmt(2, 22050, 64, 52), std::vector<uint8_t>(200, 0x91))},
    };
    for (auto& [name, bytes] : fixtures) {
        // Many cuts fall on or beside the borders of a simple wave file: 12 ends the file header,
        // 20 the header of the format chunk, 36 the format and 44 the header of the data chunk.
        std::vector<size_t> cuts = {0,
                                    1,
                                    3,
                                    4,
                                    8,
                                    11,
                                    12,
                                    16,
                                    20,
                                    24,
                                    35,
                                    36,
                                    37,
                                    43,
                                    44,
                                    45,
                                    50,
                                    60,
                                    63,
                                    bytes.size() / 2,
                                    bytes.size() - 1,
                                    bytes.size()};
        for (size_t n : cuts) {
            if (n > bytes.size()) continue;
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
            TWaveReader r(WriteTemp(name, cut));
            auto pcm = r.DecodePCM16();
            if (r.FormatCode == 1 || r.FormatCode == 2) {
                // The 2 allows for ADPCM, where decoding can give two samples per channel more
                // than SampleCount, as with 1000 against 998 above.
                EXPECT_LE(pcm.size(), size_t(r.SampleCount + 2) * r.Channels);
            }
            // The data region must stay inside the cut file. The sum is widened so that it can't
            // wrap round and pass by chance.
            EXPECT_LE(uint64_t(r.DataOffset) + r.DataSize, n) << name << " cut at " << n;
        }
    }
}

// ---------------------------------------------------------------- SWF ADPCM

namespace {
std::vector<uint8_t> EncodeAdpcm(const std::vector<int16_t>& s, int bits, bool stereo) {
    TBitCollector out;
    TSWFADPCMEncoder enc(out.Fn(), bits, stereo);
    // The code size is written once, ahead of all packets, so this call must come before Encode.
    enc.WriteCodeSize();
    // Encode takes the count per channel, so the values of a stereo sound are halved.
    enc.Encode(s.data(), s.size() / (stereo ? 2 : 1));
    out.Flush();
    return out.Bytes;
}
}  // namespace

TEST(SWFADPCM, PacketLayoutOfOneSecondMono) {
    // A packet holds 4096 samples, so 44100 need 11. Each starts with a 16-bit sample and a 6-bit
    // step index, and that first sample needs no code. In all 2 + 242 + 176356 = 176600 bits, or
    // 22075 bytes.
    std::vector<int16_t> s(44100, 1234);
    auto bytes = EncodeAdpcm(s, 4, false);
    // 2 bits code size, 11 packets of 22 header bits, 44100 - 11 codes of 4 bits.
    size_t bitsTotal = 2 + 11 * 22 + (44100 - 11) * 4;
    EXPECT_EQ(bytes.size(), (bitsTotal + 7) / 8);
    TBitReader r{bytes};
    // The code size is stored less 2, so 4 bits are written as 2.
    EXPECT_EQ(r.Get(2), 2u);
    EXPECT_EQ(r.GetS(16), 1234);
    EXPECT_EQ(r.Get(6), 0u);
}

TEST(SWFADPCM, PacketStartsFromItsInitialSample) {
    // Constant after a jump right at the packet start: a predictor started from the next
    // sample would hold the decoded level at the initial sample for the whole packet.
    std::vector<int16_t> s(12000);
    // The second packet begins at sample 4096, which is still 0; the jump comes one sample later.
    for (size_t i = 0; i < s.size(); ++i) s[i] = i <= 4096 ? 0 : 8000;
    for (int bits = 2; bits <= 5; ++bits) {
        auto bytes = EncodeAdpcm(s, bits, false);
        auto d = DecodeSwfAdpcm(bytes, s.size(), 1);
        ASSERT_EQ(d.size(), s.size());
        EXPECT_EQ(d[4096], 0) << bits;
        // The check starts about 200 samples after the jump, which leaves the decoder time to
        // climb, and stops where the packet ends. Within it no new initial sample can correct the
        // level.
        for (size_t i = 4300; i < 8192; i += 97) EXPECT_NEAR(d[i], 8000, 300) << "bits " << bits << " at " << i;
    }
}

TEST(SWFADPCM, SineRoundTripAbove30dB) {
    for (bool stereo : {false, true}) {
        std::vector<int16_t> s;
        const int frames = 20000;
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < (stereo ? 2 : 1); ++c)
                s.push_back(int16_t(10000 * std::sin(2 * M_PI * (440 + 220 * c) * i / 44100.0)));
        auto bytes = EncodeAdpcm(s, 4, stereo);
        auto d = DecodeSwfAdpcm(bytes, frames, stereo ? 2 : 1);
        ASSERT_EQ(d.size(), s.size());
        double sig = 0, err = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            sig += double(s[i]) * s[i];
            err += double(s[i] - d[i]) * (s[i] - d[i]);
        }
        // 30 dB means that the power of the signal is more than 1000 times that of the error.
        EXPECT_GT(10 * std::log10(sig / err), 30.0) << stereo;
    }
}

TEST(SoundRates, ExactRatesOnlyAndResampledLength) {
    EXPECT_EQ(SWFRateCode(5512), 0);
    EXPECT_EQ(SWFRateCode(11025), 1);
    EXPECT_EQ(SWFRateCode(22050), 2);
    EXPECT_EQ(SWFRateCode(44100), 3);
    // Near or common rates get no code of their own; the caller sees -1 and has to convert to the
    // rate SWFTargetRate gives.
    for (uint32_t r : {48000u, 32000u, 16000u, 8000u, 24000u, 96000u}) EXPECT_EQ(SWFRateCode(r), -1) << r;
    EXPECT_EQ(SWFTargetRate(48000), 44100u);
    EXPECT_EQ(SWFTargetRate(16000), 22050u);
    EXPECT_EQ(SWFTargetRate(8000), 11025u);

    std::vector<int16_t> in(48000 * 2);
    // Both channels rise by one every two frames, up to 23999 at the end of the second, which
    // still fits 16 bits.
    for (size_t i = 0; i < in.size(); ++i) in[i] = int16_t(i / 4);
    auto out = ResamplePCM16(in, 2, 48000, 44100);
    EXPECT_EQ(out.size(), 44100u * 2);
    // Output frame 44099 lies at 44099 * 48000 / 44100, about frame 47998.9 of the input, where
    // the ramp stands at 23999. A drift in the step would show up most at this end.
    EXPECT_NEAR(out[2 * 44099], 23999, 2);
}

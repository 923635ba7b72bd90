/*
 * Loads a sound file and writes it either whole, as a sound definition, or cut into stream blocks
 * for the movie's frames. LoadFromFile reads the header through a TWaveReader and derives the
 * format, rate code and sample count. For streaming, FillStreamHead must run before
 * WriteStreamBlock, because it rewinds the reader and resets the counters that the blocks advance.
 */
#include "swf/FlashSound.h"

#include <cmath>
#include <filesystem>

#include "swf/BitsEngine.h"

TFlashSound::TFlashSound(TFlashMovie* owner, const std::string& fileName) : TFlashIDObject(owner), FileName(fileName) {
    // A name that does not exist gives a sound without data; a folder or a device raises
    // ESoundFileError naming it.
    std::error_code ec;
    if (!fileName.empty() && std::filesystem::exists(fileName, ec)) LoadFromFile(fileName);
    SetADPCMBits(4);
}

TFlashSound::~TFlashSound() = default;

TWaveReader& TFlashSound::Reader() {
    if (!FReader) FReader = std::make_unique<TWaveReader>();
    return *FReader;
}

// A width of 16 becomes 5, the widest SWF ADPCM code, and 1 becomes 0, which stands for
// uncompressed.
void TFlashSound::SetADPCMBits(int bits) { FADPCMBits = bits > 5 ? 5 : bits == 1 ? 0 : bits; }

void TFlashSound::LoadFromFile(const std::string& fileName) {
    FileName = fileName;
    FReader = std::make_unique<TWaveReader>(fileName);
    TWaveReader& r = *FReader;
    switch (r.FormatCode) {
    case 1:
        Format = 0;
        break;
    case 2:
        Format = 1;
        break;
    case 0x55:
    case 0x150:
        Format = 2;
        SamplesPerFrame = r.SamplesPerFrame;
        FrameSize = r.FrameSize;
        FrameCount = r.FrameCount;
        BitRate = r.BitRate;
        break;
    default:
        break;
    }
    SampleRate = r.SampleRate;
    // Rate codes only for the rates they stand for; other PCM and ADPCM rates are resampled.
    FResampleTo = 0;
    // A negative code means that SWF has no such rate. Only PCM and ADPCM can then be resampled,
    // because MP3 data is written as it is, without decoding.
    int code = SWFRateCode(SampleRate);
    if (code >= 0) {
        RateCode = uint8_t(code);
    } else if (SampleRate != 0 && (r.FormatCode == 1 || r.FormatCode == 2)) {
        FResampleTo = SWFTargetRate(SampleRate);
        RateCode = uint8_t(SWFRateCode(FResampleTo));
    }
    BitsPerSample = r.BitsPerSample;
    Is16Bit = !(Format == 0 && BitsPerSample == 8);
    Stereo = r.Channels == 2;
    DataOffset = r.DataOffset;
    DataSize = r.DataSize;
    SampleCount = r.SampleCount;
    Duration = r.Duration;
    if (FResampleTo) {
        // The count must match the data after resampling: 96000 samples taken from 48000 to 44100
        // Hz would become 88200.
        SampleCount = uint32_t(std::llround(double(SampleCount) * FResampleTo / SampleRate));
        Is16Bit = true;  // resampled samples are 16-bit
    }
}

int TFlashSound::MinVersion() const {
    uint8_t f = WrittenFormat();
    if (f == 2 || f == 3) return 4;
    if (f == 5) return 8;
    return f == 6 ? 6 : 1;
}

std::vector<int16_t> TFlashSound::ResampledPCM() const {
    std::vector<int16_t> pcm = FReader->DecodePCM16();
    if (FResampleTo) pcm = ResamplePCM16(pcm, Stereo ? 2 : 1, SampleRate, FResampleTo);
    // SampleCount counts a stereo pair once, so 1000 samples need 2000 values. Longer data is cut
    // to what the tag declares.
    size_t want = size_t(SampleCount) * (Stereo ? 2 : 1);
    if (pcm.size() > want) pcm.resize(want);
    return pcm;
}

void TFlashSound::WriteSoundData(TBitsEngine& BE) {
    if (!FReader || !FReader->HasData()) return;
    TWaveReader& r = *FReader;
    if (Format == 2) {
        BE.FlushLastByte();
        if (r.File().Has(DataOffset, DataSize)) BE.WriteBytes(r.File().Data() + DataOffset, DataSize);
        return;
    }
    // ADPCM input is decoded and coded again in the SWF form, with 4 bits when no width is set.
    // Resampled PCM takes the same path but may stay raw.
    if (Format == 1 || FResampleTo) {
        std::vector<int16_t> pcm = ResampledPCM();
        int bits = FADPCMBits;
        if (Format == 1 && bits == 0) bits = 4;
        if (bits == 0) {  // raw 16-bit little-endian
            BE.FlushLastByte();
            for (int16_t s : pcm) BE.WriteWord(uint16_t(s));
        } else {
            EncodeSWFADPCM16(BE, pcm, true, true, Stereo, bits);
        }
        return;
    }
    // Streaming moves the same reader, so writing the whole sound has to go back to the beginning
    // first.
    r.Rewind();
    r.WritePCMBlock(BE, DataSize, false, FADPCMBits);
}

void TFlashSound::WriteToStream(TBitsEngine& BE) {
    TSWFDefineSound tag;
    tag.SoundId = GetCharacterId();
    tag.SoundFormat = WrittenFormat();
    tag.SoundRate = RateCode;
    // Is16Bit counts only for uncompressed sound; compressed data is marked as 16-bit.
    tag.SoundSize = tag.SoundFormat != 0 || FADPCMBits != 0 ? true : Is16Bit;
    tag.SoundType = Stereo;
    tag.SampleCount = SampleCount;
    tag.SeekSamples = SeekSamples;
    tag.OnDataWrite = [this](TSWFDataObject*, TBitsEngine& be) { WriteSoundData(be); };
    tag.WriteToStream(BE);
}

void TFlashSound::FillStreamHead(TSWFSoundStreamHead& head, double frameRate) {
    head.StreamSoundCompression = WrittenFormat();
    head.StreamSoundRate = RateCode;
    head.StreamSoundSize = WrittenFormat() != 0 || FADPCMBits != 0 ? true : Is16Bit;
    head.StreamSoundType = Stereo;
    head.PlaybackSoundRate = head.StreamSoundRate;
    head.PlaybackSoundSize = head.StreamSoundSize;
    head.PlaybackSoundType = head.StreamSoundType;
    // The fraction is dropped: 44100 Hz at 12 frames per second gives 3675 samples, which in
    // 16-bit stereo makes 14700 bytes per block.
    SamplesPerMovieFrame = frameRate > 0 ? uint32_t(std::trunc(SampleRate / frameRate)) : 0;
    head.StreamSoundSampleCount = uint16_t(SamplesPerMovieFrame);
    head.LatencySeek = 0;
    if (FReader) FReader->Rewind();
    SamplesWritten = 0;
    FrameIndex = 0;
    SeekCarry = SeekSamples;
    BlockCounter = 0;
    StreamEnded = false;
    BytesPerBlock = SamplesPerMovieFrame * (Stereo ? 2 : 1) * (Is16Bit ? 2 : 1);
}

void TFlashSound::WriteStreamBlock(TBitsEngine& BE) {
    if (!FReader) return;
    TWaveReader& r = *FReader;
    if (Format == 2) {
        const int32_t n = SamplesPerFrame, S = int32_t(SamplesPerMovieFrame);
        int32_t D = SeekCarry;
        if (BlockCounter > 0) {
            // D is how many samples the stream lags behind the timeline, negative when it is
            // ahead. MP3 goes out in whole frames, so the rest is carried over. With n = 1152, S =
            // 3675 and no initial seek, blocks 0 to 4 take 3 frames and the lag grows by 219 each
            // time; block 5 starts 1095 behind and takes (1095 + 3675) / 1152 = 4.
            D = BlockCounter * S - int32_t(SamplesWritten);
            if (std::abs(D) > n) StreamEnded = true;
        }
        int32_t F = (n > 0 && std::abs(D) <= n) ? (D + S) / n : 0;
        // The first block takes at least one frame even when a movie frame is shorter than an MP3
        // frame: 735 / 1152 is 0, so F becomes 1 and the next block starts with D = -417.
        if (BlockCounter == 0 && F < 1) F = 1;
        if (!StreamEnded && n > 0) {
            TSWFSoundStreamBlock block;
            int16_t seek = BlockCounter == 0 ? SeekSamples : int16_t(D);
            block.OnDataWrite = [&](TSWFDataObject*, TBitsEngine& be) {
                be.WriteWord(uint16_t(F * n));
                be.WriteWord(uint16_t(seek));
                FrameIndex = r.WriteMP3Frames(be, FrameIndex, Loop, F);
            };
            block.WriteToStream(BE);
        } else {
            static const uint8_t empty[10] = {0xFF, 0x04, 0x04, 0, 0, 0, 0, 0, 0, 0};
            BE.FlushLastByte();
            BE.WriteBytes(empty, 10);
            // No frames went out, so SamplesWritten must not grow.
            F = 0;
        }
        SamplesWritten += uint32_t(F * n);
        ++BlockCounter;
        SeekCarry = BlockCounter * S - int32_t(SamplesWritten);
        return;
    }
    if (r.Position >= DataSize && !Loop) return;
    TSWFSoundStreamBlock block;
    block.OnDataWrite = [&](TSWFDataObject*, TBitsEngine& be) {
        if (Format == 0) r.WritePCMBlock(be, BytesPerBlock, Loop, FADPCMBits);
        else r.WriteMSADPCMBlock(be, SamplesPerMovieFrame, Loop, FADPCMBits ? FADPCMBits : 4);
    };
    block.WriteToStream(BE);
    if (Format == 1) r.Position = std::min(DataSize, r.Position + BytesPerBlock);
}

// Copies the settings but not the reader, nor the counters FrameIndex, SamplesWritten and
// BlockCounter, which FillStreamHead resets before streaming.
void TFlashSound::Assign(const TBasedSWFObject& Source) {
    TFlashIDObject::Assign(Source);
    auto* s = dynamic_cast<const TFlashSound*>(&Source);
    if (!s) return;
    Format = s->Format;
    RateCode = s->RateCode;
    SampleRate = s->SampleRate;
    BitsPerSample = s->BitsPerSample;
    Is16Bit = s->Is16Bit;
    Stereo = s->Stereo;
    FADPCMBits = s->FADPCMBits;
    DataOffset = s->DataOffset;
    DataSize = s->DataSize;
    SampleCount = s->SampleCount;
    Duration = s->Duration;
    SamplesPerFrame = s->SamplesPerFrame;
    FrameSize = s->FrameSize;
    FrameCount = s->FrameCount;
    BitRate = s->BitRate;
    SeekSamples = s->SeekSamples;
    Loop = s->Loop;
    StartFrame = s->StartFrame;
    SamplesPerMovieFrame = s->SamplesPerMovieFrame;
    SeekCarry = s->SeekCarry;
    FResampleTo = s->FResampleTo;
}

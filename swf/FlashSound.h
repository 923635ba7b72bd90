#pragma once
// The sound character: an event sound (DefineSound) or the stream sound of a timeline.
#include <cstdint>
#include <memory>
#include <string>

#include "swf/FlashObjects.h"
#include "swf/SoundFileReaders.h"
#include "swf/SoundTags.h"

class TFlashSound : public TFlashIDObject {
public:
    explicit TFlashSound(TFlashMovie* owner, const std::string& fileName = "");
    ~TFlashSound() override;

    std::string FileName;
    uint8_t Format = 0;    // 0 uncompressed, 1 ADPCM, 2 MP3
    uint8_t RateCode = 0;  // 0 5.5, 1 11, 2 22, 3 44 kHz
    uint32_t SampleRate = 0;
    uint16_t BitsPerSample = 0;
    bool Is16Bit = false, Stereo = false;
    uint32_t DataOffset = 0, DataSize = 0, SampleCount = 0;
    double Duration = 0;
    uint16_t SamplesPerFrame = 0, FrameSize = 0, FrameCount = 0, BitRate = 0;
    int16_t SeekSamples = 0;
    // Stream state.
    bool Loop = false;
    int StartFrame = 0;
    uint32_t SamplesPerMovieFrame = 0, BytesPerBlock = 0, SamplesWritten = 0;
    int32_t SeekCarry = 0;
    int FrameIndex = 0, BlockCounter = 0;
    bool StreamEnded = false;

    TWaveReader& Reader();
    int ADPCMBits() const { return FADPCMBits; }
    void SetADPCMBits(int bits);
    void LoadFromFile(const std::string& fileName);
    // Rate of the samples as written: the file's, or the supported rate they are resampled to.
    uint32_t WrittenRate() const { return FResampleTo ? FResampleTo : SampleRate; }
    // An MP3 at a rate the format cannot carry is not embedded.
    bool CanEmbed() const { return !(Format == 2 && SampleRate != 0 && SWFRateCode(SampleRate) < 0); }
    uint8_t WrittenFormat() const { return (Format == 0 && FADPCMBits != 0) ? 1 : Format; }

    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override;
    void WriteToStream(TBitsEngine& BE) override;
    bool IsMediaResource() const override { return true; }

    void WriteSoundData(TBitsEngine& BE);
    void FillStreamHead(TSWFSoundStreamHead& head, double frameRate);
    void WriteStreamBlock(TBitsEngine& BE);

private:
    std::unique_ptr<TWaveReader> FReader;
    int FADPCMBits = 4;
    uint32_t FResampleTo = 0;
    std::vector<int16_t> ResampledPCM() const;
};

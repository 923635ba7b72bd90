#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "swf/SWFStream.h"
#include "swf/BitsEngine.h"

// The file-level half of a movie: header values, the body and saving plain or compressed.
class TBasedSWFStream {
public:
    TBasedSWFStream();
    TBasedSWFStream(int32_t XMin, int32_t YMin, int32_t XMax, int32_t YMax, double FrameRate, bool UsePixels);
    virtual ~TBasedSWFStream() = default;

    TMemoryStream& Body() { return FBody; }

    // Sender, percent, stage (1 tags written, 2 bytes compressed).
    std::function<void(TBasedSWFStream*, int, int)> OnProgress;

    uint8_t Version() const { return FVersion; }
    void SetVersion(uint8_t V);
    bool Compressed() const { return FCompressed; }
    void SetCompressed(bool V);
    double FrameRate() const { return WordFixedToFloat(FFrameRate); }
    uint16_t FrameRateWord() const { return FFrameRate; }
    void SetFrameRate(double V);
    void SetSystemCoord(bool UsePixels) { FUsePixels = UsePixels; }
    bool SystemCoord() const { return FUsePixels; }
    int32_t UnitFactor() const { return FUsePixels ? 20 : 1; }
    uint16_t FrameCount() const { return FFrameCount; }
    void SetFrameCount(uint16_t V) { FFrameCount = V; }
    const TRect& FrameRect() const { return FRect; }  // twips
    const std::string& Signature() const { return FSignature; }
    uint32_t FileLength() const { return FFileLength; }

    int32_t GetWidth() const { return (FRect.Right - FRect.Left) / UnitFactor(); }
    int32_t GetHeight() const { return (FRect.Bottom - FRect.Top) / UnitFactor(); }
    uint32_t HeaderSize() const;
    // Part 0 whole header, 1 the opening 8 bytes, 2 the rest.
    void WriteHeader(TStream& Target, int Part) const;
    void SaveToStream(TStream& Target);
    // Writes a temporary file beside the target and renames it over; a failure keeps the old file.
    void SaveToFile(const std::string& FileName);

    virtual void Changed() {}
    virtual int FindFrameIndex(int FrameNumber) = 0;
    virtual void MakeStream() = 0;
    virtual void MoveResource(int ToFrame, int StartFrame, int EndFrame) = 0;

protected:
    void SetVersionRaw(uint8_t V) { FVersion = V; }

private:
    void Compress(TStream& Target);
    TMemoryStream FBody;
    bool FCompressed = false;
    bool FUsePixels = false;
    std::string FSignature = "FWS";
    uint8_t FVersion = 5;
    uint32_t FFileLength = 0;
    TRect FRect;
    uint16_t FFrameRate = 0;
    uint16_t FFrameCount = 0;
};

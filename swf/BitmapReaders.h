#pragma once
// Picture readers behind the bitmap characters: the JPEG size probe and the BMP holder.
#include <cstdint>
#include <string>
#include <vector>

#include "base/core/Errors.h"

// The largest picture file read into a movie.
constexpr size_t kMaxImageFileSize = size_t(256) << 20;

// A BMP that cannot be read (missing, truncated header, impossible size).
class EBmpError : public ETovarelError {
public:
    using ETovarelError::ETovarelError;
};

// Width and height of a baseline or extended sequential JPEG; both stay as they are
// when the file is no JPEG or holds no such frame (a progressive one, for instance).
void GetJPEGSize(const std::string& fileName, uint16_t& width, uint16_t& height);

struct TBitmapInfoHeader {
    uint32_t Size = 40;
    int32_t Width = 0;
    int32_t Height = 0;
    uint16_t Planes = 1;
    uint16_t BitCount = 0;
    uint32_t Compression = 0;  // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields
    uint32_t SizeImage = 0;
    int32_t XPelsPerMeter = 0, YPelsPerMeter = 0;
    uint32_t ClrUsed = 0, ClrImportant = 0;
};

struct TBMPColor {
    uint8_t Blue = 0, Green = 0, Red = 0, Alpha = 0;
};

// A device-independent bitmap in memory: header, 256 colours, rows bottom-up
// (row 0 is the bottom row of the picture).
class TBMPReader {
public:
    TBMPReader();
    TBMPReader(const TBMPReader& source);  // a copy owns its pixels
    TBMPReader& operator=(const TBMPReader&) = delete;

    TBitmapInfoHeader Header;
    TBMPColor Colors[256];
    int TransparentIndex = -1;

    int Width() const { return Header.Width; }
    int Height() const { return Header.Height < 0 ? -Header.Height : Header.Height; }
    int BitCount() const { return Header.BitCount; }
    uint32_t ImageSize() const { return FImageSize; }
    int Stride() const { return FStride; }
    int Padding() const { return FPadding; }
    uint8_t* Bits() { return FBits; }
    uint8_t* Row(int i) { return FRows[size_t(i)]; }
    const uint8_t* Row(int i) const { return FRows[size_t(i)]; }
    int RedBits = 0, GreenBits = 0, BlueBits = 0;
    int RedShift = 0, GreenShift = 0, BlueShift = 0;
    uint32_t RedMask() const;
    uint32_t GreenMask() const;
    uint32_t BlueMask() const;

    // memory may be null (the reader owns its pixels); bit count 0 means 32 bits 8-8-8.
    void SetSize(uint8_t* memory, int width, int blueBits, int greenBits, int redBits, int bitCount, int height);
    void SetBitmapInfo(const TBitmapInfoHeader& header, const TBMPColor* colors);
    void CheckPaletteAlpha();
    void LoadFromFile(const std::string& fileName);
    void LoadFromBytes(const uint8_t* data, size_t size);
    int CountColors();

    // Largest picture the reader accepts, in bytes of pixel memory.
    static constexpr uint64_t MaxImageBytes = 512ull << 20;

private:
    std::vector<uint8_t> FOwn;
    uint8_t* FBits = nullptr;
    std::vector<uint8_t*> FRows;
    int FStride = 0, FPadding = 0;
    uint32_t FImageSize = 0;
    void SetChannelShifts();
    void DecodeRLE(const uint8_t* src, size_t n, bool rle4);
};

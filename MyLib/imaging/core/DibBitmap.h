#pragma once
// TDibBitmap: the core tier's pixel store, a device-independent bitmap of 1, 4, 8, 16, 24 or 32
// bits per pixel with a palette. Rows are top-down with a 4-byte stride; 24-bit rows hold blue,
// green, red. New pixels are white (all bits set). The Qt-side TBitmap paints this memory directly,
// so scan-line pointers stay valid until the size or depth changes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/core/Graphic.h"

struct TRGBQuad {
    uint8_t Blue = 0;
    uint8_t Green = 0;
    uint8_t Red = 0;
    uint8_t Reserved = 0;
    bool operator==(const TRGBQuad&) const = default;
};

class TDibBitmap : public TGraphic {
public:
    enum TNoFill { NoFill };
    // Depth used for any depth argument outside 1, 4, 8, 16, 24, 32.
    static constexpr int DefaultBitCount = 24;
    // Largest side accepted; larger sizes raise std::bad_alloc like an allocation failure.
    static constexpr int MaxSide = 1 << 17;

    TDibBitmap() = default;
    TDibBitmap(int width, int height, int bitCount = 24);
    // Same, pixels left uninitialised (for decoders that write every pixel).
    TDibBitmap(int width, int height, int bitCount, TNoFill);
    TDibBitmap(const TDibBitmap&) = delete;
    TDibBitmap& operator=(const TDibBitmap&) = delete;
    TDibBitmap(TDibBitmap&&) noexcept = default;
    TDibBitmap& operator=(TDibBitmap&&) noexcept = default;
    ~TDibBitmap() override = default;

    static bool IsValidBitCount(int bits);
    static size_t StrideFor(int width, int bitCount) { return ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4; }

    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    int BitCount() const { return FBitCount; }
    size_t Stride() const { return FStride; }
    size_t ByteSize() const { return FStride * static_cast<size_t>(FHeight); }

    uint8_t* Bits() { return FBits.get(); }
    const uint8_t* Bits() const { return FBits.get(); }
    uint8_t* ScanLine(int y) { return FBits.get() + FStride * static_cast<size_t>(y); }
    const uint8_t* ScanLine(int y) const { return FBits.get() + FStride * static_cast<size_t>(y); }

    // Colour table of 1-, 4- and 8-bit bitmaps (2^bits entries); empty for other depths.
    std::vector<TRGBQuad>& Palette() { return FPalette; }
    const std::vector<TRGBQuad>& Palette() const { return FPalette; }

    // Channel masks of 16- and 32-bit pixels (16: 5-5-5 unless set; 32: 8-8-8).
    uint32_t RedMask() const { return FMasks[0]; }
    uint32_t GreenMask() const { return FMasks[1]; }
    uint32_t BlueMask() const { return FMasks[2]; }
    void SetMasks(uint32_t r, uint32_t g, uint32_t b) {
        FMasks[0] = r;
        FMasks[1] = g;
        FMasks[2] = b;
    }

    // New size with the same depth and palette; the overlapping top-left part is kept, the rest white.
    void SetSize(int width, int height);
    // New depth; pixels are converted (to the nearest palette entry when going to a palette depth).
    void SetBitCount(int bitCount);

    // Colour of one pixel as 0x00BBGGRR (red in the low byte); slow, for tests and conversions.
    uint32_t PixelColor(int x, int y) const;
    void SetPixelColor(int x, int y, uint32_t color);

    // Writes row y as blue, green, red triplets into out (Width() * 3 bytes).
    void RowTo24(int y, uint8_t* out) const;

    std::unique_ptr<TDibBitmap> Clone() const;

    // Colour of the bottom-left pixel, the key colour of a transparent bitmap unless one was set.
    uint32_t TransparentColor() const;
    void SetTransparentColor(uint32_t color) {
        FTransColor = color;
        FHasTransColor = true;
    }

    void Draw(TDibBitmap& target, int x, int y) const override;
    // Draws 1:1, skipping pixels of the key colour when keyed.
    void DrawKeyed(TDibBitmap& target, int x, int y, bool keyed, uint32_t key) const;
    void LoadFromMemory(const uint8_t* data, size_t size) override;
    void SaveToMemory(std::vector<uint8_t>& out) const override;

private:
    void Allocate(int width, int height, int bitCount, bool fill);
    void SetDefaultPalette();
    uint8_t NearestIndex(uint32_t color) const;

    int FWidth = 0;
    int FHeight = 0;
    int FBitCount = 24;
    size_t FStride = 0;
    struct TFree {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t[], TFree> FBits;
    std::vector<TRGBQuad> FPalette;
    uint32_t FMasks[3] = {0, 0, 0};
    uint32_t FTransColor = 0;
    bool FHasTransColor = false;
};

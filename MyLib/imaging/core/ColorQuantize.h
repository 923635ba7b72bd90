#pragma once
// Colour reduction for GIF output: median-cut palettes, Floyd-Steinberg dithering over a
// row-window filter frame, and the fixed 6 x 7 x 5 palette.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/core/DibBitmap.h"

// Pixel routine of the filter frame: rows[k] points at pixel x of source row y - 5 + k (copies,
// 5 zero pixels of margin on each side); out receives blue, green, red.
using TFilterRoutine = void (*)(int x, int y, uint8_t* const rows[11], uint8_t out[3], void* data);

// Raises EImageError("BitmapFiletr accepts only 24Bit DIB") for other depths.
std::unique_ptr<TDibBitmap> FilterDIB24(const TDibBitmap& bitmap, TFilterRoutine routine, void* data);

class TQuantizeColor {
public:
    virtual ~TQuantizeColor() = default;
    // colour = red * 65536 + green * 256 + blue; out = blue, green, red.
    virtual void Quantize(uint32_t colour, uint8_t out[3]) const = 0;
};

void FloydSteinbergFilter(int x, int y, uint8_t* const rows[11], uint8_t out[3], void* quantizer);
std::unique_ptr<TDibBitmap> QuantizeBitmapDithered(const TDibBitmap& bitmap, const TQuantizeColor& q);

class TMedianCut {
public:
    static constexpr int CellCount = 131072;
    struct TCell {
        uint16_t PalIndex = 0;
        uint32_t Index = 0;
        uint32_t Count = 0;
        uint32_t R = 0, G = 0, B = 0;
    };

    TMedianCut();
    static uint32_t CellOf(uint8_t r, uint8_t g, uint8_t b) { return (r >> 2) * 2048u + (g >> 2) * 32u + (b >> 3); }
    void AddColor(uint8_t r, uint8_t g, uint8_t b);
    void Build(int depth, bool compact);
    uint8_t IndexOf(uint8_t r, uint8_t g, uint8_t b) const { return FMap[CellOf(r, g, b)]; }
    const std::vector<TRGBQuad>& Palette() const { return FPalette; }
    // The palette entries as a colour table of 256 (unused entries 0).
    std::array<TRGBQuad, 256> MakePalette() const;
    const TCell& Cell(uint32_t i) const { return FCells[i]; }

private:
    void Cut(size_t start, size_t end, int depth);
    std::vector<TCell> FCells;
    std::vector<uint8_t> FMap;
    std::vector<TRGBQuad> FPalette;
    int FMaxDepth = 8;
};

class TMedianCutQuantizeColor : public TQuantizeColor {
public:
    explicit TMedianCutQuantizeColor(const TMedianCut& cut);
    void Quantize(uint32_t colour, uint8_t out[3]) const override;

private:
    const TMedianCut& FCut;
    std::array<TRGBQuad, 256> FEntries;
};

// 8-bit copy with a median-cut palette of at most 2^depth colours (dithered); nil on failure.
std::unique_ptr<TDibBitmap> MedianCutBitmap8(const TDibBitmap& bitmap, int depth);

// The fixed 210-colour palette (entry = red level * 35 + green level * 5 + blue level) and the
// tables mapping a channel value to its level.
struct TFixedPalette {
    std::array<TRGBQuad, 210> Entries;
    std::array<uint8_t, 256> RedLevel, GreenLevel, BlueLevel;
};
const TFixedPalette& FixedPalette210();

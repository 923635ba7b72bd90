#pragma once
// Median-cut palettes: a histogram of 6-6-5-bit colour cells cut along the widest weighted axis
// into at most 2^depth boxes, its quantiser, and the 8-bit copy of a picture dithered to them.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/core/ColorQuantize.h"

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

#pragma once
// Colour reduction for GIF output: Floyd-Steinberg dithering over a row-window filter frame with
// a colour quantiser, and the fixed 6 x 7 x 5 palette. The median-cut palettes are in MedianCut.h.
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

// The fixed 210-colour palette (entry = red level * 35 + green level * 5 + blue level) and the
// tables mapping a channel value to its level.
struct TFixedPalette {
    std::array<TRGBQuad, 210> Entries;
    std::array<uint8_t, 256> RedLevel, GreenLevel, BlueLevel;
};
const TFixedPalette& FixedPalette210();

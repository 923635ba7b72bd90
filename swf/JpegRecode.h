#pragma once
// The picture codec calls of the bitmap character, kept apart from the movie headers.
#include <cstddef>
#include <cstdint>
#include <vector>

class TDibBitmap;

// Decodes a JPEG; with reencode, writes it again as a baseline JPEG at quality 90 into out.
// Raises the codec's exception for unreadable data.
void RecodeJPEG(const std::vector<uint8_t>& file, bool reencode, int& width, int& height, std::vector<uint8_t>& out);

// A bitmap's pixels as the bitmap character takes them (rows top-down).
struct TBitmapView {
    int Width = 0, Height = 0, BitCount = 0;
    size_t Stride = 0;
    const uint8_t* Bits = nullptr;
    std::vector<uint8_t> Palette;  // blue, green, red, fourth byte per entry
    uint32_t GreenMask = 0;
};
TBitmapView ViewOfBitmap(const TDibBitmap& bitmap);

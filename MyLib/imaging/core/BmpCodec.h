#pragma once
// Windows BMP files: reader (every depth, RLE4/RLE8, bit fields, top-down or bottom-up) and writer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TDibBitmap;

// Decodes a BMP file image in its own depth; raises EImageError for anything malformed.
std::unique_ptr<TDibBitmap> DecodeBmp(const uint8_t* data, size_t size);
// Decodes a DIB without the file header (an info header, colour table and bits), as icons hold them.
// heightDivisor 2 reads an icon's XOR half (its stored height counts both masks).
std::unique_ptr<TDibBitmap> DecodeDib(const uint8_t* data, size_t size, int heightDivisor = 1,
                                      size_t* bitsEnd = nullptr);
void EncodeBmp(const TDibBitmap& bitmap, std::vector<uint8_t>& out);

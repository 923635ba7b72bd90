#pragma once
// JPEG encoding, memory blocks, and saving a bitmap by the file name's extension.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imaging/core/Colors.h"
#include "imaging/core/DibBitmap.h"
#include "imaging/core/GifImage.h"
#include "imaging/core/JpegImage.h"

// A memory block: the bytes; empty stands for none.
using TMemBlock = std::vector<uint8_t>;

// false, writing nothing, for nil or an empty bitmap; errors (file, memory) are raised.
bool SaveBitmapJpeg(const std::string& fileName, const TDibBitmap* bitmap, int quality);
bool TrySaveBitmapJpeg(const std::string& fileName, const TDibBitmap* bitmap, int quality) noexcept;
// Converts the bitmap itself to 24 bits, then encodes it; empty on failure.
TMemBlock BitmapToJpegBlock(TDibBitmap* bitmap, int quality) noexcept;
// As BitmapToJpegBlock, using the given JPEG object (its quality set); empty on failure.
TMemBlock BitmapToJpegStream(TDibBitmap* bitmap, int quality, TJPEGImage& jpeg) noexcept;
TMemBlock JpegToBlock(const TJPEGImage* jpeg) noexcept;
std::unique_ptr<TJPEGImage> JpegFromMemory(const uint8_t* block, size_t size) noexcept;
bool LoadGraphicFromBlock(const uint8_t* block, size_t size, TGraphic& graphic) noexcept;
TMemBlock CopyToNewBlock(const uint8_t* source, size_t size) noexcept;
TMemBlock BitmapToBmpBlock(const TDibBitmap* bitmap) noexcept;
std::unique_ptr<TDibBitmap> BitmapFromBmpBlock(const uint8_t* block, size_t size) noexcept;
TMemBlock LoadFileToBlock(const std::string& fileName) noexcept;
bool SaveBlockToFile(const std::string& fileName, const uint8_t* block, size_t size) noexcept;

// Level 9, adaptive filters, no interlace; with transparent the colour becomes the PNG's key.
bool SaveBitmapPng(const TDibBitmap* bitmap, const std::string& fileName, TColor transparentColor, bool transparent);
// A GIF of the bitmap reduced to at most 256 colours; with transparent and (x, y) inside the
// picture, the reduced colour at (x, y) is transparent. nil on failure.
std::unique_ptr<TGifImage> BitmapToGifImage(const TDibBitmap* bitmap, int x, int y, bool transparent) noexcept;
bool SaveBitmapGif(const TDibBitmap* bitmap, const std::string& fileName, int x, bool transparent, int y);
bool SaveBitmapGifPlain(const TDibBitmap* bitmap, const std::string& fileName);
// By the lower-cased extension: .png, .bmp, .gif; anything else as JPEG under the name changed to
// end in ".jpg". writtenName (when given) receives the name of the file written.
bool SaveBitmapByExt(const TDibBitmap* bitmap, const std::string& fileName, int quality, bool transparent,
                     TColor transparentColor, std::string* writtenName = nullptr);

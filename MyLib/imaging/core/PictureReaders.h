#pragma once
// Our own readers of the less common picture files; each raises EImageError for data it cannot read
// and answers a 24-bit bitmap.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "imaging/core/DecodedGraphic.h"

std::unique_ptr<TDibBitmap> DecodePnm(const uint8_t* data, size_t size);    // P1-P6, 8 and 16 bit
std::unique_ptr<TDibBitmap> DecodeTarga(const uint8_t* data, size_t size);  // mapped, true colour, grey; raw or RLE
std::unique_ptr<TDibBitmap> DecodePcx(const uint8_t* data, size_t size);    // 1, 4, 8 bit and 24-bit planes
std::unique_ptr<TDibBitmap> DecodeSgi(const uint8_t* data, size_t size);    // verbatim or RLE, 1-4 channels
std::unique_ptr<TDibBitmap> DecodePsd(const uint8_t* data, size_t size);    // merged image
std::unique_ptr<TDibBitmap> DecodeAutodeskPic(const uint8_t* data, size_t size);  // animator cel
std::unique_ptr<TDibBitmap> DecodeEpsPreview(const uint8_t* data, size_t size);   // TIFF preview of a DOS EPS

using TDecodeFn = std::unique_ptr<TDibBitmap> (*)(const uint8_t*, size_t);

// A graphic read by one of the functions above.
template <TDecodeFn Fn>
class TReaderGraphic : public TDecodedGraphic {
protected:
    std::unique_ptr<TDibBitmap> Decode(const uint8_t* data, size_t size) override { return Fn(data, size); }
};

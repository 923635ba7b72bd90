#pragma once
// PNG pictures through libpng: read with alpha kept (32-bit, straight alpha) or as 24-bit when
// the file has none; written at level 9 with adaptive filters, optionally with a key colour.
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/core/DecodedGraphic.h"

std::unique_ptr<TDibBitmap> DecodePng(const uint8_t* data, size_t size, bool* hasAlpha = nullptr);
// Writes the bitmap (any depth, as 24-bit RGB); transparentColor (0x00BBGGRR) >= 0 adds tRNS.
void EncodePng(const TDibBitmap& bitmap, int64_t transparentColor, std::vector<uint8_t>& out);

class TPngImage : public TDecodedGraphic {
public:
    void SaveToMemory(std::vector<uint8_t>& out) const override;

protected:
    std::unique_ptr<TDibBitmap> Decode(const uint8_t* data, size_t size) override;
};

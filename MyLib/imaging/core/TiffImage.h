#pragma once
// TIFF pictures through libtiff (every compression Debian's libtiff reads), first directory.
#include <memory>

#include "imaging/core/DecodedGraphic.h"

// 24-bit bitmap, or 32-bit with straight alpha when the file has extra alpha samples.
std::unique_ptr<TDibBitmap> DecodeTiff(const uint8_t* data, size_t size, bool* hasAlpha = nullptr);

class TTiffImage : public TDecodedGraphic {
protected:
    std::unique_ptr<TDibBitmap> Decode(const uint8_t* data, size_t size) override;
};

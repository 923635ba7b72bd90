/*
 * Turns an 8-bit palette picture into a 24-bit bitmap, checking the header first and then looking
 * up each pixel in the palette.
 */
#include "imaging/core/ByteReader.h"
#include "imaging/core/PictureReaders.h"

// Animator cel: a 32-byte header, a 256-entry palette of 6-bit values, then 8-bit pixels top-down.
std::unique_ptr<TDibBitmap> DecodeAutodeskPic(const uint8_t* data, size_t size) {
    TByteReader r(data, size, "Autodesk");
    if (r.U16LE() != 0x9119) r.Fail();
    uint16_t w = r.U16LE(), h = r.U16LE();
    r.Skip(4);
    uint8_t bits = r.U8(), comp = r.U8();
    uint32_t imageSize = r.U32LE();
    if (bits != 8 || comp != 0) r.Fail();
    CheckDecodeSize(w, h, "Autodesk");
    // A stored size of 0 is accepted; any other must cover all w * h pixels.
    if (imageSize && imageSize < static_cast<uint32_t>(w) * h) r.Fail();
    r.Seek(32);
    const uint8_t* pal = r.Take(768);
    const uint8_t* px = r.Take(static_cast<size_t>(w) * h);
    auto b = std::make_unique<TDibBitmap>(w, h, 24, TDibBitmap::NoFill);
    // Scales 0..63 to 0..255: 63 gives 255, and 32 gives 8160 / 63 = 129.
    auto six = [](uint8_t v) { return static_cast<uint8_t>((v & 63) * 255 / 63); };
    for (int y = 0; y < h; ++y) {
        uint8_t* d = b->ScanLine(y);
        for (int x = 0; x < w; ++x, d += 3) {
            const uint8_t* c = pal + 3 * px[static_cast<size_t>(y) * w + x];
            // The palette stores red first, the bitmap blue first.
            d[0] = six(c[2]);
            d[1] = six(c[1]);
            d[2] = six(c[0]);
        }
    }
    return b;
}

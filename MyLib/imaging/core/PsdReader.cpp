/*
 * Turns the flattened composite picture of a PSD file into a 24-bit bitmap. The header is checked
 * first, the resource and layer sections are skipped, and the colour planes are gathered one after
 * another into a single buffer, copied raw or unpacked row by row. A last pass picks one byte per
 * plane for each pixel and converts it to blue, green, red. Bad input goes to the reader's Fail.
 */
#include <cstring>

#include "imaging/core/ByteReader.h"
#include "imaging/core/PictureReaders.h"

std::unique_ptr<TDibBitmap> DecodePsd(const uint8_t* data, size_t size) {
    TByteReader r(data, size, "Photoshop");
    if (std::memcmp(r.Take(4), "8BPS", 4) != 0 || r.U16BE() != 1) r.Fail();
    r.Skip(6);
    int channels = r.U16BE();
    uint32_t h = r.U32BE(), w = r.U32BE();
    int depth = r.U16BE(), mode = r.U16BE();
    if (channels < 1 || channels > 56) r.Fail();
    if (depth != 1 && depth != 8 && depth != 16) r.Fail();
    if (mode != 0 && mode != 1 && mode != 2 && mode != 3 && mode != 4 && mode != 8) r.Fail();
    if (depth == 1 && mode != 0) r.Fail();
    // Planes the picture needs: three for mode 3, four for mode 4, otherwise one. Further channels
    // are ignored, so a mode 3 file with 4 channels still decodes from its first three.
    int need = mode == 3 ? 3 : mode == 4 ? 4 : 1;
    if (channels < need) r.Fail();
    CheckDecodeSize(w, h, "Photoshop");
    uint32_t cmLen = r.U32BE();
    // Taken in every mode, because the reader must move past it to reach the next section.
    const uint8_t* colourData = r.Take(cmLen);
    if (mode == 2 && cmLen < 768) r.Fail();
    r.Skip(r.U32BE());  // image resources
    r.Skip(r.U32BE());  // layers and masks
    int comp = r.U16BE();
    if (comp > 1) r.Fail();
    size_t rowBytes = depth == 1 ? (w + 7) / 8 : static_cast<size_t>(w) * (depth / 8);
    size_t rows = static_cast<size_t>(h) * need;
    std::vector<uint8_t> planes;
    if (comp == 0) {
        const uint8_t* s = r.Take(rowBytes * rows);
        planes.assign(s, s + rowBytes * rows);
    } else {
        // The table counts rows of all channels, not just the needed ones, and must be read whole
        // before the packed data begins.
        size_t allRows = static_cast<size_t>(h) * channels;
        r.Need(allRows * 2);
        std::vector<uint16_t> counts(allRows);
        uint64_t packed = 0;
        for (size_t i = 0; i < allRows; ++i) counts[i] = r.U16BE();
        for (size_t i = 0; i < rows; ++i) packed += counts[i];
        // The rows' packed bytes must be there, each enough for its row (128 bytes per two).
        r.Need(packed);
        // For 300 bytes a row this asks (300 + 127) / 128 * 2 = 6 packed bytes, and it runs before
        // planes is enlarged.
        for (size_t i = 0; i < rows; ++i)
            if (counts[i] < (rowBytes + 127) / 128 * 2) r.Fail();
        planes.resize(rowBytes * rows);
        for (size_t i = 0; i < rows; ++i) {
            TByteReader rr(r.Take(counts[i]), counts[i], "Photoshop");
            uint8_t* d = planes.data() + i * rowBytes;
            size_t x = 0;
            while (x < rowBytes) {
                // A count n >= 0 is followed by n + 1 literal bytes, a negative one by a byte to
                // repeat 1 - n times: 0xFE is -2, so 3 copies. -128 does nothing.
                int n = static_cast<int8_t>(rr.U8());
                if (n >= 0) {
                    size_t k = static_cast<size_t>(n) + 1;
                    if (x + k > rowBytes) rr.Fail();
                    std::memcpy(d + x, rr.Take(k), k);
                    x += k;
                } else if (n != -128) {
                    size_t k = static_cast<size_t>(1 - n);
                    if (x + k > rowBytes) rr.Fail();
                    std::memset(d + x, rr.U8(), k);
                    x += k;
                }
            }
        }
    }
    auto b = std::make_unique<TDibBitmap>(static_cast<int>(w), static_cast<int>(h), 24, TDibBitmap::NoFill);
    size_t plane = rowBytes * h;
    // Samples of 16 bits are stored high byte first, so stepping by 2 keeps the high byte.
    int step = depth == 16 ? 2 : 1;
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* d = b->ScanLine(static_cast<int>(y));
        const uint8_t* row = planes.data() + y * rowBytes;
        for (uint32_t x = 0; x < w; ++x, d += 3) {
            size_t o = static_cast<size_t>(x) * step;
            if (depth == 1) {
                uint8_t v = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0 : 255;  // 1 is black
                d[0] = d[1] = d[2] = v;
            } else if (mode == 3) {
                d[2] = row[o];
                d[1] = row[plane + o];
                d[0] = row[2 * plane + o];
            } else if (mode == 4) {
                // Stored inverted: 255 means no ink.
                unsigned k = row[3 * plane + o];
                // Each stored ink is scaled by stored black: 200 with k = 128 gives 200 * 128 /
                // 255 = 100.
                d[2] = static_cast<uint8_t>(row[o] * k / 255);
                d[1] = static_cast<uint8_t>(row[plane + o] * k / 255);
                d[0] = static_cast<uint8_t>(row[2 * plane + o] * k / 255);
            } else if (mode == 2) {
                uint8_t i = row[o];
                d[2] = colourData[i];
                d[1] = colourData[256 + i];
                d[0] = colourData[512 + i];
            } else {
                d[0] = d[1] = d[2] = row[o];
            }
        }
    }
    return b;
}

/*
 * Turns a Targa file in memory into a 24-bit bitmap. The header is read in file order and checked
 * first, then the colour map is converted to 24-bit entries, and then pixels are taken raw or from
 * run-length packets. Both forms go through one lambda, which places a pixel by its running number
 * in the file and converts it to blue, green, red.
 */
#include <cstring>

#include "imaging/core/ByteReader.h"
#include "imaging/core/PictureReaders.h"

std::unique_ptr<TDibBitmap> DecodeTarga(const uint8_t* data, size_t size) {
    TByteReader r(data, size, "Targa");
    uint8_t idLen = r.U8(), cmapType = r.U8(), type = r.U8();
    uint16_t cmapFirst = r.U16LE(), cmapLen = r.U16LE();
    uint8_t cmapDepth = r.U8();
    r.Skip(4);
    uint16_t w = r.U16LE(), h = r.U16LE();
    uint8_t depth = r.U8(), desc = r.U8();
    // Types 9 to 11 are the run-length forms of 1 to 3, so type 10 gives base 2. Types 0, 8 and 12
    // upwards fall outside 1..3 and are refused.
    bool rle = type >= 9;
    int base = rle ? type - 8 : type;
    if (base < 1 || base > 3 || cmapType > 1) r.Fail();
    if (base == 1 && (cmapType != 1 || depth != 8)) r.Fail();
    if (base == 2 && depth != 15 && depth != 16 && depth != 24 && depth != 32) r.Fail();
    if (base == 3 && depth != 8) r.Fail();
    CheckDecodeSize(w, h, "Targa");
    r.Skip(idLen);
    // Colour map entries as blue, green, red.
    std::vector<uint8_t> cmap;
    if (cmapType == 1) {
        if (cmapDepth != 15 && cmapDepth != 16 && cmapDepth != 24 && cmapDepth != 32) r.Fail();
        int eb = (cmapDepth + 7) / 8;
        // Pixel values count from 0, not from cmapFirst, so the table also covers the entries
        // before it, left black. With cmapFirst 16 and cmapLen 240 it holds 256 entries, 768
        // bytes.
        cmap.assign(static_cast<size_t>(cmapFirst + cmapLen) * 3, 0);
        for (int i = 0; i < cmapLen; ++i) {
            const uint8_t* e = r.Take(static_cast<size_t>(eb));
            uint8_t* c = cmap.data() + 3 * static_cast<size_t>(cmapFirst + i);
            if (eb == 2) {
                unsigned v = e[0] | (e[1] << 8);
                // Stretches five bits to eight: 31 becomes 255 and 16 becomes 131.
                c[0] = static_cast<uint8_t>(((v & 31) * 255) / 31);
                c[1] = static_cast<uint8_t>((((v >> 5) & 31) * 255) / 31);
                c[2] = static_cast<uint8_t>((((v >> 10) & 31) * 255) / 31);
            } else {
                c[0] = e[0];
                c[1] = e[1];
                c[2] = e[2];
            }
        }
    }
    int pb = (depth + 7) / 8;
    size_t count = static_cast<size_t>(w) * h;
    // Checked before the bitmap is allocated. The densest run-length packet spends 1 + pb bytes on
    // 128 pixels, so 1280 pixels of 24 bits need at least 40 bytes.
    if (!rle) r.Need(count * static_cast<size_t>(pb));
    else CheckDataCanFill(r.Left(), count * static_cast<uint64_t>(1 + pb), 128, "Targa");
    auto b = std::make_unique<TDibBitmap>(w, h, 24, TDibBitmap::NoFill);
    bool top = desc & 0x20, rightToLeft = desc & 0x10;
    // Rows are stored bottom first unless bit 0x20 is set. In a 4 x 3 picture pixel 1 lands at x
    // 1, y 2; with bit 0x10 also set it lands at x 2.
    auto put = [&](size_t i, const uint8_t* px) {
        int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
        if (!top) y = h - 1 - y;
        if (rightToLeft) x = w - 1 - x;
        uint8_t* d = b->ScanLine(y) + 3 * x;
        if (base == 1) {
            size_t idx = px[0];
            // An index past the end of the map gives black instead of reading beyond the table.
            if (3 * idx + 2 >= cmap.size()) {
                d[0] = d[1] = d[2] = 0;
                return;
            }
            std::memcpy(d, cmap.data() + 3 * idx, 3);
        } else if (base == 3) {
            d[0] = d[1] = d[2] = px[0];
        } else if (pb == 2) {
            unsigned v = px[0] | (px[1] << 8);
            d[0] = static_cast<uint8_t>(((v & 31) * 255) / 31);
            d[1] = static_cast<uint8_t>((((v >> 5) & 31) * 255) / 31);
            d[2] = static_cast<uint8_t>((((v >> 10) & 31) * 255) / 31);
        } else {
            d[0] = px[0];
            d[1] = px[1];
            d[2] = px[2];
        }
    };
    size_t i = 0;
    while (i < count) {
        if (!rle) {
            put(i++, r.Take(static_cast<size_t>(pb)));
            continue;
        }
        uint8_t head = r.U8();
        // A head of 0x83 repeats one pixel four times, and 0x03 is followed by four separate
        // pixels.
        size_t n = (head & 0x7F) + 1u;
        if (head & 0x80) {
            const uint8_t* px = r.Take(static_cast<size_t>(pb));
            // Runs may cross row ends, since put works out the row itself; the test on i cuts off
            // a last packet that is too long.
            for (size_t k = 0; k < n && i < count; ++k) put(i++, px);
        } else {
            for (size_t k = 0; k < n && i < count; ++k) put(i++, r.Take(static_cast<size_t>(pb)));
        }
    }
    return b;
}

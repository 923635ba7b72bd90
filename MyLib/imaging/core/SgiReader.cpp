/*
 * Decodes an SGI picture, raw or run-length coded, into a 24-bit bitmap. The header is checked
 * first, then both storage forms fill the same buffer of 8-bit channel planes, and a last pass
 * interleaves the planes into blue, green, red pixels.
 */
#include "imaging/core/ByteReader.h"
#include "imaging/core/PictureReaders.h"

std::unique_ptr<TDibBitmap> DecodeSgi(const uint8_t* data, size_t size) {
    TByteReader r(data, size, "SGI");
    if (r.U16BE() != 474) r.Fail();
    int storage = r.U8(), bpc = r.U8();
    int dim = r.U16BE();
    int w = r.U16BE(), h = r.U16BE(), z = r.U16BE();
    if (storage > 1 || (bpc != 1 && bpc != 2) || dim < 1 || dim > 3) r.Fail();
    // With fewer dimensions the unused size fields carry no meaning, so they are overwritten
    // before the range checks.
    if (dim < 3) z = 1;
    if (dim < 2) h = 1;
    if (z < 1 || z > 4) r.Fail();
    CheckDecodeSize(w, h, "SGI");
    r.Seek(512);
    size_t rowBytes = static_cast<size_t>(w) * bpc;
    // Channel planes, rows stored bottom to top.
    std::vector<uint8_t> planes;
    const size_t planeBytes = static_cast<size_t>(w) * h * z;
    auto value = [](const uint8_t* p) { return p[0]; };  // 16-bit samples: the high byte
    if (storage == 0) {
        // Asked for before the buffer is allocated, so that a short file is refused first.
        r.Need(rowBytes * h * z);
        planes.resize(planeBytes);
        for (int c = 0; c < z; ++c)
            for (int y = 0; y < h; ++y) {
                const uint8_t* s = r.Take(rowBytes);
                uint8_t* d = planes.data() + (static_cast<size_t>(c) * h + y) * w;
                for (int x = 0; x < w; ++x) d[x] = value(s + static_cast<size_t>(x) * bpc);
            }
    } else {
        // Two tables come first, all row offsets and then all row lengths, with one entry per row
        // of each channel.
        size_t rows = static_cast<size_t>(h) * z;
        r.Need(rows * 8);
        std::vector<uint32_t> starts(rows), lens(rows);
        for (size_t i = 0; i < rows; ++i) starts[i] = r.U32BE();
        for (size_t i = 0; i < rows; ++i) lens[i] = r.U32BE();
        // A packet covers at most 127 pixels, and every row ends with a zero count.
        const size_t minRow = ((static_cast<size_t>(w) + 126) / 127 * 2 + 1) * bpc;
        // The offset is compared first, so size - starts[i] cannot wrap around.
        for (size_t i = 0; i < rows; ++i)
            if (starts[i] > size || lens[i] > size - starts[i] || lens[i] < minRow) r.Fail();
        planes.resize(planeBytes);
        for (size_t i = 0; i < rows; ++i) {
            if (starts[i] > size || lens[i] > size - starts[i]) r.Fail();
            TByteReader rr(data + starts[i], lens[i], "SGI");
            uint8_t* d = planes.data() + i * w;
            int x = 0;
            while (true) {
                const uint8_t* hp = rr.Take(static_cast<size_t>(bpc));
                // The low seven bits are the count and the high bit picks the form: 0x85 is
                // followed by five samples, 0x05 by one sample to repeat five times. Two-byte
                // packets carry this in their low byte.
                int n = (bpc == 2 ? hp[1] : hp[0]) & 0x7F;
                bool literal = ((bpc == 2 ? hp[1] : hp[0]) & 0x80) != 0;
                if (!n) break;
                // Keeps a packet from writing into the next row; the check after the loop refuses
                // rows that end early.
                if (x + n > w) rr.Fail();
                if (literal) {
                    for (int k = 0; k < n; ++k) d[x++] = value(rr.Take(static_cast<size_t>(bpc)));
                } else {
                    uint8_t v = value(rr.Take(static_cast<size_t>(bpc)));
                    for (int k = 0; k < n; ++k) d[x++] = v;
                }
            }
            if (x != w) rr.Fail();
        }
    }
    auto b = std::make_unique<TDibBitmap>(w, h, 24, TDibBitmap::NoFill);
    size_t plane = static_cast<size_t>(w) * h;
    for (int y = 0; y < h; ++y) {
        uint8_t* d = b->ScanLine(h - 1 - y);
        size_t o = static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x, d += 3) {
            uint8_t red = planes[o + x];
            // One or two channels give grey from the first plane; a second or fourth plane is
            // decoded but not used.
            uint8_t green = z >= 3 ? planes[plane + o + x] : red;
            uint8_t blue = z >= 3 ? planes[2 * plane + o + x] : red;
            d[0] = blue;
            d[1] = green;
            d[2] = red;
        }
    }
    return b;
}

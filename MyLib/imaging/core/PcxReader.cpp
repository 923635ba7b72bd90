/*
 * Decodes a PCX picture in memory into a 24-bit bitmap. The header gives size, depth and planes,
 * and four layouts are accepted: 1 bit with one or four planes, 8 bits with one or three. Each row
 * is first unpacked with all its planes into one line buffer, then its pixels are put together
 * from there.
 */
#include <cstring>

#include "imaging/core/ByteReader.h"
#include "imaging/core/PictureReaders.h"

std::unique_ptr<TDibBitmap> DecodePcx(const uint8_t* data, size_t size) {
    TByteReader r(data, size, "PCX");
    r.Need(128);
    const uint8_t* hd = data;
    if (hd[0] != 0x0A || hd[2] > 1) r.Fail();
    int bpp = hd[3];
    auto u16 = [&](int o) { return hd[o] | (hd[o + 1] << 8); };
    int xmin = u16(4), ymin = u16(6), xmax = u16(8), ymax = u16(10);
    int planes = hd[65], bpl = u16(66);
    if (xmax < xmin || ymax < ymin) r.Fail();
    // Both corners belong to the picture: 0 to 639 is 640 pixels.
    int w = xmax - xmin + 1, h = ymax - ymin + 1;
    CheckDecodeSize(w, h, "PCX");
    bool mono = bpp == 1 && planes == 1, ega = bpp == 1 && planes == 4, p8 = bpp == 8 && planes == 1,
         rgb = bpp == 8 && planes == 3;
    if (!mono && !ega && !p8 && !rgb) r.Fail();
    // Keeps the pixel loop inside each plane. Ten 1-bit pixels need two bytes, and bpl 1 fails as
    // 8 < 10.
    if (bpl * 8 < w * bpp) r.Fail();
    r.Seek(128);
    size_t lineBytes = static_cast<size_t>(planes) * bpl;
    std::vector<uint8_t> line(lineBytes);
    uint8_t pal[256][3] = {};
    if (ega)
        for (int i = 0; i < 16; ++i) std::memcpy(pal[i], hd + 16 + 3 * i, 3);
    if (p8) {
        // The 256 colours are the last 768 bytes of the data, after a marker byte.
        if (size < 128 + 769 || data[size - 769] != 0x0C) r.Fail();
        std::memcpy(pal, data + size - 768, 768);
    }
    CheckDataCanFill(r.Left(), static_cast<uint64_t>(lineBytes) * h * 2, 63, "PCX");
    auto b = std::make_unique<TDibBitmap>(w, h, 24, TDibBitmap::NoFill);
    // Kept outside the row loop, so a run that crosses the end of a row goes on in the next.
    uint8_t run = 0, runCount = 0;
    for (int y = 0; y < h; ++y) {
        for (size_t i = 0; i < lineBytes; ++i) {
            if (!runCount) {
                uint8_t c = r.U8();
                // Two set top bits mark a run with its length in the low six: C5 7F gives five
                // bytes of 7F.
                if ((c & 0xC0) == 0xC0) {
                    runCount = c & 0x3F;
                    run = r.U8();
                } else {
                    runCount = 1;
                    run = c;
                }
                if (!runCount) {
                    // An empty run writes nothing, so the same position is tried again. At 0 the
                    // unsigned index wraps round and the loop's increment brings it back.
                    --i;
                    continue;
                }
            }
            line[i] = run;
            --runCount;
        }
        uint8_t* d = b->ScanLine(y);
        for (int x = 0; x < w; ++x, d += 3) {
            if (rgb) {
                // The planes lie bpl bytes apart, red first, while the bitmap stores blue first.
                d[2] = line[static_cast<size_t>(x)];
                d[1] = line[static_cast<size_t>(bpl + x)];
                d[0] = line[static_cast<size_t>(2 * bpl + x)];
                continue;
            }
            int idx;
            if (mono) idx = (line[static_cast<size_t>(x >> 3)] >> (7 - (x & 7))) & 1;
            else if (ega) {
                // Each plane gives one bit, plane 0 the lowest; set bits in planes 0 and 2 make
                // index 5.
                idx = 0;
                for (int p = 0; p < 4; ++p)
                    idx |= ((line[static_cast<size_t>(p * bpl + (x >> 3))] >> (7 - (x & 7))) & 1) << p;
            } else idx = line[static_cast<size_t>(x)];
            if (mono) {
                d[0] = d[1] = d[2] = idx ? 255 : 0;
                continue;
            }
            d[0] = pal[idx][2];
            d[1] = pal[idx][1];
            d[2] = pal[idx][0];
        }
    }
    return b;
}

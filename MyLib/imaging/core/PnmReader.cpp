/*
 * Decodes the six PNM kinds, P1 to P3 as text and P4 to P6 as binary, into a 24-bit bitmap. The
 * header is parsed first, then the remaining length is checked against the least the picture can
 * occupy, and only after that is the bitmap allocated and filled row by row. Header numbers and
 * text samples go through the same number parser.
 */
#include <cctype>

#include "imaging/core/ByteReader.h"
#include "imaging/core/PictureReaders.h"

namespace {

// Next header number, skipping blanks and '#' comments.
uint32_t HeaderNumber(TByteReader& r) {
    while (true) {
        r.Need(1);
        uint8_t c = *r.Here();
        if (c == '#') {
            while (r.Left() && *r.Here() != '\n') r.Skip(1);
        } else if (std::isspace(c)) {
            r.Skip(1);
        } else {
            break;
        }
    }
    uint64_t v = 0;
    int digits = 0;
    while (r.Left() && std::isdigit(*r.Here())) {
        v = v * 10 + (*r.Here() - '0');
        // Checking after each digit keeps v within 32 bits, so the next multiplication cannot
        // overflow the 64-bit value. The character that ends the number is left unread.
        if (v > 0xFFFFFFFFu) r.Fail();
        r.Skip(1);
        ++digits;
    }
    if (!digits) r.Fail();
    return static_cast<uint32_t>(v);
}

}  // namespace

std::unique_ptr<TDibBitmap> DecodePnm(const uint8_t* data, size_t size) {
    TByteReader r(data, size, "PNM");
    if (r.U8() != 'P') r.Fail();
    int kind = r.U8() - '0';
    if (kind < 1 || kind > 6) r.Fail();
    uint32_t w = HeaderNumber(r), h = HeaderNumber(r);
    uint32_t maxval = (kind == 1 || kind == 4) ? 1 : HeaderNumber(r);
    if (maxval < 1 || maxval > 65535) r.Fail();
    CheckDecodeSize(w, h, "PNM");
    bool ascii = kind <= 3;
    if (!ascii) {
        r.Need(1);
        // Exactly one blank separates the header from binary data; skipping more could swallow
        // samples whose value happens to be that of a blank.
        if (!std::isspace(*r.Here())) r.Fail();
        r.Skip(1);
        int channels = kind == 6 ? 3 : 1;
        size_t bytes = kind == 4 ? (w + 7) / 8 * static_cast<size_t>(h)
                                 : static_cast<size_t>(w) * h * channels * (maxval > 255 ? 2 : 1);
        r.Need(bytes);
    } else {
        // One character a sample at the least, and a separator between the numbers of P2 and P3.
        uint64_t samples = static_cast<uint64_t>(w) * h * (kind == 3 ? 3 : 1);
        // Four P2 samples need at least 4 digits and 3 separators, 2 * 4 - 1 = 7 characters.
        r.Need(kind == 1 ? samples : 2 * samples - 1);
    }
    auto b = std::make_unique<TDibBitmap>(static_cast<int>(w), static_cast<int>(h), 24, TDibBitmap::NoFill);
    auto sample = [&]() -> uint32_t {
        if (ascii) return HeaderNumber(r);
        return maxval > 255 ? r.U16BE() : r.U8();
    };
    // Samples above maxval are held to it, so the result fits a byte. With maxval 15, a sample of
    // 7 gives 7 * 255 / 15 = 119.
    auto scale = [&](uint32_t v) -> uint8_t { return static_cast<uint8_t>(std::min(v, maxval) * 255u / maxval); };
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* d = b->ScanLine(static_cast<int>(y));
        if (kind == 4) {
            const uint8_t* bits = r.Take((w + 7) / 8);
            for (uint32_t x = 0; x < w; ++x) {
                // The leftmost pixel is the high bit: x = 10 reads byte 1, shifted right by 5.
                uint8_t v = (bits[x >> 3] >> (7 - (x & 7))) & 1 ? 0 : 255;  // 1 is black
                d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = v;
            }
            continue;
        }
        for (uint32_t x = 0; x < w; ++x) {
            // P1 takes one character a pixel, because the number parser would read 0110 as a
            // single value.
            if (kind == 1) {
                // Plain bitmaps may run their digits together.
                while (r.Left() && (std::isspace(*r.Here()) || *r.Here() == '#')) {
                    if (*r.Here() == '#')
                        while (r.Left() && *r.Here() != '\n') r.Skip(1);
                    else r.Skip(1);
                }
                uint8_t c = r.U8();
                if (c != '0' && c != '1') r.Fail();
                uint8_t v = c == '1' ? 0 : 255;
                d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = v;
            } else if (kind == 3 || kind == 6) {
                // Separate declarators are evaluated left to right, which keeps the file's red,
                // green, blue order; the bitmap stores them reversed.
                uint8_t cr = scale(sample()), cg = scale(sample()), cb = scale(sample());
                d[3 * x] = cb;
                d[3 * x + 1] = cg;
                d[3 * x + 2] = cr;
            } else {
                uint8_t v = scale(sample());
                d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = v;
            }
        }
    }
    return b;
}

/*
 * Converts between BMP data and TDibBitmap. DecodeBmp strips the 14-byte file header and DecodeDib
 * takes data that starts at the info header; both hand over to ParseDib, which validates the
 * sizes, reads masks and palette and then copies the rows or expands them through DecodeRle.
 * Malformed input raises EImageError through Bad. EncodeBmp goes the other way and writes
 * uncompressed, bottom-up files.
 */
#include "imaging/core/BmpCodec.h"

#include <cstring>
#include <new>

#include "imaging/core/ByteReader.h"
#include "imaging/core/DibBitmap.h"

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
void Put16(std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(v & 0xFF);
    o.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& o, uint32_t v) {
    Put16(o, v & 0xFFFF);
    Put16(o, v >> 16);
}

[[noreturn]] void Bad(const char* what) { throw EImageError(std::string("Invalid bitmap: ") + what); }

// Expands RLE8 / RLE4 data; false when the data ends before its end-of-bitmap mark.
bool DecodeRle(const uint8_t* p, const uint8_t* end, TDibBitmap& bmp, int bits, bool topDown) {
    int w = bmp.Width(), h = bmp.Height();
    int x = 0, y = 0;
    auto put = [&](int idx) {
        // Pixels outside the bitmap are dropped but still advance x, so an overlong run does not
        // wrap into the next row.
        if (x >= w || y >= h) {
            ++x;
            return;
        }
        // RLE rows normally count from the bottom, so y = 0 is the last scan line.
        uint8_t* row = bmp.ScanLine(topDown ? y : h - 1 - y);
        if (bits == 8) row[x] = static_cast<uint8_t>(idx);
        else {
            // Two 4-bit pixels share a byte, the even x in the high half; the other half must be
            // preserved.
            uint8_t& d = row[x >> 1];
            d = (x & 1) ? static_cast<uint8_t>((d & 0xF0) | (idx & 15)) : static_cast<uint8_t>((d & 0x0F) | (idx << 4));
        }
        ++x;
    };
    while (p + 1 < end && y < h) {
        int n = p[0], v = p[1];
        p += 2;
        if (n) {
            // A 4-bit run alternates between the two halves of its value: count 5 with 0x12 gives
            // 1, 2, 1, 2, 1.
            for (int i = 0; i < n; ++i) put(bits == 8 ? v : ((i & 1) ? (v & 15) : (v >> 4)));
        } else if (v == 0) {
            x = 0;
            ++y;
        } else if (v == 1) {
            return true;
        } else if (v == 2) {
            if (p + 1 >= end) return false;
            // Skips pixels without writing them; they keep the index 0 that ParseDib filled in.
            x += p[0];
            y += p[1];
            p += 2;
        } else {
            size_t bytes = bits == 8 ? v : (v + 1) / 2;
            if (static_cast<size_t>(end - p) < bytes) return false;
            for (int i = 0; i < v; ++i) put(bits == 8 ? p[i] : ((i & 1) ? (p[i / 2] & 15) : (p[i / 2] >> 4)));
            // Literal runs are padded to an even length: 5 pixels of 4 bits take 3 bytes, and p
            // moves on by 4.
            p += (bytes + 1) & ~size_t(1);
        }
    }
    // Data that has filled all rows is accepted without the end mark.
    return y >= h;
}

// Reads an info header at data; the bits start at bitsOffset (relative to data) or, when it is 0,
// right after the colour table.
std::unique_ptr<TDibBitmap> ParseDib(const uint8_t* data, size_t size, int heightDivisor, size_t bitsOffset,
                                     size_t* bitsEnd) {
    if (size < 12) Bad("header too short");
    uint32_t hs = U32(data);
    if (hs < 12 || hs > size) Bad("header size");
    int64_t w, h;
    int bits;
    uint32_t comp = 0, clrUsed = 0;
    size_t palEntry = 4;
    // The 12-byte header has 16-bit sizes and three-byte palette entries, and no compression
    // field.
    if (hs == 12) {
        w = U16(data + 4);
        h = static_cast<int16_t>(U16(data + 6));
        bits = U16(data + 10);
        palEntry = 3;
    } else {
        if (hs < 40) Bad("header size");
        w = static_cast<int32_t>(U32(data + 4));
        h = static_cast<int32_t>(U32(data + 8));
        bits = U16(data + 14);
        comp = U32(data + 16);
        clrUsed = U32(data + 32);
    }
    bool topDown = h < 0;
    if (topDown) h = -h;
    // With a divisor of 2, a stored height of 64 gives 32 rows, which suits icon images whose
    // height counts the colour rows and the mask rows together. The check below also catches a
    // height that becomes 0.
    h /= heightDivisor;
    if (w <= 0 || h <= 0 || w > TDibBitmap::MaxSide || h > TDibBitmap::MaxSide) Bad("size");
    CheckDecodeSize(w, h, "bitmap");
    if (!TDibBitmap::IsValidBitCount(bits)) Bad("bit count");
    bool rle = comp == 1 || comp == 2;
    if ((comp == 1 && bits != 8) || (comp == 2 && bits != 4) || (comp == 3 && bits != 16 && bits != 32) || comp > 3)
        Bad("compression");
    if (rle && topDown) Bad("compression");
    size_t pos = hs;
    uint32_t masks[3] = {0, 0, 0};
    if (comp == 3) {
        // Headers of 52 bytes or more contain the channel masks; with shorter ones they follow the
        // header and push the palette back by 12 bytes.
        if (hs >= 52) {
            masks[0] = U32(data + 40);
            masks[1] = U32(data + 44);
            masks[2] = U32(data + 48);
        } else {
            if (size < pos + 12) Bad("masks");
            masks[0] = U32(data + pos);
            masks[1] = U32(data + pos + 4);
            masks[2] = U32(data + pos + 8);
            pos += 12;
        }
    }
    size_t palCount = 0;
    if (bits <= 8) {
        // A colour count of 0 stands for the full table, 256 entries at 8 bits. More entries than
        // the depth can address are refused.
        palCount = clrUsed ? clrUsed : (1u << bits);
        if (palCount > (1u << bits)) Bad("colour table");
        if (size < pos + palCount * palEntry) Bad("colour table");
    }
    size_t bitsAt = bitsOffset ? bitsOffset : pos + palCount * palEntry;
    // This must come before the length test below, where size - bitsAt would otherwise wrap
    // around.
    if (bitsAt > size) Bad("bits offset");
    size_t stride = TDibBitmap::StrideFor(static_cast<int>(w), bits);
    size_t need = stride * static_cast<size_t>(h);
    if (!rle && size - bitsAt < need) Bad("pixel data cut short");
    auto bmp = std::make_unique<TDibBitmap>(static_cast<int>(w), static_cast<int>(h), bits, TDibBitmap::NoFill);
    if (bits <= 8) {
        auto& pal = bmp->Palette();
        for (size_t i = 0; i < pal.size(); ++i) {
            if (i < palCount) {
                const uint8_t* q = data + pos + i * palEntry;
                pal[i] = TRGBQuad{q[0], q[1], q[2], 0};
            } else {
                // Indices beyond the stored table show as black.
                pal[i] = TRGBQuad{0, 0, 0, 0};
            }
        }
    }
    if (comp == 3) bmp->SetMasks(masks[0], masks[1], masks[2]);
    const uint8_t* src = data + bitsAt;
    if (rle) {
        // The bitmap was created unfilled and RLE data may skip pixels, so all of them need a
        // defined value first.
        std::memset(bmp->Bits(), 0, bmp->ByteSize());
        if (!DecodeRle(src, data + size, *bmp, bits, false)) Bad("pixel data cut short");
        // The RLE decoder does not report where it stopped, so the end of the data stands in for
        // the end of the bits.
        if (bitsEnd) *bitsEnd = size;
    } else {
        for (int64_t y = 0; y < h; ++y)
            std::memcpy(bmp->ScanLine(static_cast<int>(topDown ? y : h - 1 - y)), src + stride * y, stride);
        if (bitsEnd) *bitsEnd = bitsAt + need;
    }
    return bmp;
}

}  // namespace

std::unique_ptr<TDibBitmap> DecodeDib(const uint8_t* data, size_t size, int heightDivisor, size_t* bitsEnd) {
    return ParseDib(data, size, heightDivisor, 0, bitsEnd);
}

std::unique_ptr<TDibBitmap> DecodeBmp(const uint8_t* data, size_t size) {
    if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M') Bad("not a bitmap file");
    uint32_t off = U32(data + 10);
    if (off < 14 + 12 || off > size) Bad("bits offset");
    // The stored offset counts from the start of the file and ParseDib counts from the info
    // header, hence the 14 less. The check above keeps the result at 12 or more, so it is never
    // taken for the 0 that means "after the colour table".
    return ParseDib(data + 14, size - 14, 1, off - 14, nullptr);
}

void EncodeBmp(const TDibBitmap& bmp, std::vector<uint8_t>& out) {
    int bits = bmp.BitCount();
    // Channel masks are written only when they differ from the layout a reader assumes: 5-5-5 at
    // 16 bits and 8-8-8 at 32 bits. A 5-6-5 bitmap therefore gets compression 3 and 12 more header
    // bytes.
    bool fields = (bits == 16 && !(bmp.RedMask() == 0x7C00 && bmp.GreenMask() == 0x3E0 && bmp.BlueMask() == 0x1F)) ||
        (bits == 32 && !(bmp.RedMask() == 0xFF0000 && bmp.GreenMask() == 0xFF00 && bmp.BlueMask() == 0xFF));
    size_t pal = bits <= 8 ? bmp.Palette().size() : 0;
    // Also the offset of the pixels: 54 for a 24-bit bitmap, and 54 + 256 * 4 = 1078 for an 8-bit
    // one with 256 colours.
    size_t headers = 14 + 40 + (fields ? 12 : 0) + pal * 4;
    size_t image = bmp.ByteSize();
    out.clear();
    out.reserve(headers + image);
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<uint32_t>(headers + image));
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(headers));
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(bmp.Width()));
    Put32(out, static_cast<uint32_t>(bmp.Height()));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bits));
    Put32(out, fields ? 3 : 0);
    Put32(out, static_cast<uint32_t>(image));
    Put32(out, 3780);
    Put32(out, 3780);  // 96 dpi
    Put32(out, static_cast<uint32_t>(pal));
    Put32(out, 0);
    if (fields) {
        Put32(out, bmp.RedMask());
        Put32(out, bmp.GreenMask());
        Put32(out, bmp.BlueMask());
    }
    for (size_t i = 0; i < pal; ++i) {
        const TRGBQuad& q = bmp.Palette()[i];
        out.push_back(q.Blue);
        out.push_back(q.Green);
        out.push_back(q.Red);
        out.push_back(0);
    }
    // The height was written as positive, so the rows must follow from the bottom up.
    for (int y = bmp.Height() - 1; y >= 0; --y) {
        const uint8_t* row = bmp.ScanLine(y);
        out.insert(out.end(), row, row + bmp.Stride());
    }
}

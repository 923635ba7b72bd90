/*
 * Holds a bitmap of 1 to 32 bits per pixel and converts between depths. Single pixels travel as
 * 0x00BBGGRR through PixelColor and SetPixelColor, which go by the palette or the channel masks.
 * Whole rows travel as 24-bit lines from RowTo24, the common path of SetBitCount and DrawKeyed.
 * SetSize and SetBitCount build a second bitmap and then take over its block, so row pointers
 * obtained earlier are dead after a change.
 */
#include "imaging/core/DibBitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "imaging/core/BmpCodec.h"

namespace {

// The 16 colours of the standard 4-bit palette; index 15 is white.
const uint8_t kVga16[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                               {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                               {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                               {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};  // r, g, b

inline int MaskShift(uint32_t m) {
    int s = 0;
    // The test of m itself ends the loop for a zero mask, which has no set bit to find.
    while (m && !(m & 1)) {
        m >>= 1;
        ++s;
    }
    return s;
}
inline int MaskBits(uint32_t m) {
    // Counts the first unbroken run of ones: 0x03E0 has shift 5 and 5 bits.
    int s = MaskShift(m);
    m >>= s;
    int n = 0;
    while (m & 1) {
        m >>= 1;
        ++n;
    }
    return n;
}
// Expands a masked channel to 8 bits (5 bits v -> v*255/31 by bit replication).
inline uint8_t Channel(uint32_t pixel, uint32_t mask) {
    // Past this test the mask has a set bit, so n is at least 1 and the replication loop below
    // advances.
    if (!mask) return 0;
    int s = MaskShift(mask), n = MaskBits(mask);
    uint32_t v = (pixel & mask) >> s;
    if (n >= 8) return static_cast<uint8_t>(v >> (n - 8));
    uint32_t out = v << (8 - n);
    // Refills the low bits with copies of the value: 5-bit 19 becomes 152, then 152 | 4 = 156. A
    // full channel thus reaches 255, not 248.
    for (int k = n; k < 8; k += n) out |= v << (8 - n) >> k;
    return static_cast<uint8_t>(out);
}
inline uint32_t Pack(uint8_t c, uint32_t mask) {
    if (!mask) return 0;
    int s = MaskShift(mask), n = MaskBits(mask);
    // Keeps the top n bits, the inverse of Channel: 156 in 5 bits is 19, which expands to 156
    // again. Channels wider than 8 bits get zeros below.
    uint32_t v = n >= 8 ? static_cast<uint32_t>(c) << (n - 8) : static_cast<uint32_t>(c) >> (8 - n);
    return (v << s) & mask;
}

}  // namespace

// Blocks come from AllocateBlock, so they must go back through its counterpart and not through
// delete[].
void TDibBitmap::TFree::operator()(uint8_t* p) const { ReleaseBlock(p); }

bool TDibBitmap::IsValidBitCount(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

TDibBitmap::TDibBitmap(int width, int height, int bitCount) { Allocate(width, height, bitCount, true); }

TDibBitmap::TDibBitmap(int width, int height, int bitCount, TNoFill) { Allocate(width, height, bitCount, false); }

// An unsupported depth falls back to DefaultBitCount, while an impossible size throws before
// anything is allocated. A zero width or height is valid and leaves FBits null.
void TDibBitmap::Allocate(int width, int height, int bitCount, bool fill) {
    if (!IsValidBitCount(bitCount)) bitCount = DefaultBitCount;
    if (width < 0 || height < 0 || width > MaxSide || height > MaxSide) throw std::bad_alloc();
    size_t stride = StrideFor(width, bitCount);
    size_t bytes = stride * static_cast<size_t>(height);
    if (bytes > (size_t(1) << 31)) throw std::bad_alloc();  // 2 GiB of pixels at most
    std::unique_ptr<uint8_t[], TFree> bits;
    if (bytes) {
        bits.reset(AllocateBlock(bytes));
        // All bits set is white at every depth under the default palettes and masks.
        if (fill) std::memset(bits.get(), 0xFF, bytes);
        // The bytes after a row's pixels are written to files as they stand: never the heap's.
        const size_t used = (static_cast<size_t>(width) * bitCount + (fill ? 7 : 0)) / 8;
        // With fill, a partly used last byte counts as used; without it, that byte is cleared too,
        // since its spare bits would be uninitialised. Ten 1-bit pixels clear from byte 2 or from
        // byte 1.
        if (used < stride)
            for (int y = 0; y < height; ++y) std::memset(bits.get() + stride * y + used, 0, stride - used);
    }
    FBits = std::move(bits);
    FWidth = width;
    FHeight = height;
    FStride = stride;
    FBitCount = bitCount;
    SetDefaultPalette();
}

void TDibBitmap::SetDefaultPalette() {
    FPalette.clear();
    FMasks[0] = FMasks[1] = FMasks[2] = 0;
    switch (FBitCount) {
    case 1:
        FPalette = {TRGBQuad{0, 0, 0, 0}, TRGBQuad{255, 255, 255, 0}};
        break;
    case 4:
        // The table is in red, green, blue order but TRGBQuad starts with blue, hence the reversed
        // indices.
        for (auto& c : kVga16) FPalette.push_back(TRGBQuad{c[2], c[1], c[0], 0});
        break;
    case 8:
        // Grey ramp: masks read as grey, and index 255 (all bits set) is white.
        for (int i = 0; i < 256; ++i) {
            uint8_t v = static_cast<uint8_t>(i);
            FPalette.push_back(TRGBQuad{v, v, v, 0});
        }
        break;
    case 16:
        // Five bits per channel, red highest; the top bit belongs to no channel.
        SetMasks(0x7C00, 0x03E0, 0x001F);
        break;
    case 32:
        SetMasks(0xFF0000, 0x00FF00, 0x0000FF);
        break;
    default:
        break;
    }
}

void TDibBitmap::SetSize(int width, int height) {
    // The same size returns early, so existing row pointers stay valid in that case.
    if (width == FWidth && height == FHeight && (FBits || ByteSize() == 0)) return;
    TDibBitmap fresh(width, height, FBitCount);
    // The new bitmap starts with default colours; the old palette and masks must come along or the
    // copied pixel values would change meaning.
    fresh.FPalette = FPalette;
    std::memcpy(fresh.FMasks, FMasks, sizeof FMasks);
    int h = std::min(height, FHeight);
    size_t rowBits = static_cast<size_t>(std::min(width, FWidth)) * FBitCount;
    for (int y = 0; y < h; ++y) {
        std::memcpy(fresh.ScanLine(y), ScanLine(y), rowBits / 8);
        // Below 8 bits the copy can end inside a byte. For 10 one-bit pixels, one byte is copied
        // whole and keep is 0xC0, so two old bits join six from the fresh fill.
        if (rowBits % 8) {
            uint8_t keep = static_cast<uint8_t>(0xFF00 >> (rowBits % 8));
            uint8_t& d = fresh.ScanLine(y)[rowBits / 8];
            d = static_cast<uint8_t>((ScanLine(y)[rowBits / 8] & keep) | (d & ~keep));
        }
    }
    // Just the block and its dimensions are taken over, so the transparency settings stay as they
    // were.
    FBits = std::move(fresh.FBits);
    FWidth = width;
    FHeight = height;
    FStride = fresh.FStride;
}

uint32_t TDibBitmap::PixelColor(int x, int y) const {
    const uint8_t* row = ScanLine(y);
    auto fromPal = [&](unsigned idx) -> uint32_t {
        // An index beyond a short palette reads as black.
        if (idx >= FPalette.size()) return 0;
        const TRGBQuad& q = FPalette[idx];
        return q.Red | (q.Green << 8) | (q.Blue << 16);
    };
    switch (FBitCount) {
    case 1:
        // The leftmost pixel sits in the top bit of its byte.
        return fromPal((row[x >> 3] >> (7 - (x & 7))) & 1);
    case 4:
        // Even x is the high half of the byte, odd x the low half.
        return fromPal((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15);
    case 8:
        return fromPal(row[x]);
    case 16: {
        uint32_t p = row[2 * x] | (row[2 * x + 1] << 8);
        return Channel(p, FMasks[0]) | (Channel(p, FMasks[1]) << 8) | (Channel(p, FMasks[2]) << 16);
    }
    case 24:
        return row[3 * x + 2] | (row[3 * x + 1] << 8) | (row[3 * x] << 16);
    default: {
        const uint8_t* p4 = row + 4 * x;
        uint32_t p = p4[0] | (p4[1] << 8) | (p4[2] << 16) | (static_cast<uint32_t>(p4[3]) << 24);
        return Channel(p, FMasks[0]) | (Channel(p, FMasks[1]) << 8) | (Channel(p, FMasks[2]) << 16);
    }
    }
}

uint8_t TDibBitmap::NearestIndex(uint32_t color) const {
    int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    int best = 0, bestD = 1 << 30;
    // Squared distance over the three channels; on a tie the lower index wins, and an empty
    // palette gives 0. The largest distance, 195075, is far below the starting bestD.
    for (size_t i = 0; i < FPalette.size(); ++i) {
        int dr = FPalette[i].Red - r, dg = FPalette[i].Green - g, db = FPalette[i].Blue - b;
        int d = dr * dr + dg * dg + db * db;
        if (d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
            if (!d) break;
        }
    }
    return static_cast<uint8_t>(best);
}

void TDibBitmap::SetPixelColor(int x, int y, uint32_t color) {
    uint8_t* row = ScanLine(y);
    uint8_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    switch (FBitCount) {
    case 1: {
        uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        if (NearestIndex(color)) row[x >> 3] |= bit;
        else row[x >> 3] &= ~bit;
        break;
    }
    case 4: {
        uint8_t idx = NearestIndex(color);
        uint8_t& d = row[x >> 1];
        // Two pixels share the byte, so the other half is masked and written back.
        d = (x & 1) ? static_cast<uint8_t>((d & 0xF0) | idx) : static_cast<uint8_t>((d & 0x0F) | (idx << 4));
        break;
    }
    case 8:
        row[x] = NearestIndex(color);
        break;
    case 16: {
        uint32_t p = Pack(r, FMasks[0]) | Pack(g, FMasks[1]) | Pack(b, FMasks[2]);
        row[2 * x] = p & 0xFF;
        row[2 * x + 1] = (p >> 8) & 0xFF;
        break;
    }
    case 24:
        row[3 * x] = b;
        row[3 * x + 1] = g;
        row[3 * x + 2] = r;
        break;
    default: {
        uint32_t p = Pack(r, FMasks[0]) | Pack(g, FMasks[1]) | Pack(b, FMasks[2]);
        uint8_t* p4 = row + 4 * x;
        p4[0] = p & 0xFF;
        p4[1] = (p >> 8) & 0xFF;
        p4[2] = (p >> 16) & 0xFF;
        break;
    }
    }
}

// Writes FWidth * 3 bytes in blue, green, red order; out must have room for them.
void TDibBitmap::RowTo24(int y, uint8_t* out) const {
    const uint8_t* row = ScanLine(y);
    if (FBitCount == 24) {
        std::memcpy(out, row, static_cast<size_t>(FWidth) * 3);
        return;
    }
    // The standard masks already store blue, green, red, so dropping the fourth byte is enough.
    if (FBitCount == 32 && FMasks[0] == 0xFF0000 && FMasks[1] == 0xFF00 && FMasks[2] == 0xFF) {
        for (int x = 0; x < FWidth; ++x) {
            out[3 * x] = row[4 * x];
            out[3 * x + 1] = row[4 * x + 1];
            out[3 * x + 2] = row[4 * x + 2];
        }
        return;
    }
    if (FBitCount == 8) {
        // The zero-filled table makes a missing entry black, as in PixelColor, without a test per
        // pixel.
        TRGBQuad pal[256] = {};
        std::copy_n(FPalette.begin(), std::min<size_t>(256, FPalette.size()), pal);
        for (int x = 0; x < FWidth; ++x) {
            const TRGBQuad& q = pal[row[x]];
            out[3 * x] = q.Blue;
            out[3 * x + 1] = q.Green;
            out[3 * x + 2] = q.Red;
        }
        return;
    }
    // The slower route serves 1, 4 and 16 bits, and 32 bits with other masks.
    for (int x = 0; x < FWidth; ++x) {
        uint32_t c = PixelColor(x, y);
        out[3 * x] = (c >> 16) & 0xFF;
        out[3 * x + 1] = (c >> 8) & 0xFF;
        out[3 * x + 2] = c & 0xFF;
    }
}

// Going down to a palette depth uses that depth's default palette, not a fitted one: at 8 bits
// pure red lands on grey 85, its nearest entry.
void TDibBitmap::SetBitCount(int bitCount) {
    if (!IsValidBitCount(bitCount)) bitCount = DefaultBitCount;
    if (bitCount == FBitCount) return;
    TDibBitmap fresh(FWidth, FHeight, bitCount, NoFill);
    std::vector<uint8_t> line(static_cast<size_t>(FWidth) * 3 + 3);
    for (int y = 0; y < FHeight; ++y) {
        RowTo24(y, line.data());
        if (bitCount == 24) {
            std::memcpy(fresh.ScanLine(y), line.data(), static_cast<size_t>(FWidth) * 3);
            continue;
        }
        // NoFill left the row unset, and SetPixelColor merges into shared bytes and does not write
        // the fourth byte of a 32-bit pixel, so the row must be cleared first.
        std::memset(fresh.ScanLine(y), 0, fresh.FStride);
        for (int x = 0; x < FWidth; ++x) {
            uint32_t c = line[3 * x + 2] | (line[3 * x + 1] << 8) | (line[3 * x] << 16);
            fresh.SetPixelColor(x, y, c);
        }
    }
    // The assignment below replaces every field, so the transparency settings are saved and put
    // back.
    bool t = FTransparent;
    uint32_t tc = FTransColor;
    bool htc = FHasTransColor;
    *this = std::move(fresh);
    FTransparent = t;
    FTransColor = tc;
    FHasTransColor = htc;
}

std::unique_ptr<TDibBitmap> TDibBitmap::Clone() const {
    auto c = std::make_unique<TDibBitmap>(FWidth, FHeight, FBitCount, NoFill);
    // An empty bitmap has no block to copy from.
    if (ByteSize()) std::memcpy(c->FBits.get(), FBits.get(), ByteSize());
    // The constructor installed the default palette and masks; these copies replace them.
    c->FPalette = FPalette;
    std::memcpy(c->FMasks, FMasks, sizeof FMasks);
    c->FTransparent = FTransparent;
    c->FTransColor = FTransColor;
    c->FHasTransColor = FHasTransColor;
    return c;
}

uint32_t TDibBitmap::TransparentColor() const {
    // Without an explicit colour the bottom-left pixel decides, so drawing over that pixel can
    // change which colour is transparent.
    if (FHasTransColor || FWidth <= 0 || FHeight <= 0) return FTransColor;
    return PixelColor(0, FHeight - 1);
}

void TDibBitmap::Draw(TDibBitmap& target, int x, int y) const {
    DrawKeyed(target, x, y, FTransparent, FTransparent ? TransparentColor() : 0);
}

void TDibBitmap::DrawKeyed(TDibBitmap& target, int x, int y, bool keyed, uint32_t key) const {
    // Clips to the target; at x = -3 drawing starts at target column 0 with source column 3.
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(target.Width(), x + FWidth), y1 = std::min(target.Height(), y + FHeight);
    if (x0 >= x1 || y0 >= y1) return;
    std::vector<uint8_t> line(static_cast<size_t>(FWidth) * 3 + 3);
    for (int ty = y0; ty < y1; ++ty) {
        RowTo24(ty - y, line.data());
        // A 24-bit target without a key takes the clipped run in one copy; other cases go pixel by
        // pixel.
        if (target.BitCount() == 24 && !keyed) {
            std::memcpy(target.ScanLine(ty) + 3 * x0, line.data() + 3 * (x0 - x), static_cast<size_t>(x1 - x0) * 3);
            continue;
        }
        for (int tx = x0; tx < x1; ++tx) {
            const uint8_t* p = line.data() + 3 * (tx - x);
            uint32_t c = p[2] | (p[1] << 8) | (p[0] << 16);
            // The key is compared after conversion to 24 bits, so it must match the expanded
            // colour exactly.
            if (keyed && c == key) continue;
            target.SetPixelColor(tx, ty, c);
        }
    }
}

void TDibBitmap::LoadFromMemory(const uint8_t* data, size_t size) {
    // Decoding into a separate bitmap first leaves this one unchanged if the data is refused.
    std::unique_ptr<TDibBitmap> b = DecodeBmp(data, size);
    bool t = FTransparent;
    *this = std::move(*b);
    // Whether to draw transparently is kept from before the load; the transparent colour comes
    // with the decoded bitmap.
    FTransparent = t;
}

void TDibBitmap::SaveToMemory(std::vector<uint8_t>& out) const { EncodeBmp(*this, out); }

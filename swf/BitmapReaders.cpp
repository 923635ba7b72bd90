/*
 * Finds the size of a JPEG by walking its markers, and loads BMP pictures into a pixel buffer with
 * row pointers. A BMP load parses and checks the headers, lets SetBitmapInfo settle masks and
 * palette, has SetSize allocate zeroed rows, and only then copies or decodes the pixels. Decoding
 * and colour counting reach the pixels through the row pointers, so they need a size set before.
 */
#include "swf/BitmapReaders.h"

#include "base/core/ReadRegularFile.h"
#include "imaging/core/ByteReader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

// ---------------------------------------------------------------- JPEG probe

void GetJPEGSize(const std::string& fileName, uint16_t& width, uint16_t& height) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) return;  // a pipe would block the open
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return;
    auto get = [&in](int& b) {
        b = in.get();
        return b != EOF;
    };
    int a, b;
    if (!get(a) || !get(b) || a != 0xFF || b != 0xD8) return;
    int c;
    if (!get(c)) return;
    // c holds the byte that should open the next marker. Anything but FF ends the walk with width
    // and height unchanged.
    while (c == 0xFF) {
        int m;
        if (!get(m)) return;
        if (m == 0xFF) continue;  // fill byte: c stays FF
        if (m == 0xC0 || m == 0xC1) {
            // The seven bytes are segment length (2), sample precision (1), height (2) and width
            // (2), high byte first: 01 E0 02 80 at the end means 480 high and 640 wide.
            unsigned char buf[7];
            if (!in.read(reinterpret_cast<char*>(buf), 7)) return;
            height = uint16_t((buf[3] << 8) | buf[4]);
            width = uint16_t((buf[5] << 8) | buf[6]);
            return;
        }
        // These markers stand alone with no length after them; reading one would take the next
        // marker for a length.
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            if (!get(c)) return;
            continue;
        }
        int hi, lo;
        if (!get(hi) || !get(lo)) return;
        int len = (hi << 8) | lo;
        // The length counts its own two bytes, which are already read: 16 means 14 more to skip,
        // and less than 2 is invalid.
        if (len < 2) return;
        in.seekg(len - 2, std::ios::cur);
        if (!get(c)) return;
    }
}

// ---------------------------------------------------------------- BMP

static int LowestBit(uint32_t m) {
    // Gives 5 for 0x7E0, and 32 for an empty mask, so SetBitmapInfo asks only about masks that are
    // not zero.
    int i = 0;
    while (i < 32 && !(m & (1u << i))) ++i;
    return i;
}

static int HighestBit(uint32_t m) {
    // Gives 10 for 0x7E0, and -1 for an empty mask.
    int i = 31;
    while (i >= 0 && !(m & (1u << i))) --i;
    return i;
}

// For bit-field pictures the first three palette entries hold the red, green and blue masks; this
// reads such an entry as the little-endian number it has in the file.
static uint32_t QuadValue(const TBMPColor& q) {
    return uint32_t(q.Blue) | (uint32_t(q.Green) << 8) | (uint32_t(q.Red) << 16) | (uint32_t(q.Alpha) << 24);
}

static void SetQuadValue(TBMPColor& q, uint32_t v) {
    q.Blue = uint8_t(v);
    q.Green = uint8_t(v >> 8);
    q.Red = uint8_t(v >> 16);
    q.Alpha = uint8_t(v >> 24);
}

TBMPReader::TBMPReader() = default;

TBMPReader::TBMPReader(const TBMPReader& s)
    : Header(s.Header),
      TransparentIndex(s.TransparentIndex),
      RedBits(s.RedBits),
      GreenBits(s.GreenBits),
      BlueBits(s.BlueBits),
      RedShift(s.RedShift),
      GreenShift(s.GreenShift),
      BlueShift(s.BlueShift),
      FStride(s.FStride),
      FPadding(s.FPadding),
      FImageSize(s.FImageSize) {
    std::copy(std::begin(s.Colors), std::end(s.Colors), Colors);
    // Copies the pixels even when the source works on a caller's memory, so the copy does not
    // depend on that memory.
    if (s.FBits) FOwn.assign(s.FBits, s.FBits + s.FImageSize);
    FBits = FOwn.data();
    // Row pointers are moved over by their offset in the old buffer, which keeps the row order of
    // both bottom-up and top-down pictures.
    for (uint8_t* row : s.FRows) FRows.push_back(FBits + (row - s.FBits));
}

static uint32_t MaskOf(int width, int shift) {
    if (width <= 0) return 0;
    // Computed in 64 bits because shifting a 32-bit one by a width of 32 is undefined. Width 5 at
    // shift 10 gives 0x7C00.
    uint64_t m = ((uint64_t(1) << width) - 1) << shift;
    return uint32_t(m);
}

uint32_t TBMPReader::RedMask() const { return MaskOf(RedBits, RedShift); }
uint32_t TBMPReader::GreenMask() const { return MaskOf(GreenBits, GreenShift); }
uint32_t TBMPReader::BlueMask() const { return MaskOf(BlueBits, BlueShift); }

void TBMPReader::SetChannelShifts() {
    // Packs blue lowest, then green, then red: 5-6-5 gives shifts 0, 5 and 11.
    BlueShift = 0;
    GreenShift = BlueBits;
    RedShift = BlueBits + GreenBits;
}

void TBMPReader::SetSize(uint8_t* memory, int width, int blueBits, int greenBits, int redBits, int bitCount,
                         int height) {
    if (bitCount == 0) {  // the "screen" depth: 32 bits, 8-8-8
        bitCount = 32;
        blueBits = greenBits = redBits = 8;
    }
    // Taken after the screen depth has filled in its widths, so bit count 0 ends up as a bit-field
    // picture with compression 3.
    bool fields = blueBits || greenBits || redBits;
    if (bitCount == 16 || bitCount == 32) {
        if (!fields) {
            // Without given widths, 16 bits means 5-5-5 with the top bit unused, and 32 bits means
            // 8-8-8.
            int w = bitCount == 16 ? 5 : 8;
            blueBits = greenBits = redBits = w;
        }
        Header.Compression = fields ? 3 : 0;
        BlueBits = blueBits;
        GreenBits = greenBits;
        RedBits = redBits;
        SetChannelShifts();
        // Overwrites the first three colours with the masks, so a caller with its own masks has to
        // put them back afterwards.
        SetQuadValue(Colors[0], RedMask());
        SetQuadValue(Colors[1], GreenMask());
        SetQuadValue(Colors[2], BlueMask());
    } else {
        Header.Compression = 0;
    }
    int absH = height < 0 ? -height : height;
    if (width <= 0 || width > 65535 || absH > 65535 ||
        !(bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32))
        throw EBmpError("Unsupported bitmap size or depth");
    // Rows are padded to a multiple of 4 bytes. Five pixels of 24 bits take 15 bytes, so the
    // stride is 16 and the padding 1. The 64-bit type keeps the product from overflowing before
    // the limit is checked.
    uint64_t stride = (uint64_t(width) * bitCount + 31) / 32 * 4;
    if (stride * uint64_t(absH) > MaxImageBytes) throw EBmpError("Bitmap too large");
    Header.Width = width;
    Header.Height = height;
    Header.BitCount = uint16_t(bitCount);
    FStride = int(stride);
    FPadding = int(stride - (uint64_t(width) * bitCount + 7) / 8);
    FImageSize = uint32_t(stride * uint64_t(absH));
    Header.SizeImage = FImageSize;
    if (memory) {
        // The caller keeps ownership: the memory must hold FImageSize bytes and outlive its use
        // here. It is not cleared, unlike the reader's own buffer.
        FOwn.clear();
        FBits = memory;
    } else {
        FOwn.assign(FImageSize, 0);
        FBits = FOwn.data();
    }
    // For height -3, row 0 points at the third stored row, since a top-down picture stores its
    // bottom row last.
    FRows.resize(size_t(absH));
    // Row 0 is the bottom row, also for top-down pictures (negative height).
    for (int i = 0; i < absH; ++i) FRows[size_t(i)] = FBits + size_t(height < 0 ? absH - 1 - i : i) * FStride;
}

void TBMPReader::SetBitmapInfo(const TBitmapInfoHeader& h, const TBMPColor* colors) {
    Header = h;
    // A palette passed in must have all 256 entries, however few the picture uses.
    if (colors) std::copy(colors, colors + 256, Colors);
    else std::fill(std::begin(Colors), std::end(Colors), TBMPColor());
    int blue = 0, green = 0, red = 0;
    uint32_t rm = QuadValue(Colors[0]), gm = QuadValue(Colors[1]), bm = QuadValue(Colors[2]);
    // Run-length pictures are kept decoded, so the header must no longer call them compressed.
    if (Header.Compression == 1 || Header.Compression == 2) Header.Compression = (rm || gm || bm) ? 3 : 0;
    // All three masks must be present; if one is zero, SetSize falls back to its default widths.
    bool fields = (h.BitCount == 16 || h.BitCount == 32) && Header.Compression == 3 && rm && gm && bm;
    if (fields) {
        // Width is the span from lowest to highest set bit: 0xF800 gives 15 - 11 + 1 = 5.
        red = HighestBit(rm) - LowestBit(rm) + 1;
        green = HighestBit(gm) - LowestBit(gm) + 1;
        blue = HighestBit(bm) - LowestBit(bm) + 1;
    }
    TransparentIndex = -1;
    if (h.BitCount <= 8) CheckPaletteAlpha();
    SetSize(nullptr, h.Width, blue, green, red, h.BitCount, h.Height);
    // SetSize has just packed the channels from bit 0 and replaced the masks. A file with red in
    // 0x000000FF and blue in 0x00FF0000 needs red shift 0 and blue shift 16 instead.
    if (fields) {  // keep the file's own mask positions
        SetQuadValue(Colors[0], rm);
        SetQuadValue(Colors[1], gm);
        SetQuadValue(Colors[2], bm);
        RedShift = LowestBit(rm);
        GreenShift = LowestBit(gm);
        BlueShift = LowestBit(bm);
    }
}

void TBMPReader::CheckPaletteAlpha() {
    int bits = Header.BitCount;
    if (bits == 1 || bits == 4) {
        for (int i = 0; i < (1 << bits); ++i) Colors[i].Alpha = 255;
        return;
    }
    if (bits != 8) return;
    // Only the entries the file claims to use are looked at; the unused rest may have alpha 0 and
    // would look like transparency. A count of 0 means all 256.
    int used = Header.ClrUsed == 0 || Header.ClrUsed > 256 ? 256 : int(Header.ClrUsed);
    bool zero = false, full = false;
    for (int i = 0; i < used; ++i) {
        if (Colors[i].Alpha == 0) zero = true;
        if (Colors[i].Alpha == 255) full = true;
    }
    // Zeros with no 255 among them mean the fourth byte was not used as alpha, so the whole
    // palette becomes opaque. When both occur, alpha is taken as meant, and the first entry with 0
    // becomes the transparent one.
    if (zero && !full) {
        for (auto& c : Colors) c.Alpha = 255;
    } else if (zero && full) {
        for (int i = 0; i < 256; ++i)
            if (Colors[i].Alpha == 0) {
                TransparentIndex = i;
                break;
            }
    }
}

void TBMPReader::LoadFromFile(const std::string& fileName) {
    auto data = ReadRegularFileOrThrow<EBmpError, std::vector<uint8_t>>(fileName, kMaxImageFileSize);
    LoadFromBytes(data.data(), data.size());
}

static uint32_t LE32(const uint8_t* p) {
    // Put together byte by byte, so the result depends neither on the alignment of p nor on the
    // byte order of the machine.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
static uint16_t LE16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

void TBMPReader::LoadFromBytes(const uint8_t* d, size_t n) {
    // 26 bytes cover the file header and the smallest info header, so the fixed fields of the
    // 12-byte form can be read without further checks.
    if (n < 14 + 12 || d[0] != 'B' || d[1] != 'M') throw EBmpError("Not a bitmap file");
    uint32_t fileSize = LE32(d + 2);
    uint32_t pixelOffset = LE32(d + 10);
    uint32_t hsize = LE32(d + 14);
    TBitmapInfoHeader h;
    TBMPColor colors[256];
    // The old short header has 16-bit sizes and three-byte colours. Their alpha stays 0 here and
    // CheckPaletteAlpha makes them opaque.
    if (hsize == 12) {
        h.Width = LE16(d + 18);
        h.Height = int16_t(LE16(d + 20));
        h.Planes = LE16(d + 22);
        h.BitCount = LE16(d + 24);
        if (h.BitCount <= 8) {
            size_t count = size_t(1) << h.BitCount;
            // A palette cut off by the end of the data is no error: the remaining entries stay
            // black.
            for (size_t i = 0; i < count && 26 + 3 * i + 3 <= n; ++i) {
                colors[i].Blue = d[26 + 3 * i];
                colors[i].Green = d[27 + 3 * i];
                colors[i].Red = d[28 + 3 * i];
            }
        }
    } else if (hsize >= 40 && n >= 14 + 40) {
        const uint8_t* p = d + 14;
        h.Width = int32_t(LE32(p + 4));
        h.Height = int32_t(LE32(p + 8));
        h.Planes = LE16(p + 12);
        h.BitCount = LE16(p + 14);
        h.Compression = LE32(p + 16);
        h.SizeImage = LE32(p + 20);
        h.ClrUsed = LE32(p + 32);
        h.ClrImportant = LE32(p + 36);
        // Bit-field masks follow the 40 header bytes; colours follow the whole header.
        size_t table = h.BitCount <= 8 ? 14 + size_t(hsize) : 14 + 40;
        // Above 8 bits only the three masks at offset 54 are read; without bit fields
        // SetBitmapInfo does not use them as masks.
        size_t count = h.BitCount <= 8 ? 256 : 3;
        for (size_t i = 0; i < count && table + 4 * i + 4 <= n; ++i) {
            const uint8_t* q = d + table + 4 * i;
            colors[i] = TBMPColor{q[0], q[1], q[2], q[3]};
        }
    } else {
        throw EBmpError("Unsupported bitmap header");
    }
    // This value has no positive counterpart in 32 bits, so negating it in SetSize or Height would
    // overflow.
    if (h.Height == INT32_MIN) throw EBmpError("Unsupported bitmap size or depth");
    uint32_t compression = h.Compression;
    // Uncompressed rows must all be in the file, and no picture passes the program's pixel limit:
    // a few bytes never allocate a large picture.
    const uint64_t rows = uint64_t(h.Height < 0 ? -int64_t(h.Height) : h.Height);
    if (h.Width > 0 && uint64_t(h.Width) * rows > uint64_t(MaxPicturePixels))
        throw EBmpError("Bitmap of " + std::to_string(h.Width) + "x" + std::to_string(rows) +
                        " pixels is larger than the limit");
    if (compression != 1 && compression != 2 && h.Width > 0 && h.BitCount > 0) {
        uint64_t stride = (uint64_t(h.Width) * h.BitCount + 31) / 32 * 4;
        // An offset beyond the data counts as nothing left, where the plain subtraction would wrap
        // to a huge number. Run-length data skips this check because its length does not follow
        // from the picture size.
        uint64_t left = pixelOffset < n ? n - pixelOffset : 0;
        if (stride * rows > left) throw EBmpError("The bitmap data is shorter than its rows");
    }
    SetBitmapInfo(h, colors);
    if (pixelOffset >= n) return;  // no pixel data: an empty (black) picture
    const uint8_t* src = d + pixelOffset;
    size_t left = n - pixelOffset;
    if (compression == 1 || compression == 2) {
        size_t count = fileSize > pixelOffset ? std::min<size_t>(fileSize - pixelOffset, left) : left;
        DecodeRLE(src, count, compression == 2);
    } else {
        // Copies the smallest of the stated size, the bytes at hand and the buffer: a stated size
        // may include extra bytes after the last row, and a short one leaves the remaining rows
        // black.
        size_t count = std::min<size_t>(std::min<size_t>(h.SizeImage ? h.SizeImage : FImageSize, left), FImageSize);
        std::memcpy(FBits, src, count);
    }
}

void TBMPReader::DecodeRLE(const uint8_t* src, size_t n, bool rle4) {
    const int w = Width(), h = Height();
    int x = 0, y = 0;
    // Drops pixels outside the picture. With 4 bits, an even x is the high half of its byte and an
    // odd x the low half, and the other half is kept.
    auto put = [&](int px, uint8_t v) {
        if (px < 0 || px >= w || y < 0 || y >= h) return;
        uint8_t* row = FRows[size_t(y)];
        if (!rle4) {
            row[px] = v;
        } else if (px & 1) {
            row[px >> 1] = uint8_t((row[px >> 1] & 0xF0) | (v & 0x0F));
        } else {
            row[px >> 1] = uint8_t((row[px >> 1] & 0x0F) | (v << 4));
        }
    };
    size_t i = 0;
    // Commands come in pairs of bytes. Data that ends without an end mark just stops the loop, and
    // pixels not reached keep the 0 from SetSize.
    while (i + 1 < n && y < h) {
        uint8_t count = src[i], value = src[i + 1];
        i += 2;
        if (count > 0) {
            // A 4-bit run alternates the two halves of its value: count 5 with 3A gives 3, A, 3,
            // A, 3. A run stops at the right edge and does not wrap into the next row.
            for (int k = 0; k < count && x < w; ++k, ++x)
                put(x, rle4 ? uint8_t((k & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            break;
        } else if (value == 2) {  // delta, clipped to the picture
            if (i + 1 >= n) break;
            // Skipped pixels stay 0. A larger y is higher up in the picture, as row 0 is the
            // bottom.
            x += src[i];
            y += src[i + 1];
            i += 2;
        } else {  // literal run
            size_t bytes = rle4 ? (size_t(value) + 1) / 2 : value;
            for (int k = 0; k < value; ++k) {
                size_t at = i + (rle4 ? size_t(k) / 2 : size_t(k));
                if (at >= n) break;
                uint8_t v = rle4 ? uint8_t((k & 1) ? (src[at] & 0x0F) : (src[at] >> 4)) : src[at];
                if (x < w) put(x, v);
                ++x;
            }
            // Literal runs are padded to an even number of bytes: five 4-bit pixels take 3 bytes
            // and skip 4. Without the rounding the next command would be read one byte off.
            i += (bytes + 1) & ~size_t(1);
        }
    }
}

int TBMPReader::CountColors() {
    const int w = Width(), h = Height(), bits = BitCount();
    if (bits == 1) {
        if (h == 0 || FRows.empty()) return 1;
        int whole = w / 8;
        for (int y = 0; y < h; ++y)
            for (int i = 0; i < whole; ++i)
                if (FRows[size_t(y)][i] != 0) return 2;
        return FRows[0][0] == 0 ? 1 : 2;
    }
    if (bits == 4 || bits == 8) {
        const int entries = 1 << bits;
        bool used[256] = {};
        int distinct = 0;
        auto pixel = [&](int y, int x) -> int {
            const uint8_t* row = FRows[size_t(y)];
            return bits == 8 ? row[x] : ((x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4));
        };
        for (int y = 0; y < h && distinct < entries; ++y)
            for (int x = 0; x < w && distinct < entries; ++x) {
                int v = pixel(y, x);
                if (!used[v]) {
                    used[v] = true;
                    ++distinct;
                }
            }
        // With every index in use there is nothing to close up, so palette and pixels stay as they
        // are.
        if (distinct >= entries) return entries;
        // The picture is left unchanged here, and a count of 2 still covers its index 1.
        if (bits == 8 && distinct == 1 && used[1]) return 2;
        uint8_t remap[256];
        int next = 0;
        // Closes the gaps in the palette: used indexes 0, 3 and 7 become 0, 1 and 2. next never
        // passes i, so no colour is overwritten before it has been moved.
        for (int i = 0; i < entries; ++i)
            if (used[i]) {
                remap[i] = uint8_t(next);
                Colors[next] = Colors[i];
                ++next;
            }
        // The transparent entry moves with its colour (or goes when no pixel uses it).
        if (TransparentIndex >= 0 && TransparentIndex < entries)
            TransparentIndex = used[TransparentIndex] ? remap[TransparentIndex] : -1;
        for (int y = 0; y < h; ++y) {
            uint8_t* row = FRows[size_t(y)];
            for (int x = 0; x < w; ++x) {
                if (bits == 8) {
                    row[x] = remap[row[x]];
                } else {
                    // The old index is read before its half of the byte is replaced, and each
                    // pixel is visited once, so no index is mapped twice.
                    uint8_t v = remap[pixel(y, x)];
                    row[x >> 1] =
                        (x & 1) ? uint8_t((row[x >> 1] & 0xF0) | v) : uint8_t((row[x >> 1] & 0x0F) | (v << 4));
                }
            }
        }
        return distinct;
    }
    if (bits == 16) {
        std::vector<bool> seen(65536);
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Compares the whole 16-bit value: in a 5-5-5 picture, pixels that differ only in
                // the unused top bit count as two colours.
                uint16_t v = LE16(FRows[size_t(y)] + 2 * x);
                if (!seen[v]) {
                    seen[v] = true;
                    ++n;
                }
            }
        return n;
    }
    if (bits == 24 || bits == 32) {
        std::vector<bool> seen(size_t(1) << 24);
        int n = 0;
        int bpp = bits / 8;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = FRows[size_t(y)] + size_t(bpp) * x;
                // The fourth byte of a 32-bit pixel is left out, so pixels that differ only there
                // count as one colour. This also keeps v within the 2^24 flags.
                uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
                if (!seen[v]) {
                    seen[v] = true;
                    ++n;
                }
            }
        return n;
    }
    return 0;
}

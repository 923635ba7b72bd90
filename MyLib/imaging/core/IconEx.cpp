/*
 * Keeps the bytes of an icon file and turns one of its images into a 32-bit picture of the wanted
 * size when a draw needs it. ReadDirectory checks the header and the entries, ChooseEntry picks
 * one of them, and BuildIcon decodes it as PNG or DIB, scales it and stores pixels, mask and alpha
 * flag for Draw. New file bytes or a new wanted size drop the built picture, and the next
 * BuildIcon makes it again. The cache is mutable, so const calls on one object still write to
 * shared state.
 */
#include "imaging/core/IconEx.h"

#include <cstdlib>
#include <cstring>

#include "imaging/core/ByteReader.h"
#include "imaging/core/PngImage.h"

namespace {
constexpr int kScreenColors = 99999;  // true colour
// Maps the centre of target pixel i back to the source, (i + 0.5) * src / dst rounded down. From
// 16 to 32 pixels, i = 1 gives 48 / 64 = 0 and i = 2 gives 80 / 64 = 1. For i below dst the result
// stays below src, and 64-bit arithmetic keeps the product from overflowing.
int NearestSrc(int i, int src, int dst) { return static_cast<int>((2 * int64_t(i) + 1) * src / (2 * int64_t(dst))); }
}  // namespace

// An icon always draws through its mask.
TIconEx::TIconEx() { FTransparent = true; }

void TIconEx::SetWidth(int w) {
    if (w == FWantW) return;
    FWantW = w;
    Invalidate();
}

void TIconEx::SetHeight(int h) {
    if (h == FWantH) return;
    FWantH = h;
    Invalidate();
}

void TIconEx::Assign(const TIconEx& other) {
    FImage = other.FImage;
    FWantW = other.FWantW;
    FWantH = other.FWantH;
    Invalidate();
}

// The bytes are taken unchecked; a bad file is first reported when ReadDirectory runs. The
// directory summary stays at zero until BuildIcon(true) fills it.
void TIconEx::LoadFromMemory(const uint8_t* data, size_t size) {
    FImage.assign(data, data + size);
    Invalidate();
    FImageCount = FTotalWidth = FMaxHeight = 0;
    FImageSizes.clear();
}

void TIconEx::SaveToMemory(std::vector<uint8_t>& out) const { out = FImage; }

std::vector<TIconEx::TEntry> TIconEx::ReadDirectory() const {
    if (FImage.empty()) throw EIconExError("TIconEx is Empty");
    if (FImage.size() < 6) throw EIconExError("Invalid Icon File");
    const uint8_t* d = FImage.data();
    int type = d[2] | (d[3] << 8), count = d[4] | (d[5] << 8);
    if (d[0] || d[1] || (type != 1 && type != 2) || count == 0) throw EIconExError("Invalid Icon File");
    // The header takes 6 bytes and each entry 16, so 3 entries need 54 bytes. Checking this once
    // lets the loop index the entries freely.
    if (6 + 16 * static_cast<size_t>(count) > FImage.size()) throw EIconExError("Invalid Icon File");
    std::vector<TEntry> entries;
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = d + 6 + 16 * i;
        TEntry en;
        en.W = e[0] ? e[0] : 256;
        en.H = e[1] ? e[1] : 256;
        int colors = e[2] | (e[3] << 8);
        // A count of 0, or of 256 and more, ranks as true colour, so in ChooseEntry such an entry
        // beats one of 16 colours.
        en.Colors = (colors == 0 || colors >= 256) ? kScreenColors : colors;
        en.Planes = e[4] | (e[5] << 8);
        en.Bits = e[6] | (e[7] << 8);
        en.Size = e[8] | (e[9] << 8) | (e[10] << 16) | (static_cast<uint32_t>(e[11]) << 24);
        en.Offset = e[12] | (e[13] << 8) | (e[14] << 16) | (static_cast<uint32_t>(e[15]) << 24);
        // Offset is tested first so that the subtraction cannot wrap round. One bad entry rejects
        // the whole file, even if another entry would have been chosen.
        if (en.Offset > FImage.size() || en.Size > FImage.size() - en.Offset || en.Size < 8)
            throw EIconExError("Invalid Icon File");
        entries.push_back(en);
    }
    return entries;
}

int TIconEx::ChooseEntry() const {
    std::vector<TEntry> es = ReadDirectory();
    int best = 0;
    for (int i = 1; i < static_cast<int>(es.size()); ++i) {
        const TEntry& e = es[static_cast<size_t>(i)];
        const TEntry& b = es[static_cast<size_t>(best)];
        // A later entry wins only if it is no worse in colours and in distance to both wanted
        // sides, and a side above the wanted size must not exceed that of the current best. Ties
        // go to the later entry, except that growing past the wanted size is refused: for 32
        // wanted, 24 followed by 40 keeps 24, while 40 followed by 24 takes 24.
        if (e.Colors >= b.Colors && e.Colors <= kScreenColors && std::abs(e.W - FWantW) <= std::abs(b.W - FWantW) &&
            std::abs(e.H - FWantH) <= std::abs(b.H - FWantH) && (e.W <= FWantW || e.W <= b.W) &&
            (e.H <= FWantH || e.H <= b.H))
            best = i;
    }
    return best;
}

void TIconEx::BuildIcon(bool readDirectory) const {
    // Read before the FBuilt test, so the summary can be filled even when the picture is already
    // built.
    std::vector<TEntry> es = ReadDirectory();
    if (readDirectory) {
        FImageCount = static_cast<int>(es.size());
        FImageSizes.clear();
        FTotalWidth = FMaxHeight = 0;
        for (const TEntry& e : es) {
            FImageSizes.push_back(TIconImageSize{e.W, e.H});
            FTotalWidth += e.W;
            FMaxHeight = std::max(FMaxHeight, e.H);
        }
    }
    if (FBuilt) return;
    if (FWantW <= 0 || FWantH <= 0) throw EIconExError("Cannot Create Icon Handle");
    const TEntry& e = es[static_cast<size_t>(ChooseEntry())];
    const uint8_t* img = FImage.data() + e.Offset;
    size_t n = e.Size;

    // Source colour pixels (32-bit, alpha in byte 3) and AND mask (1 = keep background).
    std::unique_ptr<TDibBitmap> colour;
    std::vector<uint8_t> mask;
    bool alpha = false;
    if (n >= 8 && std::memcmp(img, "\x89PNG\r\n\x1a\n", 8) == 0) {
        try {
            colour = DecodePng(img, n, &alpha);
        } catch (const EImageError&) {
            throw EIconExError("Cannot Create XorBitmap");
        }
        // A PNG without alpha gets 255 in byte 3, so it can take the same blending path in Draw
        // and come out opaque. The mask is all zero because that path does not look at it.
        if (!alpha) {
            colour->SetBitCount(32);
            for (int y = 0; y < colour->Height(); ++y)
                for (int x = 0; x < colour->Width(); ++x) colour->ScanLine(y)[4 * x + 3] = 255;
        }
        alpha = true;
        mask.assign(static_cast<size_t>(colour->Width()) * colour->Height(), 0);
    } else {
        TByteReader r(img, n, "icon");
        try {
            uint32_t hs = r.U32LE();
            int32_t w = static_cast<int32_t>(r.U32LE()), h2 = static_cast<int32_t>(r.U32LE());
            r.Skip(2);
            int bits = r.U16LE();
            if (hs < 40 || hs > n) r.Fail();
            // The stored height covers the colour rows and the mask rows together: a 32 x 32 image
            // says 64.
            int h = h2 / 2;
            if (w <= 0 || h <= 0 || w > 1024 || h > 1024 || !TDibBitmap::IsValidBitCount(bits)) r.Fail();
            // Only images of up to 8 bits have a colour table: 4 bits means 16 entries of 4 bytes,
            // which puts the pixels 64 bytes after the header.
            size_t table = bits <= 8 ? (size_t(1) << bits) : 0;
            size_t stride = TDibBitmap::StrideFor(w, bits), mstride = TDibBitmap::StrideFor(w, 1);
            r.Seek(hs);
            const uint8_t* pal = r.Take(table * 4);
            const uint8_t* bitsData = r.Take(stride * static_cast<size_t>(h));
            TDibBitmap src(w, h, bits, TDibBitmap::NoFill);
            for (size_t i = 0; i < table; ++i)
                src.Palette()[i] = TRGBQuad{pal[4 * i], pal[4 * i + 1], pal[4 * i + 2], 0};
            // Rows are stored bottom-up, so the first stored row is the last line of the picture.
            for (int y = 0; y < h; ++y) std::memcpy(src.ScanLine(h - 1 - y), bitsData + stride * y, stride);
            colour = std::make_unique<TDibBitmap>(w, h, 32, TDibBitmap::NoFill);
            std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
            for (int y = 0; y < h; ++y) {
                src.RowTo24(y, row.data());
                uint8_t* d = colour->ScanLine(y);
                for (int x = 0; x < w; ++x) {
                    d[4 * x] = row[3 * x];
                    d[4 * x + 1] = row[3 * x + 1];
                    d[4 * x + 2] = row[3 * x + 2];
                    d[4 * x + 3] = bits == 32 ? src.ScanLine(y)[4 * x + 3] : 255;
                    // One non-zero alpha byte is enough to switch to blending. A 32-bit image
                    // whose alpha bytes are all zero is drawn through its mask instead, as it
                    // would otherwise be invisible.
                    if (bits == 32 && d[4 * x + 3]) alpha = true;
                }
            }
            mask.assign(static_cast<size_t>(w) * h, 0);
            // Icons that stop after the colour bits count as fully opaque.
            if (r.Left() >= mstride * static_cast<size_t>(h)) {
                // The mask is bottom-up too, with the leftmost pixel in the highest bit: x = 10 is
                // bit 5 of byte 1.
                const uint8_t* m = r.Take(mstride * static_cast<size_t>(h));
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        mask[static_cast<size_t>(h - 1 - y) * w + x] = (m[mstride * y + (x >> 3)] >> (7 - (x & 7))) & 1;
            } else if (bits != 32) {
                // Only 32-bit images may come without a mask. This error is not an EImageError, so
                // it passes the handlers below with its own text.
                throw EIconExError("Cannot Create AndBitmap");
            }
        } catch (const EImageError&) {
            throw EIconExError("Cannot Create XorBitmap");
        } catch (const std::bad_alloc&) {
            throw EIconExError("Cannot Create XorBitmap");
        }
    }
    // Both bitmaps scaled to the wanted size (nearest neighbour).
    int sw = colour->Width(), sh = colour->Height();
    auto built = std::make_unique<TDibBitmap>(FWantW, FWantH, 32, TDibBitmap::NoFill);
    std::vector<uint8_t> bmask(static_cast<size_t>(FWantW) * FWantH);
    for (int y = 0; y < FWantH; ++y) {
        int sy = NearestSrc(y, sh, FWantH);
        for (int x = 0; x < FWantW; ++x) {
            // Colour and mask are sampled at the same sx and sy, which keeps their edges together.
            int sx = NearestSrc(x, sw, FWantW);
            std::memcpy(built->ScanLine(y) + 4 * x, colour->ScanLine(sy) + 4 * sx, 4);
            bmask[static_cast<size_t>(y) * FWantW + x] = mask[static_cast<size_t>(sy) * sw + sx];
        }
    }
    // The members are set last, so a build that throws leaves FBuilt null and the next call tries
    // again.
    FBuilt = std::move(built);
    FMask = std::move(bmask);
    FAlpha = alpha;
}

// An object with no data draws nothing, but a damaged file raises EIconExError from BuildIcon.
// Pixels outside the target are skipped one by one, so x and y may be negative.
void TIconEx::Draw(TDibBitmap& target, int x, int y) const {
    if (Empty()) return;
    BuildIcon(false);
    for (int yy = 0; yy < FWantH; ++yy) {
        int ty = y + yy;
        if (ty < 0 || ty >= target.Height()) continue;
        const uint8_t* s = FBuilt->ScanLine(yy);
        for (int xx = 0; xx < FWantW; ++xx) {
            int tx = x + xx;
            if (tx < 0 || tx >= target.Width()) continue;
            const uint8_t* p = s + 4 * xx;
            uint32_t under = target.PixelColor(tx, ty);
            // The colour value has red in its lowest byte, while the built pixels start with blue.
            uint8_t ub = static_cast<uint8_t>(under >> 16), ug = static_cast<uint8_t>(under >> 8),
                    ur = static_cast<uint8_t>(under);
            uint8_t ob, og, orr;
            if (FAlpha) {
                unsigned a = p[3];
                // Adding 127 rounds to nearest: 200 over 100 with alpha 128 gives (25600 + 12700 +
                // 127) / 255 = 150.
                ob = static_cast<uint8_t>((p[0] * a + ub * (255 - a) + 127) / 255);
                og = static_cast<uint8_t>((p[1] * a + ug * (255 - a) + 127) / 255);
                orr = static_cast<uint8_t>((p[2] * a + ur * (255 - a) + 127) / 255);
            } else {
                bool keep = FMask[static_cast<size_t>(yy) * FWantW + xx] != 0;
                // Mask 0 yields the plain icon colour, mask 1 with black leaves the background,
                // and mask 1 with white inverts it through the XOR.
                ob = static_cast<uint8_t>((keep ? ub : 0) ^ p[0]);
                og = static_cast<uint8_t>((keep ? ug : 0) ^ p[1]);
                orr = static_cast<uint8_t>((keep ? ur : 0) ^ p[2]);
            }
            target.SetPixelColor(tx, ty, orr | (og << 8) | (static_cast<uint32_t>(ob) << 16));
        }
    }
}

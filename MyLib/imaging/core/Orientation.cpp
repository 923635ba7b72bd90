/*
 * Turns and mirrors bitmaps without loss by working out, for each result pixel, the stored pixel
 * it comes from. OrientBitmapExif takes the map for an EXIF value and copies whole pixels or
 * packed indices with it; the other turning functions end there after converting their code. The
 * functions that take a record join its EXIF value and its own Rotation into one code, which
 * either turns the bitmap or is written back to the file.
 */
#include "imaging/core/Orientation.h"

#include <cstring>

#include "base/core/Orientation.h"
#include "imaging/core/BitmapCreate.h"
#include "imaging/core/ParallelRows.h"

namespace {

// Stored pixel of result pixel (x', y'): sx = ax*x' + bx*y' + cx, sy = ay*x' + by*y' + cy.
struct TMap {
    int ax, bx, cx, ay, by, cy;
};

// W and H are the stored size, not the result's. With value 6 and a 4 x 3 picture, result pixel
// (0, 0) comes from (0, 2), so the bottom left corner moves to the top left.
TMap MapFor(int value, int W, int H) {
    switch (value) {
    case 2:
        return {-1, 0, W - 1, 0, 1, 0};
    case 3:
        return {-1, 0, W - 1, 0, -1, H - 1};
    case 4:
        return {1, 0, 0, 0, -1, H - 1};
    case 5:
        return {0, 1, 0, 1, 0, 0};  // transpose: (y', x')
    case 6:
        return {0, 1, 0, -1, 0, H - 1};  // (y', H-1-x')
    case 7:
        return {0, -1, W - 1, -1, 0, H - 1};  // transverse: (W-1-y', H-1-x')
    case 8:
        return {0, -1, W - 1, 1, 0, 0};  // (W-1-y', x')
    default:
        return {1, 0, 0, 0, 1, 0};
    }
}

template <int Bpp>
void MoveBytes(const TDibBitmap& src, TDibBitmap& dst, const TMap& m) {
    int dw = dst.Width(), dh = dst.Height();
    ParallelRows(dh, dw, [&](int b, int e) {
        for (int y = b; y < e; ++y) {
            uint8_t* d = dst.ScanLine(y);
            // The parts that depend on y are fixed for the whole result row.
            int sx = m.bx * y + m.cx, sy = m.by * y + m.cy;
            // The result row comes from a single stored row, read forwards or backwards. A
            // mirrored 24-bit row starts at pixel W - 1 and steps by -3 bytes.
            if (m.ay == 0) {
                const uint8_t* s = src.ScanLine(sy) + Bpp * sx;
                const int step = Bpp * m.ax;
                for (int x = 0; x < dw; ++x, s += step, d += Bpp) std::memcpy(d, s, Bpp);
            } else {
                // With exchanged sides ax is 0, so the row reads down or up one stored column: sx
                // stays and the scan line changes with x.
                for (int x = 0; x < dw; ++x, d += Bpp) {
                    const uint8_t* s = src.ScanLine(sy + m.ay * x) + Bpp * sx;
                    std::memcpy(d, s, Bpp);
                }
            }
        }
    });
}

// 1- and 4-bit pictures: palette indices moved one by one.
void MoveIndices(const TDibBitmap& src, TDibBitmap& dst, const TMap& m) {
    int bits = src.BitCount();
    auto get = [&](int x, int y) -> unsigned {
        const uint8_t* r = src.ScanLine(y);
        // The leftmost pixel is in the highest bit or the high half of the byte.
        return bits == 1 ? (r[x >> 3] >> (7 - (x & 7))) & 1 : (r[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
    };
    for (int y = 0; y < dst.Height(); ++y) {
        uint8_t* r = dst.ScanLine(y);
        for (int x = 0; x < dst.Width(); ++x) {
            unsigned v = get(m.ax * x + m.bx * y + m.cx, m.ay * x + m.by * y + m.cy);
            if (bits == 1) {
                uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
                // Neighbouring pixels share the byte, so only the bits of this one are replaced.
                r[x >> 3] = static_cast<uint8_t>(v ? (r[x >> 3] | bit) : (r[x >> 3] & ~bit));
            } else {
                uint8_t& b = r[x >> 1];
                b = (x & 1) ? static_cast<uint8_t>((b & 0xF0) | v) : static_cast<uint8_t>((b & 0x0F) | (v << 4));
            }
        }
    }
}

}  // namespace

std::unique_ptr<TDibBitmap> OrientBitmapExif(const TDibBitmap* bitmap, int value) {
    if (!bitmap) return nullptr;
    int W = bitmap->Width(), H = bitmap->Height();
    // Values 5 to 8 exchange width and height.
    bool swap = value >= 5 && value <= 8;
    std::unique_ptr<TDibBitmap> out = NewBitmapLike(*bitmap, swap ? H : W, swap ? W : H);
    if (!out || value < 1 || value > 8 || W <= 0 || H <= 0) return out;
    if (value == 1) {
        // Size and depth are the same here, so the pixel block is copied in one piece.
        std::memcpy(out->Bits(), bitmap->Bits(), bitmap->ByteSize());
        return out;
    }
    TMap m = MapFor(value, W, H);
    switch (bitmap->BitCount()) {
    case 8:
        MoveBytes<1>(*bitmap, *out, m);
        break;
    case 16:
        MoveBytes<2>(*bitmap, *out, m);
        break;
    case 24:
        MoveBytes<3>(*bitmap, *out, m);
        break;
    case 32:
        MoveBytes<4>(*bitmap, *out, m);
        break;
    default:
        MoveIndices(*bitmap, *out, m);
        break;
    }
    return out;
}

std::unique_ptr<TDibBitmap> OrientBitmap(const TDibBitmap* bitmap, int code) {
    // The same conversion is used here from code to EXIF value and in OrientCodeOfInfo from EXIF
    // value to code, so it has to be its own inverse.
    return OrientBitmapExif(bitmap, ExifToOrientCode(code));
}

std::unique_ptr<TDibBitmap> RotateBitmapLeft(const TDibBitmap* bitmap) { return OrientBitmapExif(bitmap, 8); }
std::unique_ptr<TDibBitmap> RotateBitmapRight(const TDibBitmap* bitmap) { return OrientBitmapExif(bitmap, 6); }

int OrientCodeOfInfo(const TPictInfo* info) {
    if (!info) return 1;
    return ComposeOrientation(ExifToOrientCode(info->Exif.Orientation), info->Rotation);
}

bool OrientBitmapByInfo(std::unique_ptr<TDibBitmap>& bitmap, const TPictInfo* info, bool& swapped) {
    if (!info || !bitmap) return true;
    int code = OrientCodeOfInfo(info);
    // Set before the turn is tried, so it changes even when false is returned. Without a record or
    // bitmap it keeps the caller's value, which must therefore be initialised.
    swapped = code > 4;
    if (code <= 1) return true;
    std::unique_ptr<TDibBitmap> turned = OrientBitmap(bitmap.get(), code);
    if (!turned) return false;
    bitmap = std::move(turned);
    return true;
}

bool SaveOrientationToExif(const std::string& fileName, TPictInfo& info, ExifInfo& ctx, bool force) {
    int v = ExifToOrientCode(OrientCodeOfInfo(&info));
    // The context is emptied even when the record's kind then ends the call.
    ClearExifInfo(ctx);
    if (info.Exif.Kind != 3) return false;
    int r = WriteExifOrientation(fileName, ctx, v, force);
    if (r == 1) {
        // The file now holds the combined orientation. Rotation goes back to 1, or the user's turn
        // would be applied a second time on top of it.
        info.Rotation = 1;
        info.Exif.Orientation = static_cast<uint8_t>(v);
    }
    return r != 0;
}

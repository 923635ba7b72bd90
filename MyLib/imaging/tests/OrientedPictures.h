#pragma once
// Pictures stored as a camera would for each EXIF orientation value: shown upright they are grey
// with a red top-left and a green top-right quarter. Tests check the corners after loading.
#include <cstdlib>
#include <memory>
#include <string>

#include "imaging/core/DibBitmap.h"
#include "imaging/core/PictureSave.h"
#include "pictinfo/tests/ExifFixture.h"

namespace oriented {
inline constexpr uint32_t kGrey = 0x808080, kRed = 0x0000FF, kGreen = 0x00FF00;

// The stored pixel that upright pixel (x, y) shows, as the EXIF standard defines each value
// (w x h the stored size).
struct TStoredOf {
    int Value, W, H;
    void operator()(int x, int y, int& sx, int& sy) const {
        switch (Value) {
        case 1:
            sx = x, sy = y;
            break;
        case 2:
            sx = W - 1 - x, sy = y;
            break;  // mirrored left-right
        case 3:
            sx = W - 1 - x, sy = H - 1 - y;
            break;  // half turn
        case 4:
            sx = x, sy = H - 1 - y;
            break;  // mirrored top-bottom
        case 5:
            sx = y, sy = x;
            break;  // transpose
        case 6:
            sx = y, sy = H - 1 - x;
            break;  // shown turned right
        case 7:
            sx = W - 1 - y, sy = H - 1 - x;
            break;  // transverse
        default:
            sx = W - 1 - y, sy = x;
            break;  // 8: shown turned left
        }
    }
};

// A stored w x h picture that, shown by the value, is grey with a red top-left and a green top-right quarter.
inline std::unique_ptr<TDibBitmap> StoredPicture(int value, int w, int h) {
    auto b = std::make_unique<TDibBitmap>(w, h, 24);
    bool side = value >= 5;
    int uw = side ? h : w, uh = side ? w : h;
    TStoredOf at{value, w, h};
    for (int y = 0; y < uh; ++y)
        for (int x = 0; x < uw; ++x) {
            uint32_t c = y >= uh / 4 ? kGrey : x < uw / 4 ? kRed : x >= uw - uw / 4 ? kGreen : kGrey;
            int sx, sy;
            at(x, y, sx, sy);
            b->SetPixelColor(sx, sy, c);
        }
    return b;
}

inline bool Near(uint32_t c, uint32_t want) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int(c >> s & 0xFF) - int(want >> s & 0xFF)) > 40) return false;
    return true;
}

// Red top-left, green top-right, grey elsewhere at the probes.
inline bool Upright(const TDibBitmap& b) {
    int w = b.Width(), h = b.Height();
    return Near(b.PixelColor(w / 8, h / 8), kRed) && Near(b.PixelColor(w - w / 8, h / 8), kGreen) &&
        Near(b.PixelColor(w / 8, h - h / 8), kGrey) && Near(b.PixelColor(w / 2, h / 8), kGrey);
}

// The picture as a JPEG file whose EXIF carries the value; odd values in Motorola order and
// without an EXIF thumbnail.
inline void WriteOrientedJpeg(const std::string& path, int value, int w, int h) {
    auto stored = StoredPicture(value, w, h);
    std::vector<uint8_t> jpeg = BitmapToJpegBlock(stored.get(), 95);
    ExifFixture f;
    f.Big = value % 2 == 1;
    f.WithIfd1 = value % 2 == 0;
    f.Ifd0 = {f.Ascii(271, "Maker"), f.Short(274, uint16_t(value))};
    WriteBytes(path, f.Into(jpeg));
}
}  // namespace oriented

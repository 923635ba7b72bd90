/*
 * Decodes picture files into the premultiplied alpha, red, green, blue rows that the movie takes.
 * Both loaders leave the reading to the picture library and share ToArgb, differing only in
 * whether a fourth byte counts as alpha.
 */
#include "gallery/PictureDecode.h"

#include "imaging/core/PictureLoader.h"
#include "imaging/core/PictureSave.h"

namespace {

bool ToArgb(const TDibBitmap* bmp, bool hasAlpha, TArgbPicture& out) {
    if (!bmp || bmp->Width() <= 0 || bmp->Height() <= 0) return false;
    const int bits = bmp->BitCount();
    // Other depths are refused before out is touched.
    if (bits != 24 && bits != 32) return false;
    out.Width = bmp->Width();
    out.Height = bmp->Height();
    out.Argb.assign(static_cast<size_t>(out.Width) * out.Height * 4, 0);
    size_t o = 0;
    for (int y = 0; y < out.Height; ++y) {
        const uint8_t* row = bmp->ScanLine(y);
        for (int x = 0; x < out.Width; ++x, o += 4) {
            const uint8_t* p = row + x * (bits / 8);
            const unsigned a = bits == 32 && hasAlpha ? p[3] : 255;
            if (a == 0) continue;
            out.Argb[o] = static_cast<uint8_t>(a);
            // Source pixels lie as blue, green, red; with alpha 128 a red of 200 becomes 200 * 128
            // / 255 = 100.
            out.Argb[o + 1] = static_cast<uint8_t>(p[2] * a / 255);
            out.Argb[o + 2] = static_cast<uint8_t>(p[1] * a / 255);
            out.Argb[o + 3] = static_cast<uint8_t>(p[0] * a / 255);
        }
    }
    return true;
}

}  // namespace

bool LoadGifFileArgb(const std::string& fileName, TArgbPicture& out) {
    auto bmp = LoadGifFileBitmap(fileName);
    // A GIF has alpha only when it comes as 32 bits; a null bitmap is turned down in ToArgb.
    return ToArgb(bmp.get(), bmp && bmp->BitCount() == 32, out);
}

bool LoadPictureFileArgb(const std::string& fileName, TArgbPicture& out) {
    auto bmp = LoadPictureFileBitmap(fileName);
    return ToArgb(bmp.get(), false, out);
}

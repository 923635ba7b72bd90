/*
 * Reads bitmaps from named resources and runs colour passes over whole scans. The passes walk row
 * pointers in steps of three bytes, blue first, so apart from the 8-bit mask that MakeGrayMaskScan
 * creates they need 24-bit scans; only ReplaceBitmapColor checks the depth itself. They change
 * pixels in place or write to a target of the same size, and return without touching a pixel when
 * the bitmaps are absent or the sizes differ.
 */
#include "imaging/core/BitmapConvert.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/core/Numbers.h"
#include "imaging/core/ColorQuantize.h"
#include "imaging/core/MedianCut.h"
#include "imaging/core/JpegImage.h"
#include "imaging/core/Picture.h"
#include "imaging/core/PngImage.h"
#include "base/core/Resources.h"
#include "imaging/core/GifImage.h"

std::unique_ptr<TDibBitmap> LoadGifResourceBitmap(const std::string& name) {
    TResourceData d = GetResource(name);
    TGifImage gif;
    gif.LoadFromMemory(d.Data, d.Size);
    std::unique_ptr<TDibBitmap> b = GraphicToBitmap24(&gif);
    // Glyph GIFs hold few colours: the 8-bit copy keeps them exactly.
    std::unique_ptr<TDibBitmap> b8 = MedianCutBitmap8(*b, 8);
    // The 24-bit bitmap is the fallback when no 8-bit copy could be made.
    return b8 ? std::move(b8) : std::move(b);
}

std::unique_ptr<TPngImage> LoadPngResource(const std::string& name) {
    TResourceData d = GetResource(name);
    auto png = std::make_unique<TPngImage>();
    png->LoadFromMemory(d.Data, d.Size);
    if (png->Width() <= 0 || png->Height() <= 0) return nullptr;
    return png;
}

bool ReplaceBitmapColor(TDibBitmap* bitmap, TColor from, TColor to) {
    if (!bitmap || bitmap->BitCount() != 24) return false;
    TBmpScan s;
    AttachScanGraphic(s, bitmap);
    uint8_t fb = GetBValue(from), fg = GetGValue(from), fr = GetRValue(from);
    uint8_t tb = GetBValue(to), tg = GetGValue(to), tr = GetRValue(to);
    for (int y = 0; y < bitmap->Height(); ++y) {
        uint8_t* p = s.Rows[static_cast<size_t>(y)];
        for (int x = 0; x < bitmap->Width(); ++x, p += 3)
            if (p[0] == fb && p[1] == fg && p[2] == fr) {
                p[0] = tb;
                p[1] = tg;
                p[2] = tr;
            }
    }
    // The scan only borrowed the rows; the bitmap still belongs to the caller, so it is detached
    // and not freed.
    DetachScan(s);
    return true;
}

// Writes only where the source matches, so the rest of the target keeps its own pixels. The target
// must therefore already hold the picture wanted there, usually a copy of the source.
void ReplaceScanColor(const TBmpScan& source, TBmpScan& target, TColor from, TColor to) {
    if (!source.Bitmap || !target.Bitmap) return;
    if (source.Bitmap->Width() != target.Bitmap->Width() || source.Bitmap->Height() != target.Bitmap->Height()) return;
    uint8_t fb = GetBValue(from), fg = GetGValue(from), fr = GetRValue(from);
    uint8_t tb = GetBValue(to), tg = GetGValue(to), tr = GetRValue(to);
    int w = source.Bitmap->Width();
    for (size_t y = 0; y < source.Rows.size() && y < target.Rows.size(); ++y) {
        const uint8_t* s = source.Rows[y];
        uint8_t* d = target.Rows[y];
        for (int x = 0; x < w; ++x, s += 3, d += 3)
            if (s[0] == fb && s[1] == fg && s[2] == fr) {
                d[0] = tb;
                d[1] = tg;
                d[2] = tr;
            }
    }
}

void ReplaceBrightPixels(TBmpScan& scan, uint8_t threshold, TColor color) {
    if (!scan.Bitmap) return;
    uint8_t b = GetBValue(color), g = GetGValue(color), r = GetRValue(color);
    int w = scan.Bitmap->Width();
    for (uint8_t* row : scan.Rows) {
        uint8_t* p = row;
        for (int x = 0; x < w; ++x, p += 3)
            if (p[0] > threshold || p[1] > threshold || p[2] > threshold) {
                p[0] = b;
                p[1] = g;
                p[2] = r;
            }
    }
}

void CopyScanAreaColorScaled(const TBmpScan& source, TBmpScan& target, double red, double green, double blue) {
    if (source.Width != target.Width || source.Height != target.Height) return;
    if (source.Width <= 0 || source.Height <= 0) return;
    bool plain = red == 1.0 && green == 1.0 && blue == 1.0;
    uint8_t lut[3][256];
    if (!plain) {
        // The factors are put in the byte order of the pixels, so lut[0] serves blue.
        const double f[3] = {blue, green, red};
        for (int c = 0; c < 3; ++c)
            for (int v = 0; v < 256; ++v) {
                // The product is clamped before it is narrowed: factor 1.5 turns 100 into 150 and
                // 200 into 255 instead of a wrapped 300.
                int64_t r = Round(f[c] * v);
                lut[c][v] = static_cast<uint8_t>(std::clamp<int64_t>(r, 0, 255));
            }
    }
    for (int y = 0; y < source.Height; ++y) {
        const uint8_t* s = source.Pixel24(source.X, source.Y + y);
        uint8_t* d = target.Pixel24(target.X, target.Y + y);
        if (plain) {
            // memmove allows source and target rows to overlap within one bitmap.
            std::memmove(d, s, static_cast<size_t>(source.Width) * 3);
            continue;
        }
        for (int x = 0; x < source.Width * 3; x += 3) {
            d[x] = lut[0][s[x]];
            d[x + 1] = lut[1][s[x + 1]];
            d[x + 2] = lut[2][s[x + 2]];
        }
    }
}

bool MakeGrayMaskScan(const TBmpScan& source, TBmpScan& mask) {
    if (!source.Bitmap) return false;
    // The old mask goes before the source is read, so the two must not share a bitmap. If the
    // allocation then fails, the mask stays empty.
    FreeScan(mask);
    int w = source.Bitmap->Width(), h = source.Bitmap->Height();
    std::unique_ptr<TDibBitmap> m = NewBitmapOfDepth(w, h, 8);
    if (!m) return false;
    AttachScanOwned(mask, std::move(m));
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = source.Rows[static_cast<size_t>(y)];
        uint8_t* d = mask.Rows[static_cast<size_t>(y)];
        // A plain average without colour weights: (30, 60, 100) gives 190 / 3 = 63.
        for (int x = 0; x < w; ++x, s += 3) d[x] = static_cast<uint8_t>((s[0] + s[1] + s[2]) / 3);
    }
    return true;
}

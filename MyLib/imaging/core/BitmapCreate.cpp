/*
 * Creates bitmaps and 24-bit copies, with NewBitmapOfDepth and GraphicToBitmap24 doing the work
 * for the other functions. They differ in how they fail: some return null when memory runs out,
 * while GraphicToBitmap24 and its plain callers let exceptions through.
 */
#include "imaging/core/BitmapCreate.h"

#include <algorithm>
#include <new>

#include "imaging/core/JpegImage.h"
#include "imaging/core/Picture.h"

std::unique_ptr<TDibBitmap> NewBitmapOfDepth(int width, int height, int bits) {
    try {
        // Negative sizes count as 0, so an inverted rectangle passed to NewBitmapForRect gives an
        // empty bitmap.
        return std::make_unique<TDibBitmap>(std::max(0, width), std::max(0, height), bits);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<TDibBitmap> NewBitmapForRect(const TRect& r, int bits) {
    return NewBitmapOfDepth(r.Right - r.Left, r.Bottom - r.Top, bits);
}

std::unique_ptr<TDibBitmap> NewBitmapLike(const TDibBitmap& bitmap, int width, int height) {
    std::unique_ptr<TDibBitmap> b = NewBitmapOfDepth(width, height, bitmap.BitCount());
    if (!b) return nullptr;
    b->Palette() = bitmap.Palette();
    b->SetMasks(bitmap.RedMask(), bitmap.GreenMask(), bitmap.BlueMask());
    return b;
}

std::unique_ptr<TDibBitmap> GraphicToBitmap24(const TGraphic* graphic) {
    if (!graphic) return nullptr;
    auto b = std::make_unique<TDibBitmap>(std::max(0, graphic->Width()), std::max(0, graphic->Height()), 24);
    graphic->Draw(*b, 0, 0);
    return b;
}

std::unique_ptr<TDibBitmap> TryGraphicToBitmap24(const TGraphic* graphic) noexcept {
    // An exception leaving a noexcept function would end the program, so each one becomes null
    // here.
    try {
        return GraphicToBitmap24(graphic);
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<TDibBitmap> PictureToBitmap24(const TPicture* picture) {
    if (!picture || !picture->Graphic()) return nullptr;
    const TGraphic* g = picture->Graphic();
    // GraphicToBitmap24 would return an empty bitmap for such a size; callers of this function get
    // null instead.
    if (g->Width() <= 0 || g->Height() <= 0) return nullptr;
    return GraphicToBitmap24(g);
}

std::unique_ptr<TDibBitmap> CloneBitmap(const TDibBitmap* bitmap) {
    if (!bitmap) return nullptr;
    return bitmap->Clone();
}

std::unique_ptr<TDibBitmap> CopyBitmapRectToNew(const TDibBitmap* bitmap, const TRect& r) noexcept {
    try {
        if (!bitmap) return nullptr;
        std::unique_ptr<TDibBitmap> b = NewBitmapForRect(r, 24);
        if (!b) return nullptr;
        // The negative offset moves the corner of r to the origin: for r from (10, 20) to (30,
        // 50), pixel (10, 20) lands at (0, 0) of a 20 x 30 bitmap.
        bitmap->Draw(*b, -r.Left, -r.Top);
        return b;
    } catch (...) {
        return nullptr;
    }
}

int GetBitmapBitCount(const TDibBitmap* bitmap) { return bitmap ? bitmap->BitCount() : 0; }

std::unique_ptr<TDibBitmap> JpegToBitmap24(const TJPEGImage* jpeg) {
    if (!jpeg || jpeg->Width() <= 0 || jpeg->Height() <= 0) return nullptr;
    return GraphicToBitmap24(jpeg);
}

/*
 * Decodes a record's stored thumbnail block and turns bitmaps by their orientation. ThumbToBitmap
 * does the decoding, and LoadExifThumbBitmap reuses it by putting a file's block into a temporary
 * record. A null result stands for an empty block, a failed decode or, from OrientByInfo, a
 * picture that needs no turning.
 */
#include "picturelist/core/ThumbBitmap.h"

#include <exception>

#include "imaging/core/JpegImage.h"
#include "imaging/core/Orientation.h"
#include "imaging/core/PictureSave.h"
#include "imaging/core/Resample.h"
#include "pictinfo/core/ExifReader.h"

std::unique_ptr<TDibBitmap> ThumbToBitmap(const TPictInfo& p, int maxW, int maxH) {
    if (p.Thumb.empty()) return nullptr;
    try {
        std::unique_ptr<TDibBitmap> b = p.Exif.PixelHeight == 1 ? BitmapFromBmpBlock(p.Thumb.data(), p.Thumb.size())
                                                                : DecodeJpeg(p.Thumb.data(), p.Thumb.size());
        if (!b || b->Width() <= 0 || b->Height() <= 0) return nullptr;
        if (b->Width() <= maxW && b->Height() <= maxH) {
            if (b->BitCount() != 24) b->SetBitCount(24);
            return b;
        }
        return FitBitmapToBox(b.get(), maxW, maxH, true);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::unique_ptr<TDibBitmap> OrientByInfo(const TDibBitmap* bitmap, TPictInfo& p, const std::string& path) {
    if (!bitmap) return nullptr;
    // Fills the caller's record if its EXIF data is still unread, because the orientation code
    // below is taken from it.
    if (!p.InfoRead) ReadPictExif(path, p, false);
    int code = OrientCodeOfInfo(&p);
    if (code < 2) return nullptr;
    return OrientBitmap(bitmap, code);
}

std::unique_ptr<TDibBitmap> LoadExifThumbBitmap(const std::string& path) {
    TPictInfo p;
    p.Thumb = LoadExifThumbnailBlock(path);
    // JPEG sides end at 65535, so this box of 65536 leaves the thumbnail at its own size.
    return ThumbToBitmap(p, 1 << 16, 1 << 16);
}

void DropThumbBlock(TPictInfo& p) {
    p.Thumb.clear();
    p.ThumbSize = 0;
}

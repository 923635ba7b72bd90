/*
 * Encodes bitmaps as JPEG, PNG, GIF and BMP into files or memory blocks, and reads such blocks
 * back. SaveBitmapByExt sits on top and sends a bitmap to one of the savers by the file name. The
 * noexcept helpers fold bad input and failures into the same empty block, nil or false, while the
 * savers without it can raise. Some helpers bring the caller's own bitmap to 24 bits and others
 * work on a clone, so check which one is called when the depth matters afterwards.
 */
#include "imaging/core/PictureSave.h"

#include <exception>

#include "imaging/core/BmpCodec.h"
#include "imaging/core/ColorQuantize.h"
#include "imaging/core/MedianCut.h"
#include "imaging/core/Picture.h"
#include "imaging/core/PngImage.h"

namespace {
// Encodes a bitmap of any depth (a 24-bit copy when needed).
void EncodeAny(const TDibBitmap& b, int quality, std::vector<uint8_t>& out) {
    if (b.BitCount() == 24) {
        EncodeJpeg(b, quality, out);
        return;
    }
    // The caller's bitmap is const and keeps its depth; only the clone is converted.
    std::unique_ptr<TDibBitmap> c = b.Clone();
    c->SetBitCount(24);
    EncodeJpeg(*c, quality, out);
}
}  // namespace

bool SaveBitmapJpeg(const std::string& fileName, const TDibBitmap* bitmap, int quality) {
    if (!bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0) return false;
    std::vector<uint8_t> data;
    // The whole JPEG is built in memory before the file is touched, so a failed encoding leaves an
    // existing file as it was.
    EncodeAny(*bitmap, quality, data);
    WriteWholeFile(fileName, data.data(), data.size());
    return true;
}

bool TrySaveBitmapJpeg(const std::string& fileName, const TDibBitmap* bitmap, int quality) noexcept {
    try {
        return SaveBitmapJpeg(fileName, bitmap, quality);
    } catch (...) {
        return false;
    }
}

TMemBlock BitmapToJpegBlock(TDibBitmap* bitmap, int quality) noexcept {
    try {
        if (!bitmap || bitmap->Empty()) return {};
        bitmap->SetBitCount(24);
        TMemBlock out;
        EncodeJpeg(*bitmap, quality, out);
        return out;
    } catch (...) {
        return {};
    }
}

TMemBlock BitmapToJpegStream(TDibBitmap* bitmap, int quality, TJPEGImage& jpeg) noexcept {
    try {
        if (!bitmap || bitmap->Empty()) return {};
        bitmap->SetBitCount(24);
        // The quality has to be set before Compress uses it. The caller's JPEG object is changed
        // by the call, and may be changed even when a later step raises and the answer is empty.
        jpeg.SetCompressionQuality(quality);
        jpeg.Assign(*bitmap);
        jpeg.Compress();
        return jpeg.Data();
    } catch (...) {
        return {};
    }
}

TMemBlock JpegToBlock(const TJPEGImage* jpeg) noexcept {
    try {
        if (!jpeg || jpeg->Width() <= 0 || jpeg->Height() <= 0) return {};
        TMemBlock out;
        jpeg->SaveToMemory(out);
        return out;
    } catch (...) {
        return {};
    }
}

std::unique_ptr<TJPEGImage> JpegFromMemory(const uint8_t* block, size_t size) noexcept {
    try {
        if (!block || !size) return nullptr;
        auto j = std::make_unique<TJPEGImage>();
        j->LoadFromMemory(block, size);
        return j;
    } catch (...) {
        return nullptr;
    }
}

bool LoadGraphicFromBlock(const uint8_t* block, size_t size, TGraphic& graphic) noexcept {
    try {
        if (!block || !size) return false;
        graphic.LoadFromMemory(block, size);
        return true;
    } catch (...) {
        return false;
    }
}

TMemBlock CopyToNewBlock(const uint8_t* source, size_t size) noexcept {
    try {
        if (!source) return {};
        // A size of 0 gives the same empty block as a nil source.
        return TMemBlock(source, source + size);
    } catch (...) {
        return {};
    }
}

TMemBlock BitmapToBmpBlock(const TDibBitmap* bitmap) noexcept {
    try {
        if (!bitmap) return {};
        TMemBlock out;
        EncodeBmp(*bitmap, out);
        return out;
    } catch (...) {
        return {};
    }
}

std::unique_ptr<TDibBitmap> BitmapFromBmpBlock(const uint8_t* block, size_t size) noexcept {
    try {
        if (!block || !size) return nullptr;
        return DecodeBmp(block, size);
    } catch (...) {
        return nullptr;
    }
}

TMemBlock LoadFileToBlock(const std::string& fileName) noexcept {
    try {
        // An empty file and an unreadable one look alike to the caller: both give an empty block.
        return ReadWholeFile(fileName);
    } catch (...) {
        return {};
    }
}

bool SaveBlockToFile(const std::string& fileName, const uint8_t* block, size_t size) noexcept {
    try {
        WriteWholeFile(fileName, block, size);
        return true;
    } catch (...) {
        return false;
    }
}

bool SaveBitmapPng(const TDibBitmap* bitmap, const std::string& fileName, TColor transparentColor, bool transparent) {
    // Nil raises here, while SaveBitmapJpeg and SaveBitmapGif answer false for it.
    if (!bitmap) throw EImageError("PNG error: no picture");
    std::vector<uint8_t> data;
    // The mask keeps the key within 0 to 0xFFFFFF, so it cannot be mistaken for -1, which stands
    // for no key.
    EncodePng(*bitmap, transparent ? static_cast<int64_t>(transparentColor & 0xFFFFFF) : -1, data);
    WriteWholeFile(fileName, data.data(), data.size());
    return true;
}

std::unique_ptr<TGifImage> BitmapToGifImage(const TDibBitmap* bitmap, int x, int y, bool transparent) noexcept {
    try {
        if (!bitmap || bitmap->Empty()) return nullptr;
        // The conversion runs on a clone, so the caller's bitmap keeps its depth.
        std::unique_ptr<TDibBitmap> b24 = bitmap->Clone();
        b24->SetBitCount(24);
        std::unique_ptr<TDibBitmap> b8 = MedianCutBitmap8(*b24, 8);
        if (!b8) return nullptr;
        int index = -1;
        // The index is read from the reduced picture, so every pixel that fell on the same palette
        // entry turns transparent, also those whose original colour differed a little. A point
        // outside the picture leaves -1, an opaque GIF.
        if (transparent && x >= 0 && x < b8->Width() && y >= 0 && y < b8->Height()) index = b8->ScanLine(y)[x];
        auto gif = std::make_unique<TGifImage>();
        gif->AssignIndexed(std::move(b8), index);
        return gif;
    } catch (...) {
        return nullptr;
    }
}

bool SaveBitmapGif(const TDibBitmap* bitmap, const std::string& fileName, int x, bool transparent, int y) {
    // The order of arguments differs: y comes last in this function but next to x in
    // BitmapToGifImage. A failed conversion gives false, while an error in writing the file is
    // raised.
    std::unique_ptr<TGifImage> gif = BitmapToGifImage(bitmap, x, y, transparent);
    if (!gif) return false;
    gif->SaveToFile(fileName);
    return true;
}

bool SaveBitmapGifPlain(const TDibBitmap* bitmap, const std::string& fileName) {
    return SaveBitmapGif(bitmap, fileName, 0, false, 0);
}

bool SaveBitmapByExt(const TDibBitmap* bitmap, const std::string& fileName, int quality, bool transparent,
                     TColor transparentColor, std::string* writtenName) {
    std::string ext = LowerExt(fileName);
    std::string name = fileName;
    bool ok = false;
    // A write that fails (a full disk, a folder that cannot be written) is no saved file.
    try {
        // The transparency arguments count for PNG only, and quality for JPEG only; a GIF saved
        // through here is opaque.
        if (ext == ".png") {
            ok = SaveBitmapPng(bitmap, name, transparentColor, transparent);
        } else if (ext == ".bmp") {
            if (!bitmap) return false;
            bitmap->SaveToFile(name);
            ok = true;
        } else if (ext == ".gif") {
            ok = SaveBitmapGifPlain(bitmap, name);
        } else {
            // "scan.tiff" and "scan.jpeg" become "scan.jpg", and "scan" without an extension gets
            // ".jpg" added. "SCAN.JPG" keeps its name, since the test uses the lower-cased
            // extension.
            if (ext != ".jpg") name = name.substr(0, name.size() - ext.size()) + ".jpg";
            ok = SaveBitmapJpeg(name, bitmap, quality);
        }
    } catch (const std::exception&) {
        ok = false;
    }
    // After a failed write the name is empty, so the caller does not take a renamed file for an
    // existing one.
    if (writtenName) *writtenName = ok ? name : std::string();
    return ok;
}

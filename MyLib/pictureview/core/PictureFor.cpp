/*
 * Loads a picture according to its record and keeps the record's size and EXIF fields up to date.
 * LoadPictureFor sends RAW files through the owner's decoder and others through the fitted loader,
 * then crops either result. Width and height go in as limits and come out as the loaded size.
 */
#include "pictureview/core/PictureFor.h"

#include <algorithm>
#include <cstdint>

#include "imaging/core/BmpScan.h"
#include "imaging/core/Orientation.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/Resample.h"
#include "pictinfo/core/ExifReader.h"
#include "pictureview/core/AdjustText.h"

std::unique_ptr<TDibBitmap> LoadRawFor(const std::string& fileName, TPictInfo* info, const std::string& folder,
                                       const TRawPictLoader& rawLoader, int& width, int& height) {
    if (!rawLoader) return nullptr;
    std::unique_ptr<TDibBitmap> bmp = rawLoader(fileName, kRawLoadFlag, info, folder);
    if (!bmp) return nullptr;
    bool swapped = false;
    // Turning comes before shrinking so that the limits apply to the upright sides.
    OrientBitmapByInfo(bmp, info, swapped);
    if (width > 0) {
        // A null result from the shrink keeps the picture at its present size.
        if (auto shrunk = ShrinkBitmapToFit(bmp.get(), width, height)) bmp = std::move(shrunk);
    }
    width = bmp->Width();
    height = bmp->Height();
    return bmp;
}

std::unique_ptr<TDibBitmap> LoadPictureFor(const std::string& fileName, TPictInfo* info, const std::string& cacheKey,
                                           int& width, int& height, const TRawPictLoader& rawLoader) noexcept {
    // The effect cache serves only edited tones through a tone tool, which no
    // loader here carries.
    (void)cacheKey;
    try {
        std::unique_ptr<TDibBitmap> bmp;
        if (GetPictKindByName(fileName) == pkRaw) bmp = LoadRawFor(fileName, info, "", rawLoader, width, height);
        else bmp = LoadPictureFittedOriented(fileName, info, width, height);
        if (!bmp) return nullptr;
        TBmpScan scan;
        // The crop works on a scan, so the bitmap is handed to one and taken back by
        // ReleaseBitmap.
        AttachScanOwned(scan, std::move(bmp));
        CropScanByInfo(scan, info);
        return scan.ReleaseBitmap();
    } catch (...) {
        // An exception leaving this noexcept function would end the program, so a failure becomes
        // a null picture.
        return nullptr;
    }
}

bool StorePixelSize(TPictInfo& info, int width, int height) {
    // Limits before narrowing: 40000 cast directly would turn into -25536. Two sizes that both
    // exceed the limit compare as equal, so no change is reported between them.
    const auto side = [](int v) { return static_cast<int16_t>(std::clamp(v, 0, int(INT16_MAX))); };
    const int16_t w = side(width), h = side(height);
    if (info.Exif.PixelWidth == w && info.Exif.PixelHeight == h) return false;
    info.Exif.PixelWidth = w;
    info.Exif.PixelHeight = h;
    return true;
}

void ReadExifOnce(const std::string& fileName, TPictInfo& info) {
    if (info.Exif.Kind > pkJpegUnread) return;
    // The copy is filled by position, so the order here must match the initialiser below. A
    // further edit field to be kept needs a place in the struct, in the initialiser and in the
    // restoring lines.
    struct TEdits {
        std::string Comment, ToneText, EditText, EditText2;
        uint8_t Rotation, EditFlags;
        int32_t RotAngle;
        int16_t EditValue;
        uint16_t EditWidth, EditHeight;
        TRect32 CropRect;
    };
    // Taken before the read, which writes into the same record.
    const TEdits kept{info.Comment,  info.ToneText,  info.EditText,  info.EditText2,  info.Rotation, info.EditFlags,
                      info.RotAngle, info.EditValue, info.EditWidth, info.EditHeight, info.CropRect};
    ExifInfo context;  // one per call: any thread may read
    AllocExifInfo(context);
    ReadPictExifWith(context, fileName, info, true, false);
    if (!info.Edited) return;
    info.Comment = kept.Comment;
    info.ToneText = kept.ToneText;
    info.EditText = kept.EditText;
    info.EditText2 = kept.EditText2;
    info.Rotation = kept.Rotation;
    info.EditFlags = kept.EditFlags;
    info.RotAngle = kept.RotAngle;
    info.EditValue = kept.EditValue;
    info.EditWidth = kept.EditWidth;
    info.EditHeight = kept.EditHeight;
    info.CropRect = kept.CropRect;
}

#include "pictureview/core/PictureFor.h"

#include "imaging/core/BmpScan.h"
#include "imaging/core/Orientation.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/Resample.h"
#include "pictureview/core/AdjustText.h"

std::unique_ptr<TDibBitmap> LoadRawFor(const std::string& fileName, TPictInfo* info, const std::string& folder,
                                       const TRawPictLoader& rawLoader, int& width, int& height) {
    if (!rawLoader) return nullptr;
    std::unique_ptr<TDibBitmap> bmp = rawLoader(fileName, kRawLoadFlag, info, folder);
    if (!bmp) return nullptr;
    bool swapped = false;
    OrientBitmapByInfo(bmp, info, swapped);
    if (width > 0) {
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
        if (GetPictKindByName(fileName) == pkRaw)
            bmp = LoadRawFor(fileName, info, "", rawLoader, width, height);
        else
            bmp = LoadPictureFittedOriented(fileName, info, width, height);
        if (!bmp) return nullptr;
        TBmpScan scan;
        AttachScanOwned(scan, std::move(bmp));
        CropScanByInfo(scan, info);
        return scan.ReleaseBitmap();
    } catch (...) {
        return nullptr;
    }
}

/*
 * Loads one picture at a time into FEntry or into a caller's alpha scan, and tells listeners
 * through OnExpandExif and OnImageLoaded. Both loads clear the entry, complete the picture record,
 * decode, and then fill the display texts. LoadBitmap sends RAW files to the shared component and
 * the others to the general loader. The entry only points to the record, so a caller's record must
 * live as long as the entry refers to it.
 */
#include "app/NeoImager.h"

#include <filesystem>

#include "imaging/core/AlphaImage.h"
#include "imaging/core/Orientation.h"
#include "imaging/core/PictureLoader.h"
#include "pictinfo/core/ExifReader.h"
#include "pictinfo/core/ExifTexts.h"

namespace {

// Either sign is enough: the kind in the record, or the name when the record is null or says
// otherwise.
bool IsRaw(const std::string& fileName, const TPictInfo* info) {
    return (info && info->Exif.Kind == pkRaw) || GetPictKindByName(fileName) == pkRaw;
}

// A record that cannot be read does not stop the picture from loading.
void ReadMissing(const std::string& fileName, TPictInfo* info) {
    if (!info) return;
    try {
        ReadPictInfoIfMissing(fileName, *info);
    } catch (...) {
        // the record keeps what it had
    }
}

}  // namespace

TNeoImager::TNeoImager(TComponent* owner) : TComponent(owner), FOwnInfo(NewPictInfo()) { Clear(); }

TNeoImager::~TNeoImager() { Clear(); }

void TNeoImager::Clear() {
    FEntry.FileName.clear();
    FEntry.Info = nullptr;
    FreeScan(FEntry.Scan);
    // The display lines are reset to the texts of a fresh record, not just emptied.
    const ExifRecDt none;
    FEntry.ExifDisplay.Lines.assign(none.Texts.begin(), none.Texts.end());
}

void TNeoImager::SetFileName(const std::string& fileName) {
    // The own record is reused for every file, so the last picture's values must go before the
    // missing ones are read.
    ClearPictInfo(*FOwnInfo);
    FOwnInfo->FileName = std::filesystem::path(fileName).filename().string();
    LoadToEntry(fileName, FOwnInfo.get());
}

void TNeoImager::ExpandExif(const std::string& fileName, TPictInfo* info) {
    FEntry.FileName = fileName;
    FEntry.Info = info;
    if (info) {
        ReadMissing(fileName, info);
        ExifRecDt texts;
        PictInfoToExifRecDt(*info, texts);
        FEntry.ExifDisplay.Lines.assign(texts.Texts.begin(), texts.Texts.end());
    }
    // Raised with a null record too; the display lines are then left as they were.
    if (OnExpandExif) OnExpandExif(this, FEntry);
}

std::unique_ptr<TDibBitmap> TNeoImager::LoadRaw(const std::string& fileName, TPictInfo* info) {
    if (!RawCompo) return nullptr;
    std::unique_lock<std::mutex> lock;
    if (RawCompoLock) {
        // Does not wait: a RAW file gives no picture while another holder has the lock. Once
        // taken, the lock is held until the return, so it covers the Busy test, the decode and the
        // turning.
        lock = std::unique_lock<std::mutex>(*RawCompoLock, std::try_to_lock);
        if (!lock.owns_lock()) return nullptr;
    }
    if (RawCompo->Busy()) return nullptr;
    std::unique_ptr<TDibBitmap> bmp = RawCompo->LoadRawBitmap(fileName, info, RawLoadMode);
    // The module gives the sensor's rows: the record's orientation turns them upright.
    bool swapped = false;
    if (bmp) OrientBitmapByInfo(bmp, info, swapped);
    return bmp;
}

std::unique_ptr<TDibBitmap> TNeoImager::LoadBitmap(const std::string& fileName, TPictInfo* info) {
    if (IsRaw(fileName, info)) return LoadRaw(fileName, info);
    int w = 0, h = 0;
    return LoadPictureFittedOriented(fileName, info, w, h);
}

bool TNeoImager::LoadToEntry(const std::string& fileName, TPictInfo* info) {
    Clear();
    ReadMissing(fileName, info);
    bool loaded = false;
    if (std::unique_ptr<TDibBitmap> bmp = LoadBitmap(fileName, info)) {
        AttachScanOwned(FEntry.Scan, std::move(bmp));
        FEntry.FileName = fileName;
        FEntry.Info = info;
        if (!NoExpandExif) ExpandExif(fileName, info);
        loaded = true;
    }
    // After a failed load the listener gets the cleared entry, with an empty file name and no
    // record.
    if (OnImageLoaded) OnImageLoaded(this, FEntry);
    return loaded;
}

bool TNeoImager::LoadToAlphaScan(const std::string& fileName, TPictInfo* info, TAlphaScan& alpha) {
    Clear();
    FreeAlphaScan(alpha);
    ReadMissing(fileName, info);
    if (!AlphaImageExt(fileName).empty()) {
        try {
            LoadAlphaScanOriented(fileName, info, alpha);
        } catch (...) {
            // Drops what was half loaded, so the bitmap test below reports the failure.
            FreeAlphaScan(alpha);
        }
    } else if (std::unique_ptr<TDibBitmap> bmp = LoadBitmap(fileName, info)) {
        AttachScanOwned(alpha.Color, std::move(bmp));
    }
    if (!alpha.Color.Bitmap) return false;
    // The picture itself is in alpha; the entry carries only name, record and texts.
    FEntry.FileName = fileName;
    FEntry.Info = info;
    if (!NoExpandExif) ExpandExif(fileName, info);
    if (OnImageLoaded) OnImageLoaded(this, FEntry);
    return true;
}

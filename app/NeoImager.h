#pragma once
// TNeoImager: loads one picture for a view, upright by its record, RAW pictures through a RAW
// component, and fills the picture's display texts.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "imaging/core/AlphaFrame.h"
#include "imaging/core/MacRaw.h"
#include "imaging/core/ScanRecords.h"
#include "pictinfo/core/PictInfo.h"
#include "platform/vcl/Components.h"

class TNeoAlpha;

using TNeoImgNotify = std::function<void(TObject* Sender, TImgEntry& AImage)>;

class TNeoImager : public TComponent {
public:
    explicit TNeoImager(TComponent* owner);
    ~TNeoImager() override;

    // The entry's file name; setting it loads the file with the imager's own record.
    const std::string& FileName() const { return FEntry.FileName; }
    void SetFileName(const std::string& fileName);

    TMacRawDLL* RawCompo = nullptr;
    // Held around each RAW decode when set: a component whose lock another holds counts as busy.
    std::mutex* RawCompoLock = nullptr;
    uint8_t RawLoadMode = 0;
    bool NoExpandExif = false;
    TNeoAlpha* AlphaCompo = nullptr;  // kept for the view; the imager draws no frame
    TNeoImgNotify OnExpandExif, OnImageLoaded;
    TNeoImgNotify OnImageFlipped;  // kept for the view; the imager turns pictures only by their record

    TImgEntry& Entry() { return FEntry; }
    const TPictInfo& OwnInfo() const { return *FOwnInfo; }

    void Clear();
    // The entry's file and record := the given ones; the record completed, the display texts filled.
    void ExpandExif(const std::string& fileName, TPictInfo* info);
    // Loads the picture into the entry's scan; OnImageLoaded in every case.
    bool LoadToEntry(const std::string& fileName, TPictInfo* info);
    // Loads the picture into the alpha scan, with its transparency for PNG, GIF and JPA files;
    // OnImageLoaded only when a picture resulted.
    bool LoadToAlphaScan(const std::string& fileName, TPictInfo* info, TAlphaScan& alpha);

private:
    std::unique_ptr<TDibBitmap> LoadBitmap(const std::string& fileName, TPictInfo* info);
    std::unique_ptr<TDibBitmap> LoadRaw(const std::string& fileName, TPictInfo* info);
    UPictInfo FOwnInfo;
    TImgEntry FEntry;
};

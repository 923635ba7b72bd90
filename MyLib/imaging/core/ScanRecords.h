#pragma once
// Records declared with the picture buffer and used by the skin set, the thumbnail lists and
// the picture view.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "imaging/core/BmpScan.h"
#include "imaging/core/MaskedStretch.h"
#include "pictinfo/core/PictInfo.h"

// The display texts of a picture's EXIF data (filled by the picture lists).
struct TExifRecDt {
    std::vector<std::string> Lines;
};

struct TImgEntry {
    std::string FileName;
    TPictInfo* Info = nullptr;  // the picture's record, owned by its list
    TBmpScan Scan;
    TExifRecDt ExifDisplay;
};

// The skin set of the control toolkit (filled by the skin loader; fields it leaves alone stay empty).
struct TMainRsc {
    TBmpScan Scan1;
    TBmpScan Scan2;
    TDibBitmap** HScrollBar = nullptr;
    TDibBitmap** VScrollBar = nullptr;
    TDibBitmap** ButtonStrip = nullptr;
    TDibBitmap** CheckStrip = nullptr;
    TDibBitmap** RadioStrip = nullptr;
    TDibBitmap** Knob = nullptr;
    TDibBitmap** KnobBase = nullptr;
    TDibBitmap** TabStrip = nullptr;
    TDibBitmap** MiniKnob = nullptr;
    TDibBitmap** Progress = nullptr;
    TDibBitmap** ProgressBase = nullptr;
    TDibBitmap** VideoKnob = nullptr;
    TDibBitmap** VKnobBase = nullptr;
    TBmpScan* TabStripScan = nullptr;
    TBmpScan* MarkScan = nullptr;
    uint8_t ArrowBind = 0;
};

// The thumbnail list's built-in pictures, TRscBmp, are the picture lists' placeholder set.

// The tile plan of smooth drawing, TMySepDIB, lives with the masked stretching routines.

// Effect-cache load and save hooks of the picture view.
using TEftCacheIO = std::function<void(void* sender, const std::string& fileName, const std::string& folder,
                                       TPictInfo*& info, int myPicId, TBmpScan& effectScan)>;
// RAW pictures decoded for the picture lists.
using TMRawLoader = std::function<void(void* sender, const std::string& fileName, const std::string& folder,
                                       TPictInfo*& info, std::unique_ptr<TDibBitmap>& bitmap)>;
// A preview bitmap and the picture's original size.
using TMPreViewLoader = std::function<void(void* sender, const std::string& fileName,
                                           std::unique_ptr<TDibBitmap>& bitmap, int& orgWidth, int& orgHeight)>;

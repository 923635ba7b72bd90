#pragma once
// The built-in pictures of the lists: placeholders, the master cover and the album templates.
#include <array>
#include <memory>
#include <vector>

#include "imaging/core/BmpScan.h"
#include "imaging/core/DibBitmap.h"

struct TRscBmp {
    std::unique_ptr<TDibBitmap> NoPhoto, ListEntry, Folder, Raw, TvFrame;
    std::array<std::unique_ptr<TDibBitmap>, 3> Movie;
    std::vector<uint8_t> MasterCover;  // stored as JPEG
    std::array<std::unique_ptr<TDibBitmap>, 3> AlbumTemplates;
    std::vector<std::unique_ptr<TDibBitmap>> DeviceIcons;  // by icon number; blank slots are empty
    TBmpScan Gold, Silver;                                 // backgrounds of the group caption bars
    TBmpScan Scan;
    TBmpScan Mark, MarkWork;  // the mark picture and a 24-bit work area of its size
};

// The program's set, loaded on first use.
TRscBmp& Placeholders();
void LoadPlaceholders(TRscBmp& r);
void FreePlaceholders(TRscBmp& r);
// Recuts the three album templates from a picture.
void SetAlbumImage(TRscBmp& r, const TDibBitmap& picture);
// The album picture the templates are cut from (our own drawing).
std::unique_ptr<TDibBitmap> MakeAlbumPicture();
// Cuts a strip of square icons (as many as its width holds of its height) into at least 8 slots.
void CutDeviceIcons(TRscBmp& r, const TDibBitmap& strip);
// The strip of drive icons, one per drive type (our own drawing).
std::unique_ptr<TDibBitmap> MakeDeviceStrip();

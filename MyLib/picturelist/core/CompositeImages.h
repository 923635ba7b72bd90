#pragma once
// Pictures made of several thumbnails: folder pictures of up to four pictures, the fallback
// chain of one record's thumbnail, and the badge shown while pictures are dragged.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/core/Geometry.h"
#include "imaging/core/DibBitmap.h"
#include "picturelist/core/PictListTypes.h"
#include "picturelist/core/ThumbProduction.h"

class TMyPictList;

// The area of the folder picture the thumbnails go into.
struct TCompositeLayout {
    TRect Area{15, 22, 163, 136};
    std::array<TRect, 4> Cells() const;
    // One picture takes the whole span from the first cell to the fourth.
    TRect Single() const;
};

// One thumbnail request.
struct TMakeThumbInfo {
    const TBitmapRing* Owner = nullptr;  // the ring of the owner list, for the decoded bitmap
    std::string CacheFolder;             // with trailing "/"
    int Width = 160, Height = 160;
    TMPreViewLoader PreviewLoader;  // JPEG kinds 1-3
    TMRawLoader MovieLoader, RawLoader;
    void* Sender = nullptr;  // handed to the loaders
    uint8_t MakeFresh = 0;   // bypasses the decoded bitmap and the cache file
};

// The thumbnail bitmap of a record (oriented); nullptr when none can be made.
std::unique_ptr<TDibBitmap> MakeThumbnailFor(TPictInfo* p, const std::string& path, const TMakeThumbInfo& request);

// From a folder sample (names joined by 0x17; a name starting with 0x19 is a sub-folder);
// nullptr for an empty sample.
std::unique_ptr<TDibBitmap> ComposeFolderImage(const std::string& folder, const std::string& sample,
                                               const TMPreViewLoader& preview, const TCompositeLayout& layout = {},
                                               void* sender = nullptr);
// Up to four records that have a thumbnail: pictures first, then folder entries.
std::vector<const TPictInfo*> PickCoverRecords(const TPictList& picts);
std::unique_ptr<TDibBitmap> ComposeListImage(const std::vector<const TPictInfo*>& records, const TDibBitmap& base,
                                             const TCompositeLayout& layout = {});
// Writes the composite of the document's first pictures as folder/<number>.jpg (quality 85).
bool SaveCompositeFolderImage(const TPicLS& doc, int32_t number, const TDibBitmap& base, const std::string& folder);

// Gives the folder entries of the list their composite pictures: from the sample in ToneText
// (then emptied), else from "@@SubImg"/<Id>.jpg below the cache root, used once and deleted.
// The number of entries that got a picture.
int MakeFolderThumbs(TMyPictList& list, const TMPreViewLoader& preview, void* sender = nullptr);

// The dragged thumbnail over stacked frames, with the count drawn on it when above 1.
std::unique_ptr<TDibBitmap> MakeDragBadge(const TDibBitmap& thumb, int count, const std::string& faceName);

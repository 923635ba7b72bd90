#pragma once
// Loading a picture as the gallery build needs it: decoded, turned upright by
// its record and cut to the record's crop. No window and no canvas state: safe
// on any thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "imaging/core/DibBitmap.h"
#include "pictinfo/core/PictInfo.h"

// The owner's RAW decoder (file, flag, record, folder); nil when it gives no
// picture.
using TRawPictLoader = std::function<std::unique_ptr<TDibBitmap>(const std::string& fileName, uint8_t flag,
                                                                 TPictInfo* info, const std::string& folder)>;

inline constexpr uint8_t kRawLoadFlag = 1;

// The RAW picture turned upright by the record and, with width > 0, shrunk into
// width x height; width and height receive the result's size. Nil without a
// loader or a picture.
std::unique_ptr<TDibBitmap> LoadRawFor(const std::string& fileName, TPictInfo* info, const std::string& folder,
                                       const TRawPictLoader& rawLoader, int& width, int& height);

// The picture of fileName upright by the record, fitted into width x height (0
// x 0 = full size) and cut to the record's crop when the crop is on; the
// free-rotation angle is not applied. width and height receive the upright size
// as loaded. Nil for an unreadable file; never raises.
std::unique_ptr<TDibBitmap> LoadPictureFor(const std::string& fileName, TPictInfo* info, const std::string& cacheKey,
                                           int& width, int& height, const TRawPictLoader& rawLoader = {}) noexcept;

// The picture's full size into the record's 16-bit fields, each side held at 32767; true when
// either field changed.
bool StorePixelSize(TPictInfo& info, int width, int height);

// The file's EXIF into a record never read (kinds 0 and 1), without the thumbnail; records read
// before keep everything. A record already edited keeps its comment and edits even then: the
// file gives only its own facts.
void ReadExifOnce(const std::string& fileName, TPictInfo& info);

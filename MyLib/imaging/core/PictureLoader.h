#pragma once
// Loading pictures by file extension: full-size, fitted (JPEGs decoded DCT-scaled when that still
// covers the box), oriented by the picture record, and the record thumbnails.
#include <memory>
#include <string>

#include "imaging/core/BmpScan.h"
#include "imaging/core/DibBitmap.h"
#include "imaging/core/JpegImage.h"
#include "pictinfo/core/PictInfo.h"

class TGraphic;

// By the extension table (".JPG" is lowered); ".bmp" in its own depth; nil when unknown or undecodable.
std::unique_ptr<TDibBitmap> LoadStreamBitmapByExt(const uint8_t* data, size_t size, const std::string& ext) noexcept;
// Raises EResNotFound for a missing resource.
std::unique_ptr<TDibBitmap> LoadResourceBitmap(const std::string& name, const std::string& ext);
std::unique_ptr<TJPEGImage> LoadResourceJpeg(const std::string& name);
// The resource loaded into a scan that owns it; an empty scan when it cannot load.
void LoadScanResource(TBmpScan& scan, const std::string& resourceName, const std::string& ext);
// The RAW module's outputs; decoding errors are raised, nil for no data or an empty picture.
std::unique_ptr<TDibBitmap> PpmStreamToBitmap(const uint8_t* data, size_t size);
std::unique_ptr<TDibBitmap> TiffStreamToBitmap(const uint8_t* data, size_t size);
std::unique_ptr<TDibBitmap> JpegStreamToBitmap(const uint8_t* data, size_t size);

std::unique_ptr<TDibBitmap> LoadPictureFileBitmap(const std::string& fileName) noexcept;
std::unique_ptr<TDibBitmap> LoadPictureViaPicture(const std::string& fileName) noexcept;
std::unique_ptr<TDibBitmap> LoadGifFileBitmap(const std::string& fileName) noexcept;
std::unique_ptr<TDibBitmap> LoadIconFileBitmap(const std::string& fileName) noexcept;
// No shell thumbnail service exists here: always nil.
std::unique_ptr<TDibBitmap> LoadShellThumbnail(const std::string& fileName, int width, int height) noexcept;
std::unique_ptr<TDibBitmap> LoadHtmlThumbnail(const std::string& fileName) noexcept;
// Fitted into W x H (aspect kept, never enlarged; W = 0 loads at full size); W, H return the
// picture's full size, or 0, 0 when nothing loads.
std::unique_ptr<TDibBitmap> LoadPictureFitted(const std::string& fileName, int& W, int& H);
// Upright by the record and fitted into W x H as shown; W, H return the upright full size.
std::unique_ptr<TDibBitmap> LoadPictureFittedOriented(const std::string& fileName, const TPictInfo* info, int& W,
                                                      int& H);
std::unique_ptr<TDibBitmap> LoadPictureByInfo(const std::string& fileName, TPictInfo* info);
// Width and height a JPEG, PNG, GIF or BMP file declares in its first bytes, without decoding;
// false for other files and unreadable headers.
bool ReadPictureFileSize(const std::string& fileName, int& width, int& height) noexcept;
// Upright thumbnail of at most 160 x 160; nil for no graphic.
std::unique_ptr<TDibBitmap> MakeInfoThumbnail(const TGraphic* graphic, const TPictInfo* info);
void StoreInfoThumbnail(const TGraphic* graphic, TPictInfo& info);

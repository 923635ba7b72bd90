#pragma once
// Bitmap creation, 24-bit copies of graphics and whole-bitmap colour passes.
#include <memory>
#include <string>

#include "imaging/core/BmpScan.h"
#include "imaging/core/Colors.h"
#include "imaging/core/DibBitmap.h"
#include "base/core/Geometry.h"

class TPicture;

// New white bitmap of 1, 4, 8, 16, 24 or 32 bits (any other depth: TDibBitmap::DefaultBitCount);
// nil when memory runs out.
std::unique_ptr<TDibBitmap> NewBitmapOfDepth(int width, int height, int bits);
std::unique_ptr<TDibBitmap> NewBitmapForRect(const TRect& r, int bits);
// Same depth, palette and channel masks as bitmap; nil when memory runs out.
std::unique_ptr<TDibBitmap> NewBitmapLike(const TDibBitmap& bitmap, int width, int height);
// 24-bit bitmap of the graphic's size with the graphic drawn over white; nil for nil.
std::unique_ptr<TDibBitmap> GraphicToBitmap24(const TGraphic* graphic);
std::unique_ptr<TDibBitmap> TryGraphicToBitmap24(const TGraphic* graphic) noexcept;
std::unique_ptr<TDibBitmap> PictureToBitmap24(const TPicture* picture);
std::unique_ptr<TDibBitmap> CloneBitmap(const TDibBitmap* bitmap);
// 1:1 copy of r (parts outside the bitmap stay white); nil on any failure.
std::unique_ptr<TDibBitmap> CopyBitmapRectToNew(const TDibBitmap* bitmap, const TRect& r) noexcept;
int GetBitmapBitCount(const TDibBitmap* bitmap);
class TJPEGImage;
class TPngImage;
// nil for nil or a JPEG without positive size; else its decoded picture as a 24-bit bitmap.
std::unique_ptr<TDibBitmap> JpegToBitmap24(const TJPEGImage* jpeg);
// The named resource read as a GIF and drawn on a new 8-bit bitmap; raises EResNotFound.
std::unique_ptr<TDibBitmap> LoadGifResourceBitmap(const std::string& name);
// The named resource as a PNG picture with its alpha; nil when it decodes empty; raises EResNotFound.
std::unique_ptr<TPngImage> LoadPngResource(const std::string& name);

bool ReplaceBitmapColor(TDibBitmap* bitmap, TColor from, TColor to);
void ReplaceScanColor(const TBmpScan& source, TBmpScan& target, TColor from, TColor to);
void ReplaceBrightPixels(TBmpScan& scan, uint8_t threshold, TColor color);
void CopyScanAreaColorScaled(const TBmpScan& source, TBmpScan& target, double red, double green, double blue);
bool MakeGrayMaskScan(const TBmpScan& source, TBmpScan& mask);

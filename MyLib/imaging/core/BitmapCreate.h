#pragma once
// New bitmaps: of a depth, like another, copies of a bitmap or a rectangle, 24-bit copies of graphics.
#include <memory>

#include "imaging/core/DibBitmap.h"
#include "base/core/Geometry.h"

class TJPEGImage;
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
// nil for nil or a JPEG without positive size; else its decoded picture as a 24-bit bitmap.
std::unique_ptr<TDibBitmap> JpegToBitmap24(const TJPEGImage* jpeg);

#pragma once
// Bitmaps from resources and whole-bitmap colour passes.
#include <memory>
#include <string>

#include "imaging/core/BitmapCreate.h"
#include "imaging/core/BmpScan.h"
#include "imaging/core/Colors.h"
#include "imaging/core/DibBitmap.h"
#include "base/core/Geometry.h"

class TPngImage;
// The named resource read as a GIF and drawn on a new 8-bit bitmap; raises EResNotFound.
std::unique_ptr<TDibBitmap> LoadGifResourceBitmap(const std::string& name);
// The named resource as a PNG picture with its alpha; nil when it decodes empty; raises EResNotFound.
std::unique_ptr<TPngImage> LoadPngResource(const std::string& name);

bool ReplaceBitmapColor(TDibBitmap* bitmap, TColor from, TColor to);
void ReplaceScanColor(const TBmpScan& source, TBmpScan& target, TColor from, TColor to);
void ReplaceBrightPixels(TBmpScan& scan, uint8_t threshold, TColor color);
void CopyScanAreaColorScaled(const TBmpScan& source, TBmpScan& target, double red, double green, double blue);
bool MakeGrayMaskScan(const TBmpScan& source, TBmpScan& mask);

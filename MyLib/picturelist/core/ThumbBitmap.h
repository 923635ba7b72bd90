#pragma once
// Stored thumbnail blocks as bitmaps, a record's block dropped, and bitmaps turned by a record's orientation.
#include <memory>
#include <string>

#include "imaging/core/DibBitmap.h"
#include "pictinfo/core/PictInfo.h"

// nil without a thumbnail or when it does not decode; never larger than maxW x maxH.
std::unique_ptr<TDibBitmap> ThumbToBitmap(const TPictInfo& p, int maxW, int maxH);
// A new bitmap turned by the EXIF orientation composed with the user's rotation; nil when upright.
std::unique_ptr<TDibBitmap> OrientByInfo(const TDibBitmap* bitmap, TPictInfo& p, const std::string& path);
// The EXIF thumbnail of a file as a 24-bit bitmap; nil when it has none.
std::unique_ptr<TDibBitmap> LoadExifThumbBitmap(const std::string& path);
// The record's stored block dropped (its size with it).
void DropThumbBlock(TPictInfo& p);

#pragma once
// Lossless turns and flips by EXIF orientation value or program orientation code.
#include <memory>
#include <string>

#include "imaging/core/DibBitmap.h"
#include "pictinfo/core/ExifReader.h"

// EXIF values: 1 copy, 2 mirror, 3 turn 180, 4 flip, 5 transpose, 6 turn right, 7 transverse,
// 8 turn left. Same depth and palette; nil when it cannot be made; other values: blank result.
std::unique_ptr<TDibBitmap> OrientBitmapExif(const TDibBitmap* bitmap, int value);
// By program code (1..8), mapped to its EXIF value.
std::unique_ptr<TDibBitmap> OrientBitmap(const TDibBitmap* bitmap, int code);
std::unique_ptr<TDibBitmap> RotateBitmapLeft(const TDibBitmap* bitmap);
std::unique_ptr<TDibBitmap> RotateBitmapRight(const TDibBitmap* bitmap);
// The program code that shows the record's picture upright (1 for none).
int OrientCodeOfInfo(const TPictInfo* info);
// Replaces bitmap by its upright form when the record's code is above 1 (swapped := code > 4);
// false, bitmap kept, when the turned bitmap cannot be made. No record or bitmap: nothing.
bool OrientBitmapByInfo(std::unique_ptr<TDibBitmap>& bitmap, const TPictInfo* info, bool& swapped);
bool SaveOrientationToExif(const std::string& fileName, TPictInfo& info, ExifInfo& ctx, bool force);

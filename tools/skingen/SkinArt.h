#pragma once
// The skin pictures, drawn on the core bitmap. White is transparent in every skin; visible pixels
// keep every channel at 254 or below (the knob routines make any pixel with a 255 see-through).
#include <memory>
#include <string>
#include <vector>

#include "imaging/core/DibBitmap.h"

struct TSkinPicture {
    std::string Name;  // the resource name; the file is Name + Ext
    std::unique_ptr<TDibBitmap> Bitmap;
    std::string Ext = ".png";  // ".gif" for an 8-bit picture
};

std::vector<TSkinPicture> DrawSkinPictures();

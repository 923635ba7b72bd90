#pragma once
// The main window's own pictures, drawn on the core bitmap: the program's mark, the album picture
// the lists cut their cover templates from, and the two end icons of the size sliders.
#include <memory>
#include <string>
#include <vector>

#include "imaging/core/DibBitmap.h"

struct TWindowPicture {
    std::string Name;  // the resource name; the file is Name + ".png"
    std::unique_ptr<TDibBitmap> Bitmap;
};

std::vector<TWindowPicture> DrawWindowPictures();

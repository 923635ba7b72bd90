#pragma once
// The program's own pictures embedded in it (drawn by tools/icongen), as window bitmaps.
#include <memory>

#include "platform/vcl/Bitmap.h"

// The 24-bit bitmap of the embedded PNG of that name; nullptr when there is none.
std::unique_ptr<TBitmap> LoadWindowPicture(const char* name);

#pragma once
// The small tool icons of the main window, drawn at start: a rounded face with a symbol.
#include <memory>
#include <string>

#include "platform/vcl/Bitmap.h"

std::unique_ptr<TBitmap> MakeToolIcon(const std::string& symbol, TColor face, int size = 24);

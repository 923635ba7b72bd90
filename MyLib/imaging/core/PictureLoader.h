#pragma once
// Loading pictures by file extension.
#include <memory>
#include <string>

#include "imaging/core/DibBitmap.h"

// Bitmap decoded from the program's carried resource with the decoder for ext;
// raises EResNotFound for a missing resource.
std::unique_ptr<TDibBitmap> LoadResourceBitmap(const std::string& name, const std::string& ext);

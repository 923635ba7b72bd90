#pragma once
// The cover picture of an album file.
#include <cstdint>
#include <vector>

#include "picturelist/core/PictListTypes.h"

// The cover as a JPEG of quality 90; the stored master cover for a list without pictures.
std::vector<uint8_t> MakeAlbumCover(TPicLS& doc, bool headMode = false, bool* changed = nullptr);

#pragma once
// The cover picture of an album file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imaging/core/DibBitmap.h"
#include "picturelist/core/PictListTypes.h"

// The face the lists draw their texts in.
extern const char* const kListFontName;

// Pictures of both lists without the list entries of the first.
int CoverPictureCount(const TPicLS& doc);
// Draws the count right-aligned in the lower band of the cover, gold over a black shadow
// (and again in red in head mode).
void DrawCoverCount(TDibBitmap& cover, int count, const std::string& faceName, bool headMode);
// The cover as a 24-bit bitmap; nullptr for a list without pictures or when none can be made.
std::unique_ptr<TDibBitmap> MakeAlbumCoverBitmap(TPicLS& doc, bool headMode = false, bool* changed = nullptr,
                                                 const std::string& faceName = kListFontName);
// The cover as a JPEG of quality 90; the stored master cover for a list without pictures.
std::vector<uint8_t> MakeAlbumCover(TPicLS& doc, bool headMode = false, bool* changed = nullptr,
                                    const std::string& faceName = kListFontName);

#pragma once
// Decoded pictures for the movie as rows of alpha, red, green, blue bytes (colours premultiplied,
// a clear pixel four zeros); kept apart from the movie headers.
#include <cstdint>
#include <string>
#include <vector>

struct TArgbPicture {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Argb;
};

// PNG bytes: the alpha channel or the transparent colour becomes alpha.
bool DecodePngArgb(const uint8_t* data, size_t size, TArgbPicture& out);
bool LoadPngFileArgb(const std::string& fileName, TArgbPicture& out);
bool LoadGifFileArgb(const std::string& fileName, TArgbPicture& out);
// Any format the picture loader reads, opaque.
bool LoadPictureFileArgb(const std::string& fileName, TArgbPicture& out);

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

bool LoadGifFileArgb(const std::string& fileName, TArgbPicture& out);
// Any format the picture loader reads, opaque.
bool LoadPictureFileArgb(const std::string& fileName, TArgbPicture& out);

#pragma once
// A minimal EXIF block for a freshly encoded JPEG: camera name, orientation and
// the shooting date.
#include <cstdint>
#include <string>
#include <vector>

struct TExifStamp {
    std::string Make, Model;
    std::string Date;  // "YYYY:MM:DD HH:MM:SS"
    int Width = 0, Height = 0;
    std::vector<uint8_t> Thumbnail;  // a small JPEG, or empty
};

// Inserts an APP1 "Exif" segment after the SOI marker (dropping a JFIF APP0
// segment).
std::vector<uint8_t> StampExif(const std::vector<uint8_t>& jpeg, const TExifStamp& stamp);

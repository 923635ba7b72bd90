#pragma once
// Pictures, folders and lists the gallery tests build on (no movie headers here).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "picturelist/core/PictListTypes.h"

// A fresh folder below the temporary folder, removed with the object; Path ends in "/".
struct TGalleryTemp {
    std::string Path;
    explicit TGalleryTemp(const std::string& name);
    ~TGalleryTemp();
};

// A JPEG of w x h with a gradient that depends on seed.
void WriteTestJpeg(const std::string& path, int w, int h, int seed, int quality = 85);
void WriteTestPng(const std::string& path, int w, int h);

// Colours of the four quarters of an upright oriented picture: top left, top right, bottom left,
// bottom right (RGB).
extern const uint8_t QuarterColors[4][3];
// A camera or phone JPEG whose upright picture is w x h in the four quarter colours, stored turned
// so that the EXIF orientation (1 to 8) puts it upright; a camera file carries a JPEG thumbnail in
// IFD1, a phone file has no IFD1. Dated 2021:05:06 07:08:09, made by "Tovarel" model "Look".
void WriteOrientedJpeg(const std::string& path, int w, int h, int orientation, bool camera);
// An upright camera JPEG of w x h (as above) whose EXIF user comment holds the comment text, as a
// camera or the picture editor writes it (no link before it).
void WriteCommentedJpeg(const std::string& path, int w, int h, const std::string& comment);
// Width and height of a JPEG or PNG file; false when it does not decode.
bool PictureSize(const std::string& path, int& w, int& h);

// A picture list of the files (all in one folder), ids from 1.
std::unique_ptr<TPIOTBL> MakePictureList(const std::string& folder, const std::vector<std::string>& names);

std::string ReadFileText(const std::string& path);

#pragma once
// Pictures into a movie as bitmap characters: JPEG files as they are, anything else lossless.
#include <string>

#include "gallery/PictureDecode.h"

class TFlashMovie;
class TFlashImage;
struct TAlphaScan;

TFlashImage* AddPictureFile(TFlashMovie& movie, const std::string& fileName, int& width, int& height);
TFlashImage* AddPngResourceImage(TFlashMovie& movie, const std::string& name, int& width, int& height);
TFlashImage* AddPngFileImage(TFlashMovie& movie, const std::string& fileName, int& width, int& height);
TFlashImage* AddGifFileImage(TFlashMovie& movie, const std::string& fileName, int& width, int& height);
TFlashImage* AddOtherPictureImage(TFlashMovie& movie, const std::string& fileName, int& width, int& height);
// PNG bytes: the alpha channel or the transparent colour becomes the image's alpha; an opaque PNG
// is stored with alpha 255. Nil when the PNG is missing, empty or unreadable.
TFlashImage* AddPngImage(TFlashMovie& movie, const uint8_t* data, size_t size, int& width, int& height);
// Lossless data with alpha 255 - mask (all 255 without a mask); nil without a colour picture.
TFlashImage* AddAlphaScanImage(TFlashMovie& movie, const TAlphaScan& scan, int& width, int& height);
TFlashImage* AddArgbImage(TFlashMovie& movie, const TArgbPicture& picture, int& width, int& height);

#pragma once
// Pictures into a movie as bitmap characters: JPEG files as they are, anything else lossless.
#include <string>

#include "gallery/PictureDecode.h"

class TFlashMovie;
class TFlashImage;

TFlashImage* AddPictureFile(TFlashMovie& movie, const std::string& fileName, int& width, int& height);
TFlashImage* AddPngResourceImage(TFlashMovie& movie, const std::string& name, int& width, int& height);
TFlashImage* AddPngFileImage(TFlashMovie& movie, const std::string& fileName, int& width, int& height);
TFlashImage* AddGifFileImage(TFlashMovie& movie, const std::string& fileName, int& width, int& height);
TFlashImage* AddOtherPictureImage(TFlashMovie& movie, const std::string& fileName, int& width, int& height);
TFlashImage* AddArgbImage(TFlashMovie& movie, const TArgbPicture& picture, int& width, int& height);

#pragma once
// The picture record and its EXIF routines live with the picture lists.
#include "picturelist/core/ExifReader.h"
#include "picturelist/core/PictInfo.h"

using TExifContext = ExifInfo;

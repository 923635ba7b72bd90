#pragma once
// The picture toolbox: bitmaps, picture buffers, conversions, loaders and codecs.
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/BmpCodec.h"
#include "imaging/core/BmpScan.h"
#include "imaging/core/Colors.h"
#include "imaging/core/DibBitmap.h"
#include "imaging/core/Graphic.h"
#include "imaging/core/Picture.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/Resources.h"

#pragma once
// Stand-in for the movie's shape factories until the movie writer carries them itself: each adds
// a shape character drawn in pixels, ready for its fill and line style.
#include <cstdint>
#include <vector>

#include "swf/FlashMovie.h"
#include "swf/FlashShape.h"

TFlashShape* GAddShape(TFlashMovie& m);
TFlashShape* GAddRectangle(TFlashMovie& m, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
TFlashShape* GAddRoundRect(TFlashMovie& m, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t radius);
TFlashShape* GAddCircle(TFlashMovie& m, int32_t x, int32_t y, int32_t r);
TFlashShape* GAddDiamond(TFlashMovie& m, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
TFlashShape* GAddPolygon(TFlashMovie& m, const std::vector<TFlashPoint>& points);
TFlashShape* GAddPolyline(TFlashMovie& m, const std::vector<TFlashPoint>& points);
TFlashShape* GAddLine(TFlashMovie& m, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
TFlashShape* GAddStar(TFlashMovie& m, int32_t x, int32_t y, int32_t r1, int32_t r2, int n);

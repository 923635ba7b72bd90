#pragma once
// The date box in the bottom right corner of the picture area.
#include "base/core/Geometry.h"

// showDateFrame is stored as at most 2.
inline int DateFrameValue(int value) { return value > 2 ? 2 : value; }

// 110 wide from 128 to 18 pixels left of the area's right edge, 36 high, its
// top showDateFrame x 15 + 3 above the area's bottom; empty for showDateFrame
// 0.
TRect DateBoxRect(const TRect& pictArea, int showDateFrame);
// The 16-pixel line of the date inside the box, 6 pixels in from its left,
// centred in its height.
TRect DateTextRect(const TRect& box);
// The box is tinted towards grey only with an alpha above 50, at level 255 -
// alpha.
inline bool DateBoxTinted(int showDateAlpha) { return showDateAlpha > 50; }
inline int DateBoxTintLevel(int showDateAlpha) { return 255 - showDateAlpha; }

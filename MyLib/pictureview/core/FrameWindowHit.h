#pragma once
// Where a press lands on the frame window of the alpha frame overlay.
#include "base/core/Geometry.h"

// 0 outside, 1 move, 2 right edge, 3 bottom edge, 4 left edge, 5 top edge, 6 bottom-right corner;
// the edges are 5 pixels wide.
int FrameWindowHit(const TRect& window, int x, int y);

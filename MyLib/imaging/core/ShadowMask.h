#pragma once
#include "imaging/core/BmpScan.h"
#include "imaging/core/Colors.h"

// Replaces the picture by its shadow mask: every pixel that differs from keyColor casts a black
// pixel moved by (shiftX, shiftY), blurred by count + 1 split-blur passes at distance; pure black
// pixels of the picture stay black, and nearly white blurred pixels become keyColor. The icons
// use distance 1, count 2, white, 2, 2.
void MakeShadowMask(TBmpScan& scan, int distance, int count, TColor keyColor, int shiftX, int shiftY);

#pragma once
#include <cstdint>

#include "imaging/core/BmpScan.h"

// Blends every pixel of a 24-bit scan toward colour ($BBGGRR): each channel becomes
// (channel * (256 - a) + colour channel * a) div 256, with a = amount mod 256.
void BlendScanToColor(const TBmpScan& scan, int amount, uint32_t color);

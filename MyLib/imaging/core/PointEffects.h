#pragma once
// Point operations on 24-bit scans (bytes blue, green, red). A routine ending in "To" reads the
// source's work area and writes pixel (i, j) of it to the destination at (X + i, Y + j); the
// in-place form passes one scan as both. Results are clamped to 0..255.
#include <array>
#include <cstdint>

#include "imaging/core/BlendScan.h"  // BlendScanToColor
#include "imaging/core/BmpScan.h"
#include "base/core/Geometry.h"

// Red 0..255, green 256..511, blue 512..767.
using TChannelTables = std::array<uint8_t, 768>;

// The whole source bitmap drawn 1:1 at (0, 0) of the destination bitmap.
void CopyScanBitmap(const TBmpScan& src, TBmpScan& dst);

void InvertScanTo(const TBmpScan& src, TBmpScan& dst);
void InvertScan(TBmpScan& scan);

// Round(0.3 x byte 0 + 0.59 x byte 1 + 0.11 x byte 2) into all three bytes. The weights follow
// memory order, so blue weighs 0.3 and red 0.11: the greyed icons of the skins look this way.
void GrayScaleScanTo(const TBmpScan& src, TBmpScan& dst);
void GrayScaleScan(TBmpScan& scan);

// Away from or toward 127 by |127 - c| x amount div 255; 0 copies.
void ContrastScanTo(const TBmpScan& src, TBmpScan& dst, int amount);
void ContrastScan(TBmpScan& scan, int amount);

// Gamma amount / 20 + 1 (amount / 100 + 1 below 0) on all channels; 0 copies.
void BrightnessScanTo(const TBmpScan& src, TBmpScan& dst, int amount);

void LightenScanTo(const TBmpScan& src, TBmpScan& dst, int amount);
void LightenScan(TBmpScan& scan, int amount);
void DarkenScanTo(const TBmpScan& src, TBmpScan& dst, int amount);
void DarkenScan(TBmpScan& scan, int amount);

// Each channel m + factor x (c - m) div 255 around the mean m. Factor 255 keeps the picture and
// factor 0 copies it unchanged (it does not give grey): the callers rely on both.
void SaturationScanTo(const TBmpScan& src, TBmpScan& dst, int factor);
void SaturationScan(TBmpScan& scan, int factor);

// Pixels whose mean is above the threshold inverted; a threshold <= 0 copies.
void SolarizeScanTo(const TBmpScan& src, TBmpScan& dst, int threshold);
// Step x Round(c / step), at most 255; a step <= 0 copies.
void PosterizeScanTo(const TBmpScan& src, TBmpScan& dst, int step);

void ApplyChannelTables(const TBmpScan& src, TBmpScan& dst, const TChannelTables& tables);
// Identity, then table copied into red (mask bit 1), green (2) and blue (4).
void SetChannelTables(TChannelTables& tables, const std::array<uint8_t, 256>& table, int mask);
void GammaChannelTables(TChannelTables& tables, int mask, double gamma);
void GammaScanTo(const TBmpScan& src, TBmpScan& dst, int mask, double gamma);

// Pure black and pure white exchanged inside rect; twice restores the picture.
void SwapBlackWhite(TBmpScan& scan, const TRect& rect, int& highCount, int& blackCount);

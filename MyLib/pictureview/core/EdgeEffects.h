#pragma once
// Emboss and edge trace.
#include <array>
#include <cstdint>

#include "imaging/core/BmpScan.h"
#include "imaging/core/DibBitmap.h"

// ((255 - source(x + 3, y + 1)) + source(x, y)) shr 1 per channel; the last row and the last
// three columns of the destination keep their values.
void EmbossScanTo(const TBmpScan& src, TBmpScan& dst);
void EmbossScan(TBmpScan& scan);

// The trace compares pictures reduced to this fixed 256-colour palette: the 6 x 6 x 6 colour
// cube (levels 0, 51, ..., 255; index 36 r + 6 g + b) followed by 40 greys between its steps.
const std::array<TRGBQuad, 256>& TracePalette();
// Index of the nearest palette colour (squared distance; the lower index on a tie).
uint8_t TracePaletteIndex(uint8_t blue, uint8_t green, uint8_t red);

// Marks (black) the pixels where the reduced picture changes; false when the reduced copy cannot
// be made. Marks land at the source's work-area coordinates in the destination.
bool TraceEdges(const TBmpScan& src, TBmpScan& dst, int passes);
// The destination rectangle filled white, then TraceEdges.
void TraceScanTo(const TBmpScan& src, TBmpScan& dst, int passes);
// One pass, then every pixel with a channel above 50 made white.
void TraceScanLines(const TBmpScan& src, TBmpScan& dst);
// Traced through a white temporary copied back over the work area.
void TraceScan(TBmpScan& scan, int passes);

#pragma once
// Scaling a scan onto another with an 8-bit mask and a level, grey masks, and the tile plan for
// drawing large pictures smoothly in pieces (printing).
#include <functional>
#include <memory>
#include <vector>

#include "imaging/core/BmpScan.h"
#include "imaging/core/DibBitmap.h"
#include "base/core/Geometry.h"

// The whole source mapped onto `frame`; only `part` of it is drawn. Mask may be empty.
void StretchScanMasked(const TBmpScan& source, TBmpScan& dest, const TBmpScan& mask, bool smooth, int level,
                       const TRect& part, const TRect& frame);
// Mask byte m (the mask has the source's geometry): m = skip leaves the destination, m = 255 - skip
// writes the value, others mix (value (255 - m) + dest m) shr 8; then the level.
void StretchScanMaskedRect(const TBmpScan& source, TBmpScan& dest, const TBmpScan& mask, bool smooth, int skip,
                           int level, const TRect& destRect, const TRect& sourceRect);
void StretchScanBlendNearest(const TBmpScan& source, TBmpScan& dest, const TRect& sourceRect, int level,
                             const TRect& destRect);
void ScaleToGrayMask(const TDibBitmap* bitmap, TBmpScan& mask, int w, bool smooth, int h);
bool RectHasInk(const TBmpScan& scan, const TRect& rect);

// The tile plan of a w x h picture drawn into a Wd x Hd rectangle.
struct TMySepDIB {
    int DestWidth = 0, DestHeight = 0;
    int FactorX = 1, FactorY = 1;  // subsampling left to the final system stretch
    int WorkWidth = 0, WorkHeight = 0;
    long double ScaleX = 0, ScaleY = 0;
    int Columns = 0, Rows = 0;
    int TileWidth = 0, TileHeight = 0;  // source tile
    int DestTileWidth = 0, DestTileHeight = 0;
    int BufferWidth = 0, BufferHeight = 0;  // largest stretched tile
};

TMySepDIB PlanSmoothTiles(int w, int h, int destWidth, int destHeight, bool noSubsample);

struct TSmoothTile {
    TRect Source;  // part of the picture
    TRect Dest;    // where it goes on the target
    TRect Scaled;  // the used part of the tile bitmap, from (0, 0)
};

// The tiles of the plan, the last row and column taking the rest of the picture.
std::vector<TSmoothTile> SmoothTiles(const TMySepDIB& plan, int w, int h, const TRect& destRect);

// Draws the scan into rect in tiles: each tile with ink is scaled in software into a buffer of at
// most one tile and handed to `draw` (bitmap, used part, target rectangle) for the final stretch.
// Rotate draws a turned copy into the transposed rectangle. False when no tile buffer was made.
using TTileSink = std::function<void(const TDibBitmap& tile, const TRect& used, const TRect& dest)>;
bool DrawScanSmooth(const TBmpScan& scan, const TRect& rect, bool noSubsample, bool rotate, bool smooth,
                    const TTileSink& draw);

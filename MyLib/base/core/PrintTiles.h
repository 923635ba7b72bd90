#pragma once
#include "base/core/Geometry.h"
#include <cstdint>
#include <string>
#include <vector>

// How many tiles of one size fit on a sheet, turned when that gives more, with extra turned
// tiles in one leftover strip (the right one first).
struct TPrintTiles {
    int32_t Cols = 0, Rows = 0;
    uint8_t Turned = 0;
    int32_t StripCols = -1, StripRows = 0;    // right strip; StripCols -1 when none
    int32_t BottomCols = 0, BottomRows = -1;  // bottom strip; BottomRows -1 when none
    int32_t WidthMM = 0, HeightMM = 0;        // filled by the caller
    int32_t WidthDots = 0, HeightDots = 0;
    std::string Caption;
};

void CalcPrintTiles(int32_t W, int32_t H, int32_t w, int32_t h, TPrintTiles& tiles);

// What drawing the tiles of a W x H sheet at (X, Y) consists of: the sheet outline, the grid lines
// of the main tiles and of the strip, and the caption text drawn at (X + 3, Y + 3).
struct TPrintTilesDrawing {
    TRect Sheet;
    std::vector<std::pair<TPoint, TPoint>> Lines;
    std::string Text;  // empty when the tiles have no caption
};
TPrintTilesDrawing PrintTilesDrawing(int32_t W, int32_t H, int32_t tileW, int32_t tileH, int32_t X, int32_t Y,
                                     const TPrintTiles& tiles);

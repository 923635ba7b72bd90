#pragma once
#include <cstdint>
#include <string>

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

/*
 * Works out how many equal tiles fit on a sheet and lists the lines that draw them. CalcPrintTiles
 * fills the counts, and PrintTilesDrawing reads them back with the same sheet and tile sizes; it
 * turns the tile itself, so it must be given the unturned size.
 */
#include "base/core/PrintTiles.h"
#include "base/core/Format.h"
#include <utility>

void CalcPrintTiles(int32_t W, int32_t H, int32_t w, int32_t h, TPrintTiles& t) {
    if (w <= 0 || h <= 0) {  // nothing fits a tile without a size
        t.Cols = t.Rows = 0;
        t.Turned = 0;
        t.StripCols = t.BottomRows = -1;
        return;
    }
    int32_t tw, th;
    // A tie keeps the tiles unturned. Sheet 100 x 60 with tile 30 x 50 holds 3 x 1 upright but 2 x
    // 2 turned, so it is turned.
    if ((W / w) * (H / h) < (W / h) * (H / w)) {
        t.Cols = W / h;
        t.Rows = H / w;
        t.Turned = 1;
        tw = h;
        th = w;
    } else {
        t.Cols = W / w;
        t.Rows = H / h;
        t.Turned = 0;
        tw = w;
        th = h;
    }
    t.StripCols = -1;
    t.BottomRows = -1;
    // Strip tiles lie across the main ones, th wide and tw high. Sheet 100 x 100 with tile 60 x 40
    // has 1 x 2 main tiles and 40 left on the right, room for one more. StripRows and BottomCols
    // are written only with their strip, so test StripCols and BottomRows first.
    if (W - tw * t.Cols >= th && H >= tw) {
        t.StripCols = (W - tw * t.Cols) / th;
        t.StripRows = H / tw;
    } else if (H - th * t.Rows >= tw && W >= th) {
        t.BottomRows = (H - th * t.Rows) / tw;
        t.BottomCols = W / th;
    }
}

TPrintTilesDrawing PrintTilesDrawing(int32_t W, int32_t H, int32_t tileW, int32_t tileH, int32_t X, int32_t Y,
                                     const TPrintTiles& t) {
    TPrintTilesDrawing d;
    int32_t tw = tileW, th = tileH;
    if (t.Turned) std::swap(tw, th);
    d.Sheet = {X, Y, X + W, Y + H};
    auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) { d.Lines.push_back({{x1, y1}, {x2, y2}}); };
    // One line more than there are tiles: 2 rows need 3 lines.
    for (int32_t i = 0; i <= t.Rows; ++i) line(X, Y + i * th, X + tw * t.Cols, Y + i * th);
    for (int32_t i = 0; i <= t.Cols; ++i) line(X + i * tw, Y, X + i * tw, Y + th * t.Rows);
    if (t.StripCols >= 0) {
        int32_t x0 = X + tw * t.Cols;
        for (int32_t i = 0; i <= t.StripRows; ++i) line(x0, Y + i * tw, x0 + th * t.StripCols, Y + i * tw);
        for (int32_t i = 0; i <= t.StripCols; ++i) line(x0 + i * th, Y, x0 + i * th, Y + tw * t.StripRows);
    } else if (t.BottomRows >= 0) {
        int32_t y0 = Y + th * t.Rows;
        for (int32_t i = 0; i <= t.BottomRows; ++i) line(X, y0 + i * tw, X + th * t.BottomCols, y0 + i * tw);
        for (int32_t i = 0; i <= t.BottomCols; ++i) line(X + i * th, y0, X + i * th, y0 + tw * t.BottomRows);
    }
    if (!t.Caption.empty())
        d.Text = t.Caption + "\r\n" + DFormat("%4d x %4d(mm)", t.WidthMM, t.HeightMM) + "\r\n" +
            DFormat("%4d x %4d(dot)", t.WidthDots, t.HeightDots);
    return d;
}

#include "base/core/PrintTiles.h"

void CalcPrintTiles(int32_t W, int32_t H, int32_t w, int32_t h, TPrintTiles& t) {
    if (w <= 0 || h <= 0) {  // nothing fits a tile without a size
        t.Cols = t.Rows = 0;
        t.Turned = 0;
        t.StripCols = t.BottomRows = -1;
        return;
    }
    int32_t tw, th;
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
    if (W - tw * t.Cols >= th && H >= tw) {
        t.StripCols = (W - tw * t.Cols) / th;
        t.StripRows = H / tw;
    } else if (H - th * t.Rows >= tw && W >= th) {
        t.BottomRows = (H - th * t.Rows) / tw;
        t.BottomCols = W / th;
    }
}

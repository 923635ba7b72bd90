/*
 * Sorts a point into the window's edge strips, testing right, left, bottom, then top, so the
 * earlier edge wins a shared corner.
 */
#include "pictureview/core/FrameWindowHit.h"

namespace {
constexpr int kEdge = 5;
}

int FrameWindowHit(const TRect& w, int x, int y) {
    if (x < w.Left || x >= w.Right || y < w.Top || y >= w.Bottom) return 0;
    if (x < w.Right - kEdge) {
        if (x <= w.Left + kEdge) return 4;
        if (y >= w.Bottom - kEdge) return 3;
        if (y > w.Top + kEdge) return 1;
        return 5;
    }
    return y < w.Bottom - kEdge ? 2 : 6;
}

/*
 * Computes which part of a picture is visible at a zoom ratio and where it lands in the view.
 * ZoomLayout takes MagRatio and ZoomCenter as the request, fills in the other fields, then
 * overwrites both with what was achieved. A negative ratio is therefore replaced by the fitted
 * one, and must be set again to ask for another fit.
 */
#include "pictureview/core/CanvasZoom.h"

#include <algorithm>
#include <cmath>

#include "base/core/FitRects.h"
#include "base/core/Numbers.h"

TRect LayoutPictureIn(int W, int H, const TRect& pictArea, const TFlameSpace& margin) {
    TRect inner = InsetRect4(pictArea, margin.LeftTopX, margin.LeftTopY, margin.RightBottomX, margin.RightBottomY);
    return FitBoxInRectShrinkOnly(W, H, inner);
}

void ZoomLayout(TZoomState& z, int W, int H, const TRect& pictArea, const TFlameSpace& margin) {
    if (z.MagRatio < 0) {
        z.PictDest = LayoutPictureIn(W, H, pictArea, margin);
        z.ZoomSize = RectSize(z.PictDest);
        z.ZoomSource = TRect{0, 0, W, H};
        z.ZoomWindow = z.PictDest;
        z.ZoomFits = true;
    } else {
        const int zw = static_cast<int>(std::ceil(z.MagRatio * W));
        const int zh = static_cast<int>(std::ceil(z.MagRatio * H));
        z.ZoomSize = TSize{zw, zh};
        // Overflow is measured against the whole area; the margins enter through LayoutPictureIn.
        if (zw > pictArea.Width() || zh > pictArea.Height()) {
            const int sw = std::min(pictArea.Width(), zw), sh = std::min(pictArea.Height(), zh);
            z.PictDest = LayoutPictureIn(sw, sh, pictArea, margin);
            // The cap is needed because of the ceil above: 100 pixels at 0.333 give 34, and 34 /
            // 0.333 is about 102.
            const double ww = std::min<double>(sw / z.MagRatio, W), wh = std::min<double>(sh / z.MagRatio, H);
            // Shifts the view back inside the picture: width 1000, ratio 2 and 500 shown pixels
            // see 250, so a centre at 950 gives left 750 instead of 825.
            const double left = std::clamp(z.ZoomCenter.X - ww / 2, 0.0, std::max(0.0, W - ww));
            const double top = std::clamp(z.ZoomCenter.Y - wh / 2, 0.0, std::max(0.0, H - wh));
            z.ZoomSource = TRect{static_cast<int32_t>(std::max<int64_t>(0, Round(left))),
                                 static_cast<int32_t>(std::max<int64_t>(0, Round(top))),
                                 static_cast<int32_t>(std::min<int64_t>(W, Round(left + ww))),
                                 static_cast<int32_t>(std::min<int64_t>(H, Round(top + wh)))};
            // Uses the unrounded left, so rounding is not magnified: 10.4 at ratio 8 gives 83,
            // where 10 would give 80.
            const int wl = static_cast<int>(Round(left * z.MagRatio)), wt = static_cast<int>(Round(top * z.MagRatio));
            z.ZoomWindow = TRect{wl, wt, std::min(zw, wl + sw), std::min(zh, wt + sh)};
            z.ZoomFits = false;
        } else {
            z.ZoomSource = TRect{0, 0, W, H};
            z.PictDest = LayoutPictureIn(zw, zh, pictArea, margin);
            z.ZoomSize = RectSize(z.PictDest);
            z.ZoomWindow = TRect{0, 0, z.ZoomSize.cx, z.ZoomSize.cy};
            z.ZoomFits = z.ZoomSize.cx == W && z.ZoomSize.cy == H;
        }
    }
    // Taken from the clamped source, so a centre requested too near an edge does not carry over to
    // the next call.
    z.ZoomCenter = TPoint{z.ZoomSource.Left + z.ZoomSource.Width() / 2, z.ZoomSource.Top + z.ZoomSource.Height() / 2};
    z.ZoomedCenter = TPoint{z.ZoomWindow.Left + z.ZoomWindow.Width() / 2, z.ZoomWindow.Top + z.ZoomWindow.Height() / 2};
    // The ratio follows the whole-pixel size: 34 of 100 pixels reads back as 0.34.
    if (W > 0) z.MagRatio = double(z.ZoomSize.cx) / W;
    else if (H > 0) z.MagRatio = double(z.ZoomSize.cy) / H;
}

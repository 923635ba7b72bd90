#pragma once
// Placement of the picture on the canvas and its zoom window: plain geometry,
// shared by the canvas and anything that must know where a picture is drawn.
#include "base/core/Geometry.h"

// The canvas's margins around the picture inside its area.
struct TFlameSpace {
    int32_t LeftTopX = 0, LeftTopY = 0, RightBottomX = 0, RightBottomY = 0;
    bool operator==(const TFlameSpace&) const = default;
};

// A W x H picture centred in the area less the margins, never enlarged.
TRect LayoutPictureIn(int W, int H, const TRect& pictArea, const TFlameSpace& margin);

struct TZoomState {
    double MagRatio = 1;
    TPoint ZoomCenter;    // in picture coordinates
    TPoint ZoomedCenter;  // in zoomed coordinates
    TRect ZoomSource;     // part of the picture shown
    TSize ZoomSize;       // the whole picture zoomed
    TRect ZoomWindow;     // the shown part within ZoomSize
    TRect PictDest;       // where it is drawn in the view
    bool ZoomFits = true;
};

// Lays out a W x H picture zoomed by MagRatio about ZoomCenter; MagRatio below
// 0 fits it.
void ZoomLayout(TZoomState& z, int W, int H, const TRect& pictArea, const TFlameSpace& margin);

inline constexpr double kWheelZoomStep = 0.2;

#pragma once
// The geometry of playing the marked areas as a pan and zoom: the frame count,
// the step of every tick, and the part of the source each frame shows.
#include <vector>

#include "base/core/Geometry.h"

struct TAreaPlayParams {
    int VideoFrameNumber = 100;  // frames of one move
    int VideoWaitCount = 0;      // frames of rest after each move
    bool VideoLoop = false;
    bool VideoPlayReverse = false;
};

// (moves + rests) x (areas - 1); 0 with fewer than two areas.
int AreaFrameCount(const TAreaPlayParams& p, int areaCount);
// The frame a start of playback shows: the last one when played in reverse.
int AreaFirstFrame(const TAreaPlayParams& p, int areaCount);
// One tick: loops run on without limit, else the frame runs back and forth
// between 0 and the frame count.
void AreaPlaybackStep(const TAreaPlayParams& p, int frameCount, int& frameNo, bool& playForward);

struct TAreaFrame {
    int Step = 0;   // 0 .. VideoFrameNumber
    int Index = 0;  // the area the move starts from
    TRect From, To;
    TRect Frame;  // on the source bitmap
};

// Frame f of the areas (picture coordinates in pictRect) on a source of sourceW
// x sourceH; areaRatio above 0 (height / width) first clips both areas to the
// picture and reshapes them. VideoFrameNumber below 3 counts as 3. False with
// fewer than two areas.
bool AreaFrameGeometry(const TAreaPlayParams& p, const std::vector<TRect>& areas, int f, double areaRatio,
                       const TRect& pictRect, int sourceW, int sourceH, TAreaFrame& out);
// The frame clipped to the source; false (the playback stops) when nothing is
// left.
bool ClipAreaFrame(TRect& frame, int sourceW, int sourceH);
// How a frame reaches the screen: 0 through a refresh, 1 copied from the view,
// 2 drawn straight onto the control. The middle frames go direct with
// zoomDrawDirect 1 or 2; never when smooth, masked or overlaid.
int AreaDrawDirect(int zoomDrawDirect, bool smoothOrMaskedOrOverlaid, int frameNo, int frameCount);

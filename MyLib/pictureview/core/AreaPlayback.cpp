/*
 * Turns a frame number into the part of the source bitmap shown while playback pans and zooms
 * between marked areas. A frame number starts at AreaFirstFrame, advances with AreaPlaybackStep,
 * becomes a rectangle in AreaFrameGeometry and is cut to the bitmap by ClipAreaFrame. Position and
 * direction live in the caller's variables; nothing is kept here.
 */
#include "pictureview/core/AreaPlayback.h"

#include <algorithm>
#include <cmath>

#include "imaging/core/RubberBand.h"  // ClipRectToAspect

namespace {

int MoveFrames(const TAreaPlayParams& p) { return std::max(3, p.VideoFrameNumber); }

// Floor rounds shrinking moves down too: from 10 to 0, step 1 of 3 gives -4, not -3.
int MovedBy(int from, int to, int s, int v) {
    return static_cast<int>(std::floor(s * (static_cast<double>(to - from) / v)));
}

}  // namespace

int AreaFrameCount(const TAreaPlayParams& p, int areaCount) {
    return areaCount < 1 ? 0 : (p.VideoFrameNumber + p.VideoWaitCount) * (areaCount - 1);
}

int AreaFirstFrame(const TAreaPlayParams& p, int areaCount) {
    return p.VideoPlayReverse ? AreaFrameCount(p, areaCount) : 0;
}

void AreaPlaybackStep(const TAreaPlayParams& p, int frameCount, int& frameNo, bool& playForward) {
    frameNo += playForward ? 1 : -1;
    if (p.VideoLoop) return;
    // With a count of 200 the tick that reaches 200 turns the direction, so the next one gives
    // 199.
    if (playForward && frameNo >= frameCount) playForward = false;
    else if (!playForward && frameNo <= 0) playForward = true;
    frameNo = std::clamp(frameNo, 0, std::max(0, frameCount));
}

bool AreaFrameGeometry(const TAreaPlayParams& p, const std::vector<TRect>& areas, int f, double areaRatio,
                       const TRect& pictRect, int sourceW, int sourceH, TAreaFrame& out) {
    const int n = static_cast<int>(areas.size());
    if (n < 2) return false;
    TAreaPlayParams q = p;
    q.VideoFrameNumber = MoveFrames(p);
    const int period = q.VideoFrameNumber + q.VideoWaitCount;
    const int count = AreaFrameCount(q, n);
    // With 100 move and 20 rest frames, frame 250 is step 10 of the move from area 2.
    int s = f % period;
    int i = (f / period) % n;
    int next;
    if (q.VideoLoop) {
        next = (i + 1) % n;
    } else {
        i = std::min(i, n - 2);
        next = i + 1;
        // Without a loop, three areas and a period of 100, frame 200 would give step 0 of area 2;
        // it becomes the end of the move from area 1.
        if (f >= count) s = period;
    }
    TRect from = areas[i], to = areas[next];
    if (areaRatio > 0) {
        ClipRectToAspect(pictRect, from, areaRatio);
        ClipRectToAspect(pictRect, to, areaRatio);
    }
    const TRect source{0, 0, sourceW, sourceH};
    from = MapRect(from, pictRect, source);
    to = MapRect(to, pictRect, source);
    // Rest frames hold the end position of the move.
    s = std::min(s, q.VideoFrameNumber);
    const int v = q.VideoFrameNumber;
    const int left = from.Left + MovedBy(from.Left, to.Left, s, v);
    const int top = from.Top + MovedBy(from.Top, to.Top, s, v);
    // Interpolating sizes instead of right and bottom edges keeps the frame's size constant when
    // both areas are equally large.
    const int width = from.Width() + MovedBy(from.Width(), to.Width(), s, v);
    const int height = from.Height() + MovedBy(from.Height(), to.Height(), s, v);
    out = {s, i, from, to, {left, top, left + width, top + height}};
    return true;
}

bool ClipAreaFrame(TRect& frame, int sourceW, int sourceH) {
    TRect clipped;
    if (!IntersectRects(frame, TRect{0, 0, sourceW, sourceH}, clipped)) {
        frame = {};
        return false;
    }
    frame = clipped;
    return frame.Width() > 0 && frame.Height() > 0;
}

// With 200 frames, 2 to 198 can go direct; a count below 4 has no such frame.
int AreaDrawDirect(int zoomDrawDirect, bool smoothOrMaskedOrOverlaid, int frameNo, int frameCount) {
    if (smoothOrMaskedOrOverlaid || (zoomDrawDirect != 1 && zoomDrawDirect != 2)) return 0;
    return frameNo >= 2 && frameNo <= frameCount - 2 ? zoomDrawDirect : 0;
}

/*
 * Pins the date box to the picture area's bottom right corner and centres the 16-pixel text line
 * in its height.
 */
#include "pictureview/core/DateBox.h"

TRect DateBoxRect(const TRect& pictArea, int showDateFrame) {
    if (showDateFrame <= 0) return {};
    const int top = pictArea.Bottom - (DateFrameValue(showDateFrame) * 15 + 3);
    return {pictArea.Right - 128, top, pictArea.Right - 18, top + 36};
}

TRect DateTextRect(const TRect& box) {
    const int top = box.Top + (box.Height() - 16) / 2;
    return {box.Left + 6, top, box.Right, top + 16};
}

/*
 * Picks the point size from ascending limits.
 */
#include "pictureview/core/DateStamp.h"

int DateStampFontSize(int smallerSide) {
    struct Step {
        int Below, Size;
    };
    // The first limit above the side wins, so exactly 1024 gives 12.
    static constexpr Step steps[] = {{640, 8}, {1024, 10}, {1200, 12}, {1600, 16}, {2000, 20}};
    for (const Step& s : steps)
        if (smallerSide < s.Below) return s.Size;
    return 24;
}

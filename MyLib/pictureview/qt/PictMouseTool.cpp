/*
 * Turns a mouse mode into a new tool owned by the caller. The tool keeps a reference to the host,
 * which must outlive it; unlisted modes such as 1 or 5 get the band tool.
 */
#include "pictureview/qt/PictMouseTool.h"

#include "pictureview/qt/BandTools.h"

std::unique_ptr<TPictMouseTool> MakeMouseTool(int mode, TPictToolHost& host) {
    switch (mode) {
    case 0:
        return std::make_unique<TPlainTool>(host);
    case 2:
        return std::make_unique<TZoomTool>(host);
    case 3:
        return std::make_unique<TAreasTool>(host);
    case 4:
        return std::make_unique<TCropTool>(host);
    case 6:
        return std::make_unique<TLineTool>(host);
    default:
        return std::make_unique<TBandTool>(host);
    }
}

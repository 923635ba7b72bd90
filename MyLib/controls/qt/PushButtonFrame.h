#pragma once
// The classic push-button bevel the controls draw when they have no skin.
#include "platform/vcl/Canvas.h"

void DrawPushButtonFrame(TCanvas& canvas, const TRect& r, bool pushed);

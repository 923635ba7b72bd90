#pragma once
// Drawing the line editor's lines on a control's canvas: inverted, so that a second drawing
// removes the first.
#include "base/core/Geometry.h"

class TCanvas;
class TLineHandles;

// The line between its ends and, with a clear brush, the three handle squares of half side
// handleSize around its start, centre and end; the copy mode returns to SRCCOPY.
void DrawLineInverted(TCanvas& canvas, const TRect& line, int penWidth, int handleSize);
// The editor draws on this canvas from now on.
void AttachLineCanvas(TLineHandles& lines, TCanvas& canvas);

#pragma once
// Rectangle helpers that need controls, forms, monitors or a canvas.
#include <string>

#include "base/core/DigitSizes.h"
#include "base/core/Geometry.h"
#include "base/core/PrintTiles.h"
// MonitorWorkAreaAt and CenterFormOnMonitor are the forms layer's.
#include "platform/vcl/Forms.h"

class TCanvas;
class TControl;
class TForm;

TRect ControlBoundsRect(const TControl& control);
// Gives the control the bounds of r unless it has them already.
void SetControlRect(TControl& control, const TRect& r);
void CopyControlBounds(const TControl& from, TControl& to);
// Moves the form to r's top-left, keeping its size; nothing when it is there already.
void MoveFormTo(TForm& form, const TRect& r);
// Puts the panel at (0, 0) and sizes the form so that its client area is the panel's size.
void FitFormToPanel(TForm& form, TControl& panel);

// (0, 0, w, h) of the text as DrawText measures it.
TRect MeasureTextRect(const std::string& text, TCanvas& canvas);
// Four lines in the current pen: top, bottom, left, right, each from corner to corner.
void DrawRectOutline(const TRect& r, TCanvas& canvas);
// Measures "0" at the sizes 1 to 120 in the canvas font, whose size is restored afterwards.
void MeasureDigitSizes(TDigitSizeTable& table, TCanvas& canvas);
// The sheet outline, the tile grids and the caption of a tiling.
void DrawPrintTiles(TCanvas& canvas, int32_t W, int32_t H, int32_t tileW, int32_t tileH, int32_t X, int32_t Y,
                    const TPrintTiles& tiles);

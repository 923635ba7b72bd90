#pragma once
// Small drawing routines with fixed conventions: etched frames, coloured lines and rectangles,
// thumbnail frames, the inverting dotted rectangle, triangle marks, shadowed captions, text
// measuring and masked icons. Each sets the canvas attributes it needs and leaves them set unless
// it says otherwise.
#include <string>

#include "imaging/core/BmpScan.h"
#include "imaging/core/Graphic.h"
#include "platform/vcl/Canvas.h"

constexpr TColor clThumbSelected = 0xF0CAA6;
constexpr TColor clThumbFocused = 0xFF0000;

// A picture with an optional mask, drawn the way the system draws icons.
struct TMaskedIcon {
    const TGraphic* Picture = nullptr;
    const TGraphic* Mask = nullptr;
};

void DrawEtchedFrame(TCanvas& canvas, const TRect& r);
void DrawEtchedFrameText(TCanvas& canvas, const std::string& text, const TRect& r);
void Draw3DFrameSides(TCanvas& canvas, const TRect& r, T3DFrameType sides);
void DrawEtchedHLine(TCanvas& canvas, const TRect& r);
void DrawEtchedVLine(TCanvas& canvas, const TRect& r);
void DrawLineColor(TCanvas& canvas, TPoint p1, TPoint p2, TColor color);
void DrawThickFrame(const TRect& r, TCanvas& canvas, TColor color);
// DrawThickFrame in the selection (focus) frame colour: clThumbSelected (clThumbFocused) unless the
// program set its own.
void DrawSelectedFrame(const TRect& r, TCanvas& canvas);
void DrawFocusFrame(const TRect& r, TCanvas& canvas);
void SetThumbFrameColors(TColor focused, TColor selected);
TColor ThumbFocusedColor();
TColor ThumbSelectedColor();
// Drawing it twice on the same rectangle restores the pixels.
void DrawInvertDotRect(TCanvas& canvas, const TRect& r);

void DrawFilledRect(TCanvas& canvas, const TRect& r, TColor penColor, TColor brushColor);
void DrawSolidRect(TCanvas& canvas, const TRect& r, TColor color);
void FillRectColor(TCanvas& canvas, const TRect& r, TColor color);
void DrawRectOutlineText(TCanvas& canvas, const TRect& r, TColor brushColor, TColor penColor, const std::string& text);
void DrawCenteredTextEllipsis(TCanvas& canvas, const TRect& r, const std::string& text, TColor color);
// Direction 0 up, 2 left, 3 right, anything else down.
void DrawTriangleMark(TCanvas& canvas, const TRect& r, TColor penColor, int direction, TColor brushColor);
void DrawBitmapCoverRect(TCanvas& canvas, const TDibBitmap* bitmap, const TRect& r);
void CopyCanvasBlock(TCanvas& source, TCanvas& dest, TPoint sourcePoint, int width, int height, TPoint destPoint);
void ShrinkRectBySides(const TRect& r, int left, int top, int right, int bottom, TRect& out);

// The rectangle the text needs on the canvas in a 2000 x 2000 box at (0, 0), line breaks honoured.
void CalcTextRect(TCanvas& canvas, const std::string& text, TRect& out);
void MeasureTextWithFont(const std::string& text, const std::string& face, int size, int& width, int& height);
// Draws the text vertically centred with a one-pixel shadow; rect receives the text's bounds.
void DrawShadowText(TCanvas& canvas, TRect& rect, const std::string& text, bool enabled, bool shadowOn, unsigned flags,
                    TColor shadowColor, const TFont* font = nullptr);
void DrawShadowTextCenter(TCanvas& canvas, TRect& rect, const std::string& text, bool enabled, bool shadowOn,
                          const TFont* font = nullptr);
void DrawShadowTextLeft(TCanvas& canvas, TRect& rect, const std::string& text, bool enabled, bool shadowOn,
                        const TFont* font = nullptr);
void DrawTopCaptionShadow(const std::string& text, TCanvas& canvas, const TRect& rect, bool shadowOn,
                          TColor shadowColor, TColor textColor, TFontStyles style);

void DrawMaskedIcon(TCanvas& canvas, const TMaskedIcon& icon, TPoint p);

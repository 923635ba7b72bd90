#pragma once
// The parts of a thumbnail cell drawn straight into the list's paint bitmap: the picture or its
// placeholder, the caption and the mark glyph. Shadows and frames are drawn with the canvas.
#include <string>
#include <vector>

#include "base/core/Geometry.h"
#include "imaging/core/DibBitmap.h"
#include "imaging/core/TextPainter.h"
#include "pictinfo/core/PictInfo.h"

// The rectangle the picture takes in the picture box. Without smoothEnlarge it keeps its size and
// shrinks only when larger; with it a picture smaller than the box in both directions (its full
// pixel size, turned for orientations 5 to 8) is centred at that size and any other is fitted.
TRect CellTargetRect(const TDibBitmap& bitmap, const TPictInfo& p, const TRect& pictBox, bool smoothEnlarge);

// Draws the record's bitmap turned by its orientation (or the placeholder when there is none or
// the record failed) into the picture box; the target rectangle drawn. A badge goes onto the
// picture 13 pixels from its left and 4 above its bottom, blue transparent.
TRect PaintCellPicture(TDibBitmap& target, const TRect& pictBox, const TDibBitmap* bitmap, const TPictInfo& p,
                       bool smoothEnlarge = false, const TDibBitmap* badge = nullptr);
// The badge of a master-list entry: the icon of its list's drive (its icon number, else its drive
// type); nullptr when there is none.
const TDibBitmap* EntryKindBadge(const TPictInfo& entry);
// Copies the badge onto the picture at (x, y), leaving out its blue pixels.
void DrawBadgeKeyed(TDibBitmap& picture, const TDibBitmap& badge, int x, int y);

// Lines of a caption text (carriage returns between them), each cut with "..." to the width.
std::vector<std::string> FitCaptionLines(const std::string& text, const TTextPainter& font, int width);
// The caption area of a cell: 3 pixels inside its sides, from the bottom inset above its bottom
// to 4 pixels below it.
TRect CaptionRect(const TRect& cell, int insetBottom);
// The lines centred, the block centred vertically in the rectangle; colour 0x00BBGGRR.
void PaintCaptionText(TDibBitmap& target, const TRect& r, const std::string& text, const TTextPainter& font,
                      uint32_t color);
// The mark glyph 2 pixels right of and below the target's top-left corner, white transparent.
void PaintMarkGlyph(TDibBitmap& target, const TRect& pictRect, const TDibBitmap& mark);

// The picture as its cell shows it (turned, shrunk only into the picture box) as a new bitmap for
// dragging, with the rectangle it takes; nullptr without a bitmap.
std::unique_ptr<TDibBitmap> DragBitmap(const TDibBitmap* bitmap, const TPictInfo& p, const TRect& pictBox, TRect& r);

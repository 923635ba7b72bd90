/*
 * Paints frames, lines, marks, text and masked icons by setting pen, brush, font or copy mode and
 * then issuing the draw call. The etched look comes from a dark line and a light one, one pixel
 * further right and down. Shadowed captions are measured with DT_CALCRECT, placed, and drawn twice
 * with the real text last. The selection and focus frames share two program-wide colours that are
 * read at each draw.
 */
#include "imaging/qt/CanvasPaint.h"

#include "base/core/FitRects.h"
#include "base/core/Geometry.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/DibImage.h"

void DrawEtchedFrame(TCanvas& canvas, const TRect& r) {
    canvas.Brush().SetColor(clBtnHighlight);
    // The light frame goes first, so the dark one wins where they cross. For a 10 by 10 rectangle
    // at (0, 0) light covers 1 to 9 and dark 0 to 8, both inside r.
    canvas.FrameRect(Rect(r.Left + 1, r.Top + 1, r.Right, r.Bottom));
    canvas.Brush().SetColor(cl3DDkShadow);
    canvas.FrameRect(Rect(r.Left, r.Top, r.Right - 1, r.Bottom - 1));
}

void DrawEtchedFrameText(TCanvas& canvas, const std::string& text, const TRect& r) {
    DrawEtchedFrame(canvas, r);
    canvas.Brush().SetStyle(bsClear);
    TRect t = r;
    // DT_VCENTER takes effect only together with DT_SINGLELINE, so line breaks in the text start
    // no new line.
    canvas.DrawText(text, t, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void Draw3DFrameSides(TCanvas& canvas, const TRect& r, T3DFrameType sides) {
    if (sides == 0) return;
    const T3DFrameType all = Frame3DSet(c3dfTop) | Frame3DSet(c3dfBot) | Frame3DSet(c3dfLeft) | Frame3DSet(c3dfRight);
    if ((sides & Frame3DSet(c3dfFull)) || (sides & all) == all) {
        DrawEtchedFrame(canvas, r);
        return;
    }
    // Lines run on these coordinates themselves, so d and l stop short of r. With r from 0 to 10
    // the right edge is dark at 8 and light at 9, the columns DrawEtchedFrame uses.
    const TRect d = Rect(r.Left, r.Top, r.Right - 2, r.Bottom - 2);
    const TRect l = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    auto edge = [&](const TRect& x, T3DFrameSide side) {
        switch (side) {
        case c3dfTop:
            canvas.MoveTo(x.Left, x.Top);
            canvas.LineTo(x.Right, x.Top);
            break;
        case c3dfBot:
            canvas.MoveTo(x.Left, x.Bottom);
            canvas.LineTo(x.Right, x.Bottom);
            break;
        case c3dfLeft:
            canvas.MoveTo(x.Left, x.Top);
            canvas.LineTo(x.Left, x.Bottom);
            break;
        default:
            canvas.MoveTo(x.Right, x.Top);
            canvas.LineTo(x.Right, x.Bottom);
            break;
        }
    };
    for (T3DFrameSide side : {c3dfTop, c3dfBot, c3dfLeft, c3dfRight}) {
        if (!(sides & Frame3DSet(side))) continue;
        canvas.Pen().SetColor(cl3DDkShadow);
        edge(d, side);
        canvas.Pen().SetColor(clBtnHighlight);
        edge(l, side);
    }
}

void DrawEtchedHLine(TCanvas& canvas, const TRect& r) {
    canvas.Pen().SetWidth(1);
    // Only the top edge of r counts. With r.Top at 20 the light line is on row 20 and the dark one
    // on row 19, just outside r.
    DrawLineColor(canvas, Point(r.Left, r.Top), Point(r.Right, r.Top), clWhite);
    DrawLineColor(canvas, Point(r.Left - 1, r.Top - 1), Point(r.Right - 1, r.Top - 1), cl3DDkShadow);
}

void DrawEtchedVLine(TCanvas& canvas, const TRect& r) {
    canvas.Pen().SetWidth(1);
    DrawLineColor(canvas, Point(r.Left, r.Top), Point(r.Left, r.Bottom), clWhite);
    DrawLineColor(canvas, Point(r.Left - 1, r.Top - 1), Point(r.Left - 1, r.Bottom - 1), cl3DDkShadow);
}

void DrawLineColor(TCanvas& canvas, TPoint p1, TPoint p2, TColor color) {
    canvas.Pen().SetColor(color);
    canvas.MoveTo(p1.X, p1.Y);
    canvas.LineTo(p2.X, p2.Y);
}

void DrawThickFrame(const TRect& r, TCanvas& canvas, TColor color) {
    // A pen three wide spreads one pixel to each side of its path, hence the inset: a left edge of
    // 0 puts the path at 1 and the line on 0 to 2.
    canvas.Brush().SetStyle(bsClear);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(3);
    canvas.Pen().SetColor(color);
    canvas.Rectangle(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
}

namespace {
// A change through SetThumbFrameColors shows from the next frame drawn; frames already painted
// keep their colour.
TColor gThumbFocused = clThumbFocused;
TColor gThumbSelected = clThumbSelected;
}  // namespace

void SetThumbFrameColors(TColor focused, TColor selected) {
    gThumbFocused = focused;
    gThumbSelected = selected;
}

TColor ThumbFocusedColor() { return gThumbFocused; }
TColor ThumbSelectedColor() { return gThumbSelected; }

void DrawSelectedFrame(const TRect& r, TCanvas& canvas) { DrawThickFrame(r, canvas, gThumbSelected); }

void DrawFocusFrame(const TRect& r, TCanvas& canvas) { DrawThickFrame(r, canvas, gThumbFocused); }

void DrawInvertDotRect(TCanvas& canvas, const TRect& r) {
    canvas.Brush().SetStyle(bsClear);
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetStyle(psDot);
    canvas.Pen().SetWidth(2);
    canvas.Pen().SetMode(pmNot);
    canvas.Rectangle(r);
    // Without the return to pmCopy, later lines on this canvas would invert too. These are plain
    // settings, not the caller's earlier ones.
    canvas.Pen().SetMode(pmCopy);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
}

void DrawFilledRect(TCanvas& canvas, const TRect& r, TColor penColor, TColor brushColor) {
    canvas.Pen().SetColor(penColor);
    canvas.Brush().SetColor(brushColor);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Rectangle(r);
}

void DrawSolidRect(TCanvas& canvas, const TRect& r, TColor color) {
    // The pen is left alone, so the border takes the colour the canvas's pen already holds.
    canvas.Brush().SetColor(color);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Rectangle(r);
}

void FillRectColor(TCanvas& canvas, const TRect& r, TColor color) {
    canvas.Brush().SetColor(color);
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(r);
}

void DrawRectOutlineText(TCanvas& canvas, const TRect& r, TColor brushColor, TColor penColor, const std::string& text) {
    canvas.Brush().SetColor(brushColor);
    canvas.Brush().SetStyle(bsClear);
    canvas.Pen().SetColor(penColor);
    canvas.Rectangle(r);
    if (!text.empty()) {
        TRect t = r;
        canvas.DrawText(text, t, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
}

void DrawCenteredTextEllipsis(TCanvas& canvas, const TRect& r, const std::string& text, TColor color) {
    if (text.empty()) return;
    canvas.Font().SetColor(color);
    canvas.Brush().SetStyle(bsClear);
    TRect t = r;
    canvas.DrawText(text, t, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void DrawTriangleMark(TCanvas& canvas, const TRect& r, TColor penColor, int direction, TColor brushColor) {
    canvas.Pen().SetColor(penColor);
    canvas.Brush().SetColor(brushColor);
    canvas.Brush().SetStyle(bsSolid);
    // Integer division rounds the tip's place: r (0, 0, 9, 6) with direction 0 has its tip at (4,
    // 0).
    const int mx = (r.Left + r.Right) / 2, my = (r.Top + r.Bottom) / 2;
    switch (direction) {
    case 0:
        canvas.Polygon({{r.Left, r.Bottom}, {r.Right, r.Bottom}, {mx, r.Top}});
        break;
    case 2:
        canvas.Polygon({{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, my}});
        break;
    case 3:
        canvas.Polygon({{r.Left, r.Top}, {r.Left, r.Bottom}, {r.Right, my}});
        break;
    default:
        canvas.Polygon({{r.Left, r.Top}, {r.Right, r.Top}, {mx, r.Bottom}});
        break;
    }
}

void DrawBitmapCoverRect(TCanvas& canvas, const TDibBitmap* bitmap, const TRect& r) {
    if (!bitmap || bitmap->Empty() || r.Width() <= 0 || r.Height() <= 0) return;
    const TRect src = CoverCropSource(bitmap->Width(), bitmap->Height(), r.Width(), r.Height()).Crop;
    // Read before r replaces it. A canvas that had no clip gets ResetClip below, since setting a
    // rectangle would leave it clipped.
    const bool hadClip = canvas.HasClip();
    const TRect oldClip = canvas.ClipRect();
    canvas.SetClipRect(r);
    const TDibImage view(*bitmap);
    canvas.DrawImage(r, view.Image(), src);
    if (hadClip) canvas.SetClipRect(oldClip);
    else canvas.ResetClip();
}

void CopyCanvasBlock(TCanvas& source, TCanvas& dest, TPoint sp, int width, int height, TPoint dp) {
    dest.CopyRect(Bounds(dp.X, dp.Y, width, height), source, Bounds(sp.X, sp.Y, width, height));
}

void ShrinkRectBySides(const TRect& r, int left, int top, int right, int bottom, TRect& out) {
    // The result is built before it is assigned, so out may be r itself. Sides can cross: 0 to 10
    // shrunk by 6 on both sides gives 6 to 4, a width of -2.
    out = Rect(r.Left + left, r.Top + top, r.Right - right, r.Bottom - bottom);
}

void CalcTextRect(TCanvas& canvas, const std::string& text, TRect& out) {
    out = Rect(0, 0, 2000, 2000);
    canvas.DrawText(text, out, DT_CALCRECT);
}

void MeasureTextWithFont(const std::string& text, const std::string& face, int size, int& width, int& height) {
    TBitmap b(32, 32, 24);
    b.Canvas().Font().SetName(face);
    b.Canvas().Font().SetSize(size);
    TRect r;
    CalcTextRect(b.Canvas(), text, r);
    width = r.Width();
    height = r.Height();
}

void DrawShadowText(TCanvas& canvas, TRect& rect, const std::string& text, bool enabled, bool shadowOn, unsigned flags,
                    TColor shadowColor, const TFont* font) {
    TFont saved;
    if (font) {
        saved.Assign(canvas.Font());
        canvas.Font().Assign(*font);
    }
    const TColor textColor = canvas.Font().Color();
    TRect m = rect;
    canvas.DrawText(text, m, flags | DT_END_ELLIPSIS | DT_CALCRECT | DT_EXPANDTABS);
    TRect r = rect;
    // Half the spare height: 40 with text of 16 gives 12. Text taller than the rectangle gives a
    // negative dy and starts above it.
    const int dy = ((rect.Bottom - rect.Top) - (m.Bottom - m.Top)) / 2;
    r.Top += dy;
    r.Bottom += dy;
    canvas.Brush().SetStyle(bsClear);
    const unsigned drawFlags = flags | DT_END_ELLIPSIS | DT_EXPANDTABS;
    if (enabled && shadowOn) {
        TRect s = Rect(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
        canvas.Font().SetColor(shadowColor);
        canvas.DrawText(text, s, drawFlags);
    }
    const TColor last = enabled ? textColor : clBtnShadow;
    canvas.Font().SetColor(last);
    canvas.DrawText(text, r, drawFlags);
    // The caller gets the measured bounds from before the move by dy, with one pixel added for the
    // shadow even if none was drawn.
    rect = Rect(m.Left, m.Top, m.Right + 1, m.Bottom + 1);
    if (font) {
        canvas.Font().Assign(saved);
        // Restoring the font brought its old colour back. Setting last again leaves the same font
        // colour behind as a call without a font does.
        canvas.Font().SetColor(last);
    }
}

void DrawShadowTextCenter(TCanvas& canvas, TRect& rect, const std::string& text, bool enabled, bool shadowOn,
                          const TFont* font) {
    DrawShadowText(canvas, rect, text, enabled, shadowOn, DT_CENTER | DT_WORDBREAK, clWhite, font);
}

void DrawShadowTextLeft(TCanvas& canvas, TRect& rect, const std::string& text, bool enabled, bool shadowOn,
                        const TFont* font) {
    DrawShadowText(canvas, rect, text, enabled, shadowOn, 0, RGB(230, 230, 230), font);
}

void DrawTopCaptionShadow(const std::string& text, TCanvas& canvas, const TRect& rect, bool shadowOn,
                          TColor shadowColor, TColor textColor, TFontStyles style) {
    const unsigned flags = DT_CENTER | DT_EXPANDTABS | DT_PATH_ELLIPSIS;
    TFont saved;
    saved.Assign(canvas.Font());
    canvas.Brush().SetStyle(bsClear);
    // Set before measuring, because the style can change the text's width.
    canvas.Font().SetStyle(style);
    TRect m = rect;
    canvas.DrawText(text, m, flags | DT_CALCRECT);
    const int w = m.Width(), h = m.Height();
    // With rect from 0 to 200 and text 60 wide, t runs from 70 to 130.
    const int left = rect.Left + (rect.Right - rect.Left - w) / 2;
    TRect t = Rect(left, rect.Top + 4, left + w, rect.Top + 4 + h);
    if (shadowOn) {
        TRect s = Rect(t.Left + 1, t.Top + 1, t.Right + 1, t.Bottom + 1);
        canvas.Font().SetColor(shadowColor);
        canvas.DrawText(text, s, flags);
    }
    canvas.Font().SetColor(textColor);
    canvas.DrawText(text, t, flags);
    canvas.Font().Assign(saved);
}

void DrawMaskedIcon(TCanvas& canvas, const TMaskedIcon& icon, TPoint p) {
    if (!icon.Picture) return;
    if (icon.Mask) {
        // cmMergePaint ORs the inverted mask into the canvas, then cmSrcAnd ANDs the picture.
        // Where the mask is black the canvas turns white and takes the picture's pixel. Where it
        // is white, canvas 5A stays 5A and the picture must be white (FF) there to leave it so.
        canvas.SetCopyMode(cmMergePaint);
        canvas.Draw(p.X, p.Y, icon.Mask);
        canvas.SetCopyMode(cmSrcAnd);
        canvas.Draw(p.X, p.Y, icon.Picture);
    } else {
        // The first draw only inverts the canvas under the picture; the second XORs the picture
        // in. Canvas 5A becomes A5, then a white pixel (FF) gives 5A back, while a black one (00)
        // leaves A5, the inverse.
        canvas.SetCopyMode(cmDstInvert);
        canvas.Draw(p.X, p.Y, icon.Picture);
        canvas.SetCopyMode(cmSrcInvert);
        canvas.Draw(p.X, p.Y, icon.Picture);
    }
    canvas.SetCopyMode(cmSrcCopy);
}

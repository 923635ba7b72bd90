/*
 * Paints simple controls through a TCanvas and lets the user resize a neighbour by dragging a
 * splitter. Property setters store a value and ask for a repaint; the drawing itself happens in
 * the Paint methods. Panels, bevels and button frames are built from one frame routine that
 * shrinks the rectangle it is given, so successive calls nest inwards. The splitter keeps its drag
 * state from mouse down to mouse up and has the parent realign after each change of size.
 */
#include "platform/vcl/ExtCtrls.h"

#include "platform/vcl/DibImage.h"

// Draws width nested one-pixel rings. Right and Bottom are lowered by one at first, because they
// lie just outside the rectangle while lines need the last pixel inside, and raised again at the
// end. With (0, 0, 10, 10) and width 2 the rings run from 0 to 9 and from 1 to 8, and r returns as
// (2, 2, 8, 8). A width of 0 draws nothing and leaves r unchanged. The canvas pen stays altered.
void Frame3D(TCanvas& canvas, TRect& r, TColor topColor, TColor bottomColor, int width) {
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetMode(pmCopy);
    r.Right -= 1;
    r.Bottom -= 1;
    for (int i = 0; i < width; ++i) {
        canvas.Pen().SetColor(topColor);
        canvas.Polyline({{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}});
        canvas.Pen().SetColor(bottomColor);
        // Drawn second, so the two corners shared with the first line take bottomColor. The end at
        // Left - 1 covers the corner even if a polyline leaves out its last point.
        canvas.Polyline({{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left - 1, r.Bottom}});
        r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
    r.Right += 1;
    r.Bottom += 1;
}

void DrawButtonFrame(TCanvas& canvas, const TRect& r, bool pushed) {
    // Copies, because Frame3D changes the pen and the fill below changes the brush.
    TPen pen;
    pen.Assign(canvas.Pen());
    TBrush brush;
    brush.Assign(canvas.Brush());
    TRect inner = r;
    if (pushed) {
        Frame3D(canvas, inner, cl3DDkShadow, clBtnHighlight, 1);
        Frame3D(canvas, inner, clBtnShadow, cl3DLight, 1);
    } else {
        Frame3D(canvas, inner, clBtnHighlight, cl3DDkShadow, 1);
        Frame3D(canvas, inner, cl3DLight, clBtnShadow, 1);
    }
    canvas.Brush().SetColor(clBtnFace);
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(inner);
    canvas.Pen().Assign(pen);
    canvas.Brush().Assign(brush);
}

void FillGradientRect(TCanvas& canvas, const TRect& r, TColor from, TColor to, bool vertical) {
    const int n = vertical ? r.Height() : r.Width();
    // Also keeps n, the divisor in channel, above zero.
    if (n <= 0 || r.Width() <= 0 || r.Height() <= 0) return;
    const TColor a = ColorToRGB(from), b = ColorToRGB(to);
    TBrush brush;
    brush.Assign(canvas.Brush());
    canvas.Brush().SetStyle(bsSolid);
    auto channel = [n](TColor x, TColor y, int shift, int i) {
        const long long cx = (x >> shift) & 0xFF, cy = (y >> shift) & 0xFF;
        return static_cast<int>((cx * (n - i) + cy * i) / n);
    };
    // The last line is i = n - 1, so it stops one step short of the second colour: 0 to 200 over 4
    // lines gives 0, 50, 100, 150.
    for (int i = 0; i < n; ++i) {
        canvas.Brush().SetColor(RGB(channel(a, b, 0, i), channel(a, b, 8, i), channel(a, b, 16, i)));
        canvas.FillRect(vertical ? Rect(r.Left, r.Top + i, r.Right, r.Top + i + 1)
                                 : Rect(r.Left + i, r.Top, r.Left + i + 1, r.Bottom));
    }
    canvas.Brush().Assign(brush);
}

// ---- TPanel

TPanel::TPanel(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 185, 41);
    // Tells Qt not to clear the background first, so Paint must cover every pixel of the panel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPanel::SetBevelOuter(TBevelCut v) {
    FBevelOuter = v;
    // The bevels and the border set the inset in AdjustClientRect, so the children have to be
    // placed again.
    AlignControls();
    Invalidate();
}
void TPanel::SetBevelInner(TBevelCut v) {
    FBevelInner = v;
    AlignControls();
    Invalidate();
}
void TPanel::SetBevelWidth(int v) {
    FBevelWidth = std::max(1, v);
    AlignControls();
    Invalidate();
}
void TPanel::SetBorderWidth(int v) {
    FBorderWidth = std::max(0, v);
    AlignControls();
    Invalidate();
}
void TPanel::SetAlignment(TAlignment a) {
    FAlignment = a;
    Invalidate();
}

// Must agree with the rings drawn in Paint, or children would cover the frame or leave a gap. A
// bvSpace bevel counts as well. By default the inset is 1, which leaves 183 by 39 of a 185 by 41
// panel.
void TPanel::AdjustClientRect(TRect& r) const {
    int inset = FBorderWidth;
    if (FBevelOuter != bvNone) inset += FBevelWidth;
    if (FBevelInner != bvNone) inset += FBevelWidth;
    r = Rect(r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset);
}

void TPanel::Paint() {
    TCanvas& c = Canvas();
    TRect r = ClientRect();
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone) return;
        const TColor top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
        const TColor bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
        if (cut == bvSpace) Frame3D(c, r, Color(), Color(), FBevelWidth);
        else Frame3D(c, r, top, bottom, FBevelWidth);
    };
    // Each step shrinks r, so the order outer bevel, border, inner bevel fixes the nesting; the
    // fill and the caption get what is left.
    bevel(FBevelOuter);
    Frame3D(c, r, Color(), Color(), FBorderWidth);
    bevel(FBevelInner);
    c.Brush().SetColor(Color());
    c.Brush().SetStyle(bsSolid);
    c.FillRect(r);
    // A clear brush keeps the caption from painting a box behind its text.
    c.Brush().SetStyle(bsClear);
    c.Font().Assign(Font());
    unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS;
    flags |= FAlignment == taCenter ? DT_CENTER : FAlignment == taRightJustify ? DT_RIGHT : DT_LEFT;
    c.DrawText(Caption(), r, flags);
}

// ---- TImage

void TImage::SetStretch(bool v) {
    FStretch = v;
    Invalidate();
}
void TImage::SetCenter(bool v) {
    FCenter = v;
    Invalidate();
}

void TImage::Paint() {
    if (FPicture.Empty()) return;
    TRect r = Bounds(0, 0, FPicture.Width(), FPicture.Height());
    // Stretching takes precedence over centring. A centred picture larger than the control
    // overhangs both sides: 140 wide in 100 starts at -20.
    if (FStretch) r = ClientRect();
    else if (FCenter)
        r = Bounds((Width() - FPicture.Width()) / 2, (Height() - FPicture.Height()) / 2, FPicture.Width(),
                   FPicture.Height());
    FPicture.Dormant();
    Canvas().StretchDraw(r, &FPicture);
}

// ---- TBevel

void TBevel::SetShape(TBevelShape s) {
    FShape = s;
    Invalidate();
}
void TBevel::SetStyle(TBevelStyle s) {
    FStyle = s;
    Invalidate();
}

void TBevel::Paint() {
    TCanvas& c = Canvas();
    const TColor a = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    const TColor b = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    TRect r = ClientRect();
    auto line = [&](int x1, int y1, int x2, int y2, TColor col) {
        c.Pen().SetColor(col);
        c.MoveTo(x1, y1);
        c.LineTo(x2, y2);
    };
    switch (FShape) {
    case bsBox:
        Frame3D(c, r, a, b, 1);
        break;
    case bsFrame: {
        // Two frames one pixel apart, one per colour, give an etched line. The outer one comes
        // second and wins where they cross.
        TRect inner = Rect(r.Left + 1, r.Top + 1, r.Right, r.Bottom);
        Frame3D(c, inner, b, b, 1);
        TRect outer = Rect(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
        Frame3D(c, outer, a, a, 1);
        break;
    }
    case bsTopLine:
        line(0, 0, Width(), 0, a), line(0, 1, Width(), 1, b);
        break;
    case bsBottomLine:
        line(0, Height() - 2, Width(), Height() - 2, a), line(0, Height() - 1, Width(), Height() - 1, b);
        break;
    case bsLeftLine:
        line(0, 0, 0, Height(), a), line(1, 0, 1, Height(), b);
        break;
    case bsRightLine:
        line(Width() - 2, 0, Width() - 2, Height(), a), line(Width() - 1, 0, Width() - 1, Height(), b);
        break;
    // A bsSpacer only takes up room and draws nothing.
    default:
        break;
    }
}

// ---- TShape

TShape::TShape(TComponent* owner) : TGraphicControl(owner) {
    // Pen() and Brush() hand out references, so callers change them without passing through a
    // setter; these handlers are what triggers the repaint. Replacing OnChange would lose it.
    FPen.OnChange = FBrush.OnChange = [this](TGraphicsObject*) { Invalidate(); };
}

void TShape::SetShape(TShapeType s) {
    FShape = s;
    Invalidate();
}

void TShape::Paint() {
    TCanvas& c = Canvas();
    c.Pen().Assign(FPen);
    c.Brush().Assign(FBrush);
    const int pw = FPen.Width();
    // Moves the shape in by half the pen width so that a thick outline stays inside the control. A
    // pen of 3 in a width of 65 gives x = 1 and w = 63.
    int x = pw / 2, y = pw / 2, w = Width() - pw + 1, h = Height() - pw + 1;
    // The equal-sided shapes use the shorter side and are centred along the longer: 100 by 60 with
    // a pen of 1 gives a side of 60 at x = 20.
    if (FShape == TShapeType::stSquare || FShape == TShapeType::stRoundSquare || FShape == TShapeType::stCircle) {
        const int s = std::min(w, h);
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = h = s;
    }
    switch (FShape) {
    case TShapeType::stRoundRect:
    case TShapeType::stRoundSquare:
        c.RoundRect(x, y, x + w, y + h, std::min(w, h) / 4, std::min(w, h) / 4);
        break;
    case TShapeType::stEllipse:
    case TShapeType::stCircle:
        c.Ellipse(x, y, x + w, y + h);
        break;
    default:
        c.Rectangle(x, y, x + w, y + h);
    }
}

// ---- TSplitter

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
    SetAlign(alLeft);
    SetBounds(0, 0, 3, 100);
    SetCursor(crHSplit);
}

void TSplitter::Paint() {
    Canvas().Brush().SetColor(Color());
    Canvas().FillRect(ClientRect());
}

// Finds the visible sibling with the same alignment whose edge exactly touches the splitter: on
// alLeft, a control at 0 with width 120 matches a splitter at 120. Returns null when none touches,
// and the drag then does nothing.
TControl* TSplitter::FindNeighbour() const {
    if (!Parent()) return nullptr;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        TControl* c = Parent()->Controls(i);
        if (c == this || c->Align() != Align() || !c->Visible()) continue;
        switch (Align()) {
        case alLeft:
            if (c->Left() + c->Width() == Left()) return c;
            break;
        case alRight:
            if (c->Left() == Left() + Width()) return c;
            break;
        case alTop:
            if (c->Top() + c->Height() == Top()) return c;
            break;
        case alBottom:
            if (c->Top() == Top() + Height()) return c;
            break;
        default:
            break;
        }
    }
    return nullptr;
}

void TSplitter::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
    TGraphicControl::MouseDown(b, s, x, y);
    if (b != mbLeft) return;
    FControl = FindNeighbour();
    // Screen coordinates, because the splitter itself moves during the drag and its local ones
    // would shift with it.
    FDown = ClientToScreen(Point(x, y));
    if (FControl) FStartSize = (Align() == alLeft || Align() == alRight) ? FControl->Width() : FControl->Height();
}

void TSplitter::MouseMove(TShiftState s, int x, int y) {
    TGraphicControl::MouseMove(s, x, y);
    if (!FControl || !s.Contains(ssLeft)) return;
    const TPoint p = ClientToScreen(Point(x, y));
    // Worked out from the size at mouse down, not from the last move, so that clamping to FMinSize
    // does not add up. From 120, a drag of 25 to the right gives 145 on alLeft and 95 on alRight,
    // where the control lies on the other side.
    int size = FStartSize;
    switch (Align()) {
    case alLeft:
        size += p.X - FDown.X;
        break;
    case alRight:
        size -= p.X - FDown.X;
        break;
    case alTop:
        size += p.Y - FDown.Y;
        break;
    case alBottom:
        size -= p.Y - FDown.Y;
        break;
    default:
        return;
    }
    size = std::max(size, FMinSize);
    if (Align() == alLeft || Align() == alRight) FControl->SetWidth(size);
    else FControl->SetHeight(size);
    // Moves the splitter and the other aligned controls to fit the new size.
    if (Parent()) Parent()->AlignControls();
}

void TSplitter::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
    TGraphicControl::MouseUp(b, s, x, y);
    // Fires whenever the press found a neighbour, even if the mouse did not move. Clearing
    // FControl afterwards ends the drag, since MouseMove ignores moves without it.
    if (FControl && OnMoved) OnMoved(this);
    FControl = nullptr;
}

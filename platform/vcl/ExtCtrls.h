#pragma once
// Own-painted extra controls: panel, paint box, image, bevel, shape and splitter.
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// The class library's 3D frame: top and left in one colour, bottom and right in the other, the
// rectangle shrunk by width on return.
void Frame3D(TCanvas& canvas, TRect& r, TColor topColor, TColor bottomColor, int width);
// The classic push-button frame over a button-face fill: raised two-pixel edges, or sunken ones
// when pushed. The pen and brush are left as they were.
void DrawButtonFrame(TCanvas& canvas, const TRect& r, bool pushed);
// A two-colour gradient over the rectangle: from the first colour at the top (vertical) or left
// edge to the second at the other; channel = (c1 * (n - i) + c2 * i) / n for line i of n.
void FillGradientRect(TCanvas& canvas, const TRect& r, TColor from, TColor to, bool vertical);

class TPanel : public TCustomControl {
public:
    explicit TPanel(TComponent* owner);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut v);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut v);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int v);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int v);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a);
    bool ParentBackground = false;
    void AdjustClientRect(TRect& r) const override;

protected:
    void Paint() override;

private:
    TBevelCut FBevelOuter = bvRaised;
    TBevelCut FBevelInner = bvNone;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TAlignment FAlignment = taCenter;
};

class TPaintBox : public TGraphicControl {
public:
    explicit TPaintBox(TComponent* owner) : TGraphicControl(owner) {}
    TNotifyEvent OnPaint;

protected:
    void Paint() override {
        if (OnPaint) OnPaint(this);
    }
};

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner) : TGraphicControl(owner) {}
    TBitmap& Picture() { return FPicture; }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool v);
    bool Center() const { return FCenter; }
    void SetCenter(bool v);

protected:
    void Paint() override;

private:
    TBitmap FPicture;
    bool FStretch = false;
    bool FCenter = false;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* owner) : TGraphicControl(owner) {}
    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape s);
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle s);

protected:
    void Paint() override;

private:
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};

// Scoped, so that the skinned shape's own type may use the bare names.
enum class TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* owner);
    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType s);
    TPen& Pen() { return FPen; }
    TBrush& Brush() { return FBrush; }

protected:
    void Paint() override;

private:
    TShapeType FShape = TShapeType::stRectangle;
    TPen FPen;
    TBrush FBrush;
};

// Drags the edge of the aligned control before it.
class TSplitter : public TGraphicControl {
public:
    explicit TSplitter(TComponent* owner);
    int MinSize() const { return FMinSize; }
    void SetMinSize(int v) { FMinSize = v; }
    TNotifyEvent OnMoved;

protected:
    void Paint() override;
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
    void MouseMove(TShiftState s, int x, int y) override;
    void MouseUp(TMouseButton b, TShiftState s, int x, int y) override;

private:
    TControl* FindNeighbour() const;
    TControl* FControl = nullptr;
    TPoint FDown;
    int FStartSize = 0;
    int FMinSize = 30;
};

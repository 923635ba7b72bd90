#pragma once
// Controls over Qt widgets: a visible class is a Qt widget plus its TControl side, which keeps the
// class library's properties and hooks. Qt events reach the hooks through TVclHost.
//
// For a class built on these: paint in Paint() on Canvas(); drawing on Canvas() outside Paint is
// shown at once and kept until Invalidate or Repaint (of all or of a rectangle). Sizes hold to
// Constraints and ConstrainedResize. ParentFont (on by default) follows the parent's font until the
// control sets its own. A background shared by a parent is a TBackgroundSlot read at paint time.
// SetPopupWindow makes a control a frameless window that shows without taking activation.
#include <QImage>
#include <QPaintEvent>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Components.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Types.h"

class QEvent;
class QMouseEvent;
class QKeyEvent;
class QWheelEvent;
class TWinControl;
class TForm;
class TPopupMenu;
class TDibBitmap;

// A background a parent hands to its children: the address of the parent's bitmap pointer (a
// TDibBitmap* member, such as a TBmpScan's Bitmap), read at paint time, so that a rebuilt bitmap
// is followed and a cleared one reads as none.
using TBackgroundSlot = const TDibBitmap* const*;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

using TCursor = int;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6, crSizeNS = -7,
                  crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crDrag = -12, crNoDrop = -13,
                  crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crSQLWait = -17, crNo = -18, crAppStart = -19,
                  crHelp = -20, crHandPoint = -21, crSizeAll = -22;

// Virtual key codes.
enum : std::uint16_t {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_F1 = 0x70,
    VK_F12 = 0x7B
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TMessageHandler = std::function<void(TMessage& Msg)>;
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
using TConstrainedResizeEvent =
    std::function<void(TObject* Sender, int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight)>;

// Smallest and largest size a control may take; 0 means no limit.
class TSizeConstraints {
public:
    int MinWidth() const { return FMinWidth; }
    int MinHeight() const { return FMinHeight; }
    int MaxWidth() const { return FMaxWidth; }
    int MaxHeight() const { return FMaxHeight; }
    void SetMinWidth(int v) { Set(FMinWidth, v); }
    void SetMinHeight(int v) { Set(FMinHeight, v); }
    void SetMaxWidth(int v) { Set(FMaxWidth, v); }
    void SetMaxHeight(int v) { Set(FMaxHeight, v); }
    std::function<void(TSizeConstraints*)> OnChange;

private:
    void Set(int& field, int v) {
        if (field == v) return;
        field = v;
        if (OnChange) OnChange(this);
    }
    int FMinWidth = 0, FMinHeight = 0, FMaxWidth = 0, FMaxHeight = 0;
};

class TControl : public TComponent {
public:
    TControl(TComponent* owner, QWidget* self);
    ~TControl() override;

    QWidget* Widget() const { return FWidget; }
    void SetName(const std::string& name) override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
    void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
    void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(Left(), Top(), Width(), Height()); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    virtual TRect ClientRect() const { return Rect(0, 0, Width(), Height()); }
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    void SetClientWidth(int v) { SetWidth(Width() - ClientWidth() + v); }
    void SetClientHeight(int v) { SetHeight(Height() - ClientHeight() + v); }

    // The limits hold for SetBounds, alignment and a user resizing a window.
    TSizeConstraints& Constraints() { return FConstraints; }
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign a);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors a);

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible with every parent visible.
    bool Showing() const;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);

    // Controls whose widget edits the text read it from there.
    const std::string& Caption() const { return Text(); }
    void SetCaption(const std::string& v) { SetText(v); }
    const std::string& Text() const {
        ReadWidgetText(FText);
        return FText;
    }
    void SetText(const std::string& v);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& v);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool v);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool v);

    TColor Color() const { return FColor; }
    void SetColor(TColor c);
    // Color was set: the control fills its background with it.
    bool ColorGiven() const { return FColorGiven; }
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool v) { FParentColor = v; }
    // Changing Font turns ParentFont off; with ParentFont on the control takes its parent's font.
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool v);
    // Shown at a right click (or the menu key) unless OnContextPopup handles it.
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* menu) { FPopupMenu = menu; }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor c);

    // Invalidate marks for painting later, Repaint paints before returning; a rectangle limits both.
    void Invalidate();
    void Invalidate(const TRect& r);
    void Repaint();
    void Repaint(const TRect& r);
    void Update();
    void Refresh() { Repaint(); }
    void BringToFront();
    void SendToBack();
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;
    // The point in the coordinates of the form that holds the control.
    TPoint ControlPointToFormPoint(TPoint p) const;
    bool MouseCapture() const { return FCaptured; }
    bool MouseInClient() const { return FMouseInside; }
    // Paints the control at (x, y) of any canvas.
    void PaintTo(TCanvas& canvas, int x, int y);

    // Runs the message handler now, on the calling thread.
    LRESULT Perform(std::uint32_t msg, WPARAM wParam, LPARAM lParam);
    void SetMessageHandler(std::uint32_t msg, TMessageHandler handler);

    // A top-level window without frame that shows without taking activation and stays on top; its
    // bounds are screen coordinates. A parent only owns it.
    bool PopupWindow() const { return FPopupWindow; }
    void SetPopupWindow(bool v);

    TNotifyEvent OnClick, OnDblClick, OnResize, OnMouseEnter, OnMouseLeave;
    TConstrainedResizeEvent OnConstrainedResize;
    TContextPopupEvent OnContextPopup;
    TMouseEvent OnMouseDown, OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;

    // Qt event entry, used by TVclHost: true when the event is fully handled.
    bool DispatchQtEvent(QEvent* e, bool& callBase);
    virtual bool OwnPaint() const { return false; }

protected:
    virtual void Paint() {}
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    virtual void DblClick();
    // Answers whether the wheel was handled; otherwise the parent gets it.
    virtual bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void Resize();
    // Lets a class narrow the limits of Constraints; the event sees them last.
    virtual void ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight);
    virtual void TextChanged() {}
    // Refreshes text from a widget the user edits.
    virtual void ReadWidgetText(std::string& text) const {}
    // The text as last set, for TextChanged to hand to the widget.
    const std::string& StoredText() const { return FText; }
    virtual void EnabledChanged() {}
    virtual void VisibleChanged() {}
    virtual void FontChanged() {}
    virtual void ColorChanged() { Invalidate(); }
    // Own-painted controls fire Click on a left release inside them.
    virtual bool ClicksOnMouseUp() const { return OwnPaint(); }
    virtual void WndProc(TMessage& msg);
    virtual void DefaultHandler(TMessage& msg) {}
    // Drawing on it outside Paint goes into the control's own copy of its look, which is shown at
    // the next paint and kept until the control is invalidated or resized.
    TCanvas& ControlCanvas();
    void PaintNow(QPainter& painter, const QRect& area);

    friend class TWinControl;
    friend class TControlCanvas;
    void PrepareDirectDrawing(TCanvas& canvas);
    void UpdateHintText();
    void ApplyVisible();
    // Color and Font.Color into the palette of a control that Qt draws.
    void ApplyPalette();
    // Links the control to a parent whose Qt side places the widget itself (a page of a tab widget).
    void LinkParent(TWinControl* parent);
    // Records visibility that Qt brought about by itself (a modal run).
    void SetVisibleFlag(bool v) { FVisible = v; }
    // Takes the parent's font while ParentFont is on; the children follow.
    void InheritFont();
    // Clamps a size to the limits and gives the widget the same limits.
    void ConstrainSize(int& width, int& height);

private:
    QWidget* FWidget;
    TWinControl* FParent = nullptr;
    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    bool FVisible = true;
    bool FEnabled = true;
    mutable std::string FText;
    std::string FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TColor FColor = clBtnFace;
    bool FParentColor = false;
    // Color was given (the control fills its background with it), a font colour is in the palette.
    bool FColorGiven = false, FTextColorShown = false;
    TFont FFont;
    bool FParentFont = true;
    bool FInheritingFont = false;
    TPopupMenu* FPopupMenu = nullptr;
    TCursor FCursor = crDefault;
    TSizeConstraints FConstraints;
    bool FPopupWindow = false;
    bool FCaptured = false;
    bool FMouseInside = false;
    bool FPressedLeft = false;
    bool FPainting = false;
    TSize FLastSize{-1, -1};
    std::unique_ptr<TCanvas> FCanvas;
    QImage FDirect;  // what was drawn outside Paint, over the control's look
    bool FDirectValid = false;
    std::map<std::uint32_t, TMessageHandler> FHandlers;
};

class TWinControl : public TControl {
public:
    TWinControl(TComponent* owner, QWidget* self);
    ~TWinControl() override;

    // Children without a window of their own come first, each group in insertion order; those are
    // also stacked below the windowed ones.
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(static_cast<size_t>(index)); }
    void InsertControl(TControl* c);
    void RemoveControl(TControl* c);

    HWND Handle() const { return FHandle; }
    bool HandleAllocated() const { return true; }
    // The Qt widget that holds the child controls.
    virtual QWidget* ClientWidget() const { return Widget(); }
    void SetFocus();
    bool Focused() const;
    bool CanFocus() const;
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool v);
    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int v) { FTabOrder = v; }
    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool v) { FDoubleBuffered = v; }
    // Lays out the aligned children in the client area, then the anchored ones.
    void AlignControls();
    virtual void AdjustClientRect(TRect& r) const {}
    // Offers Enter, Escape and the other dialog keys to the control; true when it used the key.
    virtual bool DialogKey(std::uint16_t key, TShiftState shift) { return false; }
    // Whether the control uses the key itself, so that it never becomes a dialog key.
    virtual bool WantsKey(std::uint16_t key) const { return false; }

    TKeyEvent OnKeyDown, OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter, OnExit;

    bool DispatchKey(QKeyEvent* e, bool press, bool& callBase);

protected:
    virtual void KeyDown(std::uint16_t& key, TShiftState shift);
    virtual void KeyUp(std::uint16_t& key, TShiftState shift);
    virtual void KeyPress(char32_t& key);
    virtual void DoEnter();
    virtual void DoExit();
    void Resize() override;
    friend class TControl;

private:
    void ChildBoundsChanged(TControl* c);
    std::vector<TControl*> FControls;
    HWND FHandle;
    bool FTabStop = false;
    int FTabOrder = -1;
    bool FDoubleBuffered = false;
    bool FAligning = false;
    TSize FLastClient{-1, -1};
};

// The form that holds the control, or nullptr.
TForm* GetParentForm(TControl* control);
std::uint16_t QtKeyToVirtualKey(int qtKey);
TMouseButton MouseButtonOf(Qt::MouseButton b);
// Screen position of the last mouse button press that reached a control.
TPoint LastMouseDownPos();
TShiftState ShiftStateFromModifiers(Qt::KeyboardModifiers m, Qt::MouseButtons b = Qt::NoButton);

// Puts a Qt widget class under a TControl class: the Qt base first, then the class library side.
template <class QBase, class TBase>
class TVclHost : public QBase, public TBase {
public:
    explicit TVclHost(TComponent* owner) : QBase(nullptr), TBase(owner, static_cast<QWidget*>(this)) {
        QWidget::setMouseTracking(true);
    }
    ~TVclHost() override {
        this->BeginDestroy();
        this->DestroyComponents();
    }

protected:
    bool event(QEvent* e) override {
        if (this->Destroying()) return QBase::event(e);
        bool callBase = true;
        const bool done = this->DispatchQtEvent(e, callBase);
        if (callBase) return QBase::event(e);
        return done;
    }
    void paintEvent(QPaintEvent* e) override {
        if (!this->OwnPaint() || this->Destroying()) {
            QBase::paintEvent(e);
            return;
        }
        QPainter p(this);
        this->PaintNow(p, e->rect());
    }
};

// A windowed control that paints itself on its Canvas.
class TCustomControl : public TVclHost<QWidget, TWinControl> {
public:
    explicit TCustomControl(TComponent* owner);
    TCanvas& Canvas() { return ControlCanvas(); }
    bool OwnPaint() const override { return true; }
};

// A control that paints itself and takes no focus.
class TGraphicControl : public TVclHost<QWidget, TControl> {
public:
    explicit TGraphicControl(TComponent* owner);
    TCanvas& Canvas() { return ControlCanvas(); }
    bool OwnPaint() const override { return true; }
};

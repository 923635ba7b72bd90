/*
 * Implements the control bases: TControl wraps one QWidget and keeps font, colour, text,
 * visibility and hint in step with it, and TWinControl adds the child list, alignment and keys. Qt
 * events enter through DispatchQtEvent, which calls the overridable hooks; own-painted controls
 * draw in Paint, which PaintNow calls with a canvas attached to the painter. A size change reaches
 * Resize from SetBounds or from a Qt resize event, and there a TWinControl moves its anchored
 * children and aligns the others. FLastSize, FAligning and FPainting keep these paths from
 * repeating or re-entering each other.
 */
#include "platform/vcl/Controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWheelEvent>
#include <algorithm>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/MessageQueue.h"

namespace {

// Set while a key event with a character changed by a hook goes to the widget itself.
thread_local bool ReplayingKey = false;
TPoint LastPress;

// Takes the part before the first bar and turns CR and CRLF into a single LF: "Save|Writes the
// file" gives "Save", and a, CR, LF, b becomes a, LF, b.
std::string ShortHint(const std::string& hint) {
    const size_t bar = hint.find('|');
    std::string s = bar == std::string::npos ? hint : hint.substr(0, bar);
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            out += '\n';
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

// A control's canvas: outside Paint it draws on the control's own copy of its look.
class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(TControl& owner) : FOwner(owner) {}
    QPainter* Painter() override {
        // During Paint a painter is attached and drawing goes there; only at other times is the
        // stored image got ready.
        if (!Attached()) FOwner.PrepareDirectDrawing(*this);
        return TCanvas::Painter();
    }

private:
    TControl& FOwner;
};

TShiftState ShiftStateFromModifiers(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
    TShiftState s;
    if (m & Qt::ShiftModifier) s.Include(ssShift);
    if (m & Qt::AltModifier) s.Include(ssAlt);
    if (m & Qt::ControlModifier) s.Include(ssCtrl);
    if (b & Qt::LeftButton) s.Include(ssLeft);
    if (b & Qt::RightButton) s.Include(ssRight);
    if (b & Qt::MiddleButton) s.Include(ssMiddle);
    return s;
}

// Letters and digits keep their value, since Qt and the virtual key table both use the ASCII code:
// A is 65 in each. F3 gives VK_F1 + 2.
std::uint16_t QtKeyToVirtualKey(int k) {
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return static_cast<std::uint16_t>(k);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<std::uint16_t>(VK_F1 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Plus:
        return 0xBB;
    case Qt::Key_Minus:
        return 0xBD;
    case Qt::Key_Comma:
        return 0xBC;
    case Qt::Key_Period:
        return 0xBE;
    default:
        return 0;
    }
}

TPoint LastMouseDownPos() { return LastPress; }

TMouseButton MouseButtonOf(Qt::MouseButton b) {
    if (b == Qt::RightButton) return mbRight;
    if (b == Qt::MiddleButton) return mbMiddle;
    return mbLeft;
}

// Climbs to the outermost control. A form that sits inside another control has a parent and is
// passed over, so the result is the top-level form, or null when the top of the chain is not a
// form.
TForm* GetParentForm(TControl* c) {
    while (c) {
        if (auto* f = dynamic_cast<TForm*>(c)) {
            if (!c->Parent()) return f;
        }
        c = c->Parent();
    }
    return nullptr;
}

// ---- TControl

TControl::TControl(TComponent* owner, QWidget* self) : TComponent(owner), FWidget(self) {
    // Runs when the font changes. Unless InheritFont made the change, the control stops following
    // its parent; then the widget, the palette and the children are brought up to date. Children
    // still following run their own handler in turn, so one change travels down the whole branch.
    FFont.OnChange = [this](TGraphicsObject*) {
        if (!FInheritingFont) FParentFont = false;
        FWidget->setFont(FFont.ToQFont());
        ApplyPalette();
        FontChanged();
        if (auto* w = dynamic_cast<TWinControl*>(this))
            for (TControl* c : w->FControls) c->InheritFont();
    };
    // The handler fires on changes only, so the starting font is handed over here.
    FWidget->setFont(FFont.ToQFont());
    // New limits are tried on the present size; SetBounds runs only if they alter it, for example
    // width 50 with a new minimum of 80.
    FConstraints.OnChange = [this](TSizeConstraints*) {
        int w = Width(), h = Height();
        ConstrainSize(w, h);
        if (w != Width() || h != Height()) SetBounds(Left(), Top(), w, h);
    };
}

TControl::~TControl() {
    // Marked before the rest of the teardown, so that InheritFont, Invalidate and ApplyPalette
    // return early from here on.
    BeginDestroy();
    if (FParent) FParent->RemoveControl(this);
}

void TControl::InheritFont() {
    if (!FParentFont || !FParent || Destroying() || FFont.SameAs(FParent->Font())) return;
    // Tells FFont's handler that this change comes from the parent; without it the handler would
    // clear FParentFont and the next change would not reach this control.
    FInheritingFont = true;
    FFont.Assign(FParent->Font());
    FInheritingFont = false;
}

void TControl::SetParentFont(bool v) {
    FParentFont = v;
    InheritFont();
}

void TControl::SetName(const std::string& name) {
    TComponent::SetName(name);
    FWidget->setObjectName(QString::fromStdString(name));
}

// Moves the control in two trees at once, the FControls lists and the Qt widgets. The old parent
// lets go first, the new one takes the control in, and font and hint are worked out last because
// both depend on FParent.
void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent) return;
    if (FParent) FParent->RemoveControl(this);
    FParent = parent;
    // Qt moves a reparented widget to 0,0 and hides it, so geometry and visibility are put back
    // after setParent.
    const QRect g = FWidget->geometry();
    if (parent && FPopupWindow) {
        // The parent's window owns the pop-up, which stays a window of its own.
        parent->InsertControl(this);
        FWidget->setParent(parent->Widget()->window(), FWidget->windowFlags());
        FWidget->setGeometry(g);
    } else if (parent) {
        parent->InsertControl(this);
        FWidget->setParent(parent->ClientWidget());
        FWidget->setGeometry(g);
        FWidget->setVisible(FVisible);
        if (FAlign != alNone) parent->AlignControls();
    } else {
        FWidget->setParent(nullptr);
    }
    if (parent && !FPopupWindow && !dynamic_cast<TWinControl*>(this)) {
        // Below the parent's windowed children.
        for (TControl* c : parent->FControls)
            if (dynamic_cast<TWinControl*>(c)) {
                FWidget->stackUnder(c->Widget());
                break;
            }
    }
    InheritFont();
    UpdateHintText();
}

// Changes only the list and the pointer; the widget's Qt parent, geometry and visibility stay as
// they are, unlike in SetParent.
void TControl::LinkParent(TWinControl* parent) {
    if (FParent) FParent->RemoveControl(this);
    FParent = parent;
    if (parent) parent->InsertControl(this);
}

int TControl::Left() const { return FWidget->x(); }
int TControl::Top() const { return FWidget->y(); }
int TControl::Width() const { return FWidget->width(); }
int TControl::Height() const { return FWidget->height(); }

void TControl::ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight) {
    if (OnConstrainedResize) OnConstrainedResize(this, minWidth, minHeight, maxWidth, maxHeight);
}

// Limits come from the constraints and may be altered by ConstrainedResize; a maximum of 0 means
// none. The minimum is applied last and wins: width 90 with maximum 80 and minimum 100 ends at
// 100. The same limits go to the widget, so that Qt's own resizing obeys them.
void TControl::ConstrainSize(int& width, int& height) {
    int minW = FConstraints.MinWidth(), minH = FConstraints.MinHeight();
    int maxW = FConstraints.MaxWidth(), maxH = FConstraints.MaxHeight();
    ConstrainedResize(minW, minH, maxW, maxH);
    if (maxW > 0) width = std::min(width, maxW);
    if (maxH > 0) height = std::min(height, maxH);
    width = std::max(width, minW);
    height = std::max(height, minH);
    FWidget->setMinimumSize(std::max(0, minW), std::max(0, minH));
    FWidget->setMaximumSize(maxW > 0 ? maxW : QWIDGETSIZE_MAX, maxH > 0 ? maxH : QWIDGETSIZE_MAX);
}

void TControl::SetPopupWindow(bool v) {
    if (v == FPopupWindow) return;
    FPopupWindow = v;
    const QRect g = FWidget->geometry();
    QWidget* owner = FParent ? FParent->Widget()->window() : nullptr;
    if (v) {
        FWidget->setAttribute(Qt::WA_ShowWithoutActivating);
        FWidget->setParent(
            owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    } else {
        FWidget->setAttribute(Qt::WA_ShowWithoutActivating, false);
        FWidget->setParent(FParent ? FParent->ClientWidget() : nullptr, Qt::Widget);
    }
    FWidget->setGeometry(g);
    ApplyVisible();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    ConstrainSize(width, height);
    // For a window, move() counts the frame and setGeometry() does not; Left() and Top() read x()
    // and y(), which count it too, so the values agree.
    if (FWidget->isWindow()) {
        FWidget->move(left, top);
        FWidget->resize(width, height);
    } else {
        FWidget->setGeometry(left, top, width, height);
    }
    // Read back from the widget, which may have settled on another size. A hidden widget gets its
    // resize event only later, so Resize runs here; FLastSize then keeps that event from running
    // it again.
    const TSize now{FWidget->width(), FWidget->height()};
    if (!(now == FLastSize)) {
        FLastSize = now;
        Resize();
    }
    if (FParent && FAlign != alNone) FParent->ChildBoundsChanged(this);
}

void TControl::SetAlign(TAlign a) {
    if (a == FAlign) return;
    FAlign = a;
    if (FParent) FParent->AlignControls();
}

// Just stored; the parent uses them at its next change of client size.
void TControl::SetAnchors(TAnchors a) { FAnchors = a; }

void TControl::ApplyVisible() {
    if (FParent || FWidget->isWindow()) FWidget->setVisible(FVisible);
}

void TControl::SetVisible(bool v) {
    // A window can be shown or closed behind FVisible's back, so its real state is compared as
    // well. For a child isVisible() also depends on its parents and would mislead.
    if (v == FVisible && (FWidget->isVisible() == v || !FWidget->isWindow())) return;
    FVisible = v;
    ApplyVisible();
    VisibleChanged();
    if (FParent && FAlign != alNone) FParent->AlignControls();
}

// The flags are checked up to the top, then Qt's own state, which also covers a window not yet
// shown.
bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FVisible) return false;
    return FWidget->isVisible();
}

void TControl::SetEnabled(bool v) {
    if (v == FEnabled) return;
    FEnabled = v;
    FWidget->setEnabled(v);
    EnabledChanged();
    Invalidate();
}

void TControl::SetText(const std::string& v) {
    // The stored text may lag behind what was typed, so it is brought up to date before the
    // comparison; otherwise putting back an older text could look like no change.
    ReadWidgetText(FText);
    if (v == FText) return;
    FText = v;
    TextChanged();
    Invalidate();
}

void TControl::UpdateHintText() {
    bool show = FShowHint;
    if (FParentShowHint && FParent) show = FParent->ShowHint() || FParent->ParentShowHint();
    if (FParentShowHint && !FParent) show = FShowHint;
    FWidget->setToolTip(show ? QString::fromStdString(ShortHint(FHint)) : QString());
}

void TControl::SetHint(const std::string& v) {
    FHint = v;
    UpdateHintText();
}

void TControl::SetShowHint(bool v) {
    FShowHint = v;
    FParentShowHint = false;
    UpdateHintText();
    if (auto* w = dynamic_cast<TWinControl*>(this))
        for (int i = 0; i < w->ControlCount(); ++i) w->Controls(i)->UpdateHintText();
}

void TControl::SetParentShowHint(bool v) {
    FParentShowHint = v;
    UpdateHintText();
}

void TControl::SetColor(TColor c) {
    // The first call counts even if the colour equals the default, since FColorGiven is what makes
    // ApplyPalette use it.
    if (c == FColor && FColorGiven) return;
    FColor = c;
    FParentColor = false;
    FColorGiven = true;
    ApplyPalette();
    ColorChanged();
}

void TControl::ApplyPalette() {
    // Own-painted controls draw Color and Font.Color themselves.
    if (OwnPaint() || Destroying()) return;
    // Compared as RGB, so a system colour and the same fixed colour count as equal.
    const bool textColour = ColorToRGB(FFont.Color()) != ColorToRGB(clWindowText);
    // FTextColorShown remembers that an own text colour is in the palette: going back to
    // clWindowText must still pass here once to restore the standard colours.
    if (!FColorGiven && !textColour && !FTextColorShown) return;
    QPalette p = FWidget->palette();
    if (FColorGiven) {
        // The field of an edit or list and the face of a button as well; a container gives its
        // children only its window colour, so that their fields keep their own.
        const QColor back = ColorToQColor(FColor);
        const bool field = qobject_cast<QLineEdit*>(FWidget) || qobject_cast<QComboBox*>(FWidget) ||
            qobject_cast<QAbstractItemView*>(FWidget) || qobject_cast<QPlainTextEdit*>(FWidget) ||
            qobject_cast<QTextEdit*>(FWidget) || qobject_cast<QAbstractSpinBox*>(FWidget);
        const bool face = qobject_cast<QAbstractButton*>(FWidget) || qobject_cast<QComboBox*>(FWidget);
        p.setColor(QPalette::Window, back);
        if (field) p.setColor(QPalette::Base, back);
        if (face) p.setColor(QPalette::Button, back);
        // Without this a plain child widget would not paint its Window colour.
        FWidget->setAutoFillBackground(true);
    }
    // Disabled text keeps the style's grey.
    const QPalette standard = QApplication::palette(FWidget);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(group, role, textColour ? ColorToQColor(FFont.Color()) : standard.color(group, role));
    FTextColorShown = textColour;
    FWidget->setPalette(p);
}

void TControl::SetCursor(TCursor c) {
    FCursor = c;
    // Screen may be null, and then the default cursor is used.
    FWidget->setCursor(Screen ? Screen->CursorShape(c) : QCursor());
}

void TControl::Invalidate() {
    if (Destroying()) return;
    // Drops the stored image, so the next PaintNow calls Paint instead of copying it.
    FDirectValid = false;
    FWidget->update();
}

void TControl::Invalidate(const TRect& r) {
    if (Destroying()) return;
    FDirectValid = false;
    FWidget->update(r.Left, r.Top, r.Width(), r.Height());
}

void TControl::Repaint() {
    if (Destroying()) return;
    FDirectValid = false;
    // Qt refuses a repaint from inside a paint; the update comes right after it instead.
    if (FPainting) FWidget->update();
    else FWidget->repaint();
}

void TControl::Repaint(const TRect& r) {
    if (Destroying()) return;
    FDirectValid = false;
    if (FPainting) FWidget->update(r.Left, r.Top, r.Width(), r.Height());
    else FWidget->repaint(r.Left, r.Top, r.Width(), r.Height());
}

// Serves drawing outside Paint: the caller draws on an image kept in FDirect, and PaintNow copies
// that image to the widget until Invalidate drops it or the widget's size no longer matches.
// Controls that Qt paints, and empty ones, get none.
void TControl::PrepareDirectDrawing(TCanvas& canvas) {
    if (Destroying() || !OwnPaint()) return;
    const QSize size = FWidget->size();
    if (size.isEmpty()) return;
    if (!FDirectValid || FDirect.size() != size) {
        // Start from the control's look; Paint draws it on a canvas of its own meanwhile.
        FDirect = QImage(size, QImage::Format_RGB32);
        FDirect.fill(ColorToQColor(FColor));
        std::unique_ptr<TCanvas> kept = std::move(FCanvas);
        {
            // The block ends this painter before the canvas gets the image, as Qt allows one
            // active painter on a device at a time.
            QPainter p(&FDirect);
            PaintNow(p, FDirect.rect());
        }
        FCanvas = std::move(kept);
        FDirectValid = true;
        canvas.SetImage(&FDirect);
    }
    // Asked for even when the image is still valid, as the caller is about to change it.
    FWidget->update();
}

// Delivers the window's pending update request now, so what Invalidate has only scheduled is
// painted before the call returns.
void TControl::Update() { QCoreApplication::sendPostedEvents(FWidget->window(), QEvent::UpdateRequest); }

void TControl::BringToFront() { FWidget->raise(); }
void TControl::SendToBack() { FWidget->lower(); }

TPoint TControl::ClientToScreen(TPoint p) const {
    const QPoint q = FWidget->mapToGlobal(QPoint(p.X, p.Y));
    return {q.x(), q.y()};
}

TPoint TControl::ScreenToClient(TPoint p) const {
    const QPoint q = FWidget->mapFromGlobal(QPoint(p.X, p.Y));
    return {q.x(), q.y()};
}

TPoint TControl::ControlPointToFormPoint(TPoint p) const {
    const QPoint q = FWidget->mapTo(FWidget->window(), QPoint(p.X, p.Y));
    return {q.x(), q.y()};
}

TCanvas& TControl::ControlCanvas() {
    if (!FCanvas) FCanvas = std::make_unique<TControlCanvas>(*this);
    return *FCanvas;
}

void TControl::PaintNow(QPainter& painter, const QRect& area) {
    TCanvas& c = ControlCanvas();
    // A valid stored image holds what was drawn outside Paint, so it is copied and Paint is not
    // called.
    if (FDirectValid && FDirect.size() == FWidget->size()) {
        c.Release();
        painter.drawImage(0, 0, FDirect);
        return;
    }
    c.AttachPainter(&painter, FWidget->rect());
    c.ResetClip();
    if (area != FWidget->rect()) c.SetClipRect(Bounds(area.x(), area.y(), area.width(), area.height()));
    // Set afresh for each run, so that what the last Paint left in font and brush does not carry
    // over.
    c.Font().Assign(FFont);
    c.Brush().SetColor(FColor);
    c.Brush().SetStyle(bsSolid);
    FPainting = true;
    Paint();
    FPainting = false;
    // The painter belongs to the caller and may end after this call, so the canvas must not keep
    // it.
    c.AttachPainter(nullptr, QRect());
}

void TControl::PaintTo(TCanvas& canvas, int x, int y) {
    QPainter* p = canvas.Painter();
    if (!p) return;
    const TPoint o = canvas.Origin();
    FWidget->render(p, QPoint(x + o.X, y + o.Y), QRegion(), QWidget::DrawChildren);
}

void TControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, b, s, x, y);
}
void TControl::MouseMove(TShiftState s, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, s, x, y);
}
void TControl::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, b, s, x, y);
}
void TControl::Click() {
    if (OnClick) OnClick(this);
}
void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}
bool TControl::DoMouseWheel(TShiftState s, int delta, TPoint pos) {
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, s, delta, pos, handled);
    return handled;
}
void TControl::MouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
}
void TControl::MouseLeave() {
    if (OnMouseLeave) OnMouseLeave(this);
}
void TControl::Resize() {
    if (OnResize) OnResize(this);
}

// Runs the message through WndProc at once, without the queue, and returns the Result a handler
// left, 0 if it set none.
LRESULT TControl::Perform(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    TMessage m{msg, wParam, lParam, 0};
    WndProc(m);
    return m.Result;
}

// An empty handler removes the entry, and the message goes to DefaultHandler again.
void TControl::SetMessageHandler(std::uint32_t msg, TMessageHandler handler) {
    if (handler) FHandlers[msg] = std::move(handler);
    else FHandlers.erase(msg);
}

void TControl::WndProc(TMessage& msg) {
    auto it = FHandlers.find(msg.Msg);
    if (it != FHandlers.end()) it->second(msg);
    else DefaultHandler(msg);
}

bool TControl::DispatchQtEvent(QEvent* e, bool& callBase) {
    callBase = true;
    const bool own = OwnPaint();
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(e);
        // On a press Qt already counts the new button in buttons(), so MouseDown for the left one
        // has ssLeft; on the release it is gone, so MouseUp has not.
        TShiftState s = ShiftStateFromModifiers(me->modifiers(), me->buttons());
        const bool dbl = e->type() == QEvent::MouseButtonDblClick;
        if (dbl) s.Include(ssDouble);
        FCaptured = true;
        if (!dbl && me->button() == Qt::LeftButton) FPressedLeft = true;
        const QPoint p = me->position().toPoint();
        const QPoint g = me->globalPosition().toPoint();
        LastPress = {g.x(), g.y()};
        MouseDown(MouseButtonOf(me->button()), s, p.x(), p.y());
        if (dbl && me->button() == Qt::LeftButton) DblClick();
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(e);
        FCaptured = me->buttons() != Qt::NoButton;
        const QPoint p = me->position().toPoint();
        const bool click = me->button() == Qt::LeftButton && FPressedLeft;
        if (me->button() == Qt::LeftButton) FPressedLeft = false;
        MouseUp(MouseButtonOf(me->button()), ShiftStateFromModifiers(me->modifiers(), me->buttons()), p.x(), p.y());
        if (click && ClicksOnMouseUp() && FWidget->rect().contains(p)) Click();
        break;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint p = me->position().toPoint();
        MouseMove(ShiftStateFromModifiers(me->modifiers(), me->buttons()), p.x(), p.y());
        break;
    }
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(e);
        const QPoint g = we->globalPosition().toPoint();
        const TShiftState s = ShiftStateFromModifiers(we->modifiers(), we->buttons());
        bool handled = DoMouseWheel(s, we->angleDelta().y(), {g.x(), g.y()});
        // Own-painted controls hand an unused wheel to their parents, as the system does.
        for (TControl* c = FParent; !handled && own && c; c = c->FParent)
            handled = c->DoMouseWheel(s, we->angleDelta().y(), {g.x(), g.y()});
        if (handled || own) {
            we->accept();
            callBase = false;
            return true;
        }
        return false;
    }
    case QEvent::ContextMenu: {
        auto* ce = static_cast<QContextMenuEvent*>(e);
        bool handled = false;
        if (OnContextPopup) OnContextPopup(this, {ce->pos().x(), ce->pos().y()}, handled);
        if (!handled && FPopupMenu) {
            // Set before the menu opens, so its handlers can ask which control it was opened for.
            FPopupMenu->SetPopupComponent(this);
            FPopupMenu->Popup(ce->globalPos().x(), ce->globalPos().y());
            handled = true;
        }
        if (!handled) return false;
        ce->accept();
        callBase = false;
        return true;
    }
    case QEvent::Enter:
        FMouseInside = true;
        MouseEnter();
        return false;
    case QEvent::Leave:
        FMouseInside = false;
        MouseLeave();
        return false;
    case QEvent::Resize: {
        const TSize now{FWidget->width(), FWidget->height()};
        if (!(now == FLastSize)) {
            FLastSize = now;
            Resize();
        }
        return false;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (auto* w = dynamic_cast<TWinControl*>(this))
            return w->DispatchKey(static_cast<QKeyEvent*>(e), e->type() == QEvent::KeyPress, callBase);
        return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // Focus that only follows the window or a pop-up is no change of control within the form.
        auto* fe = static_cast<QFocusEvent*>(e);
        auto* w = dynamic_cast<TWinControl*>(this);
        if (!w) return false;
        TForm* f = GetParentForm(this);
        if (e->type() == QEvent::FocusIn) {
            if (f && f->FocusedHandle() == w->Handle()) return false;
            if (f) f->SetFocusedHandle(w->Handle());
            w->DoEnter();
        } else if (fe->reason() != Qt::ActiveWindowFocusReason && fe->reason() != Qt::PopupFocusReason) {
            if (f && f->FocusedHandle() == w->Handle()) f->SetFocusedHandle(0);
            w->DoExit();
        }
        return false;
    }
    default:
        if (e->type() == TMessageEvent::EventType()) {
            auto* me = static_cast<TMessageEvent*>(e);
            // WndProc works on a copy, so a Result set by a handler goes nowhere; Perform is the
            // way to get one back.
            TMessage m = me->Message;
            WndProc(m);
            callBase = false;
            return true;
        }
        return false;
    }
    // Mouse events end here for own-painted controls, so that the parent does not see them again.
    if (own) {
        e->accept();
        callBase = false;
        return true;
    }
    return false;
}

// ---- TWinControl

TWinControl::TWinControl(TComponent* owner, QWidget* self) : TControl(owner, self) { FHandle = RegisterWindow(this); }

// Owned children are deleted later, in TComponent's destructor, and others may live on. Their
// FParent is cleared here, or their own destructors would call RemoveControl on a parent that is
// gone.
TWinControl::~TWinControl() {
    UnregisterWindow(FHandle);
    for (TControl* c : FControls) c->FParent = nullptr;
    FControls.clear();
}

// Keeps controls without a window ahead of the windowed ones and ignores a control already listed.
// With g1 and w1 in the list, adding the graphic g2 gives g1, g2, w1.
void TWinControl::InsertControl(TControl* c) {
    if (std::find(FControls.begin(), FControls.end(), c) != FControls.end()) return;
    if (dynamic_cast<TWinControl*>(c)) {
        FControls.push_back(c);
        return;
    }
    auto firstWindowed = std::find_if(FControls.begin(), FControls.end(),
                                      [](TControl* x) { return dynamic_cast<TWinControl*>(x) != nullptr; });
    FControls.insert(firstWindowed, c);
}

// Leaves the control's FParent alone; the caller sets it.
void TWinControl::RemoveControl(TControl* c) {
    FControls.erase(std::remove(FControls.begin(), FControls.end(), c), FControls.end());
}

void TWinControl::SetFocus() { Widget()->setFocus(Qt::OtherFocusReason); }

bool TWinControl::Focused() const { return Widget()->hasFocus(); }

// One hidden or disabled control anywhere up the chain is enough to say no.
bool TWinControl::CanFocus() const {
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

void TWinControl::SetTabStop(bool v) {
    FTabStop = v;
    Widget()->setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
}

void TWinControl::KeyDown(std::uint16_t& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}
void TWinControl::KeyUp(std::uint16_t& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}
void TWinControl::KeyPress(char32_t& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}
void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}
void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

// A key goes through the hooks in a fixed order and stops at the first step that consumes it.
// KeyDown gets key by reference, so if a handler puts another code there, the dialog keys and the
// Tab test below work with that one.
bool TWinControl::DispatchKey(QKeyEvent* e, bool press, bool& callBase) {
    callBase = true;
    if (ReplayingKey) return false;
    const bool own = OwnPaint();
    std::uint16_t key = QtKeyToVirtualKey(e->key());
    const TShiftState shift = ShiftStateFromModifiers(e->modifiers());
    auto consume = [&] {
        e->accept();
        callBase = false;
        return true;
    };
    if (!press) {
        KeyUp(key, shift);
        if (key == 0 || own) return consume();
        return false;
    }
    // The form sees the key first and may keep it from the control: once, at the control nearest
    // to the focus, as the key travels up from there.
    if (TForm* f = GetParentForm(this)) {
        // The focus of another window says nothing about this one: a key sent to this window then
        // starts at its form.
        QWidget* focus = QApplication::focusWidget();
        if (focus && focus->window() != f->Widget()->window()) focus = nullptr;
        TWinControl* first = nullptr;
        for (QWidget* w = focus; w && !first; w = w->parentWidget())
            first = dynamic_cast<TWinControl*>(w);
        // With the focus in an edit on a panel, the key may pass edit, panel and form, but
        // IsShortCut is asked at the edit only. If no control of this window has the focus, the
        // form asks.
        if ((first == this || (!first && f == this)) && f->IsShortCut(key, shift)) return consume();
    }
    KeyDown(key, shift);
    if (key == 0 && e->key() != 0 && QtKeyToVirtualKey(e->key()) != 0) return consume();
    const QString text = e->text();
    if (!text.isEmpty()) {
        QString changed;
        bool differs = false;
        for (char32_t ch : text.toUcs4()) {
            char32_t c = ch;
            KeyPress(c);
            if (c != ch) differs = true;
            if (c != 0) changed += QString::fromUcs4(&c, 1);
        }
        if (changed.isEmpty()) return consume();
        // An own-painted control gets its characters through KeyPress itself, so no replay is
        // needed.
        if (differs && !own) {
            // The control sees the character the hook left.
            QKeyEvent repl(e->type(), e->key(), e->modifiers(), changed, e->isAutoRepeat(), e->count());
            ReplayingKey = true;
            QCoreApplication::sendEvent(Widget(), &repl);
            ReplayingKey = false;
            return consume();
        }
    }
    // Enter and Escape go to the form's default and cancel controls, Alt and a letter or digit to
    // the control whose caption has it as accelerator.
    const bool accelerator = shift.Contains(ssAlt) && !shift.Contains(ssCtrl) &&
        ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'));
    if (((key == VK_RETURN || key == VK_ESCAPE) && !WantsKey(key)) || accelerator) {
        if (TForm* f = GetParentForm(this))
            if (f->DialogKeyBroadcast(key, shift)) return consume();
    }
    if (own && key != VK_TAB) return consume();
    return false;
}

// Moves anchored children by the change in client size, then aligns the rest. If the client grows
// from 200 to 260, a child anchored left and right becomes 60 wider, one anchored right only moves
// by 60, one with neither by 30, and one anchored left only stays put.
void TWinControl::Resize() {
    const TRect cr = ClientRect();
    // A negative FLastClient means no earlier size, so the first call only records one and the
    // anchors do not shift the children.
    const int dw = FLastClient.cx < 0 ? 0 : cr.Width() - FLastClient.cx;
    const int dh = FLastClient.cy < 0 ? 0 : cr.Height() - FLastClient.cy;
    FLastClient = {cr.Width(), cr.Height()};
    if (dw || dh) {
        for (TControl* c : FControls) {
            if (c->Align() != alNone) continue;
            const TAnchors a = c->Anchors();
            int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
            if (a.Contains(akRight)) {
                if (a.Contains(akLeft)) w += dw;
                else l += dw;
            } else if (!a.Contains(akLeft)) {
                l += dw / 2;
            }
            if (a.Contains(akBottom)) {
                if (a.Contains(akTop)) h += dh;
                else t += dh;
            } else if (!a.Contains(akTop)) {
                t += dh / 2;
            }
            if (l != c->Left() || t != c->Top() || w != c->Width() || h != c->Height()) c->SetBounds(l, t, w, h);
        }
    }
    AlignControls();
    // Last, so an OnResize handler finds the children already in place.
    TControl::Resize();
}

void TWinControl::ChildBoundsChanged(TControl*) {
    // SetBounds calls from AlignControls lead back here; the flag ends that loop.
    if (!FAligning) AlignControls();
}

// Gives the aligned children their edges in a fixed order, with r holding what is left. In a 300
// by 200 client area, a top control 30 high gets 300 by 30, a left one 80 wide then gets 80 by 170
// at 0,30, and the client control the remaining 220 by 170 at 80,30.
void TWinControl::AlignControls() {
    if (FAligning || Destroying()) return;
    FAligning = true;
    TRect r = ClientRect();
    AdjustClientRect(r);
    const TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
    for (TAlign a : order) {
        std::vector<TControl*> list;
        for (TControl* c : FControls)
            if (c->Align() == a && c->Visible()) list.push_back(c);
        // Sorting by present position keeps controls on one edge in the order they appear; the
        // sort is stable, so equal positions keep list order.
        std::stable_sort(list.begin(), list.end(), [a](TControl* x, TControl* y) {
            switch (a) {
            case alTop:
                return x->Top() < y->Top();
            case alBottom:
                return x->Top() + x->Height() > y->Top() + y->Height();
            case alLeft:
                return x->Left() < y->Left();
            case alRight:
                return x->Left() + x->Width() > y->Left() + y->Width();
            default:
                return false;
            }
        });
        for (TControl* c : list) {
            switch (a) {
            case alTop:
                c->SetBounds(r.Left, r.Top, r.Width(), c->Height());
                // Read again after SetBounds, since the constraints may have changed the height.
                r.Top += c->Height();
                break;
            case alBottom:
                c->SetBounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height());
                r.Bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(r.Left, r.Top, c->Width(), r.Height());
                r.Left += c->Width();
                break;
            case alRight:
                c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), r.Height());
                r.Right -= c->Width();
                break;
            default:
                // r is not reduced here, so several client controls share the same rectangle.
                c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
            }
        }
    }
    FAligning = false;
}

// ---- own-painted bases

TCustomControl::TCustomControl(TComponent* owner) : TVclHost<QWidget, TWinControl>(owner) {
    setFocusPolicy(Qt::ClickFocus);
}

TGraphicControl::TGraphicControl(TComponent* owner) : TVclHost<QWidget, TControl>(owner) {
    // Derives from TControl, not TWinControl, so keyboard and focus events would have nowhere to
    // go.
    setFocusPolicy(Qt::NoFocus);
}

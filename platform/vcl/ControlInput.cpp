/*
 * Turns Qt input events into VCL-style calls. DispatchQtEvent sorts out mouse, wheel,
 * context-menu, resize, focus and message events and passes keys on to DispatchKey. Hooks such as
 * MouseDown and KeyPress here do no more than call the matching event handler if one is set, so a
 * subclass can override them to act first or instead. FCaptured, FPressedLeft and LastPress carry
 * what a press has started over to later events, and the parent form is asked about shortcuts,
 * focus and dialog keys.
 */
#include "platform/vcl/Controls.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

namespace {

// Set while a key event with a character changed by a hook goes to the widget itself.
thread_local bool ReplayingKey = false;
// Global position of the latest mouse press, shared by the controls.
TPoint LastPress;

}  // namespace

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

// Qt's codes for letters and digits equal the virtual key codes, so they pass through unchanged;
// F5 becomes VK_F1 + 4. A key outside the table gives 0, the same value a handler uses to swallow
// a key, and DispatchKey has to tell the two apart.
std::uint16_t QtKeyToVirtualKey(int k) {
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return static_cast<std::uint16_t>(k);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<std::uint16_t>(VK_F1 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; the shift state still tells the direction.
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
    // Other buttons, such as the extra side ones, count as left.
    return mbLeft;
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
// Without a handler the wheel counts as unused, which lets DispatchQtEvent offer it elsewhere.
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

// True comes back with callBase false, and false with callBase true, on every path. The mouse
// button and move cases break out of the switch to the shared end, where OwnPaint decides; the
// others return on their own.
bool TControl::DispatchQtEvent(QEvent* e, bool& callBase) {
    callBase = true;
    const bool own = OwnPaint();
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(e);
        TShiftState s = ShiftStateFromModifiers(me->modifiers(), me->buttons());
        const bool dbl = e->type() == QEvent::MouseButtonDblClick;
        if (dbl) s.Include(ssDouble);
        FCaptured = true;
        // A double click does not arm the flag. Qt sends press, release, double click, release, so
        // the sequence gives one Click, one DblClick and no second Click.
        if (!dbl && me->button() == Qt::LeftButton) FPressedLeft = true;
        const QPoint p = me->position().toPoint();
        const QPoint g = me->globalPosition().toPoint();
        // Stored before MouseDown, so a handler that asks LastMouseDownPos() gets this press.
        LastPress = {g.x(), g.y()};
        MouseDown(MouseButtonOf(me->button()), s, p.x(), p.y());
        if (dbl && me->button() == Qt::LeftButton) DblClick();
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(e);
        // With two buttons down, releasing one keeps the capture.
        FCaptured = me->buttons() != Qt::NoButton;
        const QPoint p = me->position().toPoint();
        const bool click = me->button() == Qt::LeftButton && FPressedLeft;
        if (me->button() == Qt::LeftButton) FPressedLeft = false;
        MouseUp(MouseButtonOf(me->button()), ShiftStateFromModifiers(me->modifiers(), me->buttons()), p.x(), p.y());
        // Letting go outside the control cancels the click.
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
        // Taken even when unused: the loop has asked the parents already, and passing the event on
        // would ask them a second time.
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
        // The handler comes first and can stop the menu by setting handled.
        if (OnContextPopup) OnContextPopup(this, {ce->pos().x(), ce->pos().y()}, handled);
        if (!handled && FPopupMenu) {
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
            // Coming back to the control the form already has on record is no entry, so DoEnter is
            // not called again when a window is reactivated.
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

// Order on a press: form shortcut, KeyDown, KeyPress for each character, dialog keys, and last the
// Qt widget. A step that consumes the key ends the chain.
bool TWinControl::DispatchKey(QKeyEvent* e, bool press, bool& callBase) {
    callBase = true;
    // A replayed event has been through the hooks already; it goes straight on to the Qt widget.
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
        // Climbs from the focused widget to the first one that is a TWinControl, since the focus
        // may sit on a plain Qt widget inside a control.
        for (QWidget* w = focus; w && !first; w = w->parentWidget()) first = dynamic_cast<TWinControl*>(w);
        if ((first == this || (!first && f == this)) && f->IsShortCut(key, shift)) return consume();
    }
    KeyDown(key, shift);
    // key is 0 either because a handler cleared it or because the table has no code for it; only
    // the first case, where the lookup still gives a code, consumes the event.
    if (key == 0 && e->key() != 0 && QtKeyToVirtualKey(e->key()) != 0) return consume();
    const QString text = e->text();
    if (!text.isEmpty()) {
        QString changed;
        bool differs = false;
        for (char32_t ch : text.toUcs4()) {
            char32_t c = ch;
            KeyPress(c);
            if (c != ch) differs = true;
            // A hook that sets 0 drops just this character: the text ab with a dropped leaves b.
            if (c != 0) changed += QString::fromUcs4(&c, 1);
        }
        if (changed.isEmpty()) return consume();
        if (differs && !own) {
            // The control sees the character the hook left.
            QKeyEvent repl(e->type(), e->key(), e->modifiers(), changed, e->isAutoRepeat(), e->count());
            // sendEvent returns after delivery, so the flag covers just this one event.
            ReplayingKey = true;
            QCoreApplication::sendEvent(Widget(), &repl);
            ReplayingKey = false;
            return consume();
        }
    }
    // Enter and Escape go to the form's default and cancel controls, Alt and a letter or digit to
    // the control whose caption has it as accelerator.
    const bool accelerator =
        shift.Contains(ssAlt) && !shift.Contains(ssCtrl) && ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'));
    // Ctrl+Alt is left out above because AltGr arrives that way on Windows and types characters. A
    // control can keep Enter or Escape for itself through WantsKey.
    if (((key == VK_RETURN || key == VK_ESCAPE) && !WantsKey(key)) || accelerator) {
        if (TForm* f = GetParentForm(this))
            if (f->DialogKeyBroadcast(key, shift)) return consume();
    }
    // Tab is let through so that Qt can move the focus.
    if (own && key != VK_TAB) return consume();
    return false;
}

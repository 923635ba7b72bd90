/*
 * Runs a scroll bar on top of FBase, which holds the range, the layout, the hit test and the
 * composed picture, while this class holds the position, the input state and the timers. Keys,
 * wheel, presses, drags and timer ticks all change the value through SetPosition, which clamps it,
 * moves the thumb, repaints and raises OnChange. A held button repeats through FRepeat; a further
 * click soon after a double click can lock an arrow, which then scrolls by itself through FLock
 * until EndLock.
 */
#include "controls/qt/MyScrollBar.h"

#include <algorithm>

#include "controls/qt/PushButtonFrame.h"
#include "platform/vcl/DibImage.h"
#include "platform/vcl/Forms.h"

namespace {
constexpr int Thickness = 16;
constexpr int MinLength = 60;
// Milliseconds after a double click within which a further press counts as the lock click.
constexpr uint32_t LockClickWindow = 300;
}  // namespace

TMyScrollBar::TMyScrollBar(TComponent* owner) : TMyScrollBar(owner, true) {}

TMyScrollBar::TMyScrollBar(TComponent* owner, bool horizontal) : TCustomControl(owner) {
    FBase.SetHorizontal(horizontal);
    SetTabStop(true);
    SetDoubleBuffered(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (horizontal) TControl::SetBounds(0, 0, 300, Thickness);
    else TControl::SetBounds(0, 0, Thickness, 300);
    Relayout();
}

TMyScrollBar::~TMyScrollBar() = default;

TMyVScrollBar::TMyVScrollBar(TComponent* owner) : TMyScrollBar(owner, false) {}

void TMyScrollBar::Relayout() {
    FBase.Layout(BarLength());
    FBase.PlaceThumb(FPosition);
}

void TMyScrollBar::SetPosition(int value) {
    value = FBase.Clamp(value);
    // No repaint and no OnChange when the clamped value is the current one, such as a step past an
    // end.
    if (value == FPosition) return;
    FPosition = value;
    FBase.PlaceThumb(FPosition);
    Repaint();
    // Raised last, so a handler reads the new position with the thumb already in place.
    if (OnChange) OnChange(this);
}

void TMyScrollBar::Reclamp() {
    FBase.PlaceThumb(FPosition);
    // Returns early when the position still fits the new range, which is why the thumb is placed
    // separately around it. A position that Clamp has to change raises OnChange.
    SetPosition(FPosition);
    FBase.PlaceThumb(FPosition);
    Repaint();
}

void TMyScrollBar::SetMax(int value) {
    FBase.SetMax(value);
    Reclamp();
}

void TMyScrollBar::SetMin(int value) {
    if (value == FBase.Min()) return;
    FBase.SetMin(value);
    Reclamp();
}

void TMyScrollBar::SetPageStep(int value) {
    if (value == FBase.PageStep()) return;
    FBase.SetPageStep(value);
    Reclamp();
}

void TMyScrollBar::SetArrowBind(bool value) {
    FBase.SetArrowBind(value);
    Relayout();
    Invalidate();
}

void TMyScrollBar::SetSkinSlot(TSkinRef slot) {
    FBase.SetSkinSlot(slot);
    Relayout();
    Invalidate();
}

void TMyScrollBar::SetSkinBitmap(TDibBitmap* bitmap) {
    FBase.SetSkinBitmap(bitmap);
    Relayout();
    Invalidate();
}

// Leaves the bounds alone; the caller sets them afterwards so that SetBounds can apply the fixed
// thickness to the new direction.
void TMyScrollBar::SetHorizontal(bool horizontal, TSkinRef skin) {
    if (horizontal != FBase.Horizontal()) FBase.SetHorizontal(horizontal);
    FBase.SetSkinSlot(skin);
    Relayout();
    Invalidate();
}

void TMyScrollBar::SetActiveLook(bool active) {
    FActiveLook = active;
    // The active look shows only while the control is enabled too. FActiveLook keeps the requested
    // state, so enabling the control again brings it back.
    const bool look = Enabled() && active;
    if (look != FBase.EnabledLook()) {
        FBase.SetEnabledLook(look);
        Relayout();
    }
    Repaint();
}

void TMyScrollBar::EnabledChanged() { SetActiveLook(FActiveLook); }

void TMyScrollBar::SetBounds(int left, int top, int width, int height) {
    // The thickness is fixed and the length has a minimum: a horizontal bar asked for 40 by 30
    // becomes 60 by 16.
    if (Horizontal()) width = std::max(width, MinLength), height = Thickness;
    else width = Thickness, height = std::max(height, MinLength);
    TCustomControl::SetBounds(left, top, width, height);
}

void TMyScrollBar::Resize() {
    TCustomControl::Resize();
    Relayout();
}

void TMyScrollBar::PaintTo(TCanvas& canvas, int dx, int dy) {
    // Has to come before Compose, which builds the picture that is drawn below.
    FBase.SetEnabledLook(Enabled() && FActiveLook);
    FBase.Compose();
    const TDibBitmap* bar = FBase.BarBitmap();
    const TRect dest = Bounds(Left() + dx, Top() + dy, Width(), Height());
    // Without a composed picture a plain button frame stands in for the bar.
    if (!bar) {
        DrawPushButtonFrame(canvas, dest, false);
        return;
    }
    const TDibImage view(*bar);
    canvas.DrawImage(dest, view.Image(), FBase.FinishedRect());
}

// PaintTo adds Left and Top to its offset, so their negatives put the bar at 0, 0 of its own
// canvas.
void TMyScrollBar::Paint() { PaintTo(Canvas(), -Left(), -Top()); }

void TMyScrollBar::DoEnter() {
    FBase.SetFocusLevel(TMyScrollBase::FocusedLevel);
    Repaint();
    TCustomControl::DoEnter();
}

void TMyScrollBar::DoExit() {
    FBase.SetFocusLevel(TMyScrollBase::UnfocusedLevel);
    Repaint();
    TCustomControl::DoExit();
}

bool TMyScrollBar::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
    // A true result means the wheel was already dealt with, so the bar does not move as well.
    if (TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos)) return true;
    if (!FEnableWheel) return false;
    // A negative or zero delta moves toward Max and a positive one toward Min.
    SetPosition(FPosition + (wheelDelta <= 0 ? LineStep() : -LineStep()));
    return true;
}

void TMyScrollBar::KeyDown(std::uint16_t& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    // The inherited handling can set the key to 0 to consume it.
    if (key == 0) return;
    // A handler replaces the built-in keys below instead of adding to them.
    if (OnScrlKeyDown) {
        OnScrlKeyDown(this, key, shift);
        return;
    }
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        SetPosition(FPosition - LineStep());
        break;
    case VK_RIGHT:
    case VK_DOWN:
        SetPosition(FPosition + LineStep());
        break;
    case VK_PRIOR:
        SetPosition(FPosition - PageStep());
        break;
    case VK_NEXT:
        SetPosition(FPosition + PageStep());
        break;
    default:
        break;
    }
}

void TMyScrollBar::PressAt(int along) {
    // Also called on every due repeat tick, so the part is looked up again each time. Once paging
    // has brought the thumb under the pointer, this finds the thumb, starts a drag and so stops
    // the repeat.
    const int part = FBase.HitTest(along);
    FLastPart = part;
    FHolding = part != TMyScrollBase::PartNone;
    switch (part) {
    case TMyScrollBase::PartFirstArrow:
        FBase.SetPressedPart(part);
        SetPosition(FPosition - LineStep());
        break;
    case TMyScrollBase::PartPageBack:
        SetPosition(FPosition - PageStep());
        break;
    case TMyScrollBase::PartPageForward:
        // With the arrows together, the held first arrow does not page the bar it
        // sits on.
        if (!(ArrowBind() && FBase.PressedPart() == TMyScrollBase::PartFirstArrow)) SetPosition(FPosition + PageStep());
        break;
    case TMyScrollBase::PartSecondArrow:
        FBase.SetPressedPart(part);
        SetPosition(FPosition + LineStep());
        break;
    case TMyScrollBase::PartThumb:
        FDragging = true;
        // The distance from the thumb's start to the pointer, so that the thumb does not jump when
        // dragged: a press at 46 on a thumb starting at 40 keeps 6.
        FGrab = along - FBase.ThumbStart();
        break;
    default:
        break;
    }
    Repaint();
}

void TMyScrollBar::RepeatTick() {
    // The first tick uses the 30 ms set by MouseDown, later ones 40 ms.
    if (FRepeat) FRepeat->SetInterval(40);
    // FLastAlong follows the mouse, so a held button acts where the pointer is now, not where it
    // was pressed.
    if (MouseCapture() && FHolding && !FDragging && TMyScrollBase::RepeatDue(FPressTick, GetTickCount()))
        PressAt(FLastAlong);
}

void TMyScrollBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    FPressTick = GetTickCount();
    if (button == mbLeft) {
        if (!Focused() && CanFocus()) SetFocus();
        FLastAlong = Along(x, y);
        const uint32_t now = FPressTick;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32.
        const bool lockClick = FDoubleRecorded && now - FDoubleTick <= LockClickWindow;
        if (lockClick) {
            ArrowLockClick(FLastAlong);
        } else {
            if (shift.Contains(ssDouble)) {
                FDoubleRecorded = true;
                FDoubleTick = now;
            } else {
                FDoubleRecorded = false;
                // An ordinary click ends a running lock before it acts on the part under it.
                if (FLockPart) EndLock();
            }
            PressAt(FLastAlong);
            const int part = FLastPart;
            if (part == TMyScrollBase::PartThumb || part == TMyScrollBase::PartNone) {
                if (FRepeat) FRepeat->SetEnabled(false);
            } else {
                if (!FRepeat) {
                    FRepeat = std::make_unique<TTimer>(nullptr);
                    FRepeat->OnTimer = [this](TObject*) { RepeatTick(); };
                }
                // Switched off and on again so that the wait starts anew with this press.
                FRepeat->SetEnabled(false);
                FRepeat->SetInterval(30);
                FRepeat->SetEnabled(true);
            }
        }
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TMyScrollBar::MouseMove(TShiftState shift, int x, int y) {
    FLastAlong = Along(x, y);
    if (FDragging) SetPosition(FBase.DragPosition(FLastAlong, FGrab));
    TCustomControl::MouseMove(shift, x, y);
}

void TMyScrollBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    FDragging = false;
    FHolding = false;
    if (FRepeat) FRepeat->SetEnabled(false);
    // A locked arrow stays drawn as pressed after the button is released.
    if (!FLockPart) FBase.SetPressedPart(TMyScrollBase::PartNone);
    Repaint();
    TCustomControl::MouseUp(button, shift, x, y);
}

void TMyScrollBar::ArrowLockClick(int along) {
    FDoubleRecorded = false;
    if (!FScrollLock) return;
    int part = FBase.HitTest(along);
    if (part != TMyScrollBase::PartFirstArrow && part != TMyScrollBase::PartSecondArrow) part = 0;
    // While one arrow is locked, just the opposite arrow can take the lock over; a click on the
    // same arrow or elsewhere gives part 0 and ends it.
    if (FLockPart == TMyScrollBase::PartFirstArrow && part != TMyScrollBase::PartSecondArrow) part = 0;
    if (FLockPart == TMyScrollBase::PartSecondArrow && part != TMyScrollBase::PartFirstArrow) part = 0;
    if (part == 0) {
        if (FLockPart) EndLock();
        return;
    }
    FLockPart = part;
    // With a handler no timer is started here, so the scrolling is left to the handler.
    if (OnArrowLocked) {
        OnArrowLocked(this, part);
        return;
    }
    if (!FLock) {
        FLock = std::make_unique<TTimer>(nullptr);
        FLock->SetInterval(50);
        FLock->OnTimer = [this](TObject*) { LockTick(); };
    }
    FLock->SetEnabled(true);
}

void TMyScrollBar::LockTick() {
    // ProcessMessages below can deliver another tick while this one is still running; the flag
    // turns that one away.
    if (FInLockTick || !FLockPart) return;
    FInLockTick = true;
    if (Application) Application->ProcessMessages();
    int direction = 0;
    if (FLockPart == TMyScrollBase::PartFirstArrow && FPosition > Min()) direction = -1;
    if (FLockPart == TMyScrollBase::PartSecondArrow && FPosition < Max()) direction = 1;
    // Mode 1 moves half a page, mode 2 a whole page and other modes a line. A page step of 15
    // gives 7 in mode 1, and one of 1 gives 0, which the next line raises to 1 so that the bar
    // still moves.
    int step = FAutoScrollByPageStep == 1 ? PageStep() / 2 : FAutoScrollByPageStep == 2 ? PageStep() : LineStep();
    if (step == 0) step = 1;
    FBase.SetPressedPart(FLockPart);
    const int before = FPosition;
    if (direction * step != 0) SetPosition(FPosition + direction * step);
    // The lock ends when a step changed nothing or brought the position to Max. A bar that has
    // just reached Min ends on the next tick, where direction stays 0.
    const bool goOn = direction != 0 && FPosition != before && FPosition >= Min() && FPosition < Max();
    FInLockTick = false;
    if (!goOn) EndLock();
}

void TMyScrollBar::EndLock() {
    FLock.reset();
    FBase.SetPressedPart(TMyScrollBase::PartNone);
    Repaint();
    if (Application && !FInLockTick) Application->ProcessMessages();
    // Cleared before the event, so a handler told of part 0 finds the bar already unlocked.
    FLockPart = 0;
    if (OnArrowLocked) OnArrowLocked(this, 0);
}

void TMyScrollBar::StopAutoRepeat() {
    // Ends an arrow lock, and does nothing without one. The repeat of a held button is not
    // touched; MouseUp stops that.
    if (FLockPart) EndLock();
}

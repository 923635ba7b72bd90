#pragma once
// TMyScrollBar: a scroll bar drawn from a skin, with a thumb whose gloss is not
// over-stretched, arrows apart or together at one end, auto-repeat, an arrow
// lock and an inactive look. TMyVScrollBar: the same bar created vertical.
#include <functional>
#include <memory>

#include "controls/core/BackgroundPart.h"
#include "controls/core/ScrollBase.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Timers.h"

using TMScrlKeyDown = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TMArrowLocked = std::function<void(TObject* Sender, int ArrowType)>;

class TMyScrollBar : public TCustomControl {
public:
    explicit TMyScrollBar(TComponent* owner);
    ~TMyScrollBar() override;

    int Position() const { return FPosition; }
    void SetPosition(int value);
    int Min() const { return FBase.Min(); }
    int Max() const { return FBase.Max(); }
    void SetMin(int value);
    void SetMax(int value);
    int LineStep() const { return FBase.LineStep(); }
    void SetLineStep(int value) { FBase.SetLineStep(value); }
    int PageStep() const { return FBase.PageStep(); }
    void SetPageStep(int value);
    bool ArrowBind() const { return FBase.ArrowBind(); }
    void SetArrowBind(bool value);
    bool ScrollLock() const { return FScrollLock; }
    void SetScrollLock(bool value) { FScrollLock = value; }
    int AutoScrollByPageStep() const { return FAutoScrollByPageStep; }
    void SetAutoScrollByPageStep(int value) { FAutoScrollByPageStep = value; }
    bool EnableWheel() const { return FEnableWheel; }
    void SetEnableWheel(bool value) { FEnableWheel = value; }
    // Stored only: the focus look does not depend on it.
    bool NotAlphaFocus = false;
    TColor TransColor() const { return FTransColor; }
    void SetTransColor(TColor c) { FTransColor = c; }

    // The bar takes a skin through its slot, so a rebuilt slot is followed; a nil
    // slot keeps the old one.
    void SetSkinSlot(TSkinRef slot);
    // A skin of the bar's own (the Picture); nil keeps the old one.
    void SetSkinBitmap(TDibBitmap* bitmap);
    void SetHorizontal(bool horizontal, TSkinRef skin);
    bool Horizontal() const { return FBase.Horizontal(); }
    void SetActiveLook(bool active);
    bool ActiveLook() const { return FActiveLook; }
    void PaintTo(TCanvas& canvas, int dx, int dy);
    void StopAutoRepeat();
    bool ArrowLocked() const { return FLockPart != 0; }
    const TMyScrollBase& Base() const { return FBase; }

    void SetBounds(int left, int top, int width, int height) override;
    bool WantsKey(std::uint16_t key) const override { return key >= VK_LEFT && key <= VK_DOWN; }

    TNotifyEvent OnChange;
    TMScrlKeyDown OnScrlKeyDown;
    TMArrowLocked OnArrowLocked;

protected:
    TMyScrollBar(TComponent* owner, bool horizontal);
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void DoEnter() override;
    void DoExit() override;
    void Resize() override;
    void EnabledChanged() override;

private:
    int Along(int x, int y) const { return Horizontal() ? x : y; }
    int BarLength() const { return Horizontal() ? Width() : Height(); }
    void Relayout();
    void Reclamp();
    void PressAt(int along);
    void RepeatTick();
    void ArrowLockClick(int along);
    void LockTick();
    void EndLock();

    TMyScrollBase FBase;
    int FPosition = 0;
    bool FActiveLook = true;
    bool FScrollLock = false;
    bool FEnableWheel = true;
    int FAutoScrollByPageStep = 0;
    TColor FTransColor = 0xFFFFFF;
    int FLastAlong = 0;
    bool FHolding = false, FDragging = false;
    int FGrab = 0;
    int FLastPart = 0;
    int FLockPart = 0;
    uint32_t FDoubleTick = 0;
    bool FDoubleRecorded = false;
    uint32_t FPressTick = 0;
    std::unique_ptr<TTimer> FRepeat;
    std::unique_ptr<TTimer> FLock;
    bool FInLockTick = false;
};

class TMyVScrollBar : public TMyScrollBar {
public:
    explicit TMyVScrollBar(TComponent* owner);
};

/*
 * Declares the control as a panel around a child edit: the number lives in FLogic, while the edit,
 * the placed button rectangles and the pop-up show it or change it. The setters for limits, reset
 * value, width and colours only pass on or store what they get; SetValue and CommitText bring the
 * display up to date.
 */
#pragma once
// TGradSpin: a numeric edit with three small gradient buttons at its right end:
// up and down, which repeat with acceleration while held, and a pop-up slider
// dragged while its button is held.
#include <array>
#include <memory>

#include "controls/core/GradSpinLogic.h"
#include "controls/qt/NeoGradPanel.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timers.h"

class TGradEdit : public TEdit {
public:
    explicit TGradEdit(TComponent* owner) : TEdit(owner) {}
};

class TGradSpin : public TNeoPanel {
public:
    // The numbers from BtUp on index FPlaced, so BtNone must not be passed to ButtonRect.
    enum TButtonNo { BtNone = -1, BtUp, BtDown, BtSlider };

    explicit TGradSpin(TComponent* owner);
    ~TGradSpin() override;

    TGradEdit* Edit() const { return FEdit; }
    int Min() const { return FLogic.Min(); }
    int Max() const { return FLogic.Max(); }
    // New limits reach the logic alone; the text shown changes with the next SetValue.
    void SetMin(int v) { FLogic.SetMin(v); }
    void SetMax(int v) { FLogic.SetMax(v); }
    int Value() const { return FLogic.Value(); }
    void SetValue(int v);
    int ValueForReset() const { return FValueForReset; }
    void SetValueForReset(int v) { FValueForReset = v; }
    int PopWidth() const { return FPopWidth; }
    // Read when the slider opens, so an open one keeps its width.
    void SetPopWidth(int v) { FPopWidth = v; }
    TColor RollOverStartColor() const { return FRollStart; }
    void SetRollOverStartColor(TColor c) { FRollStart = c; }
    TColor RollOverEndColor() const { return FRollEnd; }
    void SetRollOverEndColor(TColor c) { FRollEnd = c; }

    TRect ButtonRect(int button) const { return FPlaced[static_cast<size_t>(button)]; }
    int PressedButton() const { return FPressed; }
    bool SliderOpen() const { return FPopup != nullptr; }
    int KnobPosition() const { return FKnob; }
    // Reads the edit's text into the value (clamped); a text that is not a number
    // shows the value again.
    void CommitText();
    void SetBounds(int left, int top, int width, int height) override;
    // Covers the four arrow keys, whose codes are consecutive: left, up, right, down.
    bool WantsKey(std::uint16_t key) const override { return key >= VK_LEFT && key <= VK_DOWN; }

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseLeave() override;

private:
    void Step();
    void EditKeyPress(char32_t& key);
    void EditKeyDown(std::uint16_t& key);
    void EnterFallback();
    void OpenSlider(int mouseX);
    void DrawSlider(TCanvas& canvas, const TRect& r);
    void DrawButton(TCanvas& canvas, int button);

    TGradSpinLogic FLogic;
    // Created with this panel as its owner, so the destructor does not free it.
    TGradEdit* FEdit = nullptr;
    int FValueForReset = 0;
    int FPopWidth = 200;
    TColor FRollStart = 0xFFFFFF, FRollEnd = 0xEEEEEE;
    std::array<TRect, 3> FPlaced;
    int FPressed = BtNone;
    // -1, -1 stands for no pointer over the control.
    TPoint FLast{-1, -1};
    int FValueAtPress = 0;
    int FSliderLength = 180;
    int FKnob = 0;
    // The point, in panel coordinates, from which a slider drag is measured.
    TPoint FAnchor;
    std::unique_ptr<TTimer> FTimer;
    std::unique_ptr<TNeoPopGradPanel> FPopup;
    // True while SetValue writes the text, so the edit's change handler ignores it.
    bool FSettingText = false;
};

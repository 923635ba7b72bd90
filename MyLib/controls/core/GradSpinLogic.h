#pragma once
// The value side of the gradient spin edit: the clamped value, the knob of its
// pop-up slider, a slider drag, the accelerating repeat of a held button on a
// replaceable millisecond clock, the key filter of its edit and the reading of
// the edit's text.
#include <cstdint>
#include <functional>
#include <string>

class TGradSpinLogic {
public:
    using TClock = std::function<uint32_t()>;
    enum TKeyAction { KeyPass, KeyStepUp, KeyStepDown, KeyRefuse };

    explicit TGradSpinLogic(TClock clock);

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int Value() const { return FValue; }
    // Bounds are only stored; the value is clamped when it is next set.
    void SetMin(int value) { FMin = value; }
    void SetMax(int value) { FMax = value; }
    // Stores the value clamped to Min..Max.
    void SetValue(int value);
    int Clamp(int value) const;

    // Knob of a value along a slider of the given length; 0 when the range is
    // empty.
    int KnobPosition(int value, int sliderLength) const;
    // Value a drag of dx pixels gives from the value at the press; no change on a
    // slider of no length.
    int DragValue(int dx, int sliderLength, int valueAtPress) const;

    // The held button: press starts the clock; each tick gives the step (0
    // outside the button, which restarts the clock).
    void Press();
    int TickStep(bool pointerInsideButton);
    static int StepForSeconds(uint32_t seconds);

    static TKeyAction FilterKey(char32_t c);
    // The number the text holds, clamped; the current value when it is not an
    // integer.
    int ValueOfText(const std::string& text) const;

private:
    TClock FClock;
    int FMin = 0, FMax = 100, FValue = 0;
    uint32_t FPressTick = 0;
};

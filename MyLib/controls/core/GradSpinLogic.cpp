/*
 * Does the arithmetic of a spin edit: clamping, conversion between slider pixels and values, and a
 * repeat step that grows while a button is held. Press must come before the first TickStep, which
 * measures from the tick it stored.
 */
#include "controls/core/GradSpinLogic.h"

#include <algorithm>
#include <utility>

#include "base/core/IntParse.h"
#include "base/core/Numbers.h"

TGradSpinLogic::TGradSpinLogic(TClock clock) : FClock(std::move(clock)) {}

// The lower bound is applied last, so FMin wins if it exceeds FMax.
int TGradSpinLogic::Clamp(int value) const { return std::max(FMin, std::min(value, FMax)); }

void TGradSpinLogic::SetValue(int value) { FValue = Clamp(value); }

int TGradSpinLogic::KnobPosition(int value, int sliderLength) const {
    if (FMax <= FMin) return 0;
    const double fraction = static_cast<double>(Clamp(value) - FMin) / (FMax - FMin);
    return static_cast<int>(Round(fraction * sliderLength));
}

int TGradSpinLogic::DragValue(int dx, int sliderLength, int valueAtPress) const {
    if (sliderLength <= 0) return valueAtPress;
    // The result is not clamped here. With a range of 0..100 and a slider of 200, dx = 50 adds 25.
    return static_cast<int>(Round(static_cast<double>(dx) * (FMax - FMin) / sliderLength)) + valueAtPress;
}

void TGradSpinLogic::Press() { FPressTick = FClock(); }

int TGradSpinLogic::StepForSeconds(uint32_t seconds) {
    if (seconds < 3) return 1;
    if (seconds < 5) return 2;
    if (seconds < 7) return 4;
    if (seconds < 9) return 8;
    return 10;
}

int TGradSpinLogic::TickStep(bool pointerInsideButton) {
    const uint32_t now = FClock();
    if (!pointerInsideButton) {
        FPressTick = now;
        return 0;
    }
    // Unsigned subtraction gives the right span even when the millisecond counter wraps between
    // press and tick.
    return StepForSeconds((now - FPressTick) / 1000);
}

TGradSpinLogic::TKeyAction TGradSpinLogic::FilterKey(char32_t c) {
    if (c == U'&') return KeyStepUp;
    if (c == U'(') return KeyStepDown;
    if ((c <= 31 && c != 13) || c == U'+' || c == U'-' || c == U'.' || (c >= U'0' && c <= U'9')) return KeyPass;
    return KeyRefuse;
}

int TGradSpinLogic::ValueOfText(const std::string& text) const {
    int value = 0;
    if (!TryStrToInt(text, value)) return FValue;
    return Clamp(value);
}

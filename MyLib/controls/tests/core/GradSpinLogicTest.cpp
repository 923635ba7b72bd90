/*
 * Drives the spin logic without a window: time comes from a function handed to the constructor, so
 * a test sets the milliseconds itself. Press starts the hold time, and later TickStep calls turn
 * the time held into a step size, which the logic returns without changing the value. Range, text,
 * drag and key rules need no time, so their tests use a clock fixed at 0 or none.
 */
#include "controls/core/GradSpinLogic.h"

#include <gtest/gtest.h>

namespace {
// The returned function keeps a pointer to this object, so the clock has to outlive the spin
// logic; declaring it first makes it die last.
struct TFakeClock {
    uint32_t Now = 5000;
    TGradSpinLogic::TClock Clock() {
        return [this] { return Now; };
    }
};
}  // namespace

TEST(GradSpinLogic, HeldButtonAccelerates) {
    TFakeClock clock;
    TGradSpinLogic spin(clock.Clock());
    spin.SetMax(1000);
    spin.Press();
    spin.SetValue(spin.Value() + 1);  // the step at the press
    // Ticks every 100 ms for 5 seconds: +1 until 3 s, +2 until 5 s, then +4.
    std::vector<int> steps;
    // steps[i] belongs to t = (i + 1) * 100, so index 29 is the tick at 3000 ms.
    for (int t = 100; t <= 5000; t += 100) {
        clock.Now = 5000 + t;
        steps.push_back(spin.TickStep(true));
    }
    EXPECT_EQ(steps[0], 1);
    EXPECT_EQ(steps[28], 1);  // 2.9 s
    EXPECT_EQ(steps[29], 2);  // 3.0 s
    EXPECT_EQ(steps[48], 2);  // 4.9 s
    EXPECT_EQ(steps[49], 4);  // 5.0 s
    for (uint32_t s : {0u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 60u})
        EXPECT_EQ(TGradSpinLogic::StepForSeconds(s), s < 3 ? 1 : s < 5 ? 2 : s < 7 ? 4 : s < 9 ? 8 : 10);
}

TEST(GradSpinLogic, LeavingTheButtonRestartsTheClock) {
    TFakeClock clock;
    TGradSpinLogic spin(clock.Clock());
    spin.Press();
    clock.Now += 6000;
    EXPECT_EQ(spin.TickStep(false), 0);
    clock.Now += 100;
    EXPECT_EQ(spin.TickStep(true), 1);
    // The hold time restarted at 11000, so the unsigned difference 16 - 11000 is huge and gives
    // the top step.
    clock.Now = 0x10;  // the counter wraps
    EXPECT_EQ(spin.TickStep(true), 10);
}

TEST(GradSpinLogic, KnobAndDragWithoutDivisionByZero) {
    TGradSpinLogic spin([] { return 0u; });
    EXPECT_EQ(spin.KnobPosition(50, 180), 90);
    EXPECT_EQ(spin.KnobPosition(500, 180), 180);
    // 90 of 180 pixels is half of the 100-unit range: 20 + 50 = 70.
    EXPECT_EQ(spin.DragValue(90, 180, 20), 70);
    spin.SetMin(40);
    spin.SetMax(40);
    EXPECT_EQ(spin.KnobPosition(40, 180), 0);
    spin.SetMax(10);
    EXPECT_EQ(spin.KnobPosition(40, 180), 0);
    spin.SetMax(100);
    // A track of zero or negative length keeps the starting value, 55.
    EXPECT_EQ(spin.DragValue(90, 0, 55), 55);
    EXPECT_EQ(spin.DragValue(90, -20, 55), 55);
}

TEST(GradSpinLogic, TextBecomesAClampedValue) {
    TGradSpinLogic spin([] { return 0u; });
    spin.SetMin(10);
    spin.SetMax(100);
    spin.SetValue(77);
    struct Case {
        const char* text;
        int value;
    };
    // Whole numbers are clamped to 10..100; text that is not one gives the current value, 77.
    for (Case c : {Case{"500", 100}, Case{"0", 10}, Case{"-5", 10}, Case{"42", 42}, Case{"", 77}, Case{"4.5", 77},
                   Case{"abc", 77}})
        EXPECT_EQ(spin.ValueOfText(c.text), c.value) << c.text;
    spin.SetValue(5000);
    EXPECT_EQ(spin.Value(), 100);
}

TEST(GradSpinLogic, KeyFilter) {
    using K = TGradSpinLogic;
    struct Case {
        char32_t c;
        K::TKeyAction action;
    };
    // '&' and '(' are 0x26 and 0x28, the Windows virtual key codes of Up and Down.
    for (Case c : {Case{U'&', K::KeyStepUp}, Case{U'(', K::KeyStepDown}, Case{U'5', K::KeyPass}, Case{U'-', K::KeyPass},
                   Case{U'+', K::KeyPass}, Case{U'.', K::KeyPass}, Case{8, K::KeyPass}, Case{13, K::KeyRefuse},
                   Case{U'a', K::KeyRefuse}, Case{U' ', K::KeyRefuse}, Case{U'ア', K::KeyRefuse}})
        EXPECT_EQ(K::FilterKey(c.c), c.action) << static_cast<int>(c.c);
}

#include "controls/core/ControlStates.h"

#include <gtest/gtest.h>

TEST(ControlStates, ButtonCells) {
    struct Case {
        TButtonLook look;
        int cell;
    } cases[] = {
        {{false, false, false, false, false}, 2},  // disabled
        {{false, true, true, true, true}, 2},      // disabled wins
        {{true, true, true, false, false}, 1},     // check mode, checked
        {{true, true, false, true, true}, 0},      // check mode, unchecked: capture and focus do not count
        {{true, false, false, true, true}, 1},     // captured
        {{true, false, false, false, true}, 3},    // focused
        {{true, false, false, false, false}, 0},   // idle
    };
    for (const auto& c : cases) EXPECT_EQ(ButtonCell(c.look), c.cell);
}

TEST(ControlStates, CheckCells) {
    struct Case {
        bool face, enabled, checked, focused;
        int cell;
    } cases[] = {
        {true, true, false, false, 0}, {true, true, true, false, 1},  {true, false, false, false, 2},
        {true, false, true, false, 3}, {true, true, false, true, 4},  {true, true, true, true, 1},
        {true, false, true, true, 4},  {false, true, true, false, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckCell(c.face, c.enabled, c.checked, c.focused), c.cell);
}

TEST(ControlStates, CheckIconEffects) {
    struct Case {
        int state;
        bool enabled, active, checked, picture, gray;
        int effect;
    } cases[] = {
        {0, true, true, true, false, false, 5},   // checked without a picture: normal
        {1, true, true, true, false, false, 5},   // and hover
        {4, true, true, true, false, false, 4},   // pressed stays pressed
        {0, false, true, true, false, false, 2},  // disabled
        {1, true, true, true, true, false, 1},    // the check picture keeps the state
        {4, true, true, true, false, true, 0},    // grey-on-uncheck, checked: plain while active
        {1, true, true, true, false, true, 1},   {0, true, true, false, false, true, 2},  // grey-on-uncheck, unchecked
        {1, true, true, false, false, false, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IconCheckEffect(c.state, c.enabled && c.active, c.active, c.checked, c.picture, c.gray), c.effect)
            << c.state;
}

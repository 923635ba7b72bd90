#pragma once
// Which skin cell a control shows: the button strip's cells 0 normal, 1 pressed or checked,
// 2 disabled, 3 focused or hot; the check strip's 0 unchecked, 1 checked, 2 and 3 the same
// disabled, 4 focused; the icons' state effects.

struct TButtonLook {
    bool EnabledLook = true;  // enabled and in an active window
    bool CheckMode = false;
    bool Checked = false;
    bool Captured = false;
    bool Focused = false;
};

constexpr int ButtonCell(const TButtonLook& b) {
    if (!b.EnabledLook) return 2;
    if (b.CheckMode) return b.Checked ? 1 : 0;
    if (b.Captured) return 1;
    if (b.Focused) return 3;
    return 0;
}

// hasFace: the check box has a skin.
constexpr int CheckCell(bool hasFace, bool enabledLook, bool checked, bool focused) {
    int cell = !hasFace ? 0 : enabledLook ? (checked ? 1 : 0) : (checked ? 3 : 2);
    if (focused && cell != 1) cell = 4;
    return cell;
}

// The effect a check icon is composed with: its state, or 2 when disabled or inactive, changed
// by the checked look when it has no picture of its own for that.
constexpr int IconCheckEffect(int state, bool enabledAndActive, bool active, bool checked, bool hasCheckPicture,
                              bool grayOnUnCheck) {
    const int effective = enabledAndActive ? state : 2;
    if (checked && hasCheckPicture) return effective;
    if (checked && grayOnUnCheck) return effective != 1 && active ? 0 : effective;
    if (checked) return effective == 0 || effective == 1 ? 5 : effective;
    if (grayOnUnCheck) return 2;
    return effective;
}

/*
 * Adds keyboard use and mouse hooks to a custom control. DialogKey offers Enter and Escape to
 * DoDialogKey before the inherited handling, and a caption change rebuilds an Alt shortcut whose
 * activation goes through DoAccelerator to a click. KeyEnabled gates both paths at the moment the
 * key arrives.
 */
#include "pictureview/qt/MacKeyControl.h"

#include <QKeySequence>
#include <cctype>

#include "platform/vcl/Types.h"

bool RaiseKeyPressed(TWinControl* control, std::uint16_t key, bool cancelEnabled, const TMPKeyPressed& event) {
    if ((key == VK_RETURN && control->Focused()) || (key == VK_ESCAPE && cancelEnabled)) {
        if (event) event(control, key);
        // The key counts as used even when no handler is set.
        return true;
    }
    return false;
}

char32_t CaptionAccelerator(const std::string& caption) {
    // Stopping one short keeps caption[i + 1] valid, so a lone "&" at the end is ignored.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        const unsigned char c = static_cast<unsigned char>(caption[i + 1]);
        // A doubled "&&" is skipped as a pair: "A && &B" gives B.
        if (c == '&') {
            ++i;
            continue;
        }
        if (c >= 0x80) return 0;
        return static_cast<char32_t>(std::toupper(c));
    }
    return 0;
}

// The QPointer turns null if the widget has already deleted its child, so the shortcut is not
// deleted twice.
TMacKeyControl::~TMacKeyControl() { delete FAccelShortcut.data(); }

bool TMacKeyControl::DoAccelerator(char32_t key) {
    const char32_t accel = CaptionAccelerator(Caption());
    // The 0x80 test must come before toupper, which is defined only for unsigned char values and
    // EOF.
    if (accel == 0 || key >= 0x80 || static_cast<char32_t>(std::toupper(static_cast<int>(key))) != accel) return false;
    if (!Visible() || !Parent() || !Parent()->Showing()) return false;
    Click();
    return true;
}

bool TMacKeyControl::DoDialogKey(std::uint16_t key) { return RaiseKeyPressed(this, key, CancelEnabled, OnKeyPressed); }

bool TMacKeyControl::DialogKey(std::uint16_t key, TShiftState shift) {
    if (KeyEnabled && DoDialogKey(key)) return true;
    return TCustomControl::DialogKey(key, shift);
}

void TMacKeyControl::TextChanged() {
    TCustomControl::TextChanged();
    UpdateAcceleratorShortcut();
    Invalidate();
}

void TMacKeyControl::EnabledChanged() {
    TCustomControl::EnabledChanged();
    Invalidate();
}

void TMacKeyControl::UpdateAcceleratorShortcut() {
    // Deleted first, so a caption that loses its "&" keeps no stale shortcut.
    delete FAccelShortcut.data();
    const char32_t accel = CaptionAccelerator(Caption());
    if (accel == 0) return;
    FAccelShortcut = new QShortcut(QKeySequence(QString("Alt+") + QChar(static_cast<char16_t>(accel))), Widget());
    FAccelShortcut->setContext(Qt::WindowShortcut);
    QObject::connect(FAccelShortcut, &QShortcut::activated, [this, accel] {
        if (KeyEnabled) DoAccelerator(accel);
    });
}

void TMacKeyControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (!Focused() && CanFocus()) SetFocus();
    // The hook runs before the inherited step here; in the other four mouse handlers it runs
    // after.
    DoMouseDown(button, shift, x, y);
    TCustomControl::MouseDown(button, shift, x, y);
}

void TMacKeyControl::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    DoMouseMove(shift, x, y);
}

void TMacKeyControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseUp(button, shift, x, y);
    DoMouseUp(button, shift, x, y);
}

void TMacKeyControl::MouseEnter() {
    TCustomControl::MouseEnter();
    DoMouseEnter();
}

void TMacKeyControl::MouseLeave() {
    TCustomControl::MouseLeave();
    DoMouseLeave();
}

#pragma once
// What the picture control and the framed thumbnail share: Enter and Escape as an event, the
// caption's "&" accelerator typed with Alt, and an empty hook after each standard mouse step.
#include <QPointer>
#include <QShortcut>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/vcl/Controls.h"

using TMPKeyPressed = std::function<void(TObject* Sender, std::uint16_t KeyCode)>;

// Enter on a focused control or Escape with cancelling on: raises the event; true when used.
bool RaiseKeyPressed(TWinControl* control, std::uint16_t key, bool cancelEnabled, const TMPKeyPressed& event);

// The character after a single "&" of the caption, upper case for letters; 0 without one.
char32_t CaptionAccelerator(const std::string& caption);

class TMacKeyControl : public TCustomControl {
public:
    explicit TMacKeyControl(TComponent* owner) : TCustomControl(owner) {}
    ~TMacKeyControl() override;

    bool KeyEnabled = false;
    bool CancelEnabled = false;
    TMPKeyPressed OnKeyPressed;

protected:
    // The caption's accelerator clicks the control when it is visible on a showing parent.
    virtual bool DoAccelerator(char32_t key);
    virtual bool DoDialogKey(std::uint16_t key);
    virtual void DoMouseMove(TShiftState shift, int x, int y) {}
    virtual void DoMouseDown(TMouseButton button, TShiftState shift, int x, int y) {}
    virtual void DoMouseUp(TMouseButton button, TShiftState shift, int x, int y) {}
    virtual void DoMouseEnter() {}
    virtual void DoMouseLeave() {}

    void TextChanged() override;
    void EnabledChanged() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    bool DialogKey(std::uint16_t key, TShiftState shift) override;

private:
    // Alt with the caption's accelerator reaches the control from anywhere in its window.
    void UpdateAcceleratorShortcut();
    QPointer<QShortcut> FAccelShortcut;  // a child of the control's widget
};

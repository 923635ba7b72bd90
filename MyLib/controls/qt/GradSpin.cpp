/*
 * Ties an edit box, a repeat timer and a short-lived pop-up slider to one integer held in FLogic.
 * Keys, timer ticks and slider drags go through SetValue, which also refreshes the text, the knob
 * and the owner; typing goes to FLogic directly. A mouse press records the pointer, the starting
 * value and the button hit, and moves and ticks work from these until the release stops the timer
 * and closes the slider.
 */
#include "controls/qt/GradSpin.h"

#include <QCursor>
#include <QGuiApplication>

#include "controls/qt/PushButtonFrame.h"
#include "imaging/qt/CanvasPaint.h"
#include "platform/services/Beep.h"
#include "platform/vcl/Forms.h"

namespace {
constexpr std::array<TRect, 3> LocalButtons{TRect{0, 0, 15, 9}, TRect{0, 9, 15, 18}, TRect{16, 0, 27, 18}};
constexpr int SliderRight = 27;

bool Inside(const TRect& r, TPoint p) { return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom; }
}  // namespace

TGradSpin::TGradSpin(TComponent* owner) : TNeoPanel(owner), FLogic([] { return GetTickCount(); }) {
    FDirection = gdNoDraw;
    FEdit = new TGradEdit(this);
    FEdit->SetParent(this);
    FEdit->OnKeyPress = [this](TObject*, char32_t& key) { EditKeyPress(key); };
    FEdit->OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState) { EditKeyDown(key); };
    FEdit->OnKeyUp = [this](TObject*, std::uint16_t&, TShiftState) { EnterFallback(); };
    // FSettingText marks text written by SetValue, which must not be parsed back. Typing updates
    // FLogic alone: the text stays as typed and the owner's OnChange waits for the next SetValue.
    FEdit->OnChange = [this](TObject*) {
        if (FSettingText) return;
        // The typed number becomes the value at once, kept within Min..Max.
        FLogic.SetValue(FLogic.ValueOfText(FEdit->EditText()));
    };
    FEdit->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { CommitText(); };
    // The edit sits at 0, 0 in the panel, so its mouse coordinates can be passed on unchanged.
    FEdit->OnMouseMove = [this](TObject*, TShiftState shift, int x, int y) { MouseMove(shift, x, y); };
    FEdit->OnDblClick = [this](TObject*) {
        SetValue(FValueForReset);
        EnterFallback();
    };
    FTimer = std::make_unique<TTimer>(nullptr);
    FTimer->SetEnabled(false);
    FTimer->SetInterval(100);
    FTimer->OnTimer = [this](TObject*) { Step(); };
    TControl::SetBounds(0, 0, 20, 18);
    SetBounds(0, 0, 20, 18);
    SetValue(0);
}

// The callbacks of the timer and the popup capture this, so both go before the other members.
TGradSpin::~TGradSpin() {
    FTimer.reset();
    FPopup.reset();
}

// Shifts the button layout to the right edge, centres it in height and leaves the rest to the
// edit. At 100 by 30, dx is 72 and dy is 5, so the up button covers 72..87 by 5..14 and the edit
// is 72 wide. Below a width of 28 the edit's width is held at 0.
void TGradSpin::SetBounds(int left, int top, int width, int height) {
    TNeoPanel::SetBounds(left, top, width, height);
    const int dx = Width() - SliderRight - 1, dy = (Height() - 18 - 1) / 2;
    for (size_t i = 0; i < 3; ++i)
        FPlaced[i] = {LocalButtons[i].Left + dx, LocalButtons[i].Top + dy, LocalButtons[i].Right + dx,
                      LocalButtons[i].Bottom + dy};
    if (FEdit) FEdit->SetBounds(0, 0, std::max(0, Width() - SliderRight - 1), Height());
}

// Reads the value back from FLogic after setting it, so the knob and the text show what was
// accepted, not what was asked for. OnChange fires on every call, even when the value stays the
// same.
void TGradSpin::SetValue(int v) {
    FLogic.SetValue(v);
    FKnob = FLogic.KnobPosition(FLogic.Value(), FSliderLength);
    FSettingText = true;
    FEdit->SetText(std::to_string(FLogic.Value()));
    FSettingText = false;
    if (OnChange) OnChange(this);
    Invalidate();
}

void TGradSpin::CommitText() { SetValue(FLogic.ValueOfText(FEdit->EditText())); }

void TGradSpin::EditKeyPress(char32_t& key) {
    switch (TGradSpinLogic::FilterKey(key)) {
    case TGradSpinLogic::KeyStepUp:
        SetValue(Value() + 1);
        key = 0;
        break;
    case TGradSpinLogic::KeyStepDown:
        SetValue(Value() - 1);
        key = 0;
        break;
    case TGradSpinLogic::KeyRefuse:
        MessageBeep(0);
        key = 0;
        break;
    default:
        break;
    }
}

void TGradSpin::EditKeyDown(std::uint16_t& key) {
    if (key == VK_RETURN) CommitText();
    else if (key == VK_UP) SetValue(Value() + 1), key = 0;
    else if (key == VK_DOWN) SetValue(Value() - 1), key = 0;
}

// Runs after a key release in the edit or a double-click reset. With OnChange assigned it does
// nothing; otherwise the edit's OnEnter is preferred to the panel's.
void TGradSpin::EnterFallback() {
    if (!OnChange && FEdit->OnEnter) FEdit->OnEnter(this);
    else if (!OnChange && OnEnter) OnEnter(this);
}

// Serves both the first step from MouseDown and the timer ticks. TickStep is told whether the
// pointer is still on the button; a result of 0 leaves the value alone but the timer running.
void TGradSpin::Step() {
    FTimer->SetEnabled(true);
    if (FPressed != BtUp && FPressed != BtDown) return;
    const int step = FLogic.TickStep(Inside(FPlaced[static_cast<size_t>(FPressed)], FLast));
    if (step == 0) return;
    SetValue(Value() + (FPressed == BtUp ? step : -step));
}

void TGradSpin::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    FLast = {x, y};
    FValueAtPress = Value();
    if (button == mbLeft) {
        if (FEdit->CanFocus()) FEdit->SetFocus();
        FLogic.Press();
        FPressed = BtNone;
        for (int i = 0; i < 3; ++i)
            if (Inside(FPlaced[static_cast<size_t>(i)], FLast)) {
                FPressed = i;
                break;
            }
        Invalidate();
        if (FPressed == BtUp || FPressed == BtDown) Step();
        else if (FPressed == BtSlider && !FPopup) OpenSlider(x);
    }
    TNeoPanel::MouseDown(button, shift, x, y);
}

void TGradSpin::OpenSlider(int mouseX) {
    FSliderLength = FPopWidth - 20;
    FKnob = FLogic.KnobPosition(Value(), FSliderLength);
    const TRect& b = FPlaced[BtSlider];
    // Places the popup so that the knob starts at the slider button's right edge. With the default
    // width of 200 and a knob at 60, the left side is b.Right - 100 - (60 - 90) = b.Right - 70,
    // and the knob's centre, 10 + 60 inside the popup, lands on b.Right.
    const TPoint corner = ClientToScreen({b.Right - 100 - (FKnob - FSliderLength / 2), b.Bottom});
    FPopup = std::make_unique<TNeoPopGradPanel>(nullptr);
    FPopup->SetInitColorType(plWhite);
    FPopup->OwnerDraw = [this](TObject*, TCanvas& c, TRect r) { DrawSlider(c, r); };
    FPopup->PlaceOnScreen(corner.X, corner.Y, FPopWidth, 18);
    FPopup->Show();
    // The pointer is moved down to the middle of the 18 pixel high popup. Its x stays the same, so
    // the jump itself does not count as a drag.
    FAnchor = {mouseX, b.Bottom + 9};
    const TPoint screen = ClientToScreen(FAnchor);
    QCursor::setPos(screen.X, screen.Y);
}

void TGradSpin::MouseMove(TShiftState shift, int x, int y) {
    FLast = {x, y};
    if (FPressed == BtSlider && FPopup) {
        // The whole distance from the anchor is applied to the value at the press, so rounding
        // does not add up from move to move.
        SetValue(FLogic.DragValue(x - FAnchor.X, FSliderLength, FValueAtPress));
        FPopup->Invalidate();
    } else {
        Invalidate();
    }
    TNeoPanel::MouseMove(shift, x, y);
}

void TGradSpin::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    FTimer->SetEnabled(false);
    FPressed = BtNone;
    FPopup.reset();
    FSliderLength = 180;
    TNeoPanel::MouseUp(button, shift, x, y);
    FLast = {x, y};
    Invalidate();
}

void TGradSpin::MouseLeave() {
    TNeoPanel::MouseLeave();
    // While the left button is held, the pressed button must survive leaving the control, or a
    // slider drag would end at its edge.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton) return;
    FPressed = BtNone;
    FLast = {-1, -1};
    Invalidate();
}

// State 0 is plain, 1 hovered and 2 pressed. While one button is pressed the others stay plain.
void TGradSpin::DrawButton(TCanvas& canvas, int button) {
    const TRect& r = FPlaced[static_cast<size_t>(button)];
    int state = 0;
    if (FPressed != BtNone) state = FPressed == button ? 2 : 0;
    else if (FLast.X >= 0 && Inside(r, FLast)) state = 1;
    TColor from = 0xEFEFEF, to = 0x999999, mark = clBlack;
    if (state == 1) from = FRollStart, to = FRollEnd, mark = RGBToColor(135, 50, 100);
    if (state == 2) from = 0xDDDDDD, to = 0x666666, mark = 0xEEEEEE;
    GradientFillRect(canvas, from, to, gdVertical, r);
    canvas.Brush().SetStyle(bsClear);
    canvas.Pen().SetColor(0x777777);
    canvas.Rectangle(r);
    canvas.Brush().SetStyle(bsSolid);
    const int h = button == BtSlider ? 5 : 3;
    const int left = r.Left + (r.Width() - 6) / 2, top = r.Top + (r.Height() - h) / 2 + (state == 2 ? 1 : 0);
    const TRect m{left, top, left + 6, top + h};
    DrawTriangleMark(canvas, m, mark, button == BtUp ? 0 : 1, mark);
    if (button == BtSlider) {
        canvas.Pen().SetColor(mark);
        canvas.MoveTo(m.Left + 1, m.Bottom + 3);
        canvas.LineTo(m.Right, m.Bottom + 3);
    }
}

void TGradSpin::Paint() {
    TNeoPanel::Paint();
    for (int i = 0; i < 3; ++i) DrawButton(Canvas(), i);
}

void TGradSpin::DrawSlider(TCanvas& canvas, const TRect& r) {
    const TPoint origin{10, r.Height() / 2 - 5};
    canvas.Brush().SetColor(0xF0F0F0);
    canvas.FillRect(r);
    TRect track{origin.X, origin.Y + 4, origin.X + FSliderLength, origin.Y + 6};
    canvas.Pen().SetColor(0x808080);
    canvas.MoveTo(track.Left, track.Bottom);
    canvas.LineTo(track.Left, track.Top);
    canvas.LineTo(track.Right, track.Top);
    canvas.Pen().SetColor(0xFFFFFF);
    canvas.LineTo(track.Right, track.Bottom);
    canvas.LineTo(track.Left, track.Bottom);
    // FKnob is held within the track and the 6 pixel knob is centred on it: position 60 is drawn
    // from 67 to 73.
    const int knob = std::max(0, std::min(FKnob, FSliderLength)) + origin.X - 3;
    const TRect k{knob, origin.Y, knob + 6, origin.Y + 11};
    DrawPushButtonFrame(canvas, k, false);
    GradientFillRect(canvas, 0xDDDDDD, 0xAAAAAA, gdVertical, {k.Left + 2, k.Top + 2, k.Right - 2, k.Bottom - 2});
}

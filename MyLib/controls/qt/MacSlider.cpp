/*
 * Implements a slider with an optional value text, end icons, selectable ranges and a tick scale.
 * FGeometry converts between values and pixels along the track, and PlaceTrack must have given it
 * the current track length before positions are computed. Painting composes groove, ranges, knob
 * and ticks in the off-screen FTrack, merges that with the shared background and then draws it.
 * Mouse, wheel and keyboard input all end in SetPosition, which repaints and raises OnChange. Knob
 * and groove rectangles are relative to FTrackRect, so mouse coordinates are shifted by its origin
 * before they are compared.
 */
#include "controls/qt/MacSlider.h"

#include <algorithm>
#include <cstdlib>

#include "controls/core/BilingualText.h"
#include "controls/qt/PushButtonFrame.h"
#include "imaging/core/PixelCompose.h"
#include "imaging/core/SkinSlice.h"
#include "platform/vcl/DibImage.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

namespace {
constexpr TColor RangeGrey = 0x282828;
constexpr TColor SelectionColor = 0x00B8FC;  // red 252, green 184, blue 0
}  // namespace

// The opaque paint attribute means PaintAt has to fill both the track and the value area itself.
// LayoutTrack comes last because it needs the size set just before.
TMacSlider::TMacSlider(TComponent* owner) : TCustomControl(owner) {
    SetTabStop(true);
    SetDoubleBuffered(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    FTextShadow.SetVisible(true);
    FTextShadow.SetShadowVisible(true);
    FTextShadow.SetColor(clWhite);
    FTextShadow.SetOffsetLeft(1);
    FTextShadow.SetOffsetTop(1);
    FTextShadow.SetLayout(tlCenter);
    FTextShadow.SetAlign(tlMiddle);
    FTextShadow.SetBoxAlign(bxOver);
    FTextShadow.SetFontAndBackColor(&Font(), Color());
    TControl::SetBounds(0, 0, 80, 30);
    LayoutTrack();
}

TMacSlider::~TMacSlider() = default;

void TMacSlider::SetMin(int value) {
    FGeometry.SetMin(value);
    Repaint();
}

void TMacSlider::SetMax(int value) {
    FGeometry.SetMax(value);
    Repaint();
}

// OnChange fires only when the geometry reports a change, so setting the same value again stays
// silent.
void TMacSlider::SetPosition(int value) {
    if (!FGeometry.SetPosition(value)) return;
    Repaint();
    if (OnChange) OnChange(this);
}

void TMacSlider::SetVertical(bool v) {
    if (v == FVertical) return;
    FVertical = v;
    // FVertical is already switched, so SetBounds applies the minimum size of the new direction.
    // The layout is redone explicitly because the size may stay the same while the axis changes.
    SetBounds(Left(), Top(), Width(), Height());
    LayoutTrack();
}

void TMacSlider::SetShowValueAlign(TShowValueAlign v) {
    FShowValueAlign = v;
    // 0 means no value text, 1 puts it before the track (left or top) and 2 after it (right or
    // bottom).
    FValueSide = v == svNone ? 0 : v == svLeft ? 1 : 2;
    LayoutTrack();
}

void TMacSlider::SetShowValueOffsetX(int v) {
    FShowValueOffsetX = v;
    LayoutTrack();
}

// Once the language is 255 it is locked and later calls do nothing. Values from 2 to 255 are
// stored but leave caption and hint alone; 0 and 1 replace them where a text exists.
void TMacSlider::SetLanguage(uint8_t value) {
    if (FLanguage == 255) return;
    FLanguage = value;
    if (value > 1) return;
    const std::string& caption = value == 0 ? FCaption_JP : FCaption_US;
    const std::string& hint = value == 0 ? FHint_JP : FHint_US;
    if (!caption.empty()) SetCaption(caption);
    if (!hint.empty()) SetHint(WithLineBreaks(hint));
}

void TMacSlider::SetPicture(TDibBitmap* knob) {
    FPicture = knob;
    Repaint();
}

void TMacSlider::SetPictKnobBase(TDibBitmap* base) {
    FPictKnobBase = base;
    Repaint();
}

// A skin is taken only where no picture of the slider's own is set at that moment. The slots refer
// to the skin's bitmap pointers, which are read anew each time Knob or KnobBase is called.
void TMacSlider::SetSkin(TSkinRef knob, TSkinRef knobBase) {
    if (!FPicture) FKnobSlot = knob;
    if (!FPictKnobBase) FKnobBaseSlot = knobBase;
    Invalidate();
}

// The slider's own picture wins over the skin; null means that PaintAt draws a plain push-button
// frame instead.
TDibBitmap* TMacSlider::Knob() const { return FPicture ? FPicture : FKnobSlot ? *FKnobSlot : nullptr; }
TDibBitmap* TMacSlider::KnobBase() const {
    return FPictKnobBase ? FPictKnobBase : FKnobBaseSlot ? *FKnobBaseSlot : nullptr;
}

void TMacSlider::SetEndIcons(const TDibBitmap* left, const TDibBitmap* right) {
    FLeftIcon = left, FRightIcon = right;
    // The margin leaves room for the icon plus 10 pixels: a left icon 16 wide gives 26, no icon
    // gives 10.
    FStartMargin = left ? left->Width() + 10 : 10;
    FEndMargin = right ? right->Width() + 10 : 10;
    LayoutTrack();
}

void TMacSlider::SetSharedBackground(TBitmapRef bitmap, TPoint offset) {
    FBackground = bitmap, FBackgroundOffset = offset;
    Invalidate();
}

void TMacSlider::SetActiveLook(bool active) {
    FActiveLook = active;
    Repaint();
}

// Enforces at least 60 pixels along the track and 10 across it, so a horizontal slider asked for
// 40 by 5 becomes 60 by 10.
void TMacSlider::SetBounds(int left, int top, int width, int height) {
    if (FVertical) width = std::max(width, 10), height = std::max(height, 60);
    else width = std::max(width, 60), height = std::max(height, 10);
    TCustomControl::SetBounds(left, top, width, height);
}

void TMacSlider::Resize() {
    TCustomControl::Resize();
    LayoutTrack();
}

// For changes outside painting. PaintAt calls PlaceTrack directly, because the Invalidate here
// would request another paint.
void TMacSlider::LayoutTrack() {
    PlaceTrack();
    Invalidate();
}

// Splits the control into value area and track. A horizontal slider of 200 by 30 with 40 reserved
// on the left gets the value area {0, 0, 40, 30} and the track {40, 0, 200, 30}, so the geometry
// works with a length of 160.
void TMacSlider::PlaceTrack() {
    const int w = Width(), h = Height();
    const int reserved = FValueSide ? FShowValueOffsetX : 0;
    FTrackRect = {0, 0, w, h};
    FValueRect = {0, 0, 0, 0};
    if (FValueSide == 1) {
        FValueRect = FVertical ? TRect{0, 0, w, reserved} : TRect{0, 0, reserved, h};
        (FVertical ? FTrackRect.Top : FTrackRect.Left) = reserved;
    } else if (FValueSide == 2) {
        FValueRect = FVertical ? TRect{0, h - reserved, w, h} : TRect{w - reserved, 0, w, h};
        (FVertical ? FTrackRect.Bottom : FTrackRect.Right) -= reserved;
    }
    FGeometry.SetTrack(FVertical ? FTrackRect.Height() : FTrackRect.Width(), FStartMargin, FEndMargin);
}

// The knob picture holds two cells side by side, hence half its width. With a cell of 20 by 16, a
// 30 pixel high track, no measure offset and the value at pixel 50, the result is {40, 7, 60, 23}.
TRect TMacSlider::KnobRect() const {
    const TDibBitmap* knob = Knob();
    const int cellW = knob ? knob->Width() / 2 : 6;
    const int knobH = knob ? knob->Height() : 10;
    const int c = FGeometry.ValueToPixel(Position());
    if (FVertical) {
        const int left = (FTrackRect.Width() - cellW) / 2 + FMeasureOffset;
        return {left, c - knobH / 2, left + cellW, c - knobH / 2 + knobH};
    }
    const int top = (FTrackRect.Height() - knobH) / 2 + FMeasureOffset;
    return {c - cellW / 2, top, c - cellW / 2 + cellW, top + knobH};
}

// The groove runs between the two end margins and is centred across the track, shifted by
// FMeasureOffset just like the knob.
TRect TMacSlider::KnobBaseRect() const {
    const TDibBitmap* base = KnobBase();
    const int across = base ? (FVertical ? base->Width() : base->Height()) : 6;
    const int w = FTrackRect.Width(), h = FTrackRect.Height();
    if (FVertical) {
        const int left = (w - across) / 2 + FMeasureOffset;
        return {left, FStartMargin, left + across, h - FEndMargin};
    }
    const int top = (h - across) / 2 + FMeasureOffset;
    return {FStartMargin, top, w - FEndMargin, top + across};
}

int TMacSlider::ValueAtPoint(int x, int y) const { return FGeometry.PixelToValue(Along(x, y)); }

// OnDrawMoji receives the plain position beside the text, which already includes FValueOffset.
std::string TMacSlider::ValueText() {
    std::string text = std::to_string(Position() + FValueOffset);
    if (OnDrawMoji) OnDrawMoji(this, Position(), text);
    return text;
}

void TMacSlider::BuildTrackImage() {
    const int w = std::max(1, FTrackRect.Width()), h = std::max(1, FTrackRect.Height());
    // The bitmap is kept between paints and replaced only when the track size changes; the lower
    // limit of 1 avoids an empty bitmap.
    if (!FTrack || FTrack->Width() != w || FTrack->Height() != h) FTrack = std::make_unique<TBitmap>(w, h, 24);
    TCanvas& c = FTrack->Canvas();
    // Everything not drawn afterwards keeps FTransColor, the key by which recolour and the knob
    // blending recognise empty pixels.
    c.Brush().SetColor(FTransColor);
    c.FillRect({0, 0, w, h});
    TDibBitmap* base = KnobBase();
    const TRect baseRect = KnobBaseRect();
    if (base) {
        c.Painter();  // the slices write the pixels directly
        FTrack->Dormant();
        if (FVertical) DrawBitmapNineSlice(base, FTrack.get(), baseRect, 0, FKnobEdge, 0, FKnobEdge);
        else DrawBitmapThreeSliceH(base, FTrack.get(), baseRect, FKnobEdge, FKnobEdge);
    } else {
        TRect groove = baseRect;
        Frame3D(c, groove, clBtnShadow, 0xF0FBFF, 2);
    }
    FTrack->Dormant();
    // Ranges are coloured only on a horizontal track, and Min below Max keeps the division in
    // column from dividing by zero.
    if (!FVertical && FSelectionEnabled && Min() < Max()) {
        // Maps a value to a pixel column over the full track width: from 0 to 1000 on 200 pixels,
        // 250 gives 50. The product is 64 bits wide so that large values do not overflow.
        auto column = [&](int v) { return static_cast<int>(static_cast<int64_t>(v - Min()) * w / (Max() - Min())); };
        auto recolour = [&](int from, int to, TColor colour) {
            uint8_t px[3];
            ColorToPixel24(colour, px);
            uint8_t key[3];
            ColorToPixel24(FTransColor, key);
            for (int y = 0; y < h; ++y) {
                uint8_t* row = FTrack->ScanLine(y);
                // The columns are clipped to the bitmap, and pixels in the key colour are skipped,
                // so only the drawn groove changes colour.
                for (int x = std::max(0, column(from)); x < std::min(w, column(to)); ++x)
                    if (!std::equal(key, key + 3, row + 3 * x)) std::copy(px, px + 3, row + 3 * x);
            }
        };
        // Stored ranges come first, so the selection in progress covers them where they overlap.
        for (const auto& r : FRanges.Ranges()) recolour(r.first, r.second, RangeGrey);
        if (FSelStart != FSelEnd) recolour(std::min(FSelStart, FSelEnd), std::max(FSelStart, FSelEnd), SelectionColor);
    }
}

void TMacSlider::PaintAt(TCanvas& canvas, int x, int y) {
    // Asking for a paint from inside the paint would paint again and again.
    PlaceTrack();
    BuildTrackImage();
    TDibBitmap* knob = Knob();
    // The second cell of the knob picture is used when the control is disabled or its active look
    // is off.
    const bool enabledLook = Enabled() && FActiveLook;
    const TRect k = KnobRect();
    if (knob) {
        const int cellW = knob->Width() / 2;
        const TRect cell =
            enabledLook ? TRect{0, 0, cellW, knob->Height()} : TRect{cellW, 0, 2 * cellW, knob->Height()};
        BlendBitmapRectKeyed(knob, FTrack.get(), FTrack.get(), k.Left, k.Top, k, cell, FFocusLevel, FTransColor);
    }
    if (FMeasureOffset != 0 && !OnOwnerDraw) {
        TCanvas& c = FTrack->Canvas();
        const TRect base = KnobBaseRect();
        // The scale has eleven ticks, with those at 0, 5 and 10 being 6 pixels long and the others
        // 4. The step is a whole number: a groove of 165 gives 16, so the last tick stands at 160.
        const int extent = FVertical ? base.Height() : base.Width();
        const int start = FVertical ? base.Top : base.Left;
        // Taking the offset away again starts the ticks at the edge of the unshifted groove. With
        // a track 30 high, a groove 6 thick and an offset of 5, the groove's top is 17 and the
        // ticks start at 12.
        const int from = FMeasureOffset > 0 ? (FVertical ? base.Left : base.Top) - FMeasureOffset
                                            : (FVertical ? base.Right : base.Bottom) - FMeasureOffset;
        c.Brush().SetColor(FMeasureColor);
        for (int i = 0; i <= 10; ++i) {
            const int len = i % 5 == 0 ? 6 : 4;
            const int at = start + extent / 10 * i;
            c.FillRect(FVertical ? TRect{from, at, from + len, at + 1} : TRect{at, from, at + 1, from + len});
        }
        FTrack->Dormant();
    }
    const TRect client{0, 0, Width(), Height()};
    // The handler receives the finished track with knob but without ticks, and takes over
    // everything else: background, value text and end icons are not drawn here.
    if (OnOwnerDraw) {
        TBmpScan scan;
        AttachScanGraphic(scan, FTrack.get());
        OnOwnerDraw(this, scan, canvas, client);
        return;
    }
    const std::string text = FValueSide ? ValueText() : std::string();
    const TDibBitmap* background = Deref(FBackground);
    // Only a 24-bit background is merged; with any other the value area is filled with the
    // control's colour.
    if (background && background->BitCount() == 24) {
        // The origin is the slider's place in the background bitmap, counted from the parent or
        // from the form depending on FParentRelative.
        TPoint origin = FParentRelative ? TPoint{Left(), Top()} : ControlPointToFormPoint({0, 0});
        origin.X += FBackgroundOffset.X, origin.Y += FBackgroundOffset.Y;
        TBmpScan over, under;
        AttachScanGraphic(over, FTrack.get());
        AttachScanGraphic(under, const_cast<TDibBitmap*>(background));
        MergeScanOverBackground(over, under, {origin.X + FTrackRect.Left, origin.Y + FTrackRect.Top});
        if (FValueSide) {
            // The value text is drawn over its piece of background off screen, then copied to the
            // canvas in one step.
            TBitmap valueScan(std::max(1, FValueRect.Width()), std::max(1, FValueRect.Height()), 24);
            CopyBackgroundPart(background, {origin.X + FValueRect.Left, origin.Y + FValueRect.Top}, valueScan,
                               {0, 0, valueScan.Width(), valueScan.Height()}, Color());
            const TRect box{0, 0, valueScan.Width(), valueScan.Height()};
            FTextShadow.SetFontAndBackColor(&Font(), Color());
            FTextShadow.DrawCaption(&valueScan.Canvas(), box, box, text, enabledLook, false);
            valueScan.Dormant();
            canvas.Draw(x + FValueRect.Left, y + FValueRect.Top, &valueScan);
        }
    } else if (FValueSide) {
        canvas.Brush().SetColor(Color());
        canvas.FillRect({x + FValueRect.Left, y + FValueRect.Top, x + FValueRect.Right, y + FValueRect.Bottom});
        FTextShadow.SetFontAndBackColor(&Font(), Color());
        const TRect box{x + FValueRect.Left, y + FValueRect.Top, x + FValueRect.Right, y + FValueRect.Bottom};
        FTextShadow.DrawCaption(&canvas, box, box, text, enabledLook, false);
    }
    canvas.Draw(x + FTrackRect.Left, y + FTrackRect.Top, FTrack.get());
    // End icons are drawn only together with a knob picture. The plain frame goes straight to the
    // canvas, so its rectangle needs the track origin and the paint offset added.
    if (knob) {
        if (FLeftIcon) canvas.Draw(x, y + (Height() - FLeftIcon->Height()) / 2, FLeftIcon);
        if (FRightIcon)
            canvas.Draw(x + Width() - FRightIcon->Width(), y + (Height() - FRightIcon->Height()) / 2, FRightIcon);
    } else {
        TRect knobRect{x + FTrackRect.Left + k.Left, y + FTrackRect.Top + k.Top, x + FTrackRect.Left + k.Right,
                       y + FTrackRect.Top + k.Bottom};
        DrawPushButtonFrame(canvas, knobRect, false);
    }
}

void TMacSlider::DoEnter() {
    // The level goes into the knob blending in PaintAt, so gaining or losing the focus changes how
    // the knob looks.
    FFocusLevel = FocusedLevel;
    Repaint();
    TCustomControl::DoEnter();
}

void TMacSlider::DoExit() {
    FFocusLevel = UnfocusedLevel;
    Repaint();
    TCustomControl::DoExit();
}

// Does nothing once the point lies on the knob, which ends the repeated steps when the knob
// arrives under the pointer.
void TMacSlider::PageStepToward(int x, int y) {
    const TRect k = KnobRect();
    const int ax = x - FTrackRect.Left, ay = y - FTrackRect.Top;
    if (ax >= k.Left && ax < k.Right && ay >= k.Top && ay < k.Bottom) return;
    const int middle = (FVertical ? FTrackRect.Width() : FTrackRect.Height()) / 2 + FMeasureOffset;
    // Only a narrow strip around the groove reacts: 5 pixels either way when horizontal, 3 when
    // vertical. With a middle of 15, a horizontal slider accepts 10 to 20.
    if (std::abs(Across(x, y) - middle) > (FVertical ? 3 : 5)) return;
    SetPosition(FGeometry.PageStepToward(Along(x, y), FLargeChange));
}

void TMacSlider::RepeatTick() {
    // The first tick comes after 50 ms, later ones every 100 ms. RepeatDue decides from the press
    // time whether a step is due yet.
    if (FRepeat) FRepeat->SetInterval(100);
    if (MouseCapture() && FHolding && !FDragging && TSliderGeometry::RepeatDue(FPressTick, GetTickCount()))
        PageStepToward(FLastX, FLastY);
}

void TMacSlider::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    FPressTick = GetTickCount();
    if (button != mbLeft) return;
    FLastX = x, FLastY = y;
    if (!Focused() && CanFocus()) SetFocus();
    FSelecting = shift.Contains(ssShift) && FSelectionEnabled;
    int dif = 0;
    if (x >= 0 && y >= 0 && x < Width() && y < Height()) {
        FHolding = true;
        const TRect k = KnobRect();
        const int ax = x - FTrackRect.Left, ay = y - FTrackRect.Top;
        if (ax >= k.Left && ax < k.Right && ay >= k.Top && ay < k.Bottom) {
            FDragging = true;
            FOneStep = FGeometry.OneStep(FAccurateMove);
        } else {
            // The side is worked out before PageStepToward moves the knob: -1 before the knob, 1
            // after it. OnKnobPick gets 0 for a press on the knob itself.
            dif = Along(x, y) < FGeometry.ValueToPixel(Position()) ? -1 : 1;
            if (!FSelecting) FSelStart = FSelEnd = 0;
            PageStepToward(x, y);
            // MouseUp destroys the timer, so a new press in the groove normally creates it again;
            // stopping it before setting the interval restarts the count.
            if (!FRepeat) {
                FRepeat = std::make_unique<TTimer>(nullptr);
                FRepeat->OnTimer = [this](TObject*) { RepeatTick(); };
            }
            FRepeat->SetEnabled(false);
            FRepeat->SetInterval(50);
            FRepeat->SetEnabled(true);
        }
    }
    // The anchor is read after a possible page step, so a Shift press in the groove starts the
    // selection at the new position.
    if (FSelecting) FAnchor = Position();
    TCustomControl::MouseDown(button, shift, x, y);
    if (OnKnobPick) OnKnobPick(this, button, shift, x, y, dif);
}

void TMacSlider::MouseMove(TShiftState shift, int x, int y) {
    if (FDragging && shift.Contains(ssLeft)) {
        const int d = Along(x, y) - Along(FLastX, FLastY);
        SetPosition(FGeometry.DragValue(Along(x, y), d, FOneStep));
        // Shift pressed in the middle of a drag starts a selection at the position just reached,
        // not where the drag began.
        if (shift.Contains(ssShift) && FSelectionEnabled && !FSelecting) FSelecting = true, FAnchor = Position();
        if (FSelecting) FSelStart = FAnchor, FSelEnd = Position(), Repaint();
    } else if (!FDragging) {
        const TRect k = KnobRect();
        const int ax = x - FTrackRect.Left, ay = y - FTrackRect.Top;
        SetCursor(ax >= k.Left && ax < k.Right && ay >= k.Top && ay < k.Bottom ? FingerCursor : crDefault);
    }
    // Kept up to date on each move: the next move derives its distance from it, and RepeatTick
    // steps toward the latest pointer position.
    FLastX = x, FLastY = y;
    TCustomControl::MouseMove(shift, x, y);
}

void TMacSlider::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // A selection from 20 to 60 is stored as a range; one that ends at its anchor adds nothing,
    // yet OnSelected is still raised. Without a selection, Alt without Shift removes the range
    // under the pointer.
    if (FSelecting) {
        if (FAnchor != Position()) FRanges.Add(FAnchor, Position());
        FSelStart = FSelEnd = 0;
        Repaint();
        if (OnSelected) OnSelected(this);
    } else if (shift.Contains(ssAlt) && !shift.Contains(ssShift)) {
        if (FRanges.RemoveAt(ValueAtPoint(x, y))) Repaint();
    }
    // The flags are cleared only after they have been used above, and dropping the timer stops the
    // page steps.
    FSelecting = FDragging = FHolding = false;
    FRepeat.reset();
    TCustomControl::MouseUp(button, shift, x, y);
}

bool TMacSlider::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
    if (TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos)) return true;
    if (!FEnableWheel) return false;
    if (OnMSMouseWheel) OnMSMouseWheel(this, wheelDelta);
    // A negative or zero delta moves forward by FSmallChange, a positive one moves back.
    SetPosition(Position() + (wheelDelta <= 0 ? FSmallChange : -FSmallChange));
    return true;
}

void TMacSlider::KeyDown(std::uint16_t& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    // A key of 0 after the base call means it has been consumed, so neither movement nor
    // OnKeyPressed follows.
    if (key == 0) return;
    const bool back = key == VK_LEFT || key == VK_UP, forth = key == VK_RIGHT || key == VK_DOWN;
    // While ranges exist, the arrow keys jump between their starts and the page keys do not move
    // the knob. Without ranges, arrows move by FSmallChange and page keys by FLargeChange.
    if (!FRanges.Ranges().empty()) {
        if (back || forth) SetPosition(FRanges.NeighbourStart(Position(), forth ? 1 : -1));
    } else if (key == VK_PRIOR || key == VK_NEXT) {
        SetPosition(Position() + (key == VK_NEXT ? FLargeChange : -FLargeChange));
    } else if (back || forth) {
        SetPosition(Position() + (forth ? FSmallChange : -FSmallChange));
    }
    if (OnKeyPressed) OnKeyPressed(this, key);
}

std::string TMacSlider::SelectStr() const {
    return FSelectionEnabled ? FRanges.SelectStr(Min(), Max()) : std::string();
}

// The text can carry new limits as well as ranges: ReadSelectStr starts from the current ones and
// may replace them. An empty text only clears the ranges.
void TMacSlider::SetSelectStr(const std::string& text) {
    if (text.empty()) {
        FRanges.Clear();
        return;
    }
    int min = Min(), max = Max();
    FRanges.ReadSelectStr(text, min, max);
    if (min != Min() || max != Max()) {
        // The maximum is first raised if necessary, so the new minimum never meets a smaller
        // maximum. Going from 0..100 to 200..300 sets 300, then 200, then 300; going to 10..50
        // keeps 100, then sets 10, then 50.
        FGeometry.SetMax(std::max(max, FGeometry.Max()));
        FGeometry.SetMin(min);
        FGeometry.SetMax(max);
    }
    FSelStart = FSelEnd = 0;
    Repaint();
}

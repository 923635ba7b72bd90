/*
 * Keeps a slider's range and position in one TSliderGeometry, which the value getters read
 * directly, and its marked ranges in a TSliderRanges. Several inline setters just store a field,
 * while those for the value and measure offsets, the measure colour, the knob edge and the
 * selection switch also ask for a repaint. Painting on screen runs from Paint to PaintAt, which
 * takes the canvas and the origin as arguments. Along and Across turn a point into track terms
 * from FTrackRect, so the track has to be placed before their results mean anything.
 */
#pragma once
// TMacSlider: a horizontal or vertical slider drawn from a two-cell knob
// picture over a three-slice track, with a value text, end pictures, a measure
// scale, paging with auto-repeat, one-step dragging, a see-through background
// and marked value ranges.
#include <functional>
#include <memory>
#include <string>

#include "controls/core/BackgroundPart.h"
#include "controls/core/SliderGeometry.h"
#include "imaging/core/BmpScan.h"
#include "imaging/qt/ShadowAttr.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Timers.h"

enum TShowValueAlign { svNone, svLeft, svRight };

using TMSKeyPressed = std::function<void(TObject* Sender, std::uint16_t KeyCode)>;
using TMSOnDrawMoji = std::function<void(TObject* Sender, int pos, std::string& posstr)>;
using TMSOnOwnerDraw = std::function<void(TObject* Sender, TBmpScan& bscan, TCanvas& ACanvas, TRect rCanv)>;
using TMSOnKnobPick =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y, int Dif)>;
using TMSOnMouseWheel = std::function<void(TObject* Sender, int& WheelDelta)>;

// Pictures, end icons and skin slots are held as raw pointers, so whoever supplies them must keep
// them alive while the slider can still use them. The track image and the repeat timer belong to
// the slider through unique_ptr.
class TMacSlider : public TCustomControl {
public:
    static constexpr TCursor FingerCursor = 3;
    // The two values meant for FFocusLevel; the field starts at the unfocused one, so a new slider
    // does not look focused before it has had a focus event.
    static constexpr int FocusedLevel = 255;
    static constexpr int UnfocusedLevel = -40;

    explicit TMacSlider(TComponent* owner);
    ~TMacSlider() override;

    // Range and position are read straight from FGeometry, with no second copy in the slider that
    // could fall out of step.
    int Min() const { return FGeometry.Min(); }
    int Max() const { return FGeometry.Max(); }
    int Position() const { return FGeometry.Position(); }
    void SetMin(int value);
    void SetMax(int value);
    void SetPosition(int value);
    int SmallChange() const { return FSmallChange; }
    // Stored as given: zero and negative steps are accepted, and nothing is repainted. The same
    // holds for the large step.
    void SetSmallChange(int v) { FSmallChange = v; }
    int LargeChange() const { return FLargeChange; }
    void SetLargeChange(int v) { FLargeChange = v; }
    TColor TransColor() const { return FTransColor; }
    void SetTransColor(TColor c) { FTransColor = c; }
    bool Vertical() const { return FVertical; }
    void SetVertical(bool v);
    TShowValueAlign ShowValueAlign() const { return FShowValueAlign; }
    void SetShowValueAlign(TShowValueAlign v);
    int ShowValueOffsetX() const { return FShowValueOffsetX; }
    void SetShowValueOffsetX(int v);
    int ValueOffset() const { return FValueOffset; }
    // The comma operator runs the assignment first and then Invalidate. The repaint is requested
    // even when the value is unchanged, and the track is not laid out again here.
    void SetValueOffset(int v) { FValueOffset = v, Invalidate(); }
    int MeasureOffset() const { return FMeasureOffset; }
    void SetMeasureOffset(int v) { FMeasureOffset = v, Invalidate(); }
    TColor MeasureColor() const { return FMeasureColor; }
    void SetMeasureColor(TColor c) { FMeasureColor = c, Invalidate(); }
    int KnobEdge() const { return FKnobEdge; }
    void SetKnobEdge(int v) { FKnobEdge = v, Invalidate(); }
    bool AccurateMove() const { return FAccurateMove; }
    void SetAccurateMove(bool v) { FAccurateMove = v; }
    bool SelectionEnabled() const { return FSelectionEnabled; }
    void SetSelectionEnabled(bool v) { FSelectionEnabled = v, Invalidate(); }
    bool EnableWheel() const { return FEnableWheel; }
    void SetEnableWheel(bool v) { FEnableWheel = v; }
    bool RetainBuiltInPict() const { return FRetainBuiltInPict; }
    void SetRetainBuiltInPict(bool v) { FRetainBuiltInPict = v; }
    // Hands out the live field, not a copy, so changes made through the reference take effect in
    // place without passing through a setter of the slider.
    TShadowAttr& TextShadow() { return FTextShadow; }
    std::string SelectStr() const;
    void SetSelectStr(const std::string& text);
    const TSliderRanges& Ranges() const { return FRanges; }

    uint8_t Language() const { return FLanguage; }
    void SetLanguage(uint8_t value);
    // This setter and the next three store their text and leave the control's current caption and
    // hint as they are.
    void SetCaption_JP(const std::string& v) { FCaption_JP = v; }
    void SetCaption_US(const std::string& v) { FCaption_US = v; }
    void SetHint_JP(const std::string& v) { FHint_JP = v; }
    void SetHint_US(const std::string& v) { FHint_US = v; }

    // The knob picture of this slider (two cells side by side) and its track
    // picture; each replaces the skin's and is not owned.
    void SetPicture(TDibBitmap* knob);
    void SetPictKnobBase(TDibBitmap* base);
    TDibBitmap* PictKnobBase() const { return FPictKnobBase; }
    // Stored only: the focus look does not depend on it.
    bool NotAlphaFocus = false;
    // The skin set's knob and track, followed through their slots while no
    // picture of its own is set.
    void SetSkin(TSkinRef knob, TSkinRef knobBase);
    void SetEndIcons(const TDibBitmap* left, const TDibBitmap* right);
    void SetSharedBackground(TBitmapRef bitmap, TPoint offset);
    void SetParentRelative(bool v) { FParentRelative = v; }
    void SetActiveLook(bool active);
    bool ActiveLook() const { return FActiveLook; }

    const TSliderGeometry& Geometry() const { return FGeometry; }
    TRect TrackRect() const { return FTrackRect; }
    TRect KnobRect() const;
    // Where the knob base sits in the track image, moved across by the measure
    // offset.
    TRect KnobBaseRect() const;
    int ValueAtPoint(int x, int y) const;
    void PaintAt(TCanvas& canvas, int x, int y);

    void SetBounds(int left, int top, int width, int height) override;
    // The arrow keys have consecutive codes, left 37, up 38, right 39 and down 40, so one range
    // test accepts exactly these four. Page up, code 33, falls outside it.
    bool WantsKey(std::uint16_t key) const override { return key >= VK_LEFT && key <= VK_DOWN; }

    TNotifyEvent OnChange, OnSelected;
    // The std::function events from here on start empty, and calling an empty one throws
    // std::bad_function_call, so each has to be tested before it is raised.
    TMSKeyPressed OnKeyPressed;
    // The text is passed by reference, so a handler can replace what it receives.
    TMSOnDrawMoji OnDrawMoji;
    TMSOnOwnerDraw OnOwnerDraw;
    TMSOnKnobPick OnKnobPick;
    // The delta is passed by reference, which lets a handler change it for the code that raised
    // the event.
    TMSOnMouseWheel OnMSMouseWheel;

protected:
    // On its own canvas the slider starts at 0, 0; other callers can give PaintAt a different
    // canvas and origin.
    void Paint() override { PaintAt(Canvas(), 0, 0); }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void DoEnter() override;
    void DoExit() override;
    void Resize() override;
    void EnabledChanged() override { Repaint(); }

private:
    TDibBitmap* Knob() const;
    TDibBitmap* KnobBase() const;
    // Distance from the track's start along the direction of travel, not clamped, so a point
    // before the track gives a negative number. With the track at left 10, top 5, the point 30, 9
    // gives 20 when horizontal and 4 when vertical. Across swaps the axes and gives 4 and 20.
    int Along(int x, int y) const { return FVertical ? y - FTrackRect.Top : x - FTrackRect.Left; }
    int Across(int x, int y) const { return FVertical ? x - FTrackRect.Left : y - FTrackRect.Top; }
    // The track's and the value's places and the knob's travel; LayoutTrack paints again too.
    void LayoutTrack();
    void PlaceTrack();
    void BuildTrackImage();
    void PageStepToward(int x, int y);
    void RepeatTick();
    std::string ValueText();

    TSliderGeometry FGeometry;
    TSliderRanges FRanges;
    int FSmallChange = 1, FLargeChange = 1;
    TColor FTransColor = 0xFFFFFF;
    bool FVertical = false;
    TShowValueAlign FShowValueAlign = svLeft;
    int FValueSide = 0;
    int FShowValueOffsetX = 20;
    int FValueOffset = 0;
    int FMeasureOffset = 0;
    TColor FMeasureColor = 0xFFFFFF;
    int FKnobEdge = 2;
    bool FAccurateMove = false, FSelectionEnabled = false, FEnableWheel = false, FRetainBuiltInPict = false;
    TShadowAttr FTextShadow;
    uint8_t FLanguage = 0;
    std::string FCaption_JP, FCaption_US, FHint_JP, FHint_US;

    TDibBitmap* FPicture = nullptr;
    TDibBitmap* FPictKnobBase = nullptr;
    TSkinRef FKnobSlot = nullptr;
    TSkinRef FKnobBaseSlot = nullptr;
    const TDibBitmap* FLeftIcon = nullptr;
    const TDibBitmap* FRightIcon = nullptr;
    int FStartMargin = 10, FEndMargin = 10;
    TRect FTrackRect, FValueRect;
    std::unique_ptr<TBitmap> FTrack;
    int FFocusLevel = UnfocusedLevel;
    bool FActiveLook = true;
    TBitmapRef FBackground = nullptr;
    TPoint FBackgroundOffset;
    bool FParentRelative = false;

    int FLastX = 0, FLastY = 0;
    uint32_t FPressTick = 0;
    bool FHolding = false, FDragging = false, FOneStep = false, FSelecting = false;
    int FSelStart = 0, FSelEnd = 0, FAnchor = 0;
    // Declared last, so it is destroyed first among the fields: the timer is gone before the state
    // that its ticks work on.
    std::unique_ptr<TTimer> FRepeat;
};

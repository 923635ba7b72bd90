#pragma once
// The geometry and picture of a skinned scroll bar: range and clamping, where
// the arrows, the track and the thumb lie for a bar length, which part a point
// hits, the position a thumb drag gives, and the finished bar composed from the
// skin. Coordinates run along the bar; a vertical bar uses the transposed skin
// and pictures.
#include <cstdint>
#include <memory>

#include "base/core/Geometry.h"
#include "imaging/core/DibBitmap.h"

class TMyScrollBase {
public:
    // Parts a point can hit, and the pressed arrow.
    enum TPart { PartNone, PartFirstArrow, PartPageBack, PartThumb, PartPageForward, PartSecondArrow };
    // Skin rectangles, in the order the skin lists them.
    enum TSkinRect {
        TrackStart,
        TrackMiddle,
        TrackEnd,
        ThumbLeft,
        ThumbMiddle,
        ThumbRight,
        PressedFirst,
        PressedSecond
    };
    static constexpr int SkinLength = 100;
    static constexpr int Band = 16;
    static constexpr int CapWidth = 6;
    static constexpr int InactiveShift = 48;
    static constexpr int FocusedLevel = 255;
    static constexpr int UnfocusedLevel = -60;
    static constexpr uint32_t RepeatDelay = 700;

    TMyScrollBase();

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int PageStep() const { return FPageStep; }
    int LineStep() const { return FLineStep; }
    int Range() const { return FRange; }
    int Scrollable() const { return FScrollable; }
    int Greatest() const { return FGreatest; }
    void SetMin(int value);
    void SetMax(int value);
    void SetPageStep(int value);
    void SetLineStep(int value) { FLineStep = value; }
    // At most the greatest position, at least Min.
    int Clamp(int position) const;

    // The skin is read through its slot at every layout, so a rebuilt slot is
    // followed rather than its old bitmap kept. A bitmap of the bar's own is held
    // in a slot of the base.
    void SetSkinSlot(TDibBitmap* const* slot);
    void SetSkinBitmap(TDibBitmap* bitmap);
    TDibBitmap* Skin() const { return FSlot ? *FSlot : nullptr; }

    bool ArrowBind() const { return FArrowBind; }
    void SetArrowBind(bool value);
    bool Horizontal() const { return FHorizontal; }
    void SetHorizontal(bool value);
    bool EnabledLook() const { return FEnabledLook; }
    void SetEnabledLook(bool value) { FEnabledLook = value; }
    int FocusLevel() const { return FFocusLevel; }
    void SetFocusLevel(int value) { FFocusLevel = value; }
    int PressedPart() const { return FPressed; }
    void SetPressedPart(int part) { FPressed = part; }

    // Lays the bar out for a length and places the thumb for a position; Compose
    // draws it.
    void Layout(int length);
    void PlaceThumb(int position);
    void Compose();

    int Length() const { return FLength; }
    int TrackLength() const { return FTrack; }
    int ThumbLength() const { return FThumb; }
    int ThumbStart() const { return FThumbStart; }
    // The thumb with both caps, along the bar (right edge exclusive).
    int ThumbEnd() const { return FThumbStart + FThumb + 2 * CapWidth; }
    int FirstArrowWidth() const { return FFirstArrow; }
    int SecondArrowWidth() const { return FSecondArrow; }
    // Skin rectangles in the skin's own orientation (horizontal layout; inactive
    // look included).
    TRect SkinRectOf(int which) const;
    // The same placed along the bar (horizontal layout).
    TRect PlacedRect(int which) const { return FPlaced[which]; }

    // Width of the prefix of the skin's thumb middle that a thumb middle of
    // length m is stretched from.
    static int ThumbMiddleSource(int m, int skinMiddle = 88);
    int HitTest(int along) const;
    // Position under a pointer while dragging with the given grab offset
    // (clamped).
    int DragPosition(int pointer, int grabOffset) const;
    static bool RepeatDue(uint32_t pressTick, uint32_t now) { return now - pressTick > RepeatDelay; }

    // The finished bar (band 2 of the bar picture): its source rectangle and the
    // picture itself.
    TRect FinishedRect() const;
    TDibBitmap* BarBitmap() const { return FBar.get(); }

private:
    void Recompute();
    // A horizontal-layout rectangle in this bar's orientation.
    TRect Orient(const TRect& r) const;

    int FMin = 0, FMax = 100, FRange = 101, FScrollable = 91, FGreatest = 91;
    int FLineStep = 1, FPageStep = 10;
    bool FArrowBind = false, FHorizontal = true, FEnabledLook = true;
    TDibBitmap* const* FSlot = nullptr;
    TDibBitmap* FOwnSkin = nullptr;
    std::unique_ptr<TDibBitmap> FBar;
    TDibBitmap* FLaidOutSkin = nullptr;
    int FLength = 0, FTrack = 0, FThumb = 0, FThumbStart = 0, FFraction1000 = 0;
    int FFirstArrow = 22, FSecondArrow = 22;
    int FPressed = PartNone;
    int FFocusLevel = UnfocusedLevel;
    TRect FPlaced[8];
};

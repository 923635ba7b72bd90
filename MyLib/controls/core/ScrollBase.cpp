/*
 * Keeps a scroll bar's range, lays out its parts for a given length and draws them from a skin
 * bitmap. Range setters feed Recompute; Layout places the track and arrows, PlaceThumb adds the
 * thumb, and Compose turns those rectangles into a three-band picture whose last band is the
 * finished bar. HitTest and DragPosition read the same layout, so they answer for the last Layout
 * and PlaceThumb. All arithmetic runs along a horizontal bar, and Orient swaps the axes just
 * before bitmaps are touched.
 */
#include "controls/core/ScrollBase.h"

#include <algorithm>
#include <utility>

#include "base/core/Numbers.h"
#include "imaging/core/PixelCompose.h"
#include "imaging/core/Resample.h"

TMyScrollBase::TMyScrollBase() {
    FSlot = &FOwnSkin;
    Recompute();
}

void TMyScrollBase::Recompute() {
    // A maximum below the minimum drags the minimum down with it. Range counts both ends: 0..100
    // with page 10 gives range 101 and 91 as the greatest position.
    if (FMax < FMin) FMin = FMax;
    FRange = FMax - FMin + 1;
    FScrollable = std::max(0, FRange - FPageStep);
    FGreatest = FScrollable;
}

void TMyScrollBase::SetMin(int value) {
    FMin = value;
    Recompute();
}

void TMyScrollBase::SetMax(int value) {
    FMax = value;
    Recompute();
}

void TMyScrollBase::SetPageStep(int value) {
    FPageStep = value;
    Recompute();
}

// The minimum is applied last, so it wins when a large page leaves the greatest position below it.
int TMyScrollBase::Clamp(int position) const { return std::max(FMin, std::min(position, FGreatest)); }

void TMyScrollBase::SetSkinSlot(TDibBitmap* const* slot) {
    // The slot's address is kept, not the bitmap, so the slot must outlive its use here. Null
    // keeps the current slot.
    if (slot) FSlot = slot;
}

void TMyScrollBase::SetSkinBitmap(TDibBitmap* bitmap) {
    if (!bitmap) return;
    FOwnSkin = bitmap;
    FSlot = &FOwnSkin;
}

void TMyScrollBase::SetArrowBind(bool value) { FArrowBind = value; }

void TMyScrollBase::SetHorizontal(bool value) {
    if (value == FHorizontal) return;
    FHorizontal = value;
    // The old picture and skin have the wrong orientation, so both are dropped. Until a new skin
    // is set, Skin() is null and Compose leaves no picture.
    FBar.reset();
    FOwnSkin = nullptr;
    FSlot = &FOwnSkin;
}

TRect TMyScrollBase::SkinRectOf(int which) const {
    const int s = FArrowBind ? 13 : 22;
    const int e = FArrowBind ? 62 : 78;
    TRect r;
    switch (which) {
    case TrackStart:
        r = {0, 0, s, Band};
        break;
    case TrackMiddle:
        r = {s, 0, e, Band};
        break;
    case TrackEnd:
        r = {e, 0, SkinLength, Band};
        break;
    case ThumbLeft:
        r = {0, 16, CapWidth, 32};
        break;
    case ThumbMiddle:
        r = {CapWidth, 16, SkinLength - CapWidth, 32};
        break;
    case ThumbRight:
        r = {SkinLength - CapWidth, 16, SkinLength, 32};
        break;
    case PressedFirst:
        r = FArrowBind ? TRect{62, 32, 83, 48} : TRect{0, 32, 22, 48};
        break;
    default:
        r = FArrowBind ? TRect{83, 32, 100, 48} : TRect{78, 32, 100, 48};
        break;
    }
    // The inactive look repeats the same rectangles 48 rows lower, so rows 0..16 become 48..64.
    if (!FEnabledLook) r.Top += InactiveShift, r.Bottom += InactiveShift;
    return r;
}

TRect TMyScrollBase::Orient(const TRect& r) const {
    if (FHorizontal) return r;
    return {r.Top, r.Left, r.Bottom, r.Right};
}

// Stretches the 100-pixel skin layout to the bar length. At length 300 without arrow binding, the
// end piece 78..100 moves to 278..300, the middle spans 22..278 and the track is 256. With
// binding, both arrows sit at the far end, at 262..283 and 283..300. The thumb entries are left at
// skin coordinates, so PlaceThumb has to follow.
void TMyScrollBase::Layout(int length) {
    FLength = length;
    FLaidOutSkin = Skin();
    FFirstArrow = SkinRectOf(TrackStart).Right;
    FSecondArrow = SkinLength - SkinRectOf(TrackEnd).Left;
    FTrack = length - FFirstArrow - FSecondArrow;
    const int shift = length - SkinLength;
    for (int i = 0; i < 8; ++i) {
        TRect r = SkinRectOf(i);
        r.Top = 0, r.Bottom = Band;
        FPlaced[i] = r;
    }
    FPlaced[TrackEnd].Left += shift, FPlaced[TrackEnd].Right += shift;
    FPlaced[TrackMiddle].Right = FPlaced[TrackEnd].Left;
    FPlaced[PressedFirst] = FArrowBind ? TRect{length - 38, 0, length - 17, Band} : TRect{0, 0, 22, Band};
    FPlaced[PressedSecond] = FArrowBind ? TRect{length - 17, 0, length, Band} : TRect{length - 22, 0, length, Band};
}

void TMyScrollBase::PlaceThumb(int position) {
    double fraction = 0;
    if (FScrollable <= 0) {
        // Zero marks a bar with nothing to scroll; HitTest and Compose both test for it.
        FThumb = 0;
    } else {
        if (position == FMin) fraction = 0;
        else if (position < FGreatest) fraction = static_cast<double>(position) / FScrollable;
        else fraction = 1;
        FThumb = std::max<int>(10, static_cast<int>(Round(static_cast<double>(FPageStep) / FRange * FTrack)));
    }
    // The caps overlap the arrows by 7 pixels at each end. With track 256 and thumb 25, the thumb
    // starts at 15 for fraction 0 and at 248 for fraction 1, where it ends at 285.
    FThumbStart = static_cast<int>(Round((FTrack - FThumb + 2) * fraction)) + FFirstArrow - CapWidth - 1;
    for (int i : {ThumbLeft, ThumbMiddle, ThumbRight}) FPlaced[i].Top = 0, FPlaced[i].Bottom = Band;
    FPlaced[ThumbLeft].Left = FThumbStart, FPlaced[ThumbLeft].Right = FThumbStart + CapWidth;
    FPlaced[ThumbMiddle].Left = FThumbStart + CapWidth, FPlaced[ThumbMiddle].Right = FThumbStart + CapWidth + FThumb;
    FPlaced[ThumbRight].Left = FPlaced[ThumbMiddle].Right, FPlaced[ThumbRight].Right = ThumbEnd();
}

// Picks a few fixed source widths instead of stretching the whole middle for short thumbs. With w
// = 88, a length of 25 takes 29 columns, 50 takes 63, and 60 or more takes all 88.
int TMyScrollBase::ThumbMiddleSource(int m, int w) {
    if (m < w / 4) return w / 4;
    if (m < w / 3) return w / 3;
    if (m < w / 2) return w / 2;
    if (m < (2 * w + 5) / 3) return 2 * w / 3 + 5;
    return w;
}

int TMyScrollBase::HitTest(int x) const {
    if (FArrowBind && x < FFirstArrow - 4) return PartNone;
    // With binding the first arrow lies beyond the track, so it must be tested before the thumb
    // and page areas, which would otherwise claim its points.
    const TRect first = FPlaced[PressedFirst];
    const int firstRight = FArrowBind ? first.Right : first.Right - 4;
    if (x >= first.Left && x < firstRight) return PartFirstArrow;
    if (FThumb > 0) {
        if (x < FThumbStart) return PartPageBack;
        if (x <= ThumbEnd()) return PartThumb;
    }
    if (x < FPlaced[PressedSecond].Left + 3) return PartPageForward;
    return PartSecondArrow;
}

int TMyScrollBase::DragPosition(int pointer, int grabOffset) const {
    const int span = FTrack - FThumb + 2;
    if (span <= 0) return Clamp(FMin);
    // Inverts PlaceThumb: pointer less grab offset is the thumb start. In the 256-pixel example,
    // start 15 gives 0 and start 248 gives 233 / 233 of 91.
    const double v = static_cast<double>(FScrollable) * (pointer - grabOffset + CapWidth - FFirstArrow + 1) / span;
    return Clamp(static_cast<int>(Round(v)));
}

TRect TMyScrollBase::FinishedRect() const { return Orient({0, 2 * Band, FLength, 3 * Band}); }

void TMyScrollBase::Compose() {
    TDibBitmap* skin = Skin();
    if (skin != FLaidOutSkin) Layout(FLength);
    if (!skin || FLength <= 0) {
        FBar.reset();
        return;
    }
    const TSize size = FHorizontal ? TSize{FLength, 3 * Band} : TSize{3 * Band, FLength};
    if (!FBar || FBar->Width() != size.cx || FBar->Height() != size.cy)
        FBar = std::make_unique<TDibBitmap>(size.cx, size.cy, 24);
    // Band 0 holds the bare track with arrows, band 1 the thumb and band 2 the result.
    auto band = [](TRect r, int n) {
        r.Top += n * Band, r.Bottom += n * Band;
        return r;
    };
    auto copy = [&](int which, TRect to, int bandNo) {
        StretchBitmapRectNearest(skin, FBar.get(), Orient(SkinRectOf(which)), Orient(band(to, bandNo)));
    };
    if (FThumb == 0) {
        copy(TrackMiddle, {0, 0, FLength, Band}, 2);
        return;
    }
    copy(TrackMiddle, FPlaced[TrackMiddle], 0);
    copy(TrackStart, FPlaced[TrackStart], 0);
    copy(TrackEnd, FPlaced[TrackEnd], 0);
    if (FEnabledLook && FPressed == PartFirstArrow) copy(PressedFirst, FPlaced[PressedFirst], 0);
    if (FEnabledLook && FPressed == PartSecondArrow) copy(PressedSecond, FPlaced[PressedSecond], 0);
    // Band 2 begins as a copy of the track, so the thumb is blended onto it while band 0 stays
    // without a thumb.
    StretchBitmapRectNearest(FBar.get(), FBar.get(), Orient({0, 0, FLength, Band}),
                             Orient(band({0, 0, FLength, Band}, 2)));
    copy(ThumbLeft, FPlaced[ThumbLeft], 1);
    copy(ThumbRight, FPlaced[ThumbRight], 1);
    TRect middle = SkinRectOf(ThumbMiddle);
    middle.Right = middle.Left + ThumbMiddleSource(FThumb, middle.Width());
    StretchBitmapRectNearest(skin, FBar.get(), Orient(middle), Orient(band(FPlaced[ThumbMiddle], 1)));
    const TRect thumb = Orient(band({FThumbStart, 0, ThumbEnd(), Band}, 1));
    const TRect under = Orient(band({FThumbStart, 0, ThumbEnd(), Band}, 2));
    BlendBitmapRectKeyed(FBar.get(), FBar.get(), FBar.get(), under.Left, under.Top, under, thumb, FFocusLevel,
                         0xFFFFFF);
}

/*
 * Implements a self-painting control base and the skinned tab strip derived from it. Setters store
 * state and then repaint; in the tab strip, most of them first hand the value to FModel and call
 * Rebuild, which renders the whole strip into an off-screen bitmap. PaintToCanvas later only
 * copies that bitmap, so a change that must show has to pass through Rebuild first. The strip is
 * rendered lying horizontally and is turned when painted for a left or right position. Mouse
 * presses reach the tab logic through MouseDownHook, after the base class has handled them.
 */
#include "controls/qt/MacPrime.h"

#include <QImage>

#include "controls/core/BilingualText.h"
#include "imaging/core/Orientation.h"
#include "imaging/qt/CanvasPaint.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/DibImage.h"

#include <cstring>

// Because of WA_OpaquePaintEvent Qt does not clear the area before a paint, so a derived
// PaintToCanvas must cover the whole rectangle or old pixels stay visible. The qualified TControl
// calls set the start values without the repaint of SetColor or the OnSetBounds event.
TMacPrime::TMacPrime(TComponent* owner) : TCustomControl(owner) {
    SetTabStop(true);
    SetDoubleBuffered(true);
    TControl::SetColor(clGray);
    TControl::SetBounds(0, 0, 100, 21);
    Widget()->setAttribute(Qt::WA_OpaquePaintEvent);
}

// Replaces caption and hint only where PairText yields a text for the language; otherwise the
// current one stays. LanguageChanged runs last, so an override already sees the new caption.
void TMacPrime::SetLanguage(uint8_t value) {
    if (LanguageFixed(FLanguage, value)) return;
    FLanguage = value;
    if (auto caption = PairText(value, FCaption_JP, FCaption_US)) SetCaption(WithLineBreaks(*caption));
    if (auto hint = PairText(value, FHint_JP, FHint_US)) SetHint(WithLineBreaks(*hint));
    LanguageChanged();
}

void TMacPrime::SetCaptionText(int index, const std::string& text) { (index == 1 ? FCaption_JP : FCaption_US) = text; }

void TMacPrime::SetColor(TColor c) {
    if (c == Color()) return;
    TControl::SetColor(c);
    Repaint();
}

void TMacPrime::SetActiveLook(bool active) {
    if (active == FActiveLook) return;
    FActiveLook = active;
    Repaint();
}

// A null reference, or one that points to a null bitmap, removes the background and leaves the old
// offset in place. Nothing is repainted here; the caller triggers that.
void TMacPrime::SetSharedBackground(TBitmapRef bitmap, TPoint offset) {
    if (bitmap && *bitmap) {
        FBackground = bitmap;
        FBackgroundOffset = offset;
    } else {
        FBackground = nullptr;
    }
}

void TMacPrime::SetBounds(int left, int top, int width, int height) {
    TCustomControl::SetBounds(left, top, width, height);
    if (OnSetBounds) OnSetBounds(this);
}

// Return clicks the control only while it has the focus; returning false leaves the key to other
// handling.
bool TMacPrime::DialogKey(std::uint16_t key, TShiftState shift) {
    if (key == VK_RETURN && Focused()) {
        DoClick();
        return true;
    }
    return false;
}

// Focus is taken before the press is passed on, so both the base handling and the hook run with
// the control already focused.
void TMacPrime::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (!Focused() && CanFocus()) SetFocus();
    TCustomControl::MouseDown(button, shift, x, y);
    MouseDownHook(button, shift, x, y);
}

void TMacPrime::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseUp(button, shift, x, y);
    MouseUpHook(button, shift, x, y);
}

void TMacPrime::MouseDownHook(TMouseButton button, TShiftState, int, int) {
    if (button == mbLeft) Repaint();
}

void TMacPrime::MouseUpHook(TMouseButton button, TShiftState, int, int) {
    if (button == mbLeft) Repaint();
}

// OnMouseWheel is called even if the base has handled the wheel, and its mere presence makes the
// event count as handled.
bool TMacPrime::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
    const bool handled = TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos);
    if (OnMouseWheel) OnMouseWheel(this, mousePos.X, mousePos.Y, wheelDelta);
    return handled || OnMouseWheel != nullptr;
}

void TMacPrime::PaintToCanvas(TCanvas& canvas, int dx, int dy) {
    // Nothing of its own: a designer frame is all the base would draw.
}

// ---- TMWinTab

namespace {

// The strip's canvas: a Qt view of its memory.
void DrawTabText(TDibBitmap& strip, const TFont& font, const TRect& r, const std::string& text, TColor colour,
                 bool shadow) {
    // The view shares the strip's pixels, so text drawn through the canvas lands directly in the
    // strip. If no view can be made, the tab simply gets no text.
    QImage view = TDibImage::Writable(strip);
    if (view.isNull()) return;
    TCanvas canvas(&view);
    canvas.Font().Assign(font);
    canvas.Font().SetColor(colour);
    canvas.Brush().SetStyle(bsClear);
    TRect box = r;
    DrawShadowText(canvas, box, text, true, shadow, DT_CENTER | DT_END_ELLIPSIS, clWhite, &canvas.Font());
    canvas.Release();
}

}  // namespace

// Only the height changes, to 18; the width stays at the 100 set by the base constructor.
TMWinTab::TMWinTab(TComponent* owner) : TMacPrime(owner) { TControl::SetBounds(0, 0, Width(), 18); }

void TMWinTab::SetCaptionText(int index, const std::string& text) {
    TMacPrime::SetCaptionText(index, text);
    CaptionChanged();
}

// Language 0 shows the JP text and any other value the US text; an empty text keeps the caption
// already shown. The model then measures its texts in the current font, and with a skin present
// the control's length follows TotalWidth.
void TMWinTab::CaptionChanged() {
    if (FLanguage != 0 && !FCaption_US.empty()) SetCaption(WithLineBreaks(FCaption_US));
    else if (FLanguage == 0 && !FCaption_JP.empty()) SetCaption(WithLineBreaks(FCaption_JP));
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(Font());
    TBitmap measure(1, 1, 24);
    measure.Canvas().Font().Assign(Font());
    FModel.SetCaption(Caption(), [&measure](const std::string& text) {
        // The 2000 by 2000 box is only room for measuring; CalcTextRect shrinks it to the text,
        // and the resulting width and height go to the model.
        TRect r{0, 0, 2000, 2000};
        CalcTextRect(measure.Canvas(), text, r);
        return TSize{r.Width(), r.Height()};
    });
    if (FModel.Skin()) {
        FModel.SetSkin(FModel.Skin());
        if (Sideways()) SetHeight(FModel.TotalWidth());
        else SetWidth(FModel.TotalWidth());
    }
    Rebuild();
}

// The skin's bitmap height sets the thickness of the strip: the control's height when horizontal,
// its width when sideways. CaptionChanged then sets the length and rebuilds.
void TMWinTab::SetTabSkin(TBmpScan* scan) {
    FModel.SetSkin(scan);
    if (scan && scan->Bitmap) {
        if (Sideways()) SetWidth(scan->Bitmap->Height());
        else SetHeight(scan->Bitmap->Height());
    }
    CaptionChanged();
}

void TMWinTab::SetItemIndex(int index) {
    if (index == FItemIndex) return;
    // An index outside the tabs means no selection. With three tabs, 5 becomes -1, the strip is
    // redrawn without a selected tab and OnTabSelect stays silent.
    if (index < 0 || index >= FModel.TabCount()) index = -1;
    FItemIndex = index;
    FModel.SetSelected(index);
    Rebuild();
    if (OnTabSelect && FItemIndex >= 0) OnTabSelect(this, FItemIndex);
}

void TMWinTab::SetAtWhere(TTabWhere where) {
    if (where == FAtWhere) return;
    FAtWhere = where;
    FModel.SetPosition(where);
    Rebuild();
}

void TMWinTab::SetMojiShadowOn(bool on) {
    FMojiShadowOn = on;
    FModel.SetShadow(on);
}

void TMWinTab::SetRoundWidth(uint16_t v) {
    if (v == FRoundWidth) return;
    FRoundWidth = v;
    FModel.SetCaps(v);
}

void TMWinTab::SetActiveLook(bool active) {
    TMacPrime::SetActiveLook(active);
    Rebuild();
}

// Keeps the strip along the longer side. A horizontal strip resized to 18 by 100 switches to
// LTAB_LEFT, and a sideways one resized to 100 by 18 switches to LTAB_TOP; a square control keeps
// its position.
void TMWinTab::Resize() {
    TMacPrime::Resize();
    if (!Sideways() && Width() < Height()) FAtWhere = LTAB_LEFT, FModel.SetPosition(LTAB_LEFT);
    else if (Sideways() && Height() < Width()) FAtWhere = LTAB_TOP, FModel.SetPosition(LTAB_TOP);
    Rebuild();
}

// Needs both a skin and a strip bitmap, and does nothing without them. The background margin is
// copied into the strip before the model renders, then a repaint is requested.
void TMWinTab::Rebuild() {
    TBmpScan& strip = FModel.Strip();
    if (!FModel.Skin() || !strip.Bitmap) return;
    const int length = Sideways() ? Height() : Width();
    TDibBitmap& s = *strip.Bitmap;
    const TDibBitmap* background = Deref(FBackground);
    if (background && FWhiteMargin > 0) {
        // The control's position plus the shared offset gives the matching spot in the background
        // bitmap, so the margin continues the picture around the control.
        const TPoint at{FBackgroundOffset.X + Left(), FBackgroundOffset.Y + Top()};
        const int m = FWhiteMargin;
        switch (FAtWhere) {
        case LTAB_TOP:
            CopyBackgroundPart(background, at, s, TRect{0, 0, s.Width(), m}, clWhite);
            break;
        case LTAB_BOT:
            CopyBackgroundPart(background, TPoint{at.X, at.Y + s.Height() - m}, s,
                               TRect{0, s.Height() - m, s.Width(), s.Height()}, clWhite);
            break;
        case LTAB_LEFT:
        case LTAB_RIGHT: {
            // The band along the outer side, turned into the strip's frame.
            TDibBitmap band(m, length, 24);
            // The outer side is the left edge for LTAB_LEFT and the right edge for LTAB_RIGHT,
            // where the band starts m pixels before the control's end.
            const int x = FAtWhere == LTAB_LEFT ? at.X : at.X + Width() - m;
            CopyBackgroundPart(background, TPoint{x, at.Y}, band, TRect{0, 0, m, length}, clWhite);
            // This turn is the opposite of the one in PaintToCanvas, so the band comes out upright
            // again on screen.
            auto turned = FAtWhere == LTAB_LEFT ? RotateBitmapRight(&band) : RotateBitmapLeft(&band);
            if (turned) {
                // After the turn the band is as wide as the control is long. For LTAB_LEFT it is
                // aligned to the strip's right end: a strip 200 wide and a band of 150 give dx =
                // 50.
                const int dx = FAtWhere == LTAB_LEFT ? s.Width() - turned->Width() : 0;
                for (int y = 0; y < std::min(turned->Height(), s.Height()); ++y)
                    for (int i = 0; i < turned->Width(); ++i)
                        if (dx + i >= 0 && dx + i < s.Width())
                            std::memcpy(s.ScanLine(y) + 3 * (dx + i), turned->ScanLine(y) + 3 * i, 3);
            }
            break;
        }
        }
    }
    FModel.SetFontColor(true, Font().Color());
    FModel.SetShadow(FMojiShadowOn);
    const TFont& font = Font();
    FModel.Render(length, FItemIndex, Enabled() && FActiveLook,
                  [&font](TDibBitmap& b, const TRect& r, const std::string& text, TColor colour, bool shadow) {
                      DrawTabText(b, font, r, text, colour, shadow);
                  });
    Repaint();
}

void TMWinTab::MouseDownHook(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && FModel.Strip().Bitmap) {
        // The model knows only a horizontal strip, so x and y are swapped for a sideways one.
        const TPoint p = Sideways() ? TPoint{y, x} : TPoint{x, y};
        const int hit = FModel.HitTest(p);
        // Pressing the selected tab only redraws it; OnTabSelect fires through SetItemIndex when
        // the selection moves to another tab.
        if (hit == FItemIndex) Rebuild();
        else SetItemIndex(hit);
    }
    TMacPrime::MouseDownHook(button, shift, x, y);
}

void TMWinTab::PaintToCanvas(TCanvas& canvas, int dx, int dy) {
    TBmpScan& strip = FModel.Strip();
    if (!strip.Bitmap) {
        TMacPrime::PaintToCanvas(canvas, dx, dy);
        return;
    }
    const TDibBitmap* background = Deref(FBackground);
    std::unique_ptr<TDibBitmap> turned;
    const TDibBitmap* shown = strip.Bitmap;
    if (Sideways()) {
        turned = FAtWhere == LTAB_LEFT ? RotateBitmapLeft(strip.Bitmap) : RotateBitmapRight(strip.Bitmap);
        if (turned) shown = turned.get();
    }
    // When the strip does not cover the whole control, the shared background or the control's
    // colour is laid beneath it first, since nothing else fills the uncovered part.
    if (shown->Width() < Width() || shown->Height() < Height()) {
        TDibBitmap under(Width(), Height(), 24);
        CopyBackgroundPart(background, TPoint{FBackgroundOffset.X + Left(), FBackgroundOffset.Y + Top()}, under,
                           TRect{0, 0, Width(), Height()}, ColorToRGB(Color()));
        canvas.Draw(dx, dy, &under);
    }
    canvas.Draw(dx, dy, shown);
}

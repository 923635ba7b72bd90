/*
 * Paints skinned buttons, check boxes and a progress bar, and opens links. A control resolves its
 * face to the skin reference or else to its own picture; the button types hand that face to a
 * TMacMask, which cuts one cell per state from the strip and blends it over the background under
 * the control. Face changes go through RebuildFace, which must refresh the mask before the next
 * paint because the mask keeps a plain pointer. Painting runs from Paint to PaintToCanvas, and
 * mouse events reach derived types through the hook methods. The progress bar uses no mask and
 * composes into a work bitmap of its own size.
 */
#include "controls/qt/MacCustom.h"

#include <QDesktopServices>
#include <QUrl>
#include <algorithm>
#include <cstring>

#include "controls/core/BilingualText.h"
#include "controls/core/ControlStates.h"
#include "controls/core/TextFitting.h"
#include "controls/qt/ControlToolkit.h"
#include "controls/qt/PushButtonFrame.h"
#include "imaging/core/PixelCompose.h"
#include "imaging/core/Resample.h"
#include "imaging/qt/CanvasPaint.h"
#include "platform/vcl/DibImage.h"

namespace {

TColor ParentColour(const TControl* c) {
    return c && c->Parent() ? ColorToRGB(c->Parent()->Color()) : ColorToRGB(clBtnFace);
}

}  // namespace

// ---- TMacMask

TDibBitmap* TMacMask::Skin() const { return FSkinRef ? *FSkinRef : FSkin; }

// The mask borrows the bitmap and never frees it, so the caller must keep it alive. The reference
// has to be cleared because Skin() prefers it over the direct pointer.
void TMacMask::SetSkinBitmap(TDibBitmap* bitmap, TColor transparent) {
    FSkin = bitmap;
    FSkinRef = nullptr;
    FTransparent = transparent;
    ResolveCells();
}

// Skin() follows the reference on each call and so sees a swapped bitmap, but the cell size is
// measured only when ResolveCells runs. Set the reference again after a swap to a strip of another
// size.
void TMacMask::SetSkinReference(TSkinRef reference, TColor transparent) {
    FSkinRef = reference;
    FSkin = nullptr;
    FTransparent = transparent;
    ResolveCells();
}

// Ignored while a shared background is set, since Compose would prefer that one anyway.
void TMacMask::SetBackgroundBitmap(TDibBitmap* bitmap) {
    if (FSharedBackground) return;
    FBackground = bitmap;
    FHasBackgroundColor = false;
}

void TMacMask::SetSharedBackground(TBitmapRef reference, TPoint offset) {
    FSharedBackground = reference;
    FOffset = offset;
}

// Does not drop a background bitmap: Compose still paints the bitmap and uses this colour where it
// does not reach.
void TMacMask::SetBackgroundColor(TColor colour) {
    FHasBackgroundColor = true;
    FBackgroundColor = colour;
}

void TMacMask::UseWorkBitmap(bool use) {
    FUseWork = use;
    // The private target is not needed while the toolkit's bitmap is in use; switching back lets
    // ResolveCells allocate it again.
    if (use) FTarget.reset();
    ResolveCells();
}

// The strip holds FCells cells side by side. The division rounds down: a strip 362 wide with 4
// cells gives cells of 90, and the last 2 columns are not used. Without a skin the size becomes 0,
// which Compose takes as nothing to draw.
void TMacMask::ResolveCells() {
    TDibBitmap* skin = Skin();
    if (!skin || FCells <= 0) {
        FCellWidth = FCellHeight = 0;
        return;
    }
    FCellWidth = skin->Width() / FCells;
    FCellHeight = skin->Height();
    // The target is kept while its size still fits, so setting an equally large skin allocates
    // nothing.
    if (!FUseWork && FCellWidth > 0 && FCellHeight > 0 &&
        (!FTarget || FTarget->Width() != FCellWidth || FTarget->Height() != FCellHeight))
        FTarget = std::make_unique<TDibBitmap>(FCellWidth, FCellHeight, std::max(24, skin->BitCount()));
}

// With the work bitmap the result belongs to the toolkit and is null when there is no toolkit. Use
// it straight after Compose, as Draw does.
TDibBitmap* TMacMask::Target() {
    if (FUseWork) {
        TControlToolkit* kit = TControlToolkit::Current();
        return kit ? kit->WorkBitmap() : nullptr;
    }
    return FTarget.get();
}

void TMacMask::Compose(int left, int top, int state, int level) {
    TDibBitmap* skin = Skin();
    TDibBitmap* target = Target();
    // Only 24-bit strips are composed; for other depths the target is left untouched.
    if (!skin || !target || FCellWidth <= 0 || skin->BitCount() != 24) return;
    // An out-of-range state falls to the nearest cell: 7 with 4 cells becomes 3. FCells is above 0
    // here, because the cell width would otherwise be 0.
    const int cell = std::clamp(state, 0, FCells - 1);
    FLastCell = cell;
    // The work bitmap is not sized by this mask and can be smaller than a cell, so the copy is cut
    // to what fits.
    const int w = std::min(FCellWidth, target->Width()), h = std::min(FCellHeight, target->Height());
    // Cell 2 of a strip with cells 90 wide covers x from 180 up to, but not including, 270.
    const TRect source{cell * FCellWidth, 0, cell * FCellWidth + w, h};
    // The owner is needed too, as it supplies the point of the shared background that lies under
    // the control.
    const bool shared = FSharedBackground && *FSharedBackground && FOwner;
    // With nothing to blend over, the cell is copied as it is and the transparent colour stays
    // visible.
    if (!shared && !FHasBackgroundColor && !FBackground) {
        StretchBitmapRectNearest(skin, target, source, TRect{0, 0, w, h});
        return;
    }
    TDibBitmap under(w, h, 24);
    // Where the background does not reach, the colour that stands in for the parent's pixels.
    const TColor fallback = FHasBackgroundColor ? ColorToRGB(FBackgroundColor) : ParentColour(FOwner);
    // The sources rank shared background, own bitmap, plain colour. left and top matter only for
    // the own bitmap; the shared one takes its origin from the owner.
    if (shared) CopyBackgroundPart(*FSharedBackground, FOwner->BackgroundOrigin(), under, TRect{0, 0, w, h}, fallback);
    else if (FBackground) CopyBackgroundPart(FBackground, TPoint{left, top}, under, TRect{0, 0, w, h}, fallback);
    else CopyBackgroundPart(nullptr, TPoint{0, 0}, under, TRect{0, 0, w, h}, fallback);
    BlendBitmapRectKeyed(skin, &under, target, 0, 0, TRect{0, 0, w, h}, source, level, FTransparent);
}

// x and y place the cell on the canvas, while left and top pick the background pixels under it.
// They differ when a control paints itself at 0, 0 but sits elsewhere on its parent.
void TMacMask::Draw(TCanvas& canvas, int x, int y, int left, int top, int state, int level) {
    Compose(left, top, state, level);
    TDibBitmap* target = Target();
    if (!target) return;
    const int w = std::min(FCellWidth, target->Width()), h = std::min(FCellHeight, target->Height());
    canvas.DrawImage(TRect{x, y, x + w, y + h}, TDibImage(*target).Image(), TRect{0, 0, w, h});
}

// ---- TMacCustom

TMacCustom::TMacCustom(TComponent* owner) : TCustomControl(owner) {
    SetTabStop(true);
    SetDoubleBuffered(true);
    TControl::SetBounds(0, 0, 100, 100);
    // Tells Qt not to erase the widget before painting, so a paint has to cover the whole area
    // itself.
    Widget()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void TMacCustom::SetPicture(const TGraphic* picture) {
    // Checked before anything is released, so a rejected graphic leaves the old picture in place.
    // Null passes and clears the picture.
    if (picture && !dynamic_cast<const TDibBitmap*>(picture)) throw EConvertError("Invalid class typecast");
    FPicture.reset();
    FPictureBitmap = nullptr;
    if (auto* dib = dynamic_cast<const TDibBitmap*>(picture)) {
        FPicture = std::make_unique<TBitmap>();
        FPicture->Assign(*dib);
        FPictureBitmap = FPicture.get();
    }
    RebuildFace();
}

void TMacCustom::SetActiveLook(bool active) {
    FActiveLook = active;
    Repaint();
}

void TMacCustom::ApplySkinGraphic(TSkinRef reference) {
    // The flag alone does not block the skin; there must also be a picture to keep.
    if (FRetainBuiltInPict && FPicture) return;
    SetSkinReference(reference);
}

void TMacCustom::SetSkinReference(TSkinRef reference) {
    // A reference that points to a null bitmap counts as none, so ResolveFace falls back to the
    // control's own picture.
    FSkinRef = reference && *reference ? reference : nullptr;
    RebuildFace();
}

void TMacCustom::SetSharedBackground(TBitmapRef reference, TPoint offset) {
    FBackground = reference;
    FBackgroundOffset = offset;
    Repaint();
}

// In parent-relative mode the control's position is added to the offset: offset 10, 5 with the
// control at 30, 20 gives 40, 25. Otherwise the offset is taken as a point in the control and
// converted to form coordinates.
TPoint TMacCustom::BackgroundOrigin() const {
    if (FParentRelative) return TPoint{FBackgroundOffset.X + Left(), FBackgroundOffset.Y + Top()};
    return ControlPointToFormPoint(FBackgroundOffset);
}

TDibBitmap* TMacCustom::ResolveFace() {
    FFace = FSkinRef ? *FSkinRef : FPictureBitmap;
    return FFace;
}

std::string TMacCustom::ShownCaption() const { return FNoShowCaption ? FAltCaption : Caption(); }

bool TMacCustom::DialogKey(std::uint16_t key, TShiftState shift) {
    // Return needs the focus, while Escape works without it if FCancel is set. Returning true
    // reports the key as handled.
    if ((key == VK_RETURN && Focused()) || (key == VK_ESCAPE && FCancel)) {
        DoClick();
        return true;
    }
    return false;
}

bool TMacCustom::PaintBackgroundPart(TCanvas& canvas, const TRect& r) {
    const TDibBitmap* background = Deref(FBackground);
    if (!background) return false;
    TDibBitmap under(r.Width(), r.Height(), 24);
    CopyBackgroundPart(background, BackgroundOrigin(), under, TRect{0, 0, r.Width(), r.Height()}, ParentColour(this));
    canvas.Draw(r.Left, r.Top, &under);
    return true;
}

// dx and dy let the control paint onto a canvas other than its own. The face is drawn at its
// natural size; without one the shared background is used, and the push button frame comes last.
void TMacCustom::PaintToCanvas(TCanvas& canvas, int dx, int dy) {
    const TRect r{dx, dy, dx + Width(), dy + Height()};
    if (TDibBitmap* face = ResolveFace()) canvas.Draw(dx, dy, face);
    else if (!PaintBackgroundPart(canvas, r)) DrawPushButtonFrame(canvas, r, MouseCapture());
    const std::string text = ShownCaption();
    if (text.empty()) return;
    // The caption moves 2 pixels right and down while the mouse is captured, which gives the
    // pressed look.
    TRect t = MouseCapture() ? TRect{r.Left + 2, r.Top + 2, r.Right + 2, r.Bottom + 2} : r;
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().Assign(Font());
    if (!EnabledLook()) canvas.Font().SetColor(clBtnShadow);
    canvas.DrawText(text, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TMacCustom::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (!Focused() && CanFocus()) SetFocus();
    TCustomControl::MouseDown(button, shift, x, y);
    // Runs after the inherited handler, so a repaint in the hook shows the state that handler left
    // behind.
    MouseDownHook(button, shift, x, y);
}

void TMacCustom::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseUp(button, shift, x, y);
    MouseUpHook(button, shift, x, y);
}

void TMacCustom::MouseDownHook(TMouseButton button, TShiftState, int, int) {
    if (button == mbLeft) Repaint();
}

void TMacCustom::MouseUpHook(TMouseButton button, TShiftState, int, int) {
    if (button == mbLeft) Repaint();
}

void TMacCustom::MouseEnter() {
    TCustomControl::MouseEnter();
    MouseEnterHook();
}

void TMacCustom::MouseLeave() {
    TCustomControl::MouseLeave();
    MouseLeaveHook();
}

void TMacCustom::DoEnter() {
    // Set before the inherited call, so a repaint triggered by its handlers already uses the new
    // level. The button types pass it to the mask's blend.
    FFocusLevel = -60;
    TCustomControl::DoEnter();
    Repaint();
}

void TMacCustom::DoExit() {
    FFocusLevel = 255;
    TCustomControl::DoExit();
    Repaint();
}

// ---- TMacCustomBil

void TMacCustomBil::SetLanguage(uint8_t value) {
    if (LanguageFixed(FLanguage, value)) return;
    FLanguage = value;
    const std::string hint = ChooseHintText(value, FHint_US, FHint_JP);
    // With no hint text for the language, the current hint stays.
    if (!hint.empty()) SetHint(WithLineBreaks(hint));
    Repaint();
}

std::string TMacCustomBil::ShownCaption() const {
    // The alternative caption is returned as it stands, without the line break conversion.
    if (FNoShowCaption) return FAltCaption;
    // The leading :: is required: the member of the same name hides the free function that chooses
    // the caption by language.
    return WithLineBreaks(::ShownCaption(FLanguage, Caption(), FCaption_US));
}

// ---- TMacBtBase

TMacBtBase::TMacBtBase(TComponent* owner, int cells) : TMacCustomBil(owner), FMask(this, cells) {
    FTextShadow.SetVisible(true);
    FTextShadow.SetColor(clWhite);
    FTextShadow.SetOffsetLeft(1);
    FTextShadow.SetOffsetTop(1);
    FTextShadow.SetLayout(tlCenter);
    FTextShadow.SetAlign(tlMiddle);
    FTextShadow.SetBoxAlign(bxOver);
    FTextShadow.SetShadowVisible(true);
    FTextShadow.SetFontAndBackColor(&Font(), Color());
    // Connected after the settings above, so they do not cause repaints during construction.
    FTextShadow.OnChange = [this](TObject*) { Repaint(); };
    TControl::SetBounds(0, 0, 90, 21);
}

void TMacBtBase::SetTransColor(TColor c) {
    FTransColor = c;
    RebuildFace();
}

void TMacBtBase::SetChecked(bool v) {
    if (v == FChecked) return;
    FChecked = v;
    Repaint();
}

void TMacBtBase::SetNoUseFrameBmp(bool v) {
    FNoUseFrameBmp = v;
    FMask.UseWorkBitmap(v);
    Repaint();
}

void TMacBtBase::SetSkinReference(TSkinRef reference) { TMacCustom::SetSkinReference(reference); }

void TMacBtBase::SetSharedBackground(TBitmapRef reference, TPoint offset) {
    // The mask comes first because the inherited call repaints and that paint already reads the
    // mask.
    FMask.SetSharedBackground(reference, offset);
    TMacCustom::SetSharedBackground(reference, offset);
}

// The mask must have the new face before AlignToCell, which reads the cell size measured from it.
void TMacBtBase::RebuildFace() {
    TDibBitmap* face = ResolveFace();
    FMask.SetSkinBitmap(face, FTransColor);
    AlignToCell();
    Repaint();
}

int TMacBtBase::PaintState() const {
    return ButtonCell(TButtonLook{EnabledLook(), FCheckMode, FChecked, MouseCapture(), Focused()});
}

void TMacBtBase::EnsureBackgroundSource() {
    // Qt cannot read back what the parent painted: its colour stands in for it.
    if (!Deref(FBackground) && !FMask.HasBackgroundSource()) FMask.SetBackgroundColor(ParentColour(this));
}

void TMacBtBase::PaintToCanvas(TCanvas& canvas, int dx, int dy) {
    // A hot state of 0 or more overrides the computed one; it is set only during the repaint made
    // by the enter and leave hooks.
    PaintState(FHotState >= 0 ? FHotState : PaintState(), canvas, dx, dy);
}

void TMacBtBase::PaintState(int state, TCanvas& canvas, int dx, int dy) {
    FShownState = state;
    const TRect r{dx, dy, dx + Width(), dy + Height()};
    // Without a face the box stays empty at the top-left corner, so the caption is laid out with
    // no cell to go by.
    TRect box{r.Left, r.Top, r.Left, r.Top};
    // Both tests matter: a face can resolve while the mask has none, as when TMacAButton has no
    // size and builds no strip.
    if (ResolveFace() && FMask.HasFace()) {
        EnsureBackgroundSource();
        FMask.Draw(canvas, r.Left, r.Top, Left(), Top(), state, FFocusLevel);
        box = TRect{r.Left, r.Top, r.Left + FMask.CellWidth(), r.Top + FMask.CellHeight()};
    } else {
        DrawPushButtonFrame(canvas, r, MouseCapture());
    }
    const std::string text = ShownCaption();
    if (text.empty() || !FTextShadow.Visible()) return;
    FTextShadow.SetFontAndBackColor(&Font(), Color());
    FTextShadow.DrawCaption(&canvas, r, box, text, EnabledLook(), MouseCapture() && !FCheckMode);
}

void TMacBtBase::MouseDownHook(TMouseButton button, TShiftState shift, int x, int y) {
    TMacCustom::MouseDownHook(button, shift, x, y);
    if (FCheckMode) {
        FChecked = !FChecked;
        // The inherited hook has already repainted with the old value, so the new one needs
        // another paint.
        if (button == mbLeft) Repaint();
    }
}

void TMacBtBase::MouseUpHook(TMouseButton button, TShiftState shift, int x, int y) {
    TMacCustom::MouseUpHook(button, shift, x, y);
}

// The hot state lasts for this one Repaint. It is reset straight after, so a later repaint shows
// the real state even if the pointer is still over the button.
void TMacBtBase::MouseEnterHook() {
    if (!EnabledLook() || FCheckMode) return;
    FHotState = 3;
    FShownState = 3;
    Repaint();
    FHotState = -1;
}

// Shows cell 0 even on a button that has the focus; the next ordinary repaint brings the computed
// state back.
void TMacBtBase::MouseLeaveHook() {
    if (!EnabledLook() || FCheckMode) return;
    FHotState = 0;
    FShownState = 0;
    Repaint();
    FHotState = -1;
}

// ---- TMacButton, TMacAButton

TMacButton::TMacButton(TComponent* owner) : TMacBtBase(owner, 4) {}

void TMacButton::SetAlignBitmap(bool v) {
    FAlignBitmap = v;
    if (v) AlignToCell();
}

void TMacButton::AlignToCell() {
    // Without a face the cell width is 0 and the control keeps its size.
    if (FAlignBitmap && FMask.CellWidth() > 0) SetBounds(Left(), Top(), FMask.CellWidth(), FMask.CellHeight());
}

// Here the strip is fitted to the control, so the control must not be fitted to the strip.
TMacAButton::TMacAButton(TComponent* owner) : TMacButton(owner) { FAlignBitmap = false; }

// Stretches the face to the control's current size, taking the strip from the toolkit's cache or
// building a private one. With no size or no face the strip stays null and the plain frame is
// painted.
void TMacAButton::RebuildFace() {
    TDibBitmap* source = ResolveFace();
    TDibBitmap* strip = nullptr;
    // The mask may still point at this strip, so nothing may paint until SetSkinBitmap below
    // replaces the pointer.
    FOwnStrip.reset();
    if (source && Width() > 0 && Height() > 0) {
        TControlToolkit* kit = TControlToolkit::Current();
        if (FUseBmpList && kit) {
            if (TBmpScan* cached = kit->StripCache().Get(source, Width(), Height())) strip = cached->Bitmap;
        } else {
            FOwnStrip = BuildStretchedButtonStrip(source, Width(), Height());
            strip = FOwnStrip.get();
        }
    }
    // AlignToCell is not called as in the inherited version: it can change the bounds, and Resize
    // leads back here.
    FMask.SetSkinBitmap(strip, FTransColor);
    Repaint();
}

void TMacAButton::Resize() {
    TMacButton::Resize();
    RebuildFace();
}

// ---- TMacCheck

TMacCheck::TMacCheck(TComponent* owner) : TMacBtBase(owner, 5) {
    FTextShadow.SetAlign(tlLeft);
    FTextShadow.SetBoxAlign(bxRight);
    FTextShadow.SetLayout(tlCenter);
    // Makes the inherited mouse hook toggle on press and turns off the hot look on enter and
    // leave.
    FCheckMode = true;
    SetHeight(18);
}

// Leaves the focus out. PaintToCanvas chooses its cell with the focus included, so ShownState() is
// the one that tells what was painted.
int TMacCheck::PaintState() const { return CheckCell(FMask.HasFace(), EnabledLook(), FChecked, false); }

void TMacCheck::PaintToCanvas(TCanvas& canvas, int dx, int dy) {
    ResolveFace();
    const TRect r{dx, dy, dx + Width(), dy + Height()};
    // The whole rectangle is filled first, because the cell covers only part of it and the caption
    // stands beside it.
    if (!PaintBackgroundPart(canvas, r)) {
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(ParentColour(this));
        canvas.FillRect(r);
        EnsureBackgroundSource();
    }
    const int state = CheckCell(FMask.HasFace(), EnabledLook(), FChecked, Focused());
    FShownState = state;
    TRect box{r.Left, r.Top, r.Left, r.Top};
    if (FMask.HasFace()) {
        // Centres the cell vertically: height 18 with a cell 13 high gives (18 - 13) / 2 = 2 rows
        // above it.
        const int y = r.Top + (Height() - FMask.CellHeight()) / 2;
        // The background point moves down by the same rows as the cell, so the pattern continues
        // without a step at the cell's edge.
        FMask.Draw(canvas, r.Left, y, Left(), Top() + (y - r.Top), state, FFocusLevel);
        box = TRect{r.Left, y, r.Left + FMask.CellWidth(), y + FMask.CellHeight()};
    }
    const std::string text = ShownCaption();
    if (text.empty() || !FTextShadow.Visible()) return;
    FTextShadow.SetFontAndBackColor(&Font(), Color());
    FTextShadow.DrawCaption(&canvas, TRect{r.Left, r.Top + 2, r.Right, r.Bottom + 2}, box, text, EnabledLook(), false);
}

// The value flips before DoClick, so click handlers read the new one, and the repaint comes last
// to show what they changed.
void TMacCheck::Toggle() {
    FChecked = !FChecked;
    DoClick();
    Repaint();
}

// Replaces the inherited handling: Return toggles instead of only clicking, and Escape is not
// taken even when FCancel is set.
bool TMacCheck::DialogKey(std::uint16_t key, TShiftState shift) {
    if (key == VK_RETURN && Focused()) {
        Toggle();
        return true;
    }
    return false;
}

void TMacCheck::KeyDown(std::uint16_t& key, TShiftState shift) {
    TMacBtBase::KeyDown(key, shift);
    // key is a reference, so an inherited handler that changes it can keep Space from toggling.
    if (key == VK_SPACE) Toggle();
}

// ---- TMacProgress

TMacProgress::TMacProgress(TComponent* owner) : TMacCustomBil(owner) { TControl::SetBounds(0, 0, 100, 12); }

void TMacProgress::SetPosition(int v) {
    FPosition = v;
    // With a handler set nothing is repainted here; showing the new position is left to the
    // handler. The value is stored without a range check.
    if (OnChangeByThread) OnChangeByThread(this);
    else Repaint();
}

// Ends busy mode, clears the click flag and puts the position back to min, with one notification
// or one repaint at the end.
void TMacProgress::SetRange(int min, int max) {
    FStepMode = false;
    FClicked = false;
    FPMax = max;
    FPMin = min;
    if (OnChangeByThread) {
        FPosition = min;
        OnChangeByThread(this);
    } else {
        SetPosition(min);
    }
}

// Busy mode stays on until SetRange or SetStepMode(false) ends it.
void TMacProgress::StepBusy(int delta) {
    if (!Visible()) Show();
    FStepMode = true;
    FBusyPhase = StepBusyPhase(FBusyPhase, delta);
    Repaint();
}

void TMacProgress::StepBusyCount(int count) {
    // Written directly rather than through SetPosition, so there is one repaint and
    // OnChangeByThread is not called.
    FPosition = count;
    StepBusy(1);
}

void TMacProgress::SetPatternBitmap(TDibBitmap* bitmap) {
    // Null frees the pattern, after which PaintToCanvas draws only a plain frame.
    if (bitmap) AttachScanBitmap(FPattern, bitmap);
    else FreeScan(FPattern);
    Repaint();
}

void TMacProgress::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TMacCustomBil::MouseUp(button, shift, x, y);
    // Only a release inside the control flips the flag; x equal to Width() is already outside.
    if (x >= 0 && y >= 0 && x < Width() && y < Height()) FClicked = !FClicked;
}

void TMacProgress::PaintToCanvas(TCanvas& canvas, int dx, int dy) {
    const TRect client{dx, dy, dx + Width(), dy + Height()};
    if (!FPattern.Bitmap || Width() <= 0 || Height() <= 0) {
        DrawPushButtonFrame(canvas, client, false);
        return;
    }
    // The work bitmap is rebuilt only when the size changes, and otherwise used again from paint
    // to paint.
    if (!FWork.Bitmap || FWork.Bitmap->Width() != Width() || FWork.Bitmap->Height() != Height())
        CreateScan(FWork, Width(), Height(), 24);
    std::string text;
    if (FShowPosition && FPosition > 0) {
        text = std::to_string(FPosition);
        // The handler gets the text by reference and can replace it, so it must run before the
        // fill is planned from the text's length.
        if (OnProgress) OnProgress(this, FPosition, text);
    }
    // The length counts characters, not UTF-8 bytes: a Japanese character of 3 bytes counts as 1.
    FLastFill = PlanProgressFill(Width(), static_cast<int>(Utf8ToUtf32(text).size()), FPosition, FPMin, FPMax,
                                 FStepMode, FBusyPhase);
    TDibBitmap& work = *FWork.Bitmap;
    if (FBackgroundGraphic && FBackgroundGraphic->BitCount() == 24)
        StretchBitmapRectNearest(FBackgroundGraphic, &work,
                                 TRect{0, 0, FBackgroundGraphic->Width(), FBackgroundGraphic->Height()},
                                 TRect{0, 0, work.Width(), work.Height()});
    if (FLastFill.TextShown) {
        // The view writes straight into the work bitmap, so the text needs no copying back.
        QImage view = TDibImage::Writable(work);
        TCanvas textCanvas(&view);
        textCanvas.Font().Assign(Font());
        textCanvas.Font().SetSize(8);
        TRect box{0, 1, FLastFill.TextRight, Height()};
        DrawShadowTextCenter(textCanvas, box, text, true, true, &textCanvas.Font());
        textCanvas.Release();
    }
    // Runs after the text is drawn, so the pattern step works on pixels that already hold it.
    PaintProgressPattern(FWork, FPattern, FLastFill);
    canvas.Draw(dx, dy, &work);
}

// ---- OpenHyperlink

std::function<bool(const std::string& url)> HyperlinkOpener = [](const std::string& url) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
};

bool OpenHyperlink(const std::string& url, TForm* form) {
    // Tested before the form, so an empty address returns false even without a form instead of
    // raising.
    if (url.empty()) return false;
    if (!form) throw ETovarelError("THyperlinkLabel.Navigate() Parent must be assigned.");
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || !(scheme == "http" || scheme == "https" || scheme == "mailto")) return false;
    if ((scheme == "http" || scheme == "https") && parsed.host().isEmpty()) return false;
    // An empty opener gives false here; calling it would throw.
    return HyperlinkOpener && HyperlinkOpener(url);
}

/*
 * Keeps an off-screen base bitmap for each composed control and copies it to the canvas when
 * painting. Changes mark the base modified; the icon classes rebuild it in their next PaintTo,
 * background first and icon on top, while the panels redraw theirs when the bounds change and pass
 * it to their children as background. SetBounds allocates the base or fetches it from the owner,
 * and drawing code checks that one exists. Icon and mask references point at scans held elsewhere
 * and must be dropped before those are freed. The picture control at the end has no base and draws
 * its own copy directly.
 */
#include "controls/qt/MacBasis.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "controls/core/BilingualText.h"
#include "controls/core/ControlStates.h"
#include "controls/core/InnerShadow.h"
#include "controls/core/ShadowPainters.h"
#include "controls/core/SkinStrips.h"
#include "controls/qt/FormControls.h"
#include "controls/qt/PushButtonFrame.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/Resample.h"
#include "imaging/qt/CanvasPaint.h"

namespace {

// Writes three bytes per pixel, so the bitmap must be 24-bit; an empty scan is left alone.
void FillScan(TBmpScan& scan, TColor colour) {
    if (!scan.Bitmap) return;
    uint8_t px[3];
    ColorToPixel24(ColorToRGB(colour), px);
    for (int y = 0; y < scan.Bitmap->Height(); ++y)
        for (int x = 0; x < scan.Bitmap->Width(); ++x) std::memcpy(scan.Pixel24(x, y), px, 3);
}

// The frame sources of the black panels, decoded once and shared.
const TDibBitmap* BlackFrameSource(bool tall) {
    static std::unique_ptr<TDibBitmap> small, large;
    auto& slot = tall ? large : small;
    // If loading yields nothing the slot stays empty and the next call tries again. The statics
    // own the bitmaps; callers only borrow them.
    if (!slot) slot = LoadResourceBitmap(tall ? "PNG_BLACK32" : "PNG_BLACK18", ".png");
    return slot.get();
}

// The accelerator of a caption: the character after a single "&", upper-cased; 0 without one.
char32_t AcceleratorOf(const std::string& caption) {
    // A doubled ampersand is a literal one and is skipped as a pair: "R&&D &Save" gives 'S'. The
    // loop stops before the last character, so a trailing ampersand is ignored.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(caption[i + 1]);
        return c < 0x80 ? static_cast<char32_t>(std::toupper(c)) : 0;
    }
    return 0;
}

void CopyToNewScan(const TDibBitmap* picture, TBmpScan& scan) {
    FreeScan(scan);
    if (picture && picture->Width() > 0 && picture->Height() > 0) AttachScanOwned(scan, GraphicToBitmap24(picture));
}

}  // namespace

// ---- TMacBasis

TMacBasis::TMacBasis(TComponent* owner) : TCustomControl(owner) {
    SetDoubleBuffered(true);
    SetTabStop(true);
    TControl::SetColor(clGray);
    // Qt no longer clears the area before painting, so PaintTo has to cover the whole control.
    Widget()->setAttribute(Qt::WA_OpaquePaintEvent);
    SetMessageHandler(CN_COMMAND, [this](TMessage& m) { CommandNotify(static_cast<int>((m.WParam >> 16) & 0xFFFF)); });
    SetBounds(0, 0, 100, 21);
}

TMacBasis::~TMacBasis() { TMacBasis::FreeScans(); }

// The flag is cleared last, so the next base counts as the control's own until SetBounds marks it
// as fetched.
void TMacBasis::ReleaseBase() {
    if (FFetchedBase) {
        DetachScan(FBase);
        FBase.Bitmap = nullptr;
    } else {
        FreeScan(FBase);
    }
    FFetchedBase = false;
}

void TMacBasis::FreeScans() {
    ReleaseBase();
    FIconRef = FMaskRef = nullptr;
}

void TMacBasis::SetColor(TColor c) {
    if (c == Color()) return;
    TControl::SetColor(c);
    if (!Deref(FBackground)) FillScan(FBase, c);
    SetBmpModified(true);
    Repaint();
}

void TMacBasis::SetPanelAlpha(int a) {
    if (a == FPanelAlpha) return;
    FPanelAlpha = a;
    DrawBackground(a);
    Invalidate();
}

void TMacBasis::SetBmpModified(bool v) {
    FModified = v;
    if (v) Invalidate();
}

// At a magnification other than 100 the base keeps its full size and only the control changes;
// painting then scales it. At 100 the base has to match the control, so it is fetched from the
// owner on every call, or reallocated here when the size differs.
void TMacBasis::SetBounds(int left, int top, int width, int height) {
    TCustomControl::SetBounds(left, top, width, height);
    if (FMagnify == 100) {
        bool made = false;
        if (OnFetchBaseBmp) {
            TDibBitmap* bmp = nullptr;
            OnFetchBaseBmp(this, bmp, width, height);
            ReleaseBase();
            if (bmp) AttachScanBitmap(FBase, bmp);
            FFetchedBase = bmp != nullptr;
        } else if (!FBase.Bitmap || FBase.Bitmap->Width() != width || FBase.Bitmap->Height() != height) {
            ReleaseBase();
            try {
                if (width > 0 && height > 0) {
                    CreateScan(FBase, width, height, 24);
                    made = true;
                    // Children draw their background from this base, so a new one is handed to
                    // them at once. During construction the cast yields null, because the object
                    // is not yet a TQuickPanel.
                    if (auto* quick = dynamic_cast<TQuickPanel*>(this))
                        ShareBasisScanWithChildren(quick, &FBase, TPoint{0, 0});
                    if (!Deref(FBackground)) FillScan(FBase, Color());
                }
            } catch (...) {
                // Without a base PaintTo falls back to a plain button frame, so a failed
                // allocation still leaves something to draw.
                FreeScan(FBase);
                made = false;
            }
        }
        FModified = true;
        if (made && OnAllocBaseBmp) OnAllocBaseBmp(this, FBase);
        // Called once the base is in place, since the panels redraw it from here.
        BoundsChanged();
    }
    if (OnSetBounds) OnSetBounds(this);
}

bool TMacBasis::DialogKey(std::uint16_t key, TShiftState shift) {
    if ((key == VK_RETURN && Focused()) || (key == VK_ESCAPE && Cancel)) {
        DoClick();
        return true;
    }
    // Alt and a letter or digit: the controls of the form look for their accelerator.
    if (shift.Contains(ssAlt) && ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) return DialogChar(key);
    return false;
}

bool TMacBasis::DialogChar(char32_t ch) {
    const char32_t accelerator = AcceleratorOf(Caption());
    // Both sides are upper-cased, so "&Save" answers to s and S. A control that is disabled or
    // cannot take the focus returns false and leaves the key unused.
    if (!accelerator || accelerator != (ch < 0x80 ? static_cast<char32_t>(std::toupper(int(ch))) : ch)) return false;
    if (!Enabled() || !CanFocus()) return false;
    DoClick();
    SetFocus();
    return true;
}

void TMacBasis::CommandNotify(int notification) {
    if (notification == 0) DoClick();
}

void TMacBasis::KeyDown(std::uint16_t& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    if (key) KeyHook(key, shift);
}

void TMacBasis::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    MouseMoveHook(shift, x, y);
}

void TMacBasis::FontChanged() {
    Invalidate();
    FontChangedHook();
}

void TMacBasis::WheelHook(int x, int y, int delta) {
    if (OnMouseWheel) OnMouseWheel(this, x, y, delta);
}

void TMacBasis::DoubleClickHook(int x, int y) {
    if (OnDBLClick) OnDBLClick(this, x, y);
}

void TMacBasis::SetActive(bool active) {
    if (active == FActive) return;
    FActive = active;
    SetBmpModified(true);
    Repaint();
}

// Only stores and marks; painting is a separate step, RepaintWithBackground. A reference to an
// empty slot is stored as null.
void TMacBasis::SetBackground(TBitmapRef bitmap, TPoint offset) {
    FBackground = bitmap && *bitmap ? bitmap : nullptr;
    FBackgroundOffset = offset;
    FModified = true;
}

void TMacBasis::RepaintWithBackground() {
    FModified = true;
    Repaint();
}

// Keeps the pointers, so both scans must stay alive while they are set here. An empty scan counts
// as none. The control takes the icon's size, which at magnification 100 also gets it a matching
// base.
void TMacBasis::SetBaseScans(TBmpScan* icon, TBmpScan* mask) {
    FIconRef = icon && icon->Bitmap ? icon : nullptr;
    FMaskRef = mask && mask->Bitmap ? mask : nullptr;
    if (FIconRef) SetBounds(Left(), Top(), FIconRef->Bitmap->Width(), FIconRef->Bitmap->Height());
    FModified = true;
}

std::string TMacBasis::GetShownCaption() const { return FNoShowCaption ? AltCaption : Caption(); }

// Brings the part of the shared background that lies under this control into the base. An alpha of
// 0 leaves the base as it is, 255 copies, and values between mix with what the base already holds.
// Without a background the colour fills the base whatever the alpha.
void TMacBasis::DrawBackground(int alpha) {
    if (!FBase.Bitmap) return;
    const TDibBitmap* background = Deref(FBackground);
    FModified = true;
    if (!background) {
        FillScan(FBase, Color());
        return;
    }
    if (alpha <= 0) return;
    TPoint at = FBackgroundOffset;
    if (dynamic_cast<TForm*>(Parent())) at = ControlPointToFormPoint(at);
    TDibBitmap& base = *FBase.Bitmap;
    if (alpha >= 255) {
        CopyBackgroundPart(background, at, base, TRect{0, 0, base.Width(), base.Height()}, ColorToRGB(Color()));
        return;
    }
    TDibBitmap under(base.Width(), base.Height(), 24);
    CopyBackgroundPart(background, at, under, TRect{0, 0, base.Width(), base.Height()}, ColorToRGB(Color()));
    // With alpha 128, a background byte of 200 over a base byte of 100 gives (25600 + 12800) >> 8
    // = 150.
    for (int y = 0; y < base.Height(); ++y) {
        uint8_t* d = base.ScanLine(y);
        const uint8_t* s = under.ScanLine(y);
        for (int i = 0; i < 3 * base.Width(); ++i)
            d[i] = static_cast<uint8_t>((alpha * s[i] + (256 - alpha) * d[i]) >> 8);
    }
}

// A control that is inactive or disabled shows state 2, whatever state was asked for.
int TMacBasis::EffectiveState(int state) const { return FActive && Enabled() ? state : 2; }

void TMacBasis::ComposeIcon(const TBmpScan* icon, const TBmpScan* mask, int state) {
    try {
        // A nonzero FixIconModeOn overrides the state passed in. An exception ends here, and
        // painting goes on with what the base holds.
        ComposeIconState(*icon, mask, FBase, static_cast<uint8_t>(FixIconModeOn ? FixIconModeOn : state), TPoint{0, 0});
    } catch (...) {}
}

void TMacBasis::Compose(int state) {
    if (!FBase.Bitmap || !FIconRef) return;
    DrawBackground(FPanelAlpha);
    ComposeIcon(FIconRef, FMaskRef, EffectiveState(state));
}

void TMacBasis::PaintTo(TCanvas& canvas, int dx, int dy) {
    const TRect r{dx, dy, dx + Width(), dy + Height()};
    if (FBase.Bitmap) canvas.Draw(dx, dy, FBase.Bitmap);
    else DrawPushButtonFrame(canvas, r, MouseCapture());
    if (FNoShowCaption) return;
    const std::string text = GetShownCaption();
    if (text.empty()) return;
    TRect t = MouseCapture() ? TRect{r.Left + 2, r.Top + 2, r.Right + 2, r.Bottom + 2} : r;
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().Assign(Font());
    if (!Enabled()) canvas.Font().SetColor(clBtnShadow);
    canvas.DrawText(text, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TMacBasis::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (!Focused() && CanFocus()) SetFocus();
    TCustomControl::MouseDown(button, shift, x, y);
    if (button == mbLeft) Invalidate();
    if (button == mbLeft && shift.Contains(ssDouble)) DoubleClickHook(x, y);
}

void TMacBasis::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseUp(button, shift, x, y);
    if (button == mbLeft) Invalidate();
}

bool TMacBasis::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
    const bool handled = TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos);
    WheelHook(mousePos.X, mousePos.Y, wheelDelta);
    return handled || OnMouseWheel != nullptr;
}

// ---- TQuickPanel

TQuickPanel::TQuickPanel(TComponent* owner) : TMacBasis(owner) {}

void TQuickPanel::SetOwnShadowOn(bool v) {
    FOwnShadowOn = v;
    RedrawBase();
    Invalidate();
}

// Without its own shadow the panel keeps what SetBounds put into the base. The owner's handler
// runs before the base is handed to the children, so they also get what it draws.
void TQuickPanel::RedrawBase() {
    if (!FOwnShadowOn || !FBase.Bitmap) return;
    const TRect all{0, 0, FBase.Bitmap->Width(), FBase.Bitmap->Height()};
    if (Shadow12dotOn) {
        if (const TInnerShadowPaint* shadow = TShadowToolkit::InnerShadow())
            shadow->PaintWithColor(FBase, ColorToRGB(Color()), all, clBlack);
    } else FillRectWithFrameShadow(&FBase, all, ColorToRGB(Color()), clBlack);
    if (OnRedrawBaseScan) OnRedrawBaseScan(this);
    ShareBasisScanWithChildren(this, &FBase, TPoint{0, 0});
    Invalidate();
}

void TQuickPanel::ApplySkin(TMainRsc* skins) {
    FSkins = skins;
    if (skins) ApplySkinToChildren(this, *skins);
}

// ---- TBlackPanel

TBlackPanel::TBlackPanel(TComponent* owner) : TQuickPanel(owner) {}

void TBlackPanel::SetLanguage(uint8_t value) {
    if (LanguageFixed(FLanguage, value)) return;
    FLanguage = value;
    SetHint(WithLineBreaks(ChooseHintText(value, Hint_US, Hint_JP)));
    SetCaption(GetBilingualCaption());
    Invalidate();
}

std::string TBlackPanel::GetBilingualCaption() const { return ShownCaption(FLanguage, Caption(), Caption_US); }

// The inherited call already redraws through the override below, but with the frame made for the
// old height; the second RedrawBase draws the new one. The frame keeps the source's width, so a
// change of width alone needs no resampling.
void TBlackPanel::BoundsChanged() {
    TQuickPanel::BoundsChanged();
    const TDibBitmap* source = BlackFrameSource(Use32HeightRSC);
    if (source && Height() > 0 && (!FFrame || FFrame->Height() != Height())) {
        try {
            FFrame = ResampleBitmap24(source, source->Width(), Height());
        } catch (...) {
            FFrame.reset();
        }
    }
    RedrawBase();
}

// Stretches the frame to the panel's width, regardless of FOwnShadowOn. Without a frame or a base
// nothing is drawn or handed on.
void TBlackPanel::RedrawBase() {
    if (!FFrame || !FBase.Bitmap) return;
    StretchBitmapRectNearest(FFrame.get(), FBase.Bitmap, TRect{0, 0, FFrame->Width(), FFrame->Height()},
                             TRect{0, 0, FBase.Bitmap->Width(), FBase.Bitmap->Height()});
    if (OnRedrawBaseScan) OnRedrawBaseScan(this);
    ShareBasisScanWithChildren(this, &FBase, TPoint{0, 0});
    Invalidate();
}

// ---- TIconBasis

TIconBasis::TIconBasis(TComponent* owner) : TMacBasis(owner) { FNoShowCaption = true; }

// The size is worked out from the base, not from the control, so repeated changes do not pile up
// rounding: 50 with a 33 pixel base gives 16, and 100 gives 33 again. FMagnify is set before
// SetBounds, which decides by it whether to touch the base.
void TIconBasis::SetMagnify(int value) {
    value = std::min(value, 100);
    if (value == FMagnify) return;
    FMagnify = value;
    if (FBase.Bitmap) {
        const int w = value * FBase.Bitmap->Width() / 100, h = value * FBase.Bitmap->Height() / 100;
        if (w != Width() || h != Height()) SetBounds(Left(), Top(), w, h);
    }
    Invalidate();
}

// The repaint recomposes the base with the new state. The mouse and focus handlers use 4 for
// pressed, 1 for hovered or focused and 0 for plain.
void TIconBasis::SetIconState(int state) {
    FIconState = state;
    SetBmpModified(true);
    Repaint();
}

void TIconBasis::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TMacBasis::MouseDown(button, shift, x, y);
    // Set after the inherited call, which may take the focus and so have DoEnter set state 1.
    SetIconState(4);
}

void TIconBasis::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TMacBasis::MouseUp(button, shift, x, y);
    SetIconState(x >= 0 && y >= 0 && x < Width() && y < Height() ? 1 : 0);
}

void TIconBasis::MouseEnter() {
    TMacBasis::MouseEnter();
    // During a capture the pressed look stays; MouseUp settles the state by where the button is
    // released.
    if (!MouseCapture()) SetIconState(1);
}

void TIconBasis::MouseLeave() {
    TMacBasis::MouseLeave();
    if (!MouseCapture()) SetIconState(0);
}

void TIconBasis::DoEnter() {
    TMacBasis::DoEnter();
    SetIconState(1);
}

void TIconBasis::DoExit() {
    TMacBasis::DoExit();
    SetIconState(0);
}

void TIconBasis::PaintTo(TCanvas& canvas, int dx, int dy) {
    // A hidden icon skips its own canvas but can still be drawn onto another one.
    if (&canvas == &Canvas() && !Visible()) return;
    if (FModified) {
        // A mask is derived from the icon only when none exists; FMaskRef is set here so that the
        // Compose below uses it.
        if (AutoMakeMask && !FMask.Bitmap && FIconRef) {
            if (UseSimpleMask) MakeWhiteKeyMask(FIconRef, FMask);
            else MakeIconShadowMask(FIconRef->Bitmap, FMask);
            if (FMask.Bitmap) FMaskRef = &FMask;
        }
        Compose(FIconState);
        // Cleared after Compose, because DrawBackground sets it again.
        FModified = false;
    }
    const TRect r{dx, dy, dx + Width(), dy + Height()};
    if (FBase.Bitmap) {
        if (FMagnify != 100) canvas.StretchDraw(r, FBase.Bitmap);
        else canvas.Draw(dx, dy, FBase.Bitmap);
    } else {
        DrawPushButtonFrame(canvas, r, MouseCapture());
    }
    if (FNoShowCaption) return;
    const std::string text = GetShownCaption();
    if (text.empty()) return;
    // A white copy of the caption lies one pixel right of and below the ink: offsets 1 and 0 at
    // rest, 2 and 1 while the mouse is held.
    const int shift = MouseCapture() ? 2 : 1;
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().Assign(Font());
    TRect white{r.Left + shift, r.Top + shift, r.Right + shift, r.Bottom + shift};
    canvas.Font().SetColor(clWhite);
    canvas.DrawText(text, white, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    TRect ink{white.Left - 1, white.Top - 1, white.Right - 1, white.Bottom - 1};
    canvas.Font().SetColor(Enabled() ? clBlack : clGray);
    canvas.DrawText(text, ink, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// ---- TMacIcon

TMacIcon::TMacIcon(TComponent* owner) : TIconBasis(owner) { TMacIcon::CreatePictures(); }

TMacIcon::~TMacIcon() {
    TMacIcon::FreeScans();
    TMacIcon::FreePictures();
}

void TMacIcon::CreatePictures() {
    if (!FPictIcon) FPictIcon = std::make_unique<TDibBitmap>();
    if (!FPictMask) FPictMask = std::make_unique<TDibBitmap>();
}

void TMacIcon::FreePictures() {
    FPictIcon.reset();
    FPictMask.reset();
}

void TMacIcon::FreeScans() {
    // The inherited call drops FIconRef and FMaskRef before the scans they point at are freed.
    TIconBasis::FreeScans();
    FreeScan(FIcon);
    FreeScan(FMask);
}

// A null or empty picture becomes an empty bitmap, not a null slot. The clone is made before the
// old picture goes, so passing the slot's own picture works.
void TMacIcon::CopyPicture(const TDibBitmap* picture, std::unique_ptr<TDibBitmap>& slot) {
    slot = picture && !picture->Empty() ? picture->Clone() : std::make_unique<TDibBitmap>();
}

void TMacIcon::SetPictIcon(const TDibBitmap* picture) {
    CopyPicture(picture, FPictIcon);
    IconChanged();
}

void TMacIcon::SetPictMask(const TDibBitmap* picture) {
    CopyPicture(picture, FPictMask);
    MaskChanged();
}

void TMacIcon::IconChanged() {
    CopyToNewScan(FPictIcon.get(), FIcon);
    SetBaseScans(&FIcon, &FMask);
    SetBmpModified(true);
}

void TMacIcon::MaskChanged() {
    FreeScan(FMask);
    if (FPictMask && FPictMask->Width() > 0 && FPictMask->Height() > 0) {
        TBmpScan colour;
        CopyToNewScan(FPictMask.get(), colour);
        MakeGrayMaskScan(colour, FMask);
    }
    SetBaseScans(&FIcon, &FMask);
    SetBmpModified(true);
}

void TMacIcon::SetLanguage(uint8_t value) {
    if (LanguageFixed(FLanguage, value)) return;
    FLanguage = value;
    if (auto c = PairText(value, Caption_JP, Caption_US)) SetCaption(WithLineBreaks(*c));
    if (auto h = PairText(value, Hint_JP, Hint_US)) SetHint(WithLineBreaks(*h));
    if (auto d = PairText(value, Description_JP, Description_US)) Description = WithLineBreaks(*d);
    TBitmap measure(1, 1, 24);
    // Inside a TQuickPanel the caption is measured in the panel's font, elsewhere in the icon's
    // own; the 1 by 1 bitmap only lends its canvas.
    measure.Canvas().Font().Assign(dynamic_cast<TQuickPanel*>(Parent()) ? Parent()->Font() : Font());
    TRect r;
    CalcTextRect(measure.Canvas(), Caption(), r);
    FCaptionSize = TSize{r.Width(), r.Height()};
}

// ---- TMacIconCheck

TMacIconCheck::TMacIconCheck(TComponent* owner) : TMacIcon(owner) { TMacIconCheck::CreatePictures(); }

TMacIconCheck::~TMacIconCheck() {
    TMacIconCheck::FreeScans();
    TMacIconCheck::FreePictures();
}

void TMacIconCheck::CreatePictures() {
    TMacIcon::CreatePictures();
    if (!FPictCheck) FPictCheck = std::make_unique<TDibBitmap>();
}

void TMacIconCheck::FreePictures() {
    FPictCheck.reset();
    TMacIcon::FreePictures();
}

void TMacIconCheck::FreeScans() {
    FreeScan(FCheck);
    TMacIcon::FreeScans();
}

void TMacIconCheck::SetPictCheck(const TDibBitmap* picture) {
    CopyPicture(picture, FPictCheck);
    CheckPictureChanged();
}

void TMacIconCheck::CheckPictureChanged() {
    CopyToNewScan(FPictCheck.get(), FCheck);
    SetBmpModified(true);
}

// Works like a radio group: checking one icon unchecks its checked siblings with the same
// IndexGroup. Unchecking returns before the loop, so the nested calls go no deeper and a group may
// have none checked. Icons left at the default group 0 on one parent belong together.
void TMacIconCheck::SetChecked(bool v) {
    if (v == FChecked) return;
    FChecked = v;
    SetBmpModified(true);
    Repaint();
    if (!v || !Parent()) return;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<TMacIconCheck*>(Parent()->Controls(i));
        if (other && other != this && other->Checked() && other->IndexGroup == IndexGroup) other->SetChecked(false);
    }
}

int TMacIconCheck::CheckedState(int state) const {
    return IconCheckEffect(state, FActive && Enabled(), FActive, FChecked, FCheck.Bitmap != nullptr, GrayOnUnCheck);
}

// Unlike the inherited version, this draws the background even without an icon. The check picture
// replaces the icon while checked, but the same mask serves both.
void TMacIconCheck::Compose(int state) {
    if (!FBase.Bitmap) return;
    DrawBackground(FPanelAlpha);
    if (FChecked && FCheck.Bitmap) ComposeIcon(&FCheck, FMaskRef, CheckedState(state));
    else if (FIconRef) ComposeIcon(FIconRef, FMaskRef, CheckedState(state));
}

// ---- TMacImage

TMacImage::TMacImage(TComponent* owner) : TGraphicControl(owner) { TControl::SetBounds(0, 0, 64, 64); }

// Keeps a copy. Null clears the picture but leaves the size; AutoSize follows only pictures that
// have an area.
void TMacImage::SetPicture(const TDibBitmap* picture) {
    FPicture.reset();
    if (picture) {
        FPicture = std::make_unique<TBitmap>();
        FPicture->Assign(*picture);
        if (AutoSize && picture->Width() > 0 && picture->Height() > 0)
            SetBounds(Left(), Top(), picture->Width(), picture->Height());
    }
    Invalidate();
}

void TMacImage::Paint() {
    if (!Visible()) return;
    TCanvas& c = Canvas();
    if (FPicture) {
        c.Draw(0, 0, FPicture.get());
        return;
    }
    c.Pen().SetStyle(psDot);
    c.Pen().SetColor(clBlack);
    c.Brush().SetStyle(bsClear);
    c.Rectangle(ClientRect());
}

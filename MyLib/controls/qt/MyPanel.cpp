/*
 * Paints a panel from its own bitmap, from part of the parent's, or as a plain colour, in that
 * order of preference, and passes the background on to its children. Changes of size, parent
 * background or the own-scan switch end in Share, which works out the offset and hands on a
 * reference to the bitmap variable. Mouse events go to the parent form's handlers when the panel
 * sits directly on a form that has them.
 */
#include "controls/qt/MyPanel.h"

#include "controls/core/BilingualText.h"
#include "controls/core/ShadowPainters.h"
#include "controls/qt/FormControls.h"
#include "imaging/qt/CanvasPaint.h"

TMyPanel::TMyPanel(TComponent* owner) : TCustomControl(owner) {
    SetDoubleBuffered(true);
    TControl::SetColor(clWhite);
    TControl::SetBounds(0, 0, 100, 100);
}

TMyPanel::~TMyPanel() {
    // Children outlive the panel's members in Qt: they must not keep reading its bitmap.
    ShareBackgroundWithChildren(this, nullptr, TPoint{0, 0});
    // Freed after the children have been given a null background, so none of them is left pointing
    // at a freed bitmap.
    FreeScan(FOwnScan);
}

void TMyPanel::SetLanguage(uint8_t value) {
    if (LanguageFixed(FLanguage, value)) return;
    FLanguage = value;
    if (auto caption = PairText(value, FCaption_JP, FCaption_US)) SetCaption(WithLineBreaks(*caption));
    // Falls back to the FCaption_JP text, whatever the language, when the caption is still empty.
    if (Caption().empty() && !FCaption_JP.empty()) SetCaption(WithLineBreaks(FCaption_JP));
}

void TMyPanel::SetUseMyOwnScan(bool v) {
    if (v) RebuildOwnBackground();
    else FreeScan(FOwnScan);
    FUseMyOwnScan = v;
    Share();
}

void TMyPanel::RebuildOwnBackground() {
    try {
        // A false result ends the rebuild here: no frame is drawn and OnReallocBgScan is not
        // raised.
        if (!ResizeScan(FOwnScan, Width(), Height(), 24)) return;
        if (UseMyOwnShadow)
            FillRectWithFrameShadow(&FOwnScan, TRect{0, 0, Width(), Height()}, ColorToRGB(Color()), clBlack);
        if (OnReallocBgScan) OnReallocBgScan(this, FOwnScan);
    } catch (...) {
        // An exception from the resize, the drawing or the handler goes no further; the scan is
        // freed rather than kept half drawn.
        FreeScan(FOwnScan);
    }
}

void TMyPanel::SetColor(TColor c) {
    if (c == Color()) return;
    TControl::SetColor(c);
    // PaintPanel draws the stored bitmap and not Color(), so the bitmap has to be filled again for
    // the new colour to show.
    if (UseMyOwnShadow && FOwnScan.Bitmap)
        FillRectWithFrameShadow(&FOwnScan, TRect{0, 0, Width(), Height()}, ColorToRGB(c), clBlack);
    Repaint();
}

void TMyPanel::SetBounds(int left, int top, int width, int height) {
    TCustomControl::SetBounds(left, top, width, height);
    // The own bitmap is rebuilt at the new size before the handler runs and before the children
    // are given it.
    if (FUseMyOwnScan) RebuildOwnBackground();
    if (OnSetBounds) OnSetBounds(this);
    Share();
}

void TMyPanel::ComputeOffset() {
    // With neither case true, FOffset stays as the caller gave it. For a panel at 20, 30 the own
    // bitmap gives -20, -30 and UseParentCoord gives 20, 30.
    if (FOwnScan.Bitmap) FOffset = TPoint{-Left(), -Top()};
    else if (UseParentCoord) FOffset = TPoint{Left(), Top()};
}

// Returns the address of a bitmap variable, not the bitmap, so a bitmap replaced later is seen
// through the same reference.
TBitmapRef TMyPanel::SharedBitmap() const { return FOwnScan.Bitmap ? &FOwnScan.Bitmap : FParentBackground; }

void TMyPanel::Share() {
    ComputeOffset();
    TBitmapRef shared = SharedBitmap();
    if (!shared) return;
    ShareBackgroundWithChildren(this, shared, FOffset);
    ShareBackgroundWithIcons(this, shared, FOffset);
}

void TMyPanel::SetParentBackground(TBitmapRef bitmap) {
    FParentBackground = bitmap;
    Share();
}

void TMyPanel::SetParentBackground(TBitmapRef bitmap, TPoint offset) {
    // Set before sharing, because Share passes FOffset on at once; ComputeOffset may still replace
    // it.
    FOffset = offset;
    SetParentBackground(bitmap);
}

void TMyPanel::ApplySkin(TMainRsc* skins) {
    FSkins = skins;
    if (skins) ApplySkinToChildren(this, *skins);
}

void TMyPanel::RefreshPanel() {
    Repaint();
    if (FSkins) ApplySkinToChildren(this, *FSkins);
    RefreshSkinnedControls(this);
}

void TMyPanel::PaintPanel(TCanvas& canvas, int dx, int dy) {
    if (!Visible() || DrawNothing) return;
    const TRect client{dx, dy, dx + Width(), dy + Height()};
    if (FOwnScan.Bitmap) {
        // Runs before the bitmap is copied to the canvas, so what the handler draws into the scan
        // is shown in this same paint. OnOwnerDrawPnl runs afterwards and draws on top.
        if (OnOwnerPreDraw) OnOwnerPreDraw(this, &FOwnScan, TRect{0, 0, Width(), Height()});
        canvas.Draw(dx, dy, FOwnScan.Bitmap);
        if (OnOwnerDrawPnl) OnOwnerDrawPnl(this, canvas, client);
    } else if (const TDibBitmap* background = Deref(FParentBackground)) {
        // Where the panel lies in the parent's bitmap. At left 20 with an offset of 100 the copy
        // starts at x 120, or at 20 with UseParentCoord, which leaves the offset out.
        const TPoint origin = UseParentCoord ? TPoint{Left(), Top()} : TPoint{Left() + FOffset.X, Top() + FOffset.Y};
        if (OnOwnerPreDraw) {
            TBmpScan view;
            // The handler may draw into the parent's bitmap, as the owner of the slot allows.
            AttachScanBitmap(view, const_cast<TDibBitmap*>(*FParentBackground));
            OnOwnerPreDraw(this, &view, TRect{origin.X, origin.Y, origin.X + Width(), origin.Y + Height()});
        }
        TDibBitmap under(Width(), Height(), 24);
        CopyBackgroundPart(background, origin, under, TRect{0, 0, Width(), Height()}, ColorToRGB(Color()));
        canvas.Draw(dx, dy, &under);
        if (OnOwnerDrawPnl) OnOwnerDrawPnl(this, canvas, client);
        if (DrawFrameType) Draw3DFrameSides(canvas, client, DrawFrameType);
    } else if (!NoDrawMe) {
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(Color());
        canvas.FillRect(client);
    }
}

TForm* TMyPanel::ParentFormIfDirect() const {
    if (NoMamaMove) return nullptr;
    // The cast gives null both for no parent and for a parent that is not a form, and the mouse
    // methods then use the inherited handling.
    return dynamic_cast<TForm*>(Parent());
}

void TMyPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // A form handler takes the event over completely: the inherited handling is skipped.
    if (TForm* f = ParentFormIfDirect(); f && f->OnMouseDown) return f->OnMouseDown(this, button, shift, x, y);
    TCustomControl::MouseDown(button, shift, x, y);
}

void TMyPanel::MouseMove(TShiftState shift, int x, int y) {
    if (TForm* f = ParentFormIfDirect(); f && f->OnMouseMove) return f->OnMouseMove(this, shift, x + Left(), y + Top());
    TCustomControl::MouseMove(shift, x, y);
}

void TMyPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (TForm* f = ParentFormIfDirect(); f && f->OnMouseUp) return f->OnMouseUp(this, button, shift, x, y);
    TCustomControl::MouseUp(button, shift, x, y);
}

#pragma once
// The TMacCustom family: buttons, check boxes and the progress bar drawn from skin strips over the
// background that lies under them, and TMacMask, the cell compositor the buttons own.
#include <functional>
#include <memory>
#include <string>

#include "controls/core/BackgroundPart.h"
#include "controls/core/ProgressFill.h"
#include "imaging/qt/ShadowAttr.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

class TMacCustom;

class TMacMask {
public:
    TMacMask(TMacCustom* owner, int cells) : FOwner(owner), FCells(cells) {}

    void SetSkinBitmap(TDibBitmap* bitmap, TColor transparent);
    void SetSkinReference(TSkinRef reference, TColor transparent);
    void SetBackgroundBitmap(TDibBitmap* bitmap);
    void SetSharedBackground(TBitmapRef reference, TPoint offset);
    // The colour that stands in for the form's painted pixels under the control.
    void SetBackgroundColor(TColor colour);
    void UseWorkBitmap(bool use);
    bool HasFace() const { return Skin() != nullptr; }
    bool HasBackgroundSource() const { return FSharedBackground || FBackground || FHasBackgroundColor; }

    // The cell of the state over the background under (left, top); the result is Target().
    void Compose(int left, int top, int state, int level);
    void Draw(TCanvas& canvas, int x, int y, int left, int top, int state, int level);
    TDibBitmap* Target();
    int CellWidth() const { return FCellWidth; }
    int CellHeight() const { return FCellHeight; }
    int Cells() const { return FCells; }
    int LastCell() const { return FLastCell; }
    TDibBitmap* Skin() const;

private:
    void ResolveCells();
    TMacCustom* FOwner;
    TDibBitmap* FSkin = nullptr;
    TSkinRef FSkinRef = nullptr;
    TColor FTransparent = clWhite;
    std::unique_ptr<TDibBitmap> FTarget;
    bool FUseWork = false;
    int FCellWidth = 0, FCellHeight = 0;
    int FCells;
    int FLastCell = -1;
    TDibBitmap* FBackground = nullptr;
    TBitmapRef FSharedBackground = nullptr;
    TPoint FOffset;
    bool FHasBackgroundColor = false;
    TColor FBackgroundColor = clBtnFace;
};

class TMacCustom : public TCustomControl {
public:
    explicit TMacCustom(TComponent* owner);

    // The control's own face; it must be a bitmap, anything else raises the invalid-cast error.
    TGraphic* Picture() const { return FPicture.get(); }
    void SetPicture(const TGraphic* picture);
    bool RetainBuiltInPict() const { return FRetainBuiltInPict; }
    void SetRetainBuiltInPict(bool v) { FRetainBuiltInPict = v; }
    bool Cancel() const { return FCancel; }
    void SetCancel(bool v) { FCancel = v; }
    bool NoShowCaption() const { return FNoShowCaption; }
    void SetNoShowCaption(bool v) { FNoShowCaption = v, Repaint(); }
    const std::string& AltCaption() const { return FAltCaption; }
    void SetAltCaption(const std::string& v) { FAltCaption = v, Repaint(); }
    bool UseBmpList() const { return FUseBmpList; }
    void SetUseBmpList(bool v) { FUseBmpList = v; }
    int FocusLevel() const { return FFocusLevel; }
    bool ActiveLook() const { return FActiveLook; }
    void SetActiveLook(bool active);
    bool EnabledLook() const { return Enabled() && FActiveLook; }

    // The skin set's strip for this control (unless it keeps its own picture).
    void ApplySkinGraphic(TSkinRef reference);
    virtual void SetSkinReference(TSkinRef reference);
    virtual void SetSharedBackground(TBitmapRef reference, TPoint offset);
    TBitmapRef SharedBackground() const { return FBackground; }
    TPoint BackgroundOffset() const { return FBackgroundOffset; }
    void SetParentRelative(bool v) { FParentRelative = v; }
    bool ParentRelative() const { return FParentRelative; }
    // The point of the shared background under the control's top-left corner.
    TPoint BackgroundOrigin() const;

    void PaintAtOwnPosition(TCanvas& canvas) { PaintToCanvas(canvas, Left(), Top()); }
    void PaintAtOffset(TCanvas& canvas, int dx, int dy) { PaintToCanvas(canvas, dx, dy); }
    virtual std::string ShownCaption() const;
    bool DialogKey(std::uint16_t key, TShiftState shift) override;
    // Repaints now (outside a paint) or soon (inside one).
    void RepaintNow() { Repaint(); }

protected:
    virtual void DoClick() { Click(); }
    virtual TDibBitmap* ResolveFace();
    virtual void RebuildFace() { Repaint(); }
    virtual void PaintToCanvas(TCanvas& canvas, int dx, int dy);
    virtual void MouseDownHook(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUpHook(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseEnterHook() {}
    virtual void MouseLeaveHook() {}
    void Paint() override { PaintToCanvas(Canvas(), 0, 0); }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void DoEnter() override;
    void DoExit() override;
    void TextChanged() override { Repaint(); }
    void EnabledChanged() override { Repaint(); }
    bool ClicksOnMouseUp() const override { return true; }
    // Fills r of the canvas from the shared background under the control; false without one.
    bool PaintBackgroundPart(TCanvas& canvas, const TRect& r);

    std::unique_ptr<TBitmap> FPicture;
    TDibBitmap* FPictureBitmap = nullptr;
    TSkinRef FSkinRef = nullptr;
    TDibBitmap* FFace = nullptr;
    int FFocusLevel = 255;
    bool FActiveLook = true;
    TBitmapRef FBackground = nullptr;
    TPoint FBackgroundOffset;
    bool FParentRelative = false;
    bool FRetainBuiltInPict = false;
    bool FCancel = false;
    bool FNoShowCaption = false;
    std::string FAltCaption;
    bool FUseBmpList = true;
};

class TMacCustomBil : public TMacCustom {
public:
    using TMacCustom::TMacCustom;
    uint8_t Language() const { return FLanguage; }
    virtual void SetLanguage(uint8_t value);
    const std::string& Caption_US() const { return FCaption_US; }
    void SetCaption_US(const std::string& v) { FCaption_US = v, Repaint(); }
    const std::string& Hint_US() const { return FHint_US; }
    void SetHint_US(const std::string& v) { FHint_US = v; }
    const std::string& Hint_JP() const { return FHint_JP; }
    void SetHint_JP(const std::string& v) { FHint_JP = v; }
    std::string Hint_Default;
    std::string ShownCaption() const override;

protected:
    uint8_t FLanguage = 0;
    std::string FCaption_US, FHint_US, FHint_JP;
};

class TMacBtBase : public TMacCustomBil {
public:
    TMacBtBase(TComponent* owner, int cells);
    TColor TransColor() const { return FTransColor; }
    void SetTransColor(TColor c);
    bool Checked() const { return FChecked; }
    virtual void SetChecked(bool v);
    TShadowAttr& TextShadow() { return FTextShadow; }
    bool NoUseFrameBmp() const { return FNoUseFrameBmp; }
    void SetNoUseFrameBmp(bool v);
    bool CheckMode() const { return FCheckMode; }
    void SetCheckMode(bool v) { FCheckMode = v; }
    TMacMask& Mask() { return FMask; }
    void SetSkinReference(TSkinRef reference) override;
    void SetSharedBackground(TBitmapRef reference, TPoint offset) override;
    // The state the control paints now (cells: 0 normal, 1 pressed or checked, 2 disabled, 3 focused).
    virtual int PaintState() const;
    // The state shown while the pointer is over the control ("hot") or was shown last.
    int ShownState() const { return FShownState; }

protected:
    void RebuildFace() override;
    void PaintToCanvas(TCanvas& canvas, int dx, int dy) override;
    virtual void PaintState(int state, TCanvas& canvas, int dx, int dy);
    void MouseDownHook(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUpHook(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseEnterHook() override;
    void MouseLeaveHook() override;
    virtual void AlignToCell() {}
    void EnsureBackgroundSource();

    TColor FTransColor = clWhite;
    bool FChecked = false;
    TShadowAttr FTextShadow;
    bool FNoUseFrameBmp = true;
    bool FCheckMode = false;
    TMacMask FMask;
    int FHotState = -1;  // the state painted at once on pointer enter and leave
    mutable int FShownState = 0;
};

class TMacButton : public TMacBtBase {
public:
    explicit TMacButton(TComponent* owner);
    bool AlignBitmap() const { return FAlignBitmap; }
    void SetAlignBitmap(bool v);

protected:
    void AlignToCell() override;
    bool FAlignBitmap = true;
};

class TMacAButton : public TMacButton {
public:
    explicit TMacAButton(TComponent* owner);

protected:
    void RebuildFace() override;
    void Resize() override;

private:
    std::unique_ptr<TDibBitmap> FOwnStrip;
};

class TMacCheck : public TMacBtBase {
public:
    explicit TMacCheck(TComponent* owner);
    int PaintState() const override;
    bool DialogKey(std::uint16_t key, TShiftState shift) override;

protected:
    void PaintToCanvas(TCanvas& canvas, int dx, int dy) override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void Toggle();
};

using TMPOnProgress = std::function<void(TObject* Sender, int APos, std::string& APosStr)>;

class TMacProgress : public TMacCustomBil {
public:
    explicit TMacProgress(TComponent* owner);
    int PMin() const { return FPMin; }
    void SetPMin(int v) { FPMin = v; }
    int PMax() const { return FPMax; }
    void SetPMax(int v) { FPMax = v; }
    int Position() const { return FPosition; }
    void SetPosition(int v);
    bool StepMode() const { return FStepMode; }
    void SetStepMode(bool v) { FStepMode = v; }
    bool ShowPosition() const { return FShowPosition; }
    void SetShowPosition(bool v) { FShowPosition = v, Repaint(); }
    int BusyPhase() const { return FBusyPhase; }
    bool ClickFlag() const { return FClicked; }
    void SetClickFlag(bool v) { FClicked = v; }

    void SetRange(int min, int max);
    void StepBusy(int delta);
    void StepBusyCount(int count);
    void SetProgressBackground(TDibBitmap* bitmap) { FBackgroundGraphic = bitmap, Repaint(); }
    void SetPatternBitmap(TDibBitmap* bitmap);
    // The composed bar of the last paint.
    TDibBitmap* WorkBitmap() { return FWork.Bitmap; }
    const TProgressFill& LastFill() const { return FLastFill; }

    TNotifyEvent OnChangeByThread;
    TMPOnProgress OnProgress;

protected:
    void PaintToCanvas(TCanvas& canvas, int dx, int dy) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    int FPMin = 0, FPMax = 100, FPosition = 0;
    bool FStepMode = false, FShowPosition = false;
    TDibBitmap* FBackgroundGraphic = nullptr;
    TBmpScan FPattern;
    TBmpScan FWork;
    int FBusyPhase = BusyPhaseStart;
    bool FClicked = false;
    TProgressFill FLastFill;
};

// Opens a web or mail address with the desktop's handler; only http, https and mailto
// addresses are opened, and the address goes as one argument. A nil form raises.
bool OpenHyperlink(const std::string& url, TForm* form);
// What OpenHyperlink hands the address to; tests replace it.
extern std::function<bool(const std::string& url)> HyperlinkOpener;

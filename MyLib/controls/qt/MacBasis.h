#pragma once
// TMacBasis: controls that compose a base bitmap of their own size (the background under them,
// their frame or shadow, their icon in a state) and paint it. TQuickPanel and TBlackPanel are
// containers that hand their base down as background; TMacIcon and TMacIconCheck are the
// picture buttons; TMacImage a plain picture control.
#include <functional>
#include <memory>
#include <string>

#include "controls/core/BackgroundPart.h"
#include "imaging/core/BmpScan.h"
#include "imaging/core/ScanRecords.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Controls.h"

using TMBOnAllocBaseBmp = std::function<void(TObject* Sender, TBmpScan& Base)>;
using TMBOnFetchBaseBmp = std::function<void(TObject* Sender, TDibBitmap*& Bmp, int AWidth, int AHeight)>;

class TMacBasis : public TCustomControl {
public:
    explicit TMacBasis(TComponent* owner);
    ~TMacBasis() override;

    bool RetainBuiltInPict = false;
    bool Cancel = false;
    bool DoNotCopyMe = false;  // kept for the owner
    bool NoShowCaption() const { return FNoShowCaption; }
    void SetNoShowCaption(bool v) { FNoShowCaption = v, Invalidate(); }
    std::string AltCaption;
    void SetColor(TColor c);
    int PanelAlpha() const { return FPanelAlpha; }
    void SetPanelAlpha(int a);
    bool BmpModified() const { return FModified; }
    void SetBmpModified(bool v);
    uint8_t FixIconModeOn = 0;

    TMBOnAllocBaseBmp OnAllocBaseBmp;
    TMBOnFetchBaseBmp OnFetchBaseBmp;
    TNotifyEvent OnSetBounds;
    std::function<void(TObject* Sender, int X, int Y, int Direction)> OnMouseWheel;
    std::function<void(TObject* Sender, int X, int Y)> OnDBLClick;

    void SetBounds(int left, int top, int width, int height) override;
    bool DialogKey(std::uint16_t key, TShiftState shift) override;
    // Clicks and takes the focus when ch is the accelerator of the caption ("&x").
    virtual bool DialogChar(char32_t ch);
    // A command reflected to the control (CN_COMMAND); notification 0 clicks.
    virtual void CommandNotify(int notification);
    bool WantsKey(std::uint16_t key) const override { return key >= VK_LEFT && key <= VK_DOWN; }
    bool Active() const { return FActive; }
    virtual void SetActive(bool active);
    virtual void SetBackground(TBitmapRef bitmap, TPoint offset);
    TBitmapRef Background() const { return FBackground; }
    TPoint BackgroundOffset() const { return FBackgroundOffset; }
    void RepaintWithBackground();
    void SetBaseScans(TBmpScan* icon, TBmpScan* mask);
    virtual std::string GetShownCaption() const;
    TBmpScan& Base() { return FBase; }
    virtual void Compose(int state);
    void DrawBackground(int alpha);
    virtual void PaintTo(TCanvas& canvas, int dx, int dy);
    void PaintAtPosition(TCanvas& canvas) { PaintTo(canvas, Left(), Top()); }
    void PaintAtOffset(TCanvas& canvas, int dx, int dy) { PaintTo(canvas, dx, dy); }
    int IconState() const { return FIconState; }
    int Magnify() const { return FMagnify; }

protected:
    virtual void DoClick() { Click(); }
    // Frees the base (only detaches one the owner supplied) and the icon references.
    virtual void FreeScans();
    virtual void KeyHook(std::uint16_t& key, TShiftState shift) {}
    virtual void MouseMoveHook(TShiftState shift, int x, int y) {}
    virtual void FontChangedHook() {}
    // Fires OnMouseWheel.
    virtual void WheelHook(int x, int y, int delta);
    // Fires OnDBLClick: a child widget has no frame of its own, so its double click stands in.
    virtual void DoubleClickHook(int x, int y);
    virtual void BoundsChanged() {}
    void Paint() override { PaintTo(Canvas(), 0, 0); }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
    void FontChanged() override;
    void TextChanged() override { Invalidate(); }
    void EnabledChanged() override { Invalidate(); }
    int EffectiveState(int state) const;
    // Frees the base, or detaches it when the owner supplied it.
    void ReleaseBase();
    void ComposeIcon(const TBmpScan* icon, const TBmpScan* mask, int state);

    TBmpScan FBase;
    bool FFetchedBase = false;
    TBitmapRef FBackground = nullptr;
    TPoint FBackgroundOffset;
    TBmpScan* FIconRef = nullptr;
    TBmpScan* FMaskRef = nullptr;
    int FIconState = 0;
    bool FActive = true;
    int FMagnify = 100;
    bool FNoShowCaption = false;
    int FPanelAlpha = 255;
    bool FModified = true;
};

class TQuickPanel : public TMacBasis {
public:
    explicit TQuickPanel(TComponent* owner);
    int RoundX = 15, RoundY = 15;
    bool OwnShadowOn() const { return FOwnShadowOn; }
    void SetOwnShadowOn(bool v);
    bool Shadow12dotOn = false;
    TNotifyEvent OnRedrawBaseScan;
    virtual void RedrawBase();
    void ApplySkin(TMainRsc* skins);
    TMainRsc* Skins() const { return FSkins; }

protected:
    void BoundsChanged() override { RedrawBase(); }
    void Compose(int) override {}
    bool FOwnShadowOn = false;
    TMainRsc* FSkins = nullptr;
};

class TBlackPanel : public TQuickPanel {
public:
    explicit TBlackPanel(TComponent* owner);
    bool Use32HeightRSC = false;
    uint8_t Language() const { return FLanguage; }
    void SetLanguage(uint8_t value);
    std::string Caption_US, Hint_US, Hint_JP;
    std::string GetBilingualCaption() const;
    void RedrawBase() override;

protected:
    void BoundsChanged() override;

private:
    uint8_t FLanguage = 0;
    std::unique_ptr<TDibBitmap> FFrame;  // the frame source resampled to the panel's height
};

class TIconBasis : public TMacBasis {
public:
    explicit TIconBasis(TComponent* owner);
    bool CaptionAtEdge = false;
    bool AutoMakeMask = false;
    bool UseSimpleMask = false;
    void SetMagnify(int value);
    void PaintTo(TCanvas& canvas, int dx, int dy) override;
    void SetIconState(int state);

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void DoEnter() override;
    void DoExit() override;
    void EnabledChanged() override { SetBmpModified(true); }
    TBmpScan FIcon;
    TBmpScan FMask;
};

class TMacIcon : public TIconBasis {
public:
    explicit TMacIcon(TComponent* owner);
    ~TMacIcon() override;
    // The pictures are the icon's own: assignment copies.
    const TDibBitmap* PictIcon() const { return FPictIcon.get(); }
    const TDibBitmap* PictMask() const { return FPictMask.get(); }
    void SetPictIcon(const TDibBitmap* picture);
    void SetPictMask(const TDibBitmap* picture);
    int IndexGroup = 0;
    uint8_t Language() const { return FLanguage; }
    void SetLanguage(uint8_t value);
    std::string Caption_US, Caption_JP, Hint_US, Hint_JP, Description, Description_JP, Description_US;
    int Priority = 0;
    TSize CaptionSize() const { return FCaptionSize; }

protected:
    // The icon scan refilled from PictIcon, the mask scan from PictMask.
    virtual void IconChanged();
    virtual void MaskChanged();
    virtual void CreatePictures();
    virtual void FreePictures();
    void FreeScans() override;
    static void CopyPicture(const TDibBitmap* picture, std::unique_ptr<TDibBitmap>& slot);
    uint8_t FLanguage = 0;
    TSize FCaptionSize;
    std::unique_ptr<TDibBitmap> FPictIcon, FPictMask;
};

class TMacIconCheck : public TMacIcon {
public:
    explicit TMacIconCheck(TComponent* owner);
    ~TMacIconCheck() override;
    const TDibBitmap* PictCheck() const { return FPictCheck.get(); }
    void SetPictCheck(const TDibBitmap* picture);
    bool Checked() const { return FChecked; }
    void SetChecked(bool v);
    bool GrayOnUnCheck = false;
    void Compose(int state) override;
    // The state effect the icon is drawn with for a control state.
    int CheckedState(int state) const;

protected:
    // The check scan refilled from PictCheck.
    virtual void CheckPictureChanged();
    void CreatePictures() override;
    void FreePictures() override;
    void FreeScans() override;

private:
    TBmpScan FCheck;
    std::unique_ptr<TDibBitmap> FPictCheck;
    bool FChecked = false;
};

class TMacImage : public TGraphicControl {
public:
    explicit TMacImage(TComponent* owner);
    void SetPicture(const TDibBitmap* picture);
    const TDibBitmap* Picture() const { return FPicture.get(); }
    bool AutoSize = true;

protected:
    void Paint() override;

private:
    std::unique_ptr<TBitmap> FPicture;
};

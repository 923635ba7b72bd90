#pragma once
// TMyPanel: the page panel of the dialogs. It paints a background of its own (a colour with an
// inner frame shadow) or the part of a shared background under it, and hands that background
// down to its skinned children.
#include <functional>
#include <string>

#include "controls/core/BackgroundPart.h"
#include "imaging/core/BmpScan.h"
#include "imaging/core/ScanRecords.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

using TOnReallocBgScan = std::function<void(TObject* Sender, TBmpScan& BgScan)>;
using TOnOwnerDrawPnl = std::function<void(TObject* Sender, TCanvas& ACanvas, const TRect& ADr)>;
using TOnOwnerPreDrawPnl = std::function<void(TObject* Sender, TBmpScan* PScan, const TRect& ADr)>;

class TMyPanel : public TCustomControl {
public:
    explicit TMyPanel(TComponent* owner);
    ~TMyPanel() override;

    uint8_t Language() const { return FLanguage; }
    void SetLanguage(uint8_t value);
    const std::string& Caption_JP() const { return FCaption_JP; }
    void SetCaption_JP(const std::string& v) { FCaption_JP = v; }
    const std::string& Caption_US() const { return FCaption_US; }
    void SetCaption_US(const std::string& v) { FCaption_US = v; }

    T3DFrameType DrawFrameType = 0;
    bool UseParentCoord = false;
    bool UseMyOwnScan() const { return FUseMyOwnScan; }
    void SetUseMyOwnScan(bool v);
    bool UseMyOwnShadow = true;
    bool NoMamaMove = false;
    void SetColor(TColor c);
    bool NoDrawMe = true;
    bool DrawNothing = false;

    TNotifyEvent OnSetBounds;
    TOnReallocBgScan OnReallocBgScan;
    TOnOwnerDrawPnl OnOwnerDrawPnl;
    TOnOwnerPreDrawPnl OnOwnerPreDraw;

    void SetBounds(int left, int top, int width, int height) override;
    // Takes the parent's background (a reference to its bitmap variable) and shares it on.
    void SetParentBackground(TBitmapRef bitmap);
    void SetParentBackground(TBitmapRef bitmap, TPoint offset);
    TBitmapRef ParentBackground() const { return FParentBackground; }
    // The background the children get: the panel's own, else the parent's.
    TBitmapRef SharedBitmap() const;
    TPoint Offset() const { return FOffset; }
    TBmpScan& OwnScan() { return FOwnScan; }
    void ApplySkin(TMainRsc* skins);
    TMainRsc* Skins() const { return FSkins; }
    // Paints itself now, re-applies its skin record and refreshes its skinned children.
    void RefreshPanel();
    void RebuildOwnBackground();
    void PaintPanel(TCanvas& canvas, int dx, int dy);

protected:
    void Paint() override { PaintPanel(Canvas(), 0, 0); }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void ComputeOffset();
    void Share();
    TForm* ParentFormIfDirect() const;
    uint8_t FLanguage = 0;
    std::string FCaption_JP, FCaption_US;
    bool FUseMyOwnScan = false;
    TBmpScan FOwnScan;
    TBitmapRef FParentBackground = nullptr;
    TMainRsc* FSkins = nullptr;
    TPoint FOffset;
};

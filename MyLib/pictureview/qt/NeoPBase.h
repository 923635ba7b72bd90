#pragma once
// The picture view: one picture in a framed area with a drop shadow, fitted or
// zoomed with mouse panning, an optional black info bar, transitions when a new
// picture replaces the shown one, and point picking. Transitions run on the
// application's clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "imaging/core/AlphaFrame.h"
#include "imaging/core/BmpScan.h"
#include "pictinfo/core/ExifTexts.h"
#include "pictinfo/core/PictInfo.h"
#include "pictureview/core/EffectTypes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Timers.h"

class TNeoAlpha;
struct TMaskedIcon;

enum TNPBlackBarType { cblackNone, cblackHT18, cblackHT20, cblackHT32 };
// The key or button that sends the mouse to the attached handler instead of the view.
enum TMPShiftMouse { smNone, smShift, smAlt, smCtrl, smMiddle };

using TMPBRatioChanged = std::function<void(TObject* Sender, long double Ratio)>;
using TMPOnPictLoaded =
    std::function<void(TObject* Sender, const std::string& FileName, TPictInfo*& pinfo, TBmpScan* pscan)>;
using TMPOnClickBar = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMPNotifyHighlight = std::function<void(TObject* Sender, int HighNum, int BlackNum, int PixNum)>;
using TMPOnPickPoint = std::function<void(TObject* Sender, TPoint PickPt, TColor PickCol)>;
using TMPOnDrawBuffer = std::function<void(TObject* Sender, TBmpScan& AOutScan, TRect& AOutR)>;
using TMPOnDrawBarInfo =
    std::function<void(TObject* Sender, TBmpScan& ABarScan, TPictInfo*& APInfo, const std::string& AFileName)>;
using TMPOnModified =
    std::function<void(TObject* Sender, const std::string& AFileName, TPictInfo*& APInfo, TBmpScan*& ABmpScan)>;
using TMPOnExpandExif =
    std::function<void(TObject* Sender, const std::string& AFileName, TPictInfo*& APInfo, ExifRecDt& ABarExif)>;
// Mouse steps an owner takes over while the ShiftMouseStat key is held; points in the parent's coordinates.
struct TMPMouseHandler {
    std::function<void(TObject*Sender, TMouseButton Button, TShiftState Shift, int X, int Y)> MouseDown, MouseUp;
    std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)> MouseMove;
};
// A skin drawn nine-slice behind the picture, with a focus mark copied over it (white is clear).
struct TPBaseFrameSkin {
    const TBmpScan* Skin = nullptr;
    TRect Margins;
    bool NoCenter = false;
    const TBmpScan* Focus = nullptr;
    TPoint FocusOffset;
};
// An icon drawn over the picture at a place in picture coordinates.
struct TPBaseSprite {
    const TMaskedIcon* Icon = nullptr;
    TPoint Pos;
};
using TMPImageLoader =
    std::function<void(TObject* Sender, const std::string& AFileName, TPictInfo*& APInfo, TAlphaScan& Alpha)>;

// Where a zoomed picture lies: shared by the picture views.
struct TPBaseZoom {
    long double Ratio = 1;
    TRect ZoomRect, ViewRect, SavedView, SourceRect, SourcePart, FrameRect, DisplayRect;
    int32_t ZoomW = 0, ZoomH = 0, SourceW = 0, SourceH = 0;
    TPoint Centre;
    bool Fits = false;

    void SetRatio(long double ratio, const TRect& source);
    void FitToFrame(const TRect& frame);
    void CentreOn(TPoint p);
    // True when the centre moved.
    bool ScrollBy(int dx, int dy);

private:
    void SourcePartFromView();
};

// The transition under way.
struct TMPEffect {
    TBmpScan OldScreen, NewScreen;
    TRect OldDisplay, NewDisplay;
    TRect Area;
    uint16_t Level = 0;
    uint16_t Kind = 0;
};

// The picture views on a windowed control (TNeoPBase) and on the parent's canvas (TMyPBase).
template <class TBase>
class TPBaseView : public TBase {
public:
    explicit TPBaseView(TComponent* owner);
    ~TPBaseView() override;

    bool SmoothStretch() const { return FSmoothStretch; }
    void SetSmoothStretch(bool v);
    uint16_t Magnify() const { return FMagnify; }
    void SetMagnify(uint16_t v);
    TPBaseView* LinkPBase() const { return FLinkPBase; }
    void SetLinkPBase(TControl* c);
    bool EnableLink = false;
    TNeoAlpha* AlphaCompo = nullptr;
    // Pure black and pure white blink, exchanged, every 800 ms.
    bool EnableHighlight() const { return FEnableHighlight; }
    void SetEnableHighlight(bool v);
    TMPNotifyHighlight OnHighlight;
    bool AlphaOn() const { return FAlphaOn; }
    void SetAlphaOn(bool v);
    TPBaseEffectNo EffectNo = CPEFT_NONE;
    int BarType() const { return FBarType; }
    void SetBarType(int v);
    TNPBlackBarType BlackBarType() const { return FBlackBarType; }
    void SetBlackBarType(TNPBlackBarType v);
    bool PickPointOnClick = false;
    bool EnableMouseEnlarge = true;
    int DXofFade() const { return FDXofFade; }
    void SetDXofFade(int v);
    const std::string& FileName() const { return FFileName; }
    // The record of the shown picture; nil for a bitmap.
    TPictInfo* PInfoShown() const { return FInfo; }

    TMPBRatioChanged OnRatioChanged;
    TMPOnPictLoaded OnPictLoaded;
    TNotifyEvent OnPictPreLoad, OnEffectStart, OnChangeMagnify;
    TMPOnClickBar OnClickBar;
    TMPOnPickPoint OnPickPoint;
    TMPImageLoader ImageLoader;
    // Around the drawing of the screen buffer; the handler may change both.
    TMPOnDrawBuffer OnBeforeDraw, OnAfterDraw;
    // Draws the info bar instead of the bar line.
    TMPOnDrawBarInfo OnDrawBarInfo;
    // Declared for owners; the view never raises it.
    TMPOnModified OnModified;
    // After the picture's texts were filled on a load.
    TMPOnExpandExif OnExpandExif;
    TMPShiftMouse ShiftMouseStat = smNone;
    TMPMouseHandler* MouseHandler = nullptr;
    // Draw the frame skin's focus mark.
    bool SelectFocus() const { return FSelectFocus; }
    void SetSelectFocus(bool v);
    TPBaseFrameSkin FrameSkin;
    bool SpriteOn() const { return FSpriteOn; }
    void SetSpriteOn(bool v);
    TPBaseSprite Sprite;
    // Receives a copy of every painted screen at MirrorPos.
    TDibBitmap* MirrorBitmap = nullptr;
    TPoint MirrorPos;
    // Scales fast even where smooth scaling is asked for.
    bool FastScale = false;

    bool LoadFile(const std::string& fileName);
    bool LoadFileInfo(const std::string& fileName, TPictInfo*& info);
    void SetBitmap(const TDibBitmap* bitmap);
    void AssignBitmap(const TDibBitmap* bitmap) { SetBitmap(bitmap); }
    void ShowAlphaScan();
    bool IsPointOnPicture(TPoint p) const;
    void Render();
    void StopEffect();

    const TBmpScan& ScreenScan() const { return FScreen; }
    const TRect& DisplayRect() const { return FDisplayRect; }
    const TRect& FrameRect() const { return FFrameRect; }
    const TRect& SourceRect() const { return FSourceRect; }
    const TPBaseZoom& Zoom() const { return FZoom; }
    bool BarShown() const { return FBar.Bitmap != nullptr; }
    const std::string& BarLine() const { return FBarLine; }
    long double Ratio() const { return FRatio; }
    bool EffectRunning() const { return FEffectTimer != nullptr; }
    // Skip the transition for the next picture.
    bool NoEffectOnce = false;

    // A running transition ends at once.
    void SetBounds(int left, int top, int width, int height) override;

protected:
    // The bar, the ratio, the magnification and the fade of the view on the parent's canvas.
    bool FPlain = false;
    bool FEnableBotInfo = false;
    void Paint() override;
    void ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void DblClick() override;

protected:
    void Finish();
    void StartEffect(int kind);
    void EffectTick();
    bool CoreMouseDown(TMouseButton button, TShiftState shift, int x, int y, bool dbl);
    void DragStep(TShiftState shift, int x, int y);
    void UpStep();
    void Pick();
    // The picture point under the mouse and its colour, or (-1, -1) and white off the picture.
    void ReportPick();
    int PrepareBar();
    void Place();
    TPoint ToPicture(TPoint p) const;
    TBmpScan* Shown() {
        return FComposed.Bitmap  ? &FComposed
            : FHighlight.Bitmap  ? &FHighlight
            : FPict.Color.Bitmap ? &FPict.Color
                                 : nullptr;
    }

    // The key of ShiftMouseStat is held and the handler has the step.
    bool Diverted(TShiftState shift) const;
    bool FSelectFocus = false;
    bool FSpriteOn = false;
    TBmpScan FSpriteBuffer;
    bool FSmoothStretch = false;
    uint16_t FMagnify = 0;
    TPBaseView* FLinkPBase = nullptr;
    int FBarType = 0;
    TNPBlackBarType FBlackBarType = cblackNone;
    int FDXofFade = 51;
    std::string FFileName;

    TAlphaScan FPict;
    TBmpScan FComposed;  // the picture in the alpha frame
    bool FAlphaOn = false;
    TBmpScan FHighlight;  // the shown picture with black and white exchanged
    bool FEnableHighlight = false;
    int FHighCount = 0, FBlackCount = 0;
    int FLastW = 0, FLastH = 0;
    UPictInfo FOwnInfo;
    TPictInfo* FInfo = nullptr;
    ExifRecDt FBarTexts;
    std::string FBarLine;
    TBmpScan FScreen, FBar;
    TRect FBufferRect, FFrameRect, FDisplayRect, FSourceRect;
    TPBaseZoom FZoom;
    TMPEffect FEffect;
    std::unique_ptr<TTimer> FEffectTimer;
    TPoint FMousePt, FMousePict, FDownPt, FDownPict;
    bool FDragging = false;
    long double FRatio = 1;
    std::mt19937 FRandom;
};

class TNeoPBase : public TPBaseView<TCustomControl> {
public:
    explicit TNeoPBase(TComponent* owner) : TPBaseView<TCustomControl>(owner) {}
};

// The view drawn on its parent's canvas: the bar picture only with EnableBotInfo, the summary
// for every bar mode, a fixed fade step and hover picking; it fades by default.
class TMyPBase : public TPBaseView<TGraphicControl> {
public:
    explicit TMyPBase(TComponent* owner);
    bool EnableBotInfo() const { return FEnableBotInfo; }
    void SetEnableBotInfo(bool v);
    // The tone effecter's intermediate and result buffers; selecting one with a picture shows it.
    void SetBufferScans(TBmpScan* intermediate, TBmpScan* result);
    void SelectBuffer(int index);
    int SelectedBuffer() const { return FSelected; }
    // A copy of the scan's picture shown, with the transition unless it is switched off once.
    void ShowScan(const TBmpScan& scan);

private:
    TBmpScan* FBuffers[2] = {nullptr, nullptr};
    int FSelected = 0;
};

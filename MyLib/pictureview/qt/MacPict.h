#pragma once
// The picture canvas: loads a picture for its record, lays it out in the view,
// zooms and pans, edits the crop selection (mode 4) and marked areas (mode 3),
// and drags a snapshot out.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pictureview/core/CanvasZoom.h"
#include "pictureview/core/CropSelection.h"
#include "pictureview/core/LineHandles.h"
#include "pictureview/qt/MacEffect.h"
#include "pictureview/qt/MacPictModes.h"

class TMacPict;

// Starts the drag of snapshot files out of the canvas; tests put a recorder
// here.
class TPictDragStarter {
public:
    virtual ~TPictDragStarter() = default;
    virtual void StartFileDrag(TMacPict* source, const std::vector<std::string>& files) = 0;
};

using TMpOnSelectArea = std::function<void(TObject* Sender, TRect& ABmpRect, TRect& AScrnRect)>;
using TMpOnBeforeLoad = std::function<void(TObject* Sender, TPictInfo* APInfo)>;
using TMpOnPictShown = std::function<void(TObject* Sender, TPictInfo* APInfo, bool Flag)>;

class TMacPict : public TMacEffect {
public:
    explicit TMacPict(TComponent* owner);
    ~TMacPict() override;

    double MaxMagRatio = 64;
    bool EnableSmoothResize = false;
    TColor BaseColor = clWhite;
    bool PictShadowOn() const { return FPictShadowOn; }
    void SetPictShadowOn(bool on);
    bool NoConnectLine() const { return FNoConnectLine; }
    void SetNoConnectLine(bool on);
    // An area text; with areas it replaces the marked areas.
    const std::string& BuiltInPathStr() const { return FBuiltInPathStr; }
    void SetBuiltInPathStr(const std::string& text);
    // PictBitmap by the file's extension, JPEG at quality 80.
    bool SaveShownPicture(const std::string& fileName);
    void RebuildPicture() override;
    void SetImposeDate(bool v) override;
    void SetInnerShadowOn(bool v) override;
    void SetInnerShadowColor(TColor v) override;
    void RebuildAndRecompose();
    std::string TempFolder;  // with a trailing delimiter; no drag-out without it
    TMpOnSelectArea OnSelectArea;
    TMpOnPictShown OnPictShown;
    // Raised before the record's selection is taken, and in mode 1 (load
    // only) once the picture is loaded.
    TMpOnBeforeLoad OnBeforeLoad, OnAfterLoad;
    // Runs pending messages in the middle of a press; the application's pump by
    // default.
    std::function<void()> ProcessPending;
    // Nil: a drag of the platform.
    TPictDragStarter* DragStarter = nullptr;

    // The values are copied; the caller keeps its object.
    const TFlameSpace& PictMargin() const { return FPictMargin; }
    void SetPictMargin(const TFlameSpace& m);
    void SetMouseMode(int v) override;

    // 1 when a picture is shown (mode 1: loaded), 0 otherwise; APInfo gets the
    // record used (a new own one for nil). Mode 0 shows and raises OnPictShown,
    // 1 loads only, 2 shows and raises it, 4 shows without events.
    int LoadPicture(const std::string& fileName, int mode, TPictInfo*& APInfo);
    // The gallery build's loader: leaves the canvas as it is.
    std::unique_ptr<TDibBitmap> LoadPictureFor(const std::string& fileName, TPictInfo* APInfo,
                                               const std::string& cacheKey, int& width, int& height);
    void ClearPicture(bool freePict);
    // The graphic shown as it is, laid out and composed.
    void AssignPicture(const TPicture* picture) override;
    // The composed view also goes into rect of the outside bitmap, which the
    // child controls take as their background.
    void ShareViewBitmap(TDibBitmap* bitmap, const TRect& rect, int tag) override;
    void RefreshPicture();
    void RecomposeView();

    void SetZoomMode(bool on, bool atMouse, double ratio);
    double MagRatio() const { return FZoom.MagRatio; }
    const TZoomState& Zoom() const { return FZoom; }
    void SetSelectionRatio(double ratio);
    double BandRatio = 0;

    const TRect& ViewRect() const { return FViewRect; }
    const TRect& PictDest() const { return FPictDest; }
    const TAreaList& Areas() const { return FAreas; }
    double AreaRatio() const { return FAreas.AreaRatio; }
    void SetAreaRatio(double r) { FAreas.AreaRatio = r; }
    TPictInfo* PInfo() const { return FInfo; }
    const std::string& SnapshotFile() const { return FSnapshotFile; }

    // The line over the picture in mouse mode 6 (MacPictLines.cpp).
    const TLineHandles& LineHandles() const { return FLines; }
    std::function<void(TObject* Sender, bool ValidLine)> OnAxisDefined;

    // Paper states and printing (MacPictPaper.cpp).
    int MinWindowMode() const { return FPaper.MinWindowMode; }
    void SetMinWindowMode(int v) { FPaper.MinWindowMode = v; }
    TFitPrintType FitPrintType() const { return FPaper.FitPrintType; }
    void SetFitPrintType(TFitPrintType v);
    const TRectBias& FitPaperBias() const { return FPaper.FitPaperBias; }
    void SetFitPaperBias(const TRectBias& v) { FPaper.FitPaperBias = v; }
    const TFlameSpace& FitPrintMargin() const { return FPaper.FitPrintMargin; }
    void SetFitPrintMargin(const TFlameSpace& v) { FPaper.FitPrintMargin = v; }
    bool DivPaperEnabled() const { return FPaper.DivPaperEnabled; }
    void SetDivPaperEnabled(bool v);
    int DivXNum() const { return FPaper.DivXNum; }
    int DivYNum() const { return FPaper.DivYNum; }
    double DivXMMMargin() const { return FPaper.DivXMMMargin; }
    double DivYMMMargin() const { return FPaper.DivYMMMargin; }
    void SetDivXNum(int v);
    void SetDivYNum(int v);
    void SetDivXMMMargin(double v);
    void SetDivYMMMargin(double v);
    void SetPaperDivision(int columns, int rows, double columnGapMM, double rowGapMM, bool redraw);
    void UpdatePaperDivision(bool redraw);
    bool NotShowDotLine() const { return FPaper.NotShowDotLine; }
    void SetNotShowDotLine(bool v);
    bool PrintSkined() const { return FPaper.PrintSkined; }
    void SetPrintSkined(bool v);
    // The printer is the platform's (PrinterService).
    TNotifyEvent OnSetPrinter;
    void ReadPrinterSetup();
    void ApplyPaperInfo(const TPaperInfo& info);
    void BeginCanvasMode();
    void EndCanvasMode();
    void PrintPicture(bool withPicture);
    const TPrinterInfo& PrinterInfo() const { return FPaper.Printer; }
    bool HasPrinters() const { return FPaper.HasPrinters; }
    const TCanvasPaper& CanvasPaper() const { return FPaper.Paper; }
    const TPaperLayout& PaperLayout() const { return FPaper.Layout; }
    const std::vector<TRect>& PaperDivision() const { return FPaper.DivRects; }
    const std::vector<TRect>& PaperDivisionOnScreen() const { return FPaper.DivScreen; }

    // Area playback (MacPictPlayback.cpp).
    int VideoFrameNumber = 100;
    int VideoWaitCount = 0;
    bool VideoLoop = false, VideoPlayReverse = false;
    bool NotAdjustVideoScreen = false;
    bool ZoomSmoothResize = false;
    uint8_t ZoomDrawDirect = 0;
    bool ZoomerLoad = false, AlphaLoad = false;
    int AlphaLoadStep = 40;
    bool ZoomWithMask = false;
    std::function<void(TObject* Sender, int FrameNo)> OnZoomerExpired;
    TNotifyEvent OnEffectOver;
    void PlayAreas(bool on);
    void ShowAreaFrame(int frameNo);
    void StopPlayback() { StopTimer(); }
    bool Playing() const { return FPlay.Playing; }
    int FrameNo() const { return FPlay.FrameNo; }
    int AreaFrameCount() const;
    void StartTimer() override;
    void StopTimer() override;

    // Mask, highlight blinking and overlays (MacPictOverlays.cpp).
    // A copy of the picture becomes the mask; nil removes it.
    void SetPictMask(const TDibBitmap* picture);
    bool MaskEnabled = false, MaskInvert = false, HighSpeedMask = false;
    const TBmpScan& MaskScan() const { return FOver.MaskScan; }
    bool ClipHighLight() const { return FOver.ClipHighLight; }
    void SetClipHighLight(bool v);
    bool BlinkAlternate() const { return FOver.BlinkAlternate; }
    int HighLightCount() const { return FOver.HighCount; }
    int BlackCount() const { return FOver.BlackCount; }
    bool HistGramOn() const { return FOver.HistGramOn; }
    void SetHistGramOn(bool v);
    THistGramType HistGramType() const { return FOver.HistGramType; }
    void SetHistGramType(THistGramType v);
    THistAtWhere HistAtWhere() const { return FOver.HistAtWhere; }
    void SetHistAtWhere(THistAtWhere v);
    bool HistVertical() const { return FOver.HistVertical; }
    void SetHistVertical(bool v);
    int HistSize() const { return FOver.HistSize; }
    void SetHistSize(int v);
    const THistGram* HistGram() const { return FOver.Hist.get(); }
    int ShowDateFrame() const { return FOver.ShowDateFrame; }
    void SetShowDateFrame(int v);
    int ShowDateAlpha = 0;
    int FlameOnlyMode() const { return FOver.FlameOnlyMode; }
    void SetFlameOnlyMode(int v);
    int FlameOnlyWd = 0, FlameOnlyHt = 0;
    int FlameAlpha() const { return FFlameAlpha; }
    void SetFlameAlpha(int v);
    bool UseOpenGL() const { return FOver.UseOpenGL; }
    void SetUseOpenGL(bool v);
    bool PanelMode() const { return FOver.PanelMode; }
    void SetPanelMode(bool v);
    TNotifyEvent OnSwitchOpenGL, OnPanelModeChanged;

protected:
    void PaintAt(TCanvas& canvas, int dx, int dy) override;
    void DoMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void DoMouseMove(TShiftState shift, int x, int y) override;
    void DoMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
    void ResizeHandling() override;
    void RenderView() override;
    // The canvas sizes its view when composing.
    void PrepareViewBitmap() override { FLastEffect = 0; }
    TPoint EffectSize() const override;
    void DrawPictInto(TBmpScan& scan) override;
    void Redisplay() override;

private:
    void UpdateLayout();
    void ComposeView();
    void DrawOverlays(TBmpScan& view);
    TRect SelOnControl() const;
    TRect PictToControl(const TRect& r) const;
    TRect ControlToPict(const TRect& r) const;
    TPoint ClampToPicture(TPoint p) const;
    void PressCropOrAreas(TShiftState shift, int x, int y);
    void ReleaseCropOrAreas();
    bool TryDragOut(TShiftState shift, int x, int y);
    void WriteAreasToRecord();

    bool FPictShadowOn = true;
    bool FNoConnectLine = false;
    std::string FBuiltInPathStr;
    std::unique_ptr<TPictInfo> FOwnInfo;
    TFlameSpace FPictMargin;
    TRect FViewRect, FPictDest;
    TZoomState FZoom;
    TPoint FLastMouse;
    bool FPanning = false;
    TAreaList FAreas;
    int FEditIndex = -1;
    // The band being drawn, in control coordinates.
    bool FBanding = false, FMoving = false, FResizing = false;
    TPoint FBandAnchor, FBandEnd;
    TRect FSelScreen;
    uint8_t FDragState = 0;
    std::string FSnapshotFile;
    // A press that pumps messages defers a close or a load that arrives
    // meanwhile.
    bool FInPressPump = false;
    std::function<void()> FDeferred;

    TLineHandles FLines;
    void UpdateLineMapping();
    void PressLine(int x, int y);
    void MoveLine(int x, int y);
    void ReleaseLine();
    void PaintLinesOn(TCanvas& canvas, int dx, int dy);

    // Paper states, playback and overlays: the hooks the canvas calls.
    bool PaperState() const { return FPaper.MinWindowMode != 0; }
    void LayoutOnPaperState();
    void MapPaperDivision();
    void DrawPaperGuides(TBmpScan& view);
    // With PrintSkined the picture framed on white in the paper's shape, else
    // the picture.
    TDibBitmap* SkinnedPicture();
    void TimerTick() override;
    void PlaybackStep();
    void LoadEffectTick();
    void PrepareAreaSource();
    // zoomerFirst: the first frame of the load zoomer, which always fits the
    // view to the areas.
    void ShowFrame(int frameNo, bool zoomerFirst);
    bool DrawAreaFrame(const TAreaFrame& frame);
    TAreaPlayParams PlayParams() const;
    void DrawPictShadow(TBmpScan& view);
    void RunPending();
    // The mask, the marked highlights and the histogram follow every new shown
    // picture.
    void ShowStage(bool fromRotated = false, bool noCrop = false) override;
    void ApplyPictMask();
    void MarkHighLights();
    void StartBlinking();
    // The view composed from the unmarked picture, beside the shown one.
    void ComposeAlternate();
    void StopBlinking();
    void PauseBlinking(bool pause);
    bool BlinkingApplies() const;
    void RemakeHistGram();
    void DrawViewOverlays(TBmpScan& view);
    void DrawDateBox(TBmpScan& view);
    void FreeModeBuffers();
    const TDibBitmap* PaintedView() const;
    TPictPaperState FPaper;
    TPictPlayState FPlay;
    TPictOverlayState FOver;
    int FFlameAlpha = 255;
};

#pragma once
// The picture canvas: loads a picture for its record, lays it out in the view,
// hands the mouse to the tool of its mode (PictMouseTool.h: zoom and pan, crop
// selection, marked areas, line handles) and drags a snapshot out.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pictureview/core/CanvasZoom.h"
#include "pictureview/core/CropSelection.h"
#include "pictureview/core/LineHandles.h"
#include "pictureview/qt/MacEffect.h"
#include "pictureview/qt/MacPictModes.h"
#include "pictureview/qt/PictMouseTool.h"
#include "platform/os/DragFiles.h"

class TMacPict;
struct TDragPanel;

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
using TMpOnBmpDrawn = std::function<void(TObject* Sender, TBmpScan& bsp)>;
using TMpOnPrintModeChange =
    std::function<void(TObject* Sender, uint8_t ALoadOrSave, uint8_t PreMode, uint8_t CurMode)>;
using TMpOnChangePInfo = std::function<void(TObject* Sender, TPictInfo* PrevPInfo, TPictInfo* NewPInfo)>;
using TOnAxisDefined = std::function<void(TObject* Sender, bool ValidLine)>;
using TMPGetCacheDir =
    std::function<void(TObject* Sender, const std::string& AFileName, TPictInfo*& APInfo, std::string& CacheDir)>;
using TMpOnFeedCacheBody = std::function<void(TObject* Sender, std::string& ACacheBody)>;
using TMpOnFeedAlbumBase = std::function<void(TObject* Sender, std::string& Albumbase)>;
// The owner's decoder of movie files (file, picture, record, flag); never assigned by the program.
using TVideoLoader = std::function<void(TObject* Sender, const std::string& FileName, std::unique_ptr<TDibBitmap>& Bmp,
                                        TPictInfo*& APInfo, int Flag)>;

class TMacPict : public TMacEffect {
public:
    explicit TMacPict(TComponent* owner);
    ~TMacPict() override;

    double MaxMagRatio = 64;
    bool EnableSmoothResize = false;
    TColor BaseColor = clWhite;
    // With a backdrop skin: its inside filled with BaseColor instead of the skin's centre.
    bool BaseColorEnabled = false;
    // The resize handling does nothing.
    bool ProtectRedraw = false;
    // Stored for the tone tool.
    uint32_t LimitToneTime = 2000;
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
    // A load replaces the shown record by another.
    TMpOnChangePInfo OnChangePInfo;
    // Asked for the cache folder of the file being loaded.
    TMPGetCacheDir OnFeedMeCacheDir;
    // The picture was drawn into the view; the scan is its place there.
    TMpOnBmpDrawn OnBmpDrawn;
    // A composite was loaded for a record; the canvas loads none itself.
    TMpOnBmpDrawn OnCompositeLoad;
    // A press on the picture in zoom mode starts moving it.
    TNotifyEvent OnStartMovePict;
    // A shown GIF has more than one frame.
    TNotifyEvent OnLoadAnimeGIF;
    // The tone tool applied a record's tone after a load.
    TNotifyEvent OnEffectLoaded;
    // Declared for owners; the canvas never raises them.
    TNotifyEvent OnEffectPending;
    TMpOnPrintModeChange OnPrintModeChange;
    TMpOnFeedCacheBody OnFeedCacheBody;
    // Gives the album base folder of an effect-cache key.
    TMpOnFeedAlbumBase OnFeedAlbumBase;
    TVideoLoader VideoLoader;
    bool AnimatedGif() const { return FAnimatedGif; }
    const std::string& CacheDir() const { return FCacheDir; }
    // Milliseconds the tone tool took on the last picture.
    int ToneTime() const { return FToneTime; }
    // A composite is masked in instead of the mask over white.
    bool ComposeEnabled = false;
    // Snapshot drag-out: prepared, ended, and the drop source's end of the drag.
    TNotifyEvent OnExDragStart, OnExDragEnd, OnExDropped, OnStartPictDrag;
    // A badge that follows the mouse during a drag; the canvas attaches none itself.
    TDragPanel* DragPanel = nullptr;
    TDropSourceEx* DropSource() const { return FDropSource.get(); }
    uint8_t DragState() const { return FDragState; }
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
    // The same from the bytes of an open stream, decoded by the file name's extension.
    int LoadPicture(const uint8_t* data, size_t size, const std::string& fileName, int mode, TPictInfo*& APInfo);
    // A plain file with a record of the canvas's own, its EXIF read.
    bool LoadFromFile(const std::string& fileName) override;
    TPictInfo* OwnInfo() const { return FOwnInfo.get(); }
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
    // The picture drawn into the view again, then shown.
    void RepaintView();

    // A skin behind the picture drawn nine-slice with these margins; a scan without a bitmap
    // takes it away.
    void SetBackdrop(TBmpScan* scan, int left, int top, int right, int bottom);
    void SetBackdropRect(TBmpScan* scan, const TRect& margins);
    TBmpScan* BackdropScan() const { return FBackdropScan; }
    const TRect& BackdropMargins() const { return FBackdropMargins; }
    // The view's extent for a parent of w x h, less FromBotX and FromBotY.
    virtual void SetViewSize(int w, int h);
    virtual void ResizeView(int w, int h);
    // Where a w x h picture goes in the picture area.
    virtual void LayoutPicture(int w, int h);
    // Part 0 all, 2 the backdrop and the shadows, 3 the picture.
    virtual void ComposeLayers(TBmpScan& view, int part);
    virtual void DrawPictArea(TBmpScan& view);
    const TRect& PictArea() const { return FPictArea; }
    double ViewScale() const { return FViewScale; }
    TPoint LastMouse() const { return FLastMouse; }
    bool Panning() const { return FTool->Panning(); }

    void SetZoomMode(bool on, bool atMouse, double ratio);
    double MagRatio() const { return FZoom.MagRatio; }
    const TZoomState& Zoom() const { return FZoom; }
    void SetSelectionRatio(double ratio);
    double BandRatio = 0;
    // The band being drawn, in control coordinates; false when none is.
    bool GetBandRect(TRect& r) const { return FTool->GetBandRect(r); }
    // The band's colour: red for marked areas, blue otherwise.
    TColor BandColor() const { return FMouseMode == mmAreas ? clRed : clBlue; }

    const TRect& ViewRect() const { return FViewRect; }
    const TRect& PictDest() const { return FPictDest; }
    const TAreaList& Areas() const { return FAreas; }
    double AreaRatio() const { return FAreas.AreaRatio; }
    void SetAreaRatio(double r) { FAreas.AreaRatio = r; }
    TPictInfo* PInfo() const { return FInfo; }
    const std::string& SnapshotFile() const { return FSnapshotFile; }

    // The line over the picture in mouse mode 6 (LineTool.cpp).
    const TLineHandles& LineHandles() const { return FLines; }
    TOnAxisDefined OnAxisDefined;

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
    TMeOnZoomerExpired OnZoomerExpired;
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
    // The 24-bit copy of the mask picture; nil without one.
    const TDibBitmap* PictMask() const { return FOver.MaskSource.get(); }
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
    void ApplyTone() override;
    // Over the painted view; the canvas loads no frame, so nothing is drawn here.
    virtual void PaintFrameOverlay(TCanvas& canvas, int dx, int dy) {}
    int ShowLoaded(int mode);
    // The canvas sizes its view when composing.
    void PrepareViewBitmap() override { FLastEffect = 0; }
    TPoint EffectSize() const override;
    void DrawPictInto(TBmpScan& scan) override;
    void Redisplay() override;

private:
    void UpdateLayout();
    void UpdateViewArea();
    void ComposeView();
    int FinishLoad(std::unique_ptr<TDibBitmap> loaded, bool raw, const std::string& fileName, int mode);
    int BeginLoad(const std::string& fileName, TPictInfo*& APInfo);
    void EndDragOut();
    void DrawOverlays(TBmpScan& view);
    bool TryDragOut(TShiftState shift, int x, int y);
    // Runs pending messages in the middle of a press; false when a close or a
    // load arrived meanwhile and ran.
    bool PumpDuringPress();
    // The tool of the mouse mode; the one replaced lives until the mouse
    // handling that replaced it is over.
    void SwitchTool();
    class TToolHost;
    struct TToolCall;

    bool FPictShadowOn = true;
    bool FNoConnectLine = false;
    std::string FBuiltInPathStr;
    std::unique_ptr<TPictInfo> FOwnInfo;
    TFlameSpace FPictMargin;
    TRect FViewRect, FPictArea, FPictDest;
    TBmpScan* FBackdropScan = nullptr;
    TRect FBackdropMargins;
    double FViewScale = 1;
    bool FAnimatedGif = false;
    bool FLoading = false;
    int FToneTime = 0;  // a load is under way: the tone tool may take its cache
    std::string FCacheDir;
    std::unique_ptr<TDropSourceEx> FDropSource;
    TZoomState FZoom;
    TPoint FLastMouse;
    TAreaList FAreas;
    uint8_t FDragState = 0;
    std::string FSnapshotFile;
    // A press that pumps messages defers a close or a load that arrives
    // meanwhile.
    bool FInPressPump = false;
    std::function<void()> FDeferred;

    TLineHandles FLines;
    std::unique_ptr<TToolHost> FToolHost;
    std::unique_ptr<TPictMouseTool> FTool;
    std::vector<std::unique_ptr<TPictMouseTool>> FRetiredTools;
    int FToolCalls = 0;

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

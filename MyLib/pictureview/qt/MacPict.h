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
#include "pictureview/qt/MacEffect.h"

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
    // Clamped, and with BandRatio kept from the band's anchor.
    TPoint ConstrainToPicture(TPoint p) const;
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
};

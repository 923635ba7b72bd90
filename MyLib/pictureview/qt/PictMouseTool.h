#pragma once
// The canvas's mouse modes as tools: the canvas hands every press, move,
// release and wheel turn to the tool of its mode, which also draws what it
// edits into the view and over the painted control. A tool sees the canvas
// only through TPictToolHost.
#include <memory>

#include "base/core/Geometry.h"
#include "imaging/core/DibBitmap.h"
#include "pictinfo/core/PictInfo.h"
#include "pictureview/core/CanvasZoom.h"
#include "pictureview/core/CropSelection.h"
#include "pictureview/core/LineHandles.h"
#include "platform/vcl/Controls.h"

class TCanvas;
struct TBmpScan;

// The crop selection of the canvas: SelRect in SelRefWidth x SelRefHeight
// coordinates, ratio height / width.
struct TToolSelection {
    TRect SelRect;
    int SelRefWidth = 0, SelRefHeight = 0;
    double SelRatio = 0;
    bool HasSelection = false;
};

class TPictToolHost {
public:
    virtual ~TPictToolHost() = default;
    virtual bool HasPicture() const = 0;
    // (0, 0, width, height) of the shown picture, and its place on the control.
    virtual TRect PictRect() const = 0;
    virtual TRect PictDest() const = 0;
    virtual bool Cropped() const = 0;
    virtual TPoint LastMouse() const = 0;
    virtual TToolSelection Selection() const = 0;
    virtual void SetSelection(const TToolSelection& s) = 0;
    // The ratio (height / width) a band keeps while it is dragged; 0 free.
    virtual double BandRatio() const = 0;
    virtual void SetBandRatio(double ratio) = 0;
    virtual TAreaList& Areas() = 0;
    virtual bool NoConnectLine() const = 0;
    // The shown record; nil without one.
    virtual TPictInfo* Record() = 0;
    virtual void SetCursor(TCursor c) = 0;
    // The view composed again, then painted later or at once.
    virtual void Recompose() = 0;
    virtual void RecomposeNow() = 0;
    virtual void Invalidate() = 0;
    // Runs pending messages; false when a load or a clear arrived meanwhile and
    // ran, so that the press is over.
    virtual bool PumpPending() = 0;
    virtual void SelectArea(TRect& bmpRect, TRect& screenRect) = 0;
    // The marked areas changed their ratio.
    virtual void AreasReshaped() = 0;
    // Zoom mode: the zoom state, laid out again by Relayout.
    virtual TZoomState& Zoom() = 0;
    virtual double MaxMagRatio() const = 0;
    virtual void Relayout() = 0;
    virtual void StartMovePict() = 0;
    // Mouse mode 6.
    virtual TLineHandles& Lines() = 0;
    virtual void RenderView() = 0;
    virtual void AxisDefined(bool validLine) = 0;
    // The composed view; nil before the first composition.
    virtual TDibBitmap* View() = 0;
};

class TPictMouseTool {
public:
    explicit TPictMouseTool(TPictToolHost& host) : FHost(host) {}
    virtual ~TPictMouseTool() = default;
    TPictMouseTool(const TPictMouseTool&) = delete;
    TPictMouseTool& operator=(const TPictMouseTool&) = delete;

    // Pressed with a picture shown.
    virtual void Press(TMouseButton, TShiftState, TPoint) {}
    // Moved with the left button held, after the drag-out had its turn.
    virtual void Drag(TShiftState, TPoint) {}
    // Moved without the left button.
    virtual void Hover(TPoint) {}
    virtual void Release() { FHost.SetCursor(crDefault); }
    // Drops what a press started, without a result.
    virtual void Cancel() {}
    // A snapshot may be dragged out of the canvas on a move with the button.
    virtual bool AllowsDragOut() const { return true; }
    virtual bool Wheel(int) { return false; }
    // Places a w x h picture in the area; false when the tool leaves it to the canvas.
    virtual bool PlacePicture(int, int, const TRect&, const TFlameSpace&, TRect&) { return false; }
    // The part of the picture drawn into the view.
    virtual TRect SourcePart(const TRect& whole) const { return whole; }
    // What the tool edits, drawn into the view when it is composed.
    virtual void DrawOverlay(TBmpScan&) {}
    // Over the view just painted on the canvas at (dx, dy).
    virtual void PaintOver(TCanvas&, int, int) {}
    // The band being drawn, in control coordinates.
    virtual bool GetBandRect(TRect&) const { return false; }
    virtual bool Panning() const { return false; }

protected:
    TPictToolHost& FHost;
};

// The tool of a mouse mode: 0 plain, 2 zoom, 3 marked areas, 4 crop, 6 line
// handles; any other mode draws a band that selects nothing.
std::unique_ptr<TPictMouseTool> MakeMouseTool(int mode, TPictToolHost& host);

// Mode 0: the mouse edits nothing.
class TPlainTool : public TPictMouseTool {
public:
    using TPictMouseTool::TPictMouseTool;
};

// Mode 2: the picture zoomed about a centre and panned by dragging.
class TZoomTool : public TPictMouseTool {
public:
    using TPictMouseTool::TPictMouseTool;
    void Press(TMouseButton button, TShiftState shift, TPoint p) override;
    void Drag(TShiftState shift, TPoint p) override;
    void Hover(TPoint p) override;
    void Release() override;
    void Cancel() override { FPanning = false; }
    bool Wheel(int wheelDelta) override;
    bool PlacePicture(int w, int h, const TRect& area, const TFlameSpace& margin, TRect& dest) override;
    TRect SourcePart(const TRect&) const override { return FHost.Zoom().ZoomSource; }
    bool Panning() const override { return FPanning; }

private:
    bool FPanning = false;
};

// Mode 6: one straight line over the picture with its three handles.
class TLineTool : public TPictMouseTool {
public:
    using TPictMouseTool::TPictMouseTool;
    void Press(TMouseButton button, TShiftState shift, TPoint p) override;
    void Drag(TShiftState shift, TPoint p) override { Move(p); }
    void Hover(TPoint p) override { Move(p); }
    void Release() override;
    bool AllowsDragOut() const override { return false; }
    void PaintOver(TCanvas& canvas, int dx, int dy) override;

private:
    void Move(TPoint p);
    void UpdateMapping();
};

#pragma once
// The tools that draw a band over the picture: the free band of the modes
// without a meaning of their own, the crop selection (mode 4) and the marked
// areas (mode 3). A press starts a band, or takes the selection or an area to
// be moved or resized; the release turns the result into picture coordinates.
#include "pictureview/qt/PictMouseTool.h"

class TBandTool : public TPictMouseTool {
public:
    using TPictMouseTool::TPictMouseTool;
    void Press(TMouseButton button, TShiftState shift, TPoint p) override;
    void Drag(TShiftState shift, TPoint p) override;
    void Release() override;
    void Cancel() override { FBanding = FMoving = FResizing = false; }
    bool AllowsDragOut() const override { return !FBanding && !FMoving; }
    void PaintOver(TCanvas& canvas, int dx, int dy) override;
    bool GetBandRect(TRect& r) const override;
    bool Banding() const { return FBanding; }
    bool Moving() const { return FMoving; }
    bool Resizing() const { return FResizing; }
    int EditIndex() const { return FEditIndex; }
    // The selection or area under edit, on the control.
    const TRect& SelScreen() const { return FSelScreen; }

protected:
    // The selection or area a press takes; false when the press is over.
    virtual bool TakeEdited(TShiftState, TPoint) { return true; }
    // The finished band or moved area: band on the control, onPict the part of
    // it on the picture; gives the rectangle reported.
    virtual TRect Finish(const TRect&, const TRect&, bool) { return TRect{}; }
    // Moved by the mouse: the edited rectangle in picture coordinates.
    virtual void Moved(const TRect&) {}
    // Crop and areas: the band is held inside the picture at the band ratio.
    virtual bool Constrained() const { return false; }
    // After the release was reported: the result into the record.
    virtual void Store(TPictInfo&) {}
    virtual TColor Colour() const { return clBlue; }
    TRect PictToControl(const TRect& r) const { return MapRect(r, FHost.PictRect(), FHost.PictDest()); }
    TRect ControlToPict(const TRect& r) const { return MapRect(r, FHost.PictDest(), FHost.PictRect()); }

    int FEditIndex = -1;
    bool FBanding = false, FMoving = false, FResizing = false;
    TPoint FBandAnchor, FBandEnd;
    TRect FSelScreen;
};

class TCropTool : public TBandTool {
public:
    using TBandTool::TBandTool;
    void Hover(TPoint p) override;
    void DrawOverlay(TBmpScan& view) override;

protected:
    bool TakeEdited(TShiftState shift, TPoint p) override;
    TRect Finish(const TRect& band, const TRect& onPict, bool tooSmall) override;
    void Moved(const TRect& onPict) override;
    bool Constrained() const override { return true; }
    void Store(TPictInfo& record) override;

private:
    // The selection as shown on the control.
    TRect SelOnControl() const;
};

class TAreasTool : public TBandTool {
public:
    using TBandTool::TBandTool;
    void Drag(TShiftState shift, TPoint p) override;
    bool AllowsDragOut() const override { return false; }
    void DrawOverlay(TBmpScan& view) override;

protected:
    bool TakeEdited(TShiftState shift, TPoint p) override;
    TRect Finish(const TRect& band, const TRect& onPict, bool tooSmall) override;
    void Moved(const TRect& onPict) override;
    TColor Colour() const override { return clRed; }
    bool Constrained() const override { return true; }
    void Store(TPictInfo& record) override;
};

// The selection tinted into the view with an outline, clipped to clip.
void HighlightInView(TBmpScan& view, const TRect& r, const TRect& clip, TColor color);

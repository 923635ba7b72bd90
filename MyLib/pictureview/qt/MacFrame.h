#pragma once
// A framed thumbnail: a white card with a soft frame shadow and the picture fitted inside margins
// with a drop shadow, or a colour swatch. Painting is one copy of the prepared frame bitmap.
#include "imaging/core/BmpScan.h"
#include "pictureview/qt/MacGraphic.h"

class TMacFrame : public TMacKeyControl {
public:
    explicit TMacFrame(TComponent* owner);
    ~TMacFrame() override;

    int MaxWidth() const { return FMaxWidth; }
    int MaxHeight() const { return FMaxHeight; }
    void SetMaxWidth(int v) { SetMaxSize(v, FMaxHeight); }
    void SetMaxHeight(int v) { SetMaxSize(FMaxWidth, v); }
    uint16_t YohakuH() const { return FYohakuH; }
    uint16_t YohakuV() const { return FYohakuV; }
    void SetYohakuH(uint16_t v);
    void SetYohakuV(uint16_t v);
    bool ShowColor() const { return FShowColor; }
    void SetShowColor(bool v);

    const TRect& FrameRect() const { return FFrameRect; }
    const TRect& InnerRect() const { return FInnerRect; }
    const TBmpScan& FrameScan() const { return FFrameScan; }

    void ShowBitmap(const TDibBitmap* bitmap) { ShowGraphic(bitmap, true); }
    void ShowPicture(const TPicture* picture);
    virtual void ShowGraphic(const TDibBitmap* graphic, bool shrinkOnly);
    void SetMaxSize(int w, int h);
    void SetFrameWindow(int x, int y, int w, int h);
    void EnsureFrameWindow(int w, int h);
    virtual void FreeFrameBitmap();
    // The shown part of the frame bitmap onto the canvas, over the client rect moved by (dx, dy).
    virtual void PaintAt(TCanvas& canvas, int dx, int dy);
    // The class library's paint-to of the control, then the frame at the same offset.
    virtual void PaintToCanvas(TCanvas& canvas, int x, int y);

protected:
    virtual void PaintSelf();

    void Paint() override;
    void ColorChanged() override;

private:
    void UpdateInner();
    int FMaxWidth = 108, FMaxHeight = 78;
    uint16_t FYohakuH = 10, FYohakuV = 10;
    bool FShowColor = false;
    TRect FFrameRect, FInnerRect;
    TBmpScan FFrameScan;
};

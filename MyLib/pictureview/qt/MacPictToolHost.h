/*
 * Forwards what the mouse tools ask for to one TMacPict, which keeps all the state, so a value set
 * by a tool is the one the canvas reads next. Areas, Zoom and Lines hand out references into the
 * canvas, while the selection travels as a copy in both directions. SetSelection and SetBandRatio
 * do not redraw; a tool follows them with Recompose, RecomposeNow or Invalidate.
 */
#pragma once
// The canvas as its mouse tools see it.
#include "pictureview/qt/MacPict.h"

// Nesting gives access to the private members of TMacPict. The host holds only a reference, so
// pict must outlive it.
class TMacPict::TToolHost : public TPictToolHost {
public:
    explicit TToolHost(TMacPict& pict) : P(pict) {}
    bool HasPicture() const override { return P.FPictBitmap != nullptr; }
    TRect PictRect() const override { return P.FPictRect; }
    TRect PictDest() const override { return P.FPictDest; }
    bool Cropped() const override { return P.Cropped; }
    TPoint LastMouse() const override { return P.FLastMouse; }
    // Editing the returned copy changes nothing on the canvas until it is passed to SetSelection.
    TToolSelection Selection() const override {
        return TToolSelection{P.SelRect, P.SelRefWidth, P.SelRefHeight, P.SelRatio, P.HasSelection};
    }
    void SetSelection(const TToolSelection& s) override {
        P.SelRect = s.SelRect;
        P.SelRefWidth = s.SelRefWidth, P.SelRefHeight = s.SelRefHeight;
        P.SelRatio = s.SelRatio;
        P.HasSelection = s.HasSelection;
    }
    double BandRatio() const override { return P.BandRatio; }
    void SetBandRatio(double ratio) override { P.BandRatio = ratio; }
    TAreaList& Areas() override { return P.FAreas; }
    bool NoConnectLine() const override { return P.FNoConnectLine; }
    TPictInfo* Record() override { return P.FInfo; }
    void SetCursor(TCursor c) override { P.SetCursor(c); }
    void Recompose() override {
        P.ComposeView();
        P.Invalidate();
    }
    // Repaint draws before returning, whereas Invalidate in Recompose only asks for a later paint.
    void RecomposeNow() override {
        P.ComposeView();
        P.Repaint();
    }
    void Invalidate() override { P.Invalidate(); }
    bool PumpPending() override { return P.PumpDuringPress(); }
    void SelectArea(TRect& bmpRect, TRect& screenRect) override {
        if (P.OnSelectArea) P.OnSelectArea(&P, bmpRect, screenRect);
    }
    // Scans keeps its own copy of AreaRatio, which goes stale if this is not called after the
    // areas change.
    void AreasReshaped() override { P.Scans.AreaRatio = P.FAreas.AreaRatio; }
    TZoomState& Zoom() override { return P.FZoom; }
    double MaxMagRatio() const override { return P.MaxMagRatio; }
    void Relayout() override { P.UpdateLayout(); }
    void StartMovePict() override {
        if (P.OnStartMovePict) P.OnStartMovePict(&P);
    }
    TLineHandles& Lines() override { return P.FLines; }
    void RenderView() override { P.RenderView(); }
    void AxisDefined(bool validLine) override {
        if (P.OnAxisDefined) P.OnAxisDefined(&P, validLine);
    }
    TDibBitmap* View() override { return P.FViewBitmap.get(); }

private:
    TMacPict& P;
};

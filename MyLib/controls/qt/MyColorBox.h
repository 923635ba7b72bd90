/*
 * Ties a colour history to a row and column grid and a cached picture of it. The history holds the
 * data, the grid is worked out from the current size whenever it is needed, and the picture is
 * redrawn by the private Rebuild.
 */
#pragma once
// TMyColorBox: a grid of colour swatches holding the colour history, most
// recent first, kept in a small text file.
#include <functional>
#include <memory>
#include <string>

#include "controls/core/ColorHistory.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Controls.h"

using TOnPickMyColor = std::function<void(TObject* Sender, TColor& AColor)>;

class TMyColorBox : public TCustomControl {
public:
    explicit TMyColorBox(TComponent* owner);

    int Row() const { return FRow; }
    void SetRow(int v);
    int Column() const { return FColumn; }
    void SetColumn(int v);
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& name);
    TColor ColorPicked() const { return FColorPicked; }
    TCursor CursorSpoit() const { return FCursorSpoit; }
    void SetCursorSpoit(TCursor c) { FCursorSpoit = c; }
    const std::vector<TColor>& Colors() const { return FHistory.Colors(); }

    void AddColor(TColor color);
    void RemoveColor(TColor color);
    void ClearColors();
    bool LoadColors(const std::string& fileName);
    bool SaveColors(const std::string& fileName) const { return FHistory.Save(fileName); }
    // The history index of the swatch at the point and its colour, or -1.
    int SwatchAt(int x, int y, TColor& color) const;

    // Both handlers receive the colour by reference, but just the change made by OnPickMyColor is
    // kept, in FColorPicked.
    TOnPickMyColor OnPickMyColor, OnMouseColor;

protected:
    void Paint() override;
    void Resize() override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    // The background colour is part of the cached picture, so a repaint alone would still show the
    // old one.
    void ColorChanged() override { Rebuild(); }

private:
    void Rebuild();
    // Built afresh on each call, so no stored grid can go stale after a resize or a new row or
    // column count.
    TSwatchGrid Grid() const { return TSwatchGrid(Width(), Height(), FRow, FColumn); }

    TColorHistory FHistory;
    int FRow = 2, FColumn = 8;
    std::string FFileName;
    TColor FColorPicked = 0xFFFFFF;
    TCursor FCursorSpoit = 0;
    // A plain RGB colour has a zero top byte and so differs from this start value, which means the
    // first swatch hovered is reported even when it is black.
    TColor FLastReported = static_cast<TColor>(0xFF000000);
    std::unique_ptr<TBitmap> FPicture;
};

/*
 * Draws a square 24-bit picture in memory: a white ground, a filled rounded face, then the symbol
 * centred by its measured size.
 */
#include "app/ToolIcons.h"

std::unique_ptr<TBitmap> MakeToolIcon(const std::string& symbol, TColor face, int size) {
    auto icon = std::make_unique<TBitmap>(size, size, 24);
    TCanvas& c = icon->Canvas();
    // White is see-through in the icons.
    c.Brush().SetColor(clWhite);
    c.FillRect(Rect(0, 0, size, size));
    c.Pen().SetColor(RGB(40, 52, 78));
    c.Brush().SetColor(face);
    c.RoundRect(1, 1, size - 1, size - 1, 8, 8);
    // With a clear brush the text goes straight onto the face, with no filled box behind the
    // letters.
    c.Brush().SetStyle(bsClear);
    c.Font().SetColor(RGB(250, 250, 254));
    c.Font().SetName("DejaVu Sans");
    c.Font().SetSize(size / 2);
    c.Font().SetStyle(TFontStyles{fsBold});
    const TSize extent = c.TextExtent(symbol);
    c.TextOut((size - extent.cx) / 2, (size - extent.cy) / 2, symbol);
    icon->Dormant();
    return icon;
}

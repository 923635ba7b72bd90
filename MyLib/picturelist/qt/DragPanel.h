#pragma once
// The badge that follows the mouse while pictures are dragged inside a list: the dragged picture
// over stacked frames with the count, shown in a panel control of the host. Coordinates of the
// panel are those of its parent; the list and the target are placed by their screen positions.
#include <memory>
#include <string>

#include "base/core/Geometry.h"
#include "imaging/core/DibBitmap.h"

class TControl;
class TImage;

struct TDragPanel {
    TImage* Panel = nullptr;                 // the host's panel control; nothing is shown without one
    std::unique_ptr<TDibBitmap> Bitmap;      // the dragged picture, then its badge
    TRect PanelRect;                         // the picture's rectangle in the list, then the panel's bounds
    std::unique_ptr<TDibBitmap> Background;  // what the panel shows where the badge has no picture
    TPoint LastPoint;                        // the mouse point the panel was last placed for (list client)
    TControl* Shown = nullptr;               // the panel while it is shown
    TControl* List = nullptr;                // the list the points are given in
    TControl* Target = nullptr;              // the control whose client area is the drag area
    int OffsetX = 0, OffsetY = 0;
    std::string FaceName = "ＭＳ Ｐゴシック";  // the count's font
};

// The list's client origin in the coordinates of the panel.
TPoint DragPanelListOrigin(const TDragPanel& d);
void InitDragPanel(TDragPanel& d, TImage* panel, TControl* list, TControl* target, int offsetX = 0, int offsetY = 0);
// Takes the picture as the list draws it and the rectangle it takes in the list's client area.
void SetDragPanelPicture(TDragPanel& d, std::unique_ptr<TDibBitmap> picture, const TRect& inList);
// Frames the picture green, makes it the badge of count pictures and shows the panel over the
// picture's place in the list; (x, y), a point of the list, is remembered.
void ShowDragPanel(TDragPanel& d, int x, int y, int count);
// The panel follows the mouse movement since the remembered point.
void MoveDragPanel(TDragPanel& d, int x, int y);
// Whether the list point lies in the target's client area.
bool DragPanelInsideTarget(const TDragPanel& d, int x, int y);
void HideDragPanel(TDragPanel& d);
void FreeDragPanelBitmap(TDragPanel& d);

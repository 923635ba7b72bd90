/*
 * Shows a badge that follows the mouse during a drag, with all its state in one TDragPanel. A drag
 * runs through InitDragPanel, SetDragPanelPicture, ShowDragPanel, the MoveDragPanel calls and
 * HideDragPanel. Showing turns the picture into the badge and the list rectangle into the panel's
 * bounds, both in place, so each show needs a fresh picture and rectangle. Composite fills the
 * panel's picture, then Place moves the control.
 */
#include "picturelist/qt/DragPanel.h"

#include "picturelist/core/CompositeImages.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ExtCtrls.h"

namespace {
constexpr uint32_t kGreen = 0x0000FF00, kWhite = 0x00FFFFFF;

}  // namespace

TPoint DragPanelListOrigin(const TDragPanel& d) {
    if (!d.List || !d.Panel) return {0, 0};
    const TPoint screen = d.List->ClientToScreen({0, 0});
    const TControl* parent = d.Panel->Parent();
    // A panel without a parent, or one that is a popup window, is placed in screen coordinates, so
    // the origin stays unconverted.
    if (!parent || d.Panel->PopupWindow()) return screen;
    return parent->ScreenToClient(screen);
}

namespace {

// The badge over the background: white in the badge lets the background through.
void Composite(TDragPanel& d) {
    if (!d.Panel || !d.Bitmap) return;
    const int w = d.Bitmap->Width(), h = d.Bitmap->Height();
    // HideDragPanel leaves the background alone, so it is filled again only when the badge size
    // changes or FreeDragPanelBitmap has dropped it.
    if (!d.Background || d.Background->Width() != w || d.Background->Height() != h) {
        d.Background = std::make_unique<TDibBitmap>(w, h, 24);
        const uint32_t back = d.List ? uint32_t(d.List->Color()) & 0xFFFFFF : kWhite;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) d.Background->SetPixelColor(x, y, back);
    }
    TBitmap& pic = d.Panel->Picture();
    pic.Dormant();
    pic.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = d.Bitmap->PixelColor(x, y);
            pic.SetPixelColor(x, y, c == kWhite ? d.Background->PixelColor(x, y) : c);
        }
    d.Panel->Invalidate();
}

void Place(TDragPanel& d) {
    d.Panel->SetBounds(d.PanelRect.Left, d.PanelRect.Top, d.PanelRect.Width(), d.PanelRect.Height());
}
}  // namespace

void InitDragPanel(TDragPanel& d, TImage* panel, TControl* list, TControl* target, int offsetX, int offsetY) {
    // Must run before the fields change: it hides and empties the old panel, which could not be
    // reached through d afterwards.
    HideDragPanel(d);
    d.Panel = panel;
    d.List = list;
    d.Target = target;
    d.OffsetX = offsetX;
    d.OffsetY = offsetY;
    if (panel) panel->SetVisible(false);
}

void SetDragPanelPicture(TDragPanel& d, std::unique_ptr<TDibBitmap> picture, const TRect& inList) {
    d.Bitmap = std::move(picture);
    d.PanelRect = inList;
}

void ShowDragPanel(TDragPanel& d, int x, int y, int count) {
    if (!d.Panel) return;
    if (!d.Bitmap || d.Bitmap->Width() <= 0 || d.Bitmap->Height() <= 0) {
        d.Shown = nullptr;
        return;
    }
    TDibBitmap& b = *d.Bitmap;
    // The outermost pixel line keeps its colours and the next three turn green: at width 100,
    // columns 1 to 3 and 96 to 98.
    for (int yy = 1; yy < b.Height() - 1; ++yy)
        for (int xx = 1; xx < b.Width() - 1; ++xx) {
            const bool frame = xx < 4 || yy < 4 || xx >= b.Width() - 4 || yy >= b.Height() - 4;
            if (frame) b.SetPixelColor(xx, yy, kGreen);
        }
    d.Bitmap = MakeDragBadge(b, count, d.FaceName);
    const TPoint o = DragPanelListOrigin(d);
    // With Left 40, list origin 100 and offset 0 the panel starts at 142; a badge 80 wide then
    // ends at 222.
    const int l = d.PanelRect.Left + o.X + d.OffsetX + 2, t = d.PanelRect.Top + o.Y + d.OffsetY + 2;
    d.PanelRect = TRect{l, t, l + d.Bitmap->Width(), t + d.Bitmap->Height()};
    Composite(d);
    Place(d);
    d.Panel->SetVisible(true);
    d.Panel->BringToFront();
    d.Shown = d.Panel;
    d.LastPoint = {x, y};
}

void MoveDragPanel(TDragPanel& d, int x, int y) {
    if (!d.Shown || !d.Panel) return;
    // Only the change since the last point counts: from (10, 10) to (15, 8) the panel goes 5 right
    // and 2 up.
    const int dx = x - d.LastPoint.X, dy = y - d.LastPoint.Y;
    d.PanelRect = TRect{d.PanelRect.Left + dx, d.PanelRect.Top + dy, d.PanelRect.Right + dx, d.PanelRect.Bottom + dy};
    d.LastPoint = {x, y};
    Composite(d);
    Place(d);
}

bool DragPanelInsideTarget(const TDragPanel& d, int x, int y) {
    if (!d.Target || !d.List) return false;
    const TPoint screen = d.List->ClientToScreen({x + d.OffsetX, y + d.OffsetY});
    const TPoint p = d.Target->ScreenToClient(screen);
    // The right and bottom edges lie outside: a client width of 200 takes X from 0 to 199.
    return p.X >= 0 && p.Y >= 0 && p.X < d.Target->ClientWidth() && p.Y < d.Target->ClientHeight();
}

void HideDragPanel(TDragPanel& d) {
    if (d.Panel) {
        d.Panel->SetVisible(false);
        d.Panel->Picture().Dormant();
        d.Panel->Picture().SetSize(0, 0);
    }
    d.Bitmap.reset();
    d.Shown = nullptr;
}

void FreeDragPanelBitmap(TDragPanel& d) {
    d.Bitmap.reset();
    d.Background.reset();
}

// Drags of the thumbnail list: drops of files, the dragged badge, the rubber band and drag scrolling.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

#include "picturelist/core/CompositeImages.h"
#include "picturelist/core/ThumbCellPainter.h"
#include "picturelist/qt/MyPList.h"

namespace {
constexpr uint32_t kDragFrame = 0x00FF00;  // green
}  // namespace

// Takes drops of file URLs (from another list or a file manager) into the list.
class TPListDropFilter : public QObject {
public:
    explicit TPListDropFilter(TMyPList& list) : FList(list) {}

protected:
    // Returning true ends the event here. False passes it on to the widget's own handling, which
    // is where drags that started in this very list go, on hovering and on dropping alike.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
            // The enter and move events of Qt derive from QDropEvent, so this one cast serves
            // both.
            auto* d = static_cast<QDropEvent*>(e);
            if (!d->mimeData()->hasUrls() || d->source() == FList.Widget()) return false;
            d->acceptProposedAction();
            return true;
        }
        if (e->type() == QEvent::Drop) {
            auto* d = static_cast<QDropEvent*>(e);
            if (d->source() == FList.Widget()) return false;
            std::vector<std::string> paths;
            for (const QUrl& url : d->mimeData()->urls())
                if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
            // Hovering asks only for URLs of some kind; the drop itself needs at least one local
            // file, so a drop of nothing but web links is left unaccepted.
            if (paths.empty()) return false;
            d->acceptProposedAction();
            FList.DropUrls(paths);
            return true;
        }
        return false;
    }

private:
    TMyPList& FList;
};

void TMyPList::InstallDropTarget() {
    // The list owns the filter: installEventFilter takes no ownership, so FDropFilter has to keep
    // the object alive.
    FDropFilter = std::make_unique<TPListDropFilter>(*this);
    Widget()->setAcceptDrops(true);
    Widget()->installEventFilter(FDropFilter.get());
}

void TMyPList::DropUrls(const std::vector<std::string>& paths) { AddFiles(paths); }

// Serves two independent receivers: the host's handler gets a finished badge at the press point in
// screen coordinates, and the drag panel, if the host gave one, gets its own picture at the press
// point in client coordinates.
void TMyPList::StartDrag() {
    if (OnNeoDragStart) {
        std::unique_ptr<TDibBitmap> image = DragImage();
        // The image dies at the end of this block, so a handler must copy what it wants to keep.
        if (image) OnNeoDragStart(this, *image, ClientToScreen(FPressPoint));
    }
    if (!FDragPanel.Panel) return;
    const TGridCell* cell = VisibleCell(FCurrent);
    TPictInfo* p = PictAt(FData->Doc.Table.Picts, FCurrent);
    if (!cell || !p) return;
    TRect r;
    std::unique_ptr<TDibBitmap> pict =
        ::DragBitmap(FThumbs->EnsureThumbBitmap(*p, FCurrent), *p, ClientCellRect(FGrid.PictBox(*cell)), r);
    if (!pict) return;
    FDragPanel.FaceName = FCaptionFace;
    SetDragPanelPicture(FDragPanel, std::move(pict), r);
    ShowDragPanel(FDragPanel, FPressPoint.X, FPressPoint.Y, int(FDragSource.DSFileName.size()));
    if (FDragPanel.Shown && OnStartPictDrag) OnStartPictDrag(this);
}

std::unique_ptr<TDibBitmap> TMyPList::DragImage() {
    const TGridCell* cell = VisibleCell(FCurrent);
    if (!cell || !FPaintBmp) return nullptr;
    const TRect r = ClientCellRect(cell->Pict);
    // The frame takes 3 pixels on each side, so a picture of 6 or less either way would have no
    // inside left.
    if (r.Width() <= 6 || r.Height() <= 6) return nullptr;
    TDibBitmap pict(r.Width(), r.Height(), 24);
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) {
            // With a width of 100, columns 0 to 2 and 97 to 99 are frame; the pixels inside are
            // copied from the paint bitmap, so the badge shows the picture as last painted.
            const bool frame = x < 3 || y < 3 || x >= r.Width() - 3 || y >= r.Height() - 3;
            pict.SetPixelColor(x, y, frame ? kDragFrame : FPaintBmp->PixelColor(r.Left + x, r.Top + y));
        }
    return MakeDragBadge(pict, int(FDragSource.DSFileName.size()), FCaptionFace);
}

// Rubber band and drag scrolling.

void TMyPList::BeginBand(int x, int y) {
    const int bx = FGrid.Horizontal ? x : std::max(x, FGrid.GridRect.Left + FGrid.LeftOffset);
    const int by = FGrid.Horizontal ? std::max(y, FGrid.TopOffset) : y;
    const int ox = FGrid.Horizontal ? FGrid.ScrollOffset : 0, oy = FGrid.Horizontal ? 0 : FGrid.ScrollOffset;
    // The scroll offset is added so that the start point sticks to the content while the list
    // scrolls: a press at y 50 with offset 200 is kept as 250, and at offset 300 it lies at -50,
    // above the view.
    BeginRubberBand(FBand, bx + ox, by + oy, 0, 0, 0, 0);
}

void TMyPList::PaintBand(int x, int y) {
    const int ox = FGrid.Horizontal ? FGrid.ScrollOffset : 0, oy = FGrid.Horizontal ? 0 : FGrid.ScrollOffset;
    TRect band;
    GetRubberBandRect(FBand, x + ox, y + oy, 0, 0, band);
    FBand.Rect = band;
    // From scrolled coordinates back to those of the grid's cells: a band top of 250 with offset
    // 200 and a grid top of 10 gives 40.
    const TRect onScreen{band.Left - ox - FGrid.GridRect.Left, band.Top - oy - FGrid.GridRect.Top,
                         band.Right - ox - FGrid.GridRect.Left, band.Bottom - oy - FGrid.GridRect.Top};
    auto& picts = FData->Doc.Table.Picts;
    for (const TGridCell& c : FGrid.Cells) {
        if (c.Index < 0 || c.Index > LastIndex()) continue;
        // Edges count as inside, so a picture that the band merely touches is selected. Only the
        // cells now in the grid are tested; records scrolled out of it keep their selection.
        const bool in = c.Pict.Left <= onScreen.Right && onScreen.Left <= c.Pict.Right &&
            c.Pict.Top <= onScreen.Bottom && onScreen.Top <= c.Pict.Bottom;
        TPictInfo& p = *picts[size_t(c.Index)];
        if (p.Selected != uint8_t(in)) p.Selected = in, RepaintIndex(c.Index);
    }
    Invalidate();
}

// True means that the list scrolled a line and another step may follow; DragTimerTick stops its
// timer on false.
bool TMyPList::BandScrollStep(int x, int y) {
    if (FDragState != dsBand) return false;
    if (!FGrid.Horizontal && FGrid.LeftOffset > 0) x = std::max(x, FGrid.LeftOffset + 7);
    const int along = FGrid.Horizontal ? x : y;
    const int lo = FGrid.Horizontal ? FGrid.GridRect.Left : FGrid.GridRect.Top;
    const int hi = FGrid.Horizontal ? FGrid.GridRect.Right : FGrid.GridRect.Bottom;
    if (along >= lo && along < hi) {
        PaintBand(x, y);
        return false;
    }
    if (along >= hi && FGrid.TopLine < FGrid.LargestTopLine) {
        // Scrolling comes first because PaintBand works with the scroll offset and the cells of
        // the new position.
        ScrollBarTo(FGrid.TopLine + 1);
        PaintBand(x, y);
        return true;
    }
    if (along < lo && FGrid.TopLine > 0) {
        ScrollBarTo(FGrid.TopLine - 1);
        PaintBand(x, y);
        return true;
    }
    return false;
}

bool TMyPList::DragScrollStep(int x, int y) {
    if (FDragState != dsInside) return false;
    const int along = FGrid.Horizontal ? x : y;
    const int lo = FGrid.Horizontal ? FGrid.GridRect.Left : FGrid.GridRect.Top;
    const int hi = FGrid.Horizontal ? FGrid.GridRect.Right : FGrid.GridRect.Bottom;
    // The far edge is exclusive: with a grid from 0 to 600, 599 still picks a drop target and 600
    // scrolls.
    int dir = along >= hi ? 1 : along < lo ? -1 : 0;
    if (DisableDragScroll) dir = 0;
    if (dir == 0) {
        int zone = 0;
        int index = HitAt(x, y, zone);
        bool past = false;
        // Behind the last record the drop goes to the end. If its cell spans 110 to 200 across and
        // 300 to 400 down, the point (250, 350) counts as past it, as does any point from y 400
        // on, but (250, 280) does not.
        if (index < 0 && FGrid.LastVisibleIndex >= LastIndex()) {
            const TGridCell* lastCell = VisibleCell(LastIndex());
            if (lastCell) {
                const TRect c = ClientCellRect(lastCell->Cell);
                past = y >= c.Bottom || (y >= c.Top && x >= c.Right);
            }
            if (past) index = LastIndex();
        }
        // A point over no record keeps the former target, and an unchanged target causes no
        // repaint.
        if (index >= 0 && (index != FDropIndex || past != FDropPastEnd)) {
            const int old = FDropIndex;
            // The new target is stored before either cell is repainted, so both repaints run with
            // it in place.
            FDropIndex = index, FDropPastEnd = past;
            if (old >= 0) RepaintIndex(old);
            RepaintIndex(index);
        }
        return false;
    }
    if (dir > 0 && FGrid.TopLine < FGrid.LargestTopLine) {
        // The target moves on to the record after the last visible one, held at the end of the
        // list: 20 after 19, or 19 again if that is the last.
        FDropIndex = std::min(LastIndex(), FGrid.LastVisibleIndex + 1);
        ScrollToLine(FGrid.TopLine + 1);
        return true;
    }
    if (dir < 0 && FGrid.TopLine > 0) {
        FDropIndex = std::max(0, FGrid.FirstVisibleIndex - FGrid.Columns - 1);
        ScrollToLine(FGrid.TopLine - 1);
        return true;
    }
    return false;
}

// Repeats the step with the last known mouse point, so that scrolling goes on while the mouse
// rests outside the grid. The timer switches itself off once a step did not scroll or the drag has
// left both states.
void TMyPList::DragTimerTick() {
    if (FDragState == dsBand) {
        if (!BandScrollStep(FLastPoint.X, FLastPoint.Y)) FDragTimer->SetEnabled(false);
    } else if (FDragState == dsInside) {
        if (!DragScrollStep(FLastPoint.X, FLastPoint.Y)) FDragTimer->SetEnabled(false);
    } else {
        FDragTimer->SetEnabled(false);
    }
}

// Drawing the folder tree: each item is drawn into a buffer, tinted when selected; the band
// holds a check box per visible item; an attached background lies behind the frame sides.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include "picturelist/qt/FolderTree.h"
#include "imaging/core/BlendScan.h"
#include "imaging/qt/CanvasPaint.h"
#include "platform/vcl/DibImage.h"

namespace {

QColor ToQColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

void TMyShell::DrawItem(QPainter& painter, const QRect& rect, TFolderNode* node) {
    if (!node || rect.width() <= 0 || rect.height() <= 0) return;
    // One member buffer serves item after item, so it still holds the previous row's pixels until
    // the fill below overwrites them.
    ResizeScan(FItemBuffer, rect.width(), rect.height(), 24);
    if (!FItemBuffer.Bitmap) return;
    QImage image = TDibImage::Writable(*FItemBuffer.Bitmap);
    image.fill(ToQColor(ColorBase));
    {
        // This painter lives in its own block so that it has ended before the blend below touches
        // the same pixels and before the image is drawn.
        QPainter p(&image);
        const int h = rect.height();
        // With an indentation of 20, a node at level 2 gets x = 42: its glyph starts at 42, its
        // icon at 58 and its text at 78.
        const int x = NodeLevel(node) * Tree().indentation() + 2;
        if (node->childCount() > 0) p.drawImage(x, (h - 8) / 2, node->isExpanded() ? FCollapseGlyph : FExpandGlyph);
        int icon = IconIndex(node);
        // An index outside the icon list draws no icon, and the text keeps its place.
        if (icon >= 0 && icon < static_cast<int>(FIcons.size()))
            p.drawPixmap(x + 16, 0, FIcons[static_cast<size_t>(icon)]);
        p.setFont(Tree().font());
        p.setPen(ToQColor(ColorFont));
        // The height comes from a fixed sample, not from the node's text, so names with and
        // without descenders sit at the same offset in rows of equal height.
        const int textHeight = p.fontMetrics().boundingRect("~_").height();
        p.drawText(QRect(x + 36, (h - textHeight) / 2, rect.width(), textHeight), Qt::AlignLeft | Qt::AlignTop,
                   node->text(0));
    }
    // The blend writes to the buffer while the next line draws the image, so this relies on both
    // sharing the same pixels.
    if (node->isSelected()) BlendScanToColor(FItemBuffer, ColorAlpha, static_cast<uint32_t>(ColorInvert));
    painter.drawImage(rect.topLeft(), image);
}

void TMyShell::PrepareBand() {
    if (height() > 0) ResizeScan(FBandBuffer, BandWidth, height(), 24);
}

void TMyShell::PaintBand() {
    PrepareBand();
    if (!FBandBuffer.Bitmap) return;
    QImage image = TDibImage::Writable(*FBandBuffer.Bitmap);
    QPainter p(&image);
    p.fillRect(image.rect(), ToQColor(ColorBand));
    p.setPen(Qt::black);
    p.drawRect(0, 0, BandWidth - 1, image.height() - 1);
    if (!FTree) return;
    QWidget* view = Tree().viewport();
    // Starts at the row in the viewport's top left corner and follows the visible rows down. An
    // empty tree gives no item, and the band stays blank.
    for (TFolderNode* item = Tree().itemAt(0, 0); item; item = Tree().itemBelow(item)) {
        QRect r = Tree().visualItemRect(item);
        if (r.top() > view->height()) break;
        // The row position is mapped from the viewport to this control. A row at y 40 that is 20
        // high puts the box at 45; the 9 by 9 rectangle covers 10 pixels with its pen, hence the
        // 10.
        int top = view->mapTo(this, r.topLeft()).y() + (r.height() - 10) / 2;
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(2, top, 9, 9);
        if (item->isSelected()) p.fillRect(4, top + 2, 6, 6, ToQColor(ColorChecker));
    }
}

void TMyShell::AttachBackground(TBackgroundSlot slot, TPoint offset) {
    // The slot is kept, not the bitmap in it: PaintFrame reads through it at each paint, so it
    // must stay valid while attached.
    FBackground = slot;
    FBackgroundOffset = offset;
    ShareBackground();
    update();
}

void TMyShell::SetDrawFrameType(T3DFrameType sides) {
    FDrawFrameType = sides;
    update();
}

void TMyShell::UpdateSkin() {
    update();
    if (!FChildSkins) return;
    if (FSkins) FChildSkins->ApplySkinToChildren(this, FSkins);
    FChildSkins->RefreshSkinnedControls(this);
}

void TMyShell::ShareBackground() {
    if (!FBackground || !FChildSkins) return;
    FChildSkins->ShareBackgroundWithChildren(this, FBackground, FBackgroundOffset);
    FChildSkins->ShareBackgroundWithIcons(this, FBackground, FBackgroundOffset);
}

void TMyShell::PaintFrame(QPainter& painter) {
    const TDibBitmap* background = FBackground ? *FBackground : nullptr;
    if (background && !background->Empty()) {
        TDibImage view(*background);
        // The background is addressed in the parent's coordinates: a control at x 50 with an
        // offset of 10 shows it from column 60 on.
        painter.drawImage(QPoint(0, 0), view.Image(),
                          QRect(x() + FBackgroundOffset.X, y() + FBackgroundOffset.Y, width(), height()));
        TCanvas canvas;
        canvas.AttachPainter(&painter, rect());
        Draw3DFrameSides(canvas, Rect(0, 0, width(), height()), FDrawFrameType);
        canvas.AttachPainter(nullptr, QRect());
    }
    PaintBand();
    if (FBandBuffer.Bitmap) painter.drawImage(0, 0, TDibImage::Writable(*FBandBuffer.Bitmap));
}

void TMyShell::Paint() {
    if (QPainter* p = Canvas().Painter()) PaintFrame(*p);
}

void TMyShell::moveEvent(QMoveEvent*) {
    // The visible part of the background depends on x() and y(), so a move needs a repaint even
    // when the size stays the same.
    ShareBackground();
    if (FBackground) update();
}

bool TMyShell::eventFilter(QObject* watched, QEvent* event) {
    // The band follows every repaint of the tree (scrolling, opening, selection).
    if (watched == Tree().viewport() && event->type() == QEvent::Paint) update(0, 0, BandWidth, height());
    return TCustomControl::eventFilter(watched, event);
}

void TMyShell::resizeEvent(QResizeEvent* event) {
    TCustomControl::resizeEvent(event);
    PrepareBand();
    LayoutTree();
    ShareBackground();
}

void TMyShell::LayoutTree() { Tree().setGeometry(13, 0, std::max(0, width() - 13), height()); }

void TMyShell::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button == mbLeft) BandClick(x, y);
}

void TMyShell::BandClick(int x, int y) {
    if (x < 0 || x >= BandWidth || y < 0 || y >= height() || FNetThread) return;
    // The probe is shifted into the tree on the same row: a press at x 5 becomes 25, which is 12
    // pixels past the tree's left edge at 13.
    QPoint at = Tree().viewport()->mapFrom(this, QPoint(x + 20, y));
    TFolderNode* node = Tree().itemAt(at);
    if (!node || !Entry(node)) return;
    if (SetNodeSelected(node)) {
        QCoreApplication::processEvents();
        ReportSelection(node);
    } else if (OnMultiDeSelect) {
        OnMultiDeSelect(this, NodePath(node), node);
    }
    update(0, 0, BandWidth, height());
}

// Toggles a node and returns its resulting state, which BandClick uses to choose the event. The
// last selected node stays selected, so a click on it returns true; a further node is added only
// with FMultiSelect and when something is selected already.
bool TMyShell::SetNodeSelected(TFolderNode* node) {
    if (!node) return false;
    int count = SelectCount();
    bool saved = FSuppressEvents;
    FSuppressEvents = true;  // the caller reports
    if (node->isSelected()) {
        if (count > 1) node->setSelected(false);
    } else if (count > 0 && FMultiSelect) {
        node->setSelected(true);
    }
    // Restoring the saved value, not false, keeps an outer suppression in force.
    FSuppressEvents = saved;
    return node->isSelected();
}
